// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPoint>
#include <QString>
#include <QWidget>
#include <functional>

// Shows the plot's bitmap at its natural size; the bitmap follows the widget's size.
class TVue_image : public QWidget {
    Q_OBJECT
public:
    explicit TVue_image(QWidget* parent = nullptr);

    QImage image;
    std::function<void()> redimensionne; // the window's resize handling
    std::function<void()> double_clic;
    // A right click (or the menu key) at a position of the bitmap.
    std::function<void(const QPoint& position)> clic_droit;
    // The tool tip at a position of the bitmap; empty: none.
    std::function<QString(const QPoint& position)> bulle;
    // A tool tip at a position, shown at once, or once the mouse button that is down is released
    // (a tool tip goes at the next press or release).
    void montre_bulle(const QPoint& position, const QString& texte);

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    QPoint position_bulle;
    QString bulle_en_attente;
};
