// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>

#include "acquisition/etalonnage.h"

struct TProgramme;

// The result of a salt-dilution test while it runs: the integral of the excess of quantity 1
// over the frozen baseline, the discharge Q = M / (k . integral), the time of the peak and the
// mean transit time after t0, and how far the curve has come back down.
//
// Everything is kept as running sums, updated once per tracing point (constant work a point):
// trapezoids over the points' own times, in µS/cm (an instrument writing mS/cm is converted).

// What the sums hold after the latest tracing point.
struct TCumul_bilan {
    bool commence = false;      // a tracing point with a readable time was taken
    double origine = 0;         // t0, in the seconds of the point times
    double dispersion_base = 0; // standard deviation of the baseline points, µS/cm
    double base = 0;            // the baseline C0 the excesses are taken over, µS/cm
    std::int32_t nb_base = 0;   // baseline readings it was averaged over
    double t_precedent = 0;     // time of the latest point taken, s
    double e_precedent = 0;     // its excess over the baseline, µS/cm
    long double integrale = 0;  // integral of the excess, µS/cm.s
    long double moment = 0;     // integral of (t - t0) x excess, µS/cm.s²
    long double moment2 = 0;    // integral of (t - t0)² x excess, µS/cm.s³
    // The sum of the squared trapezoid weights of the readings (s²) and the latest one's weight:
    // how the readings' own noise adds to the integral's uncertainty.
    long double poids_carres = 0;
    double poids_dernier = 0;
    // The first arrival: the first reading of a run of nb_points_arrivee readings above
    // ecarts_types_arrivee standard deviations of the baseline; -1 until the run is complete.
    double arrivee = -1;
    double debut_serie = 0;      // time after t0 of the current run's first reading, s
    std::int32_t nb_serie = 0;   // readings in the current run
    double pic = 0;              // largest excess, µS/cm
    double temps_pic = 0;        // its time after t0, s
    std::int32_t indice_pic = 0; // its point
    // The latest stretch of the curve, on its own time scale (see part_recente): it begins
    // between point debut_recent and the next point taken; integrale_debut is the integral from
    // the first point taken to point debut_recent, integrale_points the same to the latest.
    std::int32_t premier_pris = 0;
    std::int32_t debut_recent = 0;
    long double integrale_debut = 0;
    long double integrale_points = 0;
    double debut_stretch = 0;   // when the stretch begins, s
    double exces_recent = 0;    // the mean excess over it, µS/cm
    std::int32_t nb_points = 0; // tracing points taken
};

struct TBilan_tracage {
    TCumul_bilan cumul;
    // The sums before the latest point: a record that replaces its point (line mode) is
    // counted again from here instead of twice.
    TCumul_bilan avant_dernier;
    std::int32_t dernier_indice = 0;
};

// How many of the latest values the height label averages.
inline constexpr int nb_valeurs_recentes = 60;
// The current excess: the mean of the curve over the last 5 % of the time since t0 (the last
// minutes of a wave, where salt-dilution practice judges the return to background), the curve
// read as straight between two readings, so that the same curve gives the same mean whatever
// the instrument's interval. The stretch spans at least the last interval (two readings) and
// at most the last 60 readings (the height label's own count).
inline constexpr double part_recente = 0.05;
inline constexpr int nb_max_recents = 60;
// The first arrival: this many standard deviations of the baseline, for this many readings.
inline constexpr double ecarts_types_arrivee = 3;
inline constexpr int nb_points_arrivee = 3;
// The final baseline C1: the mean of this many latest readings once the curve is complete.
inline constexpr int nb_points_base_finale = 60;
// The uncertainty of k without a calibration (95 %): the spread of the default k between streams.
inline constexpr double incertitude_k_defaut = 0.056;
// The curve counts as complete once the current excess is under this share of the peak.
inline constexpr double part_fin_de_courbe = 0.02;
// A peak clear of the baseline: this many standard deviations of the baseline points, and this
// share of the baseline's level (a meter's resolution and drift are of that order).
inline constexpr double ecarts_types_pic_net = 10;
inline constexpr double part_base_pic_net = 0.01;

// A number typed by the operator: empty, unreadable, zero or negative, or good.
enum class TEtat_saisie { vide, illisible, non_positif, valide };
struct TSaisie {
    TEtat_saisie etat = TEtat_saisie::vide;
    double valeur = 0;
};
// Either decimal sign, surrounding spaces ignored; infinities and NaN are unreadable.
TSaisie lit_saisie_positive(const QByteArray& texte);
// The message the parameters window shows for a mass or k that cannot give a discharge;
// empty when the entry is good (or, for the mass, left empty: no discharge is wanted).
QString message_masse(const QByteArray& texte);
QString message_facteur_k(const QByteArray& texte);
// The same for the optional entries of the interpretation: empty when good or left empty.
QString message_distance(const QByteArray& texte);
QString message_debit_connu(const QByteArray& texte);
QString message_incertitude_masse(const QByteArray& texte);
QString message_coefficient_temperature(const QByteArray& texte);

// Quantity 1 as the results take it: with the compensation ticked, EC25 = EC / (1 + a (T - 25))
// with a in %/°C and T quantity 2; no value (NaN) when it cannot be converted. `alpha` 0: none.
double conductivite_resultats(double grandeur1, double grandeur2, double alpha);
// The coefficient the sums use: 0 without compensation, NaN when ticked with a bad coefficient
// (no value then gives a result).
double alpha_compensation(const TProgramme& programme);

// Takes point n (just stored, its record row appended) into the sums. A baseline point empties
// them.
void calcule_bilan(TProgramme& programme, std::int32_t n);
// The sums again from the store's points (a file loaded whole).
void recalcule_bilan(TProgramme& programme);

// The results derived from the sums, each with whether it can be given.
struct TResultats_bilan {
    bool tracage = false; // at least one tracing point
    double base = 0;      // µS/cm
    double integrale = 0; // µS/cm.s
    std::int32_t nb_points = 0;
    bool pic_valide = false;
    double hauteur_pic = 0, temps_pic = 0; // µS/cm, s after t0
    bool transit_valide = false;
    double temps_transit = 0; // s after t0
    bool part_valide = false;
    double part_restante = 0; // current excess, % of the peak
    bool provisoire = true;
    TSaisie masse, facteur_k; // g, mg/L per µS/cm
    // The peak stands clear of the baseline: at least 10 times its standard deviation and 1 %
    // of its level. Before that the integral is noise and no discharge is given.
    bool pic_net = false;
    bool debit_valide = false;
    bool debit_en_attente = false; // mass and k given, the curve not yet clear: "Q = —"
    double debit = 0;              // L/s

    // The calibration of k, when one is validated: its k replaces facteur_k.
    bool etalonnage_utilise = false;
    TResultat_etalonnage etalonnage;
    // The first arrival after t0 and the spread of the transit time.
    bool arrivee_valide = false;
    double temps_arrivee = 0; // s
    bool variance_valide = false;
    double variance = 0, ecart_type = 0; // s², s
    // With the distance: mean velocity (m/s), Péclet number, longitudinal dispersivity (m).
    TSaisie distance, debit_connu;
    bool vitesse_valide = false;
    double vitesse = 0;
    bool peclet_valide = false;
    double peclet = 0, dispersivite = 0;
    // With a known discharge: the share of the injected mass that passed, %.
    bool restitution_valide = false;
    double restitution = 0;
    // Once the curve is complete: the final baseline C1 (µS/cm), the integral above the line
    // from C0 at t0 to C1 at the latest reading (µS/cm.s) and its discharge (L/s).
    bool base_finale_valide = false;
    double base_finale = 0, integrale_avant_apres = 0;
    bool debit_avant_apres_valide = false;
    double debit_avant_apres = 0;
    // The uncertainty of Q (95 %): in % and in L/s, and its three parts (relative).
    bool incertitude_valide = false;
    double incertitude_relative = 0, incertitude_debit = 0;
    double part_k = 0, part_integrale = 0, part_masse = 0;
};
TResultats_bilan resultats_bilan(const TProgramme& programme);

// The result line of the main window and of the plot picture (PC decimal sign); empty before
// the first tracing point.
QString texte_bilan(const TResultats_bilan& r);
// The same over two lines, as the main window shows it.
QString texte_bilan_deux_lignes(const TResultats_bilan& r);

// The summary file beside a record file: the record file's name with "_bilan.txt" in place of
// ".txt" (appended when the name does not end in ".txt").
QString chemin_fichier_bilan(const QString& chemin_enregistrement);
// A file beside a record file: its name with `fin` in place of ".txt" (appended when the name
// does not end in ".txt"). The summary, the calibration and the report are named so.
QString chemin_a_cote(const QString& chemin_enregistrement, const QString& fin);
// Its lines: "name<TAB>value<TAB>unit", Windows-1252, numbers with the record files' decimal
// sign, an empty value for a result that cannot be given.
QList<QByteArray> lignes_fichier_bilan(const TProgramme& programme);
// Written beside and renamed over, CR LF after every line. False when it could not be written.
// After the lines above, the file keeps t0 to the millisecond (the record file's times are
// whole seconds): "t0 (injection, UTC)<TAB>2026-12-13T09:20:03.456Z<TAB>".
bool ecrit_fichier_bilan(const QString& chemin, const TProgramme& programme);
// The calibration of k in use beside a record file (chemin_fichier_etalonnage), in the record
// files' decimal sign; nothing when no calibration is validated. False when it could not be
// written.
bool ecrit_etalonnage_utilise(const QString& chemin_enregistrement, const TProgramme& programme);
// The name of that line.
extern const char* const nom_ligne_t0_utc;
