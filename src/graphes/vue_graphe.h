// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QChartView>
#include <QPoint>
#include <functional>
#include <vector>

#include "acquisition/mesures.h"
#include "trace/paquets_graphes.h"

class QCategoryAxis;
class QLabel;
class QLineSeries;
class QValueAxis;

// One of the four charts: a line series of the plotted points, the point times as labels of the
// bottom axis, a value axis on the left. The mouse: a dragged rectangle zooms into it, the right
// button moves the view, a double click shows every point again.
class TVue_graphe : public QChartView {
    Q_OBJECT
public:
    TVue_graphe(int graphe, const QString& titre, const QColor& couleur,
                const TPoints_graphes& graphes, const TStock_mesures& stock, QWidget* parent);

    // The fixed look (no 3D, no legend, no value marks, round markers of 4, line 2 px wide).
    void prepare();
    // The plotted points changed: the series and the labels follow; the axes too while the
    // chart scales itself (until a zoom, a wheel turn or a move).
    void actualise();
    // "tout est réaffiché": back to the automatic scale over every point.
    void montre_tout();
    // The wheel zoom of the value axis: 20 % narrower (direction 1) or wider (-1) around its
    // middle; the chart stops scaling itself.
    void zoom_roulette(int direction);

    QLineSeries* serie() const { return serie_; }
    // "non mesuré" over a chart whose quantity has no reading.
    QLabel* non_mesure() const { return non_mesure_; }
    QValueAxis* axe_valeurs() const { return axe_y; }
    QCategoryAxis* axe_heures() const { return axe_x; }
    // Both axes follow the points (no zoom, move or wheel since the last rebuild).
    bool echelle_automatique() const { return echelle_auto_x && echelle_auto_y; }
    // The points given to the series (at most four per pixel column of the plot).
    int nb_points_affiches() const;

    std::function<void()> double_clic;
    // The wheel is the window's: it picks the chart from the pointer's height.
    std::function<void(QWheelEvent*)> roulette;

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    void plage_changee(bool& echelle_auto);
    void graduation_valeurs();
    void remplit_serie();
    void place_etiquettes();

    const int graphe;
    const TPoints_graphes& graphes;
    const std::vector<TPoint_graphe>& points;
    const TStock_mesures& stock;
    QLineSeries* serie_;
    QLabel* non_mesure_ = nullptr;
    QValueAxis* axe_y;
    QCategoryAxis* axe_x;
    bool echelle_auto_x = true, echelle_auto_y = true;
    bool reglage_en_cours = false; // the program sets the axes: not a zoom of the operator
    bool actualisation_prevue = false;
    bool deplacement = false;
    QPoint dernier_point;
};
