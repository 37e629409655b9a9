// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "acquisition/decodeur.h"
#include "acquisition/lance_acquisition.h"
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

// What a pass of the character reading leaves to do.
enum class TSuite_caracteres {
    lecture,          // go on reading
    fin,              // stop: etat.arret was set, or ';' records this mode cannot read came
    passe_aux_lignes, // ';' records the active row decodes in the line mode: go on in that mode
};

// The character reading of one acquisition, pass by pass: its start (the counters, the
// demonstration's instrument) when built, one pass at each piece of text the port received
// (or at each beat of the demonstration), its end when destroyed.
class TLecteur_caracteres {
public:
    TLecteur_caracteres(TProgramme& programme, TRapport& rapport);
    ~TLecteur_caracteres();
    TLecteur_caracteres(const TLecteur_caracteres&) = delete;
    TLecteur_caracteres& operator=(const TLecteur_caracteres&) = delete;

    // A pass over what the port received until the line fell quiet: `texte` all but the line
    // end, `nombre` how many characters came (0: nothing).
    TSuite_caracteres pas(QString texte, int nombre);
    // A pass of the demonstration: its synthetic record.
    TSuite_caracteres pas_demo();
    // What goes on while nothing comes: the journal's pending lines, the t0 button's count.
    void veille();
    bool demo() const { return est_demo; }

private:
    TSuite_caracteres traite(QString texte_recu);
    TSuite_caracteres decode_texte(QString texte_recu);

    TProgramme& programme;
    TRapport& rapport;
    TBoucle_en_cours en_cours;
    bool est_demo;
    TContexte_decodage contexte;
    TDecompte_go legende_go;
    QString champ_heure;
};

// The ';' records in `texte` (received lines separated by '|') are of the layout the row
// describes for the line mode: once regrouped as the line loop does, the field of quantity 1
// holds a reading (a number, or an instrument's "no reading" text).
bool decrit_blocs_csv(const TMultimetre& m, const QString& texte);
