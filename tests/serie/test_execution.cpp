// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QImage>
#include <QRegularExpression>

#include "acquisition/bilan.h"
#include "acquisition/etalonnage.h"
#include "journal_automatique.h"
#include "outils_execution.h"
#include "util/cp1252.h"
#include "util/nom_fichier.h"

namespace {

// "yyyy-MM-dd hh'H'mm''ss" in front of a file name.
const QRegularExpression
    date_heure_de_nom(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\dH\\d\\d'\\d\\d$"));

TEST_F(Execution, Demo400AvecT0A100SousLesDeuxReglagesRegionaux) {
    struct Cas {
        const char* locale;
        QString date;
        QChar signe; // PC decimal sign
    };
    const Cas cas[] = {{"fr_FR", QStringLiteral("dd/MM/yyyy"), QLatin1Char(',')},
                       {"en_US", QStringLiteral("M/d/yy"), QLatin1Char('.')}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.locale);
        const Resultat r =
            lance({QStringLiteral("--demo"), QStringLiteral("400"), QStringLiteral("--t0"),
                   QStringLiteral("100"), QStringLiteral("--sortie"), chemin("demo.txt")},
                  QString::fromLatin1(c.locale));
        ASSERT_EQ(r.code, 0) << r.erreurs.toStdString();
        EXPECT_EQ(r.ligne("points : "), QStringLiteral("400"));
        EXPECT_EQ(r.ligne("lignes rejetées : "), QStringLiteral("0"));
        EXPECT_EQ(r.ligne("fichier : "), QFileInfo(chemin("demo.txt")).absoluteFilePath());
        // The area of a one-second demonstration is the same on every run.
        EXPECT_EQ(r.ligne("Label_zero : "),
                  QStringLiteral("base =   600    dhMAX =   200    hMAX =   800    "
                                 "aire[µS/cm.s]x1.0001 = 12755") +
                      c.signe + QStringLiteral("02537 "));
        EXPECT_EQ(r.ligne("Label_hauteur : "),
                  QStringLiteral("(moy. des 60 der. val.) - base =     60") + c.signe +
                      QStringLiteral("8 "));

        const QList<QByteArray> lignes = lignes_crlf(lit_fichier(chemin("demo.txt")));
        ASSERT_EQ(lignes.size(), 401);
        EXPECT_EQ(lignes[0], QByteArray("Forage1-heure-DEMO\tn\theure\theure-tra\xE7"
                                        "age\tconductivit\xE9[\xB5S/cm]\ttemp\xE9rature"));
        // The curve at 100, 140, 180 and 300 passes after t0; file decimals 3, sign "virgule".
        const struct {
            int n;
            const char* valeur;
        } points[] = {{50, " 600,000"},
                      {200, " 752,000"},
                      {240, " 800,000"},
                      {280, " 770,000"},
                      {400, " 638,000"}};
        for (const auto& p : points) {
            const QList<QByteArray> colonnes = lignes[p.n].split('\t');
            ASSERT_EQ(colonnes.size(), 6) << p.n;
            EXPECT_EQ(colonnes[1], QByteArray::number(p.n));
            EXPECT_EQ(colonnes[4], QByteArray(p.valeur)) << p.n;
            EXPECT_EQ(colonnes[5], QByteArray("22,9"));
            EXPECT_EQ(colonnes[3].isEmpty(), p.n <= 100) << p.n;
            const QDate date = QDate::fromString(
                QString::fromLatin1(colonnes[0].left(colonnes[0].indexOf(' '))), c.date);
            EXPECT_TRUE(date.isValid()) << colonnes[0].constData();
        }
        // One second a point after t0 on the run's own clock.
        EXPECT_EQ(lignes[240].split('\t')[3], QByteArray("00:02:20"));
        // The demonstration's one clock: t0 is the time of the row it was marked at, and every
        // tracing row's time since t0 is its own time less that one.
        const QTime heure_t0 =
            QTime::fromString(QString::fromLatin1(lignes[100].split('\t')[0].split(' ').last()),
                              QStringLiteral("hh:mm:ss"));
        ASSERT_TRUE(heure_t0.isValid());
        for (int n : {101, 160, 400}) {
            const QList<QByteArray> colonnes = lignes[n].split('\t');
            const QTime heure = QTime::fromString(
                QString::fromLatin1(colonnes[0].split(' ').last()), QStringLiteral("hh:mm:ss"));
            const int depuis_t0 = (heure_t0.secsTo(heure) + 86400) % 86400;
            EXPECT_EQ(colonnes[3], QTime(0, 0).addSecs(depuis_t0).toString("hh:mm:ss").toLatin1())
                << n;
        }
        const QList<QByteArray> bilan = lignes_crlf(lit_fichier(chemin("demo_bilan.txt")));
        ASSERT_FALSE(bilan.isEmpty());
        const QDateTime t0 = QDateTime::fromString(
            QString::fromLatin1(bilan.last().split('\t').value(1)), Qt::ISODateWithMs);
        ASSERT_TRUE(t0.isValid()) << bilan.last().constData();
        EXPECT_EQ(t0.toLocalTime().time(), heure_t0);
    }
}

TEST_F(Execution, SansSortieLeFichierVaDansLeDossierDeTravail) {
    QTemporaryDir travail;
    struct Cas {
        QString repertoire; // settings line 1
        QString attendu;    // folder of the record file
    };
    const Cas cas[] = {{travail.path() + QLatin1Char('/'), travail.path()},
                       {QString(), maison.path() + QStringLiteral("/Documents")},
                       {chemin("pas_un_dossier"), maison.path() + QStringLiteral("/Documents")}};
    for (const Cas& c : cas) {
        ecrit_reglages(c.repertoire, 0);
        const Resultat r = lance({QStringLiteral("--demo"), QStringLiteral("20")});
        ASSERT_EQ(r.code, 0) << r.erreurs.toStdString();
        const QFileInfo fichier(r.ligne("fichier : "));
        EXPECT_TRUE(fichier.exists()) << r.sortie.toStdString();
        EXPECT_EQ(QDir(fichier.absolutePath()).canonicalPath(), QDir(c.attendu).canonicalPath());
        EXPECT_TRUE(fichier.fileName().endsWith(QStringLiteral(" demo 20_enreg_0µS.txt")))
            << fichier.fileName().toStdString();
        EXPECT_EQ(lignes_crlf(lit_fichier(fichier.filePath())).size(), 21);
    }
}

TEST_F(Execution, RejoueLeFichierAutomatiqueDUnMultimetre) {
    // The instrument's log as a text list reads it, whatever its line ends.
    for (const QByteArray fin_de_ligne : {"\r\n", "\n", "\r"}) {
        SCOPED_TRACE(QByteArray(fin_de_ligne).toPercentEncoding().constData());
        QByteArrayList journal = {"Multi 3430", "fichier auto", "", "entete"};
        for (int i = 0; i < 5; ++i)
            journal += {"Cond " + QByteArray::number(600 + i) + " \xB5S/cm 22.9 \xB0" + "C",
                        "26.09.2009 04:19:" + QByteArray::number(40 + i)};
        journal += {"Cond 1.2.3 \xB5S/cm 22.9 \xB0"
                    "C",
                    "26.09.2009 04:19:50"};
        ASSERT_TRUE(ecrit_fichier(chemin("auto.txt"), journal.join(fin_de_ligne) + fin_de_ligne));
        const Resultat r = lance({QStringLiteral("--rejouer"), chemin("auto.txt"),
                                  QStringLiteral("--sortie"), chemin("relu.txt")});
        ASSERT_EQ(r.code, 0) << r.erreurs.toStdString();
        EXPECT_EQ(r.ligne("points : "), QStringLiteral("5"));
        EXPECT_EQ(r.ligne("lignes rejetées : "), QStringLiteral("1"));
        const QList<QByteArray> lignes = lignes_crlf(lit_fichier(chemin("relu.txt")));
        ASSERT_EQ(lignes.size(), 6);
        EXPECT_EQ(lignes[5].split('\t')[4], QByteArray(" 604,000"));
        EXPECT_EQ(lignes[5].split('\t')[2], QByteArray("26.09.2009 04:19:44"));
    }
}

// An instrument's log of more than 30 hours, one record a minute, replayed with t0 marked at
// point 100: the integral and the discharge are those of a trapezoid over the instrument's own
// times, and the time since t0 keeps counting past a day.
TEST_F(Execution, RelectureDePlusDe30HeuresAvecT0) {
    constexpr int k = 100, nb = k + 30 * 60;
    QByteArrayList journal = {"Multi 3430", "fichier auto"};
    QList<double> valeurs;
    const QDateTime debut(QDate(2026, 6, 1), QTime(22, 0, 0), Qt::UTC);
    for (int n = 1; n <= nb; ++n) {
        const double heures = (n - k) / 60.0;
        const double x = (heures - 3) / 1.0;
        const double v = n <= k ? 400 : std::round((400 + 250 * std::exp(-x * x / 2)) * 10) / 10;
        valeurs.append(v);
        journal += {"Cond " + QByteArray::number(v, 'f', 1) + " \xB5S/cm 22.9 \xB0" + "C",
                    debut.addSecs(60LL * (n - 1))
                        .toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"))
                        .toLatin1()};
    }
    ASSERT_TRUE(ecrit_fichier(chemin("auto.txt"), journal.join("\r\n") + "\r\n"));
    const Resultat r =
        lance({QStringLiteral("--rejouer"), chemin("auto.txt"), QStringLiteral("--t0"),
               QString::number(k), QStringLiteral("--masse"), QStringLiteral("1000"),
               QStringLiteral("--k"), QStringLiteral("0,486"), QStringLiteral("--sortie"),
               chemin("relu.txt")});
    ASSERT_EQ(r.code, 0) << r.erreurs.toStdString();
    EXPECT_EQ(r.ligne("points : "), QString::number(nb));
    // The trapezoid from t0 (point k) on, every record 60 s after the previous one.
    double integrale = 0;
    for (int n = k; n < nb; ++n)
        integrale += ((valeurs[n - 1] - 400) + (valeurs[n] - 400)) / 2 * 60;
    QHash<QByteArray, double> resultats;
    for (const QString& l : r.sortie.split(QLatin1Char('\n'))) {
        const QStringList champs = l.split(QLatin1Char('\t'));
        if (champs.size() == 3)
            resultats.insert(
                champs[0].toUtf8() + '|' + champs[2].toUtf8(),
                QString(champs[1]).replace(QLatin1Char(','), QLatin1Char('.')).toDouble());
    }
    EXPECT_NEAR(resultats.value("intégrale (C-C0)dt|µS/cm.s"), integrale, 5e-4);
    EXPECT_NEAR(resultats.value("débit|L/s"), 1000.0 * 1000 / (0.486 * integrale), 5e-5);
    // The first of the largest values (several round to the same tenth at the top).
    const qsizetype pic = std::max_element(valeurs.begin(), valeurs.end()) - valeurs.begin();
    EXPECT_NEAR(resultats.value("temps du pic après t0|s"), (pic + 1 - k) * 60.0, 0.05);
    const QList<QByteArray> lignes = lignes_crlf(lit_fichier(chemin("relu.txt")));
    ASSERT_EQ(lignes.size(), nb + 1);
    EXPECT_EQ(lignes[k].split('\t').value(3), QByteArray());
    EXPECT_EQ(lignes[k + 1].split('\t').value(3), QByteArray("00:01:00"));
    EXPECT_EQ(lignes[nb].split('\t').value(3), QByteArray("30:00:00"));
    // Column 1: the instrument's time in the PC's short date format.
    EXPECT_EQ(
        lignes[nb].split('\t').value(0),
        debut.addSecs(60LL * (nb - 1)).toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")).toLatin1());
}

// A borehole name with characters that no file name holds: the replayed test is saved in the
// working folder under a name every system accepts, and its header keeps the name as typed.
TEST_F(Execution, NomDeForageAvecDesCaracteresInterditsEnregistreDansLeDossierDeTravail) {
    QByteArrayList journal = {"Multi 3430", "fichier auto", "", "entete"};
    for (int i = 0; i < 5; ++i)
        journal += {"Cond " + QByteArray::number(600 + i) + " \xB5S/cm 22.9 \xB0" + "C",
                    "26.09.2009 04:19:" + QByteArray::number(40 + i)};
    ASSERT_TRUE(ecrit_fichier(chemin("auto.txt"), journal.join("\r\n") + "\r\n"));
    struct Cas {
        QString tape;
        QString nom; // in the file's name, after the date
    };
    const Cas cas[] = {
        {QStringLiteral("Forage F1/F2"), QStringLiteral("Forage F1-F2")},
        {QStringLiteral("../../x"), QStringLiteral("..-..-x")},
        {QStringLiteral("..\\..\\x"), QStringLiteral("..-..-x")},
        {QStringLiteral("/tmp/P1"), QStringLiteral("-tmp-P1")},
        {QStringLiteral("C:\\essais\\P1:P2"), QStringLiteral("C--essais-P1-P2")},
        {QStringLiteral("A?B*<C>|\"D\""), QStringLiteral("A-B--C---D-")},
        {QStringLiteral("F3."), QStringLiteral("F3.")},
        {QStringLiteral("Forêt d'Orléans n°2"), QStringLiteral("Forêt d'Orléans n°2")},
        {QString(300, QLatin1Char('a')), QString(octets_max_partie_tapee - 20, QLatin1Char('a'))},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.tape.toStdString());
        QTemporaryDir racine;
        const QString travail = QDir(racine.path()).filePath(QStringLiteral("travail"));
        ASSERT_TRUE(QDir().mkdir(travail));
        const QByteArray tape = vers_1252(c.tape);
        ecrit_reglages(travail + QLatin1Char('/'), 0, tape);
        const Resultat r = lance({QStringLiteral("--rejouer"), chemin("auto.txt")});
        ASSERT_EQ(r.code, 0) << r.erreurs.toStdString();
        // The journal was made too (no complaint) and went with the save.
        EXPECT_TRUE(r.erreurs.isEmpty()) << r.erreurs.toStdString();
        const QFileInfo fichier(r.ligne("fichier : "));
        EXPECT_EQ(QDir(fichier.absolutePath()).canonicalPath(), QDir(travail).canonicalPath());
        const QString nom = fichier.fileName();
        EXPECT_TRUE(date_heure_de_nom.match(nom.left(19)).hasMatch()) << nom.toStdString();
        EXPECT_EQ(nom.mid(19), QLatin1Char(' ') + c.nom + QStringLiteral(" 5_enreg_4µS.txt"));
        const QList<QByteArray> lignes = lignes_crlf(lit_fichier(fichier.filePath()));
        ASSERT_EQ(lignes.size(), 6);
        EXPECT_TRUE(lignes[0].startsWith(tape + "-heure-")) << lignes[0].constData();
        // The file and its summary; nothing beside the working folder.
        QStringList attendus{nom, QFileInfo(chemin_fichier_bilan(nom)).fileName()};
        attendus.sort();
        EXPECT_EQ(QDir(travail).entryList(QDir::Files, QDir::Name), attendus);
        EXPECT_TRUE(QDir(QDir(travail).filePath(QStringLiteral("sauvegarde_auto")))
                        .entryList(QDir::Files)
                        .isEmpty());
        EXPECT_EQ(QDir(racine.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("travail")});
    }
}

// A whole day of an instrument's automatic file (86,400 records of three ';' lines) replayed
// by the runner, and a long demonstration with a t0, write byte for byte the file and the
// summary they always wrote. Column 1 holds the PC time, the only part that moves from run to
// run: it is checked for its form and left out of the digest.
TEST_F(Execution, LesLonguesAcquisitionsEcriventToujoursLeMemeFichier) {
    ASSERT_TRUE(journal_automatique::prepare_reglages(dossier.path()));
    ASSERT_TRUE(ecrit_fichier(chemin("journee.txt"), journal_automatique::texte(86400)));
    struct Cas {
        const char* locale;
        QStringList arguments;
        qsizetype nb_lignes;
        const char* format_date; // of column 1
        const char* empreinte;   // SHA-256 of the rows without column 1, then the summary
    };
    const QStringList rejoue = {QStringLiteral("--rejouer"), chemin("journee.txt")};
    const Cas cas[] = {
        {"fr_FR", rejoue, 86401, "dd/MM/yyyy hh:mm:ss",
         "b1f5853f673eee4c59980ef4397c17a2b24f6ba45fafeb222aea6cba7b99bbc6"},
        {"en_US", rejoue, 86401, "M/d/yy hh:mm:ss",
         "3d5507f15dab33cf8b60630a5fe4879968ad9359557cd261219c99a4f3cb0f57"},
        {"fr_FR",
         {QStringLiteral("--demo"), QStringLiteral("20000"), QStringLiteral("--t0"),
          QStringLiteral("5000")},
         20001,
         "dd/MM/yyyy hh:mm:ss",
         "5780cb48af3c9fea1fe108bf9fa203e220d3618ca9abe1a9c7379007cc715ed3"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.locale + (u' ' + c.arguments.join(u' ')).toStdString());
        const Resultat r =
            lance(c.arguments + QStringList{QStringLiteral("--sortie"), chemin("relu.txt")},
                  QString::fromLatin1(c.locale));
        ASSERT_EQ(r.code, 0) << r.erreurs.toStdString();
        const QList<QByteArray> lignes = lignes_crlf(lit_fichier(chemin("relu.txt")));
        ASSERT_EQ(lignes.size(), c.nb_lignes);
        QCryptographicHash empreinte(QCryptographicHash::Sha256);
        empreinte.addData(lignes[0] + '\n');
        for (qsizetype i = 1; i < lignes.size(); ++i) {
            const qsizetype tab = lignes[i].indexOf('\t');
            if (i == 1 || i == lignes.size() - 1) {
                EXPECT_TRUE(QDateTime::fromString(QString::fromLatin1(lignes[i].left(tab)),
                                                  QString::fromLatin1(c.format_date))
                                .isValid())
                    << lignes[i].constData();
            }
            ASSERT_GT(tab, 0) << i;
            empreinte.addData(QByteArrayView(lignes[i]).sliced(tab));
            empreinte.addData("\n");
        }
        // The five summary lines but the file's path.
        QStringList resume = r.sortie.split(QLatin1Char('\n')).mid(0, 5);
        resume.removeAt(2);
        empreinte.addData((resume.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        EXPECT_EQ(empreinte.result().toHex().toStdString(), c.empreinte) << r.sortie.toStdString();
    }
}

// The points the four charts would show at the end of the run: every point by default, or the
// packets of the chosen size and calculation; each labelled with the time of its stored point.
TEST_F(Execution, PointsEtImageDesQuatreGraphiques) {
    const struct {
        QStringList options;
        int nb_lignes, pas;
    } cas[] = {
        {{}, 300, 1},
        {{"--points-par-graphe", "100", "--calcul", "moyenne"}, 75, 4}, // F = 300 div 100 = 3
        {{"--points-par-graphe", "tous", "--calcul", "maximum"}, 300, 1},
        {{"--points-par-graphe", "100000", "--calcul", "minimum"}, 300, 1},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.options.join(' ').toStdString());
        const Resultat r = lance(QStringList{"--demo", "300", "--sortie", chemin("demo.txt"),
                                             "--graphes-points", chemin("graphes.txt")} +
                                 c.options);
        ASSERT_EQ(r.code, 0) << r.erreurs.toStdString();
        EXPECT_EQ(r.ligne("points : "), QStringLiteral("300"));
        const QList<QByteArray> enregistrement = lignes_crlf(lit_fichier(chemin("demo.txt")));
        const QByteArray texte = lit_fichier(chemin("graphes.txt"));
        EXPECT_FALSE(texte.contains('\r'));
        QList<QByteArray> lignes = texte.split('\n');
        ASSERT_TRUE(lignes.last().isEmpty());
        lignes.removeLast();
        ASSERT_EQ(lignes.size(), c.nb_lignes);
        QTime heure_precedente;
        for (int i = 0; i < lignes.size(); ++i) {
            const QList<QByteArray> champs = lignes[i].split('\t');
            ASSERT_EQ(champs.size(), 6) << i;
            const int x = champs[0].toInt();
            EXPECT_EQ(x, (i + 1) * c.pas);
            // The label is the time of the stored point x (the runner's clock: a second a
            // point), with the date of its record row.
            const QList<QByteArray> date_heure = champs[1].split(' ');
            ASSERT_EQ(date_heure.size(), 2) << champs[1].constData();
            EXPECT_EQ(date_heure[0], enregistrement[x].split(' ')[0]);
            const QTime heure =
                QTime::fromString(QString::fromLatin1(date_heure[1]), QStringLiteral("hh:mm:ss"));
            ASSERT_TRUE(heure.isValid()) << champs[1].constData();
            if (i > 0) {
                EXPECT_EQ((heure_precedente.secsTo(heure) + 86400) % 86400, c.pas) << x;
            }
            heure_precedente = heure;
            bool ok = true;
            for (int k = 2; k < 6 && ok; ++k)
                champs[k].toDouble(&ok);
            EXPECT_TRUE(ok) << lignes[i].constData();
            EXPECT_FALSE(lignes[i].contains(',')) << lignes[i].constData();
            const double ph = champs[4].toDouble();
            EXPECT_TRUE(ph >= 7.1 && ph <= 8.09) << ph;
            if (c.pas == 1) {
                // Every point: the conductivity of the record row (3 decimals, sign "virgule").
                const QByteArray g1 = enregistrement[x].split('\t')[4].trimmed().replace(',', '.');
                EXPECT_NEAR(champs[2].toDouble(), g1.toDouble(), 5e-4) << x;
            }
        }
    }

    // The window drawn: the main window's size unless --taille says otherwise.
    for (const auto& [taille, attendue] :
         {std::pair{QStringList{}, QSize(1696, 754)},
          std::pair{QStringList{"--taille", "900x500"}, QSize(900, 500)}}) {
        const Resultat r = lance(QStringList{"--demo", "50", "--sortie", chemin("d.txt"),
                                             "--image-graphes", chemin("graphes.png")} +
                                 taille);
        ASSERT_EQ(r.code, 0) << r.erreurs.toStdString();
        const QImage image(chemin("graphes.png"));
        EXPECT_EQ(image.size(), attendue);
        // The conductivity title and curve are blue, the temperature's red.
        int bleus = 0, rouges = 0;
        for (int y = 0; y < image.height(); y += 1)
            for (int x = 0; x < image.width(); x += 2) {
                const QColor p = image.pixelColor(x, y);
                bleus += p == QColor(0, 0, 255);
                rouges += p == QColor(255, 0, 0);
            }
        EXPECT_GT(bleus, 100);
        EXPECT_GT(rouges, 100);
    }
}

TEST_F(Execution, CodesDeSortie) {
    struct Cas {
        QStringList arguments;
        int code;
        const char* message;
    };
    const Cas cas[] = {
        {{}, 2, "un seul mode"},
        {{"--demo", "x"}, 2, "--demo attend un nombre entier positif"},
        {{"--demo", "3", "--port", "/dev/null"}, 2, "un seul mode"},
        {{"--rejouer", "/nulle/part.txt"}, 1, "impossible d'ouvrir le fichier /nulle/part.txt"},
        {{"--port", "/nulle/part/tty"}, 1, "Impossible d'ouvrir le port </nulle/part/tty>"},
        {{"--demo", "3", "--sortie", "/nulle/part/sortie.txt"},
         1,
         "impossible d'écrire le fichier /nulle/part/sortie.txt"},
        {{"--demo", "3", "--graphes-points", "/nulle/part/g.txt"},
         1,
         "impossible d'écrire le fichier /nulle/part/g.txt"},
        {{"--demo", "3", "--image-graphes", "/nulle/part/g.png"},
         1,
         "impossible d'écrire l'image /nulle/part/g.png"},
        {{"--demo", "3", "--calcul", "mediane"}, 2, "--calcul attend dernier, moyenne"},
    };
    for (const Cas& c : cas) {
        const Resultat r = lance(c.arguments);
        EXPECT_EQ(r.code, c.code) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(r.erreurs.contains(QString::fromUtf8(c.message))) << r.erreurs.toStdString();
    }
}

TEST_F(Execution, BilanApresLesCinqLignesEtACoteDeLaSortie) {
    const Resultat r =
        lance({QStringLiteral("--demo"), QStringLiteral("700"), QStringLiteral("--t0"),
               QStringLiteral("100"), QStringLiteral("--masse"), QStringLiteral("2000"),
               QStringLiteral("--k"), QStringLiteral("0,5"), QStringLiteral("--sortie"),
               chemin("demo.txt"), QStringLiteral("--image"), chemin("demo.png")});
    ASSERT_EQ(r.code, 0) << r.erreurs.toStdString();
    EXPECT_EQ(r.ligne("points : "), QStringLiteral("700"));
    const QStringList lignes = r.sortie.split(QLatin1Char('\n'));
    ASSERT_GE(lignes.size(), 7);
    // Line 6: the result line as the window shows it; then the summary file's lines.
    EXPECT_TRUE(lignes[5].startsWith(QStringLiteral("∫(C−C0)dt = "))) << lignes[5].toStdString();
    EXPECT_TRUE(lignes[5].contains(QStringLiteral(" pour 2000 g   pic à t0+00:02:")));
    EXPECT_TRUE(lignes[5].endsWith(QStringLiteral("courbe complète")));

    const QList<QByteArray> bilan = lignes_crlf(lit_fichier(chemin("demo_bilan.txt")));
    ASSERT_FALSE(bilan.isEmpty());
    QHash<QString, QByteArray> valeurs;
    // The file's last line keeps t0 to the millisecond for a reopening; it is not printed.
    ASSERT_TRUE(bilan.last().startsWith("t0 (injection, UTC)\t")) << bilan.last().constData();
    EXPECT_TRUE(QDateTime::fromString(QString::fromLatin1(bilan.last().split('\t').value(1)),
                                      Qt::ISODateWithMs)
                    .isValid());
    for (int i = 0; i + 1 < bilan.size(); ++i) {
        const QList<QByteArray> champs = bilan[i].split('\t');
        ASSERT_EQ(champs.size(), 3) << bilan[i].constData();
        valeurs.insert(depuis_1252(champs[0] + '|' + champs[2]), champs[1]);
        ASSERT_GT(lignes.size(), 6 + i);
        EXPECT_EQ(lignes[6 + i], depuis_1252(bilan[i]));
    }
    const auto nombre = [&](const char* nom) {
        return valeurs.value(QString::fromUtf8(nom)).replace(',', '.').toDouble();
    };
    // Q = M / (k . integral), the settings' file sign ("virgule").
    const double integrale = nombre("intégrale (C-C0)dt|µS/cm.s");
    EXPECT_GT(integrale, 30000);
    EXPECT_NEAR(nombre("débit|L/s"), 2000.0 * 1000 / (0.5 * integrale), 1e-3);
    EXPECT_NEAR(nombre("débit|m³/s"), nombre("débit|L/s") / 1000, 1e-6);
    EXPECT_EQ(valeurs.value(QStringLiteral("masse de sel|g")), QByteArray("2000,000"));
    // The curve peaks 140 s after t0; whole values (no decimals) make a short plateau of 800.
    EXPECT_NEAR(nombre("temps du pic après t0|s"), 140, 6);
    EXPECT_EQ(valeurs.value(QStringLiteral("état|")), vers_1252(QStringLiteral("courbe complète")));
    EXPECT_TRUE(QFileInfo(chemin("demo.png")).size() > 0);

    // The record file opened again gives the same result and the same summary.
    const Resultat relu =
        lance({QStringLiteral("--ouvrir"), chemin("demo.txt"), QStringLiteral("--masse"),
               QStringLiteral("2000"), QStringLiteral("--k"), QStringLiteral("0,5"),
               QStringLiteral("--sortie"), chemin("relu.txt")});
    ASSERT_EQ(relu.code, 0) << relu.erreurs.toStdString();
    const QStringList lignes_relues = relu.sortie.split(QLatin1Char('\n'));
    ASSERT_GE(lignes_relues.size(), 6);
    // The demonstration writes its point times as the time of day of its pass count: read back,
    // t0 and the times after it may move by a second; every other result is the same.
    const auto avant_le_pic = [](const QString& l) {
        return l.left(l.indexOf(QStringLiteral("pic")));
    };
    EXPECT_EQ(avant_le_pic(lignes_relues[5]), avant_le_pic(lignes[5]));
    const QList<QByteArray> bilan_relu = lignes_crlf(lit_fichier(chemin("relu_bilan.txt")));
    ASSERT_EQ(bilan_relu.size(), bilan.size());
    for (int i = 0; i < bilan.size(); ++i) {
        const QList<QByteArray> a = bilan[i].split('\t'), b = bilan_relu[i].split('\t');
        ASSERT_EQ(a.size(), 3);
        ASSERT_EQ(b.size(), 3);
        EXPECT_EQ(a[0], b[0]);
        if (a[0].startsWith("t0 ")) continue;
        const double x = QByteArray(a[1]).replace(',', '.').toDouble();
        const double y = QByteArray(b[1]).replace(',', '.').toDouble();
        const QString nom = depuis_1252(a[0]);
        if (a[0].startsWith("temps ") || nom.startsWith(QStringLiteral("première arrivée")))
            EXPECT_NEAR(x, y, 1.0) << a[0].constData();
        // What the position of t0 within its second moves a little: the stretch of the current
        // excess (5 % of the time since t0), the line from C0 at t0 to C1 and what follows.
        else if (nom.startsWith(QStringLiteral("excès actuel")))
            EXPECT_NEAR(x, y, 0.02) << a[0].constData();
        else if (nom.contains(QStringLiteral("avant/après")) ||
                 nom.startsWith(QStringLiteral("incertitude du débit")))
            EXPECT_NEAR(x, y, 1e-4 * std::fabs(x)) << a[0].constData();
        else
            EXPECT_EQ(a[1], b[1]) << a[0].constData();
    }
}

TEST_F(Execution, EtalonnageDistanceEtDebitConnu) {
    // A calibration file in Windows-1252 with ';' and decimal commas; k worked out here.
    ASSERT_TRUE(ecrit_fichier(chemin("etalonnage.csv"),
                              "volume initial (L);2\r\nconcentration de la solution (g/L);10\r\n"
                              "volume ajout\xE9 (mL);conductivit\xE9 (\xB5S/cm)\r\n0;180,0\r\n"
                              "2;200,5\r\n4;221,2\r\n6;241,0\r\n"));
    double sxy = 0, sxx = 0;
    for (const auto& [v, ec] : {std::pair{2.0, 200.5}, {4.0, 221.2}, {6.0, 241.0}}) {
        const double c = 10 * v / (2 + v / 1000);
        sxy += c * (ec - 180);
        sxx += (ec - 180) * (ec - 180);
    }
    const double k = sxy / sxx;
    const Resultat r = lance({"--demo", "700", "--t0", "100", "--masse", "2000", "--etalonnage",
                              chemin("etalonnage.csv"), "--distance", "150", "--debit-connu", "40",
                              "--sortie", chemin("demo.txt")});
    ASSERT_EQ(r.code, 0) << r.erreurs.toStdString();
    QHash<QString, double> valeurs;
    const QStringList lignes = r.sortie.split(QLatin1Char('\n'));
    for (qsizetype i = 6; i < lignes.size(); ++i) {
        const QStringList champs = lignes[i].split(QLatin1Char('\t'));
        if (champs.size() == 3 && !champs[1].isEmpty())
            valeurs.insert(
                champs[0] + QLatin1Char('|') + champs[2],
                QString(champs[1]).replace(QLatin1Char(','), QLatin1Char('.')).toDouble());
    }
    const auto v = [&](const char* nom) {
        const QString cle = QString::fromUtf8(nom);
        EXPECT_TRUE(valeurs.contains(cle)) << nom;
        return valeurs.value(cle);
    };
    EXPECT_NEAR(v("k étalonné|mg/L par µS/cm"), k, 5e-6);
    EXPECT_EQ(v("additions d'étalonnage|"), 3);
    const double integrale = v("intégrale (C-C0)dt|µS/cm.s");
    EXPECT_NEAR(v("débit|L/s"), 2000.0 * 1000 / (k * integrale), 1e-3);
    const double transit = v("temps de transit moyen après t0|s");
    EXPECT_NEAR(v("vitesse moyenne|m/s"), 150 / transit, 1e-3);
    const double variance = v("variance du temps de transit|s²");
    EXPECT_NEAR(v("nombre de Péclet|"), 2 * transit * transit / variance, 0.05);
    EXPECT_NEAR(v("taux de restitution|%"), 100 * k * 40 * integrale / (1000 * 2000), 0.01);
    EXPECT_GT(v("incertitude du débit (95 %)|L/s"), 0);

    // The calibration used beside the record file, and the summary still ends with t0.
    TEtalonnage relu;
    QString erreur;
    ASSERT_TRUE(lit_fichier_etalonnage(chemin("demo_etalonnage.txt"), relu, erreur))
        << erreur.toStdString();
    EXPECT_NEAR(calcule_etalonnage(relu).k, k, 1e-12);
    const QList<QByteArray> bilan = lignes_crlf(lit_fichier(chemin("demo_bilan.txt")));
    ASSERT_FALSE(bilan.isEmpty());
    EXPECT_TRUE(bilan.last().startsWith("t0 (injection, UTC)\t"));

    struct Cas {
        QStringList arguments;
        int code;
        const char* message;
    } cas[] = {
        {{"--demo", "3", "--distance", "0"}, 2, "--distance attend un nombre positif"},
        {{"--demo", "3", "--debit-connu", "abc"}, 2, "--debit-connu attend un nombre positif"},
        {{"--demo", "3", "--etalonnage", "/nulle/part.txt"}, 1, "impossible de lire"},
    };
    ASSERT_TRUE(ecrit_fichier(chemin("une_addition.txt"),
                              "volume initial (L)\t2\nconcentration de la solution (g/L)\t10\n"
                              "0\t180\n2\t200\n"));
    for (const Cas& c : cas) {
        const Resultat e = lance(c.arguments);
        EXPECT_EQ(e.code, c.code) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(e.erreurs.contains(QString::fromUtf8(c.message))) << e.erreurs.toStdString();
    }
    const Resultat e = lance({"--demo", "3", "--etalonnage", chemin("une_addition.txt")});
    EXPECT_EQ(e.code, 1);
    EXPECT_TRUE(e.erreurs.contains(QStringLiteral("au moins deux additions")))
        << e.erreurs.toStdString();
}

// A record file written by the runner, opened again: as it was, continued, or as the other kind.
TEST_F(Execution, OuvrirUnFichierProbelogPuisLeContinuer) {
    const Resultat ecrit =
        lance({QStringLiteral("--demo"), QStringLiteral("20"), QStringLiteral("--t0"),
               QStringLiteral("10"), QStringLiteral("--sortie"), chemin("a.txt")});
    ASSERT_EQ(ecrit.code, 0);
    const QByteArray a = lit_fichier(chemin("a.txt"));

    // Opened and saved at once: the same bytes.
    Resultat r = lance(
        {QStringLiteral("--ouvrir"), chemin("a.txt"), QStringLiteral("--sortie"), chemin("b.txt")});
    ASSERT_EQ(r.code, 0) << r.erreurs.toStdString();
    EXPECT_EQ(r.ligne("points : "), QStringLiteral("20"));
    EXPECT_EQ(lit_fichier(chemin("b.txt")), a);
    // Baseline, peak and area as they stood at the end of the acquisition.
    EXPECT_EQ(r.ligne("Label_zero : "), ecrit.ligne("Label_zero : "));
    EXPECT_EQ(r.ligne("Label_hauteur : "), ecrit.ligne("Label_hauteur : "));
    EXPECT_TRUE(r.ligne("Label_zero : ").contains(QStringLiteral("aire")))
        << r.sortie.toStdString();

    // Continued by 5 passes of the demonstration: one header, the 20 rows, then 21 to 25, the
    // tracing time going on from the loaded t0.
    r = lance({QStringLiteral("--ouvrir"), chemin("a.txt"), QStringLiteral("--demo"),
               QStringLiteral("5"), QStringLiteral("--sortie"), chemin("c.txt")});
    ASSERT_EQ(r.code, 0) << r.erreurs.toStdString();
    EXPECT_EQ(r.ligne("points : "), QStringLiteral("25"));
    const QList<QByteArray> lignes = lignes_crlf(lit_fichier(chemin("c.txt")));
    ASSERT_EQ(lignes.size(), 26);
    EXPECT_EQ(lignes.mid(0, 21), lignes_crlf(a));
    for (int n = 21; n <= 25; ++n) {
        const QList<QByteArray> colonnes = lignes[n].split('\t');
        EXPECT_EQ(colonnes.value(1), QByteArray::number(n));
        EXPECT_FALSE(colonnes.value(3).isEmpty()) << n;
    }

    // Forced the other way: a record file replayed as an instrument log gives no point.
    r = lance({QStringLiteral("--ouvrir"), chemin("a.txt"), QStringLiteral("--comme"),
               QStringLiteral("auto")});
    ASSERT_EQ(r.code, 0) << r.erreurs.toStdString();
    EXPECT_EQ(r.ligne("points : "), QStringLiteral("0"));
}

TEST_F(Execution, OuvrirUnFichierAutomatiqueLeRejoue) {
    // The instrument's log: four lines of title, then records ended by a line of '_'.
    QByteArray journal = "Multi 3430\r\nfichier auto\r\n\r\nentete\r\n";
    for (int i = 0; i < 6; ++i)
        journal += "Cond " + QByteArray::number(600 + i) +
                   " \xB5S/cm 22.9 \xB0"
                   "C\r\n26.09.2009 04:19:" +
                   QByteArray::number(40 + i) + "\r\n_____________________________\r\n";
    ASSERT_TRUE(ecrit_fichier(chemin("auto.txt"), journal));
    struct Cas {
        const char* comme;
        const char* points;
    } cas[] = {{"", "6"}, {"auto", "6"}, {"probelog", "21"}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.comme);
        QStringList arguments{QStringLiteral("--ouvrir"), chemin("auto.txt"),
                              QStringLiteral("--sortie"), chemin("relu.txt")};
        if (*c.comme) arguments << QStringLiteral("--comme") << QString::fromLatin1(c.comme);
        const Resultat r = lance(arguments);
        ASSERT_EQ(r.code, 0) << r.erreurs.toStdString();
        EXPECT_EQ(r.ligne("points : "), QString::fromLatin1(c.points));
    }
}

TEST_F(Execution, OuvrirUnFichierIllisible) {
    ASSERT_TRUE(ecrit_fichier(chemin("mauvais.txt"),
                              "Forage1-heure-WTW\tn\r\nh\t1\t\t\t5\r\nh\t2\t\t\t1,2,3\r\n"));
    QByteArray journal = "a\r\nb\r\nc\r\nd\r\n";
    for (int i = 0; i < 3; ++i)
        journal += "Cond 600 \xB5S/cm\r\n26.09.2009 04:19:40\r\n___\r\n";
    ASSERT_TRUE(ecrit_fichier(chemin("auto.txt"), journal));
    struct Cas {
        QStringList arguments;
        const char* message;
    };
    const Cas cas[] = {
        {{"--ouvrir", "/nulle/part.txt"}, "Impossible d'ouvrir le fichier /nulle/part.txt"},
        {{"--ouvrir", chemin("mauvais.txt")},
         "mauvais.txt : ligne 3 : '1,2,3' n'est pas une valeur en virgule flottante correcte"},
        {{"--ouvrir", chemin("auto.txt"), "--demo", "3"},
         "semble un fichier d'acquisition automatique (longueur d'un bloc = 3)"},
    };
    for (const Cas& c : cas) {
        const Resultat r =
            lance(c.arguments + QStringList{QStringLiteral("--sortie"), chemin("sortie.txt")});
        EXPECT_EQ(r.code, 1) << c.arguments.join(' ').toStdString();
        EXPECT_TRUE(r.erreurs.contains(QString::fromUtf8(c.message))) << r.erreurs.toStdString();
        EXPECT_TRUE(r.sortie.isEmpty());
        EXPECT_FALSE(QFile::exists(chemin("sortie.txt")));
    }
}

TEST_F(Execution_port, SArreteApresNPoints) {
    demarre_et_envoie({QStringLiteral("--points"), QStringLiteral("3"), QStringLiteral("--t0"),
                       QStringLiteral("1")},
                      6);
    const Resultat r = termine();
    ASSERT_EQ(r.code, 0) << r.erreurs.toStdString();
    EXPECT_EQ(r.ligne("points : "), QStringLiteral("3"));
    EXPECT_EQ(points_du_fichier(), 3);
}

// The active instrument is not the table's first: --port is its port, and the record file
// names it.
TEST_F(Execution_port, LePortEstCeluiDuMultimetreActifQuelQuIlSoit) {
    TTableau_multimetres tableau;
    tableau.remplit_exemple();
    tableau.ecrit_cellule_active("::", "rep hms", 0);
    const int actif = tableau.colonne_par_titre(titre::actif);
    const int nom = tableau.colonne_par_titre(titre::multimetre);
    const int com = tableau.colonne_par_titre("COMx");
    ASSERT_GE(tableau.nb_lignes(), 5);
    tableau.fixe_cellule(actif, 1, " ");
    tableau.fixe_cellule(actif, 3, "x");
    tableau.fixe_cellule(nom, 3, "Autre");
    tableau.fixe_cellule(com, 3, "COM3");
    tableau.fixe_cellule(tableau.colonne_par_titre("rep hms"), 3, "::");
    ASSERT_EQ(enregistre_tableau(tableau, chemin("probelog.ini"), TDemande()),
              TEnregistrement::enregistre);
    demarre_et_envoie({QStringLiteral("--points"), QStringLiteral("3")}, 4);
    const Resultat r = termine();
    ASSERT_EQ(r.code, 0) << r.erreurs.toStdString();
    EXPECT_EQ(r.ligne("points : "), QStringLiteral("3"));
    const QList<QByteArray> lignes = lignes_crlf(lit_fichier(chemin("port.txt")));
    ASSERT_EQ(lignes.size(), 4);
    EXPECT_TRUE(lignes[0].startsWith("Forage1-heure-Autre\t")) << lignes[0].toStdString();
}

TEST_F(Execution_port, ContinueUnFichierChargeSurLePort) {
    ASSERT_EQ(lance({QStringLiteral("--demo"), QStringLiteral("20"), QStringLiteral("--sortie"),
                     chemin("a.txt")})
                  .code,
              0);
    demarre_et_envoie({QStringLiteral("--ouvrir"), chemin("a.txt"), QStringLiteral("--points"),
                       QStringLiteral("23")},
                      6);
    const Resultat r = termine();
    ASSERT_EQ(r.code, 0) << r.erreurs.toStdString();
    EXPECT_EQ(r.ligne("points : "), QStringLiteral("23"));
    const QList<QByteArray> lignes = lignes_crlf(lit_fichier(chemin("port.txt")));
    ASSERT_EQ(lignes.size(), 24);
    EXPECT_EQ(lignes.mid(0, 21), lignes_crlf(lit_fichier(chemin("a.txt"))));
    EXPECT_EQ(lignes[21].split('\t').value(1), "21");
    EXPECT_EQ(lignes[21].split('\t').value(2), "26.09.2009 04:19:10");
}

TEST_F(Execution_port, SigtermArreteEtEnregistre) {
    // Once the third record is in the journal.
    QProcess* p = demarre_et_envoie({}, 3);
    ::kill(pid_t(p->processId()), SIGTERM);
    const Resultat r = termine();
    ASSERT_EQ(r.code, 0) << r.erreurs.toStdString();
    EXPECT_EQ(r.ligne("points : "), QStringLiteral("3"));
    EXPECT_EQ(points_du_fichier(), 3);
}

TEST_F(Execution_port, SansReconnexionLeCableArracheTermineEtEnregistre) {
    // Pulled once the third record is in the journal.
    demarre_et_envoie({QStringLiteral("--sans-reconnexion")}, 3);
    paire.coupe();
    const Resultat r = termine();
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.erreurs.contains(QStringLiteral("liaison perdue avec le multimètre")))
        << r.erreurs.toStdString();
    EXPECT_EQ(r.ligne("points : "), QStringLiteral("3"));
    EXPECT_EQ(points_du_fichier(), 3);
}

// A logger's export, 12-hour times across noon with the Swedish markers and the logger's UTC
// offset, opened as a test with t0 marked at the last baseline point: the integral is the
// curve's own, and an overrange or an unreadable time costs no area.
TEST_F(Execution, ImporterUnExportDEnregistreur) {
    const int k = 20; // last baseline point
    QList<double> valeurs;
    for (int i = 0; i < k; ++i)
        valeurs << 100;
    for (int i = 1; i <= 10; ++i)
        valeurs << 100 + 50.0 * i; // 100 s up to 600
    for (int i = 1; i <= 30; ++i)
        valeurs << 600 - 500.0 * i / 30; // 300 s down to 100
    for (int i = 0; i < 30; ++i)
        valeurs << 100;
    QByteArray texte = "\"Plot Title: essai sel\"\r\n\"#\",\"Date Time, GMT+02:00\",\"Low Range, "
                       "\xCE\xBCS/cm (LGR S/N: 20012345)\",\"Temp, \xC2\xB0"
                       "C (LGR S/N: 20012345)\"\r\n";
    const QTime debut(11, 55, 0);
    for (int i = 0; i < valeurs.size(); ++i) {
        const QTime h = debut.addSecs(10 * i);
        const QByteArray heure =
            QByteArray::number(h.hour() % 12 == 0 ? 12 : h.hour() % 12).rightJustified(2, '0') +
            h.toString(QStringLiteral(":mm:ss")).toLatin1() + (h.hour() < 12 ? " fm" : " em");
        // In the tail: an overrange, and a row whose time cannot be read.
        const QByteArray valeur = i == 75 ? "OFL" : QByteArray::number(valeurs[i], 'f', 4);
        texte += QByteArray::number(i + 1) + ",07/22/16 " + heure + ',' + valeur + ",12.5\r\n";
        if (i == 80) texte += "82,07/22/16 --:--:--,100,12.5\r\n";
    }
    ASSERT_TRUE(ecrit_fichier(chemin("export.csv"), texte));

    // The integral a second way: trapezoids of the excess over 10 s steps, and the triangle's
    // area (half of 400 s by 500 µS/cm).
    double trapezes = 0;
    for (int i = k; i < valeurs.size(); ++i)
        trapezes += (valeurs[i - 1] - 100 + valeurs[i] - 100) / 2 * 10;
    ASSERT_DOUBLE_EQ(trapezes, 0.5 * 400 * 500);

    const Resultat r =
        lance({QStringLiteral("--importer"), chemin("export.csv"), QStringLiteral("--t0"),
               QString::number(k), QStringLiteral("--sortie"), chemin("essai.txt")});
    ASSERT_EQ(r.code, 0) << r.erreurs.toStdString();
    EXPECT_EQ(r.ligne("points : "), QString::number(valeurs.size()));
    EXPECT_EQ(r.ligne("lignes rejetées : "), QStringLiteral("1"));
    QString integrale;
    for (const QString& ligne : r.sortie.split(QLatin1Char('\n')))
        if (ligne.startsWith(QStringLiteral("intégrale (C-C0)dt\t")))
            integrale = ligne.section('\t', 1, 1);
    bool ok = false;
    EXPECT_NEAR(QString(integrale).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok),
                trapezes, 1e-3)
        << integrale.toStdString();
    EXPECT_TRUE(ok);

    // Saved as a record file: the logger's time kept, the overrange an empty value.
    const QList<QByteArray> lignes = lignes_crlf(lit_fichier(chemin("essai.txt")));
    ASSERT_EQ(lignes.size(), valeurs.size() + 1);
    EXPECT_TRUE(lignes[0].startsWith("export-heure-")) << lignes[0].constData();
    EXPECT_EQ(lignes[31].split('\t').value(2), QByteArray("07/22/16 12:00:00 em"));
    EXPECT_TRUE(lignes[76].split('\t').value(4).isEmpty());

    // Columns and time format given, and what is refused.
    const Resultat donne =
        lance({QStringLiteral("--importer"), chemin("export.csv"), QStringLiteral("--colonnes"),
               QStringLiteral("heure=2,cond=3,temp=4"), QStringLiteral("--format-heure"),
               QStringLiteral("dd/MM/yy hh:mm:ss AP")});
    // Day first: "07/22/16" is no date, every row is refused.
    EXPECT_EQ(donne.code, 1);
    EXPECT_TRUE(
        donne.erreurs.contains(QStringLiteral("aucune ligne dont la date et l'heure se lisent")))
        << donne.erreurs.toStdString();
    const Resultat refuse = lance({QStringLiteral("--importer"), chemin("export.csv"),
                                   QStringLiteral("--demo"), QStringLiteral("3")});
    EXPECT_EQ(refuse.code, 2); // a usage error
    EXPECT_TRUE(refuse.erreurs.contains(QStringLiteral("--importer ouvre un essai terminé")))
        << refuse.erreurs.toStdString();
}

} // namespace
