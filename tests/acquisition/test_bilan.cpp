// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>

#include "acquisition/bilan.h"
#include "acquisition/traceur.h"
#include "outils_tests.h"
#include "test_decodeur_fixture.h"
#include "util/cp1252.h"

namespace {

constexpr double pi = 3.14159265358979323846;

// A Gaussian breakthrough on a constant baseline: C(t) = C0 + A exp(-(t - tp)² / (2 s²)).
// Its closed forms: integral A s sqrt(2 pi), peak at tp, mean transit time tp.
struct Gaussienne {
    double c0, hauteur, temps_pic, largeur;
    double valeur(double t) const {
        const double x = (t - temps_pic) / largeur;
        return c0 + hauteur * std::exp(-x * x / 2);
    }
    double integrale() const { return hauteur * largeur * std::sqrt(2 * pi); }
};

double ecart_relatif(double mesure, double attendu) {
    return std::fabs(mesure - attendu) / std::fabs(attendu);
}

bool sans_nan_ni_infini(const QString& texte) {
    const QString t = texte.toLower();
    return !t.contains(QStringLiteral("nan")) && !t.contains(QStringLiteral("inf"));
}

} // namespace

class Bilan : public Decodeur_essai {
protected:
    void SetUp() override {
        Decodeur_essai::SetUp();
        programme.reglages.masse_sel = "1000";
        programme.reglages.facteur_k = "0.486";
    }
    void marque_t0() {
        programme.etat.indice_t0 = programme.stock.nb_mesures + 1;
        programme.etat.heure_t0 = maintenant;
    }
    // The curve from t0 for `duree` seconds, one point every `pas` seconds, written by the
    // instrument in `unite` (values divided by `diviseur`). `pendant` sees each tracing point.
    void injecte(const Gaussienne& g, int pas, int duree, const char* unite, double diviseur,
                 const std::function<void(double)>& pendant = {}) {
        for (int i = 0; i < 60; ++i) {
            ASSERT_TRUE(decode(ligne(g.c0 / diviseur, unite)));
            maintenant = maintenant.addSecs(pas);
        }
        marque_t0();
        for (int t = 0; t <= duree; t += pas) {
            ASSERT_TRUE(decode(ligne(g.valeur(t) / diviseur, unite)));
            if (pendant) pendant(t);
            maintenant = maintenant.addSecs(pas);
        }
    }
    static QString ligne(double valeur, const char* unite) {
        return Decodeur_essai::ligne(QByteArray::number(valeur, 'f', 6).constData(), unite);
    }
    TResultats_bilan resultats() const { return resultats_bilan(programme); }
};

TEST_F(Bilan, GaussienneConnueAUneEtDixSecondes) {
    const Gaussienne g{500, 150, 600, 90};
    struct Cas {
        const char* nom;
        int pas;
        const char* unite;
        double diviseur;   // mS/cm: the instrument writes a thousandth of the µS/cm value
        double tolerance;  // relative, on the integral, Q and the mean transit time
        double pic_a_pres; // s
    } cas[] = {
        {"une_seconde", 1, "\xB5S/cm", 1, 0.005, 0},
        {"dix_secondes", 10, "\xB5S/cm", 1, 0.005, 0},
        {"une_seconde_en_mS", 1, "mS/cm", 1000, 0.005, 0},
        {"sept_secondes", 7, "\xB5S/cm", 1, 0.005, 3.5},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        programme = TProgramme();
        SetUp();
        bool provisoire_au_pic = false;
        injecte(g, c.pas, 1800, c.unite, c.diviseur, [&](double t) {
            if (t >= g.temps_pic && t < g.temps_pic + c.pas)
                provisoire_au_pic = resultats().provisoire;
        });
        const TResultats_bilan r = resultats();
        ASSERT_TRUE(r.tracage);
        EXPECT_NEAR(r.base, g.c0, 1e-6);
        EXPECT_LT(ecart_relatif(r.integrale, g.integrale()), c.tolerance) << r.integrale;
        ASSERT_TRUE(r.debit_valide);
        const double debit = 1000 * 1000 / (0.486 * g.integrale());
        EXPECT_LT(ecart_relatif(r.debit, debit), c.tolerance) << r.debit << " L/s";
        ASSERT_TRUE(r.pic_valide);
        EXPECT_NEAR(r.temps_pic, g.temps_pic, c.pic_a_pres);
        EXPECT_NEAR(r.hauteur_pic, g.hauteur, g.hauteur * 0.005);
        ASSERT_TRUE(r.transit_valide);
        EXPECT_LT(ecart_relatif(r.temps_transit, g.temps_pic), c.tolerance) << r.temps_transit;
        // Provisional at the peak, complete once the curve is back on its baseline.
        EXPECT_TRUE(provisoire_au_pic);
        EXPECT_FALSE(r.provisoire);
        EXPECT_NEAR(r.part_restante, 0, 0.01);
        // The same sums from the store in one pass (a file loaded whole).
        const TCumul_bilan pas_a_pas = programme.etat.resultats.bilan.cumul;
        recalcule_bilan(programme);
        EXPECT_NEAR(double(programme.etat.resultats.bilan.cumul.integrale),
                    double(pas_a_pas.integrale), 1e-6);
        EXPECT_NEAR(double(programme.etat.resultats.bilan.cumul.moment), double(pas_a_pas.moment),
                    1e-3);
    }
}

TEST_F(Bilan, T0EntreDeuxPointsOuHorloge) {
    // Baseline points at 14:00:00, :10 and :20 (400), then 500 at :30 and :40. The integral
    // starts at t0, the excess at t0 read on the chord from the last baseline point.
    struct Cas {
        const char* nom;
        int t0_avant_le_point; // seconds before the first tracing point; < 0: no t0 time
        double integrale, temps_pic;
    } cas[] = {
        {"t0_au_milieu", 5, (50 + 100) / 2.0 * 5 + 1000, 5},
        {"t0_sur_le_point", 0, 1000, 0},
        // A t0 time before the last baseline point (a clock set since) is held at that point.
        {"t0_une_heure_avant", 3600, 500 + 1000, 10},
        {"sans_heure_de_t0", -1, 500 + 1000, 10},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        programme = TProgramme();
        SetUp();
        maintenant = QDateTime(QDate(2024, 5, 1), QTime(14, 0, 0));
        decode_serie(3, "400", 10);
        programme.etat.indice_t0 = 4;
        programme.etat.heure_t0 =
            c.t0_avant_le_point < 0 ? QDateTime() : maintenant.addSecs(-c.t0_avant_le_point);
        decode_serie(2, "500", 10);
        const TResultats_bilan r = resultats();
        EXPECT_DOUBLE_EQ(r.integrale, c.integrale);
        EXPECT_DOUBLE_EQ(r.temps_pic, c.temps_pic);
    }
}

TEST_F(Bilan, LigneDeResultatEnFrancais) {
    // A plateau of 100 above the baseline for 100 s: 1e4 µS/cm.s, Q = 1e6 / (0.5 x 1e4) = 200.
    programme.reglages.facteur_k = "0,5";
    decode_serie(3, "400", 10);
    marque_t0();
    EXPECT_EQ(texte(rapport.resultats.bilan), QString());
    for (int t = 0; t <= 100; t += 10) {
        ASSERT_TRUE(decode(Decodeur_essai::ligne("500")));
        maintenant = maintenant.addSecs(10);
    }
    // The first point is at t0. The current excess is the mean over the latest stretch of the
    // curve, still on the plateau: 100 % of the peak.
    EXPECT_EQ(texte(rapport.resultats.bilan),
              QStringLiteral("∫(C−C0)dt = 10000 µS/cm·s   Q = 200 L/s pour 1000 g\n"
                             "pic à t0+00:00:00   transit moyen t0+00:00:50   reste 100,0 % du "
                             "pic   PROVISOIRE"));
    // A large discharge is also given in m³/s; no mass, no discharge.
    programme.reglages.masse_sel = "6000";
    EXPECT_TRUE(texte_bilan(resultats()).contains(QStringLiteral("Q = 1200 L/s (1,20 m³/s)")));
    programme.reglages.masse_sel = "";
    EXPECT_FALSE(texte_bilan(resultats()).contains(QStringLiteral("Q =")));
    EXPECT_TRUE(texte_bilan(resultats()).contains(QStringLiteral("transit moyen")));
}

TEST_F(Bilan, SaisiesQuiNeDonnentPasDeDebit) {
    struct Cas {
        QByteArray masse, k;
        bool debit;
        const char* message_masse; // "" when none
        const char* message_k;
    } cas[] = {
        {"1000", "0.486", true, "", ""},
        {" 2,5 ", "0,5", true, "", ""},
        {"", "0.486", false, "", ""},
        {"0", "0.486", false, "masse de sel « 0 » doit être positif", ""},
        {"-5", "0.486", false, "masse de sel « -5 » doit être positif", ""},
        {"abc", "0.486", false, "masse de sel « abc » n'est pas un nombre", ""},
        {"1,2,3", "0.486", false, "masse de sel « 1,2,3 » n'est pas un nombre", ""},
        {"inf", "0.486", false, "masse de sel « inf » n'est pas un nombre", ""},
        {"1000", "0", false, "", "facteur k « 0 » doit être positif"},
        {"1000", "", false, "", "facteur k manquant"},
        {"1000", "nan", false, "", "facteur k « nan » n'est pas un nombre"},
        {"1e300", "1e-300", false, "", ""}, // an infinite quotient is no discharge
    };
    decode_serie(3, "400", 10);
    marque_t0();
    decode_serie(5, "500", 10);
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.masse.constData() + std::string(" / ") + c.k.constData());
        programme.reglages.masse_sel = c.masse;
        programme.reglages.facteur_k = c.k;
        const TResultats_bilan r = resultats();
        EXPECT_EQ(r.debit_valide, c.debit);
        EXPECT_TRUE(std::isfinite(r.debit));
        EXPECT_EQ(texte_bilan(r).contains(QStringLiteral("Q =")), c.debit);
        EXPECT_TRUE(sans_nan_ni_infini(texte_bilan(r)));
        // The message begins with the expected text; none expected, none given.
        const auto conforme = [](const QString& message, const char* attendu) {
            return *attendu ? message.startsWith(QString::fromUtf8(attendu)) : message.isEmpty();
        };
        EXPECT_TRUE(conforme(message_masse(c.masse), c.message_masse))
            << message_masse(c.masse).toStdString();
        EXPECT_TRUE(conforme(message_facteur_k(c.k), c.message_k))
            << message_facteur_k(c.k).toStdString();
        for (const QByteArray& l : lignes_fichier_bilan(programme))
            EXPECT_TRUE(sans_nan_ni_infini(depuis_1252(l))) << l.constData();
    }
}

TEST_F(Bilan, CourbesSansResultatPossible) {
    struct Cas {
        const char* nom;
        QList<const char*> valeurs; // tracing points, 10 s apart, baseline 400
        bool debit, transit, pic;
    } cas[] = {
        {"sous_la_base", {"390", "380", "390"}, false, false, false},
        {"sur_la_base", {"400", "400", "400"}, false, false, false},
        {"un_seul_point", {"450"}, false, false, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        programme = TProgramme();
        SetUp();
        decode_serie(3, "400", 10);
        marque_t0();
        for (const char* v : c.valeurs) {
            ASSERT_TRUE(decode(Decodeur_essai::ligne(v)));
            maintenant = maintenant.addSecs(10);
        }
        const TResultats_bilan r = resultats();
        EXPECT_EQ(r.debit_valide, c.debit);
        EXPECT_EQ(r.transit_valide, c.transit);
        EXPECT_EQ(r.pic_valide, c.pic);
        EXPECT_TRUE(r.provisoire);
        EXPECT_TRUE(sans_nan_ni_infini(texte(rapport.resultats.bilan)));
        for (const QByteArray& l : lignes_fichier_bilan(programme))
            EXPECT_TRUE(sans_nan_ni_infini(depuis_1252(l))) << l.constData();
    }
}

TEST_F(Bilan, BruitAvantLeTraceurNEstPasUneCourbeComplete) {
    // A noisy baseline (±2), then 200 tracing points of the same noise: the largest spike is no
    // peak, whatever the current excess.
    for (int i = 0; i < 100; ++i) {
        ASSERT_TRUE(decode(Decodeur_essai::ligne(i % 2 ? "402" : "398")));
        maintenant = maintenant.addSecs(1);
    }
    marque_t0();
    for (int i = 0; i < 200; ++i) {
        ASSERT_TRUE(decode(Decodeur_essai::ligne(i == 5 ? "403" : i % 2 ? "402" : "398")));
        maintenant = maintenant.addSecs(1);
    }
    EXPECT_TRUE(resultats().provisoire);
}

TEST_F(Bilan, PasDeDebitTantQueLePicResteDansLeBruit) {
    // Right after t0 the integral is the baseline's noise: a discharge from it would read
    // thousands of m³/s. "Q = —" until the peak stands 10 standard deviations and 1 % of the
    // baseline above it.
    struct Cas {
        const char* nom;
        double bruit; // the baseline 400 ± bruit, and the tracing points the same
        double exces; // of one tracing point
        bool debit;
    } cas[] = {
        {"bruit_seul", 2, 2.5, false},
        {"sous_dix_ecarts_types", 2, 15, false},
        {"pic_net", 2, 40, true},
        {"ligne_plate_sous_1_pourcent", 0, 3.9, false},
        {"ligne_plate_au_dessus_de_1_pourcent", 0, 4.5, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        reinitialise_acquisition(programme.stock, programme.etat);
        programme.lignes.efface();
        for (int i = 0; i < 100; ++i) {
            const double v = 400 + (i % 2 ? c.bruit : -c.bruit);
            ASSERT_TRUE(decode(Decodeur_essai::ligne(QByteArray::number(v, 'f', 1).constData())));
            maintenant = maintenant.addSecs(1);
        }
        marque_t0();
        for (int i = 0; i < 30; ++i) {
            const double v = 400 + (i == 10 ? c.exces : i % 2 ? c.bruit : -c.bruit);
            ASSERT_TRUE(decode(Decodeur_essai::ligne(QByteArray::number(v, 'f', 1).constData())));
            maintenant = maintenant.addSecs(1);
        }
        const TResultats_bilan r = resultats();
        ASSERT_GT(r.integrale, 0);
        EXPECT_EQ(r.debit_valide, c.debit);
        const QString ligne = texte_bilan(r);
        EXPECT_EQ(ligne.contains(QStringLiteral("Q = —")), !c.debit) << ligne.toStdString();
        EXPECT_EQ(ligne.contains(QStringLiteral(" L/s")), c.debit) << ligne.toStdString();
        for (const QByteArray& l : lignes_fichier_bilan(programme)) {
            if (l.startsWith("d\xE9"
                             "bit\t")) {
                EXPECT_EQ(l.split('\t').value(1).isEmpty(), !c.debit);
            }
        }
    }
}

// A stream gauging by salt dilution, as a worked example gives it: 900 g, k = 0.7 mg/L per
// µS/cm, the conductivity read every 30 s for 8 minutes from the injection.
const double jaugeage_30s[] = {125, 125, 125, 125, 250, 417, 369, 274, 202,
                               163, 145, 135, 130, 128, 127, 126, 126};

class Fin_de_courbe : public Bilan {
protected:
    // Background readings, t0 pressed with the first reading of the wave, then the wave: the
    // readings at `pas` seconds, linear between those of the worked example, up to `fin` s.
    void jauge(int pas, int fin, const std::function<double(int)>& valeur) {
        programme.reglages.masse_sel = "900";
        programme.reglages.facteur_k = "0.7";
        for (int i = 0; i < 10; ++i) {
            ASSERT_TRUE(decode(ligne(valeur(-1), "\xB5S/cm")));
            maintenant = maintenant.addSecs(pas);
        }
        for (int t = 0; t <= fin; t += pas) {
            ASSERT_TRUE(decode(ligne(valeur(t), "\xB5S/cm")));
            if (t == 0) marque_t0_bouton();
            if (!resultats().provisoire && complete_a < 0) complete_a = t;
            maintenant = maintenant.addSecs(pas);
        }
    }
    void marque_t0_bouton() {
        programme.etat.indice_t0 = programme.stock.nb_mesures;
        programme.etat.heure_t0 = maintenant;
    }
    static double exemple(int t) {
        if (t < 0) return 125;
        const int i = t / 30;
        if (i >= 16) return 126;
        const double f = (t - i * 30) / 30.0;
        return jaugeage_30s[i] + f * (jaugeage_30s[i + 1] - jaugeage_30s[i]);
    }
    int complete_a = -1; // first time after t0 the curve read complete
};

TEST_F(Fin_de_courbe, ExempleDeJaugeageAuSelCompletEtExact) {
    jauge(30, 480, exemple);
    const TResultats_bilan r = resultats();
    // A plain trapezoid over the readings' excesses.
    double integrale = 0;
    for (int i = 0; i + 1 < 17; ++i)
        integrale += ((jaugeage_30s[i] - 125) + (jaugeage_30s[i + 1] - 125)) / 2 * 30;
    EXPECT_DOUBLE_EQ(integrale, 28995);
    EXPECT_NEAR(r.integrale, integrale, 1e-9);
    EXPECT_NEAR(r.debit, 900.0 * 1000 / (0.7 * integrale), 1e-9);
    EXPECT_NEAR(r.temps_pic, 150, 1e-9);
    // The last 5 % of 8 minutes is under one interval: the last interval, at 126 throughout.
    EXPECT_NEAR(r.part_restante, 1.0 / 292 * 100, 1e-9);
    EXPECT_FALSE(r.provisoire);
    EXPECT_TRUE(texte_bilan(r).endsWith(QStringLiteral("courbe complète")));
    // The operator's own indicator keeps its 60 values.
    EXPECT_EQ(texte(rapport.resultats.hauteur),
              QStringLiteral("(moy. des 60 der. val.) - base = ") +
                  regional::format_fixe(moyenne_dernieres(programme.stock, 60) - 125, 8, 1) +
                  QLatin1Char(' '));
}

TEST_F(Fin_de_courbe, MemeVerdictAChaqueIntervalle) {
    struct Cas {
        int pas;
    } cas[] = {{1}, {10}, {30}};
    int reference = -1;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.pas);
        reinitialise_acquisition(programme.stock, programme.etat);
        programme.lignes.efface();
        complete_a = -1;
        jauge(c.pas, 720, exemple);
        ASSERT_GE(complete_a, 0);
        if (reference < 0) reference = complete_a;
        // Complete at the same time of the curve, within one interval of its sampling.
        EXPECT_NEAR(complete_a, reference, c.pas);
    }
}

TEST_F(Fin_de_courbe, CourbeCoupeeOuBruitSansTraceur) {
    struct Cas {
        const char* nom;
        int pas;
        int fin;
        std::function<double(int)> valeur;
        double part; // expected remaining share, % of the peak (< 0: not checked)
    } cas[] = {
        // Stopped at 4 minutes, on the way down.
        {"coupee_a_4_minutes", 30, 240, exemple, -1},
        // Noise (±1) and one spike within it: no peak, whatever the current excess.
        {"pointe_de_bruit_1s", 1, 300,
         [](int t) { return t == 60 ? 128.0
                            : t % 2 ? 126.0
                                    : 124.0; }, -1},
        {"pointe_de_bruit_30s", 30, 300,
         [](int t) { return t == 60        ? 128.0
                            : (t / 30) % 2 ? 126.0
                                           : 124.0; }, -1},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        reinitialise_acquisition(programme.stock, programme.etat);
        programme.lignes.efface();
        complete_a = -1;
        jauge(c.pas, c.fin, c.valeur);
        const TResultats_bilan r = resultats();
        EXPECT_TRUE(r.provisoire);
        EXPECT_EQ(complete_a, -1);
        EXPECT_TRUE(texte_bilan(r).endsWith(QStringLiteral("PROVISOIRE")));
    }
    // The cut curve tells how much is left: the mean over its last interval (210 to 240 s).
    // (The rule of the 60 latest values said 12.3 % for the whole example.)
    reinitialise_acquisition(programme.stock, programme.etat);
    programme.lignes.efface();
    jauge(30, 240, exemple);
    EXPECT_NEAR(resultats().part_restante, ((274 + 202) / 2.0 - 125) / 292 * 100, 1e-9);
}

TEST(BilanDirect, PointRemplaceCompteUneSeuleFois) {
    // In line mode a record that carries its own time replaces the latest point: the sums
    // take its new value, not both.
    TProgramme p;
    p.etat.indice_t0 = 2;
    p.etat.resultats.base = 100;
    const char* heures[] = {"", "01/05/2024 14:00:00", "01/05/2024 14:00:10",
                            "01/05/2024 14:00:20"};
    for (int i = 1; i <= 3; ++i) {
        fixe_heure_lue(p.stock.point(i), heures[i]);
        p.stock.point(i).grandeur1 = 100;
    }
    Locale_temporaire fr(QStringLiteral("fr_FR"));
    p.stock.nb_mesures = 2;
    calcule_bilan(p, 2);
    p.stock.nb_mesures = 3;
    p.stock.point(3).grandeur1 = 300;
    calcule_bilan(p, 3);
    p.stock.point(3).grandeur1 = 200;
    calcule_bilan(p, 3);
    // No time for t0: it is taken at the last baseline point. Points 1 and 2 have no excess,
    // point 3 ten seconds later 100: 500 µS/cm.s.
    EXPECT_DOUBLE_EQ(double(p.etat.resultats.bilan.cumul.integrale), 500);
    EXPECT_DOUBLE_EQ(p.etat.resultats.bilan.cumul.pic, 100);
    EXPECT_EQ(p.etat.resultats.bilan.cumul.nb_points, 2);
}

TEST(BilanDirect, PicInfimeNeDonnePasDePartInfinie) {
    // Found by fuzzing: a peak of 1e-308 over which the current excess overflows the share.
    Locale_temporaire fr(QStringLiteral("fr_FR"));
    TProgramme p;
    p.etat.indice_t0 = 1;
    p.stock.nb_mesures = 2;
    fixe_heure_lue(p.stock.point(1), "01/05/2024 14:00:00");
    fixe_heure_lue(p.stock.point(2), "01/05/2024 14:00:10");
    p.stock.point(1).grandeur1 = p.stock.point(2).grandeur1 = 1e-308;
    calcule_bilan(p, 1);
    calcule_bilan(p, 2);
    const TResultats_bilan r = resultats_bilan(p);
    EXPECT_TRUE(r.pic_valide);
    // The current excess is a mean of excesses taken into the peak: never above it.
    EXPECT_TRUE(std::isfinite(r.part_restante));
    EXPECT_LE(r.part_restante, 100);
    EXPECT_TRUE(sans_nan_ni_infini(texte_bilan(r)));
}

TEST(BilanDirect, LectureDesSaisies) {
    struct Cas {
        const char* texte;
        TEtat_saisie etat;
        double valeur;
    } cas[] = {
        {"1000", TEtat_saisie::valide, 1000}, {" 2,5 ", TEtat_saisie::valide, 2.5},
        {"2.5", TEtat_saisie::valide, 2.5},   {"1e3", TEtat_saisie::valide, 1000},
        {"", TEtat_saisie::vide, 0},          {"   ", TEtat_saisie::vide, 0},
        {"abc", TEtat_saisie::illisible, 0},  {"1,2,3", TEtat_saisie::illisible, 0},
        {"inf", TEtat_saisie::illisible, 0},  {"nan", TEtat_saisie::illisible, 0},
        {"0", TEtat_saisie::non_positif, 0},  {"-3", TEtat_saisie::non_positif, -3},
    };
    for (const Cas& c : cas) {
        const TSaisie s = lit_saisie_positive(c.texte);
        EXPECT_EQ(s.etat, c.etat) << c.texte;
        if (c.etat != TEtat_saisie::illisible) {
            EXPECT_DOUBLE_EQ(s.valeur, c.valeur) << c.texte;
        }
    }
}

TEST(BilanDirect, NomDuFichierBilan) {
    struct Cas {
        QString enregistrement, bilan;
    } cas[] = {
        {QStringLiteral("/d/2024-05-01 14H05'30 Forage1 1250_enreg_318µS.txt"),
         QStringLiteral("/d/2024-05-01 14H05'30 Forage1 1250_enreg_318µS_bilan.txt")},
        {QStringLiteral("sortie.TXT"), QStringLiteral("sortie_bilan.txt")},
        {QStringLiteral("/d/sortie"), QStringLiteral("/d/sortie_bilan.txt")},
        {QStringLiteral("/d.txt/essai.csv"), QStringLiteral("/d.txt/essai.csv_bilan.txt")},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(chemin_fichier_bilan(c.enregistrement), c.bilan);
}
