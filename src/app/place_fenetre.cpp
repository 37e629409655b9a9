// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/place_fenetre.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace {

// The frame the window manager puts around the window; before it framed this one, the frame of
// another framed window of the program (they all get the same).
QMargins cadre_de(const QWidget* fenetre) {
    if (fenetre->windowHandle() && !fenetre->windowHandle()->frameMargins().isNull())
        return fenetre->windowHandle()->frameMargins();
    for (const QWidget* autre : QApplication::topLevelWidgets())
        if (autre != fenetre && autre->isVisible() && autre->windowHandle() &&
            !autre->windowHandle()->frameMargins().isNull())
            return autre->windowHandle()->frameMargins();
    return {};
}

} // namespace

void tient_sur_l_ecran(QWidget* fenetre) {
    // A window drawn into an image only (the runner's charts) keeps the size asked of it.
    if (fenetre->testAttribute(Qt::WA_DontShowOnScreen)) return;
    const QScreen* ecran = fenetre->screen() ? fenetre->screen() : QGuiApplication::primaryScreen();
    if (!ecran) return;
    const QRect zone = ecran->availableGeometry();
    const QMargins cadre = cadre_de(fenetre);
    const int largeur = std::min(fenetre->width(), zone.width() - cadre.left() - cadre.right());
    const int hauteur = std::min(fenetre->height(), zone.height() - cadre.top() - cadre.bottom());
    if (largeur != fenetre->width() || hauteur != fenetre->height()) {
        // A minimum larger than the screen would keep the window off it.
        fenetre->setMinimumSize(std::min(fenetre->minimumWidth(), largeur),
                                std::min(fenetre->minimumHeight(), hauteur));
        fenetre->resize(largeur, hauteur);
    }
    // move() places the frame's corner.
    const int l_cadre = largeur + cadre.left() + cadre.right();
    const int h_cadre = hauteur + cadre.top() + cadre.bottom();
    const QPoint coin = fenetre->isVisible() ? fenetre->frameGeometry().topLeft() : fenetre->pos();
    const int x =
        std::clamp(coin.x(), zone.left(), std::max(zone.left(), zone.right() + 1 - l_cadre));
    const int y =
        std::clamp(coin.y(), zone.top(), std::max(zone.top(), zone.bottom() + 1 - h_cadre));
    if (QPoint(x, y) != coin) fenetre->move(x, y);
}
