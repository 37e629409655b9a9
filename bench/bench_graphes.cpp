// SPDX-License-Identifier: GPL-3.0-or-later
// The four charts of a three-probe meter over a long acquisition: the rebuild that runs each
// time n passes a multiple of N (and at every opening of the window), the cost of one new point,
// and what the window costs to repaint with many points per chart.
#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QLineSeries>
#include <QPainter>
#include <cmath>
#include <memory>

#include "graphes/fenetre_graphes.h"
#include "graphes/vue_graphe.h"
#include "trace/paquets_graphes.h"
#include "util/regional.h"

namespace {

constexpr int largeur = 1696;
constexpr int hauteur = 754;

// n points of a breakthrough curve with noisy pH and oxygen, one a second.
std::unique_ptr<TProgramme> acquisition(std::int32_t n) {
    auto p = std::make_unique<TProgramme>();
    std::vector<TMesure> points(size_t(n) + 1);
    for (std::int32_t i = 1; i <= n; ++i) {
        const double x = double(i) / n;
        TMesure& m = points[size_t(i)];
        const QByteArray heure = "13/12/2026 " +
                                 QByteArray::number(i / 3600 % 24).rightJustified(2, '0') + ':' +
                                 QByteArray::number(i / 60 % 60).rightJustified(2, '0') + ':' +
                                 QByteArray::number(i % 60).rightJustified(2, '0');
        m.fixe_heure(heure);
        m.grandeur1 = 705 + 60 * std::exp(-std::pow((x - 0.6) / 0.1, 2)) + 3 * std::sin(i * 0.05);
        m.grandeur2 = 14 + 2 * std::sin(x * 6);
        m.ph = 7.1 + (std::int64_t(i) * 7919 % 100) / 100.0;
        m.ox = 80 + (std::int64_t(i) * 104729 % 2000) / 100.0;
    }
    p->stock.remplace(std::move(points), n);
    return p;
}

TProgramme& million() {
    static const auto p = acquisition(1000000);
    return *p;
}

// The rebuild over 1,000,000 points for an item of "points par graphe" and a "calcul".
void BM_reconstruction(benchmark::State& etat) {
    const TProgramme& p = million();
    TPoints_graphes g;
    g.choisit_points(int(etat.range(0)));
    g.calcul = static_cast<TCalcul_paquet>(etat.range(1));
    for (auto _ : etat) {
        g.reconstruit(p.stock);
        benchmark::DoNotOptimize(g.points.data());
    }
    etat.counters["points_par_graphe"] = double(g.points.size());
}
BENCHMARK(BM_reconstruction)
    ->ArgsProduct({{5, 1, 0}, {0, 1, 2, 3}})
    ->ArgNames({"item", "calcul"})
    ->Unit(benchmark::kMillisecond);

// One new point in "tous" after a million: the same small work whatever the length.
void BM_ajout_point_tous(benchmark::State& etat) {
    TProgramme& p = million();
    const std::int32_t total = p.stock.nb_mesures;
    std::int32_t n = total - 100000;
    p.stock.nb_mesures = n;
    TPoints_graphes g;
    g.reconstruit(p.stock);
    for (auto _ : etat) {
        if (++n > total) {
            // Back to 900,000 points, as the charts held them then (points 1 to n).
            etat.PauseTiming();
            n = total - 100000;
            g.points.resize(size_t(n));
            ++n;
            etat.ResumeTiming();
        }
        p.stock.nb_mesures = n;
        if (g.ajoute_point(p.stock) != TPoints_graphes::TEffet::point_ajoute)
            etat.SkipWithError("the charts were rebuilt");
    }
    p.stock.nb_mesures = total;
}
BENCHMARK(BM_ajout_point_tous);

// The points one chart hands to the screen from 1,000,000 plotted points ("tous").
void BM_points_ecran(benchmark::State& etat) {
    TPoints_graphes g;
    g.reconstruit(million().stock);
    for (auto _ : etat)
        benchmark::DoNotOptimize(points_ecran(g.points, 0, 1, 1000000, 1560));
}
BENCHMARK(BM_points_ecran)->Unit(benchmark::kMillisecond);

// The window over 1,000,000 points with an item of "points par graphe": the refresh of the four
// series (what a new frame costs in "tous"), then a full repaint of the window.
struct Fenetre {
    std::unique_ptr<TForm3> f;
    explicit Fenetre(int item) : f(std::make_unique<TForm3>(million())) {
        f->setAttribute(Qt::WA_DontShowOnScreen);
        f->resize(largeur, hauteur);
        f->element_points(item)->click();
        f->show();
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
};

void BM_fenetre_rafraichit_series(benchmark::State& etat) {
    Fenetre fenetre(int(etat.range(0)));
    for (auto _ : etat) {
        for (int i = 0; i < nb_graphes; ++i)
            fenetre.f->graphe(i)->actualise();
        QApplication::processEvents();
    }
    etat.counters["points_par_graphe"] = double(fenetre.f->points_graphes().points.size());
    etat.counters["points_dessines"] = double(fenetre.f->graphe(0)->nb_points_affiches());
}
BENCHMARK(BM_fenetre_rafraichit_series)
    ->Arg(5)
    ->Arg(0)
    ->ArgName("item")
    ->Unit(benchmark::kMillisecond);

void BM_fenetre_repeint(benchmark::State& etat) {
    Fenetre fenetre(int(etat.range(0)));
    QImage image(largeur, hauteur, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : etat) {
        QPainter peintre(&image);
        fenetre.f->render(&peintre);
    }
}
BENCHMARK(BM_fenetre_repeint)->Arg(5)->Arg(0)->ArgName("item")->Unit(benchmark::kMillisecond);

// For comparison: the same repaint when the series are handed every plotted point instead of
// those a pixel column needs.
void BM_fenetre_repeint_sans_reduction(benchmark::State& etat) {
    Fenetre fenetre(int(etat.range(0)));
    const auto& points = fenetre.f->points_graphes().points;
    for (int g = 0; g < nb_graphes; ++g) {
        QList<QPointF> tous;
        tous.reserve(qsizetype(points.size()));
        for (const TPoint_graphe& p : points)
            tous.append(QPointF(p.x, p.y[size_t(g)]));
        fenetre.f->graphe(g)->serie()->replace(tous);
    }
    QApplication::processEvents();
    QImage image(largeur, hauteur, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : etat) {
        QPainter peintre(&image);
        fenetre.f->render(&peintre);
    }
}
BENCHMARK(BM_fenetre_repeint_sans_reduction)
    ->Arg(5)
    ->ArgName("item")
    ->Unit(benchmark::kMillisecond);

// The window's opening: the rebuild and the first drawing of the four charts.
void BM_fenetre_reconstruit(benchmark::State& etat) {
    Fenetre fenetre(int(etat.range(0)));
    for (auto _ : etat) {
        fenetre.f->reconstruit_graphes();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_fenetre_reconstruit)->Arg(5)->Arg(0)->ArgName("item")->Unit(benchmark::kMillisecond);

} // namespace
