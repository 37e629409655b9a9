// SPDX-License-Identifier: GPL-3.0-or-later
#include "graphes/fenetre_graphes.h"

#include "app/place_fenetre.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>

#include "graphes/vue_graphe.h"

namespace {

// A named child at a fixed position and size, owned by its parent.
template <typename T> T* cree(QWidget* parent, const char* nom, int x, int y, int l, int h) {
    auto* w = new T(parent);
    w->setObjectName(QString::fromLatin1(nom));
    w->setGeometry(x, y, l, h);
    return w;
}

// The charts top to bottom: object name, title, colour.
struct TDescription_graphe {
    const char* nom;
    const char* titre;
    QColor couleur;
};
// Chart i of the window takes entry i, top to bottom.
const std::array<TDescription_graphe, nb_graphes> descriptions = {{
    {"Chart1", "Conductivité", QColor(0, 0, 255)},
    {"Chart2", "Température", QColor(255, 0, 0)},
    {"Chart3", "pH", QColor(0, 128, 0)},
    {"Chart4", "O2 dissout", QColor(128, 0, 128)},
}};

// The right column's width; the charts' width leaves room for it and its margin.
constexpr int largeur_colonne = 110;
// Points arrive faster than a screen shows them: the charts follow at this pace.
constexpr int intervalle_rafraichissement_ms = 40;

// A radio group: a titled box of radio buttons numbered from 0, the first one checked.
QButtonGroup* groupe_radio(QGroupBox* boite, const QString& titre, const QStringList& elements) {
    boite->setTitle(titre);
    auto* groupe = new QButtonGroup(boite);
    // Each button's id is its index, which the handlers read back through checkedId.
    for (int i = 0; i < elements.size(); ++i) {
        auto* bouton = new QRadioButton(elements[i], boite);
        // Buttons stacked 21 pixels apart, from 20 below the box's top.
        bouton->setGeometry(8, 20 + 21 * i, boite->width() - 12, 20);
        groupe->addButton(bouton, i);
    }
    // The groups are connected only after this, in construit_colonne, so this first check calls no
    // handler.
    groupe->button(0)->setChecked(true);
    return groupe;
}

} // namespace

// CustomizeWindowHint with no close-button hint: the title bar shows no close button.
TForm3::TForm3(TProgramme& p, QWidget* principale)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint),
      programme(p), fenetre_principale(principale) {
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Graphiques et enregistrement"));
    setAutoFillBackground(true);
    for (int i = 0; i < nb_graphes; ++i) {
        const TDescription_graphe& d = descriptions[static_cast<size_t>(i)];
        // Each view gets its index, title and colour, with the window's graphes and the
        // programme's store.
        vues[static_cast<size_t>(i)] = new TVue_graphe(i, QString::fromUtf8(d.titre), d.couleur,
                                                       graphes, programme.stock, this);
        vues[static_cast<size_t>(i)]->setObjectName(QString::fromLatin1(d.nom));
        vues[static_cast<size_t>(i)]->double_clic = [this, i] {
            // "double click => tout est réaffiché"
            vues[static_cast<size_t>(i)]->montre_tout();
        };
        // The wheel over a chart goes to the window's handler, which picks the chart by height.
        vues[static_cast<size_t>(i)]->roulette = [this](QWheelEvent* e) { wheelEvent(e); };
    }
    // Built before prepare_graphes, whose layout moves the column and resizes Memo1.
    construit_colonne();
    rafraichissement = new QTimer(this);
    // Single-shot: prevois_affichage arms it at most once, so a burst of points leads to one
    // display.
    rafraichissement->setSingleShot(true);
    rafraichissement->setInterval(intervalle_rafraichissement_ms);
    connect(rafraichissement, &QTimer::timeout, this, [this] { affiche_maintenant(); });

    // The main window's size, centred on the screen; showing it keeps it within the screen.
    const QSize taille = fenetre_principale ? fenetre_principale->size() : QSize(1696, 754);
    resize(taille);
    if (const QScreen* ecran = QGuiApplication::primaryScreen()) {
        const QRect r = ecran->availableGeometry();
        // std::max keeps the top-left corner on the screen when the window is larger than it.
        move(r.x() + std::max(0, (r.width() - taille.width()) / 2),
             r.y() + std::max(0, (r.height() - taille.height()) / 2));
    }
    prepare_graphes();
    CheckBox_options->setChecked(false);
    // The box starts unchecked, so setChecked(false) emits no toggled; the handler is called
    // directly to hide the options.
    CheckBox_optionsClick();
}

TForm3::~TForm3() = default;

void TForm3::construit_colonne() {
    colonne = cree<QWidget>(this, "colonne", 0, 0, largeur_colonne, 700);
    Label1 = cree<QLabel>(colonne, "Label1", 4, 8, largeur_colonne - 4, 20);
    Label1->setText(QStringLiteral("n"));
    QFont gras = Label1->font();
    gras.setBold(true);
    Label1->setFont(gras);
    Button2 = cree<QPushButton>(colonne, "Button2", 0, 34, largeur_colonne - 10, 28);
    Button2->setText(QStringLiteral("close"));
    CheckBox_options = cree<QCheckBox>(colonne, "CheckBox_options", 2, 72, largeur_colonne, 22);
    CheckBox_options->setText(QStringLiteral("options"));
    Label2 = cree<QLabel>(colonne, "Label2", 2, 96, largeur_colonne - 4, 30);
    Label2->setWordWrap(true);
    RadioGroup_points_par_chart =
        cree<QGroupBox>(colonne, "RadioGroup_points_par_chart", 0, 128, largeur_colonne - 4, 152);
    // Ids 0 to 5 are what graphes.choisit_points receives.
    choix_points = groupe_radio(RadioGroup_points_par_chart, QStringLiteral("points par graphe"),
                                {QStringLiteral("     tous"), QStringLiteral("      100"),
                                 QStringLiteral("   2 000 "), QStringLiteral("   5 000"),
                                 QStringLiteral(" 38 400"), QStringLiteral("100 000")});
    Label7 = cree<QLabel>(colonne, "Label7", 2, 282, largeur_colonne - 4, 30);
    Label7->setText(QStringLiteral("nb points par paquet"));
    Label7->setWordWrap(true);
    RadioGroup_traitement =
        cree<QGroupBox>(colonne, "RadioGroup_traitement", 0, 318, largeur_colonne - 4, 110);
    choix_calcul = groupe_radio(RadioGroup_traitement, QStringLiteral("calcul"),
                                {QStringLiteral("dernier"), QStringLiteral("moyenne "),
                                 QStringLiteral("minimum"), QStringLiteral("maximum")});
    Memo1 = cree<QPlainTextEdit>(colonne, "Memo1", 0, 438, largeur_colonne - 4, 230);
    Memo1->setReadOnly(true);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setPlainText(
        QStringList({QString(), QStringLiteral("Zoom avec roulette"), QString(),
                     QStringLiteral("clik droit pour "), QStringLiteral("déplacer"), QString(),
                     QStringLiteral("sélection "), QStringLiteral("rectangulaire"), QString(),
                     QStringLiteral("double click => "), QStringLiteral("tout est réaffiché")})
            .join(QLatin1Char('\n')));

    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(CheckBox_options, &QCheckBox::toggled, this, [this] { CheckBox_optionsClick(); });
    // A choice made from code acts as the operator's click.
    connect(choix_points, &QButtonGroup::idToggled, this, [this](int, bool coche) {
        if (coche) RadioGroup_points_par_chartClick();
    });
    connect(choix_calcul, &QButtonGroup::idToggled, this, [this](int, bool coche) {
        if (coche) RadioGroup_traitementClick();
    });
}

QAbstractButton* TForm3::element_points(int i) const {
    return choix_points->button(i);
}

QAbstractButton* TForm3::element_calcul(int i) const {
    return choix_calcul->button(i);
}

void TForm3::prepare_graphes() {
    for (TVue_graphe* v : vues)
        v->prepare();
    dispose_graphes();
}

void TForm3::dispose_graphes() {
    // The height less 65, shared by four charts 5 pixels apart from y = 5: at 754 high, each chart
    // is 172 high.
    const int h = (height() - 65) / 4;
    int haut = 5;
    for (TVue_graphe* v : vues) {
        v->setGeometry(5, haut, width() - 133, h);
        haut += h + 5;
    }
    // The column stays at the right edge.
    colonne->move(width() - largeur_colonne - 8, 0);
    colonne->resize(largeur_colonne, height());
    // The help memo follows the window's height, between 60 and 230: at 754 high, 754 - 438 - 8 =
    // 308 gives 230.
    Memo1->resize(Memo1->width(), std::clamp(height() - Memo1->y() - 8, 60, 230));
}

void TForm3::ajoute_point_graphes() {
    const auto effet = graphes.ajoute_point(programme.stock);
    // A rebuild changes the packet size, so Label7 is refreshed with the views.
    if (effet == TPoints_graphes::TEffet::reconstruit) {
        // A rebuild begins with the look of empty charts: the scale is automatic again.
        for (TVue_graphe* v : vues)
            v->prepare();
        Label7->setText(graphes.texte_paquet());
    }
    // Any effect but rien marks the series; the drawing itself waits for the timer.
    if (effet != TPoints_graphes::TEffet::rien) series_a_refaire = true;
    prevois_affichage();
}

void TForm3::prevois_affichage() {
    if (!rafraichissement->isActive()) rafraichissement->start();
}

void TForm3::affiche_maintenant() {
    // Stopping first means a direct call also cancels a pending display.
    rafraichissement->stop();
    const std::int32_t n = programme.stock.nb_mesures;
    // The counts update even while the window is hidden.
    Label1->setText(QString::number(n));
    Label2->setText(graphes.texte_points(n));
    // A hidden window draws nothing: showing it rebuilds the charts.
    if (series_a_refaire && isVisible()) {
        QElapsedTimer duree;
        duree.start();
        for (TVue_graphe* v : vues)
            v->actualise();
        // While the window is hidden, the flag stays set, so the next display after showing draws.
        series_a_refaire = false;
        // Very long "tous" charts cost more to refresh: they then follow less often, so that the
        // acquisition and the mouse keep most of the time.
        rafraichissement->setInterval(
            std::max<int>(intervalle_rafraichissement_ms, static_cast<int>(2 * duree.elapsed())));
    }
}

// Draws at once rather than through the timer: each option change and each showing or activation
// goes through here.
void TForm3::reconstruit_graphes() {
    prepare_graphes();
    graphes.reconstruit(programme.stock);
    Label2->setText(graphes.texte_points(programme.stock.nb_mesures));
    Label7->setText(graphes.texte_paquet());
    series_a_refaire = true;
    affiche_maintenant();
}

// Empties the points and resets the views' look; the drawing is left to the timer.
void TForm3::vide_graphes() {
    graphes.vide();
    for (TVue_graphe* v : vues)
        v->prepare();
    series_a_refaire = true;
    prevois_affichage();
}

TVue_graphe* TForm3::graphe_sous(int y) const {
    // From the bottom chart up, the first whose top lies above y is the one under it, gaps
    // included; y at or above the first chart's top gives nullptr.
    for (int i = nb_graphes - 1; i >= 0; --i)
        if (y > vues[static_cast<size_t>(i)]->y()) return vues[static_cast<size_t>(i)];
    return nullptr;
}

void TForm3::zoom_roulette(TVue_graphe* graphe, int direction) {
    if (graphe) graphe->zoom_roulette(direction);
}

void TForm3::RadioGroup_points_par_chartClick() {
    // The checked id, 0 to 5, picks the number of points per chart.
    graphes.choisit_points(choix_points->checkedId());
    reconstruit_graphes();
}

void TForm3::RadioGroup_traitementClick() {
    // The id is cast directly, so the order dernier, moyenne, minimum, maximum has to follow the
    // TCalcul_paquet values.
    graphes.calcul = static_cast<TCalcul_paquet>(choix_calcul->checkedId());
    reconstruit_graphes();
}

// Unchecked, the options are hidden; the count, the button and the help stay.
void TForm3::CheckBox_optionsClick() {
    const bool coche = CheckBox_options->isChecked();
    Label2->setVisible(coche);
    RadioGroup_points_par_chart->setVisible(coche);
    Label7->setVisible(coche);
    RadioGroup_traitement->setVisible(coche);
}

void TForm3::Button2Click() {
    // Closing only hides: the window and its points stay for the next showing.
    hide();
    if (fenetre_principale) {
        fenetre_principale->show();
        fenetre_principale->raise();
        fenetre_principale->activateWindow();
    }
}

bool TForm3::event(QEvent* e) {
    // Before it appears: never larger than the screen nor off it.
    if (e->type() == QEvent::Show) tient_sur_l_ecran(this);
    // Every activation shows the current data with the current options.
    if (e->type() == QEvent::WindowActivate || e->type() == QEvent::Show) reconstruit_graphes();
    return QWidget::event(e);
}

void TForm3::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    dispose_graphes();
}

void TForm3::wheelEvent(QWheelEvent* e) {
    // The chart under the pointer, from the bottom one up; nothing above the first chart.
    const int y = mapFromGlobal(e->globalPosition().toPoint()).y();
    zoom_roulette(graphe_sous(y), e->angleDelta().y() > 0 ? 1 : -1);
    e->ignore();
}

void TForm3::closeEvent(QCloseEvent* e) {
    // The title bar has no close button; a close from the system is "close".
    e->accept();
    // While the application shuts down the window just closes; otherwise a close acts as the
    // "close" button and brings the main window back.
    if (!QCoreApplication::closingDown()) Button2Click();
}
