// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QByteArray>
#include <cmath>
#include <functional>
#include <vector>

#include "trace/paquets_graphes.h"

namespace {

// A store of n points whose time is "d hh:mm:ss" with the point index as seconds, and whose
// four values come from `valeur(i, graphe)`.
TStock_mesures stock_de(std::int32_t n, const std::function<double(int, int)>& valeur) {
    // Slot 0 stays a default point so that point i sits at index i; the store counts points from
    // 1, as the later `stock.point(2)` and the loops over 1..n show.
    std::vector<TMesure> v(static_cast<size_t>(n) + 1);
    for (std::int32_t i = 1; i <= n; ++i) {
        TMesure& p = v[static_cast<size_t>(i)];
        // Seconds come from the index, for example i = 3725 gives 3725 / 3600 = 1 hour, 3725 / 60
        // % 60 = 2 minutes and 3725 % 60 = 5 seconds, so "01:02:05"; hours wrap at 24 and the date
        // never changes.
        p.fixe_heure(QByteArrayLiteral("13/12/2026 ") +
                     QByteArray::number(i / 3600 % 24).rightJustified(2, '0') + ':' +
                     QByteArray::number(i / 60 % 60).rightJustified(2, '0') + ':' +
                     QByteArray::number(i % 60).rightJustified(2, '0'));
        // Graph indices 0 to 3 map to grandeur1, grandeur2, ph and ox, so graph 2 is the pH chart
        // used by the packet-value test.
        p.grandeur1 = valeur(i, 0);
        p.grandeur2 = valeur(i, 1);
        p.ph = valeur(i, 2);
        p.ox = valeur(i, 3);
    }
    TStock_mesures stock;
    // The vector holds n + 1 slots, but the store is told it has n measures.
    stock.remplace(std::move(v), n);
    return stock;
}

double valeur_test(int i, int graphe) {
    // Gives each graph its own, non-monotonic series, for example i = 9 and graph 1 gives 9 * 2 +
    // (9 % 7) * 0.25 - 1 = 17.5, so a packet's minimum, maximum, mean and last differ.
    return i * (graphe + 1) + (i % 7) * 0.25 - graphe;
}

// Only the x of each point is kept, in chart order, so two charts can be compared by their
// abscissas with one vector equality.
std::vector<std::int32_t> abscisses(const TPoints_graphes& g) {
    std::vector<std::int32_t> x;
    for (const TPoint_graphe& p : g.points)
        x.push_back(p.x);
    return x;
}

// The store grows point by point and every point reaches the charts, as during an acquisition.
void acquiert(TPoints_graphes& g, TStock_mesures& complet, std::int32_t jusqua,
              std::vector<TPoints_graphes::TEffet>* effets = nullptr) {
    const std::int32_t total = complet.nb_mesures;
    for (std::int32_t n = 1; n <= jusqua; ++n) {
        // One more point becomes visible before each `ajoute_point`, so the charts see the store
        // grow exactly as it would during an acquisition.
        complet.nb_mesures = n;
        const auto effet = g.ajoute_point(complet);
        // Effects are stored in call order, so index n - 1 holds the effect of the n-th point.
        if (effets) effets->push_back(effet);
    }
    // Afterwards the store reports its whole content again, or `jusqua` points if that is more.
    complet.nb_mesures = std::max(total, jusqua);
}

// ---- the packet value ----

struct CasPaquet {
    const char* nom;
    // Point k of the chart is `valeurs[k - 1]`, because `stock_de` passes indices from 1.
    std::vector<double> valeurs; // points 1.. of the pH chart
    // `fin` is the last point of the packet and `facteur` is F: the packet is the F + 1 points
    // ending at `fin`, cut at point 1, for example fin = 2 and F = 5 averages only 7.2 and 7.1,
    // giving 7.15.
    std::int32_t fin, facteur;
    TCalcul_paquet calcul;
    double attendu;
};

TEST(PaquetsGraphes, ValeurDUnPaquet) {
    const std::vector<CasPaquet> cas = {
        {"minimum de 7.2, 7.1, 7.3", {7.2, 7.1, 7.3}, 3, 2, TCalcul_paquet::minimum, 7.1},
        {"maximum de 7.2, 7.1, 7.3", {7.2, 7.1, 7.3}, 3, 2, TCalcul_paquet::maximum, 7.3},
        {"moyenne de trois", {7.2, 7.1, 7.3}, 3, 2, TCalcul_paquet::moyenne, (7.2 + 7.1 + 7.3) / 3},
        {"dernier du paquet", {7.2, 7.1, 7.3}, 3, 2, TCalcul_paquet::dernier, 7.3},
        {"F = 0 : le point seul", {7.2, 7.1, 7.3}, 2, 0, TCalcul_paquet::moyenne, 7.1},
        {"paquet coupé au point 1", {7.2, 7.1, 7.3}, 2, 5, TCalcul_paquet::moyenne, 7.15},
        {"valeurs négatives", {-3, -1, -2}, 3, 2, TCalcul_paquet::maximum, -1},
        {"seulement les F + 1 derniers", {1, 100, 2, 3}, 4, 1, TCalcul_paquet::maximum, 3},
    };
    for (const CasPaquet& c : cas) {
        const TStock_mesures stock =
            stock_de(static_cast<std::int32_t>(c.valeurs.size()),
                     [&](int i, int) { return c.valeurs[static_cast<size_t>(i - 1)]; });
        // The last argument 2 selects the pH chart, the only one filled from `valeurs` that the
        // cases check.
        EXPECT_DOUBLE_EQ(valeur_paquet(stock, c.fin, c.facteur, c.calcul, 2), c.attendu) << c.nom;
    }
}

// ---- rebuild and the point-by-point feeding ----

struct CasReconstruction {
    const char* nom;
    int item;
    TCalcul_paquet calcul;
    std::int32_t n;
    std::int32_t facteur;
    size_t nb_points;
    std::int32_t premier_x, dernier_x;
    const char* texte_points;
    const char* texte_paquet;
};

TEST(PaquetsGraphes, ReconstructionSelonLesOptions) {
    // In every case F is n divided by the level N, in integers, and a point is emitted per full
    // packet of F + 1, for example N = 100 and n = 250 give F = 2, so 250 / 3 = 83 points at x =
    // 3, 6, ..., 249, and point 250 is not drawn.
    const std::vector<CasReconstruction> cas = {
        {"« 100 » avec 99 points", 1, TCalcul_paquet::dernier, 99, 0, 99, 1, 99, "100 points",
         "0 points par calcul"},
        {"« 100 » avec 100 points", 1, TCalcul_paquet::dernier, 100, 1, 50, 2, 100, "100 points",
         "1 points par calcul"},
        {"« 100 » à n = 250", 1, TCalcul_paquet::dernier, 250, 2, 83, 3, 249, "100 points",
         "2 points par calcul"},
        {"« 100 » à n = 300", 1, TCalcul_paquet::dernier, 300, 3, 75, 4, 300, "100 points",
         "3 points par calcul"},
        {"« 2 000 » avec 5000 points", 2, TCalcul_paquet::moyenne, 5000, 2, 1666, 3, 4998,
         "2000 points", "2 points par calcul"},
        {"« tous »", 0, TCalcul_paquet::maximum, 5000, 1, 5000, 1, 5000, "tous les 5000 points",
         "point par point"},
        {"« 100 000 » sous N", 5, TCalcul_paquet::dernier, 5000, 0, 5000, 1, 5000, "100000 points",
         "0 points par calcul"},
        {"« 38 400 » au-delà", 4, TCalcul_paquet::minimum, 80000, 2, 26666, 3, 79998,
         "38400 points", "2 points par calcul"},
        {"aucun point", 3, TCalcul_paquet::dernier, 0, 0, 0, 0, 0, "5000 points",
         "0 points par calcul"},
    };
    for (const CasReconstruction& c : cas) {
        const TStock_mesures stock = stock_de(c.n, valeur_test);
        TPoints_graphes g;
        g.choisit_points(c.item);
        g.calcul = c.calcul;
        g.reconstruit(stock);
        EXPECT_EQ(g.facteur_paquet, c.facteur) << c.nom;
        ASSERT_EQ(g.points.size(), c.nb_points) << c.nom;
        if (c.nb_points) {
            EXPECT_EQ(g.points.front().x, c.premier_x) << c.nom;
            EXPECT_EQ(g.points.back().x, c.dernier_x) << c.nom;
        }
        EXPECT_EQ(g.texte_points(c.n), QString::fromUtf8(c.texte_points)) << c.nom;
        EXPECT_EQ(g.texte_paquet(), QString::fromUtf8(c.texte_paquet)) << c.nom;
        // Each stored point must equal a direct packet computation ending at its own x, with F
        // taken as 0 when `tous()` holds, even though `facteur_paquet` still shows 1 in the « tous
        // » case.
        for (const TPoint_graphe& p : g.points) {
            for (int k = 0; k < nb_graphes; ++k)
                ASSERT_DOUBLE_EQ(p.y[k],
                                 valeur_paquet(stock, p.x, g.tous() ? 0 : c.facteur, c.calcul, k))
                    << c.nom << " x " << p.x;
        }
    }
}

TEST(PaquetsGraphes, MoyenneDeTroisEtiqueteeAuTroisieme) {
    // « 2 000 » and « moyenne » over 5000 points: the mean of points 1..3, labelled with the
    // time of point 3.
    const TStock_mesures stock = stock_de(5000, valeur_test);
    TPoints_graphes g;
    g.choisit_points(2);
    g.calcul = TCalcul_paquet::moyenne;
    g.reconstruit(stock);
    // N = 2000 over 5000 points gives F = 2, so the second packet covers points 4, 5 and 6 and
    // sits at x = 6.
    ASSERT_GE(g.points.size(), 2u);
    const TPoint_graphe& p = g.points[1];
    EXPECT_EQ(p.x, 6);
    EXPECT_DOUBLE_EQ(p.y[0], (valeur_test(4, 0) + valeur_test(5, 0) + valeur_test(6, 0)) / 3);
    const QByteArray texte = texte_points_graphes(g, stock);
    // The text line of a packet starts with its x and the time of that same point, here point 3.
    EXPECT_TRUE(texte.startsWith("3\t13/12/2026 00:00:03\t")) << texte.left(80).constData();
}

// Fed point by point, the charts hold what a rebuild over the same points gives, and they are
// rebuilt exactly when n passes a multiple of N.
TEST(PaquetsGraphes, PointParPointCommeUneReconstruction) {
    struct Cas {
        int item;
        TCalcul_paquet calcul;
        std::int32_t n;
    };
    const std::vector<Cas> cas = {{1, TCalcul_paquet::dernier, 1234},
                                  {1, TCalcul_paquet::moyenne, 999},
                                  {2, TCalcul_paquet::minimum, 6001},
                                  {0, TCalcul_paquet::maximum, 321}};
    for (const Cas& c : cas) {
        TStock_mesures stock = stock_de(c.n, valeur_test);
        TPoints_graphes suivi;
        suivi.choisit_points(c.item);
        suivi.calcul = c.calcul;
        std::vector<TPoints_graphes::TEffet> effets;
        acquiert(suivi, stock, c.n, &effets);
        // The copy keeps the options and the points; rebuilding it over the same store gives the
        // reference that feeding one point at a time must match, values and y bounds included.
        TPoints_graphes refait = suivi;
        refait.reconstruit(stock);
        EXPECT_EQ(abscisses(suivi), abscisses(refait)) << "item " << c.item;
        for (size_t i = 0; i < suivi.points.size(); ++i)
            ASSERT_EQ(suivi.points[i].y, refait.points[i].y) << "item " << c.item << " i " << i;
        EXPECT_EQ(suivi.y_min, refait.y_min);
        EXPECT_EQ(suivi.y_max, refait.y_max);
        for (std::int32_t n = 1; n <= c.n; ++n) {
            // A rebuild is expected at the first point and at each multiple of N, never in « tous
            // » (item 0), for example item 1 up to n = 1234 rebuilds at 1, 100, 200, ..., 1200.
            const bool reconstruit_attendu =
                c.item > 0 && (n == 1 || n % niveaux_points_par_graphe[c.item] == 0);
            EXPECT_EQ(effets[static_cast<size_t>(n - 1)] == TPoints_graphes::TEffet::reconstruit,
                      reconstruit_attendu)
                << "item " << c.item << " n " << n;
        }
    }
}

TEST(PaquetsGraphes, LeCentiemePointReconstruitEnPaquetsDeDeux) {
    TStock_mesures stock = stock_de(100, valeur_test);
    TPoints_graphes g;
    g.choisit_points(1);
    acquiert(g, stock, 99);
    // Below N = 100, F stays 0, so each of the 99 points is its own packet.
    EXPECT_EQ(g.facteur_paquet, 0);
    EXPECT_EQ(g.points.size(), 99u);
    stock.nb_mesures = 100;
    // The 100th point makes F = 1 and rebuilds into 50 packets of two, at x = 2, 4, ..., 100.
    EXPECT_EQ(g.ajoute_point(stock), TPoints_graphes::TEffet::reconstruit);
    EXPECT_EQ(g.facteur_paquet, 1);
    ASSERT_EQ(g.points.size(), 50u);
    for (size_t i = 0; i < g.points.size(); ++i)
        EXPECT_EQ(g.points[i].x, 2 * (int(i) + 1));
}

TEST(PaquetsGraphes, RetourATousRemetChaquePoint) {
    TStock_mesures stock = stock_de(450, valeur_test);
    TPoints_graphes g;
    g.choisit_points(1);
    g.reconstruit(stock);
    // With N = 100, 450 points give F = 450 / 100 = 4, so there are 450 / 5 = 90 packets.
    EXPECT_EQ(g.points.size(), 90u); // F = 4: packets of 5
    g.choisit_points(0);
    EXPECT_EQ(g.niveau_points, 100); // N stays for the next choice
    g.reconstruit(stock);
    ASSERT_EQ(g.points.size(), 450u);
    // Index 7 is point 8, since point 1 sits at index 0, and its value is the raw one, with no
    // packet.
    EXPECT_EQ(g.points[7].x, 8);
    EXPECT_EQ(g.points[7].y[3], valeur_test(8, 3));
}

// A new acquisition empties the charts: the old points do not stay under the new ones, in
// "tous" as in packets whose F does not change (F = 0 before and after).
TEST(PaquetsGraphes, NouvelleAcquisitionSurChartsVides) {
    // Item 5 (N = 100000) keeps F = 0 for both 40 and 3 points, so only `vide` can drop the old
    // points.
    for (int item : {0, 5}) {
        TStock_mesures ancien = stock_de(40, [](int, int) { return 500.0; });
        TPoints_graphes g;
        g.choisit_points(item);
        acquiert(g, ancien, 40);
        g.vide();
        TStock_mesures nouveau = stock_de(3, [](int i, int) { return double(i); });
        acquiert(g, nouveau, 3);
        EXPECT_EQ(abscisses(g), (std::vector<std::int32_t>{1, 2, 3})) << "item " << item;
        // A maximum of 3 shows that the old 500 values no longer count in the y bounds.
        EXPECT_EQ(g.y_max[0], 3.0) << "item " << item;
    }
}

// A record file loaded behind the charts, then continued: the next point rebuilds them from the
// loaded store rather than adding it after the points of the previous test.
TEST(PaquetsGraphes, FichierRechargePuisContinue) {
    for (int item : {0, 1}) {
        TStock_mesures ancien = stock_de(250, [](int, int) { return 500.0; });
        TPoints_graphes g;
        g.choisit_points(item);
        acquiert(g, ancien, 250);
        TStock_mesures charge = stock_de(261, [](int i, int) { return double(i); });
        // The two counts stand for the loaded file and then for one more acquired point; the store
        // grows past the 250 points the charts hold, with other values.
        charge.nb_mesures = 260; // the loaded file
        charge.nb_mesures = 261; // the first point of the continued acquisition
        // Adding a point must rebuild from the loaded store, and the y maximum of 261 shows the
        // old 500 values are gone.
        EXPECT_EQ(g.ajoute_point(charge), TPoints_graphes::TEffet::reconstruit) << item;
        TPoints_graphes refait = g;
        refait.reconstruit(charge);
        EXPECT_EQ(abscisses(g), abscisses(refait)) << item;
        EXPECT_EQ(g.y_max[0], 261.0) << item;
    }
}

TEST(PaquetsGraphes, TexteDesPointsAuPlusCourt) {
    TStock_mesures stock = stock_de(2, [](int i, int graphe) {
        // Each value comes out in its shortest text that reads back exactly, so 0.1 + 0.2 keeps
        // all its digits while -0.0001 and 1e21 come out in exponent form.
        const double valeurs[2][4] = {{1234.5, 22.9, 7.15, 0.1 + 0.2}, {-0.0001, 1e21, 7, 80}};
        return valeurs[i - 1][graphe];
    });
    stock.point(2).fixe_heure("13/12/2026 00:00:02 \xE9t\xE9"); // Windows-1252 'été'
    TPoints_graphes g;
    // With no `choisit_points` call, the two points come out one each, at x = 1 and x = 2.
    g.reconstruit(stock);
    EXPECT_EQ(texte_points_graphes(g, stock).toStdString(),
              QByteArray("1\t13/12/2026 00:00:01\t1234.5\t22.9\t7.15\t0.30000000000000004\n"
                         "2\t13/12/2026 00:00:02 \xC3\xA9t\xC3\xA9\t-1e-04\t1e+21\t7\t80\n")
                  .toStdString());
}

// ---- the points handed to the screen ----

TEST(PaquetsGraphes, PointsEcranGardentLImage) {
    // Few points: all of them, with one neighbour outside each side of the range.
    std::vector<TPoint_graphe> peu;
    for (int i = 1; i <= 10; ++i)
        peu.push_back({i, {double(i), 0, 0, 0}});
    // Graph 0 between x = 3 and x = 6 gives those four points plus one neighbour on each side, 2
    // and 7, so six points, each with y equal to its x.
    const QList<QPointF> p = points_ecran(peu, 0, 3, 6, 100);
    ASSERT_EQ(p.size(), 6);
    EXPECT_EQ(p.front(), QPointF(2, 2));
    EXPECT_EQ(p.back(), QPointF(7, 7));
    EXPECT_TRUE(points_ecran({}, 0, 0, 10, 100).isEmpty());

    // Many points: each column keeps its first, lowest, highest and last point, in x order.
    std::vector<TPoint_graphe> beaucoup;
    for (int i = 1; i <= 100000; ++i)
        beaucoup.push_back({i, {0, std::sin(i * 0.001) + ((i % 997) == 0 ? 5 : 0), 0, 0}});
    const int colonnes = 500;
    const QList<QPointF> r = points_ecran(beaucoup, 1, 1, 100000, colonnes);
    // At most four points per column, plus a small margin for the points around the range.
    EXPECT_LE(r.size(), 4 * colonnes + 8);
    // Strictly rising x means no column repeats a point, even when its first point is also its
    // lowest or highest.
    for (qsizetype i = 1; i < r.size(); ++i)
        ASSERT_LT(r[i - 1].x(), r[i].x());
    // Every spike survives, and the lowest and highest values are those of all the points.
    int pics = 0;
    double bas = 1e9;
    for (const QPointF& q : r) {
        pics += q.y() > 4;
        bas = std::min(bas, q.y());
    }
    EXPECT_EQ(pics, 100000 / 997);
    double vrai_bas = 1e9;
    for (const TPoint_graphe& q : beaucoup)
        vrai_bas = std::min(vrai_bas, q.y[1]);
    EXPECT_DOUBLE_EQ(bas, vrai_bas);
    // The first and last input points survive, so the line reaches both ends of the range.
    EXPECT_EQ(r.front().x(), 1);
    EXPECT_EQ(r.back().x(), 100000);
}

} // namespace
