// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QPointF>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "acquisition/mesures.h"

// What the four charts of a three-probe meter plot: every point, or packets of F + 1
// consecutive points reduced to one plotted point, so that each chart holds a bounded number of
// points however long the acquisition. No widget here: the window, the runner and the tests
// share it.

constexpr int nb_graphes = 4; // conductivity, temperature, pH, oxygen

// "calcul": how a packet becomes one plotted point.
enum class TCalcul_paquet : int { dernier = 0, moyenne = 1, minimum = 2, maximum = 3 };

// The items of "points par graphe"; item 0 ("tous") plots every point.
constexpr std::array<std::int32_t, 6> niveaux_points_par_graphe = {0,    100,   2000,
                                                                   5000, 38400, 100000};

// The value a chart plots for one stored point (0 conductivity, 1 temperature, 2 pH, 3 oxygen).
inline double valeur_graphe(const TMesure& point, int graphe) {
    switch (graphe) {
    case 0:
        return point.grandeur1;
    case 1:
        return point.grandeur2;
    case 2:
        return point.ph;
    default:
        return point.ox;
    }
}

// The value of the packet that ends at point `fin` and holds the F + 1 points fin - F to fin
// (never fewer than one point, never before point 1).
double valeur_paquet(const TStock_mesures& stock, std::int32_t fin, std::int32_t facteur,
                     TCalcul_paquet calcul, int graphe);

struct TPoint_graphe {
    std::int32_t x; // index of the stored point whose time labels it
    std::array<double, nb_graphes> y;
};

class TPoints_graphes {
public:
    // What ajoute_point did to the charts.
    enum class TEffet { rien, point_ajoute, reconstruit };

    TPoints_graphes() { vide(); }

    // "points par graphe" item (0 = every point) and the packet rule.
    int choix_points = 0;
    TCalcul_paquet calcul = TCalcul_paquet::dernier;
    std::int32_t niveau_points = 100; // N
    std::int32_t facteur_paquet = 1;  // F: packets hold F + 1 points

    // The plotted points, sorted by x, and the extremes of each chart's values.
    std::vector<TPoint_graphe> points;
    std::array<double, nb_graphes> y_min{}, y_max{};

    // Item of "points par graphe": N follows items 1 to 5, item 0 keeps it.
    void choisit_points(int item);
    bool tous() const { return choix_points == 0; }

    // Empties the charts (a new acquisition starts, or a rebuild begins).
    void vide();
    // The charts again from every stored point.
    void reconstruit(const TStock_mesures& stock);
    // The latest stored point (its index is nb_mesures) reaches the charts; they are rebuilt
    // when n passes a multiple of N, or when they do not hold the points before it.
    TEffet ajoute_point(const TStock_mesures& stock);

    // Texts of the window's labels: what is plotted, and how many points make a plotted one.
    QString texte_points(std::int32_t nb_mesures) const;
    QString texte_paquet() const;

private:
    void ajoute(const TPoint_graphe& point);
    TPoint_graphe paquet(const TStock_mesures& stock, std::int32_t fin) const;
};

// The plotted points as text, one per line, tab-separated: x, the time label, then the four
// values in the shortest form that reads back the same ('.' as decimal sign). UTF-8, LF.
QByteArray texte_points_graphes(const TPoints_graphes& graphes, const TStock_mesures& stock);

// The points of one chart that draw the same picture as all of them on `colonnes` pixel columns
// between x_min and x_max: every point when there are few, else in each column the first, the
// lowest, the highest and the last. The nearest point outside each side is kept so that the
// line reaches the frame.
QList<QPointF> points_ecran(const std::vector<TPoint_graphe>& points, int graphe, double x_min,
                            double x_max, int colonnes);
