// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "acquisition/programme.h"
#include "acquisition/rapport.h"

// "liste COMx": tries the ports present on this computer and journals which ones open; each
// port is closed after its try.
void liste_ports_com(TProgramme& programme, TRapport& rapport);

// The operator hears why the port of `config` did not open; a port number that is not a number
// is told in the words of the number conversion.
void signale_echec_ouverture(TRapport& rapport, const QByteArray& config, const QString& erreur);

// While the instrument is awaited, the PC time and the time since t0 go on: no point comes to
// move them.
void affiche_horloges(TProgramme& programme, TRapport& rapport);

// "liaison perdue avec le multimètre : raison ; les mesures reçues sont gardées".
QString texte_liaison_perdue(const QString& raison);
