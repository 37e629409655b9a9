// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <array>

#include "acquisition/programme.h"
#include "trace/paquets_graphes.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class TVue_graphe;

// "Graphiques et enregistrement": conductivity, temperature, pH and dissolved oxygen of a
// three-probe meter on four stacked charts, fed with every stored point, shown or not.
class TForm3 : public QWidget {
    Q_OBJECT
public:
    // `fenetre_principale` gives the size and is shown again by "close".
    explicit TForm3(TProgramme& programme, QWidget* fenetre_principale = nullptr);
    ~TForm3() override;

    // The latest stored point (its index is nb_mesures) reaches the charts.
    void ajoute_point_graphes();
    // Empties the charts and plots every stored point again with the current options.
    void reconstruit_graphes();
    // A new acquisition starts: the charts drop the points of the previous one.
    void vide_graphes();
    void prepare_graphes();
    void dispose_graphes();
    void zoom_roulette(TVue_graphe* graphe, int direction);

    // The chart under a point of the window (window coordinates), or none above Chart1.
    TVue_graphe* graphe_sous(int y) const;
    // Shows now what the next screen refresh would show.
    void affiche_maintenant();

    const TPoints_graphes& points_graphes() const { return graphes; }
    TVue_graphe* graphe(int i) const { return vues[static_cast<size_t>(i)]; }
    // Item i of "points par graphe" and of "calcul".
    QAbstractButton* element_points(int i) const;
    QAbstractButton* element_calcul(int i) const;

    // Handlers.
    void RadioGroup_points_par_chartClick();
    void RadioGroup_traitementClick();
    void CheckBox_optionsClick();
    void Button2Click();

    QLabel* Label1 = nullptr;
    QPushButton* Button2 = nullptr;
    QCheckBox* CheckBox_options = nullptr;
    QLabel* Label2 = nullptr;
    QGroupBox* RadioGroup_points_par_chart = nullptr;
    QLabel* Label7 = nullptr;
    QGroupBox* RadioGroup_traitement = nullptr;
    QPlainTextEdit* Memo1 = nullptr;

protected:
    bool event(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void construit_colonne();
    void prevois_affichage();

    TProgramme& programme;
    QWidget* fenetre_principale;
    TPoints_graphes graphes;
    std::array<TVue_graphe*, nb_graphes> vues{};
    QButtonGroup* choix_points = nullptr;
    QButtonGroup* choix_calcul = nullptr;
    QWidget* colonne = nullptr;
    QTimer* rafraichissement = nullptr;
    bool series_a_refaire = false;
};
