// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/execution_sans_fenetre.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextStream>
#include <QTimer>
#include <csignal>

#ifdef Q_OS_UNIX
#include <QSocketNotifier>
#include <sys/socket.h>
#include <unistd.h>
#endif

#include "acquisition/bilan.h"
#include "acquisition/chargement_enregistrement.h"
#include "acquisition/fichier_enregistrement.h"
#include "acquisition/import_enregistreur.h"
#include "acquisition/journal_acquisition.h"
#include "acquisition/source_fichier.h"
#include "acquisition/t0_apres_coup.h"
#include "app/graphes_sans_fenetre.h"
#include "app/rapport_execution.h"
#include "parametres/fichiers_parametres.h"
#include "parametres/instrument_actif.h"
#include "session/session.h"
#include "trace/rapport_pdf.h"
#include "trace/rendu_courbes.h"
#include "util/cp1252.h"
#include "util/ecriture_sure.h"

namespace {

// ---- SIGINT / SIGTERM: stop the acquisition and save ----

volatile std::sig_atomic_t signal_recu = 0;
#ifdef Q_OS_UNIX
int tube_signal[2] = {-1, -1};
#endif

extern "C" void sur_signal(int) {
    signal_recu = 1;
#ifdef Q_OS_UNIX
    // Wakes the event loop; nothing else is safe in a signal handler.
    const char octet = 1;
    if (tube_signal[1] >= 0) (void)!::write(tube_signal[1], &octet, 1);
#endif
}

// Watches the two signals for the time of the run.
class TSurveillance_signaux {
public:
    TSurveillance_signaux() {
#ifdef Q_OS_UNIX
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, tube_signal) == 0) {
            notificateur = new QSocketNotifier(tube_signal[0], QSocketNotifier::Read);
            QObject::connect(notificateur, &QSocketNotifier::activated, [] {
                char octet;
                (void)!::read(tube_signal[0], &octet, 1);
            });
        }
#endif
        std::signal(SIGINT, sur_signal);
        std::signal(SIGTERM, sur_signal);
    }
    ~TSurveillance_signaux() {
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
#ifdef Q_OS_UNIX
        delete notificateur;
        for (int& d : tube_signal) {
            if (d >= 0) ::close(d);
            d = -1;
        }
#endif
    }

private:
#ifdef Q_OS_UNIX
    QSocketNotifier* notificateur = nullptr;
#endif
};

// The decoded lines in the record-file form: Windows-1252, CR LF after every line, written
// whole or not at all.
bool ecrit_sortie(const QString& chemin, const TListe_lignes& lignes, QString& erreur) {
    erreur = ecrit_fichier_entier(chemin, lignes.size(),
                                  [&lignes](qsizetype i) { return lignes.vue(i); });
    return erreur.isEmpty();
}

// The working folder of the settings, or the documents folder when it is empty or not a folder.
QString dossier_de_travail(const TReglages& reglages) {
    const QString dossier = reglages.repertoire_travail;
    if (!dossier.trimmed().isEmpty() && QFileInfo(dossier).isDir()) return dossier;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QDir().mkpath(documents);
    return avec_antislash(QDir::toNativeSeparators(documents));
}

} // namespace

int execute_sans_fenetre(TProgramme& programme, const TOptions& options) {
    TRapport_execution rapport(programme, options, signal_recu);
    const auto signale = [](const QString& texte) { dit_erreur(texte); };

    // The settings and the instrument table, as the parameters window loads them.
    charge_parametres(programme, signale);
    charge_tableau(programme, chemin_fichier_tableau(programme), TDemande(), signale);
    try {
        // The table's active row follows the marked instrument: its name, and the port that
        // --port sets, are its own, not the first row's.
        actualise_multimetre(programme);
    } catch (const ErreurConversion& erreur) {
        dit_erreur(QStringLiteral("tableau des multimètres : ") + erreur.message());
        return 1;
    }
    TReglages& reglages = programme.reglages;
    reglages.nom_multimetre = programme.tableau.lit_cellule_active("multim\xE8tre", 0);
    // The run's own mass and k, the settings' otherwise.
    if (!options.masse.isEmpty()) reglages.masse_sel = vers_1252(options.masse);
    if (!options.facteur_k.isEmpty()) reglages.facteur_k = vers_1252(options.facteur_k);
    if (!options.distance.isEmpty()) reglages.distance = vers_1252(options.distance);
    if (!options.debit_connu.isEmpty()) reglages.debit_connu = vers_1252(options.debit_connu);
    // A calibration file replaces k for the run; one that gives no k stops it before it starts.
    if (!options.etalonnage.isEmpty()) {
        TEtalonnage etalonnage;
        QString erreur;
        if (!lit_fichier_etalonnage(options.etalonnage, etalonnage, erreur)) {
            dit_erreur(options.etalonnage + QStringLiteral(" : ") + erreur);
            return 1;
        }
        const TResultat_etalonnage resultat = calcule_etalonnage(etalonnage);
        if (!resultat.valide) {
            dit_erreur(options.etalonnage + QStringLiteral(" : ") + resultat.message);
            return 1;
        }
        reglages.etalonnage = etalonnage;
        reglages.etalonnage_utilise = true;
    }

    // Journals of runs that did not end properly are told, and left where they are.
    for (const TJournal_trouve& j : journaux_interrompus_partout(reglages.repertoire_travail))
        dit_erreur(QStringLiteral("journal d'un essai interrompu : %1 (%2)")
                       .arg(j.chemin, description_journal(j)));

    // The log is read as it is replayed, never held whole.
    auto relecture = std::make_unique<TSource_fichier_relecture>(programme.etat);
    if (!options.rejouer.isEmpty() && !relecture->ouvre(options.rejouer)) {
        dit_erreur(QStringLiteral("impossible d'ouvrir le fichier %1").arg(options.rejouer));
        return 1;
    }

    // --ouvrir: the file as the "open" button takes it; a record file is read whole before
    // anything else happens.
    QStringList lignes_relues;
    bool rejoue = !options.rejouer.isEmpty();
    TFichier_enregistrement fichier_charge;
    bool charge = false;
    int rejetees_import = 0;
    if (!options.ouvrir.isEmpty()) {
        QFile fichier(options.ouvrir);
        if (!fichier.open(QIODevice::ReadOnly)) {
            dit_erreur(QStringLiteral("Impossible d'ouvrir le fichier %1").arg(options.ouvrir));
            return 1;
        }
        QList<QByteArray> lignes = decoupe_lignes(fichier.readAll());
        const int longueur = longueur_bloc(lignes, programme.multimetre_actif.fin_de_bloc);
        rejoue = options.comme.isEmpty() ? longueur != 0 : options.comme == QStringLiteral("auto");
        if (rejoue && (options.demo >= 0 || !options.port.isEmpty())) {
            dit_erreur(QStringLiteral("%1 semble un fichier d'acquisition automatique (longueur "
                                      "d'un bloc = %2) : --demo et --port continuent un fichier "
                                      "ProbeLOG (--comme probelog pour le traiter ainsi)")
                           .arg(options.ouvrir)
                           .arg(longueur));
            return 1;
        }
        if (rejoue) {
            lignes_relues.reserve(lignes.size() + 1);
            for (const QByteArray& ligne : lignes)
                lignes_relues.append(depuis_1252(ligne));
        } else if (!lit_lignes_enregistrement(std::move(lignes), fichier_charge)) {
            dit_erreur(options.ouvrir + QStringLiteral(" : ") + fichier_charge.erreur);
            return 1;
        } else {
            precise_t0_par_bilan(options.ouvrir, fichier_charge);
            charge = true;
        }
    }

    // --importer: a logger's export becomes a loaded test, timed by the logger's own clock.
    QString nom_charge = QFileInfo(options.ouvrir).fileName();
    if (!options.importer.isEmpty()) {
        int rejetees = 0;
        if (!importe_fichier_enregistreur(options.importer, options.colonnes, options.format_heure,
                                          "enregistreur", reglages.signe_decimal_fichier,
                                          fichier_charge, rejetees)) {
            dit_erreur(options.importer + QStringLiteral(" : ") + fichier_charge.erreur);
            return 1;
        }
        charge = true;
        nom_charge = QFileInfo(options.importer).fileName();
        rejetees_import = rejetees;
    }

    // A new acquisition, as "Start (base)" begins one, or the loaded file that it continues.
    reinitialise_acquisition(programme.stock, programme.etat);
    programme.lignes.efface();
    programme.enregistrement = TEtat_enregistrement();
    if (charge)
        adopte_fichier_enregistrement(programme, rapport, std::move(fichier_charge), nom_charge);
    // The export's rows whose time could not be read are the rejected lines.
    programme.etat.nb_lignes_rejetees += rejetees_import;

    TSurveillance_signaux signaux;
    bool fin_anormale = false;
    // The acquisition runs on the session's events until it ends; the signals and the duration
    // are watched at each of its beats too.
    TSession session(programme, rapport);
    QObject::connect(&session, &TSession::veille, [&rapport] { rapport.controle_arret(); });
    const auto jusqu_a_la_fin = [&session] {
        if (!session.en_cours()) return;
        QEventLoop boucle;
        QObject::connect(&session, &TSession::terminee, &boucle, &QEventLoop::quit);
        boucle.exec();
    };
    if (options.demo >= 0) {
        // The demonstration as fast as it goes; its clock moves one second a pass, so that the
        // times, the tracing column and the area read as a one-second instrument.
        reglages.mode_demo = true;
        reglages.demo_rapide = true;
        reglages.lecture_csv = 0;
        rapport.instant_simule = QDateTime::currentDateTime();
        programme.horloge = [&rapport] { return rapport.instant_simule; };
        programme.etat.heure_depart = programme.horloge();
        session.pas_demo_ms = 0;
        session.demarre();
        jusqu_a_la_fin();
    } else if (rejoue) {
        reglages.mode_demo = false;
        try {
            if (!options.rejouer.isEmpty())
                session.rejoue(std::move(relecture));
            else
                session.rejoue(std::make_unique<TSource_lignes_relues>(std::move(lignes_relues),
                                                                       programme.etat));
        } catch (const ErreurConversion& erreur) {
            dit_erreur(QStringLiteral("tableau des multimètres : ") + erreur.message());
            return 1;
        }
        jusqu_a_la_fin();
    } else if (!options.port.isEmpty()) {
        reglages.mode_demo = false;
        programme.tableau.ecrit_cellule_active(vers_1252(options.port), "COMx", 0);
        programme.etat.heure_depart = programme.horloge();
        rapport.chrono.start();
        if (!session.demarre()) return 1;
        jusqu_a_la_fin();
        // The acquisition only ends by itself when the port was lost or the instrument sends
        // what this reading mode cannot read.
        fin_anormale = rapport.raison_arret.isEmpty();
        session.ferme_com();
    }

    // t0 marked afterwards on a replayed log or an opened file that no acquisition continued.
    bool erreur_t0 = false;
    const bool acquisition_continuee = options.demo >= 0 || !options.port.isEmpty();
    if ((rejoue || charge) && !acquisition_continuee &&
        (options.t0 >= 0 || !options.t0_heure.isEmpty())) {
        QString erreur;
        bool marque = false;
        if (options.t0 >= 0) {
            marque = marque_t0_au_point(programme, rapport, options.t0, erreur);
        } else {
            const qint64 instant = lit_heure_t0(options.t0_heure);
            if (instant == instants::aucun)
                erreur = QStringLiteral("« %1 » n'est pas une date et une heure jj/mm/aaaa "
                                        "hh:mm:ss")
                             .arg(options.t0_heure);
            else
                marque = marque_t0_a_l_instant(programme, rapport, instant, erreur);
        }
        if (!marque) {
            dit_erreur(QStringLiteral("t0 non marqué : ") + erreur);
            erreur_t0 = true;
        }
    }

    // Save, then tell what was done.
    QString chemin;
    // A failed save leaves the journal in place. Rows it could not write yet are tried again
    // every second for --attente-disque seconds (a full disk that is cleared), then the whole
    // test goes into a fallback folder: the run never ends with points in memory only.
    const auto garde_journal = [&] {
        TJournal_acquisition* journal = programme.journal.get();
        if (!journal) return;
        if (!journal->rattrape(programme, rapport)) {
            dit_erreur(QStringLiteral("%1 ; nouvel essai chaque seconde pendant %2 s")
                           .arg(journal->texte_points(programme))
                           .arg(options.attente_disque));
            // Tried again every 100 ms, the event loop running meanwhile (the signals).
            QElapsedTimer attente;
            attente.start();
            bool ecrit = false;
            QEventLoop boucle;
            QTimer essai;
            QObject::connect(&essai, &QTimer::timeout, [&] {
                if (signal_recu || attente.elapsed() >= qint64(options.attente_disque * 1000) ||
                    (ecrit = journal->rattrape(programme, rapport)))
                    boucle.quit();
            });
            essai.start(options.attente_disque > 0 ? 100 : 0);
            boucle.exec();
            if (!ecrit && !journal->rattrape(programme, rapport)) {
                const QString secours = journal->ecrit_en_secours(programme, rapport);
                if (secours.isEmpty()) {
                    dit_erreur(QStringLiteral("aucun dossier de secours ne peut recevoir le "
                                              "journal : ") +
                               journal->texte_points(programme));
                    return;
                }
                dit_erreur(
                    QStringLiteral("journal écrit dans le dossier de secours : %1").arg(secours));
            }
        }
        if (journal->chemin().isEmpty()) return;
        journal->ferme();
        dit_erreur(QStringLiteral("les points restent dans le journal : ") +
                   journal->texte_points(programme));
    };
    if (!options.sortie.isEmpty()) {
        QString erreur;
        if (!ecrit_sortie(options.sortie, programme.lignes.principales, erreur)) {
            dit_erreur(
                QStringLiteral("impossible d'écrire le fichier %1 : %2")
                    .arg(options.sortie,
                         raison_echec_ecriture(QFileInfo(options.sortie).absolutePath(), erreur)));
            garde_journal();
            return 1;
        }
        programme.enregistrement.lignes_dans_fichier = programme.lignes.principales.size();
        programme.enregistrement.generation_fichier = programme.lignes.generation;
        chemin = QFileInfo(options.sortie).absoluteFilePath();
        const QString bilan = chemin_fichier_bilan(options.sortie);
        if (!ecrit_fichier_bilan(bilan, programme)) {
            dit_erreur(QStringLiteral("impossible d'écrire le fichier %1").arg(bilan));
            return 1;
        }
        if (!ecrit_etalonnage_utilise(options.sortie, programme)) {
            dit_erreur(QStringLiteral("impossible d'écrire le fichier %1")
                           .arg(chemin_fichier_etalonnage(options.sortie)));
            return 1;
        }
    } else if (!programme.lignes.principales.isEmpty()) {
        reglages.repertoire_travail = dossier_de_travail(reglages);
        TExtremes_affiches extremes;
        if (rapport.axes.y[1].max_lu) extremes.max_lu = *rapport.axes.y[1].max_lu;
        if (rapport.axes.y[1].min_lu) extremes.min_lu = *rapport.axes.y[1].min_lu;
        const TResultat_sauvegarde resultat = sauvegarde_lignes(programme, rapport, extremes);
        if (!resultat.erreur.isEmpty()) {
            dit_erreur(resultat.erreur);
            garde_journal();
            return 1;
        }
        chemin = resultat.chemin;
    }
    if (programme.journal) programme.journal->conclut(programme);
    if (!options.image.isEmpty()) {
        programme.etat.vue.premier_trace = 1;
        programme.etat.vue.dernier_trace = programme.stock.nb_mesures;
        TOptions_trace trace;
        trace.couleur_fond = reglages.couleur_fond;
        trace.titre = depuis_1252(programme.multimetre_actif.grandeur[1]);
        trace.legende = texte_bilan(resultats_bilan(programme));
        QString erreur;
        if (!enregistre_image_courbes(programme, trace, options.largeur_image,
                                      options.hauteur_image, options.image, &erreur)) {
            dit_erreur(
                QStringLiteral("impossible d'écrire l'image %1 : %2").arg(options.image, erreur));
            return 1;
        }
    }

    if (!options.rapport.isEmpty()) {
        QString erreur;
        if (!ecrit_rapport_pdf(options.rapport, programme, &erreur)) {
            dit_erreur(QStringLiteral("impossible d'écrire le rapport %1 : %2")
                           .arg(options.rapport, erreur));
            return 1;
        }
    }

    {
        QString erreur;
        if (!ecrit_graphes_fin_execution(programme, options, erreur)) {
            dit_erreur(erreur);
            return 1;
        }
    }

    QTextStream sortie(stdout);
    // One value per line, nothing else on standard output, so scripts can read it: the points,
    // the rejected lines, the file written, the baseline/peak/area text, the height text.
    sortie << programme.stock.nb_mesures << '\n'
           << programme.etat.nb_lignes_rejetees << '\n'
           << chemin << '\n'
           << texte_montre(rapport.resultats.zero) << '\n'
           << texte_montre(rapport.resultats.hauteur) << '\n';
    // Then the result of the test: the line the window shows (empty before t0), and one
    // "name<TAB>value<TAB>unit" line per result, as in the summary file.
    sortie << texte_bilan(resultats_bilan(programme)) << '\n';
    for (const QByteArray& ligne : lignes_fichier_bilan(programme))
        sortie << depuis_1252(ligne) << '\n';
    sortie.flush();
    if (erreur_t0) return 1;
    if (fin_anormale) {
        dit_erreur(QStringLiteral("acquisition interrompue avant la fin demandée ; les mesures "
                                  "reçues sont enregistrées"));
        return 1;
    }
    return 0;
}
