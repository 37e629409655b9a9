// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/options.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QLocale>
#include <QRegularExpression>

#include "acquisition/bilan.h"

// Fills a TOptions from the arguments; no problem is thrown or returned apart, each becomes a
// French message in erreur. The value checks overwrite erreur one after another, so the last
// failing one is kept; the positional, mode and locale checks only run while erreur is still
// empty.
TOptions analyse_options(const QStringList& arguments) {
    TOptions o;
    QCommandLineParser p;
    p.addPositionalArgument(QStringLiteral("FICHIER"),
                            QStringLiteral("Fichier ProbeLOG ou d'acquisition automatique à "
                                           "ouvrir dans la fenêtre."),
                            QStringLiteral("[FICHIER]"));
    p.setApplicationDescription(QStringLiteral(
        "Probelog : acquisition d'un multimètre (conductivité, température, pH, oxygène) sur "
        "port série pour les essais de traçage."));
    const QCommandLineOption aide(
        {QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("aide")},
        QStringLiteral("Affiche cette aide."));
    const QCommandLineOption version(QStringLiteral("version"),
                                     QStringLiteral("Affiche la version du programme."));
    const QCommandLineOption reglages(
        QStringLiteral("reglages"),
        QStringLiteral("Dossier du fichier de réglages Probelog.prm et du tableau des multimètres "
                       "(par défaut : le dossier du programme quand il est modifiable et que le "
                       "programme n'est pas installé, sinon le dossier de configuration de "
                       "l'utilisateur, ~/.config/Probelog sous Linux ; la dernière ligne de "
                       "cette aide dit lequel)."),
        QStringLiteral("DOSSIER"));
    const QCommandLineOption locale(
        QStringLiteral("locale"),
        QStringLiteral("Réglages régionaux (signe décimal, format de date courte), par exemple "
                       "fr_FR ou en_US, au lieu de ceux du système (un système sans réglages "
                       "régionaux, locale C, compte comme français)."),
        QStringLiteral("NOM"));
    const QCommandLineOption sans_fenetre(
        QStringLiteral("sans-fenetre"),
        QStringLiteral("Acquisition sans fenêtre (démonstration, relecture ou port série)."));
    const QCommandLineOption demo(
        QStringLiteral("demo"),
        QStringLiteral("Sans fenêtre : source de démonstration rapide pendant N passages."),
        QStringLiteral("N"));
    const QCommandLineOption rejouer(
        QStringLiteral("rejouer"),
        QStringLiteral(
            "Sans fenêtre : rejoue le fichier d'acquisition automatique d'un multimètre."),
        QStringLiteral("FICHIER"));
    const QCommandLineOption ouvrir(
        QStringLiteral("ouvrir"),
        QStringLiteral("Sans fenêtre : ouvre le fichier comme le bouton « open » : un fichier "
                       "ProbeLOG est chargé (puis continué avec --demo ou --port), un fichier "
                       "d'acquisition automatique est rejoué."),
        QStringLiteral("FICHIER"));
    const QCommandLineOption comme(
        QStringLiteral("comme"),
        QStringLiteral("Avec --ouvrir : traite le fichier comme un fichier ProbeLOG (probelog) ou "
                       "d'acquisition automatique (auto), sans regarder son contenu."),
        QStringLiteral("probelog|auto"));
    const QCommandLineOption importer(
        QStringLiteral("importer"),
        QStringLiteral("Sans fenêtre : ouvre l'export CSV d'un enregistreur (conductivité, "
                       "température) comme un essai, daté par les heures du fichier ; colonnes et "
                       "format de l'heure détectés."),
        QStringLiteral("FICHIER"));
    const QCommandLineOption colonnes(
        QStringLiteral("colonnes"),
        QStringLiteral("Avec --importer : les colonnes (à partir de 1) de l'heure, de la "
                       "conductivité, de la température et, séparée, de la date."),
        QStringLiteral("heure=N,cond=N,temp=N[,date=N]"));
    const QCommandLineOption format_heure(
        QStringLiteral("format-heure"),
        QStringLiteral("Avec --importer : l'ordre de la date et l'heure sur 12 h, par ex. "
                       "« MM/dd/yy hh:mm:ss AP », « dd.MM.yyyy HH:mm:ss », ou « secondes » depuis "
                       "le début."),
        QStringLiteral("TEXTE"));
    const QCommandLineOption port(
        QStringLiteral("port"),
        QStringLiteral("Sans fenêtre : acquisition sur ce port série avec le multimètre actif."),
        QStringLiteral("NOM"));
    const QCommandLineOption t0(
        QStringLiteral("t0"),
        QStringLiteral("Sans fenêtre : marque t0 quand K points sont stockés ; avec --ouvrir ou "
                       "--rejouer, à l'instant du point K (le dernier point de la ligne de "
                       "base)."),
        QStringLiteral("K"));
    const QCommandLineOption t0_heure(
        QStringLiteral("t0-heure"),
        QStringLiteral("Sans fenêtre, avec --ouvrir ou --rejouer : marque t0 à cette date et "
                       "heure locales."),
        QStringLiteral("jj/mm/aaaa hh:mm:ss"));
    const QCommandLineOption points(
        QStringLiteral("points"),
        QStringLiteral("Sans fenêtre, port série : s'arrête après N points."), QStringLiteral("N"));
    const QCommandLineOption duree(
        QStringLiteral("duree"),
        QStringLiteral("Sans fenêtre, port série : s'arrête après ce nombre de secondes."),
        QStringLiteral("SECONDES"));
    const QCommandLineOption sortie(QStringLiteral("sortie"),
                                    QStringLiteral("Sans fenêtre : fichier d'enregistrement écrit "
                                                   "à la fin (sinon, le dossier de travail)."),
                                    QStringLiteral("FICHIER"));
    const QCommandLineOption image(QStringLiteral("image"),
                                   QStringLiteral("Sans fenêtre : image PNG du tracé à la fin."),
                                   QStringLiteral("FICHIER.png"));
    const QCommandLineOption taille(QStringLiteral("taille"),
                                    QStringLiteral("Taille de l'image, par défaut 1685x434."),
                                    QStringLiteral("LxH"));
    const QCommandLineOption masse(
        QStringLiteral("masse"),
        QStringLiteral("Sans fenêtre : masse de sel injectée en g, pour le débit (au lieu du "
                       "réglage)."),
        QStringLiteral("G"));
    const QCommandLineOption facteur_k(
        QStringLiteral("k"),
        QStringLiteral("Sans fenêtre : facteur k en mg/L par µS/cm, pour le débit (au lieu du "
                       "réglage)."),
        QStringLiteral("K"));
    const QCommandLineOption etalonnage(
        QStringLiteral("etalonnage"),
        QStringLiteral("Sans fenêtre : étalonnage de k à utiliser pour le débit (au lieu du "
                       "réglage) : ligne 1 « volume initial (L) » et V0, ligne 2 « concentration "
                       "de la solution (g/L) » et cs, puis une ligne par mesure, volume ajouté "
                       "(mL) et conductivité (µS/cm), la première de volume 0 ; séparateur "
                       "tabulation ou « ; »."),
        QStringLiteral("FICHIER"));
    const QCommandLineOption distance(
        QStringLiteral("distance"),
        QStringLiteral("Sans fenêtre : distance de l'injection à la mesure en m, pour la vitesse "
                       "moyenne, le nombre de Péclet et la dispersivité (au lieu du réglage)."),
        QStringLiteral("X"));
    const QCommandLineOption debit_connu(
        QStringLiteral("debit-connu"),
        QStringLiteral("Sans fenêtre : débit connu en L/s (pompage, jaugeage), pour le taux de "
                       "restitution (au lieu du réglage)."),
        QStringLiteral("Q"));
    const QCommandLineOption rapport(
        QStringLiteral("rapport"),
        QStringLiteral("Sans fenêtre : rapport de terrain en PDF à la fin (forage, dates, courbe "
                       "de restitution, résultats du bilan, étalonnage, réglages utilisés)."),
        QStringLiteral("FICHIER.pdf"));
    const QCommandLineOption graphes_points(
        QStringLiteral("graphes-points"),
        QStringLiteral("Sans fenêtre : les points des quatre graphiques (3 sondes) à la fin, un "
                       "par ligne : x, heure, conductivité, température, pH, O2."),
        QStringLiteral("FICHIER"));
    const QCommandLineOption points_par_graphe(
        QStringLiteral("points-par-graphe"),
        QStringLiteral("Points par graphique : tous, 100, 2000, 5000, 38400 ou 100000 (par "
                       "défaut : tous)."),
        QStringLiteral("NOMBRE"));
    const QCommandLineOption calcul(
        QStringLiteral("calcul"),
        QStringLiteral("Calcul des paquets de points : dernier, moyenne, minimum ou maximum (par "
                       "défaut : dernier)."),
        QStringLiteral("CALCUL"));
    const QCommandLineOption image_graphes(
        QStringLiteral("image-graphes"),
        QStringLiteral("Sans fenêtre : image PNG de la fenêtre des quatre graphiques à la fin "
                       "(taille : --taille, par défaut celle de la fenêtre principale)."),
        QStringLiteral("FICHIER.png"));
    const QCommandLineOption sans_reconnexion(
        QStringLiteral("sans-reconnexion"),
        QStringLiteral("Sans fenêtre, port série : quand le port est perdu, termine et enregistre "
                       "au lieu d'attendre le retour du multimètre."));
    // QCommandLineParser lists options in the help in the order they are added, so the options
    // added after this call appear after --k.
    p.addOptions({aide,         version,       reglages,       locale,
                  sans_fenetre, demo,          rejouer,        port,
                  t0,           points,        duree,          sortie,
                  image,        taille,        graphes_points, points_par_graphe,
                  calcul,       image_graphes, ouvrir,         comme,
                  masse,        facteur_k});
    const QCommandLineOption attente_disque(
        QStringLiteral("attente-disque"),
        QStringLiteral("Sans fenêtre : quand le journal ne peut plus écrire (disque plein), "
                       "attend ce nombre de secondes que le disque ait de la place avant "
                       "d'écrire les points dans un dossier de secours (par défaut 60)."),
        QStringLiteral("SECONDES"));
    p.addOption(sans_reconnexion);
    p.addOption(attente_disque);
    p.addOption(t0_heure);
    p.addOptions({importer, colonnes, format_heure});
    p.addOptions({etalonnage, distance, debit_connu});
    p.addOption(rapport);

    // The help text names the program from the application object; the command line may be
    // checked before that object exists (to report a usage error without a display).
    if (QCoreApplication::instance()) {
        // Qt's help text uses the path the program was started with, for example "Usage:
        // /opt/x/probelog [options]", which the next lines turn into "Utilisation : probelog
        // [options]".
        o.texte_aide = p.helpText();
        // Qt names the program by the path it was started with; the manual page and the
        // operator know it as "probelog".
        const QString lance = QCoreApplication::arguments().value(0);
        // The surrounding ": " and space keep the replacement to the usage line and away from the
        // same path appearing elsewhere.
        if (!lance.isEmpty())
            o.texte_aide.replace(QStringLiteral(": ") + lance + QLatin1Char(' '),
                                 QStringLiteral(": probelog "));
    }
    // Qt's own heading words stay English; the help is in French.
    o.texte_aide.replace(QStringLiteral("Usage:"), QStringLiteral("Utilisation :"));
    o.texte_aide.replace(QStringLiteral("Options:"), QStringLiteral("Options :"));
    o.texte_aide.replace(QStringLiteral("Arguments:"), QStringLiteral("Arguments :"));
    o.texte_aide.replace(QStringLiteral("[options]"), QStringLiteral("[options]"));

    // On a parse failure only erreur is filled; aide, version and every other field keep their
    // defaults, and main reports the message with exit code 2 unless help was asked for.
    if (!p.parse(arguments)) {
        o.erreur = p.errorText();
        // Qt's messages are English; these two are rewritten in French and any other keeps Qt's
        // wording. For a missing value, the option name is taken from between the first pair of
        // single quotes in Qt's text.
        if (o.erreur.startsWith(QStringLiteral("Unknown option")))
            o.erreur = QStringLiteral("option inconnue : ") +
                       p.unknownOptionNames().join(QStringLiteral(", "));
        else if (o.erreur.startsWith(QStringLiteral("Missing value")))
            o.erreur = QStringLiteral("valeur manquante après une option : ") +
                       o.erreur.section(QLatin1Char('\''), 1, 1);
        return o;
    }
    o.aide = p.isSet(aide);
    o.version = p.isSet(version);
    o.dossier_reglages = p.value(reglages);
    o.locale = p.value(locale);
    o.sans_fenetre = p.isSet(sans_fenetre);
    o.sans_reconnexion = p.isSet(sans_reconnexion);

    // Only options actually given are read. The value is stored even when refused: 0 for text
    // toInt cannot read, the negative number itself otherwise; erreur is what stops the run.
    auto entier = [&](const QCommandLineOption& opt, const char* nom, int& valeur) {
        if (!p.isSet(opt)) return;
        bool ok = false;
        valeur = p.value(opt).toInt(&ok);
        if (!ok || valeur < 0)
            o.erreur = QStringLiteral("--%1 attend un nombre entier positif, pas « %2 »")
                           .arg(QLatin1String(nom), p.value(opt));
    };
    entier(demo, "demo", o.demo);
    // --t0 has to be read before the --t0-heure test below, which looks at o.t0.
    entier(t0, "t0", o.t0);
    if (p.isSet(t0_heure)) {
        o.t0_heure = p.value(t0_heure);
        // A valid --t0 is never negative, so o.t0 >= 0 here means both ways of placing t0 were
        // given.
        if (o.t0 >= 0) o.erreur = QStringLiteral("--t0 et --t0-heure s'excluent");
    }
    entier(points, "points", o.points);
    if (p.isSet(duree)) {
        bool ok = false;
        o.duree = p.value(duree).toDouble(&ok);
        if (!ok || o.duree < 0)
            o.erreur = QStringLiteral("--duree attend un nombre de secondes, pas « %1 »")
                           .arg(p.value(duree));
    }
    if (p.isSet(attente_disque)) {
        bool ok = false;
        // Same reading as --duree: a '.' decimal, zero allowed, a negative or unreadable value
        // refused.
        o.attente_disque = p.value(attente_disque).toDouble(&ok);
        if (!ok || o.attente_disque < 0)
            o.erreur = QStringLiteral("--attente-disque attend un nombre de secondes, pas « %1 »")
                           .arg(p.value(attente_disque));
    }
    o.rejouer = p.value(rejouer);
    o.ouvrir = p.value(ouvrir);
    o.comme = p.value(comme);
    o.importer = p.value(importer);
    o.colonnes = p.value(colonnes);
    o.format_heure = p.value(format_heure);
    // Only the exact lowercase words pass; whether --comme is allowed without --ouvrir is settled
    // later in the mode checks.
    if (p.isSet(comme) && o.comme != QStringLiteral("probelog") &&
        o.comme != QStringLiteral("auto"))
        o.erreur = QStringLiteral("--comme attend probelog ou auto, pas « %1 »").arg(o.comme);
    o.port = p.value(port);
    o.sortie = p.value(sortie);
    o.image = p.value(image);
    o.graphes_points = p.value(graphes_points);
    o.image_graphes = p.value(image_graphes);
    // Stores the position of the value in valeurs, for example "--calcul minimum" gives 2; an
    // unknown value gives 0 together with the error.
    auto choix = [&](const QCommandLineOption& opt, const char* nom, const QStringList& valeurs,
                     int& item) {
        if (!p.isSet(opt)) return;
        item = static_cast<int>(valeurs.indexOf(p.value(opt)));
        if (item < 0) {
            item = 0;
            o.erreur =
                QStringLiteral("--%1 attend %2, pas « %3 »")
                    .arg(QLatin1String(nom), valeurs.join(QStringLiteral(", ")), p.value(opt));
        }
    };
    choix(points_par_graphe, "points-par-graphe",
          {QStringLiteral("tous"), QStringLiteral("100"), QStringLiteral("2000"),
           QStringLiteral("5000"), QStringLiteral("38400"), QStringLiteral("100000")},
          o.choix_points_graphe);
    choix(calcul, "calcul",
          {QStringLiteral("dernier"), QStringLiteral("moyenne"), QStringLiteral("minimum"),
           QStringLiteral("maximum")},
          o.calcul_graphe);
    // taille_donnee is set even for a refused value. The pattern takes 1 to 5 digits on each side
    // of a lowercase x, so "800x600" passes, "40x600" fails the 50 minimum, and "100000x50" fails
    // the pattern.
    if (p.isSet(taille)) {
        o.taille_donnee = true;
        const QRegularExpression forme(QStringLiteral("^(\\d{1,5})x(\\d{1,5})$"));
        const auto m = forme.match(p.value(taille));
        if (m.hasMatch() && m.captured(1).toInt() >= 50 && m.captured(2).toInt() >= 50) {
            o.largeur_image = m.captured(1).toInt();
            o.hauteur_image = m.captured(2).toInt();
        } else {
            o.erreur =
                QStringLiteral("--taille attend LARGEURxHAUTEUR (au moins 50x50), pas « %1 »")
                    .arg(p.value(taille));
        }
    }
    // Either decimal sign; a value that cannot give a discharge is refused before the run.
    auto positif = [&](const QCommandLineOption& opt, const char* nom, QString& valeur) {
        if (!p.isSet(opt)) return;
        // The raw text is kept, not a number; it is only tested here by lit_saisie_positive on its
        // UTF-8 bytes.
        valeur = p.value(opt);
        if (lit_saisie_positive(valeur.toUtf8()).etat != TEtat_saisie::valide)
            o.erreur = QStringLiteral("--%1 attend un nombre positif, pas « %2 »")
                           .arg(QLatin1String(nom), valeur);
    };
    positif(masse, "masse", o.masse);
    positif(facteur_k, "k", o.facteur_k);
    positif(distance, "distance", o.distance);
    positif(debit_connu, "debit-connu", o.debit_connu);
    // The calibration file and the report path are only stored; nothing checks here that the files
    // exist.
    o.etalonnage = p.value(etalonnage);
    o.rapport = p.value(rapport);
    // One file named with the window (a desktop's "open with") is opened at start-up.
    QStringList positionnels = p.positionalArguments();
    // With the window, a single positional argument becomes the file opened at start-up. With two
    // or more, or with --sans-fenetre, none is taken and they are all listed in the error, e.g.
    // "argument inattendu : a b".
    if (!o.sans_fenetre && positionnels.size() == 1) o.fichier = positionnels.takeFirst();
    if (!positionnels.isEmpty() && o.erreur.isEmpty())
        o.erreur = QStringLiteral("argument inattendu : ") + positionnels.join(QLatin1Char(' '));

    // Runs only when no earlier check failed. nb_modes counts --demo (any N, since a valid one is
    // at least 0), --rejouer and --port.
    if (o.erreur.isEmpty() && o.sans_fenetre) {
        const int nb_modes = (o.demo >= 0) + !o.rejouer.isEmpty() + !o.port.isEmpty();
        // An opened record file may be continued by the demonstration or a port.
        if (o.importer.isEmpty() &&
            (o.ouvrir.isEmpty() ? nb_modes != 1 : (nb_modes > 1 || !o.rejouer.isEmpty())))
            o.erreur = QStringLiteral(
                "--sans-fenetre demande un seul mode : --demo N, --rejouer FICHIER ou --port NOM");
        else if (!o.importer.isEmpty() && (nb_modes > 0 || !o.ouvrir.isEmpty()))
            o.erreur = QStringLiteral("--importer ouvre un essai terminé : ni --demo, --rejouer, "
                                      "--port ni --ouvrir avec lui");
        else if ((!o.colonnes.isEmpty() || !o.format_heure.isEmpty()) && o.importer.isEmpty())
            o.erreur = QStringLiteral("--colonnes et --format-heure vont avec --importer");
        else if (!o.comme.isEmpty() && o.ouvrir.isEmpty())
            o.erreur = QStringLiteral("--comme va avec --ouvrir");
        else if (o.comme == QStringLiteral("auto") && nb_modes == 1)
            o.erreur = QStringLiteral("--demo et --port continuent un fichier ProbeLOG, pas un "
                                      "fichier d'acquisition automatique (--comme auto)");
    } else if (o.erreur.isEmpty() &&
               (o.demo >= 0 || !o.rejouer.isEmpty() || !o.port.isEmpty() || !o.sortie.isEmpty() ||
                !o.image.isEmpty() || !o.ouvrir.isEmpty() || !o.comme.isEmpty() ||
                !o.importer.isEmpty())) {
        // --importer gets its own message when it is among them, even if other options of this
        // group are also given.
        o.erreur = !o.importer.isEmpty()
                       ? QStringLiteral("--importer va avec --sans-fenetre")
                       : QStringLiteral("--demo, --rejouer, --ouvrir, --port, --sortie et --image "
                                        "vont avec --sans-fenetre");
    } else if (o.erreur.isEmpty() && (!o.graphes_points.isEmpty() || !o.image_graphes.isEmpty())) {
        o.erreur = QStringLiteral("--graphes-points et --image-graphes vont avec --sans-fenetre");
    } else if (o.erreur.isEmpty() && (!o.masse.isEmpty() || !o.facteur_k.isEmpty())) {
        o.erreur = QStringLiteral("--masse et --k vont avec --sans-fenetre");
    } else if (o.erreur.isEmpty() &&
               (!o.etalonnage.isEmpty() || !o.distance.isEmpty() || !o.debit_connu.isEmpty())) {
        o.erreur =
            QStringLiteral("--etalonnage, --distance et --debit-connu vont avec --sans-fenetre");
    } else if (o.erreur.isEmpty() && !o.rapport.isEmpty()) {
        o.erreur = QStringLiteral("--rapport va avec --sans-fenetre");
    }
    // Runs last, only when everything else passed.
    if (o.erreur.isEmpty() && !o.locale.isEmpty()) {
        const QLocale l(o.locale);
        // An unknown locale name gives the C locale, so a name that yields C is refused unless it
        // is "C" itself; "xx_YY" is refused, "C" passes.
        if (l == QLocale::c() && o.locale != QStringLiteral("C"))
            o.erreur =
                QStringLiteral("--locale : réglages régionaux inconnus « %1 »").arg(o.locale);
    }
    return o;
}
