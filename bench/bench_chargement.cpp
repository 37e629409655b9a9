// SPDX-License-Identifier: GPL-3.0-or-later
// Loading a record file of 1,000,000 rows (about 70 MB, Windows-1252, CR LF) into the store and
// the decoded lines, as the "open" button and --ouvrir do. Goals: the whole runner under one
// second (bench/mesure_chargement.sh times it beside pandas), at most 150 bytes held per point
// (the counter "octets_par_point": what the program holds from the allocator after the load,
// less what it held before, per point).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <cstdio>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "acquisition/chargement_enregistrement.h"
#include "util/regional.h"

namespace {

constexpr int nb_rangees = 1000000;

// A record file as the decoder writes it: t0 marked at row 1000, ',' as the file's sign.
QString ecrit_fichier_million(const QTemporaryDir& dossier) {
    const QString chemin = dossier.filePath(QStringLiteral("million.txt"));
    QFile f(chemin);
    if (!f.open(QIODevice::WriteOnly)) return {};
    f.write("Forage1-heure-Multi 3430\tn\theure\theure-tra\xE7"
            "age\tconductivit\xE9[\xB5S/cm]\ttemp\xE9rature\r\n");
    QByteArray bloc;
    char ligne[160];
    for (int n = 1; n <= nb_rangees; ++n) {
        const int s = 8 * 3600 + n;
        const int jour = 1 + s / 86400, h = (s / 3600) % 24, m = (s / 60) % 60, sec = s % 60;
        char tracage[16] = "";
        if (n >= 1000)
            std::snprintf(tracage, sizeof tracage, "%02d:%02d:%02d", (n - 1000) / 3600,
                          ((n - 1000) / 60) % 60, (n - 1000) % 60);
        // The file's decimal sign ',' in the numbers.
        char nombres[2][16];
        std::snprintf(nombres[0], sizeof nombres[0], " %8.3f", 600 + (n % 400) / 3.0);
        std::snprintf(nombres[1], sizeof nombres[1], "%.1f", 22.9 + (n % 7) / 10.0);
        for (char* nombre : nombres)
            for (char* p = nombre; *p; ++p)
                if (*p == '.') *p = ',';
        std::snprintf(ligne, sizeof ligne,
                      "%02d/05/2024 %02d:%02d:%02d\t%d\t26.09.2009 %02d:%02d:%02d\t%s\t%s\t%s\r\n",
                      jour, h, m, sec, n, h, m, sec, tracage, nombres[0], nombres[1]);
        bloc += ligne;
        if (bloc.size() > (1 << 22)) {
            f.write(bloc);
            bloc.clear();
        }
    }
    f.write(bloc);
    return chemin;
}

// Memory the program holds from the allocator, in bytes (0 where it cannot be asked).
qint64 memoire_tenue() {
#if defined(__GLIBC__)
    const struct mallinfo2 m = mallinfo2();
    return qint64(m.uordblks + m.hblkhd);
#else
    return 0;
#endif
}

void BM_chargement_million(benchmark::State& etat) {
    regional::initialise(QLocale(QStringLiteral("fr_FR")));
    QTemporaryDir dossier;
    const QString chemin = ecrit_fichier_million(dossier);
    double octets_par_point = 0;
    for (auto _ : etat) {
        const qint64 avant = memoire_tenue();
        TProgramme programme;
        TRapport rapport;
        TFichier_enregistrement fichier;
        if (!lit_fichier_enregistrement(chemin, fichier)) {
            etat.SkipWithError(fichier.erreur.toStdString().c_str());
            break;
        }
        adopte_fichier_enregistrement(programme, rapport, std::move(fichier),
                                      QStringLiteral("million.txt"));
        if (programme.stock.nb_mesures != nb_rangees) etat.SkipWithError("points perdus");
        octets_par_point = double(memoire_tenue() - avant) / nb_rangees;
        benchmark::DoNotOptimize(programme.stock.nb_mesures);
    }
    etat.counters["octets_par_point"] = octets_par_point;
    etat.SetItemsProcessed(etat.iterations() * nb_rangees);
}
BENCHMARK(BM_chargement_million)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
