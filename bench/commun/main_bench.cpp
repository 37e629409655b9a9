// SPDX-License-Identifier: GPL-3.0-or-later
// The one main of the benchmark programs: the program's own settings (a widget application on
// the offscreen platform, French regional settings, printf writing '.'), then the benchmarks.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLocale>
#include <clocale>

#include "util/regional.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // Qt's application object takes the system's locale for the C library; the program does not.
    std::setlocale(LC_NUMERIC, "C");
    regional::initialise(QLocale(QStringLiteral("fr_FR")));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
