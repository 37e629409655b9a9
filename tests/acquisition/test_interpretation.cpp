// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "acquisition/bilan.h"
#include "acquisition/etalonnage.h"
#include "outils_tests.h"
#include "test_decodeur_fixture.h"
#include "util/cp1252.h"

namespace {

constexpr double pi = 3.14159265358979323846;

bool sans_nan_ni_infini(const QString& texte) {
    const QString t = texte.toLower();
    return !t.contains(QStringLiteral("nan")) && !t.contains(QStringLiteral("inf"));
}

QByteArray nombre(double x) {
    return QByteArray::number(x, 'g', 17);
}

// A calibration from numbers: V0, cs and (volume, conductivity) rows.
TEtalonnage etalonnage(double v0, double cs,
                       const std::vector<std::pair<double, double>>& rangees) {
    TEtalonnage e;
    e.volume_initial = nombre(v0);
    e.concentration = nombre(cs);
    for (const auto& [v, ec] : rangees)
        e.rangees << TRangee_etalonnage{nombre(v), nombre(ec)};
    return e;
}

} // namespace

TEST(Etalonnage, DroiteExacteEtMesuresBruitees) {
    // Exactly on a line through the origin: k exact, R² = 1, no half-width.
    const double v0 = 1.5, cs = 20, k = 0.4875, ec0 = 212.3;
    std::vector<std::pair<double, double>> exacte{{0, ec0}};
    for (double v : {1.0, 2.0, 4.0, 8.0})
        exacte.push_back({v, ec0 + cs * v / (v0 + v / 1000) / k});
    const TResultat_etalonnage r = calcule_etalonnage(etalonnage(v0, cs, exacte));
    ASSERT_TRUE(r.valide) << r.message.toStdString();
    EXPECT_NEAR(r.k, k, 1e-12);
    EXPECT_NEAR(r.r2, 1, 1e-12);
    EXPECT_NEAR(r.demi_largeur, 0, 1e-9);
    EXPECT_EQ(r.nb_additions, 4);

    // Read conductivities off the line by a few µS/cm: the fit and its spread worked out here
    // term by term, with Student's t(0.975, 4) of the tables, 2.776.
    const double lus[] = {0, 47.2, 101.9, 198.8, 418.0, 822.5};
    const double volumes[] = {0, 1, 2, 4, 8, 16};
    std::vector<std::pair<double, double>> bruitee;
    for (int i = 0; i < 6; ++i)
        bruitee.push_back({volumes[i], 150 + lus[i]});
    double sxy = 0, sxx = 0, syy = 0;
    std::vector<double> c, x;
    for (int i = 1; i < 6; ++i) {
        c.push_back(cs * volumes[i] / (v0 + volumes[i] / 1000));
        x.push_back(lus[i]);
        sxy += c.back() * x.back();
        sxx += x.back() * x.back();
        syy += c.back() * c.back();
    }
    const double pente = sxy / sxx;
    double residus = 0;
    for (size_t i = 0; i < c.size(); ++i)
        residus += (c[i] - pente * x[i]) * (c[i] - pente * x[i]);
    const TResultat_etalonnage b = calcule_etalonnage(etalonnage(v0, cs, bruitee));
    ASSERT_TRUE(b.valide) << b.message.toStdString();
    EXPECT_NEAR(b.k, pente, 1e-12);
    EXPECT_NEAR(b.demi_largeur, 2.776 * std::sqrt(residus / 4 / sxx), 2e-4 * b.demi_largeur);
    EXPECT_NEAR(b.r2, 1 - residus / syy, 1e-12);
    EXPECT_GT(b.demi_largeur, 0);
    EXPECT_LT(b.r2, 1);
}

TEST(Etalonnage, QuantilesDeStudent) {
    // Tabulated values: the table's ends and the expansion beyond it.
    struct Cas {
        int ddl;
        double t;
    } cas[] = {{1, 12.706}, {2, 4.303},   {10, 2.228},  {30, 2.042},
               {60, 2.000}, {120, 1.980}, {1000, 1.962}};
    for (const Cas& c : cas)
        EXPECT_NEAR(quantile_student_975(c.ddl), c.t, 6e-4) << c.ddl;
    // No break between the table and the expansion.
    EXPECT_LT(quantile_student_975(31), quantile_student_975(30));
    EXPECT_GT(quantile_student_975(31), quantile_student_975(32));
}

TEST(Etalonnage, SaisiesQuiNeDonnentPasDeK) {
    const auto rangees = [](std::initializer_list<std::pair<const char*, const char*>> l) {
        QList<TRangee_etalonnage> r;
        for (const auto& [v, ec] : l)
            r << TRangee_etalonnage{v, ec};
        return r;
    };
    struct Cas {
        const char* nom;
        TEtalonnage e;
        const char* message;
    } cas[] = {
        {"une_addition", {"1", "10", rangees({{"0", "200"}, {"2", "240"}})}, "au moins deux"},
        {"conductivite_qui_baisse",
         {"1", "10", rangees({{"0", "200"}, {"2", "240"}, {"4", "239"}})},
         "ligne 3 : la conductivité ne croît pas"},
        {"volume_qui_baisse",
         {"1", "10", rangees({{"0", "200"}, {"2", "240"}, {"1", "280"}})},
         "ligne 3 : le volume cumulé doit croître"},
        {"premiere_ligne_pas_a_zero",
         {"1", "10", rangees({{"1", "200"}, {"2", "240"}, {"3", "280"}})},
         "ligne 1 : la première ligne"},
        {"v0_nul",
         {"0", "10", rangees({{"0", "200"}, {"2", "240"}, {"4", "280"}})},
         "volume initial V0 « 0 » doit être positif"},
        {"cs_illisible",
         {"1", "dix", rangees({{"0", "200"}, {"2", "240"}, {"4", "280"}})},
         "concentration de la solution « dix » n'est pas un nombre"},
        {"cs_manquante",
         {"1", "", rangees({{"0", "200"}, {"2", "240"}, {"4", "280"}})},
         "concentration de la solution manquant"},
        {"conductivite_illisible",
         {"1", "10", rangees({{"0", "200"}, {"2", "OFL"}, {"4", "280"}})},
         "ligne 2 : conductivité « OFL » illisible"},
        {"volume_negatif",
         {"1", "10", rangees({{"0", "200"}, {"-2", "240"}, {"4", "280"}})},
         "ligne 2 : volume ajouté « -2 »"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const TResultat_etalonnage r = calcule_etalonnage(c.e);
        EXPECT_FALSE(r.valide);
        EXPECT_TRUE(r.message.contains(QString::fromUtf8(c.message))) << r.message.toStdString();
        EXPECT_TRUE(std::isfinite(r.k));
    }
    // An empty last row (being typed) is no row; decimal commas read.
    const TResultat_etalonnage r = calcule_etalonnage(
        {"1,0", "10", rangees({{"0", "200,0"}, {"2", "240,5"}, {"4", "281"}, {"", ""}})});
    EXPECT_TRUE(r.valide) << r.message.toStdString();
    EXPECT_EQ(r.nb_additions, 2);
}

TEST(Etalonnage, FichiersEtLigneDeReglages) {
    struct Cas {
        const char* nom;
        QByteArray octets;
    } cas[] = {
        {"utf8_tabulations_point",
         "volume initial (L)\t1.5\nconcentration de la solution (g/L)\t20\n"
         "volume ajout\xC3\xA9 (mL)\tconductivit\xC3\xA9 (\xC2\xB5S/cm)\n0\t212.3\n1\t240.5\n"
         "2\t268.1\n"},
        {"1252_points_virgules_virgule",
         "volume initial (L);1,5\r\nconcentration de la solution (g/L);20\r\n"
         "volume ajout\xE9 (mL);conductivit\xE9 (\xB5S/cm)\r\n0;212,3\r\n1;240,5\r\n2;268,1\r\n"},
        {"sans_titres_de_colonnes",
         "volume initial (L)\t1,5\r\nconcentration de la solution (g/L)\t20\r\n\r\n0\t212,3\r\n"
         "1\t240,5\r\n2\t268,1\r\n"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        TEtalonnage e;
        QString erreur;
        ASSERT_TRUE(lit_texte_etalonnage(c.octets, e, erreur)) << erreur.toStdString();
        const TResultat_etalonnage r = calcule_etalonnage(e);
        ASSERT_TRUE(r.valide) << r.message.toStdString();
        EXPECT_EQ(r.nb_additions, 2);
        const double c1 = 20 * 1 / (1.5 + 0.001), c2 = 20 * 2 / (1.5 + 0.002);
        const double x1 = 240.5 - 212.3, x2 = 268.1 - 212.3;
        EXPECT_NEAR(r.k, (c1 * x1 + c2 * x2) / (x1 * x1 + x2 * x2), 1e-12);
        // Written and read again, and through the settings line: the same k.
        for (const char signe : {',', '.'}) {
            QByteArray texte;
            for (const QByteArray& l : lignes_fichier_etalonnage(e, signe))
                texte += l + "\r\n";
            TEtalonnage relu;
            ASSERT_TRUE(lit_texte_etalonnage(texte, relu, erreur)) << erreur.toStdString();
            EXPECT_DOUBLE_EQ(calcule_etalonnage(relu).k, r.k);
        }
        EXPECT_EQ(etalonnage_de_ligne(etalonnage_en_ligne(e)), e);
    }
    TEtalonnage e;
    QString erreur;
    EXPECT_FALSE(lit_texte_etalonnage("volume initial (L)\t1\nconcentration (g/L)\t20\n0\t200\n"
                                      "1\tabc\n",
                                      e, erreur));
    EXPECT_TRUE(erreur.startsWith(QStringLiteral("ligne 4 :"))) << erreur.toStdString();
    EXPECT_FALSE(lit_texte_etalonnage("volume initial (L)\n", e, erreur));
    EXPECT_FALSE(lit_fichier_etalonnage(QStringLiteral("/nulle/part.txt"), e, erreur));
    EXPECT_EQ(chemin_fichier_etalonnage(QStringLiteral("/d/essai.txt")),
              QStringLiteral("/d/essai_etalonnage.txt"));
}

// A tracer test read by the decoder: a baseline, t0, a curve, one reading every `pas` seconds.
class Interpretation : public Decodeur_essai {
protected:
    void SetUp() override {
        Decodeur_essai::SetUp();
        programme.reglages.masse_sel = "1000";
        programme.reglages.facteur_k = "0.5";
    }
    // `base(i)` for the 100 baseline readings (i from 0), t0, then `courbe(t)` from t = 0 to
    // `duree`; quantity 2 (the temperature) `temperature`.
    void essai(const std::function<double(int)>& base, const std::function<double(double)>& courbe,
               int pas, int duree, const char* temperature = "22.9") {
        for (int i = 0; i < 100; ++i) {
            ASSERT_TRUE(decode(ligne(nombre(base(i)).constData(), "\xB5S/cm", temperature)));
            maintenant = maintenant.addSecs(pas);
        }
        programme.etat.indice_t0 = programme.stock.nb_mesures + 1;
        programme.etat.heure_t0 = maintenant;
        for (int t = 0; t <= duree; t += pas) {
            ASSERT_TRUE(decode(ligne(nombre(courbe(t)).constData(), "\xB5S/cm", temperature)));
            maintenant = maintenant.addSecs(pas);
        }
    }
    TResultats_bilan resultats() const { return resultats_bilan(programme); }
    // The summary line of that name (and unit), its value as a number; NaN when empty.
    double valeur_ligne(const char* nom, const char* unite = nullptr) const {
        for (const QByteArray& l : lignes_fichier_bilan(programme)) {
            const QList<QByteArray> champs = l.split('\t');
            if (champs.size() != 3 || depuis_1252(champs[0]) != QString::fromUtf8(nom)) continue;
            if (unite && depuis_1252(champs[2]) != QString::fromUtf8(unite)) continue;
            if (champs[1].isEmpty()) return std::nan("");
            return QByteArray(champs[1]).replace(',', '.').toDouble();
        }
        ADD_FAILURE() << "pas de ligne " << nom;
        return std::nan("");
    }
};

TEST_F(Interpretation, MomentsDUneGaussienne) {
    // C = 500 + A exp(-(t - tp)² / (2 s²)) after t0: mean transit tp, variance s²; the baseline
    // alternates 500 ± b, so its standard deviation is b and the first arrival is the first
    // whole second where the excess passes 3 b: tp - s sqrt(2 ln(A / 3b)), rounded up.
    const double a = 150, tp = 600, s = 90, b = 2;
    const auto gauss = [&](double t) {
        return 500 + a * std::exp(-(t - tp) * (t - tp) / (2 * s * s));
    };
    programme.reglages.distance = "120";
    essai([&](int i) { return i % 2 ? 500 + b : 500 - b; }, gauss, 1, 1800);
    const TResultats_bilan r = resultats();
    ASSERT_TRUE(r.transit_valide);
    EXPECT_NEAR(r.temps_transit, tp, 1e-3);
    ASSERT_TRUE(r.variance_valide);
    EXPECT_NEAR(r.variance, s * s, 0.5);
    EXPECT_NEAR(r.ecart_type, s, 0.01);
    ASSERT_TRUE(r.arrivee_valide);
    EXPECT_DOUBLE_EQ(r.temps_arrivee, std::ceil(tp - s * std::sqrt(2 * std::log(a / (3 * b)))));
    // With 120 m: v = x / tp, Pe = 2 tp² / s², alpha = x / Pe.
    ASSERT_TRUE(r.vitesse_valide);
    EXPECT_NEAR(r.vitesse, 120 / tp, 1e-6);
    ASSERT_TRUE(r.peclet_valide);
    EXPECT_NEAR(r.peclet, 2 * tp * tp / (s * s), 1e-3);
    EXPECT_NEAR(r.dispersivite, 120 * s * s / (2 * tp * tp), 1e-5);
    // The summary lines give the same.
    EXPECT_NEAR(valeur_ligne("variance du temps de transit"), s * s, 0.5);
    EXPECT_NEAR(valeur_ligne("nombre de Péclet"), r.peclet, 1e-3);
    EXPECT_NEAR(valeur_ligne("première arrivée après t0"), r.temps_arrivee, 0.05);

    // A known discharge equal to the one measured: all the salt came by.
    programme.reglages.debit_connu = nombre(r.debit);
    EXPECT_NEAR(resultats().restitution, 100, 1e-9);
    programme.reglages.debit_connu = nombre(r.debit / 2);
    EXPECT_NEAR(valeur_ligne("taux de restitution"), 50, 0.005);

    // The uncertainty of Q: 5.6 % for k, 0.5 % for the mass, the baseline's noise b over the
    // 1800 s of the test (100 baseline readings; each reading weighs 1 s, the two ends 0.5 s),
    // no drift (C1 = C0): the parts in quadrature.
    ASSERT_FALSE(r.provisoire);
    ASSERT_TRUE(r.base_finale_valide);
    EXPECT_NEAR(r.base_finale, 500, 1e-9);
    const double u_a = 2 * b * std::sqrt(1800.0 * 1800 / 100 + 1799 + 2 * 0.25) / r.integrale;
    EXPECT_NEAR(r.part_integrale, u_a, 1e-9);
    ASSERT_TRUE(r.incertitude_valide);
    const double relative = std::sqrt(0.056 * 0.056 + u_a * u_a + 0.005 * 0.005);
    EXPECT_NEAR(r.incertitude_relative, 100 * relative, 1e-9);
    EXPECT_NEAR(valeur_ligne("incertitude du débit (95 %)", "L/s"), r.debit * relative, 1e-4);
}

TEST_F(Interpretation, ParcoursDeDixSecondesEtPointeIsolee) {
    // The same curve at 10 s, with a lone spike of 5 over the noise (b = 1) at 100 s: no arrival
    // (three readings in a row are one); the moments are those of the curve and the spike,
    // worked out from their own areas (a spike weighs 5 x 10 s).
    const double a = 150, tp = 600, s = 90, pointe = 5;
    essai([](int i) { return i % 2 ? 501.0 : 499.0; },
          [&](double t) {
              return (t == 100 ? 500 + pointe : 500) +
                     a * std::exp(-(t - tp) * (t - tp) / (2 * s * s));
          },
          10, 1800);
    const TResultats_bilan r = resultats();
    const double g = a * s * std::sqrt(2 * pi), p = pointe * 10;
    const double m0 = g + p, m1 = tp * g + 100 * p, m2 = (s * s + tp * tp) * g + 100 * 100 * p;
    EXPECT_NEAR(r.temps_transit, m1 / m0, 0.05);
    EXPECT_NEAR(r.variance, m2 / m0 - (m1 / m0) * (m1 / m0), 0.005 * s * s);
    ASSERT_TRUE(r.arrivee_valide);
    EXPECT_DOUBLE_EQ(r.temps_arrivee,
                     10 * std::ceil((tp - s * std::sqrt(2 * std::log(a / 3))) / 10));
}

TEST_F(Interpretation, DeriveLineaireRetrouveeParLaLigneDeBaseFinale) {
    // The conductivity drifts by d a second all through the test. C0 (the mean of the 100
    // readings before t0) is d x 50.5 s below the drift at t0; the integral above C0 counts the
    // drift as tracer. The line from C0 at t0 to C1 (the mean of the 60 last readings) at the
    // last reading takes it away.
    const double d = 0.001, a = 150, tp = 600, s = 90, duree = 1800;
    const auto derive = [&](double t) { return 500 + d * t; }; // t after t0
    essai([&](int i) { return derive(i - 100); },
          [&](double t) { return derive(t) + a * std::exp(-(t - tp) * (t - tp) / (2 * s * s)); }, 1,
          int(duree));
    const TResultats_bilan r = resultats();
    const double vraie = a * s * std::sqrt(2 * pi);
    ASSERT_FALSE(r.provisoire);
    ASSERT_TRUE(r.base_finale_valide);
    // C0 and C1 as the means of their readings, worked out here.
    double c1 = 0;
    for (int t = int(duree) - 59; t <= int(duree); ++t)
        c1 += derive(t) + a * std::exp(-(t - tp) * (t - tp) / (2 * s * s));
    c1 /= 60;
    EXPECT_NEAR(r.base, derive(-50.5), 1e-9);
    EXPECT_NEAR(r.base_finale, c1, 1e-9);
    EXPECT_NEAR(r.integrale_avant_apres, r.integrale - (c1 - r.base) * duree / 2, 1e-6);
    // Before: the drift counts as tracer (about 5 %); after: within the 0.3 % that the two
    // means' offsets from the drift leave.
    EXPECT_GT(r.integrale / vraie - 1, 0.04);
    EXPECT_LT(std::fabs(r.integrale_avant_apres / vraie - 1), 0.003);
    ASSERT_TRUE(r.debit_avant_apres_valide);
    EXPECT_NEAR(r.debit_avant_apres, 1000 * 1000 / (0.5 * r.integrale_avant_apres), 1e-9);
    // The main window gives both discharges; the result line of the runner and the picture
    // keep theirs.
    EXPECT_TRUE(texte_bilan_deux_lignes(r).contains(QStringLiteral("(base avant/après : ")));
    EXPECT_FALSE(texte_bilan(r).contains(QStringLiteral("avant/après")));
    // The difference between the two integrals enters the uncertainty of Q.
    const double ecart = r.integrale - r.integrale_avant_apres;
    EXPECT_GE(r.part_integrale, 2 * ecart / std::sqrt(3.0) / r.integrale);
}

TEST_F(Interpretation, CompensationDeTemperature) {
    // At 15 °C with 2 %/°C a meter without compensation reads 0.8 x EC25. With the option the
    // results are those of EC25; the points keep the values as read.
    const double a = 150, tp = 600, s = 90;
    const auto ec25 = [&](double t) {
        return 500 + a * std::exp(-(t - tp) * (t - tp) / (2 * s * s));
    };
    struct Cas {
        const char* nom;
        bool compensation;
        QByteArray coefficient;
        double facteur; // of the integral of EC25
        bool resultat;
    } cas[] = {
        {"sans", false, "2.0", 0.8, true},        {"avec", true, "2.0", 1, true},
        {"avec_virgule", true, "2,0", 1, true},   {"coefficient_illisible", true, "deux", 0, false},
        {"coefficient_nul", true, "0", 0, false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        reinitialise_acquisition(programme.stock, programme.etat);
        programme.lignes.efface();
        programme.reglages.compensation_temperature = c.compensation;
        programme.reglages.coefficient_temperature = c.coefficient;
        essai([&](int) { return 0.8 * 500; }, [&](double t) { return 0.8 * ec25(t); }, 10, 1800,
              "15.0");
        EXPECT_DOUBLE_EQ(programme.stock.point(programme.stock.nb_mesures).grandeur1,
                         0.8 * ec25(1800));
        const TResultats_bilan r = resultats();
        EXPECT_EQ(r.tracage, c.resultat);
        if (c.resultat) {
            EXPECT_NEAR(r.integrale, c.facteur * a * s * std::sqrt(2 * pi), 1);
            EXPECT_NEAR(r.base, c.facteur * 500, 1e-9);
        }
        for (const QByteArray& l : lignes_fichier_bilan(programme))
            EXPECT_TRUE(sans_nan_ni_infini(depuis_1252(l))) << l.constData();
        EXPECT_EQ(message_coefficient_temperature(c.coefficient).isEmpty(), c.resultat);
    }
    // A temperature that the linear law cannot take is no value.
    EXPECT_TRUE(std::isnan(conductivite_resultats(500, -40, 2.0)));
    EXPECT_DOUBLE_EQ(conductivite_resultats(500, std::nan(""), 0), 500);
}

TEST_F(Interpretation, EtalonnageValideDonneKEtSonIncertitude) {
    // A validated calibration replaces the k typed; its half-width replaces the 5.6 %.
    essai([](int) { return 400.0; },
          [](double t) { return 400 + 100 * std::exp(-(t - 300) * (t - 300) / 5000.0); }, 5, 1500);
    std::vector<std::pair<double, double>> rangees{
        {0, 200}, {1, 240.9}, {2, 282.5}, {3, 321.0}, {4, 363.3}};
    programme.reglages.etalonnage = etalonnage(1, 10, rangees);
    programme.reglages.etalonnage_utilise = true;
    const TResultat_etalonnage e = calcule_etalonnage(programme.reglages.etalonnage);
    ASSERT_TRUE(e.valide);
    const TResultats_bilan r = resultats();
    ASSERT_TRUE(r.debit_valide);
    EXPECT_NEAR(r.debit, 1000 * 1000 / (e.k * r.integrale), 1e-9);
    EXPECT_DOUBLE_EQ(r.part_k, e.demi_largeur / e.k);
    EXPECT_NEAR(valeur_ligne("k étalonné"), e.k, 5e-6);
    EXPECT_NEAR(valeur_ligne("facteur k"), e.k, 5e-5);
    EXPECT_NEAR(valeur_ligne("R² de l'étalonnage"), e.r2, 5e-6);
    EXPECT_EQ(valeur_ligne("additions d'étalonnage"), 4);
    // A validated calibration that gives no k: no discharge, not the typed k.
    rangees[3].second = 250;
    programme.reglages.etalonnage = etalonnage(1, 10, rangees);
    EXPECT_FALSE(resultats().debit_valide);
    EXPECT_TRUE(std::isnan(valeur_ligne("k étalonné")));
    programme.reglages.etalonnage_utilise = false;
    EXPECT_NEAR(resultats().debit, 1000 * 1000 / (0.5 * r.integrale), 1e-9);
}

TEST_F(Interpretation, SaisiesQuiNeDonnentPasDeResultat) {
    essai([](int i) { return i % 2 ? 401.0 : 399.0; },
          [](double t) { return 400 + 100 * std::exp(-(t - 300) * (t - 300) / 5000.0); }, 5, 1500);
    struct Cas {
        QByteArray distance, debit, incertitude;
        bool vitesse, restitution, incertitude_q;
        const char* message; // of the first bad entry, "" when none
    } cas[] = {
        {"50", "10", "0.5", true, true, true, ""},
        {"", "", "0", false, false, true, ""},
        {"0", "10", "0.5", false, true, true, "distance « 0 » doit être positif"},
        {"-3", "-1", "0.5", false, false, true, "distance « -3 » doit être positif"},
        {"abc", "inf", "0.5", false, false, true, "distance « abc » n'est pas un nombre"},
        {"1e-300", "1e300", "", true, true, false, ""},
        {"50", "10", "-1", true, true, false, "incertitude de la masse « -1 » ne peut être"},
        {"50", "nan", "x", true, false, false, "débit connu « nan » n'est pas un nombre"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.distance.constData() + std::string(" / ") + c.debit.constData());
        programme.reglages.distance = c.distance;
        programme.reglages.debit_connu = c.debit;
        programme.reglages.incertitude_masse = c.incertitude;
        const TResultats_bilan r = resultats();
        EXPECT_EQ(r.vitesse_valide, c.vitesse);
        EXPECT_EQ(r.restitution_valide, c.restitution);
        EXPECT_EQ(r.incertitude_valide, c.incertitude_q);
        QStringList messages{message_distance(c.distance), message_debit_connu(c.debit),
                             message_incertitude_masse(c.incertitude)};
        messages.removeAll(QString());
        if (*c.message)
            EXPECT_TRUE(messages.value(0).startsWith(QString::fromUtf8(c.message)))
                << messages.join('|').toStdString();
        else
            EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
        EXPECT_TRUE(sans_nan_ni_infini(texte_bilan_deux_lignes(r)));
        for (const QByteArray& l : lignes_fichier_bilan(programme))
            EXPECT_TRUE(sans_nan_ni_infini(depuis_1252(l))) << l.constData();
    }
}
