// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QList>
#include <QMargins>
#include <QRect>
#include <QString>

class QWidget;

// Numbered callouts drawn on the picture of a window: a red frame around the control, a line to
// a numbered disc placed on one side of it. Controls are found by their objectName in the live
// window and placed with mapTo(window), so that a control that moves moves its callout.
struct TRepere {
    QString objet;  // objectName of the control (its first visible match in the window)
    int numero = 1; // the number in the disc, the one the guide's text uses
    // Where the disc goes: 'd' right, 'g' left, 'h' above, 'b' below, `distance` pixels from the
    // control's edge to the disc's centre; 'i' inside a large control (a plot), `distance`
    // pixels right of and below its top-left corner, without a frame.
    char cote = 'd';
    int distance = 40;
};

// The control named `objet` in `fenetre`, visible; nullptr when there is none.
QWidget* controle_visible(QWidget* fenetre, const QString& objet);

// The control's rectangle in the window's coordinates; for a label, the rectangle of its text.
// Throws std::runtime_error naming the
// control when it is missing or hidden: a picture must never point at nothing.
QRect place_dans_fenetre(QWidget* fenetre, const QString& objet, bool texte_seul = true);

// The window as it is drawn now, at one image pixel per window pixel.
QImage capture(QWidget* fenetre);

// The callouts drawn on `image`, a picture of `fenetre` whose top-left corner is the window's
// point `origine` (a crop of the window starts further in, a margin further out).
void dessine_reperes(QImage& image, QWidget* fenetre, const QList<TRepere>& reperes,
                     QPoint origine = {});

// The part `cadre` of the window (the whole window when null), with white margins around for
// the discs, and the callouts.
QImage image_annotee(QWidget* fenetre, const QList<TRepere>& reperes, QRect cadre = {},
                     const QMargins& marges = {});

// The smallest rectangle of the window holding the named controls (whole), with `marge` pixels
// around, kept inside the window.
QRect cadre_controles(QWidget* fenetre, const QStringList& objets, int marge);

// Writes a PNG; throws std::runtime_error on failure.
void enregistre_png(const QImage& image, const QString& dossier, const QString& nom);
