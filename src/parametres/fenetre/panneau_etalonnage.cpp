// SPDX-License-Identifier: GPL-3.0-or-later
#include "parametres/fenetre/panneau_etalonnage.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "acquisition/bilan.h"
#include "util/cp1252.h"
#include "util/regional.h"

// The points of the fit (conductivity above the water's, concentration) and its line through
// the origin.
class TGraphe_etalonnage : public QWidget {
public:
    // Names the plot so it can be found by its object name, and gives it a minimum size so the
    // frame, axis titles and end values keep room.
    explicit TGraphe_etalonnage(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("Graphe_etalonnage"));
        setMinimumSize(260, 160);
    }
    // Keeps its own copy of the result and only schedules a repaint; the drawing happens later in
    // paintEvent from this copy.
    void montre(const TResultat_etalonnage& r) {
        resultat = r;
        update();
    }

protected:
    // The frame and axis titles are always drawn. The points and line appear only when there are
    // deviations and both axis ends come out positive. The x axis ends at 110 % of the largest
    // deviation. The y axis ends at 105 % of the larger of the largest concentration and the
    // line's value at that x end. Example: largest deviation 200 gives x_max 220; largest
    // concentration 10 and k 0.05 give 11 at x_max, so y_max is 11.55.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.setRenderHint(QPainter::Antialiasing);
        // The margins leave 46 pixels on the left for the y end value and title, and 34 below for
        // the x end value and title.
        const QRectF cadre = QRectF(rect()).adjusted(46, 10, -12, -34);
        p.setPen(Qt::black);
        p.drawRect(cadre);
        p.drawText(QRectF(cadre.left(), cadre.bottom() + 14, cadre.width(), 18), Qt::AlignCenter,
                   QStringLiteral("EC − EC0 (µS/cm)"));
        p.save();
        // The y title is turned a quarter turn counter-clockwise about a point level with the
        // frame's middle, so it reads bottom to top beside the axis.
        p.translate(12, cadre.center().y());
        p.rotate(-90);
        p.drawText(QRectF(-cadre.height() / 2, -10, cadre.height(), 18), Qt::AlignCenter,
                   QStringLiteral("C (mg/L)"));
        p.restore();
        const std::vector<double>& x = resultat.ecarts;
        const std::vector<double>& y = resultat.concentrations;
        // Without points only the empty frame and titles are shown; deviations and concentrations
        // are then read in pairs by index.
        if (x.empty()) return;
        const double x_max = *std::max_element(x.begin(), x.end()) * 1.1;
        double y_max = *std::max_element(y.begin(), y.end());
        if (resultat.valide) y_max = std::max(y_max, resultat.k * x_max);
        y_max *= 1.05;
        // The negated tests also catch NaN. A zero or negative end would make the scaling below
        // divide by zero or flip the plot, so nothing is drawn then.
        if (!(x_max > 0) || !(y_max > 0)) return;
        // Maps a data pair to pixels. y is subtracted from the bottom because screen y grows
        // downward.
        const auto point = [&](double a, double b) {
            return QPointF(cadre.left() + a / x_max * cadre.width(),
                           cadre.bottom() - b / y_max * cadre.height());
        };
        p.setFont(QFont(font().family(), 8));
        p.drawText(QRectF(cadre.right() - 60, cadre.bottom() + 1, 60, 14), Qt::AlignRight,
                   court(x_max));
        p.drawText(QRectF(0, cadre.top() - 2, 44, 14), Qt::AlignRight, court(y_max));
        p.drawText(QRectF(cadre.left() - 10, cadre.bottom() + 1, 20, 14), Qt::AlignCenter,
                   QStringLiteral("0"));
        // The fitted line passes through the origin, so it is drawn from (0, 0) to the x end at
        // height k x_max, only when the fit is valid.
        if (resultat.valide) {
            p.setPen(QPen(QColor(0, 100, 255), 1.5));
            p.drawLine(point(0, 0), point(x_max, resultat.k * x_max));
        }
        p.setPen(QPen(QColor(200, 0, 0), 1.5));
        for (size_t i = 0; i < x.size(); ++i)
            p.drawEllipse(point(x[i], y[i]), 3.5, 3.5);
    }

private:
    // Three significant figures, the PC decimal sign: the axis ends.
    static QString court(double x) {
        // 'g' with 3 figures switches to exponent form for large values (1234.5 gives "1.23e+03");
        // 0.1234 gives "0.123" before the decimal sign is swapped.
        QString t = QString::number(x, 'g', 3);
        t.replace(QLatin1Char('.'), QLatin1Char(regional::signe_decimal()));
        return t;
    }
    // The last result passed to montre; each repaint draws from it without recomputing the fit.
    TResultat_etalonnage resultat;
};

namespace {

// The settings hold Windows-1252 bytes; every control's text goes through this before it is
// stored.
QByteArray en_1252(const QString& texte) {
    return vers_1252(texte);
}

// Fixed decimals, then the PC's decimal sign: 0.48612 with 4 decimals gives "0.4861", shown as
// "0,4861" where the sign is a comma.
QString nombre_affiche(double x, int decimales) {
    QString t = QString::number(x, 'f', decimales);
    t.replace(QLatin1Char('.'), QLatin1Char(regional::signe_decimal()));
    return t;
}

// The line edit is owned by `parent`; its object name is the given one, and its width is capped so
// the form stays compact.
QLineEdit* saisie(QWidget* parent, const char* nom, const QString& aide) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(nom));
    e->setToolTip(aide);
    e->setMaximumWidth(110);
    return e;
}

} // namespace

// A Qt::Tool window of the parameters window. Both groups are built, then every signal is
// connected, and applique_reglages fills the controls last. Because the connections already exist
// at that point, the chargement flag is what keeps the filling from being written back into the
// settings.
TPanneau_etalonnage::TPanneau_etalonnage(TProgramme& programme_, std::function<void(bool)> change_,
                                         QWidget* parent)
    : QWidget(parent, Qt::Tool), programme(programme_), change(std::move(change_)) {
    setObjectName(QStringLiteral("Panel_etalonnage"));
    setWindowTitle(QStringLiteral("étalonnage de k et interprétation de l'essai"));

    // ---- the calibration ----
    auto* groupe = new QGroupBox(QStringLiteral("étalonnage de k"), this);
    groupe->setObjectName(QStringLiteral("GroupBox_etalonnage"));
    Edit_volume_initial = saisie(groupe, "Edit_volume_initial",
                                 QStringLiteral("volume d'eau du cours d'eau dans le récipient, "
                                                "en litres, avant toute addition"));
    Edit_concentration = saisie(groupe, "Edit_concentration",
                                QStringLiteral("concentration de la solution de sel ajoutée, en "
                                               "g/L (= mg/mL)"));
    auto* saisies = new QFormLayout;
    saisies->addRow(QStringLiteral("volume initial V0 (L)"), Edit_volume_initial);
    saisies->addRow(QStringLiteral("concentration de la solution cs (g/L)"), Edit_concentration);

    // Starts with no rows; applique_reglages gives it at least the water row.
    Grille_etalonnage = new QTableWidget(0, 2, groupe);
    Grille_etalonnage->setObjectName(QStringLiteral("Grille_etalonnage"));
    Grille_etalonnage->setHorizontalHeaderLabels(
        {QStringLiteral("volume ajouté (mL)"), QStringLiteral("conductivité (µS/cm)")});
    Grille_etalonnage->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    Grille_etalonnage->setToolTip(
        QStringLiteral("une ligne par addition : volume de solution ajouté depuis le début "
                       "(cumulé, mL) et conductivité lue après mélange ; la première ligne est "
                       "l'eau avant toute addition (volume 0)"));
    Button_lire = new QPushButton(QStringLiteral("lire"), groupe);
    Button_lire->setObjectName(QStringLiteral("Button_lire"));
    Button_lire->setToolTip(QStringLiteral("la dernière conductivité reçue du multimètre dans la "
                                           "ligne choisie (acquisition en cours)"));
    Button_ajoute_rangee = new QPushButton(QStringLiteral("+ ligne"), groupe);
    Button_ajoute_rangee->setObjectName(QStringLiteral("Button_ajoute_rangee"));
    Button_supprime_rangee = new QPushButton(QStringLiteral("− ligne"), groupe);
    Button_supprime_rangee->setObjectName(QStringLiteral("Button_supprime_rangee"));
    auto* boutons = new QHBoxLayout;
    boutons->addWidget(Button_lire);
    boutons->addWidget(Button_ajoute_rangee);
    boutons->addWidget(Button_supprime_rangee);
    boutons->addStretch();

    Label_resultat_etalonnage = new QLabel(groupe);
    Label_resultat_etalonnage->setObjectName(QStringLiteral("Label_resultat_etalonnage"));
    Label_resultat_etalonnage->setWordWrap(true);
    Label_resultat_etalonnage->setMinimumHeight(36);
    CheckBox_etalonnage_utilise =
        new QCheckBox(QStringLiteral("utiliser ce k pour le débit (valider)"), groupe);
    CheckBox_etalonnage_utilise->setObjectName(QStringLiteral("CheckBox_etalonnage_utilise"));
    CheckBox_etalonnage_utilise->setToolTip(
        QStringLiteral("coché : le k étalonné remplace le k saisi, et sa demi-largeur à 95 % "
                       "entre dans l'incertitude du débit ; l'étalonnage est enregistré à côté "
                       "de chaque fichier d'enregistrement"));
    Graphe_etalonnage = new TGraphe_etalonnage(groupe);

    auto* gauche = new QVBoxLayout;
    gauche->addLayout(saisies);
    gauche->addWidget(Grille_etalonnage, 1);
    gauche->addLayout(boutons);
    auto* haut = new QHBoxLayout;
    haut->addLayout(gauche, 1);
    haut->addWidget(Graphe_etalonnage, 1);
    auto* colonne = new QVBoxLayout(groupe);
    colonne->addLayout(haut, 1);
    colonne->addWidget(Label_resultat_etalonnage);
    colonne->addWidget(CheckBox_etalonnage_utilise);

    // ---- the interpretation ----
    auto* essai = new QGroupBox(QStringLiteral("interprétation de l'essai"), this);
    essai->setObjectName(QStringLiteral("GroupBox_interpretation"));
    Edit_distance = saisie(essai, "Edit_distance",
                           QStringLiteral("distance de l'injection à la mesure, en m : vitesse "
                                          "moyenne x/t̄, nombre de Péclet 2 t̄²/σ², dispersivité "
                                          "x/Pe ; vide = non calculés"));
    Edit_debit_connu = saisie(essai, "Edit_debit_connu",
                              QStringLiteral("débit connu (pompage, jaugeage), en L/s : taux de "
                                             "restitution = 100 k Q ∫(C−C0)dt / (1000 M) ; vide "
                                             "= non calculé"));
    Edit_incertitude_masse =
        saisie(essai, "Edit_incertitude_masse",
               QStringLiteral("incertitude de la masse de sel pesée (95 %), en %"));
    CheckBox_compensation =
        new QCheckBox(QStringLiteral("compensation de température (référence 25 °C)"), essai);
    CheckBox_compensation->setObjectName(QStringLiteral("CheckBox_compensation"));
    CheckBox_compensation->setToolTip(
        QStringLiteral("la grandeur 1 ramenée à 25 °C avec la grandeur 2 comme température : "
                       "EC25 = EC / (1 + α (T − 25)) ; à laisser décoché quand le multimètre "
                       "envoie déjà des valeurs compensées (Tref25) ; k doit être étalonné sur "
                       "la même conductivité que l'essai"));
    Edit_coefficient_temperature =
        saisie(essai, "Edit_coefficient_temperature",
               QStringLiteral("coefficient α de la compensation, en %/°C (2,0 pour une eau "
                              "naturelle)"));
    Label_erreur_interpretation = new QLabel(essai);
    Label_erreur_interpretation->setObjectName(QStringLiteral("Label_erreur_interpretation"));
    Label_erreur_interpretation->setWordWrap(true);
    Label_erreur_interpretation->setStyleSheet(QStringLiteral("color: rgb(200, 0, 0)"));
    auto* grille = new QGridLayout(essai);
    grille->addWidget(new QLabel(QStringLiteral("distance injection - mesure (m)"), essai), 0, 0);
    grille->addWidget(Edit_distance, 0, 1);
    grille->addWidget(new QLabel(QStringLiteral("débit connu (L/s)"), essai), 0, 2);
    grille->addWidget(Edit_debit_connu, 0, 3);
    grille->addWidget(new QLabel(QStringLiteral("incertitude de la masse (%)"), essai), 1, 0);
    grille->addWidget(Edit_incertitude_masse, 1, 1);
    grille->addWidget(CheckBox_compensation, 2, 0, 1, 2);
    grille->addWidget(new QLabel(QStringLiteral("coefficient (%/°C)"), essai), 2, 2);
    grille->addWidget(Edit_coefficient_temperature, 2, 3);
    grille->addWidget(Label_erreur_interpretation, 3, 0, 1, 4);

    auto* fermer = new QPushButton(QStringLiteral("fermer"), this);
    fermer->setObjectName(QStringLiteral("Button_fermer_etalonnage"));
    auto* bas = new QHBoxLayout;
    bas->addStretch();
    bas->addWidget(fermer);
    auto* tout = new QVBoxLayout(this);
    tout->addWidget(groupe, 1);
    tout->addWidget(essai);
    tout->addLayout(bas);
    resize(720, 540);

    // Any change in the calibration controls rebuilds the whole calibration record from the
    // controls, not just the field that changed.
    connect(Edit_volume_initial, &QLineEdit::textChanged, this, [this] { etalonnageChange(); });
    connect(Edit_concentration, &QLineEdit::textChanged, this, [this] { etalonnageChange(); });
    connect(Grille_etalonnage, &QTableWidget::itemChanged, this, [this] { etalonnageChange(); });
    connect(CheckBox_etalonnage_utilise, &QCheckBox::toggled, this, [this] { etalonnageChange(); });
    connect(Button_lire, &QPushButton::clicked, this, [this] { Button_lireClick(); });
    connect(Button_ajoute_rangee, &QPushButton::clicked, this,
            [this] { Button_ajoute_rangeeClick(); });
    connect(Button_supprime_rangee, &QPushButton::clicked, this,
            [this] { Button_supprime_rangeeClick(); });
    // Distance, known discharge and mass uncertainty do not change what any point reads, so no
    // recalculation of the running sums is asked.
    for (QLineEdit* e : {Edit_distance, Edit_debit_connu, Edit_incertitude_masse})
        connect(e, &QLineEdit::textChanged, this, [this] { interpretationChange(false); });
    // α only matters while the compensation is on, so a recalculation is asked only then.
    connect(Edit_coefficient_temperature, &QLineEdit::textChanged, this,
            [this] { interpretationChange(CheckBox_compensation->isChecked()); });
    // Turning the compensation on or off changes what every point reads, so a recalculation is
    // always asked.
    connect(CheckBox_compensation, &QCheckBox::toggled, this,
            [this] { interpretationChange(true); });
    // Closing only hides the window: its controls keep their state and it can be shown again.
    connect(fermer, &QPushButton::clicked, this, &QWidget::hide);
    applique_reglages();
}

// chargement is raised so the textChanged, toggled and itemChanged signals fired by filling the
// controls do not write a half-filled state back into the settings. Once all controls are filled,
// the result and messages are worked out once.
void TPanneau_etalonnage::applique_reglages() {
    chargement = true;
    const TReglages& r = programme.reglages;
    const TEtalonnage& e = r.etalonnage;
    Edit_volume_initial->setText(depuis_1252(e.volume_initial));
    Edit_concentration->setText(depuis_1252(e.concentration));
    // The water before any addition is always the first row.
    const qsizetype n = std::max<qsizetype>(e.rangees.size(), 1);
    Grille_etalonnage->setRowCount(int(n));
    for (int i = 0; i < n; ++i) {
        const TRangee_etalonnage x =
            i < e.rangees.size() ? e.rangees[i] : TRangee_etalonnage{"0", ""};
        Grille_etalonnage->setItem(i, 0, new QTableWidgetItem(depuis_1252(x.volume)));
        Grille_etalonnage->setItem(i, 1, new QTableWidgetItem(depuis_1252(x.conductivite)));
    }
    CheckBox_etalonnage_utilise->setChecked(r.etalonnage_utilise);
    Edit_distance->setText(depuis_1252(r.distance));
    Edit_debit_connu->setText(depuis_1252(r.debit_connu));
    Edit_incertitude_masse->setText(depuis_1252(r.incertitude_masse));
    CheckBox_compensation->setChecked(r.compensation_temperature);
    Edit_coefficient_temperature->setText(depuis_1252(r.coefficient_temperature));
    chargement = false;
    montre_resultat();
}

// The record is rebuilt from every row, in order, and replaces the stored one. A cell without an
// item is stored as empty bytes. Only the settings are written here; the shown result then comes
// from them through montre_resultat.
void TPanneau_etalonnage::etalonnageChange() {
    if (chargement) return;
    TReglages& r = programme.reglages;
    TEtalonnage e;
    e.volume_initial = en_1252(Edit_volume_initial->text());
    e.concentration = en_1252(Edit_concentration->text());
    for (int i = 0; i < Grille_etalonnage->rowCount(); ++i) {
        const auto texte = [&](int colonne) {
            const QTableWidgetItem* item = Grille_etalonnage->item(i, colonne);
            return item ? en_1252(item->text()) : QByteArray();
        };
        e.rangees << TRangee_etalonnage{texte(0), texte(1)};
    }
    r.etalonnage = e;
    r.etalonnage_utilise = CheckBox_etalonnage_utilise->isChecked();
    montre_resultat();
    if (change) change(false);
}

// Writes all five interpretation entries each time, whichever one changed. `recalcul` is passed
// through unchanged to `change`.
void TPanneau_etalonnage::interpretationChange(bool recalcul) {
    if (chargement) return;
    TReglages& r = programme.reglages;
    r.distance = en_1252(Edit_distance->text());
    r.debit_connu = en_1252(Edit_debit_connu->text());
    r.incertitude_masse = en_1252(Edit_incertitude_masse->text());
    r.compensation_temperature = CheckBox_compensation->isChecked();
    r.coefficient_temperature = en_1252(Edit_coefficient_temperature->text());
    montre_resultat();
    if (change) change(recalcul);
}

void TPanneau_etalonnage::montre_resultat() {
    const TReglages& r = programme.reglages;
    const TResultat_etalonnage e = calcule_etalonnage(r.etalonnage);
    Graphe_etalonnage->montre(e);
    if (e.valide) {
        Label_resultat_etalonnage->setStyleSheet(QString());
        Label_resultat_etalonnage->setText(
            QStringLiteral("k = %1 ± %2 mg/L par µS/cm (95 %)   R² = %3   %4 additions%5")
                .arg(nombre_affiche(e.k, 4), nombre_affiche(e.demi_largeur, 4),
                     nombre_affiche(e.r2, 5))
                .arg(e.nb_additions)
                .arg(r.etalonnage_utilise ? QStringLiteral("   — utilisé pour le débit")
                                          : QString()));
    } else {
        // An invalid fit shows its message in red; when the operator asked to use it, " : pas de
        // débit" is added.
        Label_resultat_etalonnage->setStyleSheet(QStringLiteral("color: rgb(200, 0, 0)"));
        Label_resultat_etalonnage->setText(
            e.message + (r.etalonnage_utilise ? QStringLiteral(" : pas de débit") : QString()));
    }
    // Each message function gives the reason an entry is refused. Empty ones are removed, so the
    // label lists only the real problems, one per line. The coefficient is checked, and its field
    // enabled, only while the compensation is on.
    QStringList raisons{message_distance(r.distance), message_debit_connu(r.debit_connu),
                        message_incertitude_masse(r.incertitude_masse)};
    if (r.compensation_temperature)
        raisons << message_coefficient_temperature(r.coefficient_temperature);
    raisons.removeAll(QString());
    Label_erreur_interpretation->setText(raisons.join(QLatin1Char('\n')));
    Edit_coefficient_temperature->setEnabled(r.compensation_temperature);
}

bool TPanneau_etalonnage::Button_lireClick() {
    const TStock_mesures& stock = programme.stock;
    const TEtat_acquisition& etat = programme.etat;
    // NaN until a reading is found, so the no-acquisition and the not-a-conductivity cases both
    // end at the isfinite test.
    double valeur = std::nan("");
    if (etat.boucle_active && stock.nb_mesures > 0) {
        // The point numbered nb_mesures is the latest one stored; it is compensated with the same
        // α as the results.
        const TMesure& m = stock.point(stock.nb_mesures);
        // An instrument whose initial prefix is "m" sends mS/cm: 1.25 becomes 1250 µS/cm for the
        // table.
        valeur = conductivite_resultats(m.grandeur1, m.grandeur2, alpha_compensation(programme)) *
                 (etat.format.prefixe_initial == "m" ? 1000.0 : 1.0);
    }
    if (!std::isfinite(valeur)) {
        Label_resultat_etalonnage->setStyleSheet(QStringLiteral("color: rgb(200, 0, 0)"));
        Label_resultat_etalonnage->setText(
            etat.boucle_active
                ? QStringLiteral("lire : la dernière mesure n'est pas une valeur de conductivité")
                : QStringLiteral("lire : aucune acquisition en cours (Start) ; la conductivité "
                                 "peut aussi être saisie"));
        return false;
    }
    // Target row: the current one, else the last, else a new first row (volume "0") when the table
    // is empty.
    int ligne = Grille_etalonnage->currentRow();
    if (ligne < 0) ligne = Grille_etalonnage->rowCount() - 1;
    if (ligne < 0) {
        Button_ajoute_rangeeClick();
        ligne = 0;
    }
    // One decimal with the PC's decimal sign: 1250.04 is written as "1250,0".
    Grille_etalonnage->setItem(ligne, 1, new QTableWidgetItem(nombre_affiche(valeur, 1)));
    return true;
}

// Appends a row at the end. Only a row added to an empty table gets volume "0", since the first
// row is always the water before any addition.
void TPanneau_etalonnage::Button_ajoute_rangeeClick() {
    const int n = Grille_etalonnage->rowCount();
    // Guards the row insertion and the two setItem calls, so etalonnageChange does not run on each
    // one; the single call at the end records the new row.
    chargement = true;
    Grille_etalonnage->insertRow(n);
    Grille_etalonnage->setItem(n, 0,
                               new QTableWidgetItem(n == 0 ? QStringLiteral("0") : QString()));
    Grille_etalonnage->setItem(n, 1, new QTableWidgetItem());
    chargement = false;
    // Selecting the new row makes a following "lire" write its conductivity there.
    Grille_etalonnage->setCurrentCell(n, 0);
    // The operator types the volume at once, Tab to the conductivity (or "lire").
    Grille_etalonnage->setFocus();
    Grille_etalonnage->editItem(Grille_etalonnage->item(n, 0));
    // Records the added row in the settings and refreshes the result.
    etalonnageChange();
}

// Nothing happens without a current row. Any row can be removed, the water row included; only a
// later applique_reglages on an empty calibration puts a "0" row back.
void TPanneau_etalonnage::Button_supprime_rangeeClick() {
    const int ligne = Grille_etalonnage->currentRow();
    if (ligne < 0) return;
    Grille_etalonnage->removeRow(ligne);
    etalonnageChange();
}
