// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/logo.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

// Every coordinate and pen width is a fraction of taille, so the drawing scales with the requested
// square; the pixmap starts transparent so the corners outside the badge stay see-through.
QPixmap dessine_logo(int taille) {
    QPixmap pixmap(taille, taille);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const double t = taille;

    // Round badge, water blue.
    QLinearGradient fond(0, 0, 0, t);
    fond.setColorAt(0, QColor(0, 128, 128));
    fond.setColorAt(1, QColor(0, 70, 110));
    p.setBrush(fond);
    p.setPen(QPen(QColor(255, 255, 255), t * 0.03));
    p.drawEllipse(QRectF(t * 0.03, t * 0.03, t * 0.94, t * 0.94));

    // Ground line and the borehole.
    p.setPen(QPen(QColor(210, 180, 120), t * 0.04));
    p.drawLine(QPointF(t * 0.12, t * 0.70), QPointF(t * 0.88, t * 0.70));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(235, 235, 235));
    p.drawRect(QRectF(t * 0.20, t * 0.70, t * 0.08, t * 0.20));

    // The breakthrough curve: a baseline, the injection, the peak and its tail.
    QPainterPath courbe;
    const int n = 60;
    for (int i = 0; i <= n; ++i) {
        // With n = 60 steps, x takes 61 values from 0.15 to 0.87.
        const double x = 0.15 + 0.72 * i / n;
        const double u = (x - 0.30);
        // Before x = 0.30, the t0 mark, the curve stays at 0; after it the bump reaches y = 1 at u
        // = 0.12 (x = 0.42), and since the divisor grows with u the fall is slower than the rise,
        // which draws the tail.
        const double y = u <= 0 ? 0 : std::exp(-std::pow(u - 0.12, 2) / (0.02 * u + 0.002));
        // y = 0 maps to 0.62·t and y = 1 to 0.22·t; screen y grows downward, so the peak rises
        // toward the top of the dashed t0 line.
        const QPointF point(t * x, t * (0.62 - 0.40 * y));
        if (i == 0)
            courbe.moveTo(point);
        else
            courbe.lineTo(point);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 90, 60), t * 0.05, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(courbe);

    // The t0 mark.
    p.setPen(QPen(QColor(255, 255, 255), t * 0.02, Qt::DashLine));
    p.drawLine(QPointF(t * 0.30, t * 0.22), QPointF(t * 0.30, t * 0.66));
    return pixmap;
}
