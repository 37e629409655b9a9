// SPDX-License-Identifier: GPL-3.0-or-later
// The example table shipped beside the program: each of its instruments decodes the output
// it is written for, in the reading mode the help names for it.
#include "test_boucle_outils.h"

#include "acquisition/boucle_caracteres.h"
#include "acquisition/boucle_lignes.h"
#include "acquisition/lance_acquisition.h"
#include "outils_tests.h"
#include "parametres/fichiers_parametres.h"
#include "parametres/instrument_actif.h"

namespace {

// Three records of each output the program is used with.
QString impression(int i, const QString& heure) {
    return QStringLiteral("26.09.2009 %1\r\nMulti 3430\r\nNo.s\u00E9r.  14451527\r\n\r\n"
                          "TetraCon 925\r\nCond %2 \u00B5S/cm 22.%3 \u00B0C\r\n"
                          "C = 0.475 1/cm, Tref25, nLF\r\n\r\n_____________________________\r\n")
        .arg(heure.arg(39 + i))
        .arg(512 + i)
        .arg(i);
}
// The same printout with "Tref25" on the value line, as the WTW 340i prints it.
QString impression_340i(int i) {
    return QStringLiteral("Cond  %1 \u00B5S/cm   22.%2 \u00B0C, Tref25, nLF\r\n"
                          "C = 0.475 1/cm\r\n26.09.2009 04:19:%3\r\n____\r\n")
        .arg(512 + i)
        .arg(i)
        .arg(39 + i);
}
// The ';' blocks of a Multi 3430: a time line, then the value line.
QStringList blocs_csv(int i) {
    return {QStringLiteral("26.09.2009 04:19:%1;Multi 3430;14451527").arg(39 + i),
            QStringLiteral("%1;\u00B5S/cm;Cond;22.%2;\u00B0C;AR").arg(512 + i).arg(i)};
}
// One record a line, as a Multi 3620 writes its CSV log.
QStringList journal_csv(int i) {
    return {QStringLiteral("Multi 3620 IDS; 12345678;1;26.09.2009 04:19:%1;%2;\u00B5S/cm;Cond;"
                           "22.%3;\u00B0C;Temp;AR;;C = 0.475 1/cm   Tref25   nLF;TetraCon 925-P; "
                           "87654321;")
                .arg(39 + i)
                .arg(512 + i)
                .arg(i)};
}
QStringList trois_sondes(int i) {
    return {QStringLiteral("Cond %1 \u00B5S/cm 22.%2 \u00B0C").arg(512 + i).arg(i),
            QStringLiteral("pH 7.1%1 22.8").arg(i), QStringLiteral("Ox 8.%1 93.0").arg(i),
            QStringLiteral("26.09.2009 04:19:%1").arg(39 + i)};
}

class Exemples_fournis : public Boucle_essai {};

TEST_F(Exemples_fournis, ChaqueMultimetreDecodeSaSortie) {
    enum Sortie { impression_hhmm, impression_hhmmss, impression_tref, csv, journal, sondes };
    const struct {
        int ligne; // first row of the instrument in the example table
        const char* nom;
        int lecture_csv;
        Sortie sortie;
    } cas[] = {
        // The program's own example: a printout whose time is hh:mm (one ':').
        {1, "WTW3430", 0, impression_hhmm}, {3, "WTW3430-CSV", 1, csv},
        {3, "WTW3430-CSV", 1, journal},     {5, "WTW340i", 0, impression_hhmmss},
        {5, "WTW340i", 0, impression_tref}, {7, "WTW3430-3sondes", 1, sondes},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(std::string(c.nom) + (c.lecture_csv ? " (lignes)" : " (caractères)") +
                     " sortie " + std::to_string(c.sortie));
        TProgramme p;
        p.horloge = programme.horloge;
        p.attente = programme.attente;
        p.reglages = programme.reglages;
        p.reglages.lecture_csv = c.lecture_csv;
        p.reglages.ph_ox_3sondes = c.sortie == sondes;
        ASSERT_EQ(charge_tableau(p.tableau, chemin_source("doc/probelog.ini0"), {}, {}),
                  TChargement::charge);
        ASSERT_TRUE(active_instrument(p, c.ligne));
        ASSERT_NO_THROW(actualise_multimetre(p));
        EXPECT_EQ(p.tableau.lit_cellule_active(vers_1252(QStringLiteral("multimètre")), 0),
                  QByteArray(c.nom));
        Rapport_boucle r;
        if (c.lecture_csv) {
            QStringList lignes;
            for (int i = 0; i < 3; ++i) {
                if (c.sortie == csv)
                    lignes << blocs_csv(i);
                else if (c.sortie == journal)
                    lignes << journal_csv(i);
                else
                    lignes << trois_sondes(i);
            }
            Source_liste source(lignes);
            boucle_lignes(p, r, source);
        } else {
            QStringList morceaux;
            for (int i = 0; i < 3; ++i)
                morceaux << (c.sortie == impression_tref
                                 ? impression_340i(i)
                                 : impression(i, c.sortie == impression_hhmm
                                                     ? QStringLiteral("04:%1")
                                                     : QStringLiteral("04:19:%1")));
            Source_morceaux source(morceaux);
            boucle_caracteres(p, r, source);
        }
        ASSERT_EQ(p.stock.nb_mesures, 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_DOUBLE_EQ(p.stock.point(i + 1).grandeur1, 512 + i);
            EXPECT_DOUBLE_EQ(p.stock.point(i + 1).grandeur2, 22 + i / 10.0);
            if (c.sortie == sondes) {
                EXPECT_DOUBLE_EQ(p.stock.point(i + 1).ph, 7.1 + i / 100.0);
                EXPECT_DOUBLE_EQ(p.stock.point(i + 1).ox, 8 + i / 10.0);
            }
        }
        EXPECT_EQ(p.etat.nb_lignes_rejetees, 0);
    }
}

// Started in character mode, an instrument whose row describes ';' records goes on in the line
// mode (with RTS on) instead of stopping; the example's own row keeps the message that asks the
// operator to change the mode.
TEST_F(Exemples_fournis, LesBlocsCsvDeLaLigneActiveChoisissentLaLectureParChaine) {
    enum Sortie { csv, journal, autre };
    const struct {
        int ligne;
        Sortie sortie;
        bool passe_en_lignes;
    } cas[] = {
        {3, csv, true},
        {3, journal, true},
        // Fields by ';' that are not the row's layout: the message stays.
        {3, autre, false},
        // The example row reads a printout: in the line mode its field 2 would be the unit.
        {1, csv, false},
    };
    const QString message = QStringLiteral(
        "CSV détecté, changer l'option vers <par chaîne de caractères et CSV> ET RTS activé!");
    for (const auto& c : cas) {
        SCOPED_TRACE("ligne " + std::to_string(c.ligne) + " sortie " + std::to_string(c.sortie));
        TProgramme p;
        p.horloge = programme.horloge;
        p.attente = programme.attente;
        p.reglages = programme.reglages;
        p.reglages.lecture_csv = 0;
        p.reglages.rts = false;
        ASSERT_EQ(charge_tableau(p.tableau, chemin_source("doc/probelog.ini0"), {}, {}),
                  TChargement::charge);
        ASSERT_TRUE(active_instrument(p, c.ligne));
        ASSERT_NO_THROW(actualise_multimetre(p));
        QStringList lignes;
        for (int i = 0; i < 3; ++i)
            lignes << (c.sortie == journal ? journal_csv(i)
                       : c.sortie == csv   ? blocs_csv(i)
                                           : QStringList{QStringLiteral("1;2;3")});
        // The first record comes to the character loop, the others to the line loop.
        const int premier = c.sortie == csv ? 2 : 1;
        Source_morceaux morceaux(
            {lignes.mid(0, premier).join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")});
        Source_liste suite(lignes.mid(premier));
        Rapport_boucle r;
        const bool change = lance_acquisition(p, r, suite, morceaux);
        EXPECT_EQ(change, c.passe_en_lignes);
        EXPECT_EQ(p.stock.nb_mesures, 0);
        if (!c.passe_en_lignes) {
            EXPECT_EQ(r.messages, QStringList{message});
            EXPECT_EQ(p.reglages.lecture_csv, 0);
            EXPECT_FALSE(p.reglages.rts);
            EXPECT_FALSE(r.mode_lecture.par_chaine.has_value());
            EXPECT_FALSE(r.mode_lecture.rts.has_value());
            continue;
        }
        EXPECT_TRUE(r.messages.isEmpty());
        EXPECT_EQ(p.reglages.lecture_csv, 1);
        EXPECT_TRUE(p.reglages.rts);
        EXPECT_EQ(r.mode_lecture.par_chaine, std::optional<bool>(true));
        EXPECT_EQ(r.mode_lecture.rts, std::optional<bool>(true));
        EXPECT_TRUE(r.journal_contient(QStringLiteral(
            "CSV détecté, lecture <par chaîne de caractères et CSV> et RTS activé")));
        // Started again, the acquisition reads the following records in the line mode.
        EXPECT_FALSE(lance_acquisition(p, r, suite, morceaux));
        ASSERT_EQ(p.stock.nb_mesures, 2);
        for (int i = 1; i <= 2; ++i) {
            EXPECT_DOUBLE_EQ(p.stock.point(i).grandeur1, 512 + i);
            EXPECT_DOUBLE_EQ(p.stock.point(i).grandeur2, 22 + i / 10.0);
        }
    }
}

} // namespace
