// SPDX-License-Identifier: GPL-3.0-or-later
#include "reperes.h"

#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QWidget>
#include <stdexcept>

// The window itself matches first. Otherwise all descendants are searched, and the first one
// visible relative to the window is returned, so a hidden control with the same name is skipped.
QWidget* controle_visible(QWidget* fenetre, const QString& objet) {
    if (fenetre->objectName() == objet) return fenetre;
    for (QWidget* w : fenetre->findChildren<QWidget*>(objet))
        if (w->isVisibleTo(fenetre)) return w;
    return nullptr;
}

QRect place_dans_fenetre(QWidget* fenetre, const QString& objet, bool texte_seul) {
    QWidget* w = controle_visible(fenetre, objet);
    if (!w)
        throw std::runtime_error(QStringLiteral("contrôle « %1 » absent ou caché dans %2")
                                     .arg(objet, fenetre->objectName())
                                     .toStdString());
    if (w == fenetre) return fenetre->rect();
    // mapTo gives the control's top-left in window coordinates through any nesting of panels and
    // group boxes.
    QRect r(w->mapTo(fenetre, QPoint(0, 0)), w->size());
    // A label is often much wider than its text: the frame goes round the text.
    if (auto* l = qobject_cast<QLabel*>(w);
        texte_seul && l && !l->wordWrap() && !l->text().isEmpty() && l->pixmap().isNull()) {
        // The label's alignment places the text box where the label draws it, so a right-aligned
        // text is framed at the right edge of the contents.
        const int options = int(l->alignment()) | (l->wordWrap() ? int(Qt::TextWordWrap) : 0);
        const QRect texte = l->fontMetrics().boundingRect(l->contentsRect(), options, l->text());
        // The text box is local to the label, so it is shifted by the label's place in the window
        // and clipped to the label; a text overflowing the label never enlarges the frame.
        r = texte.translated(r.topLeft()).intersected(r);
    }
    // Only the part of the control that lies inside the window is returned.
    return r.intersected(fenetre->rect());
}

QImage capture(QWidget* fenetre) {
    // Whatever the widget leaves unpainted comes out white.
    QImage image(fenetre->size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    fenetre->render(&image);
    return image;
}

namespace {
const QColor rouge_repere(200, 20, 30);

// Where a line from `centre` meets the border of `r` (the nearest point of the rectangle).
QPointF point_du_bord(const QRectF& r, const QPointF& centre) {
    // Clamping each coordinate gives the nearest point. Example: a centre (10,50) against left 40,
    // top 30, bottom 70 gives (40,50), the middle of the left edge.
    return QPointF(std::clamp(centre.x(), r.left(), r.right()),
                   std::clamp(centre.y(), r.top(), r.bottom()));
}
} // namespace

void dessine_reperes(QImage& image, QWidget* fenetre, const QList<TRepere>& reperes,
                     QPoint origine) {
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The clamps below keep the 28-pixel disc and its white outline inside the image.
    const int rayon = 14;
    // The frames and lines first, then every disc over them: a disc is never crossed.
    QList<QPointF> centres;
    for (const TRepere& r : reperes) {
        // The rectangle is moved from window into image coordinates, then grown by 2 px so the
        // frame leaves the control's own border visible.
        const QRectF cadre = QRectF(place_dans_fenetre(fenetre, r.objet).translated(-origine))
                                 .adjusted(-2, -2, 2, 2);
        QPointF centre;
        switch (r.cote) {
        case 'i':
            centre = cadre.topLeft() + QPointF(r.distance, r.distance);
            break;
        case 'g':
            centre = QPointF(cadre.left() - r.distance, cadre.center().y());
            break;
        case 'h':
            centre = QPointF(cadre.center().x(), cadre.top() - r.distance);
            break;
        case 'b':
            centre = QPointF(cadre.center().x(), cadre.bottom() + r.distance);
            break;
        default:
            centre = QPointF(cadre.right() + r.distance, cadre.center().y());
        }
        // A disc pushed past an edge is pulled back in: a centre at x = -10 becomes 16.
        centre.setX(std::clamp<double>(centre.x(), rayon + 2, image.width() - rayon - 3));
        centre.setY(std::clamp<double>(centre.y(), rayon + 2, image.height() - rayon - 3));
        centres << centre;
        if (r.cote == 'i') continue;
        p.setBrush(Qt::NoBrush);
        // Each frame and line is drawn twice, wide white under narrow red, so the red stands out
        // on dark controls.
        p.setPen(QPen(Qt::white, 5));
        p.drawRoundedRect(cadre, 3, 3);
        p.drawLine(centre, point_du_bord(cadre, centre));
        p.setPen(QPen(rouge_repere, 2.5));
        p.drawRoundedRect(cadre, 3, 3);
        p.drawLine(centre, point_du_bord(cadre, centre));
    }
    QFont police(QStringLiteral("DejaVu Sans"));
    police.setPixelSize(16);
    police.setBold(true);
    p.setFont(police);
    // centres keeps the order of reperes, so index i pairs each disc with its number.
    for (int i = 0; i < reperes.size(); ++i) {
        const QRectF disque(centres[i].x() - rayon, centres[i].y() - rayon, 2 * rayon, 2 * rayon);
        p.setPen(QPen(Qt::white, 2.5));
        p.setBrush(rouge_repere);
        p.drawEllipse(disque);
        p.setPen(Qt::white);
        p.drawText(disque, Qt::AlignCenter, QString::number(reperes[i].numero));
    }
}

QImage image_annotee(QWidget* fenetre, const QList<TRepere>& reperes, QRect cadre,
                     const QMargins& marges) {
    const QImage fenetre_entiere = capture(fenetre);
    if (cadre.isNull()) cadre = fenetre_entiere.rect();
    // Example: a 1366 x 350 crop with 44 px on the left gives a 1410 x 350 picture.
    QImage image(cadre.size().grownBy(marges), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.drawImage(QPoint(marges.left(), marges.top()), fenetre_entiere, cadre);
    }
    // origine is the window point at the image's (0,0). A left margin of 44 makes it -44, so every
    // callout shifts 44 px right onto the cropped picture.
    dessine_reperes(image, fenetre, reperes, cadre.topLeft() - QPoint(marges.left(), marges.top()));
    return image;
}

QRect cadre_controles(QWidget* fenetre, const QStringList& objets, int marge) {
    QRect cadre;
    for (const QString& objet : objets)
        cadre = cadre.united(place_dans_fenetre(fenetre, objet, false));
    return cadre.adjusted(-marge, -marge, marge, marge).intersected(fenetre->rect());
}

void enregistre_png(const QImage& image, const QString& dossier, const QString& nom) {
    const QString chemin = QDir(dossier).filePath(nom);
    if (!QDir().mkpath(dossier) || !image.save(chemin, "PNG"))
        throw std::runtime_error(
            QStringLiteral("impossible d'écrire %1").arg(chemin).toStdString());
}
