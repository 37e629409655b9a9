// SPDX-License-Identifier: GPL-3.0-or-later
#include "acquisition/traceur.h"

#include <algorithm>
#include <cmath>

#include "acquisition/bilan.h"
#include "util/cp1252.h"
#include "util/regional.h"
#include "util/texte.h"

namespace {

// The number of decimals of the labels; the decoder only stores plain counts, anything else
// shows with none rather than failing.
int decimales(const QByteArray& nb_decimales) {
    bool lu = false;
    const int d = nb_decimales.toInt(&lu);
    return lu && d >= 0 ? d : 0;
}

// Time step in days between point n and the latest point before it with a reading: a point
// without one (an overrange, a probe out) adds nothing, and the next reading spans its
// interval. A tracing point without a predecessor (t0 marked before the first point), or a
// time that cannot be read (a file written under other regional settings), adds nothing.
long double pas_de_temps(const TStock_mesures& stock, std::int32_t n) {
    const std::int32_t p = point_lu_avant(stock, n);
    if (p < 1) return 0;
    const TMesure& courant = stock.point(n);
    const TMesure& precedent = stock.point(p);
    if (courant.instant == instants::aucun || precedent.instant == instants::aucun) return 0;
    return (courant.instant - precedent.instant) / 86400000.0L;
}

// The share of point n in the area; none without a reading.
long double part_aire(const TStock_mesures& stock, const TEtat_acquisition& etat, std::int32_t n) {
    const double g = stock.point(n).grandeur1;
    if (std::isnan(g)) return 0;
    return (g - etat.resultats.base) * pas_de_temps(stock, n) * etat.resultats.facteur_aire * 36000;
}

} // namespace

std::int32_t point_lu_avant(const TStock_mesures& stock, std::int32_t n) {
    std::int32_t p = std::min(n, stock.nb_mesures + 1) - 1;
    while (p >= 1 && std::isnan(stock.point(p).grandeur1))
        --p;
    return p;
}

double moyenne_dernieres(const TStock_mesures& stock, int k) {
    const std::int32_t nb = std::min<std::int32_t>(k, stock.nb_mesures);
    if (nb <= 0) return 0;
    double somme = 0;
    int lus = 0;
    for (std::int32_t i = stock.nb_mesures; i > stock.nb_mesures - nb; --i) {
        const double g = stock.point(i).grandeur1;
        if (std::isnan(g)) continue;
        somme += g;
        ++lus;
    }
    return lus > 0 ? somme / lus : 0;
}

void calcule_traceur(TProgramme& programme, TRapport& rapport) {
    TEtat_acquisition& etat = programme.etat;
    const TStock_mesures& stock = programme.stock;
    const std::int32_t n = stock.nb_mesures;
    const int d = decimales(etat.format.nb_decimales);
    const auto F = [d](long double x) {
        return regional::format_fixe(double(x), 5, d) + QLatin1Char(' ');
    };

    TResultats_traceur resultats;
    if (!etat.est_point_tracage(n)) {
        etat.resultats.base = moyenne_dernieres(stock, 100);
        etat.resultats.aire = 0;
        resultats.zero = QStringLiteral("base = ") + F(etat.resultats.base) +
                         QStringLiteral("   Hmax = ") + F(etat.resultats.max_lu1);
    } else {
        // The constant is 36000, not 86400: the area unit of the field sheets.
        etat.resultats.aire += part_aire(stock, etat, n);
        resultats.zero =
            QStringLiteral("base = ") + F(etat.resultats.base) + QStringLiteral("   dhMAX = ") +
            F(etat.resultats.max_lu1 - etat.resultats.base) + QStringLiteral("   hMAX = ") +
            F(etat.resultats.max_lu1) + QStringLiteral("   aire[") +
            depuis_1252(etat.format.prefixe_initial + programme.multimetre_actif.unite[1]) +
            QStringLiteral(".s]x") + depuis_1252(supprime_espaces(programme.reglages.facteur)) +
            QStringLiteral(" = ") + regional::format_fixe(double(etat.resultats.aire), 8, 5) +
            QLatin1Char(' ');
    }
    const double moyenne_recente = moyenne_dernieres(stock, nb_valeurs_recentes);
    resultats.hauteur = QStringLiteral("(moy. des 60 der. val.) - base = ") +
                        regional::format_fixe(double(moyenne_recente - etat.resultats.base), 8, 1) +
                        QLatin1Char(' ');
    calcule_bilan(programme, n);
    resultats.bilan = etat.resultats.bilan.cumul.commence
                          ? texte_bilan_deux_lignes(resultats_bilan(programme))
                          : QString();
    rapport.montre(resultats);
}

void recalcule_traceur(TProgramme& programme, TRapport& rapport) {
    TEtat_acquisition& etat = programme.etat;
    TStock_mesures& stock = programme.stock;
    const std::int32_t n = stock.nb_mesures;
    etat.resultats.base = 0;
    etat.resultats.aire = 0;
    if (n <= 0) return;
    if (etat.t0_marque() && etat.indice_t0 <= n) {
        // The base froze at the last baseline point; the area adds up from t0 on.
        const std::int32_t t0 = std::max<std::int32_t>(etat.indice_t0, 1);
        stock.nb_mesures = t0 - 1;
        etat.resultats.base = moyenne_dernieres(stock, 100);
        stock.nb_mesures = n;
        for (std::int32_t k = t0; k < n; ++k)
            etat.resultats.aire += part_aire(stock, etat, k);
    }
    // The result of the test over the points before the latest one.
    stock.nb_mesures = n - 1;
    recalcule_bilan(programme);
    stock.nb_mesures = n;
    // The latest point as it came: its share of the area and the texts of the labels.
    calcule_traceur(programme, rapport);
}
