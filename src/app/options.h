// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The command line of probelog.
struct TOptions {
    QString dossier_reglages;  // --reglages: folder of Probelog.prm and of the table file
    QString locale;            // --locale: regional settings instead of the system's
    bool sans_fenetre = false; // --sans-fenetre: the command-line runner
    QString fichier;           // FICHIER: opened in the window as " fichier ProbeLOG " would be

    // Runner.
    int demo = -1;        // --demo N: passes of the demonstration source
    QString rejouer;      // --rejouer FICHIER
    QString ouvrir;       // --ouvrir FICHIER: as the "open" button
    QString comme;        // --comme probelog|auto (empty: by content)
    QString importer;     // --importer FICHIER: a data logger's CSV export opened as a test
    QString colonnes;     // --colonnes heure=N,cond=N,temp=N (empty: detected)
    QString format_heure; // --format-heure TEXTE (empty: detected)
    QString port;         // --port NOM
    int t0 = -1;          // --t0 K
    QString t0_heure;     // --t0-heure "jj/mm/aaaa hh:mm:ss"
    int points = -1;      // --points N
    double duree = -1;    // --duree SECONDES
    QString sortie;       // --sortie FICHIER
    QString image;        // --image FICHIER.png
    int largeur_image = 1685, hauteur_image = 434; // --taille LxH
    QString masse;                                 // --masse G: salt injected, g
    QString facteur_k;                             // --k K: mg/L per µS/cm
    QString etalonnage;                            // --etalonnage FICHIER: calibration of k
    QString distance;                              // --distance X: injection to probe, m
    QString debit_connu;                           // --debit-connu Q: known discharge, L/s
    QString rapport;                               // --rapport FICHIER.pdf: the field report
    bool taille_donnee = false;                    // --taille was given
    bool sans_reconnexion = false;                 // --sans-reconnexion
    double attente_disque = 60;                    // --attente-disque SECONDES

    // Runner: the four charts of a three-probe meter at the end of the run.
    QString graphes_points;      // --graphes-points FICHIER: the plotted points as text
    QString image_graphes;       // --image-graphes FICHIER.png: the window drawn
    int choix_points_graphe = 0; // --points-par-graphe: item of "points par graphe" (0 = tous)
    int calcul_graphe = 0;       // --calcul: item of "calcul" (0 = dernier)

    QString erreur; // usage error, in French, empty when the line is sound
    bool aide = false;
    bool version = false; // --version: "probelog <version>", then the licence
    QString texte_aide;
};

TOptions analyse_options(const QStringList& arguments);
