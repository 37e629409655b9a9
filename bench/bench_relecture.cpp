// SPDX-License-Identifier: GPL-3.0-or-later
// Replay of one day of an instrument's automatic file (86,400 records of three ';' lines, one a
// second) through the line loop and the decoder. Goal: under one second.
//  - BM_relecture_fichier_automatique: the runner's way, read from the file as it goes with the
//    runner's report; it should agree with a whole `--rejouer` run within 20 %.
//  - BM_relecture_une_journee: lines without ';' held in a list, a report that keeps nothing.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLocale>
#include <QStringList>
#include <QTemporaryDir>
#include <clocale>

#include "acquisition/boucle_lignes.h"
#include "acquisition/programme.h"
#include "acquisition/rapport.h"
#include "acquisition/source_fichier.h"
#include "app/rapport_execution.h"
#include "journal_automatique.h"
#include "parametres/fichiers_parametres.h"
#include "util/regional.h"

namespace {

QStringList journal_d_une_journee() {
    QStringList lignes = {QStringLiteral("Multi 3430"), QStringLiteral("fichier automatique"),
                          QString(), QStringLiteral("----")};
    lignes.reserve(4 + 3 * 86400);
    const QTime minuit(0, 0);
    for (int s = 0; s < 86400; ++s) {
        lignes.append(
            QStringLiteral("Cond %1 \u00B5S/cm %2 \u00B0C").arg(600 + (s % 400)).arg(22.9));
        lignes.append(QStringLiteral("TetraCon 925"));
        lignes.append(QStringLiteral("26.09.2009 ") +
                      minuit.addSecs(s).toString(QStringLiteral("hh:mm:ss")));
    }
    return lignes;
}

void BM_relecture_fichier_automatique(benchmark::State& etat) {
    regional::initialise(QLocale(QStringLiteral("fr_FR")));
    QTemporaryDir dossier;
    const QString journal = dossier.filePath(QStringLiteral("journal.txt"));
    QFile fichier(journal);
    if (!journal_automatique::prepare_reglages(dossier.path()) ||
        !fichier.open(QIODevice::WriteOnly) ||
        fichier.write(journal_automatique::texte(86400)) < 0 || !fichier.flush()) {
        etat.SkipWithError("fichier de relecture impossible à écrire");
        return;
    }
    fichier.close();
    volatile std::sig_atomic_t aucun_signal = 0;
    for (auto _ : etat) {
        // What the runner does between its start and its summary, the record file aside.
        TProgramme programme;
        programme.dossier_reglages = dossier.path();
        charge_parametres(programme);
        // The table file is named after the program: the runner's.
        charge_tableau(programme, QDir(dossier.path()).filePath(QStringLiteral("probelog.ini")),
                       TDemande(), {});
        programme.tableau.actualise_multimetre(programme.multimetre_actif);
        programme.reglages.mode_demo = false;
        programme.attente = [](int) {};
        TOptions options;
        options.rejouer = journal;
        TRapport_execution rapport(programme, options, aucun_signal);
        TSource_fichier_relecture source(programme.etat);
        if (!source.ouvre(journal)) etat.SkipWithError("fichier de relecture illisible");
        reinitialise_acquisition(programme.stock, programme.etat);
        rejoue(programme, rapport, source);
        if (programme.stock.nb_mesures != 86400) etat.SkipWithError("points perdus");
        benchmark::DoNotOptimize(programme.stock.nb_mesures);
    }
    etat.SetItemsProcessed(etat.iterations() * 86400);
}
BENCHMARK(BM_relecture_fichier_automatique)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_relecture_une_journee(benchmark::State& etat) {
    regional::initialise(QLocale(QStringLiteral("fr_FR")));
    const QStringList lignes = journal_d_une_journee();
    for (auto _ : etat) {
        TProgramme programme;
        programme.tableau.remplit_exemple();
        programme.tableau.ecrit_cellule_active("::", "rep hms", 0);
        programme.reglages.mode_demo = false;
        TRapport rapport;
        rejoue_lignes(programme, rapport, lignes);
        if (programme.stock.nb_mesures != 86400) etat.SkipWithError("points perdus");
        benchmark::DoNotOptimize(programme.stock.nb_mesures);
    }
    etat.SetItemsProcessed(etat.iterations() * 86400);
}
BENCHMARK(BM_relecture_une_journee)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
