// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "outils_tests.h"
#include "util/emplacements.h"
#include "util/regional.h"

using emplacements::TOrigine_reglages;

namespace {

// Each case gives choisit_dossier_reglages the --reglages option, whether the program folder is
// writable and whether the program counts as installed. The expected table reads as a priority: a
// non-empty option always wins; next, a writable copy that is not installed keeps its settings
// beside the program; every other combination falls back to the user folder, even a writable
// installed one.
TEST(Emplacements, DossierDesReglagesSelonLaCopieDuProgramme) {
    const QString programme = QStringLiteral("/opt/probelog/bin");
    const QString utilisateur = QStringLiteral("/home/op/.config/Probelog");
    const struct Cas {
        const char* quoi;
        const char* option;
        bool modifiable, installe;
        QString attendu;
        TOrigine_reglages origine;
    } cas[] = {
        {"copie portable modifiable", "", true, false, programme, TOrigine_reglages::programme},
        {"dossier du programme en lecture seule", "", false, false, utilisateur,
         TOrigine_reglages::utilisateur},
        {"programme installé, même modifiable (root)", "", true, true, utilisateur,
         TOrigine_reglages::utilisateur},
        {"--reglages l'emporte", "/srv/essai", false, true, QStringLiteral("/srv/essai"),
         TOrigine_reglages::option},
        {"--reglages l'emporte sur une copie portable", "/srv/essai", true, false,
         QStringLiteral("/srv/essai"), TOrigine_reglages::option},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.quoi);
        const auto choix = emplacements::choisit_dossier_reglages(
            QString::fromUtf8(c.option), programme, c.modifiable, c.installe, utilisateur);
        // cleanPath removes any trailing or doubled separator from the chosen folder, so only the
        // folder itself is compared with the expected path.
        EXPECT_EQ(QDir::cleanPath(choix.dossier), c.attendu);
        EXPECT_EQ(choix.origine, c.origine);
        // The readable line must start with the French label and then the folder in the platform's
        // separators, e.g. "Réglages : /srv/essai" on Linux.
        EXPECT_TRUE(emplacements::texte_dossier_reglages(choix).startsWith(
            QStringLiteral("Réglages : ") + QDir::toNativeSeparators(choix.dossier)));
    }
}

// A copy unpacked or installed as <prefix>/bin and <prefix>/share/probelog, and a portable copy
// with everything beside the program.
TEST(Emplacements, FichiersFournisACoteDuProgrammePuisDansLeDossierDeDonnees) {
    // The temporary tree holds both layouts side by side and is removed when the test ends.
    QTemporaryDir racine;
    const QDir r(racine.path());
    ASSERT_TRUE(r.mkpath(QStringLiteral("usr/bin")) &&
                r.mkpath(QStringLiteral("usr/share/probelog")) &&
                r.mkpath(QStringLiteral("portable")));
    // The same example file is placed in the data folder of the installed layout and beside the
    // portable program, so each lookup below has one place to find it.
    ASSERT_TRUE(ecrit_fichier(r.filePath(QStringLiteral("usr/share/probelog/probelog.ini0")), "3"));
    ASSERT_TRUE(ecrit_fichier(r.filePath(QStringLiteral("portable/probelog.ini0")), "3"));
    const QString installe = r.filePath(QStringLiteral("usr/bin"));
    const QString portable = r.filePath(QStringLiteral("portable"));
    const QString ini0 = QStringLiteral("probelog.ini0");

    // For the installed layout the program folder is usr/bin, and the file is found in the sibling
    // usr/share/probelog. fromNativeSeparators lets the comparison with QDir paths hold on Windows
    // too.
    EXPECT_EQ(QDir::fromNativeSeparators(emplacements::fichier_fourni(installe, ini0)),
              r.filePath(QStringLiteral("usr/share/probelog/probelog.ini0")));
    EXPECT_EQ(QDir::fromNativeSeparators(emplacements::fichier_fourni(portable, ini0)),
              r.filePath(QStringLiteral("portable/probelog.ini0")));
    // Found nowhere: the place beside the program, for the message that says it is missing.
    EXPECT_EQ(QDir::fromNativeSeparators(
                  emplacements::fichier_fourni(installe, QStringLiteral("Probelog_help.pdf"))),
              r.filePath(QStringLiteral("usr/bin/Probelog_help.pdf")));

    // The test expects true for usr/bin, whose example file sits in ../share/probelog, and false
    // for the portable folder, whose example file sits beside the program.
    EXPECT_TRUE(emplacements::programme_installe(installe, ini0));
    EXPECT_FALSE(emplacements::programme_installe(portable, ini0));
    EXPECT_TRUE(emplacements::dossier_modifiable(portable));
    // A folder that does not exist counts as not writable.
    EXPECT_FALSE(emplacements::dossier_modifiable(r.filePath(QStringLiteral("absent"))));
}

// QLocale::c() stands for a system without regional settings. It is replaced by a default with a
// decimal comma and day/month/four-digit-year short dates.
TEST(Regional, UnSystemeSansReglagesCompteCommeFrancais) {
    EXPECT_TRUE(regional::systeme_sans_reglages(QLocale::c()));
    EXPECT_EQ(regional::locale_par_defaut(QLocale::c()).decimalPoint(), QStringLiteral(","));
    EXPECT_EQ(regional::locale_par_defaut(QLocale::c()).dateFormat(QLocale::ShortFormat),
              QStringLiteral("dd/MM/yyyy"));
    // Real regional settings stay as they are.
    const QLocale us(QStringLiteral("en_US"));
    // A real locale such as en_US is neither flagged nor replaced: locale_par_defaut hands it back
    // equal.
    EXPECT_FALSE(regional::systeme_sans_reglages(us));
    EXPECT_EQ(regional::locale_par_defaut(us), us);
}

// The runner started on a system without regional settings: French dates and decimal commas,
// said once on standard error; --locale still chooses.
TEST(Regional, LeProgrammeSurUnSystemeEnLocaleC) {
    // The case without --locale expects French dates, a comma and the notice on standard error.
    // The en_US case expects US short dates (one- or two-digit month and day, two-digit year), a
    // point and no notice.
    const struct Cas {
        const char* locale; // --locale, "" for none
        const char* date;   // the date of the first row
        QChar signe;        // the PC decimal sign in the summary
        bool message;
    } cas[] = {{"", "^\\d\\d/\\d\\d/\\d{4} ", QLatin1Char(','), true},
               {"en_US", "^\\d{1,2}/\\d{1,2}/\\d\\d ", QLatin1Char('.'), false}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.locale);
        QTemporaryDir dossier;
        QProcess processus;
        // The child's environment is built from scratch with only PATH, HOME and LC_ALL, so no
        // locale variable of the test runner reaches it. HOME points into the temporary folder.
        QProcessEnvironment env;
        env.insert(QStringLiteral("PATH"), qEnvironmentVariable("PATH"));
        env.insert(QStringLiteral("HOME"), dossier.path());
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        processus.setProcessEnvironment(env);
        // The program runs without a window in demonstration mode and writes its record and its
        // settings into the temporary folder, so nothing outside it is touched.
        QStringList arguments{QStringLiteral("--sans-fenetre"),
                              QStringLiteral("--reglages"),
                              dossier.path(),
                              QStringLiteral("--demo"),
                              QStringLiteral("30"),
                              QStringLiteral("--t0"),
                              QStringLiteral("10"),
                              QStringLiteral("--sortie"),
                              dossier.filePath(QStringLiteral("essai.txt"))};
        if (*c.locale) arguments << QStringLiteral("--locale") << QString::fromLatin1(c.locale);
        processus.start(chemin_binaire(QStringLiteral("probelog")), arguments);
        // The child gets up to 60 s to end, so a hang fails the test instead of blocking it.
        ASSERT_TRUE(processus.waitForFinished(60000));
        const QString sortie = QString::fromUtf8(processus.readAllStandardOutput());
        const QString erreurs = QString::fromUtf8(processus.readAllStandardError());
        ASSERT_EQ(processus.exitCode(), 0) << erreurs.toStdString();

        const QStringList lignes = sortie.split(QLatin1Char('\n'));
        ASSERT_GE(lignes.size(), 5);
        // Line index 3 of the summary must show 600 followed at once by the locale's decimal sign,
        // e.g. "600," under the C-locale fallback.
        EXPECT_TRUE(lignes[3].contains(QStringLiteral("600") + c.signe)) << lignes[3].toStdString();
        EXPECT_EQ(erreurs.contains(QStringLiteral("locale C")), c.message) << erreurs.toStdString();

        // rangees[1] is the row the case's date pattern is matched against; the pattern is
        // anchored at its start and ends with a space.
        const QList<QByteArray> rangees =
            lit_fichier(dossier.filePath(QStringLiteral("essai.txt"))).split('\n');
        ASSERT_GE(rangees.size(), 2);
        EXPECT_TRUE(QRegularExpression(QString::fromLatin1(c.date))
                        .match(QString::fromLatin1(rangees[1]))
                        .hasMatch())
            << rangees[1].toStdString();
    }
}

} // namespace
