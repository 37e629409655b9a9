// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "acquisition/bilan.h"
#include "util/instants.h"

// One measurement point. Kept compact (no allocation, 64 bytes): a multi-day acquisition holds
// millions of them.
struct TMesure {
    // The time text keeps at most 80 characters, up to its first NUL.
    static constexpr int taille_heure = 80;
    // The times this program writes ("26/09/2009 04:19:39") fit in place; a longer text (a
    // loaded file's) is kept aside, `heure` then holding a mark and its number.
    static constexpr int taille_heure_en_place = 24;
    char heure[taille_heure_en_place]; // PC date and time, Windows-1252, not terminated when 24
                                       // long; empty (heure[0] == 0) when the point has none
    double grandeur1;
    double grandeur2;
    double ph;
    double ox;
    // When the point was measured, in milliseconds since 1970 UTC (instants::aucun when its
    // time is unknown): every duration is worked out from it, never from the text.
    qint64 instant = instants::aucun;

    QByteArrayView vue_heure() const;
    QByteArray texte_heure() const { return vue_heure().toByteArray(); }
    // A longer text is cut to 80 characters.
    void fixe_heure(QByteArrayView texte);
};

// "t0 not marked": an index that no acquisition reaches (the store is indexed by int32).
constexpr std::int32_t indice_t0_non_marque = std::numeric_limits<std::int32_t>::max();

// The growing array of points, indexed from 1 (index 0 is not a point).
struct TStock_mesures {
    static constexpr std::int32_t pas_croissance = 10000;

    std::vector<TMesure> mesures;
    std::int32_t nb_mesures = 0;
    std::int32_t capacite_mesures = 0;

    // Start-up: 10000 zeroed points.
    void alloue_initial();
    // Grows by 10000 when nb_mesures + 1 >= capacite_mesures; never shrinks.
    void prepare_point_suivant();
    // Replaces the whole content (loading a file): capacity = points + 10000.
    void remplace(std::vector<TMesure> points_indices_1_a_n, std::int32_t nb_points);

    TMesure& point(std::int32_t n) { return mesures[static_cast<size_t>(n)]; }
    const TMesure& point(std::int32_t n) const { return mesures[static_cast<size_t>(n)]; }
};

// Which stored points the plot shows.
struct TVue_trace {
    std::int32_t premier_trace = 0;
    std::int32_t dernier_trace = 0;
};

// How the test's numbers are written: the unit prefixes met, the decimals, and the record-file
// decimal sign (0 ',', 1 '.') taken from the settings when a reading starts and kept to its end:
// one file never mixes both signs. -1 before any reading (the settings' sign is used).
struct TFormat_nombres {
    QByteArray prefixe_initial;
    QByteArray prefixe_courant;
    QByteArray nb_decimales = "1";
    int signe_decimal_fichier = -1;
};

// The demonstration source's own state: its pass since t0, and whether it runs (the active
// instrument then reads the synthetic record until it ends).
struct TEtat_demo {
    std::int32_t compteur_demo = 0;
    bool demo_en_cours = false;
};

// The running results of the test: baseline, area, extremes read, the tracing result, and the
// measured interval between two records (mean seconds from point 2 to point 12; -1 until then).
struct TResultats_en_cours {
    long double base = 0;
    long double aire = 0;
    double facteur_aire = 1.02;
    double max_lu1 = 0, min_lu1 = 1000000;
    double max_lu2 = 0, min_lu2 = 1000000;
    TBilan_tracage bilan;
    double intervalle_mesure = -1;
};

// The state of an acquisition, record by meaning: the run itself (flags, times, counters, the
// replay's position, the block being assembled), t0, the view of the plot, the number format,
// the demonstration and the running results.
struct TEtat_acquisition {
    bool arret = false;
    QDateTime heure_depart; // time of the start of the countdown
    QDateTime heure_t0;     // PC date and time of the t0 button
    std::int32_t indice_t0 = indice_t0_non_marque;
    std::int32_t nb_lectures = 0;
    bool reprise = false;   // a record file was loaded: continue it
    bool relecture = false; // an instrument log is being replayed
    std::int32_t ligne_relecture = 0;
    QString bloc_en_cours;
    // Lines that could not be decoded (a bad number): rejected, journaled and counted.
    std::int32_t nb_lignes_rejetees = 0;
    // True while an acquisition's reader runs.
    bool boucle_active = false;

    TVue_trace vue;
    TFormat_nombres format;
    TEtat_demo demo;
    TResultats_en_cours resultats;

    bool t0_marque() const { return indice_t0 != indice_t0_non_marque; }
    bool est_point_tracage(std::int32_t n) const { return n >= indice_t0; }
};

// The acquisition reset of the store and the state (the windows add their own displays):
// nb_mesures, counters, t0 not marked, extremes, base, area and result; the allocation, heure_t0
// and reprise are kept.
void reinitialise_acquisition(TStock_mesures& stock, TEtat_acquisition& etat);
