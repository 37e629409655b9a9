// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QStringList>

#include "acquisition/import_enregistreur.h"

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QSpinBox;
class QTableWidget;

// The preview of a logger's export before it is opened as a test: its first lines in a table, the
// program's proposal for the layout (separator, decimal sign, header line, time columns and their
// format, conductivity with its unit, temperature), each of which the operator may change; the
// table and the reading of the first data line follow every change.
class TApercu_import : public QDialog {
    Q_OBJECT
public:
    // `remarque` says where the proposal comes from (detected, or taken from the last file of the
    // same layout), shown above the choices.
    TApercu_import(const QString& nom, const QStringList& lignes,
                   const TFormat_enregistreur& propose, const QString& remarque,
                   QWidget* parent = nullptr);

    // The layout as the controls now say.
    TFormat_enregistreur format() const;

    static constexpr int nb_lignes_apercu = 30;

    QComboBox* Combo_separateur;
    QComboBox* Combo_decimal;
    QSpinBox* Spin_entete; // line number from 1, 0 without a header
    QComboBox* Combo_genre_heure;
    QComboBox* Combo_heure;
    QComboBox* Combo_date;
    QComboBox* Combo_ordre;
    QCheckBox* CheckBox_12h;
    QComboBox* Combo_cond;
    QComboBox* Combo_unite;
    QComboBox* Combo_temp;
    QTableWidget* Table;
    QLabel* Label_lecture;
    QDialogButtonBox* Boutons;

private:
    void remplit_colonnes();
    void actualise();

    QStringList lignes;
    TFormat_enregistreur propose;
    bool en_remplissage = false;
    // The columns chosen for time, date, conductivity and temperature: kept while another
    // separator leaves fewer columns, so that going back restores them.
    int choix_colonnes[4] = {};
};

// The choices of the last file of a layout, kept in "import_enregistreur.ini" of the settings
// folder, keyed by the header line (or, without one, by the separator and the count of fields).
// True, with `format` replaced, when the lines have a layout already opened.
bool reprend_choix_import(const QString& dossier_reglages, const QStringList& lignes,
                          TFormat_enregistreur& format);
void memorise_choix_import(const QString& dossier_reglages, const QStringList& lignes,
                           const TFormat_enregistreur& format);
