// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "acquisition/programme.h"
#include "parametres/fichiers_parametres.h"
#include "util/texte.h"

// A program as the window tests and benchmarks start it: settings read from their own folder, the
// example instrument active, the demonstration source running fast, saving into `travail`.
inline void prepare_demo_rapide(TProgramme& programme, const QString& dossier_reglages,
                                const QString& travail) {
    programme.dossier_reglages = dossier_reglages;
    charge_parametres(programme);
    programme.tableau.remplit_exemple();
    programme.tableau.actualise_multimetre(programme.multimetre_actif);
    programme.config_com = programme.tableau.compose_config_com();
    programme.reglages.mode_demo = true;
    programme.reglages.demo_rapide = true;
    programme.reglages.repertoire_travail = avec_antislash(travail);
}
