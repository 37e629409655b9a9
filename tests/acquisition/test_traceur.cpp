// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "acquisition/traceur.h"
#include "outils_tests.h"
#include "test_decodeur_fixture.h"

namespace {
// One tracing point with a 10 s step and an excess of 100: 100 x (10 / 86400) x 36000.
constexpr double apport_10s = 100.0 * 10.0 / 86400.0 * 36000.0; // 416.67
} // namespace

// Worked cases: with points 1 to 150, k = 100 averages 51 to 150 = 100.5 and k = 60 averages 91 to
// 150 = 120.5; with 3 points all are used, giving 2; no points or k = 0 gives 0.
TEST(MoyenneDernieres, SurLesKDerniersPointsOuTousSIlEnManque) {
    TStock_mesures stock;
    stock.alloue_initial();
    for (int i = 1; i <= 150; ++i)
        stock.point(i).grandeur1 = i;
    struct Cas {
        int nb_points;
        int k;
        double attendu;
    } cas[] = {{150, 100, 100.5}, {150, 60, 120.5}, {3, 100, 2}, {0, 100, 0}, {150, 0, 0}};
    for (const Cas& c : cas) {
        // Only nb_mesures changes between cases, so the values filled once serve them all.
        stock.nb_mesures = c.nb_points;
        EXPECT_DOUBLE_EQ(moyenne_dernieres(stock, c.k), c.attendu)
            << c.nb_points << " points, k = " << c.k;
    }
}

class Traceur : public Decodeur_essai {
protected:
    // With facteur_aire at 1 and facteur " 1 ", the area is not scaled and the label shows x1.
    void SetUp() override {
        Decodeur_essai::SetUp();
        programme.etat.resultats.facteur_aire = 1;
        programme.reglages.facteur = " 1 ";
    }
    // Marks t0 before the next point, as the t0 button does.
    void marque_t0() {
        // nb_mesures + 1 is the index of the next point, so that point becomes the first tracing
        // point.
        programme.etat.indice_t0 = programme.stock.nb_mesures + 1;
        programme.etat.heure_t0 = maintenant;
    }
    double aire() const { return double(programme.etat.resultats.aire); }
};

TEST_F(Traceur, AireParPasDeDixSecondesEtLibelles) {
    decode_serie(3, "100", 10);
    EXPECT_EQ(aire(), 0);
    EXPECT_DOUBLE_EQ(double(programme.etat.resultats.base), 100);
    marque_t0();
    // Each point at 200 over a base of 100, 10 s after the one before, adds apport_10s, so after
    // point i the area is i x 416.67.
    for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(decode(ligne("200")));
        EXPECT_NEAR(aire(), i * apport_10s, 1e-9) << "point de traçage " << i;
        maintenant = maintenant.addSecs(10);
    }
    EXPECT_NEAR(apport_10s, 416.67, 0.005);
    EXPECT_DOUBLE_EQ(double(programme.etat.resultats.base), 100); // frozen at t0
    // 3 x 416.67 = 1250; dhMAX 100 is hMAX 200 less the base 100.
    EXPECT_EQ(texte(rapport.resultats.zero),
              QStringLiteral("base =   100    dhMAX =   100    hMAX =   200  "
                             "  aire[µS/cm.s]x1 = 1250,00000 "));
    // The last 60 values are three at 100 and three at 200, a mean of 150, less the base 100 gives
    // 50.
    EXPECT_EQ(texte(rapport.resultats.hauteur),
              QStringLiteral("(moy. des 60 der. val.) - base =     50,0 "));
}

TEST_F(Traceur, LibelleDeBaseSelonLesDecimalesEtLaLocale) {
    programme.reglages.nb_decimale_1 = "\xB5=2;F=3";
    Locale_temporaire en(QStringLiteral("en_US"));
    // Under en_US the labels use a decimal point, and the base shows two decimals here.
    ASSERT_TRUE(decode(ligne("600.5")));
    ASSERT_TRUE(decode(ligne("601.5")));
    EXPECT_EQ(texte(rapport.resultats.zero), QStringLiteral("base = 601.00    Hmax = 600.50 "));
    // Both points are within the last 60, mean 601, less the base 601 gives 0.0.
    EXPECT_EQ(texte(rapport.resultats.hauteur),
              QStringLiteral("(moy. des 60 der. val.) - base =      0.0 "));
}

// A baseline of equal values whose mean comes out a hair above them (0.1 is not exact in
// binary): the peak height, the area and the height above the baseline are zero, not "-0".
TEST_F(Traceur, ZeroSansSigneMoinsDansLesLibelles) {
    programme.reglages.nb_decimale_1 = "\xB5=4";
    decode_serie(3, "0.1", 10);
    // This holds the premise: were the mean exactly 0.1, no negative excess would arise and the
    // labels would prove nothing.
    ASSERT_GT(double(programme.etat.resultats.base), 0.1);
    marque_t0();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(decode(ligne("0.1")));
        maintenant = maintenant.addSecs(10);
    }
    // The area is truly below zero, so the " 0,00000" label shows the sign dropped, not a value
    // that was already zero.
    ASSERT_LT(aire(), 0);
    EXPECT_EQ(texte(rapport.resultats.zero),
              QStringLiteral("base = 0,1000    dhMAX = 0,0000    hMAX = "
                             "0,1000    aire[µS/cm.s]x1 =  0,00000 "));
    EXPECT_EQ(texte(rapport.resultats.hauteur),
              QStringLiteral("(moy. des 60 der. val.) - base =      0,0 "));
}

// Same second: no step, no contribution; 50 under a base of 100 for 10 s gives half of apport_10s,
// negative; 60 s at an excess of 100 gives six times apport_10s.
TEST_F(Traceur, ContributionsDesPointsDeTracage) {
    struct Cas {
        const char* nom;
        int pas_secondes;
        const char* valeur;
        double apport;
    } cas[] = {
        {"meme_seconde", 0, "200", 0},
        {"sous_la_base", 10, "50", -apport_10s / 2},
        {"une_minute", 60, "200", 6 * apport_10s},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // Resetting the programme and rerunning SetUp gives each case an empty test.
        programme = TProgramme();
        SetUp();
        decode_serie(2, "100", 10);
        marque_t0();
        ASSERT_TRUE(decode(ligne("100")));
        // Taken after the first tracing point, so only the second point's step and value are
        // measured.
        const double avant = aire();
        maintenant = maintenant.addSecs(c.pas_secondes);
        ASSERT_TRUE(decode(ligne(c.valeur)));
        EXPECT_NEAR(aire() - avant, c.apport, 1e-9);
    }
}

TEST_F(Traceur, T0AvantLePremierPointDonneUnPasNul) {
    // indice_t0 = 0 makes every point a tracing point; the first has no earlier point, so its step
    // is zero and the area stays 0.
    programme.etat.indice_t0 = 0;
    programme.etat.heure_t0 = maintenant;
    ASSERT_TRUE(decode(ligne("200")));
    EXPECT_EQ(aire(), 0);
    maintenant = maintenant.addSecs(10);
    ASSERT_TRUE(decode(ligne("200")));
    // No baseline was measured: the excess is the whole value.
    EXPECT_NEAR(aire(), 2 * apport_10s, 1e-9);
}

// A point at 200 over a base of 100 after a readable 10 s gap adds apport_10s; an empty or
// unreadable time on either point gives a zero step, never an exception.
TEST_F(Traceur, HeureIllisibleOuVideDonneUnPasNul) {
    struct Cas {
        const char* nom;
        const char* locale;
        QByteArray heure_precedente;
        QByteArray heure_courante;
        double apport;
    } cas[] = {
        {"lisible", "fr_FR", "01/05/2024 14:00:00", "01/05/2024 14:00:10", apport_10s},
        {"passage_de_minuit", "fr_FR", "01/05/2024 23:59:55", "02/05/2024 00:00:05", apport_10s},
        {"heures_sur_un_chiffre", "fr_FR", "01/05/2024 14:00:00", " 01/05/2024 14:0:10 ",
         apport_10s},
        {"precedente_vide", "fr_FR", "", "01/05/2024 14:00:10", 0},
        {"precedente_illisible", "fr_FR", "5/1/24 2:00:00 PM", "01/05/2024 14:00:10", 0},
        {"courante_illisible", "fr_FR", "01/05/2024 14:00:00", "pas une date", 0},
        {"date_illisible", "fr_FR", "01/05/2024 14:00:00", "32/05/2024 14:00:10", 0},
        {"heure_hors_limites", "fr_FR", "01/05/2024 14:00:00", "01/05/2024 24:00:10", 0},
        {"heure_sans_date", "fr_FR", "01/05/2024 14:00:00", " 14:00:10", 0},
        // The same texts under other regional settings than those that wrote them.
        {"autre_format_de_date", "en_US", "01/05/2024 14:00:00", "01/05/2024 14:00:10", 0},
        {"format_de_date_a_deux_chiffres", "en_US", "5/1/24 14:00:00", "5/1/24 14:00:10",
         apport_10s},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // The time text is read under this locale: fr_FR reads day first with four-digit years,
        // en_US its short form with two-digit years.
        Locale_temporaire locale(QString::fromLatin1(c.locale));
        TProgramme p;
        p.etat.resultats.facteur_aire = 1;
        p.etat.indice_t0 = 1;
        p.etat.resultats.base = 100;
        // No decimals, so the base label reads "100".
        p.etat.format.nb_decimales = "0";
        p.stock.nb_mesures = 2;
        // calcule_traceur is called on two hand-built points, so only their stored time texts set
        // the step.
        fixe_heure_lue(p.stock.point(1), c.heure_precedente);
        fixe_heure_lue(p.stock.point(2), c.heure_courante);
        p.stock.point(2).grandeur1 = 200;
        Rapport_essai r;
        EXPECT_NO_THROW(calcule_traceur(p, r));
        EXPECT_NEAR(double(p.etat.resultats.aire), c.apport, 1e-9);
        EXPECT_TRUE(
            texte_montre(r.resultats.zero).startsWith(QStringLiteral("base =   100    dhMAX")));
    }
}
