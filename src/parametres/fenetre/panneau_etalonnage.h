// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>
#include <functional>

#include "acquisition/programme.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TGraphe_etalonnage;

// "étalonnage de k": the calibration of k for the stream's own water (V0, cs, one row per
// addition, the conductivity read from the running instrument with "lire" or typed; k, its
// 95 % half-width, R² and a small plot of the points and the line) and the other entries of the
// test's interpretation (distance, known discharge, mass uncertainty, temperature
// compensation). A tool window of the parameters window: reading goes on while it is open.
// Every change goes straight into programme.reglages; `change` is told, with true when the
// running sums must be worked out again (the compensation changed what every point reads).
class TPanneau_etalonnage : public QWidget {
    Q_OBJECT
public:
    TPanneau_etalonnage(TProgramme& programme, std::function<void(bool recalcul)> change,
                        QWidget* parent = nullptr);
    // The settings record into the controls (after the settings were loaded).
    void applique_reglages();
    // "lire": the latest reading of quantity 1 (µS/cm, compensated as the results are) into
    // the conductivity of the current row; false, with the reason shown, when there is none.
    bool Button_lireClick();
    void Button_ajoute_rangeeClick();
    void Button_supprime_rangeeClick();

private:
    void etalonnageChange();
    void interpretationChange(bool recalcul);
    void montre_resultat();

    TProgramme& programme;
    std::function<void(bool)> change;
    bool chargement = false; // the controls are being filled: no change to report

    QLineEdit* Edit_volume_initial = nullptr;
    QLineEdit* Edit_concentration = nullptr;
    QTableWidget* Grille_etalonnage = nullptr;
    QPushButton* Button_lire = nullptr;
    QPushButton* Button_ajoute_rangee = nullptr;
    QPushButton* Button_supprime_rangee = nullptr;
    QCheckBox* CheckBox_etalonnage_utilise = nullptr;
    QLabel* Label_resultat_etalonnage = nullptr;
    TGraphe_etalonnage* Graphe_etalonnage = nullptr;

    QLineEdit* Edit_distance = nullptr;
    QLineEdit* Edit_debit_connu = nullptr;
    QLineEdit* Edit_incertitude_masse = nullptr;
    QCheckBox* CheckBox_compensation = nullptr;
    QLineEdit* Edit_coefficient_temperature = nullptr;
    QLabel* Label_erreur_interpretation = nullptr;
};
