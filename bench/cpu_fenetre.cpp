// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's CPU use during a long acquisition at one record a second (the
// demonstration at its own pace, the plot, the heartbeat, the journal): the share of one core the
// whole process takes, measured over a stretch after a warm-up. A field laptop runs on battery.
//   QT_QPA_PLATFORM=offscreen cpu_fenetre [SECONDES [POINTS_DEJA]]
#include <QApplication>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <cmath>
#include <ctime>

#include "app/fenetre_principale.h"
#include "programme_demo.h"

namespace {
double cpu_s() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}
} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    const int secondes = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 60;
    const int deja = argc > 2 ? QString::fromLocal8Bit(argv[2]).toInt() : 0;
    QTemporaryDir reglages, travail;
    TProgramme programme;
    prepare_demo_rapide(programme, reglages.path(), travail.path());
    programme.reglages.demo_rapide = false; // one record a second
    programme.reglages.nom_blocnote = "";
    TForm1 fenetre(programme);
    fenetre.fin_programme = [](int) {};
    fenetre.relie_fenetres(nullptr, nullptr);
    fenetre.applique_reglages();
    fenetre.actualise_affichage_multimetre();
    fenetre.resize(1366, 768);
    fenetre.show();
    if (deja > 0) {
        // The earlier part of a long test, drawn whole.
        std::vector<TMesure> points(size_t(deja) + 1);
        for (std::int32_t i = 1; i <= deja; ++i) {
            const double x = double(i) / deja;
            points[size_t(i)].grandeur1 = 705 + 60 * std::exp(-std::pow((x - 0.6) / 0.1, 2));
            points[size_t(i)].grandeur2 = 14 + 2 * std::sin(x * 6);
        }
        programme.stock.remplace(std::move(points), deja);
        programme.etat.vue.premier_trace = 1;
        programme.etat.vue.dernier_trace = deja;
        programme.etat.reprise = true;
    }
    constexpr int echauffement_ms = 5000;
    double debut = 0;
    std::int32_t points_debut = 0;
    QTimer::singleShot(0, &fenetre, [&] { fenetre.Button_STARTClick(); });
    QTimer::singleShot(echauffement_ms, &fenetre, [&] {
        debut = cpu_s();
        points_debut = programme.stock.nb_mesures;
    });
    QTimer::singleShot(echauffement_ms + secondes * 1000, &fenetre, [&] {
        const double cpu = cpu_s() - debut;
        QTextStream(stdout) << QString::asprintf(
            "%.3f %% d'un cœur sur %d s, %d points (%.2f ms de calcul par point)\n",
            cpu * 100.0 / secondes, secondes, programme.stock.nb_mesures - points_debut,
            cpu * 1000.0 / std::max(1, programme.stock.nb_mesures - points_debut));
        programme.etat.arret = true;
        QCoreApplication::exit(0);
    });
    return application.exec();
}
