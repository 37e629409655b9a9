// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include "acquisition/decodeur.h"
#include "acquisition/lance_acquisition.h"
#include "acquisition/programme.h"
#include "acquisition/rapport.h"
#include "acquisition/sources.h"

// The line acquisition loop ("par chaîne de caractères et CSV"): assembles the lines of one
// record into a block (etat.bloc_en_cours), rebuilds a time line and a group line from it and
// hands them to the line-mode decoder. Each pass first lets the user interface process its
// events. Returns when etat.arret is set at the end of a pass or when the source ends.
void boucle_lignes(TProgramme& programme, TRapport& rapport, TSource_lignes& source);

// The line reading of one acquisition or replay, line by line: its start (the counters) when
// built, one pass at each line received, its end when destroyed.
class TLecteur_lignes {
public:
    TLecteur_lignes(TProgramme& programme, TRapport& rapport);
    TLecteur_lignes(const TLecteur_lignes&) = delete;
    TLecteur_lignes& operator=(const TLecteur_lignes&) = delete;

    // One line as the instrument sent it (without its carriage return). False once etat.arret
    // is set: the reading ends.
    bool pas(QString ligne);
    // What goes on while no line comes: the journal's pending lines, the t0 button's count.
    void veille();

private:
    void passe_csv(const QString& ligne);
    void passe_simple(QString ligne);
    void ajoute_au_bloc(const QString& ligne);
    void decode(const QString& ligne);

    TProgramme& programme;
    TEtat_acquisition& etat;
    TRapport& rapport;
    TBoucle_en_cours en_cours;
    TContexte_decodage contexte;
    TDecompte_go legende_go;
    int nb_lignes_bloc = 0;
    QList<QStringView> champs; // the fields of the latest block, room kept from one to the next
};

// The journal and the operator hear why a source ended, when it is a fault (`raison` not empty).
void signale_fin(TRapport& rapport, const QString& raison);

// A block whose end never comes is not kept growing: beyond this many lines or characters it is
// dropped (and journaled) and assembly starts again from the line that overflowed it.
constexpr int bloc_max_lignes = 500;
constexpr int bloc_max_caracteres = 65536;

// The first three date-time stamps of a block: 3 when no two of them differ (a block with one
// stamp or none included), 2 when only the first two of three are equal, 1 when only the last
// two are, else 0. `dates` gets the three stamps, one a line.
int controle_dates_bloc(const QString& bloc, QString& dates);

// A replay's start (the store and the lists emptied, the running values hidden) and end (shown
// again, the axes fitted to the whole log, the count of points).
void debut_relecture(TProgramme& programme, TRapport& rapport);
void fin_relecture(TProgramme& programme, TRapport& rapport);

// Replays an instrument's own log through the line loop: all its lines, the line "fin" being
// added at the end; the points and decoded lines are those of the replay, each point timed by
// the instrument's stamp.
void rejoue_lignes(TProgramme& programme, TRapport& rapport, QStringList lignes);
// The same from a source that hands the log's lines from etat.ligne_relecture on (set to 0
// here) and ends on the line "fin" or at the end of the log (TSource_fichier_relecture).
void rejoue(TProgramme& programme, TRapport& rapport, TSource_lignes& source);

// "12 345": digits in groups of three separated by a space.
QString nombre_groupe(std::int32_t n);
