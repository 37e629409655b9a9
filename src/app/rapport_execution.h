// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <csignal>

#include "acquisition/programme.h"
#include "acquisition/rapport_memoire.h"
#include "app/options.h"

// An error line of the runner on the error output: "probelog : <texte>".
void dit_erreur(const QString& texte);

// The report of a run without window: keeps the results and the extremes the summary prints,
// tells the operator's messages on the error output, and decides at each pass whether the run
// has to stop. What only a window would show (the journal, the other values, colours,
// visibility) is not kept: a day's replay sends millions of them.
class TRapport_execution : public TRapport_memoire {
public:
    // `signal_recu` turns non-zero when the run is asked to stop (SIGINT, SIGTERM).
    TRapport_execution(TProgramme& programme, const TOptions& options,
                       const volatile std::sig_atomic_t& signal_recu);

    // The tracer's results (resultats.zero, .hauteur) and the extremes of quantity 1
    // (axes.y[1].min_lu, .max_lu): what the runner prints and saves.
    void montre(const TResultats_traceur& r) override;
    void montre(const TAxes& a) override;
    void montre(const TValeurs_courantes&) override {}
    void montre(const TDiagnostic&) override {}
    void montre(const TLiaison&) override {}
    void montre(const TInstrument_affiche&) override {}
    void montre(const TCompteurs&) override {}
    void montre(const TFichier_affiche&) override {}
    void montre(const TCommandes&) override {}
    void montre(const TMode_lecture&) override {}

    void journal(const QString&) override {}
    // The link lost and back, on the error output: a run left alone must tell why it waits.
    void evenement_liaison(const QString& texte) override;
    void message(const QString& texte) override;
    // At each pass of the acquisition: t0 and the stop the options ask for.
    void traite_evenements() override;
    // At each beat of the session's watch too (no pass comes while the instrument is silent):
    // t0, the signals, the points and the duration.
    void controle_arret();

    void arrete(const QString& raison);

    TProgramme& programme;
    const TOptions& options;
    const volatile std::sig_atomic_t& signal_recu;
    QElapsedTimer chrono;
    int passages = 0;
    QDateTime instant_simule;
    QString raison_arret; // empty when the loop ended on its own
};
