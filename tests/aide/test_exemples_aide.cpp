// SPDX-License-Identifier: GPL-3.0-or-later
// The guide draws each instrument of the example table with a sample of its output and the
// fields its row picks: read by the decoder with that row, the sample gives those values.
#include "dessins.h"
#include "test_boucle_outils.h"

#include "acquisition/boucle_caracteres.h"
#include "acquisition/boucle_lignes.h"
#include "outils_tests.h"
#include "parametres/fichiers_parametres.h"
#include "parametres/instrument_actif.h"

namespace {

// Each example is fed to a program built for it, which takes its clock, wait and settings from the
// fixture's program; nothing is fed to the fixture's own program.
class ExemplesAide : public Boucle_essai {};

// The sample three times, its time line one second (or minute) later each time.
QList<QStringList> trois_fois(const TExemple_multimetre& e) {
    QList<QStringList> blocs;
    for (int k = 0; k < 3; ++k) {
        QStringList bloc;
        // `l` is a copy, so the example's own sample is left as it is. Only a line whose first ';'
        // field has exactly `nb_hms` colons is treated as a time line, and its last two characters
        // become 40 + k. For example, "10:00:12" with two colons becomes "10:00:40", then
        // "10:00:41", then "10:00:42". Any other line is repeated unchanged in each copy.
        for (QString l : e.sortie) {
            const QString heure = l.section(QLatin1Char(';'), 0, 0);
            if (heure.count(QLatin1Char(':')) == e.nb_hms)
                l.replace(heure, heure.left(heure.size() - 2) + QString::number(40 + k));
            bloc << l;
        }
        blocs << bloc;
    }
    return blocs;
}

TEST_F(ExemplesAide, ChaqueEchantillonDonneLesValeursMarquees) {
    const QList<TExemple_multimetre> exemples = exemples_multimetres();
    // Example i is checked against the instrument activated at 2 * i + 1 in the table read from
    // probelog.ini0, so examples 0 to 3 use instruments 1, 3, 5 and 7.
    ASSERT_EQ(exemples.size(), 4);
    for (int i = 0; i < exemples.size(); ++i) {
        const TExemple_multimetre& e = exemples[i];
        SCOPED_TRACE(e.nom.toStdString());
        TProgramme p;
        p.horloge = programme.horloge;
        p.attente = programme.attente;
        p.reglages = programme.reglages;
        // An example whose reading text begins "par cha" sets `lecture_csv` to 1 and is fed line
        // by line below. Every other example is fed as raw character chunks.
        p.reglages.lecture_csv = e.lecture.startsWith(QStringLiteral("par cha")) ? 1 : 0;
        p.reglages.ph_ox_3sondes = e.nom.endsWith(QStringLiteral("3sondes"));
        ASSERT_EQ(charge_tableau(p.tableau, chemin_source("doc/probelog.ini0"), {}, {}),
                  TChargement::charge);
        ASSERT_TRUE(active_instrument(p, 2 * i + 1));
        ASSERT_NO_THROW(actualise_multimetre(p));
        // The row drawn is the table's.
        EXPECT_EQ(
            depuis_1252(p.tableau.lit_cellule_active(vers_1252(QStringLiteral("multimètre")), 0)),
            e.nom);
        for (int g = 0; g < 2; ++g) {
            // The example's two fields sit at indices 1 and 2 of the active instrument's arrays,
            // hence g + 1.
            EXPECT_EQ(p.multimetre_actif.occurence[g + 1], e.champs[g].occurence);
            EXPECT_EQ(depuis_1252(p.multimetre_actif.repere[g + 1]), e.champs[g].repere);
        }
        EXPECT_EQ(p.multimetre_actif.nb_hms[1], e.nb_hms);
        Rapport_boucle r;
        const QList<QStringList> blocs = trois_fois(e);
        // The line loop gets every line of the three copies in one list. The character loop
        // instead gets each copy as a single chunk, with CR LF after every line, the last one
        // included.
        if (p.reglages.lecture_csv) {
            QStringList lignes;
            for (const QStringList& b : blocs)
                lignes << b;
            Source_liste source(lignes);
            boucle_lignes(p, r, source);
        } else {
            QStringList morceaux;
            for (const QStringList& b : blocs)
                morceaux << b.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
            Source_morceaux source(morceaux);
            boucle_caracteres(p, r, source);
        }
        // `point(1)` is read next, so at least two measures must have been stored.
        ASSERT_GE(p.stock.nb_mesures, 2);
        EXPECT_DOUBLE_EQ(p.stock.point(1).grandeur1, e.champs[0].valeur.toDouble());
        EXPECT_DOUBLE_EQ(p.stock.point(1).grandeur2, e.champs[1].valeur.toDouble());
        EXPECT_EQ(p.etat.nb_lignes_rejetees, 0);
    }
}

} // namespace
