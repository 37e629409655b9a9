// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include "acquisition/chargement_enregistrement.h"

// A journal left by a run that did not end properly, brought back as a record file through the
// reopening path, ready for "Continue".

// Reads the journal as a record file. The row being written when the program was killed (no
// line end) is left out; `taille_entiere` gets the bytes of the whole lines. False with the
// reason in fichier.erreur when it cannot be read.
bool lit_journal(const QString& chemin, TFichier_enregistrement& fichier, qint64& taille_entiere);

// Makes the read journal the program's (as "open" does with a record file), except that its
// lines count as not saved yet: only the journal holds them, and the next save or the exit
// writes them into a record file. New rows of a continued test go on in the same journal, which
// goes once a record file holds every line.
void reprend_journal(TProgramme& programme, TRapport& rapport, TFichier_enregistrement&& fichier,
                     const QString& chemin, qint64 taille_entiere);

// Sets a journal aside: " en_cours" becomes " interrompu" in its name, so that it is no longer
// offered at start-up; it stays in its folder and opens like any record file. The new path, or
// an empty text when it could not be renamed.
QString met_de_cote(const QString& chemin);
