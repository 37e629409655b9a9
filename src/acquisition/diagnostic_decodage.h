// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include "parametres/multimetre.h"

class TRapport;

// Why nothing decodes. An instrument described with a wrong speed, a marker that never matches
// or a wrong "rep hms" sends lines that all go by without a point: the operator is told which
// check fails, in the main window's Label_diagnostic, once lines have come for a while without
// any point. Nothing stops; the text goes as soon as a point is decoded.
class TDiagnostic_decodage {
public:
    // What became of one line handed to the decoder.
    enum class TIssue {
        point,       // a point was stored from a value field that holds a number
        sans_heure,  // no time line recognised yet: no point is taken before one
        sans_repere, // the marker of quantity 1 is not in the line
        exclue,      // the line holds the marker and the exclusion text
        champ_vide,  // a point was stored, but the value field holds no number
        rejetee,     // the numbers of the line could not be read (counted elsewhere)
    };

    // Lines without a point before the operator is told, or seconds since the first of them.
    static constexpr int nb_lignes_avant_alerte = 8;
    static constexpr int secondes_avant_alerte = 30;

    // Every line received (before any assembly into records): counts the lines that come
    // without points and keeps examples. `ligne` is one line of the instrument's output.
    void ligne_recue(const QString& ligne, const TMultimetre& m, const QDateTime& maintenant,
                     TRapport& rapport);
    // What became of one line handed to the decoder; shows, changes or hides the diagnosis
    // through the report. With a point, `absentes` says which of its other quantities the
    // record did not hold (empty when all were found): shown while it lasts.
    void note(TIssue issue, const QString& ligne, const TMultimetre& m, const QDateTime& maintenant,
              TRapport& rapport, const QString& absentes = {});
    // The text shown now, empty when none.
    const QString& texte() const { return affiche; }

    // A line that is mostly bytes no text holds: the speed of the port is not the
    // instrument's.
    static bool illisible(const QString& ligne);

private:
    void evalue(const TMultimetre& m, const QDateTime& maintenant, TRapport& rapport);
    QString explique(const TMultimetre& m) const;

    // Since the last point (or the start).
    int nb_lignes = 0;         // lines received
    int nb_illisibles = 0;     // of which mostly unreadable
    int nb_avec_repere = 0;    // of which holding the marker of quantity 1
    int nb_avec_exclusion = 0; // of which holding the marker and the exclusion text
    int nb_sans_heure = 0;     // decoder: no time line yet
    int nb_sans_repere = 0;    // decoder: no marker in its line
    int nb_exclues = 0;        // decoder: marker and exclusion
    int nb_champ_vide = 0;     // decoder: no number in the value field
    QString exemple_heure;     // the latest line that looks like a time line
    QString exemple;           // the latest other line
    QString exemple_repere;    // the latest line that holds the marker
    QDateTime depuis;          // first line without a point
    QString affiche;
};
