// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <cstdint>

#include "acquisition/programme.h"
#include "acquisition/rapport.h"

// t0 marked afterwards on a loaded or replayed test: the operator names the last baseline point
// (or the date and time of the injection). The results are worked out again exactly as if the
// t0 button had been pressed right after that point came: the baseline is the mean of the 100
// points up to it, the time since t0 of the rows after it is written again, the labels and the
// summary follow. Marking it again moves it.

// The point at which t0 falls when it is given as an instant: the last point not after it
// (0 when it comes before the first point, -1 without points with an instant).
std::int32_t point_a_l_instant(const TStock_mesures& stock, qint64 instant);

// Marks t0 at the instant of point k (0 <= k <= nb_mesures; 0: before the first point, at its
// instant). False, with the reason in `erreur`, when it cannot be (a running acquisition, no
// such point, a point without a time).
bool marque_t0_au_point(TProgramme& programme, TRapport& rapport, std::int32_t k, QString& erreur);
// Marks t0 at an instant: the points after it are the tracing ones.
bool marque_t0_a_l_instant(TProgramme& programme, TRapport& rapport, qint64 instant,
                           QString& erreur);
// "jj/mm/aaaa hh:mm:ss" (the PC's local time) as an instant; instants::aucun when it is not one.
qint64 lit_heure_t0(const QString& texte);
