// SPDX-License-Identifier: GPL-3.0-or-later
// The main window during a fast demonstration that continues a test of 0, 100,000 or
// 1,000,000 stored points: the CPU time per point is the window's work besides the wait between
// two records (labels, decoded-line and journal memos, redraws of the live plot, painting). It
// must stay well below the wait and the same at any length of test.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <cmath>
#include <memory>

#include "acquisition/programme.h"
#include "app/fenetre_principale.h"
#include "app/rapport_fenetres.h"
#include "parametres/fichiers_parametres.h"
#include "programme_demo.h"
#include "session/session.h"
#include "util/regional.h"
#include "util/texte.h"

namespace {

constexpr std::int32_t points_par_passe = 300;

void BM_fenetre_demonstration_rapide(benchmark::State& etat) {
    const auto deja = std::int32_t(etat.range(0));
    QTemporaryDir reglages, travail;
    TProgramme programme;
    prepare_demo_rapide(programme, reglages.path(), travail.path());
    TForm1 fenetre(programme);
    fenetre.relie_fenetres(nullptr, nullptr);
    fenetre.applique_reglages();
    fenetre.actualise_affichage_multimetre();
    fenetre.resize(1696, 754);
    fenetre.show();
    QApplication::processEvents();

    // The earlier part of the test, all of it drawn.
    std::vector<TMesure> points(size_t(deja) + 1);
    for (std::int32_t i = 1; i <= deja; ++i) {
        const double x = double(i) / deja;
        points[size_t(i)].grandeur1 =
            705 + 60 * std::exp(-std::pow((x - 0.6) / 0.1, 2)) + 3 * std::sin(i * 0.05);
        points[size_t(i)].grandeur2 = 14 + 2 * std::sin(x * 6);
    }
    programme.stock.remplace(std::move(points), deja);
    programme.etat.vue.premier_trace = 1;
    programme.etat.vue.dernier_trace = deja;

    // The session reads at the demonstration's pace, the window idle between two records; the
    // pass ends after its points.
    std::int32_t fin = 0;
    fenetre.rapport_fenetres->point_graphes = [&] {
        if (programme.stock.nb_mesures >= fin) fenetre.session->arrete();
    };
    std::int64_t nb_points = 0;
    for (auto _ : etat) {
        const std::int32_t avant = programme.stock.nb_mesures;
        fin = avant + points_par_passe;
        // The start button of the window, continuing the test in place.
        programme.etat.reprise = true;
        QEventLoop boucle;
        QObject::connect(fenetre.session.get(), &TSession::terminee, &boucle, &QEventLoop::quit);
        fenetre.Button_STARTClick();
        if (fenetre.session->en_cours()) boucle.exec();
        nb_points += programme.stock.nb_mesures - avant;
    }
    // Items per second of CPU: the work per point is its inverse.
    etat.SetItemsProcessed(nb_points);
}

BENCHMARK(BM_fenetre_demonstration_rapide)
    ->Arg(0)
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(1)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
