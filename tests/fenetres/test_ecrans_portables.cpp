// SPDX-License-Identifier: GPL-3.0-or-later
// The parameters window, the four-chart window and the main window's messages on the screens of
// field laptops (1366x768 and 1280x720): every control whole and in view, every message whole.

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cmath>

#include "app/rapport_fenetres.h"
#include "form1_fixture.h"
#include "graphes/fenetre_graphes.h"
#include "graphes/vue_graphe.h"
#include "parametres/fenetre/fenetre_parametres.h"
#include "parametres/fenetre/grille_multimetres.h"

namespace {

// Client areas of the windows on 1366x768 and 1280x720 screens (title bar and frame taken).
const QSize ecrans_portables[] = {{1360, 740}, {1274, 692}};

// The text fits the label at its font: on one line, or wrapped in its height.
bool entier(const QLabel* l) {
    // Measures with the label's own font. A wrapping label is measured in its width with a height
    // of 100000, so the returned height is the height of the wrapped lines. A label that does not
    // wrap is measured as a single line. The text counts as whole only if both the width and the
    // height fit the label.
    const QFontMetrics mesure(l->font());
    const QRect place = l->wordWrap() ? mesure.boundingRect(QRect(0, 0, l->width(), 100000),
                                                            Qt::TextWordWrap, l->text())
                                      : mesure.boundingRect(l->text());
    return place.width() <= l->width() && place.height() <= l->height();
}

// The window's own controls (not the table, not the hidden choice panel): inside, none over
// another.
void verifie_controles(QWidget* fenetre, const QList<QWidget*>& hors_controle) {
    // Only direct children that are visible and not in `hors_controle` are checked. Controls
    // nested in a group box are covered only through their parent's geometry.
    QList<QWidget*> controles;
    for (QWidget* w : fenetre->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (w->isVisible() && !hors_controle.contains(w)) controles.append(w);
    for (QWidget* w : controles) {
        // A direct child's geometry is in the window's coordinates, so it can be compared with the
        // window's rect directly.
        EXPECT_TRUE(fenetre->rect().contains(w->geometry()))
            << w->objectName().toStdString() << " hors de la fenêtre de " << fenetre->width() << "x"
            << fenetre->height();
        // A button's caption must fit in the button's width at the button's font. Buttons with no
        // text are not measured.
        if (auto* b = qobject_cast<QAbstractButton*>(w); b && !b->text().isEmpty()) {
            EXPECT_LE(b->fontMetrics().horizontalAdvance(b->text()), b->width())
                << w->objectName().toStdString();
        }
    }
    // Checks each pair once, so 10 controls give 45 checks. Touching edges do not count, but a
    // single shared pixel does.
    for (int i = 0; i < controles.size(); ++i)
        for (int j = i + 1; j < controles.size(); ++j)
            EXPECT_FALSE(controles[i]->geometry().intersects(controles[j]->geometry()))
                << controles[i]->objectName().toStdString() << " sur "
                << controles[j]->objectName().toStdString() << " à " << fenetre->width();
}

// Adds the parameters window and the four-chart window to the main window of `Form1Test`.
class EcransPortables : public Form1Test {
protected:
    void cree_fenetres() {
        // The instrument table is written to its file before the two windows are built. The test
        // stops here unless saving reports `enregistre`.
        ASSERT_EQ(
            enregistre_tableau(programme.tableau, chemin_fichier_tableau(programme), TDemande()),
            TEnregistrement::enregistre);
        form2 = std::make_unique<TForm2>(programme, form1->liens_parametres());
        form3 = std::make_unique<TForm3>(programme, form1.get());
        // Replaces the null links that `SetUp` gave the main window with the two new windows.
        form1->relie_fenetres(form2.get(), form3.get());
    }
    // `form3` is destroyed first, then `form2`. Both go before the fixture's `form1`, which
    // `form3` was given.
    void TearDown() override {
        form3.reset();
        form2.reset();
    }
    std::unique_ptr<TForm2> form2;
    std::unique_ptr<TForm3> form3;
};

TEST_F(EcransPortables, ParametresEtGraphesEntiers) {
    // Any modal box that opens during the test is a failure. The box is reported with its title
    // and message, then closed so the test does not block on it.
    QTimer boites;
    QObject::connect(&boites, &QTimer::timeout, [] {
        if (QWidget* m = QApplication::activeModalWidget()) {
            ADD_FAILURE() << "boîte : " << m->windowTitle().toStdString() << " "
                          << (qobject_cast<QMessageBox*>(m)
                                  ? qobject_cast<QMessageBox*>(m)->text().toStdString()
                                  : std::string());
            m->close();
        }
    });
    boites.start(100);
    cree_fenetres();
    form2->show();
    form3->show();
    // Checks 1360x740, then 1274x692. The resize may take effect later, so the test waits up to 2
    // s for both sizes, then lets pending layout events run.
    for (const QSize& taille : ecrans_portables) {
        form2->resize(taille);
        form3->resize(taille);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return form2->size() == taille && form3->size() == taille; }, 2000));
        QApplication::processEvents();
        // The parameters window: the table and the help strip run the whole width; the help
        // strip and the table sit under the controls.
        const QWidget* grille = form2->stringgrid1;
        verifie_controles(form2.get(), {form2->stringgrid1, form2->Panel_aide,
                                        form2->findChild<QWidget*>(QStringLiteral("Panel_choix"))});
        // The table runs to 8 pixels from the right edge: at 1360 its last column of pixels is
        // 1351.
        EXPECT_EQ(grille->geometry().right(), taille.width() - 9);
        EXPECT_GE(grille->height(), 150) << taille.width();
        for (const char* nom : {"Button1", "RadioButton_car_par_car", "RadioGroup_signe_decimal",
                                "RadioGroup_souris", "SpeedButton_question_close"}) {
            const QWidget* w = form2->findChild<QWidget*>(QLatin1String(nom));
            ASSERT_TRUE(w) << nom;
            EXPECT_TRUE(w->isVisible()) << nom;
            // These controls may sit inside other widgets, so their top-left corner is mapped into
            // `form2`'s coordinates before the containment test.
            EXPECT_TRUE(
                form2->rect().contains(QRect(w->mapTo(form2.get(), QPoint(0, 0)), w->size())))
                << nom << " à " << taille.width();
        }
        // The four charts and the column with "close", their value axes in the window.
        for (int g = 0; g < nb_graphes; ++g)
            EXPECT_TRUE(form3->rect().contains(form3->graphe(g)->geometry())) << g;
        EXPECT_TRUE(form3->rect().contains(
            QRect(form3->Button2->mapTo(form3.get(), QPoint(0, 0)), form3->Button2->size())));
        // The first chart leaves at most 140 pixels of width for the column beside it: at least
        // 1220 at 1360, and at least 1134 at 1274.
        EXPECT_GE(form3->graphe(0)->width(), taille.width() - 140);
    }
}

TEST_F(EcransPortables, MessagesRougesEntiers) {
    form1->show();
    // Each text goes to its label as the core's record of it.
    using TMontre = void (*)(TRapport&, const QString&);
    const struct {
        const char* objet;
        QString texte;
        TMontre montre;
    } messages[] = {
        {"Label_liaison", QStringLiteral("liaison perdue : attente du multimètre depuis 86399 s"),
         [](TRapport& r, const QString& t) {
             TLiaison l;
             l.attente = t;
             r.montre(l);
         }},
        {"Label_zero",
         QStringLiteral("base = 12345,678    dhMAX = 12345,678    hMAX = 12345,678 "
                        "   aire[mS/cm.s]x1000 =  12345678,12345 "),
         [](TRapport& r, const QString& t) {
             TResultats_traceur resultats;
             resultats.zero = t;
             r.montre(resultats);
         }},
        {"Label_config", QStringLiteral("/dev/ttyUSB0: bauds=115200 parity=N data=8 stop=1"),
         [](TRapport& r, const QString& t) {
             TInstrument_affiche i;
             i.config_com = t;
             r.montre(i);
         }},
        {"Label_rejets", QStringLiteral("lignes rejetées : 1 234 567"),
         [](TRapport& r, const QString& t) {
             TCompteurs c;
             c.rejets = t;
             r.montre(c);
         }},
        {"Label7", QStringLiteral("? rapport des intervalles 1e+01"),
         [](TRapport& r, const QString& t) {
             TDiagnostic d;
             d.intervalles = t;
             r.montre(d);
         }},
    };
    const QString echec = QStringLiteral(
        "sauvegarde automatique impossible à 10H17 : disque plein (Aucun espace disponible sur le "
        "périphérique) ; nouvel essai à la prochaine période");
    for (const QSize& taille : ecrans_portables) {
        form1->resize(taille);
        ASSERT_TRUE(QTest::qWaitFor([&] { return form1->size() == taille; }, 2000));
        QApplication::processEvents();
        for (const auto& m : messages) {
            // Twice: a text set again after a narrower one keeps its best size.
            m.montre(form1->rapport(), QStringLiteral("x"));
            m.montre(form1->rapport(), m.texte);
        }
        // The save-failure warning is shown after all the messages, so the labels are checked
        // while its label takes room beside them.
        form1->rapport().avertissement(echec);
        QApplication::processEvents();
        for (const auto& m : messages) {
            auto* l = form1->findChild<QLabel*>(QLatin1String(m.objet));
            ASSERT_TRUE(l) << m.objet;
            EXPECT_EQ(l->text(), m.texte);
            // `geometry().right()` is the last pixel column, so at 1274 the label must end at
            // column 1273 or before.
            EXPECT_LE(l->geometry().right(), taille.width() - 1)
                << m.objet << " à " << taille.width();
            EXPECT_TRUE(entier(l)) << m.objet << " coupé à " << taille.width();
            // A label may be drawn smaller to fit, but its pixel size must stay at 9 or above.
            EXPECT_GE(l->font().pixelSize(), 9) << m.objet;
        }
        // The warning's label must be visible, inside the window and uncut, at each of the two
        // sizes.
        auto* l = form1->findChild<QLabel*>(QStringLiteral("Label_echec_sauvegarde"));
        EXPECT_TRUE(l->isVisible());
        EXPECT_LE(l->geometry().right(), taille.width() - 1);
        EXPECT_TRUE(entier(l)) << "échec de sauvegarde coupé à " << taille.width();
        // The area label stays on one line above the height label.
        EXPECT_LE(form1->Label_zero->geometry().bottom(),
                  form1->findChild<QLabel*>(QStringLiteral("Label_hauteur"))->y() + 2);
    }
}

} // namespace
