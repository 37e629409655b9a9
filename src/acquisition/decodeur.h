// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include "acquisition/diagnostic_decodage.h"
#include "acquisition/programme.h"
#include "acquisition/rapport.h"
#include "util/instants.h"

// The two variants share one body: the line loop's decoder and the character-stream (and
// demonstration) decoder.
enum class TVariante_decodeur { lignes, caracteres };

// What a loop run keeps from one call to the next.
struct TContexte_decodage {
    explicit TContexte_decodage(QByteArray texte_heure = {})
        : texte_heure(std::move(texte_heure)) {}

    QByteArray texte_heure;                  // the latest instrument time text
    qint64 instant_point2 = instants::aucun; // for the interval check at point 12

    instants::TFuseau fuseau;
    // The instrument's clock during a live acquisition: what to add to its stamps (read as if
    // they were UTC) to get the PC's clock, measured at the first stamped point and again
    // whenever a stamp cannot be trusted; aucun until then.
    qint64 decalage_instrument = instants::aucun;
    // The stamps of the latest two points (read as if UTC), to tell a new stamp from the one
    // a record without its own left behind.
    std::int32_t indice_horodate = 0;
    qint64 horodatage_dernier = instants::aucun;
    qint64 horodatage_avant_dernier = instants::aucun;

    // The date part of the points' times changes once a day: its text is kept rather than
    // formatted again at every point.
    struct TDate_ecrite {
        QDate date;
        QString format;
        QString texte;
        QByteArray octets;
    } date_ecrite = {};

    // Why nothing decodes, told to the operator when lines come without points.
    TDiagnostic_decodage diagnostic = {};
    // Quantity 1 had no reading at the latest point, and the instrument's text for it: the
    // journal tells each new text once.
    bool sans_mesure = false;
    QString texte_sans_mesure;
};

// Decimals looked up by unit prefix in a table such as "µ=0;m=3;k=1;F=3" (one-character keys,
// case-insensitive). A missing key, or an entry that is not a plain count of decimals, gives
// the default.
QByteArray cherche_decimales(const QByteArray& table_decimales, const QByteArray& cle,
                             const QByteArray& defaut);

// Takes one candidate line; when it is a record of the active instrument, stores a point,
// appends its row to the decoded lines, updates the tracer results, labels and axes.
// A line whose numbers cannot be read is rejected before the point index moves: it is
// journaled with the error text and counted (etat.nb_lignes_rejetees); the acquisition goes on.
// Returns true when a point was stored or replaced.
bool decode_enregistrement(TProgramme& programme, TRapport& rapport, TVariante_decodeur variante,
                           const QString& ligne_recue, TContexte_decodage& contexte);

// The measured interval between two records (etat.resultats.intervalle_mesure, points 2 to 12)
// against the active instrument's "intervalle": Label7 shows "? rapport des intervalles <r>" while
// the ratio is above 1.2 either way, and is hidden otherwise (the cell was corrected).
void verifie_intervalles(const TProgramme& programme, TRapport& rapport);

// The instant of point n, just decoded at `arrivee` on the PC clock. In a replayed log, the
// instrument's stamp read as a local time (without a new stamp: the previous point's instant
// plus the instrument's "intervalle"). Live, the stamp translated to the PC clock by the offset
// measured at the first point, as long as it lags the arrival by at most a minute, leads it by
// at most a second and moves on from the previous point; otherwise the arrival, and the offset
// is measured again.
qint64 instant_point(TProgramme& programme, TContexte_decodage& contexte, std::int32_t n,
                     qint64 arrivee);

// The axis limits widened (and graduated) as a point of these values would widen them.
void elargit_axes(TMultimetre& m, TRapport& rapport, double g1, double g2);

// The axes of a whole test shown at once (a file opened, a log replayed): narrowed as well as
// widened to the extremes of its two quantities, on whole graduations of about a tenth of the
// range.
void ajuste_axes(TMultimetre& m, TRapport& rapport, double min1, double max1, double min2,
                 double max2);
