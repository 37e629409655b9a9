// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <array>
#include <optional>

#include "util/texte.h"

// What the acquisition core has to show, as typed records. Each window binds them to its own
// controls; the command-line runner and the tests keep the latest of each.
//
// A record is a change: a field left empty (std::nullopt) leaves what is shown as it is. Texts
// the core formats itself (a result line, a count with its caption) are handed whole, as they
// are shown. The quantities are numbered 1 and 2, as in TMultimetre.

// Takes every field `maj` holds (the latest record kept by a report in memory).
template <class T> void prend(std::optional<T>& champ, const std::optional<T>& maj) {
    if (maj) champ = maj;
}

// The latest reading, in large print under the run buttons.
struct TValeurs_courantes {
    std::array<std::optional<QString>, 3> valeur; // the value and its unit, per quantity
    std::optional<QString> heure;                 // the instrument's or the PC's time
    std::optional<QString> multiple_initial;      // "[µ]°": the unit prefix of the first points
    std::optional<QString> multiple_courant;      // the prefix of the latest point
    // True while a log is replayed: these values, the tracer's results and the decoded lines
    // are hidden until it is sent false.
    std::optional<bool> caches;

    void prend(const TValeurs_courantes& maj) {
        for (size_t q = 0; q < valeur.size(); ++q)
            ::prend(valeur[q], maj.valeur[q]);
        ::prend(heure, maj.heure);
        ::prend(multiple_initial, maj.multiple_initial);
        ::prend(multiple_courant, maj.multiple_courant);
        ::prend(caches, maj.caches);
    }
};

// The tracer's running results.
struct TResultats_traceur {
    std::optional<QString> zero;    // "base = ... Hmax = ..." or with dhMAX, hMAX and the area
    std::optional<QString> hauteur; // "(moy. des 60 der. val.) - base = ..."
    std::optional<QString> bilan;   // the two lines of the test's result, empty before
    std::optional<QString> tracage; // the time since t0, "---" without it
    std::optional<TCouleur> couleur_tracage; // the time since t0 and its caption

    void prend(const TResultats_traceur& maj) {
        ::prend(zero, maj.zero);
        ::prend(hauteur, maj.hauteur);
        ::prend(bilan, maj.bilan);
        ::prend(tracage, maj.tracage);
        ::prend(couleur_tracage, maj.couleur_tracage);
    }
};

// The plot's axes: the fields of the limits and step, and the extremes read so far.
struct TAxe {
    std::optional<QString> min, max, graduation;
    std::optional<QString> min_lu, max_lu;

    void prend(const TAxe& maj) {
        ::prend(min, maj.min);
        ::prend(max, maj.max);
        ::prend(graduation, maj.graduation);
        ::prend(min_lu, maj.min_lu);
        ::prend(max_lu, maj.max_lu);
    }
};
struct TAxes {
    std::array<TAxe, 3> y; // y[1], y[2]

    void prend(const TAxes& maj) {
        for (size_t q = 0; q < y.size(); ++q)
            y[q].prend(maj.y[q]);
    }
};

// What goes wrong with the lines received.
struct TDiagnostic {
    std::optional<QString> decodage; // why lines give no point
    std::optional<bool> decodage_visible;
    // "? rapport des intervalles 1.5": the measured interval off the announced one; empty
    // (and hidden) while they agree.
    std::optional<QString> intervalles;
    // A block of lines whose dates differ: the text of the message panel, which it opens.
    std::optional<QString> dates_bloc;

    void prend(const TDiagnostic& maj) {
        ::prend(decodage, maj.decodage);
        ::prend(decodage_visible, maj.decodage_visible);
        ::prend(intervalles, maj.intervalles);
        ::prend(dates_bloc, maj.dates_bloc);
    }
};

// The link with the instrument while it is lost: the red text of the wait.
struct TLiaison {
    std::optional<QString> attente;
    std::optional<bool> visible;

    void prend(const TLiaison& maj) {
        ::prend(attente, maj.attente);
        ::prend(visible, maj.visible);
    }
};

// The instrument shown: its name, its link's settings, its quantities and their colours.
struct TInstrument_affiche {
    std::optional<QString> nom;
    std::optional<QString> config_com; // in both windows
    // The name of each quantity beside its value, and as the caption of its axis.
    std::array<std::optional<QString>, 3> grandeur;
    std::array<std::optional<QString>, 3> titre_axe;
    std::optional<QString> case_y2; // the box that shows quantity 2 on the plot
    // Colours: the name of quantity 1 beside its value; what shows quantity 1 (value, prefixes,
    // results, the area box, its axis caption); quantity 2 likewise; the box of quantity 2.
    std::optional<TCouleur> couleur_grandeur1;
    std::array<std::optional<TCouleur>, 3> couleur;
    std::optional<TCouleur> couleur_case_y2;

    void prend(const TInstrument_affiche& maj) {
        ::prend(nom, maj.nom);
        ::prend(config_com, maj.config_com);
        for (size_t q = 0; q < grandeur.size(); ++q) {
            ::prend(grandeur[q], maj.grandeur[q]);
            ::prend(titre_axe[q], maj.titre_axe[q]);
            ::prend(couleur[q], maj.couleur[q]);
        }
        ::prend(case_y2, maj.case_y2);
        ::prend(couleur_grandeur1, maj.couleur_grandeur1);
        ::prend(couleur_case_y2, maj.couleur_case_y2);
    }
};

// The counts, as each window words them.
struct TCompteurs {
    std::optional<QString> points;            // main window: "n = 1 234"
    std::optional<QString> points_parametres; // parameters window: "1 234"
    std::optional<QString> points_graphes;    // four-chart window
    std::optional<QString> lectures;          // parameters window: lines read
    std::optional<QString> rejets;            // "lignes rejetées : 3"

    void prend(const TCompteurs& maj) {
        ::prend(points, maj.points);
        ::prend(points_parametres, maj.points_parametres);
        ::prend(points_graphes, maj.points_graphes);
        ::prend(lectures, maj.lectures);
        ::prend(rejets, maj.rejets);
    }
};

// The record file of the test: its name, the latest save, the prefix of its lines.
struct TFichier_affiche {
    std::optional<QString> nom;
    std::optional<QString> sauvegarde; // " sauvegardé à 14H05"
    std::optional<QString> prefixe;

    void prend(const TFichier_affiche& maj) {
        ::prend(nom, maj.nom);
        ::prend(sauvegarde, maj.sauvegarde);
        ::prend(prefixe, maj.prefixe);
    }
};

// The run buttons.
struct TCommandes {
    std::optional<QString> legende_start; // "Continue" once a test is reopened
    std::optional<QString> legende_go;    // the countdown to the injection
    std::optional<bool> stop_actif;
    std::optional<bool> annuler_couleur_visible;

    void prend(const TCommandes& maj) {
        ::prend(legende_start, maj.legende_start);
        ::prend(legende_go, maj.legende_go);
        ::prend(stop_actif, maj.stop_actif);
        ::prend(annuler_couleur_visible, maj.annuler_couleur_visible);
    }
};

// The reading mode the core switched to, in the parameters window.
struct TMode_lecture {
    std::optional<bool> par_chaine; // whole lines, not character by character
    std::optional<bool> rts;

    void prend(const TMode_lecture& maj) {
        ::prend(par_chaine, maj.par_chaine);
        ::prend(rts, maj.rts);
    }
};
