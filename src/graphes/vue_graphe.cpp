// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphes/vue_graphe.h"

#include <QLabel>

#include <QCategoryAxis>
#include <QFontMetrics>
#include <QImage>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "util/cp1252.h"

namespace {

// A round marker of 4 x 4 pixels without outline, drawn as an image: much faster than a
// painted ellipse per point when a chart holds thousands of them.
QImage marqueur_rond(const QColor& couleur) {
    QImage image(4, 4, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(couleur);
    p.drawEllipse(QRectF(0, 0, 4, 4));
    return image;
}

// The smallest of 1, 2, 5 times a power of ten that is at least `valeur`.
double pas_arrondi(double valeur) {
    if (!(valeur > 0)) return 1;
    const double puissance = std::pow(10.0, std::floor(std::log10(valeur)));
    for (double facteur : {1.0, 2.0, 5.0})
        if (facteur * puissance >= valeur) return facteur * puissance;
    return 10 * puissance;
}

} // namespace

TVue_graphe::TVue_graphe(int g, const QString& titre, const QColor& couleur,
                         const TPoints_graphes& gr, const TStock_mesures& s, QWidget* parent)
    : QChartView(parent), graphe(g), graphes(gr), points(gr.points), stock(s) {
    auto* graphique = new QChart;
    graphique->setTitle(titre);
    serie_ = new QLineSeries;
    graphique->addSeries(serie_);
    axe_x = new QCategoryAxis;
    axe_x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axe_y = new QValueAxis;
    axe_y->setTickType(QValueAxis::TicksDynamic);
    axe_y->setTickAnchor(0);
    axe_y->setLabelFormat(QStringLiteral("%.6g"));
    graphique->addAxis(axe_x, Qt::AlignBottom);
    graphique->addAxis(axe_y, Qt::AlignLeft);
    serie_->attachAxis(axe_x);
    serie_->attachAxis(axe_y);
    setChart(graphique);
    setRenderHint(QPainter::Antialiasing, false);
    setRubberBand(QChartView::RectangleRubberBand);
    QFont police_titre = graphique->titleFont();
    police_titre.setPointSize(12);
    police_titre.setBold(true);
    graphique->setTitleFont(police_titre);
    graphique->setTitleBrush(couleur);
    QPen trait(couleur);
    trait.setWidth(2);
    serie_->setPen(trait);
    serie_->setLightMarker(marqueur_rond(couleur));
    // A quantity the instrument does not send (no pH or oxygen probe) is said, not drawn as 0.
    non_mesure_ = new QLabel(QStringLiteral("non mesuré"), this);
    non_mesure_->setObjectName(QStringLiteral("non_mesure"));
    QFont police_non_mesure = police_titre;
    police_non_mesure.setPointSize(14);
    non_mesure_->setFont(police_non_mesure);
    non_mesure_->setStyleSheet(QStringLiteral("color: rgb(110, 110, 110);"));
    non_mesure_->setAlignment(Qt::AlignCenter);
    non_mesure_->setAttribute(Qt::WA_TransparentForMouseEvents);
    non_mesure_->hide();
    connect(axe_x, &QValueAxis::rangeChanged, this, [this] { plage_changee(echelle_auto_x); });
    connect(axe_y, &QValueAxis::rangeChanged, this, [this] { plage_changee(echelle_auto_y); });
    prepare();
}

void TVue_graphe::prepare() {
    QChart* c = chart();
    reglage_en_cours = true;
    c->zoomReset();
    reglage_en_cours = false;
    echelle_auto_x = echelle_auto_y = true;
    c->legend()->hide();
    c->setBackgroundBrush(Qt::white);
    c->setBackgroundRoundness(0);
    setBackgroundBrush(Qt::white);
    serie_->clear();
    if (non_mesure_) non_mesure_->hide();
    axe_y->setLabelsVisible(true);
    serie_->setPointLabelsVisible(false);
    serie_->setPointsVisible(true);
    serie_->setMarkerSize(4);
}

int TVue_graphe::nb_points_affiches() const {
    return serie_->count();
}

void TVue_graphe::actualise() {
    // Each axis follows the points until the operator sets it (wheel: the value axis only).
    double x_min = 0, x_max = 1, y_min = 0, y_max = 1;
    if (!points.empty()) {
        x_min = points.front().x;
        x_max = points.back().x;
        y_min = graphes.y_min[static_cast<size_t>(graphe)];
        y_max = graphes.y_max[static_cast<size_t>(graphe)];
    }
    if (x_max <= x_min) x_min -= 1, x_max += 1;
    // A chart without any reading (a quantity the instrument does not send) keeps 0 to 1.
    const bool sans_lecture = !std::isfinite(y_min) || !std::isfinite(y_max);
    if (sans_lecture) y_min = 0, y_max = 1;
    non_mesure_->setVisible(!points.empty() && sans_lecture);
    axe_y->setLabelsVisible(!non_mesure_->isVisible());
    non_mesure_->setGeometry(rect());
    if (y_max <= y_min) y_min -= 1, y_max += 1;
    reglage_en_cours = true;
    if (echelle_auto_x) axe_x->setRange(x_min, x_max);
    if (echelle_auto_y) axe_y->setRange(y_min, y_max);
    reglage_en_cours = false;
    graduation_valeurs();
    remplit_serie();
    place_etiquettes();
}

void TVue_graphe::montre_tout() {
    reglage_en_cours = true;
    chart()->zoomReset();
    reglage_en_cours = false;
    echelle_auto_x = echelle_auto_y = true;
    actualise();
}

void TVue_graphe::zoom_roulette(int direction) {
    const double m = axe_y->min(), M = axe_y->max();
    const double d = (M - m) * 0.2 / 2 * direction;
    axe_y->setRange(m + d, M - d);
}

void TVue_graphe::graduation_valeurs() {
    // About four round steps on the value axis, whatever its limits.
    const double pas = pas_arrondi((axe_y->max() - axe_y->min()) / 4);
    if (axe_y->tickInterval() != pas) axe_y->setTickInterval(pas);
}

void TVue_graphe::plage_changee(bool& echelle_auto) {
    graduation_valeurs();
    if (reglage_en_cours) return;
    // A zoom, a move or the wheel: the axis keeps the operator's limits from now on.
    echelle_auto = false;
    if (actualisation_prevue) return;
    actualisation_prevue = true;
    QTimer::singleShot(0, this, [this] {
        actualisation_prevue = false;
        remplit_serie();
        place_etiquettes();
    });
}

void TVue_graphe::remplit_serie() {
    const int colonnes =
        std::max(1, static_cast<int>(chart()->plotArea().width() > 1 ? chart()->plotArea().width()
                                                                     : width()));
    serie_->replace(points_ecran(points, graphe, axe_x->min(), axe_x->max(), colonnes));
}

void TVue_graphe::place_etiquettes() {
    const double x_min = axe_x->min(), x_max = axe_x->max();
    QList<QPair<QString, double>> voulues;
    const auto debut = std::lower_bound(points.begin(), points.end(), x_min,
                                        [](const TPoint_graphe& p, double x) { return p.x < x; });
    const auto fin = std::upper_bound(points.begin(), points.end(), x_max,
                                      [](double x, const TPoint_graphe& p) { return x < p.x; });
    if (debut != fin) {
        // As many times as fit side by side without touching, at round point indices so that
        // they stay in place while points are added.
        const QFontMetrics mesure(axe_x->labelsFont());
        const int largeur_texte =
            mesure.horizontalAdvance(depuis_1252(stock.point((fin - 1)->x).texte_heure()));
        const double largeur_trace =
            chart()->plotArea().width() > 1 ? chart()->plotArea().width() : width() - 80;
        const int nb = std::max(1, static_cast<int>(largeur_trace / (largeur_texte + 30)));
        const double pas = pas_arrondi((x_max - x_min) / nb);
        // A label is centred on its point: none so near an end that it would be cut.
        const double marge = (largeur_texte / 2.0 + 2) / largeur_trace * (x_max - x_min);
        double precedent = -1e300;
        QString texte_precedent;
        for (double cible = std::ceil(x_min / pas) * pas; cible <= x_max; cible += pas) {
            // The plotted point nearest to the round index, if it is nearer than half a step.
            auto i = std::lower_bound(debut, fin, cible,
                                      [](const TPoint_graphe& p, double x) { return p.x < x; });
            if (i == fin) --i;
            if (i != debut && cible - (i - 1)->x < i->x - cible) --i;
            if (std::abs(i->x - cible) > pas / 2 || i->x - precedent < pas / 2) continue;
            if (i->x < x_min + marge || i->x > x_max - marge) continue;
            const QString texte = depuis_1252(stock.point(i->x).texte_heure());
            // The axis holds each label once; a time already shown is not repeated.
            if (texte.isEmpty() || texte == texte_precedent) continue;
            voulues.append({texte, double(i->x)});
            precedent = i->x;
            texte_precedent = texte;
        }
    }
    // Changing the labels lays the chart out again: only when they change.
    const QStringList actuelles = axe_x->categoriesLabels();
    bool pareil = actuelles.size() == voulues.size();
    for (qsizetype k = 0; pareil && k < voulues.size(); ++k)
        pareil =
            actuelles[k] == voulues[k].first && axe_x->endValue(actuelles[k]) == voulues[k].second;
    if (pareil) return;
    reglage_en_cours = true;
    for (const QString& etiquette : actuelles)
        axe_x->remove(etiquette);
    axe_x->setStartValue(x_min);
    for (const auto& [texte, x] : voulues)
        axe_x->append(texte, x);
    reglage_en_cours = false;
}

void TVue_graphe::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::RightButton) {
        // The right button moves the view (the base class would zoom out).
        deplacement = true;
        dernier_point = e->position().toPoint();
        e->accept();
        return;
    }
    QChartView::mousePressEvent(e);
}

void TVue_graphe::mouseMoveEvent(QMouseEvent* e) {
    if (deplacement) {
        const QPoint d = e->position().toPoint() - dernier_point;
        dernier_point = e->position().toPoint();
        chart()->scroll(-d.x(), d.y());
        e->accept();
        return;
    }
    QChartView::mouseMoveEvent(e);
}

void TVue_graphe::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::RightButton) {
        deplacement = false;
        e->accept();
        return;
    }
    QChartView::mouseReleaseEvent(e);
}

void TVue_graphe::mouseDoubleClickEvent(QMouseEvent* e) {
    e->accept();
    if (double_clic) double_clic();
}

void TVue_graphe::wheelEvent(QWheelEvent* e) {
    if (roulette)
        roulette(e);
    else
        QChartView::wheelEvent(e);
}

void TVue_graphe::resizeEvent(QResizeEvent* e) {
    QChartView::resizeEvent(e);
    non_mesure_->setGeometry(rect());
    // The number of pixel columns and of labels follow the width.
    if (actualisation_prevue) return;
    actualisation_prevue = true;
    QTimer::singleShot(0, this, [this] {
        actualisation_prevue = false;
        remplit_serie();
        place_etiquettes();
    });
}
