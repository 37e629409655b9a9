// SPDX-License-Identifier: GPL-3.0-or-later
// The callouts of the guide's pictures: placed at the control wherever it sits in the window,
// moved with a crop, refused for a control that is not shown.
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>
#include <stdexcept>

#include "reperes.h"

namespace {

// A button inside a panel inside the window, and a wide label with a short text.
class Reperes : public ::testing::Test {
protected:
    void SetUp() override {
        fenetre.setObjectName(QStringLiteral("fenetre"));
        fenetre.resize(400, 300);
        auto* panneau = new QWidget(&fenetre);
        panneau->setGeometry(50, 40, 300, 200);
        bouton = new QPushButton(QStringLiteral("ok"), panneau);
        bouton->setObjectName(QStringLiteral("bouton"));
        bouton->setGeometry(100, 80, 60, 30);
        etiquette = new QLabel(QStringLiteral("n = 0"), panneau);
        etiquette->setObjectName(QStringLiteral("etiquette"));
        etiquette->setGeometry(0, 0, 280, 30);
    }
    static bool rouge(const QImage& image, int x, int y) {
        const QColor c = image.pixelColor(x, y);
        return c.red() > 150 && c.green() < 90 && c.blue() < 90;
    }
    QWidget fenetre;
    QPushButton* bouton = nullptr;
    QLabel* etiquette = nullptr;
};

TEST_F(Reperes, LeControleEstPlaceDansLaFenetreQuelQueSoitSonParent) {
    EXPECT_EQ(place_dans_fenetre(&fenetre, QStringLiteral("bouton")), QRect(150, 120, 60, 30));
    // A label's frame goes round its text, the crop's round the whole label.
    const QRect texte = place_dans_fenetre(&fenetre, QStringLiteral("etiquette"));
    EXPECT_EQ(texte.topLeft().x(), 50);
    EXPECT_LT(texte.width(), 140);
    EXPECT_EQ(cadre_controles(&fenetre, {QStringLiteral("etiquette")}, 0), QRect(50, 40, 280, 30));
}

TEST_F(Reperes, LeCadreEtLeDisqueSontALaPlaceDuControle) {
    const struct {
        const char* nom;
        QPoint origine; // of the picture in the window
    } cas[] = {{"fenetre_entiere", {0, 0}}, {"recadree", {100, 90}}, {"avec_marge", {-44, 0}}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        QImage image(400, 300, QImage::Format_RGB32);
        image.fill(Qt::white);
        dessine_reperes(image, &fenetre, {{QStringLiteral("bouton"), 1, 'd', 40}}, c.origine);
        const QPoint bord_gauche = QPoint(148, 135) - c.origine;
        EXPECT_TRUE(rouge(image, bord_gauche.x(), bord_gauche.y()));
        // The disc, 40 pixels right of the frame's right edge (212), beside its number.
        const QPoint disque = QPoint(212 + 40 - 9, 135) - c.origine;
        EXPECT_TRUE(rouge(image, disque.x(), disque.y()));
        // Inside the button nothing is drawn.
        const QPoint dedans = QPoint(165, 135) - c.origine;
        EXPECT_EQ(image.pixelColor(dedans.x(), dedans.y()), QColor(Qt::white));
    }
}

TEST_F(Reperes, UnControleCacheOuAbsentEstRefuse) {
    bouton->hide();
    EXPECT_THROW(place_dans_fenetre(&fenetre, QStringLiteral("bouton")), std::runtime_error);
    EXPECT_THROW(place_dans_fenetre(&fenetre, QStringLiteral("absent")), std::runtime_error);
    QImage image(400, 300, QImage::Format_RGB32);
    EXPECT_THROW(dessine_reperes(image, &fenetre, {{QStringLiteral("bouton"), 1, 'd', 40}}),
                 std::runtime_error);
}

} // namespace
