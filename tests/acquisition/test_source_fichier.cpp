// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "acquisition/source_fichier.h"
#include "outils_tests.h"
#include "util/cp1252.h"

namespace {

// The lines a text list shows of the whole file, read at once: what the replay always took.
QStringList lignes_du_texte_entier(const QByteArray& contenu) {
    // The whole content is decoded at once with depuis_fichier_texte, so every case, including the
    // Windows-1252 and UTF-8 ones, is held to what that function gives for the full file rather
    // than to a hand-written expectation.
    QString texte = depuis_fichier_texte(contenu);
    // CR LF must become LF before lone CRs are replaced; in the other order each "\r\n" would turn
    // into two line ends and add an empty line.
    texte.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    texte.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lignes = texte.split(QLatin1Char('\n'));
    // Only the single empty piece left by a final line end is dropped, so "x\n\n" still yields "x"
    // and one empty line.
    if (!lignes.isEmpty() && lignes.last().isEmpty()) lignes.removeLast();
    return lignes;
}

// Lines from index 4 up to "fin" or the end, as the replay hands them.
QStringList lignes_rejouees(const QStringList& lignes) {
    QStringList attendues;
    for (qsizetype i = 4; i < lignes.size() && lignes.at(i) != QLatin1String("fin"); ++i)
        attendues.append(lignes.at(i));
    return attendues;
}

} // namespace

TEST(Source_fichier_relecture, LitLesLignesCommeLeTexteEntier) {
    const QByteArray mega(1 << 20, 'a');
    struct Cas {
        const char* nom;
        QByteArray contenu;
    };
    // mega is 1 << 20 = 1 048 576 bytes; in the CR LF case the 12-byte header plus 1 048 563 bytes
    // puts the \r at the last byte of the first 2^20 and the \n at the first byte after it.
    const Cas cas[] = {
        {"CR LF", "l0\r\nl1\r\nl2\r\nl3\r\nCond 600\r\n26.09.2009 04:19:40\r\n"},
        {"LF", "l0\nl1\nl2\nl3\nCond 600\n26.09.2009 04:19:40\n"},
        {"CR seul", "l0\rl1\rl2\rl3\rCond 600\r26.09.2009 04:19:40\r"},
        {"sans fin de ligne finale", "l0\nl1\nl2\nl3\nCond 600\nderniere"},
        {"lignes vides", "l0\n\n\n\n\r\n\r\r\nx\n\n"},
        {"fin arrête", "l0\nl1\nl2\nl3\na\nfin\nb\n"},
        {"fin dans l'en-tête ne compte pas", "fin\nl1\nl2\nl3\na\n"},
        {"moins de cinq lignes", "l0\nl1\n"},
        {"vide", ""},
        {"Windows-1252", "l0\nl1\nl2\nl3\n600 \xB5S/cm 22,9 \xB0"
                         "C\n\x80\n"},
        {"UTF-8", "l0\nl1\nl2\nl3\n600 \xC2\xB5S/cm\n"},
        {"UTF-8 coupé à la fin", "l0\nl1\nl2\nl3\n600 \xC2\xB5S/cm\n\xC2"},
        {"UTF-8 puis un octet seul", "l0\nl1\nl2\nl3\n\xC2\xB5\n\xB5\n"},
        {"CR LF à cheval sur deux lectures",
         "l0\nl1\nl2\nl3\n" + mega.left(mega.size() - 13) + "\r\nsuite\r\n"},
        {"ligne plus longue qu'une lecture", "l0\nl1\nl2\nl3\n" + mega + mega + "\nz"},
        {"non-ASCII après une lecture", "l0\nl1\nl2\nl3\n" + mega + "\n\xE9t\xE9\n"},
    };
    QTemporaryDir dossier;
    const QString chemin = dossier.filePath(QStringLiteral("auto.txt"));
    // The same path is rewritten for every case, so each case reads only its own content.
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        ASSERT_TRUE(ecrit_fichier(chemin, c.contenu));
        TEtat_acquisition etat;
        // The reader starts counting at 4 and adds one for each line it hands out.
        etat.ligne_relecture = 4;
        TSource_fichier_relecture source(etat);
        ASSERT_TRUE(source.ouvre(chemin));
        QStringList lues;
        QString ligne;
        while (source.ligne_suivante(ligne))
            lues.append(ligne);
        // The expectation comes from the same bytes through the plain whole-text rule, so every
        // case checks the reader against that one rule.
        const QStringList attendues = lignes_rejouees(lignes_du_texte_entier(c.contenu));
        EXPECT_EQ(lues, attendues);
        // Every line read counts, the closing "fin" included.
        EXPECT_EQ(etat.ligne_relecture,
                  4 + attendues.size() + (c.contenu.contains("\nfin\n") ? 1 : 0));
    }
    // A file that does not exist makes ouvre return false.
    TEtat_acquisition etat;
    TSource_fichier_relecture absent(etat);
    EXPECT_FALSE(absent.ouvre(dossier.filePath(QStringLiteral("absent.txt"))));
}
