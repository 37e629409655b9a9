// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAbstractButton>
#include <QApplication>
#include <QCategoryAxis>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineSeries>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QValueAxis>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include "app/fenetre_principale.h"
#include "graphes/fenetre_graphes.h"
#include "graphes/vue_graphe.h"
#include "outils_tests.h"
#include "parametres/fichiers_parametres.h"
#include "pilote_session.h"
#include "programme_demo.h"

namespace {

// n stored points: conductivity 500 + i, temperature 20, pH from 6 to 8 and back, oxygen 80 + i
// mod 5; the time of point i is i seconds after midnight.
void remplit(TStock_mesures& stock, std::int32_t n) {
    std::vector<TMesure> v(static_cast<size_t>(n) + 1);
    for (std::int32_t i = 1; i <= n; ++i) {
        TMesure& p = v[static_cast<size_t>(i)];
        p.fixe_heure(QByteArrayLiteral("13/12/2026 ") +
                     QTime(0, 0).addSecs(i).toString(QStringLiteral("hh:mm:ss")).toLatin1());
        p.grandeur1 = 500 + i;
        p.grandeur2 = 20;
        p.ph = 6 + 2 * std::abs(((i - 1) % 20) - 10) / 10.0;
        p.ox = 80 + i % 5;
    }
    stock.remplace(std::move(v), n);
}

// The chart window alone, shown, over a store that the test fills.
class Form3Test : public ::testing::Test {
protected:
    void SetUp() override {
        principale.resize(1200, 640);
        form3 = std::make_unique<TForm3>(programme, &principale);
    }

    void montre() {
        form3->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form3.get()));
        // Showing fits the window to the screen, smaller here than a laptop's: the tests keep
        // the size they gave.
        form3->resize(principale.size());
        attend_affichage();
    }

    // The charts refresh in the event loop.
    void attend_affichage() {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        form3->affiche_maintenant();
        QApplication::processEvents();
    }

    // A wheel turn (1 forward, -1 back) with the pointer at a point of the window.
    void roulette(QPoint dans_fenetre, int sens) {
        QWidget* cible = form3->childAt(dans_fenetre);
        if (!cible) cible = form3.get();
        const QPointF local = cible->mapFrom(form3.get(), dans_fenetre);
        QWheelEvent e(local, cible->mapToGlobal(local), QPoint(), QPoint(0, 120 * sens),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(cible, &e);
    }

    std::pair<double, double> axe_valeurs(int graphe) const {
        const QValueAxis* a = form3->graphe(graphe)->axe_valeurs();
        return {a->min(), a->max()};
    }

    TProgramme programme;
    QWidget principale;
    std::unique_ptr<TForm3> form3;
};

TEST_F(Form3Test, FenetreALaCreation) {
    EXPECT_EQ(form3->windowTitle(), QStringLiteral("Graphiques et enregistrement"));
    EXPECT_EQ(form3->size(), QSize(1200, 640));
    // Centred, never off the screen's left or top edge (the test screen may be smaller).
    const QRect ecran = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(form3->pos(), QPoint(std::max(0, (ecran.width() - 1200) / 2),
                                   std::max(0, (ecran.height() - 640) / 2)));
    // Minimise and maximise only: no close button.
    EXPECT_FALSE(form3->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(form3->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(form3->windowFlags() & Qt::WindowMaximizeButtonHint);

    const struct {
        const char* nom;
        const char* titre;
        QColor couleur;
    } graphes[] = {{"Chart1", "Conductivité", QColor(0, 0, 255)},
                   {"Chart2", "Température", QColor(255, 0, 0)},
                   {"Chart3", "pH", QColor(0, 128, 0)},
                   {"Chart4", "O2 dissout", QColor(128, 0, 128)}};
    // h = (640 - 65) div 4 = 143; tops 5, 153, 301, 449; width 1200 - 133.
    for (int i = 0; i < 4; ++i) {
        const TVue_graphe* g = form3->graphe(i);
        EXPECT_EQ(g->objectName(), QString::fromLatin1(graphes[i].nom));
        EXPECT_EQ(g->chart()->title(), QString::fromUtf8(graphes[i].titre));
        EXPECT_EQ(g->chart()->titleBrush().color(), graphes[i].couleur);
        EXPECT_TRUE(g->chart()->titleFont().bold());
        EXPECT_EQ(g->chart()->titleFont().pointSize(), 12);
        EXPECT_EQ(g->geometry(), QRect(5, 5 + i * 148, 1067, 143)) << graphes[i].nom;
        EXPECT_FALSE(g->chart()->legend()->isVisible());
        EXPECT_EQ(g->serie()->pen().width(), 2);
        EXPECT_EQ(g->serie()->color(), graphes[i].couleur);
        EXPECT_TRUE(g->serie()->pointsVisible());
        EXPECT_EQ(g->serie()->markerSize(), 4);
        EXPECT_FALSE(g->serie()->pointLabelsVisible());
        EXPECT_EQ(g->serie()->count(), 0);
    }

    EXPECT_EQ(form3->Label1->text(), QStringLiteral("n"));
    EXPECT_TRUE(form3->Label1->font().bold());
    EXPECT_EQ(form3->Button2->text(), QStringLiteral("close"));
    EXPECT_FALSE(form3->CheckBox_options->isChecked());
    const QStringList aide = form3->Memo1->toPlainText().split(QLatin1Char('\n'));
    EXPECT_EQ(aide, QStringList({"", "Zoom avec roulette", "", "clik droit pour ", "déplacer", "",
                                 "sélection ", "rectangulaire", "", "double click => ",
                                 "tout est réaffiché"}));
    const QStringList points = {"     tous", "      100", "   2 000 ",
                                "   5 000",  " 38 400",   "100 000"};
    for (int i = 0; i < points.size(); ++i)
        EXPECT_EQ(form3->element_points(i)->text(), points[i]);
    const QStringList calculs = {"dernier", "moyenne ", "minimum", "maximum"};
    for (int i = 0; i < calculs.size(); ++i)
        EXPECT_EQ(form3->element_calcul(i)->text(), calculs[i]);
    EXPECT_TRUE(form3->element_points(0)->isChecked());
    EXPECT_TRUE(form3->element_calcul(0)->isChecked());
    EXPECT_EQ(form3->RadioGroup_points_par_chart->title(), QStringLiteral("points par graphe"));
    EXPECT_EQ(form3->RadioGroup_traitement->title(), QStringLiteral("calcul"));
}

// A quantity without any reading (no pH probe here) says so instead of drawing a line.
TEST_F(Form3Test, GrandeurNonMesureeDite) {
    remplit(programme.stock, 60);
    for (std::int32_t i = 1; i <= 60; ++i)
        programme.stock.point(i).ph = std::numeric_limits<double>::quiet_NaN();
    // One oxygen reading is enough for a chart.
    for (std::int32_t i = 1; i <= 59; ++i)
        programme.stock.point(i).ox = std::numeric_limits<double>::quiet_NaN();
    montre();
    form3->reconstruit_graphes();
    attend_affichage();
    for (int g = 0; g < 4; ++g) {
        const TVue_graphe* vue = form3->graphe(g);
        EXPECT_EQ(vue->non_mesure()->isVisible(), g == 2) << g;
        if (g == 2) {
            EXPECT_EQ(vue->serie()->count(), 0);
            EXPECT_EQ(vue->non_mesure()->text(), QStringLiteral("non mesuré"));
        }
    }
    // Empty charts say nothing.
    form3->vide_graphes();
    attend_affichage();
    EXPECT_FALSE(form3->graphe(2)->non_mesure()->isVisible());
}

TEST_F(Form3Test, OptionsMontreesEtCachees) {
    montre();
    QWidget* options[] = {form3->Label2, form3->RadioGroup_points_par_chart, form3->Label7,
                          form3->RadioGroup_traitement};
    for (QWidget* w : options)
        EXPECT_FALSE(w->isVisible());
    QTest::mouseClick(form3->CheckBox_options, Qt::LeftButton);
    for (QWidget* w : options)
        EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(form3->Memo1->isVisible());
    QTest::mouseClick(form3->CheckBox_options, Qt::LeftButton);
    for (QWidget* w : options)
        EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(form3->Memo1->isVisible());
    // The column stays at the right edge.
    form3->resize(1500, 700);
    QApplication::processEvents();
    EXPECT_EQ(form3->Button2->mapTo(form3.get(), QPoint(0, 0)).x() / 100, (1500 - 118) / 100);
    EXPECT_EQ(form3->graphe(3)->geometry(), QRect(5, 5 + 3 * 163, 1367, 158));
}

TEST_F(Form3Test, OuvertureReconstruitAvecLesOptions) {
    remplit(programme.stock, 450);
    montre();
    EXPECT_EQ(form3->Label1->text(), QStringLiteral("450"));
    EXPECT_EQ(form3->Label2->text(), QStringLiteral("tous les 450 points"));
    EXPECT_EQ(form3->Label7->text(), QStringLiteral("point par point"));
    EXPECT_EQ(form3->graphe(0)->serie()->count(), 450);
    EXPECT_EQ(form3->graphe(0)->serie()->at(0), QPointF(1, 501));

    // "100": packets of F + 1 = 5 points, the last of each; then back to every point.
    QTest::mouseClick(form3->CheckBox_options, Qt::LeftButton);
    form3->element_points(1)->click();
    attend_affichage();
    EXPECT_EQ(form3->Label2->text(), QStringLiteral("100 points"));
    EXPECT_EQ(form3->Label7->text(), QStringLiteral("4 points par calcul"));
    ASSERT_EQ(form3->graphe(0)->serie()->count(), 90);
    EXPECT_EQ(form3->graphe(0)->serie()->at(0), QPointF(5, 505));
    form3->element_calcul(3)->click(); // maximum
    attend_affichage();
    EXPECT_EQ(form3->graphe(2)->serie()->at(1), QPointF(10, 7.0)); // pH 7.0 .. 6.2 at 6 .. 10
    form3->element_points(0)->click();
    attend_affichage();
    EXPECT_EQ(form3->graphe(0)->serie()->count(), 450);
    EXPECT_EQ(form3->Label2->text(), QStringLiteral("tous les 450 points"));
    EXPECT_EQ(form3->Label7->text(), QStringLiteral("point par point"));

    // The bottom axis shows point times, apart from each other.
    QCategoryAxis* heures = form3->graphe(0)->axe_heures();
    const QStringList etiquettes = heures->categoriesLabels();
    ASSERT_GE(etiquettes.size(), 2);
    EXPECT_TRUE(etiquettes.first().startsWith(QStringLiteral("13/12/2026 00:")));
    const double ecart = heures->endValue(etiquettes[1]) - heures->endValue(etiquettes[0]);
    const QFontMetrics mesure(heures->labelsFont());
    EXPECT_GT(ecart / (heures->max() - heures->min()) *
                  form3->graphe(0)->chart()->plotArea().width(),
              mesure.horizontalAdvance(etiquettes.first()));
}

// The wheel over a chart narrows or widens its value axis by 20 % around the middle; above the
// first chart it does nothing; a double click shows every point again.
TEST_F(Form3Test, RouletteEtDoubleClic) {
    remplit(programme.stock, 40);
    montre();
    ASSERT_EQ(axe_valeurs(2), std::make_pair(6.0, 8.0));
    const auto avant = std::array{axe_valeurs(0), axe_valeurs(1), axe_valeurs(2), axe_valeurs(3)};
    const int milieu_x = form3->graphe(2)->geometry().center().x();
    const struct {
        const char* nom;
        QPoint position;
        int sens;
        int graphe; // -1: no chart changes
        double bas, haut;
    } cas[] = {
        {"en avant sur le pH", {milieu_x, form3->graphe(2)->y() + 40}, 1, 2, 6.2, 7.8},
        {"en arrière sur le pH", {milieu_x, form3->graphe(2)->y() + 40}, -1, 2, 5.8, 8.2},
        {"sur le haut de Chart1", {milieu_x, 3}, 1, -1, 0, 0},
        {"juste sous le haut de l'O2", {milieu_x, form3->graphe(3)->y() + 1}, 1, 3, 80.4, 83.6},
    };
    for (const auto& c : cas) {
        roulette(c.position, c.sens);
        for (int g = 0; g < 4; ++g) {
            if (g == c.graphe) {
                EXPECT_NEAR(axe_valeurs(g).first, c.bas, 1e-9) << c.nom;
                EXPECT_NEAR(axe_valeurs(g).second, c.haut, 1e-9) << c.nom;
                EXPECT_FALSE(form3->graphe(g)->echelle_automatique()) << c.nom;
            } else {
                EXPECT_EQ(axe_valeurs(g), avant[static_cast<size_t>(g)]) << c.nom << " " << g;
            }
        }
        // "tout est réaffiché"
        QTest::mouseDClick(form3->graphe(2)->viewport(), Qt::LeftButton, {}, QPoint(200, 60));
        QTest::mouseDClick(form3->graphe(3)->viewport(), Qt::LeftButton, {}, QPoint(200, 60));
        attend_affichage();
        for (int g = 0; g < 4; ++g)
            EXPECT_EQ(axe_valeurs(g), avant[static_cast<size_t>(g)]) << c.nom << " " << g;
    }
}

// After a wheel turn the value axis keeps its limits while the time axis follows new points.
TEST_F(Form3Test, LaRouletteLaisseLeTempsSuivre) {
    remplit(programme.stock, 60);
    programme.stock.nb_mesures = 40;
    montre();
    roulette({form3->graphe(2)->geometry().center().x(), form3->graphe(2)->y() + 40}, 1);
    for (std::int32_t n = 41; n <= 60; ++n) {
        programme.stock.nb_mesures = n;
        form3->ajoute_point_graphes();
    }
    attend_affichage();
    EXPECT_EQ(form3->graphe(2)->axe_heures()->max(), 60);
    EXPECT_NEAR(axe_valeurs(2).first, 6.2, 1e-9);
    EXPECT_NEAR(axe_valeurs(2).second, 7.8, 1e-9);
    EXPECT_EQ(form3->graphe(2)->serie()->count(), 60);
    EXPECT_EQ(form3->Label1->text(), QStringLiteral("60"));
}

// Dragging a rectangle zooms into it; dragging with the right button moves the view without
// zooming; a double click shows everything again.
TEST_F(Form3Test, RectangleEtDeplacementALaSouris) {
    remplit(programme.stock, 200);
    montre();
    TVue_graphe* g = form3->graphe(0);
    const QValueAxis* x = g->axe_heures();
    const QRectF trace = g->chart()->plotArea();
    const double largeur = x->max() - x->min();
    const auto glisse = [&](Qt::MouseButton bouton, QPointF de, QPointF a) {
        QTest::mousePress(g->viewport(), bouton, {}, de.toPoint());
        QTest::mouseMove(g->viewport(), ((de + a) / 2).toPoint());
        QTest::mouseMove(g->viewport(), a.toPoint());
        QTest::mouseRelease(g->viewport(), bouton, {}, a.toPoint());
        attend_affichage();
    };
    glisse(Qt::LeftButton, trace.topLeft() + QPointF(trace.width() / 4, 5),
           trace.topLeft() + QPointF(trace.width() / 2, trace.height() - 5));
    EXPECT_NEAR(x->max() - x->min(), largeur / 4, largeur / 50);
    EXPECT_FALSE(g->echelle_automatique());
    const double zoom = x->max() - x->min(), debut = x->min();
    glisse(Qt::RightButton, trace.center(), trace.center() + QPointF(trace.width() / 2, 0));
    EXPECT_NEAR(x->max() - x->min(), zoom, 1e-6); // moved, not zoomed out
    EXPECT_NEAR(x->min(), debut - zoom / 2, zoom / 50);
    QTest::mouseDClick(g->viewport(), Qt::LeftButton, {}, trace.center().toPoint());
    attend_affichage();
    EXPECT_EQ(std::make_pair(x->min(), x->max()), std::make_pair(1.0, 200.0));
    EXPECT_TRUE(g->echelle_automatique());
}

TEST_F(Form3Test, CloseCacheEtMontreLaPrincipale) {
    montre();
    form3->Button2->click();
    EXPECT_FALSE(form3->isVisible());
    EXPECT_TRUE(principale.isVisible());
}

// The main window with the chart window, a three-probe demonstration running fast.
class Form3AcquisitionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(reglages.isValid() && travail.isValid());
        prepare_demo_rapide(programme, reglages.path(), travail.path());
        programme.reglages.ph_ox_3sondes = true;
        form1 = std::make_unique<TForm1>(programme);
        form1->ouverture_fichier = [](const QString&) {};
        form3 = std::make_unique<TForm3>(programme, form1.get());
        form1->relie_fenetres(nullptr, form3.get());
        form1->applique_reglages();
        form1->actualise_affichage_multimetre();
    }

    // Starts an acquisition and runs `pendant` every few milliseconds until it returns true,
    // then stops it.
    void acquiert(const std::function<bool()>& pendant) {
        // The test stops the acquisition without "Stop + save", which would enable "Start" again.
        form1->Button_START->setEnabled(true);
        EXPECT_LT(
            pilote_session(
                *form1->session, programme, [this] { form1->Button_START->click(); }, pendant),
            20000)
            << "l'acquisition ne s'est pas arrêtée";
        form3->affiche_maintenant();
    }

    QTemporaryDir reglages, travail;
    TProgramme programme;
    std::unique_ptr<TForm1> form1;
    std::unique_ptr<TForm3> form3;
};

TEST_F(Form3AcquisitionTest, DemonstrationFenetreMontreePuisCachee) {
    form1->show();
    form1->Button1->click(); // "Graphiques associés"
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form3.get()));
    acquiert([&] { return programme.stock.nb_mesures >= 60; });
    std::int32_t n = programme.stock.nb_mesures;
    EXPECT_EQ(form3->Label1->text(), QString::number(n));
    EXPECT_EQ(form3->Label2->text(), QStringLiteral("tous les %1 points").arg(n));
    for (int g = 0; g < 4; ++g)
        EXPECT_EQ(form3->graphe(g)->serie()->count(), n) << g;
    // The demonstration's pH and oxygen reach their charts.
    const QPointF dernier_ph = form3->graphe(2)->serie()->at(n - 1);
    EXPECT_EQ(dernier_ph, QPointF(n, programme.stock.point(n).ph));
    EXPECT_GE(dernier_ph.y(), 7.1);
    EXPECT_GE(form3->graphe(3)->serie()->at(n - 1).y(), 80);

    // Hidden, the window still follows the count; shown again, it holds every point.
    form3->Button2->click();
    ASSERT_FALSE(form3->isVisible());
    programme.etat.reprise = true; // "Start" continues the same acquisition
    acquiert([&] { return programme.stock.nb_mesures >= n + 30; });
    n = programme.stock.nb_mesures;
    EXPECT_EQ(form3->Label1->text(), QString::number(n));
    form1->Button1->click();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form3.get()));
    form3->affiche_maintenant();
    EXPECT_EQ(form3->graphe(0)->serie()->count(), n);
    EXPECT_EQ(form3->graphe(0)->serie()->at(n - 1).x(), n);

    // A new acquisition: the charts drop the previous test at once, the window staying open.
    programme.etat.reprise = false;
    acquiert([&] { return programme.stock.nb_mesures >= 5; });
    const std::int32_t nouveau = programme.stock.nb_mesures;
    EXPECT_LT(nouveau, n);
    EXPECT_EQ(form3->graphe(0)->serie()->count(), nouveau);
    EXPECT_EQ(form3->points_graphes().points.size(), size_t(nouveau));
}

} // namespace
