// SPDX-License-Identifier: GPL-3.0-or-later
// The main window on the screens of field laptops: every control of the top band in view,
// nothing over anything else, captions whole, the plot below.

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "app/panneau_repertoire.h"
#include "form1_fixture.h"

namespace {

QString nom(const QWidget* w) {
    return w->objectName();
}

TEST_F(Form1Test, BandeduHautEntiereSurLesEcransDePortables) {
    form1->show();
    // Its first activation, which places the window and opens the folder panel, comes first.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return form1->Panel_dir && form1->Panel_dir->isVisible(); }, 5000));
    // With the fields of quantity 2 shown too.
    form1->CheckBox_y2->click();
    ASSERT_TRUE(form1->Edit_max_y2->isVisible());
    // Client areas of a maximised window on 1920x1080, 1366x768 and 1280x720 screens (title bar
    // and task bar taken), and the narrowest the window allows.
    const QSize tailles[] = {{1920, 1020}, {1366, 710}, {1280, 660}, {1160, 560}};
    for (const QSize& taille : tailles) {
        form1->resize(taille);
        EXPECT_TRUE(QTest::qWaitFor([&] { return form1->size() == taille; }, 2000));
        ASSERT_EQ(form1->size(), taille);
        QApplication::processEvents();
        QList<QWidget*> controles;
        for (QWidget* w : form1->findChildren<QWidget*>()) {
            if (w->parentWidget() != form1.get() || !w->isVisible()) continue;
            if (w->y() >= form1->Panel1->y()) continue;
            const bool actif = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w);
            const bool legende = w == form1->Label17 || w == form1->Label2 ||
                                 w == form1->Label_graduation_y1 || w == form1->Label1 ||
                                 w == form1->Label3 || w == form1->Label6 || w == form1->Label10 ||
                                 w == form1->Label12 || w == form1->Label16;
            if (actif || legende) controles.append(w);
        }
        for (QWidget* w : controles) {
            EXPECT_LE(w->geometry().right(), taille.width() - 1)
                << nom(w).toStdString() << " hors de la fenêtre de " << taille.width();
            // The caption is whole.
            QString texte;
            int marge = 0;
            if (auto* b = qobject_cast<QPushButton*>(w)) {
                texte = b->text();
                marge = 12;
            } else if (auto* l = qobject_cast<QLabel*>(w)) {
                texte = l->text();
            }
            if (!texte.isEmpty()) {
                w->ensurePolished();
                EXPECT_LE(w->fontMetrics().horizontalAdvance(texte) + marge, w->width())
                    << nom(w).toStdString() << " coupe « " << texte.toStdString() << " »";
            }
        }
        for (int i = 0; i < controles.size(); ++i)
            for (int j = i + 1; j < controles.size(); ++j)
                EXPECT_FALSE(controles[i]->geometry().intersects(controles[j]->geometry()))
                    << nom(controles[i]).toStdString() << " sur " << nom(controles[j]).toStdString()
                    << " à " << taille.width();
        // The checks of the plot stay reachable; the plot takes the rest.
        EXPECT_TRUE(form1->CheckBox_y2->isVisible()) << taille.width();
        EXPECT_TRUE(form1->CheckBox_af_integrale->isVisible()) << taille.width();
        // The save time keeps its caption.
        EXPECT_TRUE(form1->Label11->isVisible()) << taille.width();
        EXPECT_EQ(form1->Panel1->geometry().bottom(), taille.height() - 1);
        EXPECT_GE(form1->Panel1->height(), 200);
    }
}

TEST_F(Form1Test, RestartBaseEntierEtGriseQuandInactif) {
    form1->show();
    form1->Button_START->setText(QStringLiteral("Restart(base)"));
    QPushButton* b = form1->Button_START;
    b->ensurePolished();
    EXPECT_LE(b->fontMetrics().horizontalAdvance(b->text()) + 16, b->width());
    // Red while it can be pressed, grey when it cannot.
    const auto rouges = [&] {
        const QImage image = b->grab().toImage();
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.red() > 150 && c.green() < 80 && c.blue() < 80) ++n;
            }
        return n;
    };
    b->setEnabled(true);
    EXPECT_GT(rouges(), 20);
    b->setEnabled(false);
    EXPECT_EQ(rouges(), 0);
}

} // namespace
