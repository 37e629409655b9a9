// SPDX-License-Identifier: GPL-3.0-or-later
// What the main window's labels tell: the figures of the current acquisition only, and the
// messages the program writes into them whole on a field laptop's screen (1366x768, 1280x720):
// the area label, the lost link, the failed save or journal, the rejected lines, the port line.

#include <QLabel>
#include <algorithm>

#include "app/fenetre_principale.h"

namespace {

struct TBornes_message {
    int pixels_min;
    int lignes_max; // more lines than this at the smallest font: the label grows downward
};

// Sets the largest font (from the label's own size down to `pixels_min`) at which the text fits
// in `largeur` on at most `lignes_max` lines; the height follows the text.
void ajuste(QLabel* l, int largeur, int pixels_max, const TBornes_message& bornes) {
    QFont police = l->font();
    int hauteur = 0;
    for (int pixels = pixels_max; pixels >= bornes.pixels_min; --pixels) {
        police.setPixelSize(pixels);
        const QFontMetrics mesure(police);
        const QRect place =
            mesure.boundingRect(QRect(0, 0, largeur, 100000), Qt::TextWordWrap, l->text());
        hauteur = place.height();
        if (place.width() <= largeur && hauteur <= bornes.lignes_max * mesure.lineSpacing()) break;
    }
    l->setFont(police);
    l->setWordWrap(true);
    l->setGeometry(l->x(), l->y(), largeur, std::max(hauteur + 2, l->height()));
}

} // namespace

void TForm1::efface_chiffres() {
    const QString tiret = QStringLiteral("—");
    for (QLabel* l : {Label_val_grand1, Label_val_grand2, Label_heure, Label_tracage})
        l->setText(tiret);
    for (QLabel* l : {Label_multiple_initial, Label_multiple_courant, Label_hauteur, Label_bilan,
                      Label7, Label_rejets})
        l->clear();
    Label_n->setText(QStringLiteral("n = 0"));
    Label_zero->setText(QStringLiteral("base = "));
    ajuste_message(Label_zero);
    // "sauvegardé à 10H17" was about the previous test.
    Label11->setText(QStringLiteral("dernière sauvegarde => "));
    Label22->setText(QStringLiteral("-/-"));
    Label_echec_sauvegarde->hide();
    TCompteurs compteurs;
    compteurs.points_parametres = tiret;
    compteurs.lectures = tiret;
    rapport().montre(compteurs);
}

void TForm1::ajuste_messages() {
    for (QLabel* l :
         {Label_zero, Label_liaison, Label_echec_sauvegarde, Label_config, Label7, Label_rejets})
        ajuste_message(l);
}

void TForm1::ajuste_message(QLabel* l) {
    if (!l) return;
    const int bord = width() - 8;
    // The sizes the labels are made with are the largest; the heights those of one line.
    if (l == Label_zero) {
        // One line of up to 24 pixels: the height label stands right under it.
        l->resize(l->width(), 30);
        ajuste(l, std::max(100, bord - l->x()), 24, {11, 1});
    } else if (l == Label_liaison) {
        // Right-aligned at the window's edge, left of its place where the window is narrow:
        // the seconds of the wait are its point.
        l->resize(l->width(), 20);
        QFont grande = l->font();
        grande.setPixelSize(13);
        const int voulu = QFontMetrics(grande).horizontalAdvance(l->text()) + 4;
        const int gauche = std::clamp(bord - voulu, Label_pouls ? Label_pouls->x() : 860, 1265);
        l->move(gauche, l->y());
        ajuste(l, std::max(100, bord - gauche), 13, {10, 2});
    } else if (l == Label_echec_sauvegarde) {
        l->resize(l->width(), 22);
        ajuste(l, std::max(100, bord - l->x()), 12, {10, 3});
        l->raise();
    } else if (l == Label_config) {
        l->resize(l->width(), 20);
        ajuste(l, std::max(100, bord - l->x()), 12, {9, 2});
    } else if (l == Label7 || l == Label_rejets) {
        l->resize(l->width(), l == Label7 ? 20 : 18);
        ajuste(l, l->width(), l == Label7 ? 14 : 13, {10, 2});
    }
}
