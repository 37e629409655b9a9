// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/vue_image.h"

#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

TVue_image::TVue_image(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    image = QImage(1, 1, QImage::Format_RGB32);
    image.fill(Qt::white);
}

bool TVue_image::event(QEvent* e) {
    if (e->type() == QEvent::ToolTip) {
        // The text depends on the point under the pointer: asked for at each showing.
        const auto* aide = static_cast<QHelpEvent*>(e);
        const QString texte = bulle ? bulle(aide->pos()) : QString();
        if (texte.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(aide->globalPos(), texte, this);
        return true;
    }
    return QWidget::event(e);
}

void TVue_image::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, image);
    // Past the bitmap (while a resize is under way) the widget stays clean.
    if (image.width() < width())
        p.fillRect(image.width(), 0, width() - image.width(), height(), Qt::white);
    if (image.height() < height())
        p.fillRect(0, image.height(), width(), height() - image.height(), Qt::white);
}

void TVue_image::resizeEvent(QResizeEvent*) {
    if (redimensionne) redimensionne();
}

void TVue_image::mouseDoubleClickEvent(QMouseEvent*) {
    if (double_clic) double_clic();
}

void TVue_image::montre_bulle(const QPoint& position, const QString& texte) {
    if (QGuiApplication::mouseButtons() != Qt::NoButton) {
        position_bulle = position;
        bulle_en_attente = texte;
        return;
    }
    QToolTip::showText(mapToGlobal(position), texte, this);
}

void TVue_image::mouseReleaseEvent(QMouseEvent* e) {
    if (bulle_en_attente.isEmpty() || QGuiApplication::mouseButtons() != Qt::NoButton) {
        QWidget::mouseReleaseEvent(e);
        return;
    }
    QToolTip::showText(mapToGlobal(position_bulle), bulle_en_attente, this);
    bulle_en_attente.clear();
    // Kept here: passed on to the parents, the release would take the tool tip away again.
    e->accept();
}

void TVue_image::contextMenuEvent(QContextMenuEvent* e) {
    if (!clic_droit) {
        e->ignore();
        return;
    }
    e->accept();
    clic_droit(e->pos());
}
