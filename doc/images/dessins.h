// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

struct TProgramme;

// What one column pair of an instrument's row picks in its output: the line holding `repere`,
// cut by the separator, field number `occurence` (counted from 1), which reads `valeur`.
struct TChamp_choisi {
    QString grandeur; // "conductivité", "température"
    QString repere;
    int occurence = 1;
    QString valeur; // the number the field holds
};

// One instrument of the example table, with a sample of its output as it arrives.
struct TExemple_multimetre {
    const char* image = ""; // the picture is multimetre_<image>.png
    QString nom;            // the "multimètre" column
    QString lecture;        // the reading mode it needs
    QStringList sortie;     // the instrument's lines, in order
    // In the line mode with ';' fields, the line the fields are counted in, assembled from the
    // block; empty when the fields are counted in the received line itself.
    QString ligne_regroupee;
    QString exclusion; // the "-{...}" part of the marker: lines holding it are not read
    QList<TChamp_choisi> champs;
    int nb_hms = 2;      // ':' characters of the time line ("rep hms")
    QString fin_de_bloc; // empty when the row has none
};

// The four instruments of the example table (doc/probelog.ini0).
QList<TExemple_multimetre> exemples_multimetres();

// The fields of `ligne` cut by spaces (a run of spaces counts as one): start and length of each.
QList<QPair<int, int>> champs_espaces(const QString& ligne);

// The sample drawn as text, the fields the row picks highlighted and labelled: the marker, the
// field numbers of the marked line, the chosen fields, the time line and the end of block.
QImage dessine_sortie_multimetre(const TExemple_multimetre& exemple);

// The breakthrough curve of a test whose t0 is marked, with C0 (and C1), t0, the first arrival,
// the peak and the mean transit time drawn from the program's own results, the area above C0
// shaded.
QImage dessine_courbe_resultats(const TProgramme& programme);
