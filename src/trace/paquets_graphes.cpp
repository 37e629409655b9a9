// SPDX-License-Identifier: GPL-3.0-or-later
#include "trace/paquets_graphes.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <limits>

#include "util/cp1252.h"

namespace {

// A packet's value built one point at a time; points without a reading (NaN) take no part, and
// a packet of them only has none.
struct TCumul_paquet {
    TCalcul_paquet calcul;
    double valeur = std::numeric_limits<double>::quiet_NaN();
    int nb = 0;
    void ajoute(double v) {
        if (std::isnan(v)) return;
        // The first reading seeds the value whatever the rule, so min and max never compare
        // against the NaN start; nb counts readings only, so the mean of 3, NaN, 5 is 8 / 2 = 4.
        if (nb++ == 0) {
            valeur = v;
            return;
        }
        switch (calcul) {
        case TCalcul_paquet::moyenne:
            valeur += v;
            break;
        case TCalcul_paquet::minimum:
            valeur = std::min(valeur, v);
            break;
        // Maximum takes this branch; dernier never gets here, since both callers return before
        // building a cumulation for it.
        default:
            valeur = std::max(valeur, v);
            break;
        }
    }
    // For moyenne the sum is divided only now; with nb 0 the NaN start comes back, so a packet
    // without any reading plots nothing.
    double resultat() const {
        return calcul == TCalcul_paquet::moyenne && nb > 0 ? valeur / nb : valeur;
    }
};

} // namespace

double valeur_paquet(const TStock_mesures& stock, std::int32_t fin, std::int32_t facteur,
                     TCalcul_paquet calcul, int graphe) {
    // The packet is fin - F to fin, cut at point 1: with F = 2, fin = 3 covers points 1 to 3 and
    // fin = 2 covers 1 to 2; a negative F counts as 0, leaving one point.
    const std::int32_t debut = std::max<std::int32_t>(1, fin - std::max<std::int32_t>(0, facteur));
    if (calcul == TCalcul_paquet::dernier || debut == fin)
        return valeur_graphe(stock.point(fin), graphe);
    TCumul_paquet cumul{calcul};
    for (std::int32_t i = debut; i <= fin; ++i)
        cumul.ajoute(valeur_graphe(stock.point(i), graphe));
    return cumul.resultat();
}

void TPoints_graphes::choisit_points(int item) {
    // The item is clamped to 0..5, so -1 acts as item 0 and 9 as item 5; item 0 leaves N as it
    // was.
    choix_points = std::clamp(item, 0, static_cast<int>(niveaux_points_par_graphe.size()) - 1);
    if (choix_points > 0) niveau_points = niveaux_points_par_graphe[choix_points];
}

void TPoints_graphes::vide() {
    points.clear();
    // Infinite starts let the first reading set both extremes; a chart that never gets a reading
    // keeps +inf as its minimum and -inf as its maximum.
    y_min.fill(std::numeric_limits<double>::infinity());
    y_max.fill(-std::numeric_limits<double>::infinity());
}

void TPoints_graphes::ajoute(const TPoint_graphe& point) {
    points.push_back(point);
    for (int g = 0; g < nb_graphes; ++g) {
        if (std::isnan(point.y[g])) continue; // no reading: no place on the axis
        y_min[g] = std::min(y_min[g], point.y[g]);
        y_max[g] = std::max(y_max[g], point.y[g]);
    }
}

TPoint_graphe TPoints_graphes::paquet(const TStock_mesures& stock, std::int32_t fin) const {
    // The last point's values are already the answer for dernier and for a one-point packet;
    // otherwise the loop below overwrites them.
    TPoint_graphe p{fin, {}};
    const TMesure& dernier = stock.point(fin);
    for (int g = 0; g < nb_graphes; ++g)
        p.y[g] = valeur_graphe(dernier, g);
    // In every-point mode each packet is its own point.
    const std::int32_t debut = tous() ? fin : std::max<std::int32_t>(1, fin - facteur_paquet);
    if (calcul == TCalcul_paquet::dernier || debut == fin) return p;
    // One walk over the packet for the four values: the points are read once.
    std::array<TCumul_paquet, nb_graphes> cumuls;
    // Each cumulation starts at NaN with no reading; only the rule is set here.
    for (TCumul_paquet& c : cumuls)
        c.calcul = calcul;
    for (std::int32_t i = debut; i <= fin; ++i) {
        const TMesure& m = stock.point(i);
        for (int g = 0; g < nb_graphes; ++g)
            cumuls[size_t(g)].ajoute(valeur_graphe(m, g));
    }
    for (int g = 0; g < nb_graphes; ++g)
        p.y[size_t(g)] = cumuls[size_t(g)].resultat();
    return p;
}

void TPoints_graphes::reconstruit(const TStock_mesures& stock) {
    vide();
    const std::int32_t n = stock.nb_mesures;
    if (tous()) {
        points.reserve(static_cast<size_t>(n));
        for (std::int32_t i = 1; i <= n; ++i)
            ajoute(paquet(stock, i));
        return;
    }
    // F = n / N with integer division: n = 250 and N = 100 give F = 2, packets of 3 ending at 3,
    // 6, ..., 249, so 83 points; with n < N, F is 0 and every point is plotted.
    facteur_paquet = n / niveau_points;
    const std::int32_t pas = facteur_paquet + 1;
    points.reserve(static_cast<size_t>(n / pas));
    // Only the multiples of F + 1 end a packet: the walk jumps from one to the next.
    for (std::int32_t i = pas; i <= n; i += pas)
        ajoute(paquet(stock, i));
}

TPoints_graphes::TEffet TPoints_graphes::ajoute_point(const TStock_mesures& stock) {
    const std::int32_t n = stock.nb_mesures;
    // An empty store leaves the charts as they are.
    if (n < 1) return TEffet::rien;
    // The charts must hold what the store gave up to the previous point; otherwise the store was
    // replaced behind them (a record file loaded and continued) and they start again from it,
    // instead of drawing the new points after those of another test.
    const std::int32_t pas = tous() ? 1 : facteur_paquet + 1;
    // The last packet end at or before n - 1: with pas 3 and n = 251, 250 / 3 * 3 = 249, so the
    // charts are current when their last x is 249; empty charts are current only while no packet
    // has ended yet.
    const std::int32_t dernier_attendu = (n - 1) / pas * pas;
    const bool a_jour = points.empty() ? dernier_attendu == 0 : points.back().x == dernier_attendu;
    // A change of n / N changes F (n = 300 with N = 100 gives 3 against 2), so every packet is
    // computed again with the new size.
    if (!a_jour || (!tous() && n / niveau_points != facteur_paquet)) {
        reconstruit(stock);
        return TEffet::reconstruit;
    }
    if (tous()) {
        ajoute(paquet(stock, n));
        return TEffet::point_ajoute;
    }
    // Only a packet end adds a point: with F = 2, n = 251 waits and n = 252 adds the packet 250 to
    // 252.
    if (n % (facteur_paquet + 1) != 0) return TEffet::rien;
    ajoute(paquet(stock, n));
    return TEffet::point_ajoute;
}

QString TPoints_graphes::texte_points(std::int32_t nb_mesures) const {
    if (tous()) return QStringLiteral("tous les %1 points").arg(nb_mesures);
    return QStringLiteral("%1 points").arg(niveau_points);
}

QString TPoints_graphes::texte_paquet() const {
    if (tous()) return QStringLiteral("point par point");
    return QStringLiteral("%1 points par calcul").arg(facteur_paquet);
}

QByteArray texte_points_graphes(const TPoints_graphes& graphes, const TStock_mesures& stock) {
    QByteArray texte;
    // 80 bytes a line is only a reservation; the array grows past it if needed.
    texte.reserve(static_cast<qsizetype>(graphes.points.size()) * 80);
    for (const TPoint_graphe& p : graphes.points) {
        texte += QByteArray::number(p.x);
        texte += '\t';
        // The time label comes from the stored point that x indexes, read through depuis_1252 and
        // written as UTF-8.
        texte += depuis_1252(stock.point(p.x).texte_heure()).toUtf8();
        for (double v : p.y) {
            texte += '\t';
            texte += QByteArray::number(v, 'g', QLocale::FloatingPointShortest);
        }
        texte += '\n';
    }
    return texte;
}

QList<QPointF> points_ecran(const std::vector<TPoint_graphe>& points, int graphe, double x_min,
                            double x_max, int colonnes) {
    QList<QPointF> resultat;
    const auto avant_x = [](const TPoint_graphe& p, double x) { return p.x < x; };
    // Both binary searches rely on points being sorted by x; together they bound the points with x
    // in [x_min, x_max].
    auto debut = std::lower_bound(points.begin(), points.end(), x_min, avant_x);
    auto fin = std::upper_bound(points.begin(), points.end(), x_max,
                                [](double x, const TPoint_graphe& p) { return x < p.x; });
    // The neighbours outside the visible range carry the line to the frame.
    if (debut != points.begin()) --debut;
    if (fin != points.end()) ++fin;
    const auto nb = fin - debut;
    const auto point = [graphe](const TPoint_graphe& p) {
        return QPointF(p.x, p.y[static_cast<size_t>(graphe)]);
    };
    colonnes = std::max(1, colonnes);
    // Up to four points a column are kept, so with 200 columns a range of 800 points or fewer is
    // drawn as it is; an empty or reversed range also takes this path, which keeps the division
    // below off a zero span.
    if (nb <= 4 * static_cast<qsizetype>(colonnes) || x_max <= x_min) {
        resultat.reserve(nb);
        for (auto i = debut; i != fin; ++i)
            if (!std::isnan(i->y[graphe])) resultat.append(point(*i));
        return resultat;
    }
    resultat.reserve(4 * static_cast<qsizetype>(colonnes) + 8);
    // With x from 0 to 1000 on 100 columns, par_colonne is 0.1 and x = 15 falls in column 1; the
    // neighbours outside the range get columns of their own, below 0 or at 100 and above.
    const double par_colonne = colonnes / (x_max - x_min);
    const auto colonne_de = [&](const TPoint_graphe& p) {
        return static_cast<std::int64_t>(std::floor((p.x - x_min) * par_colonne));
    };
    auto i = debut;
    while (i != fin) {
        // One pixel column: the points whose x falls in it, kept in x order.
        const std::int64_t colonne = colonne_de(*i);
        auto premier = i, plus_bas = i, plus_haut = i, dernier = i;
        for (++i; i != fin && colonne_de(*i) == colonne; ++i) {
            const double y = i->y[graphe];
            // A NaN in the running extreme is replaced by the next point, so a column that starts
            // without a reading can still find its extremes; otherwise a NaN y loses every
            // comparison.
            if (std::isnan(plus_bas->y[graphe]) || y < plus_bas->y[graphe]) plus_bas = i;
            if (std::isnan(plus_haut->y[graphe]) || y > plus_haut->y[graphe]) plus_haut = i;
            dernier = i;
        }
        std::array<decltype(i), 4> garde = {premier, plus_bas, plus_haut, dernier};
        // Sorting the iterators puts the kept points back in x order, and a point kept for two
        // roles, first and lowest say, is appended once.
        std::sort(garde.begin(), garde.end());
        for (size_t k = 0; k < garde.size(); ++k)
            if ((k == 0 || garde[k] != garde[k - 1]) && !std::isnan(garde[k]->y[graphe]))
                resultat.append(point(*garde[k]));
    }
    return resultat;
}
