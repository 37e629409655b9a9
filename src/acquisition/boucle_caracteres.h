// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "acquisition/programme.h"
#include "acquisition/rapport.h"
#include "acquisition/sources.h"

// The character-stream loop ("caractère par caractère"): at each pass everything received since
// the previous one (or, in demonstration mode, the synthetic record) is split at its line ends
// into '|'-separated fields, from which the instrument's time and one line with quantity 1 (and
// pH and oxygen) are rebuilt for the character-mode decoder. Returns when etat.arret is set at
// the end of a pass, when a ';' is received (CSV output, which this mode cannot read) or when
// the source ends. True when the ';' records are ones the active row decodes in the line mode:
// the caller goes on in that mode; otherwise the operator is told to change the mode.
bool boucle_caracteres(TProgramme& programme, TRapport& rapport, TSource_caracteres& source);

// The ';' records in `texte` (received lines separated by '|') are of the layout the row
// describes for the line mode: once regrouped as the line loop does, the field of quantity 1
// holds a reading (a number, or an instrument's "no reading" text).
bool decrit_blocs_csv(const TMultimetre& m, const QString& texte);
