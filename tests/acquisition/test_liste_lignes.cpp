// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "acquisition/programme.h"

namespace {

// The decoded lines against two plain lists given the same operations, one letter each:
// A both get a line (the decoder), P the main list alone (a link test's line), M the mirror
// alone, E both emptied, p / m one emptied, r / f the main list's last / first line removed,
// = the main list replaced by a plain list, C the whole copied and the copy carried on with.
void joue(const char* operations) {
    TLignes_decodees lignes;
    QList<QByteArray> principales, parametres;
    int numero = 0;
    for (const char* op = operations; *op; ++op) {
        const QByteArray ligne = "ligne " + QByteArray::number(++numero % 3 ? numero : 7);
        switch (*op) {
        case 'A':
            lignes.ajoute(ligne);
            principales.append(ligne);
            parametres.append(ligne);
            break;
        case 'P':
            lignes.principales.append(ligne);
            principales.append(ligne);
            break;
        case 'M':
            lignes.parametres.append(ligne);
            parametres.append(ligne);
            break;
        case 'E':
            lignes.efface();
            principales.clear();
            parametres.clear();
            break;
        case 'p':
            lignes.principales.clear();
            principales.clear();
            break;
        case 'm':
            lignes.parametres.clear();
            parametres.clear();
            break;
        case 'r':
            if (!principales.isEmpty()) {
                lignes.principales.removeLast();
                principales.removeLast();
            }
            break;
        case 'f':
            if (!principales.isEmpty()) {
                lignes.principales.removeFirst();
                principales.removeFirst();
            }
            break;
        case '=':
            principales = {"a", "", "c"};
            lignes.principales = principales;
            break;
        case 'C': {
            TLignes_decodees copie = lignes;
            lignes.ajoute("seulement l'original");
            lignes = copie;
            break;
        }
        }
        ASSERT_EQ(lignes.principales, principales) << operations << " après " << (op - operations);
        ASSERT_EQ(lignes.parametres, parametres) << operations << " après " << (op - operations);
    }
    // Read back through every way a caller reads a list.
    QList<QByteArray> lues;
    for (const QByteArray& l : lignes.principales)
        lues.append(l);
    EXPECT_EQ(lues, principales) << operations;
    EXPECT_EQ(QList<QByteArray>(lignes.parametres), parametres);
    EXPECT_EQ(lignes.principales.value(principales.size()), QByteArray());
    if (!principales.isEmpty()) {
        EXPECT_EQ(lignes.principales.last(), principales.last());
    }
}

} // namespace

TEST(Lignes_decodees, LesDeuxListesSeLisentCommeDesListesSimples) {
    const char* const cas[] = {
        "AAAA",       // the decoder's rows
        "EmMAAA",     // a link test: the mirror's own first line, then rows for both
        "EPAAA",      // the main list's link-test line, then rows for both
        "AAApAAmA",   // one list emptied under the other
        "AAArAArrrA", // last lines removed
        "AMAPA",      // the lists part and part again
        "A=AA",       // a loaded list, then rows
        "A=fAA",      // a loaded list without its first line
        "AAfAfffA",   // first lines removed under the mirror
        "AACAAECA",   // copies carry on alone
        "EEmmppA",    // empty lists emptied again
        "",
    };
    for (const char* operations : cas)
        joue(operations);
}
