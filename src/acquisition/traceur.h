// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "acquisition/programme.h"
#include "acquisition/rapport.h"

// Mean of quantity 1 over the readings among the latest min(k, nb_mesures) points (a point
// without a reading, NaN, takes no part); 0 without any.
double moyenne_dernieres(const TStock_mesures& stock, int k);
// The latest point before n that holds a reading of quantity 1; 0 when none.
std::int32_t point_lu_avant(const TStock_mesures& stock, std::int32_t n);

// Baseline, peak and area after point nb_mesures was stored (before max_lu1 takes it), and the
// texts of Label_zero and Label_hauteur; then the running result of the test (Label_bilan).
void calcule_traceur(TProgramme& programme, TRapport& rapport);

// Baseline, peak and area worked out again over the points held (a file loaded back), as they
// stood after the latest point, with the texts of Label_zero and Label_hauteur.
void recalcule_traceur(TProgramme& programme, TRapport& rapport);
