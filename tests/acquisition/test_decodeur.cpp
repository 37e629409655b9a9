// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "acquisition/chargement_enregistrement.h"
#include "outils_tests.h"
#include "test_decodeur_fixture.h"
#include "util/cp1252.h"

namespace {

// The last line written, or an empty array when nothing has been written, so column lookups on it
// give empty values instead of failing.
QByteArray derniere_ligne(const TProgramme& programme) {
    return programme.lignes.principales.isEmpty() ? QByteArray()
                                                  : programme.lignes.principales.last();
}

QList<QByteArray> colonnes(const QByteArray& ligne) {
    // QByteArray::split keeps empty parts, so an empty column still holds its place and value(k)
    // reaches the same column in every row.
    return ligne.split('\t');
}

} // namespace

// ---- header line and record row, byte for byte ----

TEST_F(Decodeur_essai, EnteteEtLigneOctetParOctetSelonLaLocaleEtLeSigneDesFichiers) {
    // The header the decoder writes with point 1, identical to the one the loading tests read.
    const QByteArray entete = "Forage1-heure-Multi 3430\tn\theure\theure-tra\xE7"
                              "age\tconductivit\xE9[\xB5S/cm]\ttemp\xE9rature";
    struct Cas {
        const char* locale;
        int signe_fichier;
        QByteArray ligne;
        const char* valeur2;
    } cas[] = {
        {"fr_FR", 1, "01/05/2024 14:00:00\t1\t26.09.2009 04:19:39\t\t1234.600\t22.9",
         " 22,9 \xB0"
         "C"},
        {"fr_FR", 0, "01/05/2024 14:00:00\t1\t26.09.2009 04:19:39\t\t1234,600\t22,9",
         " 22,9 \xB0"
         "C"},
        {"en_US", 1, "5/1/24 14:00:00\t1\t26.09.2009 04:19:39\t\t1234.600\t22.9",
         " 22.9 \xB0"
         "C"},
        {"en_US", 0, "5/1/24 14:00:00\t1\t26.09.2009 04:19:39\t\t1234,600\t22,9",
         " 22.9 \xB0"
         "C"},
    };
    // Four runs. The PC date follows the locale: 01/05/2024 in French, 5/1/24 in English. The
    // decimal sign of the row follows signe_decimal_fichier, with 1 giving '.' and 0 giving ','.
    // The shown temperature follows the locale whatever the file sign. The instrument time from
    // the context fills the third column, and conductivity is written with three decimals.
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.locale) + " signe " + std::to_string(c.signe_fichier));
        Locale_temporaire locale(QString::fromLatin1(c.locale));
        // A fresh program for each run, so the header is written again. It takes the fixture's
        // instrument, settings and clock.
        TProgramme neuf;
        neuf.multimetre_actif = programme.multimetre_actif;
        neuf.reglages = programme.reglages;
        neuf.reglages.signe_decimal_fichier = c.signe_fichier;
        neuf.horloge = programme.horloge;
        Rapport_essai r;
        TContexte_decodage ctx("26.09.2009 04:19:39");

        // One call puts the header and the row into both line lists and the report.
        ASSERT_TRUE(
            decode_enregistrement(neuf, r, TVariante_decodeur::caracteres, ligne("1234.6"), ctx));
        const QList<QByteArray> attendu{entete, c.ligne};
        EXPECT_EQ(neuf.lignes.principales, attendu);
        EXPECT_EQ(neuf.lignes.parametres, attendu);
        EXPECT_EQ(r.lignes, attendu);
        // The shown conductivity has no decimals, so 1234.6 appears as 1235, while the row keeps
        // 1234.600.
        EXPECT_EQ(texte_montre(r.valeurs.valeur[1]), QStringLiteral("1235 µS/cm"));
        EXPECT_EQ(texte_montre(r.valeurs.valeur[2]), QString::fromLatin1(c.valeur2));
        // The time label is the row's first column, turned from Windows-1252 into text.
        EXPECT_EQ(texte_montre(r.valeurs.heure), depuis_1252(c.ligne.left(c.ligne.indexOf('\t'))));
    }
}

TEST_F(Decodeur_essai, PointStockeEtLibellesDuPoint) {
    // On the fixture's first point, the point holds the parsed readings and the PC time, and the
    // view and the redraw count move to point 1. The number format is set from this first point's
    // unit: nb_decimales "0" with the micro prefix. Before t0 the tracing label reads "---".
    ASSERT_TRUE(decode(ligne("1234.6")));
    EXPECT_EQ(programme.stock.nb_mesures, 1);
    EXPECT_DOUBLE_EQ(point(1).grandeur1, 1234.6);
    EXPECT_DOUBLE_EQ(point(1).grandeur2, 22.9);
    EXPECT_EQ(point(1).texte_heure(), QByteArray("01/05/2024 14:00:00"));
    EXPECT_EQ(rapport.dernier_n, 1);
    EXPECT_DOUBLE_EQ(rapport.dernier_point.grandeur1, 1234.6);
    EXPECT_EQ(programme.etat.vue.dernier_trace, 1);
    EXPECT_EQ(rapport.nb_retraces, 1);
    EXPECT_EQ(programme.etat.format.nb_decimales, QByteArray("0"));
    EXPECT_EQ(programme.etat.format.prefixe_initial, QByteArray("\xB5"));
    EXPECT_EQ(texte(rapport.compteurs.points), QStringLiteral("n = 1"));
    EXPECT_EQ(texte(rapport.compteurs.points_parametres), QStringLiteral("1"));
    EXPECT_EQ(texte(rapport.valeurs.multiple_initial), QStringLiteral("[µ]°"));
    EXPECT_EQ(texte(rapport.instrument.grandeur[1]), QStringLiteral("conductivité"));
    EXPECT_EQ(texte(rapport.instrument.grandeur[2]), QStringLiteral("température"));
    EXPECT_EQ(texte(rapport.resultats.tracage), QStringLiteral("---"));
    EXPECT_EQ(rapport.resultats.couleur_tracage, rgb(0, 100, 255));
    // The header is written once, with point 1 only.
    ASSERT_TRUE(decode(ligne("1234.6")));
    // Header, row 1 and row 2 make three lines, and row 2 carries index 2.
    EXPECT_EQ(programme.lignes.principales.size(), 3);
    EXPECT_TRUE(programme.lignes.principales[2].startsWith("01/05/2024 14:00:00\t2\t"));
}

TEST_F(Decodeur_essai, ExtremesLusEtLibelleDeBaseEnRetardDUnPoint) {
    // Two points: 600, then 650 with temperature 18.5. Extremes are labelled in French with one
    // decimal, and the temperature ones are padded to width 5 (" 22,9"). The baseline label shows
    // 625, halfway between the two readings.
    ASSERT_TRUE(decode(ligne("600")));
    ASSERT_TRUE(decode(ligne("650", "\xB5S/cm", "18.5")));
    EXPECT_EQ(texte(rapport.axes.y[1].max_lu), QStringLiteral("650,0"));
    EXPECT_EQ(texte(rapport.axes.y[1].min_lu), QStringLiteral("600,0"));
    EXPECT_EQ(texte(rapport.axes.y[2].max_lu), QStringLiteral(" 22,9"));
    EXPECT_EQ(texte(rapport.axes.y[2].min_lu), QStringLiteral(" 18,5"));
    // Label_zero shows the maximum as it was before this point.
    EXPECT_EQ(texte(rapport.resultats.zero), QStringLiteral("base =   625    Hmax =   600 "));
}

// ---- unit prefixes and decimals ----

TEST_F(Decodeur_essai, ChangementDeGammeRameneALUniteDesPremiersPoints) {
    // Three points in one unit, then a fourth in the other. The fourth is brought back to the unit
    // of the first points: 1.2345 mS/cm becomes 1234.5 µS/cm, and 800 µS/cm becomes 0.8 mS/cm. The
    // row column is eight characters wide with three decimals ("   0.800"). prefixe_initial stays
    // the first points' prefix, and multiple_courant shows the fourth point's prefix.
    struct Cas {
        const char* unite_initiale;
        const char* valeur_initiale;
        const char* unite_point4;
        const char* valeur_point4;
        double attendu;
        QByteArray colonne5;
    } cas[] = {
        {"\xB5S/cm", "500", "mS/cm", "1.2345", 1234.5, "1234.500"},
        {"mS/cm", "1.5", "\xB5S/cm", "800", 0.8, "   0.800"},
        {"\xB5S/cm", "500", "\xB5S/cm", "800", 800, " 800.000"},
        {"mS/cm", "1.5", "mS/cm", "1.6", 1.6, "   1.600"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.unite_initiale) + " -> " + c.unite_point4);
        TProgramme neuf;
        neuf.multimetre_actif = programme.multimetre_actif;
        neuf.reglages = programme.reglages;
        Rapport_essai r;
        TContexte_decodage ctx("04:19:39");
        // Three points in the first unit before the change, so prefixe_initial is fixed before the
        // fourth point arrives.
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(decode_enregistrement(neuf, r, TVariante_decodeur::caracteres,
                                              ligne(c.valeur_initiale, c.unite_initiale), ctx));
        ASSERT_TRUE(decode_enregistrement(neuf, r, TVariante_decodeur::caracteres,
                                          ligne(c.valeur_point4, c.unite_point4), ctx));
        EXPECT_DOUBLE_EQ(neuf.stock.point(4).grandeur1, c.attendu);
        EXPECT_EQ(colonnes(derniere_ligne(neuf)).value(4), c.colonne5);
        EXPECT_EQ(neuf.etat.format.prefixe_initial, QByteArray(c.unite_initiale).left(1));
        EXPECT_EQ(texte_montre(r.valeurs.multiple_courant),
                  QString::fromLatin1(QByteArray(c.unite_point4).left(1)));
    }
}

// The table holds "key=value" pairs separated by ';'. An upper-case key finds its lower-case entry
// ("K" finds k=1). The default comes back when the key is absent or empty, when the table is
// empty, or when the value is not a whole number of zero or more ("1.5", "-2", "1E3").
TEST(Decimales, RechercheParPrefixeAvecRepliSurLeDefaut) {
    struct Cas {
        QByteArray table;
        QByteArray cle;
        QByteArray defaut;
        QByteArray attendu;
    } cas[] = {
        {"\xB5=0;m=3;k=1;F=3", "\xB5", "0", "0"},
        {"\xB5=0;m=3;k=1;F=3", "m", "0", "3"},
        {"\xB5=0;m=3;k=1;F=3", "K", "0", "1"},
        {"\xB5=0;m=3;k=1;F=3", "F", "4", "3"},
        {"\xB5=0;m=3;k=1", "F", "4", "4"},    // missing key: field 1, not a number
        {"\xB5=0;m=3;k=1;F=3", "", "0", "0"}, // no prefix seen
        {"\xB5=1.5;F=x", "\xB5", "0", "0"},   // not a count: the format would be invalid
        {"\xB5=-2;F=3", "\xB5", "7", "7"},
        {"\xB5=1E3;F=3", "\xB5", "7", "7"},
        {"", "F", "4", "4"},
        {TReglages().nb_decimale_1, "m", "0", "3"}, // the table as the settings hold it
        {TReglages().nb_decimale_1, "F", "4", "3"},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(cherche_decimales(c.table, c.cle, c.defaut), c.attendu)
            << c.table.toStdString() << " / " << c.cle.toStdString();
}

TEST_F(Decodeur_essai, TableDeDecimalesInvalideDonneLesDecimalesParDefautSansRejet) {
    // A table whose values are not counts neither rejects the line nor stops the point. The row
    // column gets four decimals ("1234.6000"), the format keeps "0", and the label still shows
    // 1235 µS/cm.
    programme.reglages.nb_decimale_1 = "\xB5=x;F=1.5";
    ASSERT_TRUE(decode(ligne("1234.6")));
    EXPECT_EQ(colonnes(derniere_ligne(programme)).value(4), QByteArray("1234.6000"));
    EXPECT_EQ(programme.etat.format.nb_decimales, QByteArray("0"));
    EXPECT_EQ(texte(rapport.valeurs.valeur[1]), QStringLiteral("1235 µS/cm"));
    EXPECT_EQ(programme.etat.nb_lignes_rejetees, 0);
}

// ---- lines that are not taken ----

struct Cas_ignore {
    // A name for the test output.
    const char* nom;
    // Change made to the program or the context before decoding.
    std::function<void(TProgramme&, TContexte_decodage&)> prepare;
    QString ligne;
};

// Lets googletest print a case by its name instead of its bytes.
void PrintTo(const Cas_ignore& cas, std::ostream* sortie) {
    *sortie << cas.nom;
}

class Ligne_ignoree : public Decodeur_essai, public ::testing::WithParamInterface<Cas_ignore> {};

// An ignored line differs from a rejected one: decode returns false, but nothing is counted,
// logged or redrawn, and no point or row is made.
TEST_P(Ligne_ignoree, RienNEstStockeNiSignale) {
    GetParam().prepare(programme, contexte);
    EXPECT_FALSE(decode(GetParam().ligne));
    EXPECT_EQ(programme.stock.nb_mesures, 0);
    EXPECT_TRUE(programme.lignes.principales.isEmpty());
    EXPECT_EQ(programme.etat.nb_lignes_rejetees, 0);
    EXPECT_TRUE(rapport.tout_le_journal.isEmpty());
    EXPECT_EQ(rapport.nb_retraces, 0);
}

// The ignored lines are: reading without processing; no instrument time yet, with the context time
// cleared; the exclusion text "Cal" present in the line; an empty first marker; a line whose
// "cond" does not match the marker "Cond" in case; and an empty line. The last lambda names each
// instance after its case.
INSTANTIATE_TEST_SUITE_P(
    Decodeur, Ligne_ignoree,
    ::testing::Values(
        Cas_ignore{
            "lecture_sans_traitement",
            [](TProgramme& p, TContexte_decodage&) { p.reglages.lecture_sans_traitement = true; },
            Decodeur_essai::ligne("512")},
        Cas_ignore{"avant_la_premiere_heure",
                   [](TProgramme&, TContexte_decodage& c) { c.texte_heure.clear(); },
                   Decodeur_essai::ligne("512")},
        Cas_ignore{"exclusion",
                   [](TProgramme& p, TContexte_decodage&) { p.multimetre_actif.exclusion = "Cal"; },
                   QStringLiteral("Cond 512 \u00B5S/cm 22.9 Cal")},
        Cas_ignore{"repere_vide",
                   [](TProgramme& p, TContexte_decodage&) { p.multimetre_actif.repere[1].clear(); },
                   Decodeur_essai::ligne("512")},
        Cas_ignore{"sans_repere", [](TProgramme&, TContexte_decodage&) {},
                   QStringLiteral("cond 512 \u00B5S/cm")},
        Cas_ignore{"ligne_vide", [](TProgramme&, TContexte_decodage&) {}, QString()}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST_F(Decodeur_essai, LigneDHeureDevientLHeureDuMultimetre) {
    contexte.texte_heure.clear();
    // A line with no marker but holding a time makes no point and sets the context time exactly as
    // received.
    EXPECT_FALSE(decode(QStringLiteral("t=04:19:40h")));
    EXPECT_EQ(contexte.texte_heure, QByteArray("t=04:19:40h"));
    ASSERT_TRUE(decode(ligne("512")));
    // Cleaned to the characters of a time.
    EXPECT_EQ(colonnes(derniere_ligne(programme)).value(2), QByteArray("04:19:40"));
    EXPECT_EQ(contexte.texte_heure, QByteArray("04:19:40"));
}

// ---- what is not a measurement is not a reading ----

// "OFL", "----", an empty field: the row is kept with its value column empty, the point holds
// no reading (NaN), the label says why and the journal keeps the instrument's text.
TEST_F(Decodeur_essai, CeQuiNEstPasUneMesureNEstPasUneLecture) {
    const struct {
        const char* nom;
        QString ligne;
        const char* etiquette;
        const char* dans_journal; // the instrument's text, nullptr when the field is empty
    } cas[] = {
        {"hors_gamme", ligne("OFL"), "hors gamme", "« OFL »"},
        {"hors_gamme_signe", ligne("-OL"), "hors gamme", "« -OL »"},
        {"sans_sonde", ligne("----"), "pas de mesure", "« ---- »"},
        {"erreur", ligne("Err"), "pas de mesure", "« Err »"},
        {"nan", ligne("nan"), "pas de mesure", "« nan »"},
        {"champ_absent", QStringLiteral("Cond"), "pas de mesure", nullptr},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        // Each case restarts the fixture, program, report and context, so the reading of 500 below
        // is always point 1 and the case line is point 2.
        SetUp();
        programme = TProgramme();
        SetUp();
        rapport = Rapport_essai();
        contexte = TContexte_decodage("26.09.2009 04:19:39");
        ASSERT_TRUE(decode(ligne("500")));
        ASSERT_TRUE(decode(c.ligne));
        EXPECT_EQ(programme.stock.nb_mesures, 2);
        EXPECT_TRUE(std::isnan(point(2).grandeur1));
        EXPECT_EQ(programme.etat.nb_lignes_rejetees, 0);
        EXPECT_EQ(texte(rapport.valeurs.valeur[1]), QString::fromUtf8(c.etiquette));
        // The row of a reading with its value column emptied: nothing else changes.
        QList<QByteArray> attendu = colonnes(programme.lignes.principales[1]);
        attendu[1] = "2";
        attendu[4].clear();
        if (c.dans_journal == nullptr) attendu[5].clear();
        EXPECT_EQ(colonnes(derniere_ligne(programme)), attendu);
        if (c.dans_journal) {
            EXPECT_TRUE(
                rapport.tout_le_journal.join(u'\n').contains(QString::fromUtf8(c.dans_journal)))
                << rapport.tout_le_journal.join(u'\n').toStdString();
        }
        // Extremes and the baseline are those of the one reading.
        EXPECT_EQ(programme.etat.resultats.max_lu1, 500);
        EXPECT_EQ(programme.etat.resultats.min_lu1, 500);
        EXPECT_DOUBLE_EQ(double(programme.etat.resultats.base), 500);
        // Read back from the rows, the point is still no reading.
        TFichier_enregistrement relu;
        // Reading the rows back gives NaN again for point 2, from its empty column.
        ASSERT_TRUE(lit_lignes_enregistrement(programme.lignes.principales, relu));
        EXPECT_TRUE(std::isnan(relu.stock.point(2).grandeur1));
        EXPECT_EQ(relu.stock.point(1).grandeur1, 500);
    }
}

// Scientific notation is a number; units glued to the number stay a unit; the row is the one
// the plain number gives.
TEST_F(Decodeur_essai, NotationScientifiqueEtUnitesCollees) {
    const struct {
        const char* valeur;
        const char* ecrit; // the same number written plainly
        double attendu;
    } cas[] = {
        {"1e3", "1000", 1000},          {"1.5E-2", "0.015", 0.015}, {"2.5e+2", "250", 250},
        {"1234\xB5S/cm", "1234", 1234}, {"-12.5", "-12.5", -12.5},  {"5.", "5", 5},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.valeur);
        // Each case decodes twice from a fresh program, first the written form and then the plain
        // form, so both rows are point 1 with the header before them.
        SetUp();
        programme = TProgramme();
        SetUp();
        ASSERT_TRUE(decode(ligne(c.valeur)));
        EXPECT_DOUBLE_EQ(point(1).grandeur1, c.attendu);
        const QByteArray rangee = derniere_ligne(programme);
        programme = TProgramme();
        SetUp();
        ASSERT_TRUE(decode(ligne(c.ecrit)));
        // The rows are equal byte for byte, so the exponent and the glued "µS/cm" leave no trace
        // in the row.
        EXPECT_EQ(rangee, derniere_ligne(programme));
    }
}

// Quantity 2 not in the record: "—" in its label, an empty column, and the diagnosis says
// where it was looked for until a record holds it again.
TEST_F(Decodeur_essai, GrandeurDeuxAbsenteEstDiteEtNonMontreeA0) {
    // A record with no temperature gives the label "—", a NaN point and an empty column. The
    // diagnosis is shown and names the marker, occurrence and separator from the instrument
    // settings, followed by the received line.
    ASSERT_TRUE(decode(QStringLiteral("Cond 512 \u00B5S/cm")));
    EXPECT_EQ(texte(rapport.valeurs.valeur[2]), QStringLiteral("\u2014"));
    EXPECT_TRUE(std::isnan(point(1).grandeur2));
    EXPECT_EQ(colonnes(derniere_ligne(programme)).value(5), QByteArray());
    EXPECT_TRUE(rapport.diagnostic.decodage_visible.value_or(false));
    EXPECT_EQ(texte(rapport.diagnostic.decodage),
              QStringLiteral("température non trouvée : repère « Cond », occurrence 4, "
                             "séparateur « espace ». Ligne reçue : « Cond 512 µS/cm »"));
    // Overrange on quantity 2 is the instrument's word, not a wrong description.
    ASSERT_TRUE(decode(ligne("512", "\xB5S/cm", "OFL")));
    EXPECT_EQ(texte(rapport.valeurs.valeur[2]), QStringLiteral("hors gamme"));
    EXPECT_FALSE(rapport.diagnostic.decodage_visible.value_or(false));
    // A complete record keeps the diagnosis hidden and empties its text.
    ASSERT_TRUE(decode(ligne("512")));
    EXPECT_EQ(texte(rapport.valeurs.valeur[2]), QStringLiteral(" 22,9 °C"));
    EXPECT_FALSE(rapport.diagnostic.decodage_visible.value_or(false));
    EXPECT_TRUE(texte(rapport.diagnostic.decodage).isEmpty());
}

// An overrange in the baseline and during the peak: the baseline, the area, the peak and the
// integral are those of the same test without those records (each reading spans the interval
// of the missing ones), never those of a drop to 0.
TEST_F(Decodeur_essai, TrousSansEffetSurBaseAireEtBilan) {
    // Seconds after the start; nullptr marks a record without a reading.
    std::vector<const char*> valeurs(20, "500");
    // Indices 4 and 13 fall in the baseline, before t0.
    valeurs[4] = "OFL";
    valeurs[13] = "----";
    // Records 20 to 34. The peak is 800, 300 above the baseline, with OFL, Err and "" between the
    // readings.
    for (const char* v : {"520", "600", "OFL", "790", "800", "OFL", "Err", "700", "600", "550",
                          "520", "510", "", "505", "500"})
        valeurs.push_back(v);
    const int premier_tracage = 20; // 0-based: the 21st record follows t0
    struct TResultat {
        long double base, aire;
        TResultats_bilan bilan;
        double max_lu1, min_lu1;
    };
    // Runs the whole sequence once with the gaps decoded and once with them skipped. The clock
    // advances 10 s per record either way, so the readings keep the same times in both runs. It
    // returns the baseline, area, balance and extremes.
    const auto essai = [&](bool avec_trous) {
        TProgramme p;
        p.multimetre_actif = programme.multimetre_actif;
        p.reglages = programme.reglages;
        // Salt mass and factor for resultats_bilan, whose debit is compared below.
        p.reglages.masse_sel = "1000";
        p.reglages.facteur_k = "2";
        QDateTime t = maintenant;
        p.horloge = [&t] { return t; };
        Rapport_essai r;
        TContexte_decodage ctx("26.09.2009 04:19:39");
        for (int i = 0; i < int(valeurs.size()); ++i, t = t.addSecs(10)) {
            // est_nombre decides which records are readings; the empty string is not one.
            const bool lecture = est_nombre(QByteArray(valeurs[size_t(i)]));
            if (i == premier_tracage) {
                // t0 is set on the index the next point will take, 5 s before record 20 arrives,
                // so both runs mark the same record even though their point counts differ.
                p.etat.indice_t0 = p.stock.nb_mesures + 1;
                p.etat.heure_t0 = t.addSecs(-5);
            }
            if (!lecture && !avec_trous) continue;
            EXPECT_TRUE(decode_enregistrement(p, r, TVariante_decodeur::caracteres,
                                              ligne(valeurs[size_t(i)]), ctx));
        }
        return TResultat{p.etat.resultats.base, p.etat.resultats.aire, resultats_bilan(p),
                         p.etat.resultats.max_lu1, p.etat.resultats.min_lu1};
    };
    const TResultat avec = essai(true), sans = essai(false);
    EXPECT_DOUBLE_EQ(double(avec.base), 500);
    EXPECT_DOUBLE_EQ(double(avec.base), double(sans.base));
    EXPECT_GT(double(sans.aire), 0);
    EXPECT_NEAR(double(avec.aire), double(sans.aire), 1e-9);
    EXPECT_EQ(avec.bilan.nb_points, sans.bilan.nb_points);
    EXPECT_NEAR(avec.bilan.integrale, sans.bilan.integrale, 1e-6);
    // Peak height is 800 - 500 = 300.
    EXPECT_DOUBLE_EQ(avec.bilan.hauteur_pic, 300);
    EXPECT_DOUBLE_EQ(avec.bilan.temps_pic, sans.bilan.temps_pic);
    EXPECT_NEAR(avec.bilan.debit, sans.bilan.debit, 1e-9);
    EXPECT_EQ(avec.min_lu1, 500);
    EXPECT_EQ(avec.max_lu1, 800);
    // The integral worked out by hand: trapezoids of the excess over the readings after t0,
    // the first one from t0 (5 s before it) on the chord from the last baseline reading.
    const std::vector<std::pair<int, double>> lus = {{200, 20},  {210, 100}, {230, 290}, {240, 300},
                                                     {270, 200}, {280, 100}, {290, 50},  {300, 20},
                                                     {310, 10},  {330, 5},   {340, 0}};
    // Record 19 (500 at 190 s) has excess 0, and record 20 has 20 at 200 s, so the chord gives 10
    // at t0 (195 s). The first trapezoid is (10 + 20) / 2 × 5 = 75, and the sum over lus brings
    // the total to 17950.
    double integrale = (10 + 20) / 2.0 * 5;
    // Later trapezoids join readings only, so a gap just widens one: 100 at 210 s and 290 at 230 s
    // give (100 + 290) / 2 × 20 = 3900.
    for (size_t k = 1; k < lus.size(); ++k)
        integrale += (lus[k - 1].second + lus[k].second) / 2 * (lus[k].first - lus[k - 1].first);
    EXPECT_NEAR(avec.bilan.integrale, integrale, 1e-6);
}

// ---- rejected lines: the acquisition goes on, nothing is half stored ----

struct Cas_rejet {
    const char* nom;
    QString ligne;
    bool trois_sondes;
    // nullptr when the test checks no message text for the faulty value.
    const char* texte_fautif; // as the message shows it (PC sign ',')
};

void PrintTo(const Cas_rejet& cas, std::ostream* sortie) {
    *sortie << cas.nom;
}

class Ligne_rejetee : public Decodeur_essai, public ::testing::WithParamInterface<Cas_rejet> {};

// A rejected line leaves the stock and the rows as they were. It counts one reject with its label
// and logs the line, then the faulty text. The point counter and redraw count stay those of point
// 1. The next good line becomes point 2, so no index is skipped.
TEST_P(Ligne_rejetee, RefuseeAvantQueLIndiceNAvanceEtLAcquisitionContinue) {
    programme.reglages.ph_ox_3sondes = GetParam().trois_sondes;
    ASSERT_TRUE(decode(ligne("500")));
    const QList<QByteArray> lignes_avant = programme.lignes.principales;

    EXPECT_FALSE(decode(GetParam().ligne));
    EXPECT_EQ(programme.stock.nb_mesures, 1);
    EXPECT_EQ(programme.lignes.principales, lignes_avant);
    EXPECT_EQ(programme.etat.nb_lignes_rejetees, 1);
    EXPECT_EQ(texte(rapport.compteurs.rejets), QStringLiteral("lignes rejetées : 1"));
    ASSERT_GE(rapport.tout_le_journal.size(), 2);
    EXPECT_EQ(rapport.tout_le_journal[0], QStringLiteral("ligne rejetée : ") + GetParam().ligne);
    if (GetParam().texte_fautif) {
        EXPECT_EQ(rapport.tout_le_journal[1],
                  QStringLiteral("  '%1' n'est pas une valeur en virgule flottante correcte")
                      .arg(QString::fromLatin1(GetParam().texte_fautif)));
    }
    EXPECT_EQ(texte(rapport.compteurs.points), QStringLiteral("n = 1"));
    EXPECT_EQ(rapport.nb_retraces, 1);

    // The next good line takes the next index.
    ASSERT_TRUE(decode(ligne("520")));
    EXPECT_EQ(programme.stock.nb_mesures, 2);
    EXPECT_EQ(point(2).grandeur1, 520);
    EXPECT_EQ(colonnes(derniere_ligne(programme)).value(1), QByteArray("2"));
}

// Rejected lines: a value with two points or two signs, a number broken by binary characters or a
// letter, hexadecimal, an exponent past the double range ("1E999" and "1e400", the latter quoted
// as "1E400"), and an unreadable pH when three probes are on.
INSTANTIATE_TEST_SUITE_P(
    Decodeur, Ligne_rejetee,
    ::testing::Values(
        Cas_rejet{"valeur1_a_deux_points", Decodeur_essai::ligne("1.2.3"), false, "1,2,3"},
        Cas_rejet{"valeur2_a_deux_signes", Decodeur_essai::ligne("512", "\xB5S/cm", "1-2"), false,
                  "1-2"},
        Cas_rejet{"octets_binaires",
                  QStringLiteral("Cond ") + QChar(0) + QChar(0xFFFF) + QStringLiteral("12-3") +
                      QChar(7) + QStringLiteral(" \u00B5S/cm 22.9"),
                  false, "12-3"},
        Cas_rejet{"depassement_du_reel", Decodeur_essai::ligne("1E999"), false, nullptr},
        Cas_rejet{"chiffres_coupes_par_une_lettre", Decodeur_essai::ligne("12a34"), false, "12a34"},
        Cas_rejet{"hexadecimal", Decodeur_essai::ligne("0x10"), false, "0x10"},
        Cas_rejet{"exposant_trop_grand", Decodeur_essai::ligne("1e400"), false, "1E400"},
        Cas_rejet{"temperature_coupee", Decodeur_essai::ligne("512", "\xB5S/cm", "22a5"), false,
                  "22a5"},
        Cas_rejet{"ph_illisible",
                  QStringLiteral("Cond 512 \u00B5S/cm 22.9 \u00B0C pH 7.1.2 Ox 95 %"), true,
                  "7,1,2"}),
    [](const auto& info) { return std::string(info.param.nom); });

TEST_F(Decodeur_essai, ValeurEnormeNeBloquePasLeSuiviDesAxes) {
    // Readings of 1E300 and -1E300 still widen the axes to reach them, on both quantities for the
    // negative one.
    ASSERT_TRUE(decode(ligne("1E300")));
    EXPECT_GE(programme.multimetre_actif.y_max[1], 1e300);
    ASSERT_TRUE(decode(ligne("-1E300", "\xB5S/cm", "-1E300")));
    EXPECT_LE(programme.multimetre_actif.y_min[1], -1e300);
    EXPECT_LE(programme.multimetre_actif.y_min[2], -1e300);
}

// ---- point index: replacement in line mode, growth, labels ----

TEST_F(Decodeur_essai, LigneAvecSonHeureRemplaceLeDernierPointEnModeLignes) {
    const QString avec_heure = QStringLiteral("Cond 600 \u00B5S/cm 20 \u00B0C 12:00:01");
    struct Cas {
        TVariante_decodeur variante;
        int nb_attendu;
        int nb_lignes; // a row per call; point 1 written again brings its header again
    } cas[] = {{TVariante_decodeur::lignes, 1, 4}, {TVariante_decodeur::caracteres, 2, 3}};
    // A record carrying its own time follows a first point. Lines mode replaces the last point,
    // leaving one point at 600. Characters mode adds point 2.
    for (const Cas& c : cas) {
        TProgramme neuf;
        neuf.multimetre_actif = programme.multimetre_actif;
        neuf.reglages = programme.reglages;
        Rapport_essai r;
        TContexte_decodage ctx("04:19:39");
        ASSERT_TRUE(decode_enregistrement(neuf, r, c.variante, ligne("500"), ctx));
        ASSERT_TRUE(decode_enregistrement(neuf, r, c.variante, avec_heure, ctx));
        EXPECT_EQ(neuf.stock.nb_mesures, c.nb_attendu);
        EXPECT_EQ(neuf.stock.point(c.nb_attendu).grandeur1, 600);
        EXPECT_EQ(colonnes(derniere_ligne(neuf)).value(1), QByteArray::number(c.nb_attendu));
        EXPECT_EQ(neuf.lignes.principales.size(), c.nb_lignes);
    }
}

TEST_F(Decodeur_essai, CroissanceDuStockSansPerteDePoint) {
    // 9999 points are in place. Point 10000 makes the capacity 20000 while point 9999 keeps its
    // 42, and the counter uses the French digit grouping "10 000".
    programme.stock.nb_mesures = 9999;
    programme.stock.point(9999).grandeur1 = 42;
    ASSERT_TRUE(decode(ligne("512")));
    EXPECT_EQ(programme.stock.capacite_mesures, 20000);
    EXPECT_EQ(programme.stock.mesures.size(), 20000u);
    EXPECT_EQ(programme.stock.nb_mesures, 10000);
    EXPECT_EQ(point(9999).grandeur1, 42);
    EXPECT_EQ(point(10000).grandeur1, 512);
    EXPECT_EQ(texte(rapport.compteurs.points), QStringLiteral("n = 10 000"));
    EXPECT_EQ(texte(rapport.compteurs.points_parametres), QStringLiteral("10 000"));
    ASSERT_TRUE(decode(ligne("513")));
    EXPECT_EQ(point(10001).grandeur1, 513);
    EXPECT_EQ(texte(rapport.compteurs.points), QStringLiteral("n = 10 001"));
}

TEST_F(Decodeur_essai, RelectureEnModeLignesRafraichitTousLesDixPoints) {
    // During replay, the lines decoder refreshes the counter only at the tenth point and makes no
    // redraw, though the view reaches point 10.
    programme.etat.relecture = true;
    for (int i = 1; i <= 9; ++i)
        ASSERT_TRUE(decode(ligne("500"), TVariante_decodeur::lignes));
    EXPECT_FALSE(rapport.compteurs.points);
    ASSERT_TRUE(decode(ligne("500"), TVariante_decodeur::lignes));
    EXPECT_EQ(texte(rapport.compteurs.points), QStringLiteral("n = 10"));
    EXPECT_EQ(rapport.nb_retraces, 0);
    EXPECT_EQ(programme.etat.vue.dernier_trace, 10);
    // The character decoder refreshes every point whatever the replay flag.
    ASSERT_TRUE(decode(ligne("500")));
    EXPECT_EQ(texte(rapport.compteurs.points), QStringLiteral("n = 11"));
    EXPECT_EQ(rapport.nb_retraces, 1);
}

// ---- tracing time column ----

TEST_F(Decodeur_essai, ColonneHeureTracageDepuisT0) {
    // t0 is at index 2 while the first point is 1, so point 1 has an empty tracing column and the
    // label "---".
    programme.etat.indice_t0 = 2;
    programme.etat.heure_t0 = maintenant;
    ASSERT_TRUE(decode(ligne("500")));
    EXPECT_TRUE(derniere_ligne(programme).contains("26.09.2009 04:19:39\t\t 500.000"));
    EXPECT_EQ(texte(rapport.resultats.tracage), QStringLiteral("---"));
    struct Cas {
        qint64 secondes_depuis_t0;
        const char* heure_pc;
        const char* attendu;
    } cas[] = {{0, "01/05/2024 14:00:00", "00:00:00"},
               {3725, "01/05/2024 15:02:05", "01:02:05"},
               // Hours keep counting beyond a day.
               {25 * 3600, "02/05/2024 15:00:00", "25:00:00"},
               {171 * 3600 + 15 * 60, "08/05/2024 17:15:00", "171:15:00"}};
    // Each later point's tracing time is the PC clock minus heure_t0, written as hh:mm:ss: 3725 s
    // gives 01:02:05, and 25 hours give 25:00:00.
    for (const Cas& c : cas) {
        // maintenant drives the fixture clock, so the PC time column and its label move with it.
        maintenant = programme.etat.heure_t0.addSecs(c.secondes_depuis_t0);
        ASSERT_TRUE(decode(ligne("500")));
        EXPECT_EQ(colonnes(derniere_ligne(programme)).value(0), QByteArray(c.heure_pc));
        EXPECT_EQ(texte(rapport.valeurs.heure), QString::fromLatin1(c.heure_pc));
        EXPECT_EQ(colonnes(derniere_ligne(programme)).value(3), QByteArray(c.attendu));
        EXPECT_EQ(texte(rapport.resultats.tracage), QString::fromLatin1(c.attendu));
    }
}

TEST_F(Decodeur_essai, T0NonMarqueResteLigneDeBaseAuDelaDe32000Points) {
    // 39999 points with no t0 marked, so point 40000 still has an empty tracing column.
    programme.stock.remplace(std::vector<TMesure>(40000), 39999);
    ASSERT_TRUE(decode(ligne("500")));
    EXPECT_EQ(programme.stock.nb_mesures, 40000);
    EXPECT_EQ(colonnes(derniere_ligne(programme)).value(3), QByteArray());
    // t0 pressed before any point: every point is a tracing point.
    TProgramme neuf;
    neuf.multimetre_actif = programme.multimetre_actif;
    neuf.reglages = programme.reglages;
    neuf.horloge = programme.horloge;
    // Index 0 with heure_t0 5 s before the clock means the very first point already gets a tracing
    // time, "00:00:05".
    neuf.etat.indice_t0 = 0;
    neuf.etat.heure_t0 = maintenant.addSecs(-5);
    Rapport_essai r;
    ASSERT_TRUE(
        decode_enregistrement(neuf, r, TVariante_decodeur::caracteres, ligne("500"), contexte));
    EXPECT_EQ(colonnes(neuf.lignes.principales.last()).value(3), QByteArray("00:00:05"));
}

// ---- three probes ----

TEST_F(Decodeur_essai, TroisSondesAjoutentPhEtOxygene) {
    // The line carries pH 7.12 and Ox 95.3. With three probes on, the header gains "pH" and "Ox_%"
    // and the row gains two columns (8 instead of 6), written with the file's decimal sign. With
    // them off, the extra fields are ignored.
    const QString ligne_3s = QStringLiteral("Cond 512 \u00B5S/cm 22.9 \u00B0C pH 7.12 Ox 95.3 %");
    struct Cas {
        bool trois_sondes;
        int signe;
        QByteArray fin_entete;
        QByteArray fin_ligne;
        double ph, ox;
    } cas[] = {
        {false, 1, "temp\xE9rature", "\t 512.000\t22.9", std::nan(""), std::nan("")},
        {true, 1, "temp\xE9rature\tpH\tOx_%", "\t 512.000\t22.9\t7.12\t95.3", 7.12, 95.3},
        {true, 0, "temp\xE9rature\tpH\tOx_%", "\t 512,000\t22,9\t7,12\t95,3", 7.12, 95.3},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.fin_ligne.toStdString());
        TProgramme neuf;
        neuf.multimetre_actif = programme.multimetre_actif;
        neuf.reglages = programme.reglages;
        neuf.reglages.ph_ox_3sondes = c.trois_sondes;
        neuf.reglages.signe_decimal_fichier = c.signe;
        Rapport_essai r;
        TContexte_decodage ctx("04:19:39");
        ASSERT_TRUE(decode_enregistrement(neuf, r, TVariante_decodeur::caracteres, ligne_3s, ctx));
        EXPECT_TRUE(neuf.lignes.principales[0].endsWith(c.fin_entete));
        EXPECT_TRUE(neuf.lignes.principales[1].endsWith(c.fin_ligne));
        EXPECT_EQ(colonnes(neuf.lignes.principales[1]).size(), c.trois_sondes ? 8 : 6);
        // Without the three probes, pH and oxygen are no readings.
        if (c.trois_sondes) {
            EXPECT_DOUBLE_EQ(neuf.stock.point(1).ph, c.ph);
            EXPECT_DOUBLE_EQ(neuf.stock.point(1).ox, c.ox);
        } else {
            EXPECT_TRUE(std::isnan(neuf.stock.point(1).ph));
            EXPECT_TRUE(std::isnan(neuf.stock.point(1).ox));
        }
    }
}

// ---- demonstration ----

TEST_F(Decodeur_essai, DemonstrationCompteUneSecondeParPointEtTireePhOx) {
    programme.reglages.mode_demo = true;
    // In demonstration mode with 64 points, point 65's PC time is 65 seconds after midnight of the
    // clock's date, 00:01:05. Its pH and oxygen are drawn within 7.1–8.09 and 80–99.99.
    programme.stock.nb_mesures = 64;
    ASSERT_TRUE(decode(ligne("600")));
    EXPECT_EQ(colonnes(derniere_ligne(programme)).value(0), QByteArray("01/05/2024 00:01:05"));
    // The point keeps the row's time: the area is the one the saved rows give.
    EXPECT_EQ(point(65).texte_heure(), QByteArray("01/05/2024 00:01:05"));
    EXPECT_GE(point(65).ph, 7.1);
    EXPECT_LE(point(65).ph, 8.09 + 1e-9);
    EXPECT_GE(point(65).ox, 80.0);
    EXPECT_LE(point(65).ox, 99.99 + 1e-9);
    // The line decoder has no demonstration touches.
    ASSERT_TRUE(decode(ligne("600"), TVariante_decodeur::lignes));
    // Point 66 takes the clock's 14:00:00 and has no pH.
    EXPECT_EQ(colonnes(derniere_ligne(programme)).value(0), QByteArray("01/05/2024 14:00:00"));
    EXPECT_TRUE(std::isnan(point(66).ph));
}

// ---- interval check at point 12 ----

TEST_F(Decodeur_essai, ControleDesIntervallesAuPoint12) {
    // The clock stays fixed for points 1 to 11 and jumps by secondes_2_a_12 at point 12. The ten
    // intervals from point 2 to 12 therefore average secondes_2_a_12 / 10 s, compared with the
    // "intervalle" cell. 2 s gives 0.2 s against 1, and 50 s gives 5 s against 1: both have ratio
    // 5 and are shown. 10 s and 12 s stay silent. "0" or an unreadable cell counts as 1, and
    // demonstration mode shows no warning.
    struct Cas {
        const char* nom;
        TVariante_decodeur variante;
        bool demo;
        int secondes_2_a_12;
        QByteArray intervalle;
        const char* label7; // nullptr: not shown
    } cas[] = {
        {"trop_rapide", TVariante_decodeur::caracteres, false, 2, "1",
         "? rapport des intervalles   5"},
        {"trop_lent", TVariante_decodeur::lignes, false, 50, "1", "? rapport des intervalles   5"},
        {"conforme", TVariante_decodeur::lignes, false, 10, "1", nullptr},
        {"limite", TVariante_decodeur::lignes, false, 12, "1", nullptr},
        {"intervalle_0_vaut_1", TVariante_decodeur::lignes, false, 10, "0", nullptr},
        {"intervalle_illisible_vaut_1", TVariante_decodeur::lignes, false, 2, "1.2.3",
         "? rapport des intervalles   5"},
        {"demonstration", TVariante_decodeur::caracteres, true, 2, "1", nullptr},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        TProgramme neuf;
        neuf.multimetre_actif = programme.multimetre_actif;
        neuf.reglages = programme.reglages;
        neuf.reglages.mode_demo = c.demo;
        // The interval setting is read from row 1 of the table's "intervalle" column.
        neuf.tableau.fixe_cellule(neuf.tableau.colonne_par_titre("intervalle"), 1, c.intervalle);
        QDateTime horloge = maintenant;
        neuf.horloge = [&horloge] { return horloge; };
        Rapport_essai r;
        TContexte_decodage ctx("04:19:39");
        for (int n = 1; n <= 12; ++n) {
            if (n == 12) horloge = maintenant.addSecs(c.secondes_2_a_12);
            ASSERT_TRUE(decode_enregistrement(neuf, r, c.variante, ligne("500"), ctx));
        }
        if (!c.demo) {
            // Point 2 came at the unchanged clock, so its instant is maintenant in milliseconds.
            EXPECT_EQ(ctx.instant_point2, maintenant.toMSecsSinceEpoch());
        }
        if (c.label7) {
            // Shown with its text; an empty text hides it.
            EXPECT_EQ(texte(r.diagnostic.intervalles), QString::fromLatin1(c.label7));
            // The operator corrects "intervalle": the warning goes.
            const double mesure = c.secondes_2_a_12 / 10.0;
            neuf.tableau.fixe_cellule(neuf.tableau.colonne_par_titre("intervalle"), 1,
                                      QByteArray::number(mesure));
            verifie_intervalles(neuf, r);
            EXPECT_EQ(r.diagnostic.intervalles, QString());
        } else {
            EXPECT_TRUE(texte(r.diagnostic.intervalles).isEmpty());
        }
    }
}

// ---- axes follow the values ----

TEST_F(Decodeur_essai, LesAxesSuiventLesValeurs) {
    struct Cas {
        const char* valeur1;
        const char* valeur2;
        double y_max1, y_min1, graduation1;
        double y_max2, y_min2, graduation2;
        // One edit box that must show its new limit: of quantity q, limit or step.
        int q;
        // Pointer to the TAxe member (max, min or graduation) whose edit text the case checks,
        // read with .* on quantity q's axis.
        std::optional<QString> TAxe::*edit;
        const char* texte_edit;
    } cas[] = {
        // 700..750 by 50: 1234.6 climbs by 60 to 1240, rounded up to 1300.
        {"1234.6", "22.9", 1300, 700, 60, 30, 10, 5, 1, &TAxe::max, "1300"},
        // 650 steps down by 10 from 750.
        {"650", "22.9", 750, 650, 10, 30, 10, 5, 1, &TAxe::min, "650"},
        // Graduation 1000 first (980.1 rounded up), 10 700 rounded up to 11 000, then the
        // graduation of the new limits: 2000 (1030 rounded up).
        {"10501", "22.9", 11000, 700, 2000, 30, 10, 5, 1, &TAxe::graduation, "2000"},
        // 45 > 30: graduation 4, then 10 + 9 x 4 = 46.
        {"720", "45", 750, 700, 5, 46, 10, 4, 2, &TAxe::max, "46"},
        // -2.5 < 10: graduation 4 (3.25 rounded up), then 30 - 9 x 4 = -6.
        {"720", "-2.5", 750, 700, 5, 30, -6, 4, 2, &TAxe::min, "-6"},
    };
    // A reading inside its axis leaves it as it starts: 700–750 with graduation 5 for quantity 1,
    // and 10–30 with graduation 5 for quantity 2.
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.valeur1) + " / " + c.valeur2);
        TProgramme neuf;
        neuf.multimetre_actif = programme.multimetre_actif;
        neuf.reglages = programme.reglages;
        Rapport_essai r;
        TContexte_decodage ctx("04:19:39");
        ASSERT_TRUE(decode_enregistrement(neuf, r, TVariante_decodeur::caracteres,
                                          ligne(c.valeur1, "\xB5S/cm", c.valeur2), ctx));
        const TMultimetre& m = neuf.multimetre_actif;
        EXPECT_DOUBLE_EQ(m.y_max[1], c.y_max1);
        EXPECT_DOUBLE_EQ(m.y_min[1], c.y_min1);
        EXPECT_DOUBLE_EQ(m.y_graduation[1], c.graduation1);
        EXPECT_DOUBLE_EQ(m.y_max[2], c.y_max2);
        EXPECT_DOUBLE_EQ(m.y_min[2], c.y_min2);
        EXPECT_DOUBLE_EQ(m.y_graduation[2], c.graduation2);
        EXPECT_EQ(r.axes.y[size_t(c.q)].*c.edit, QString::fromLatin1(c.texte_edit));
    }
}

// ---- the instrument's clock during a live acquisition ----

TEST_F(Decodeur_essai, HorodatageDuMultimetreTraduitSurLHorlogeDuPC) {
    // The instrument's clock is wrong by decades (one real log was dated 2093): only the offset
    // measured at the first point matters. Arrivals and stamps in seconds from the first point;
    // -1: a time without a date, no stamp.
    struct Cas {
        const char* nom;
        std::vector<int> arrivees, horodatages, attendus;
    } cas[] = {
        // Records that waited in a buffer keep their true spacing.
        {"tampon", {0, 10, 20, 50, 50, 50}, {0, 10, 20, 30, 40, 50}, {0, 10, 20, 30, 40, 50}},
        // A source that sends faster than its stamps stays on the PC clock.
        {"horodatage_en_avance", {0, 1, 2, 3}, {0, 10, 20, 30}, {0, 1, 2, 3}},
        {"sans_horodatage", {0, 1, 2}, {-1, -1, -1}, {0, 1, 2}},
        // A stamp that does not move on is the previous record's.
        {"horodatage_fige", {0, 10, 20}, {0, 0, 0}, {0, 10, 20}},
        // More than a minute late: the arrival, and the offset measured again from it.
        {"retard_de_plus_d_une_minute", {0, 10, 100, 110}, {0, 10, 20, 30}, {0, 10, 100, 110}},
    };
    const QDateTime debut = maintenant;
    const QDateTime horloge_multimetre(QDate(2093, 5, 9), QTime(14, 28, 32));
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        SetUp();
        // Each case starts from an empty stock and state and a fresh context, so the offset is
        // measured again at its first point.
        reinitialise_acquisition(programme.stock, programme.etat);
        contexte = TContexte_decodage();
        for (size_t i = 0; i < c.arrivees.size(); ++i) {
            maintenant = debut.addSecs(c.arrivees[i]);
            // A stamp of -1 leaves only "04:19:39", a time with no date. Other stamps are the
            // instrument clock plus the stamp, written with date and seconds.
            contexte.texte_heure = c.horodatages[i] < 0
                                       ? QByteArray("04:19:39")
                                       : horloge_multimetre.addSecs(c.horodatages[i])
                                             .toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"))
                                             .toLatin1();
            ASSERT_TRUE(decode(ligne("500")));
            // The stored instant follows the stamp spacing when arrivals lag behind it, but stays
            // on arrival when the stamps run ahead. In "tampon", arrivals 50, 50, 50 with stamps
            // 30, 40, 50 keep 30, 40, 50. In "horodatage_en_avance", stamps 10, 20, 30 on arrivals
            // 1, 2, 3 keep 1, 2, 3.
            EXPECT_EQ(point(int(i) + 1).instant, debut.addSecs(c.attendus[i]).toMSecsSinceEpoch())
                << "point " << i + 1;
        }
    }
}
