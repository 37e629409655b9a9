// SPDX-License-Identifier: GPL-3.0-or-later
// File names made from typed text: every name is one that Linux, Windows and a FAT stick
// accept, and it stays in its folder.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "util/nom_fichier.h"

namespace {

struct Cas_nom {
    const char* nom; // UTF-8
    const char* sur;
};

const Cas_nom cas_noms[] = {
    {"Forage F1/F2.txt", "Forage F1-F2.txt"},
    {"P1\\P2:P3*?\"<>|.txt", "P1-P2-P3------.txt"},
    {"C:\\essais\\P1", "C--essais-P1"},
    {"/tmp/x", "-tmp-x"},
    {"..", "--"},
    {".", "-"},
    {"../../x", "---..-x"},
    {".cache", "-cache"},
    {"a..b", "a..b"},
    {"F3.", "F3-"},
    {"F3 . ", "F3---"},
    {"ligne\tsuivante\r\n\x7F", "ligne-suivante---"},
    {"\xC2\x81\xC2\x9D", "--"}, // the code page's unassigned bytes are control characters
    {"Forêt d'Orléans µS °C – n°2 € (b) [c] #1 & 'x' %",
     "Forêt d'Orléans µS °C – n°2 € (b) [c] #1 & 'x' %"},
    {"   ", "---"},
    {"", "-"},
    // Windows devices, whatever the case and the extension; other words that begin alike stay.
    {"CON", "CON-"},
    {"nul.txt", "nul-.txt"},
    {"Aux .txt", "Aux- .txt"},
    {"com1.2 5_enreg_0µS.txt", "com1-.2 5_enreg_0µS.txt"},
    {"LPT9", "LPT9-"},
    {"COM¹", "COM¹-"},
    {"CONSOLE", "CONSOLE"},
    {"COM10", "COM10"},
    {"NUL 12_enreg_0µS.txt", "NUL 12_enreg_0µS.txt"},
    {"P1 CON.txt", "P1 CON.txt"},
};

TEST(NomFichierSur, CaracteresRemplacesParUnTiret) {
    for (const Cas_nom& c : cas_noms) {
        const QString sur = nom_fichier_sur(QString::fromUtf8(c.nom));
        EXPECT_EQ(sur, QString::fromUtf8(c.sur)) << c.nom;
        // Made once, a name does not change again.
        EXPECT_EQ(nom_fichier_sur(sur), sur) << c.nom;
    }
}

// Each name is created, read back under the same name, and lands in the folder and nowhere else.
TEST(NomFichierSur, ChaqueNomSeCreeDansLeDossier) {
    QTemporaryDir racine;
    ASSERT_TRUE(racine.isValid());
    ASSERT_TRUE(QDir(racine.path()).mkdir(QStringLiteral("travail")));
    const QDir travail(QDir(racine.path()).filePath(QStringLiteral("travail")));
    QStringList attendus;
    for (const Cas_nom& c : cas_noms) {
        const QString nom = nom_fichier_sur(QString::fromUtf8(c.nom));
        QFile fichier(travail.filePath(nom));
        ASSERT_TRUE(fichier.open(QIODevice::WriteOnly)) << c.nom;
        fichier.write(c.nom);
        attendus.append(nom);
    }
    attendus.removeDuplicates();
    attendus.sort();
    EXPECT_EQ(travail.entryList(QDir::Files | QDir::Hidden, QDir::Name), attendus);
    EXPECT_EQ(QDir(racine.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("travail")});
}

TEST(NomFichierSur, PartieTapeeLimiteeEnCaracteresEntiers) {
    const int n = octets_max_partie_tapee;
    struct Cas {
        const char* nom;
        QString texte;
        QString attendu;
    } cas[] = {
        {"court", QStringLiteral("Forage F1/F2"), QStringLiteral("Forage F1/F2")},
        {"juste", QString(n, QLatin1Char('a')), QString(n, QLatin1Char('a'))},
        {"un_de_trop", QString(n + 1, QLatin1Char('a')), QString(n, QLatin1Char('a'))},
        // Two bytes each in UTF-8: never half of one.
        {"accents", QString(n, QChar(0xE9)), QString(n / 2, QChar(0xE9))},
        {"accent_a_cheval", QString(n - 1, QLatin1Char('a')) + QChar(0xE9),
         QString(n - 1, QLatin1Char('a'))},
        // Three bytes for the euro sign, four for a character beyond the basic plane.
        {"euro", QString(n, QChar(0x20AC)), QString(n / 3, QChar(0x20AC))},
        {"hors_plan", QStringLiteral("\U0001F600").repeated(n / 4 + 1),
         QStringLiteral("\U0001F600").repeated(n / 4)},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const QString partie = partie_tapee_du_nom(c.texte);
        EXPECT_EQ(partie, c.attendu);
        EXPECT_LE(partie.toUtf8().size(), n);
    }
}

} // namespace
