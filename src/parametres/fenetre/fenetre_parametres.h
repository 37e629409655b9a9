// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QWidget>
#include <functional>

#include "acquisition/programme.h"
#include "acquisition/rapport.h"
#include "session/session.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class TGrille;
class TPanneau_etalonnage;

// What the parameters window asks of the main window, linked by the program (the main window
// makes them: TForm1::liens_parametres). An empty hook does nothing.
struct TLiens_principale {
    // The report of both windows: its records reach the controls of this window too.
    std::function<TRapport&()> rapport;
    std::function<void()> retrace_courbes;
    // Shown, raised and active again when this window closes.
    std::function<void()> montre;
    // The settings into the main window's controls; the active instrument into its displays.
    std::function<void()> applique_reglages;
    std::function<void()> actualise_affichage_multimetre;
    // The working folder as the main window's field holds it.
    std::function<QString()> repertoire;
    // The main window's demonstration box; ticked from here, its own handling follows.
    std::function<bool()> demo;
    std::function<void(bool)> coche_demo;
    // The four-chart window's button of the main window, usable with a three-probe meter only.
    std::function<void(bool)> active_graphiques;
    // The four-chart window, shown and active.
    std::function<void()> montre_graphes;
};

// The parameters window: the serial link and its tools, the reading mode, the demonstration
// switches, the three-probe options, display and file options, and the instrument table.
// Created hidden after the main window; it loads the table and the settings when it is built
// and saves both when it is destroyed at the end of the program.
class TForm2 : public QWidget {
    Q_OBJECT
public:
    TForm2(TProgramme& programme, TLiens_principale principale, QWidget* parent = nullptr);

    // The acquisition that "Open COM" starts and "Close COM" ends (the main window's).
    TSession* session = nullptr;
    ~TForm2() override; // FormDestroy: saves the table and the settings

    // The main window's "Paramètres": hides this window when shown, else shows it with focus.
    void bascule_visibilite();

    // Operations of the instrument table that change what the operator sees.
    // Rebuilds multimetre_actif from the marked instrument; false after a conversion error,
    // whose message was shown.
    bool actualise_multimetre();
    void compose_config_com();
    // The table was changed from outside the grid (the main window's axis fields).
    void actualise_grille();

    // The settings record (programme.reglages) into the controls of both windows, with the
    // effects of a change made by the operator.
    void applique_reglages();
    // Files: the table file, the example table beside it.
    QString fichier_tableau() const;
    QString fichier_exemple() const;
    void charge_parametres();
    void enregistre_tout();

    // Handlers other windows and the tests call.
    void CheckBox_demoClick();
    void RadioButton_car_par_carClick();
    void CheckBox_ph_ox_3sondesClick();
    void Edit_facteurChange();
    // Salt mass or k changed: kept in the settings, checked, the result line follows.
    void saisie_debitChange();
    void SpeedButton_question_closeClick();
    void SpeedButton_aideClick();
    void Button_openCOM_readClick();
    void Button_close_COM_Click();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void Button5Click();
    void Button_enreg_paramClick();
    void Button_charger_paramClick();
    void Button_exempleClick();
    void stringgrid1DblClick();
    void stringgrid1KeyDown_entree();
    void Button_validerClick();
    void Button_annulerClick();
    // "ajouter un multimètre": two rows copied from the active instrument, at the end.
    void Button_ajouter_multimetreClick();
    // "supprimer": the instrument of the current cell, after a confirmation; never the last.
    void Button_supprimer_multimetreClick();
    // "liste" of the choice panel: items separated by ',' , the first selected.
    void remplit_choix(const QString& liste);
    // Key of a number column of the grid (by index, as the table was designed): filtered.
    static QChar stringgrid1KeyPress(int colonne, QChar touche);

    // Journal and decoded lines of this window.
    void ecrit_journal(const QString& ligne);

    // Controls, named as the operator's manual and the tests know them.
    QToolButton* SpeedButton_question_close = nullptr;
    QLabel* Label8 = nullptr;
    QPushButton* Button1 = nullptr;
    QLabel* Label_n = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label_nlecture = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label_config = nullptr;
    QPushButton* Button_openCOM_read = nullptr;
    QPushButton* Button_close_COM_ = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPlainTextEdit* Memo2 = nullptr;
    QCheckBox* CheckBox_demo = nullptr;
    QCheckBox* CheckBox_demo_rapide = nullptr;
    QLabel* Label12 = nullptr;
    QGroupBox* GroupBox_lectureRS232 = nullptr;
    QRadioButton* RadioButton_car_par_car = nullptr;
    QRadioButton* RadioButton_par_chaine_CSV = nullptr;
    QCheckBox* CheckBox_DTR = nullptr;
    QCheckBox* CheckBox_RTS = nullptr;
    QCheckBox* CheckBox_lecture_sans_traitement = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* Edit_timeouts = nullptr;
    QLabel* Label_ecran = nullptr;
    QGroupBox* GroupBox_logo = nullptr;

    QPushButton* Button3 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button4 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit* Edit_nom_blocnote = nullptr;
    QCheckBox* CheckBox_save_sans_confirmation = nullptr;
    QLabel* Label6 = nullptr;
    QLineEdit* Edit_start_inject = nullptr;
    QLabel* Label10 = nullptr;
    QLineEdit* Edit_nb_decimale_1 = nullptr;
    QLabel* Label11 = nullptr;
    QLineEdit* Edit_facteur = nullptr;
    QLabel* Label_masse_sel = nullptr;
    QLineEdit* Edit_masse_sel = nullptr;
    QLabel* Label_facteur_k = nullptr;
    QLineEdit* Edit_facteur_k = nullptr;
    QPushButton* Button_etalonnage = nullptr;        // opens Panel_etalonnage
    TPanneau_etalonnage* Panel_etalonnage = nullptr; // calibration of k, interpretation
    QLabel* Label_erreur_debit = nullptr;            // why no discharge can be computed
    QCheckBox* CheckBox_sauve_auto = nullptr;
    QLineEdit* Edit_sos_mn = nullptr;
    QToolButton* SpeedButton_aide = nullptr;

    QFrame* Panel_3sondes = nullptr;
    QPushButton* Button5 = nullptr;
    QCheckBox* CheckBox_ph_ox_3sondes = nullptr;
    QLabel* Label16 = nullptr;
    QLabel* Label13 = nullptr;
    QLineEdit* Edit_pH = nullptr;
    QLabel* Label14 = nullptr;
    QLineEdit* Edit_ox = nullptr;
    QLabel* Label15 = nullptr;
    QComboBox* ComboBox_cond_ph_ox = nullptr;
    QLabel* Label20 = nullptr;
    QLabel* Label18 = nullptr;
    QLabel* Label19 = nullptr;

    QLabel* Label2 = nullptr;
    QGroupBox* RadioGroup_signe_decimal = nullptr;
    QRadioButton* RadioButton_virgule = nullptr;
    QRadioButton* RadioButton_point = nullptr;
    QLabel* Label_signe_prochaine = nullptr;
    QGroupBox* RadioGroup_souris = nullptr;
    QRadioButton* RadioButton_habituelle = nullptr;
    QRadioButton* RadioButton_guidee = nullptr;
    QRadioButton* RadioButton_saut = nullptr;

    QPushButton* Button_enreg_param = nullptr;
    QPushButton* Button_charger_param = nullptr;
    QPushButton* Button_exemple = nullptr;
    QPushButton* Button_ajouter_multimetre = nullptr;
    QPushButton* Button_supprimer_multimetre = nullptr;
    QLabel* Panel_aide = nullptr;
    TGrille* stringgrid1 = nullptr;

    QFrame* Panel_choix = nullptr;
    QLabel* Label_choix = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QPushButton* Button_valider = nullptr;
    QPushButton* Button_annuler = nullptr;

protected:
    void changeEvent(QEvent* evenement) override;
    void mouseMoveEvent(QMouseEvent* evenement) override;
    void resizeEvent(QResizeEvent* evenement) override;
    void showEvent(QShowEvent* evenement) override;
    void hideEvent(QHideEvent* evenement) override;
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    // The three-probe panel and the close button side by side.
    static constexpr int largeur_minimale = 1250;
    void dispose_colonne_droite();
    void construit_controles();
    void relie_controles();
    void FormCreate();
    void FormActivate();
    // "s'appliquera à la prochaine acquisition" while the chosen sign waits for the next run.
    void montre_signe_differe();
    void fixe_aide(QWidget* controle, const QString& texte);
    QString texte_aide(QWidget* controle) const;
    void stringgrid1Enter();
    void stringgrid1Exit();
    void place_panneau_choix();
    void propose_valeur_cellule(int colonne, int ligne);
    void apres_evenement(bool& en_attente, void (TForm2::*action)());
    // The table and the settings written without a question (a crash never costs the setup).
    void enregistre_en_silence();
    bool charge_tableau(const QString& fichier, bool demande);
    void message(const QString& texte);
    bool confirme(const QString& question);
    void rend_le_focus(QWidget* avant);
    TRapport& rapport();

    TProgramme& programme;
    TLiens_principale principale;
    // Stands in for the report when the main window gives none.
    TRapport sans_rapport;
    QHash<QWidget*, QString> aides; // help strip texts of the controls marked for it
    QPoint prise_panneau;           // where Panel_choix was grabbed
    bool glisse_panneau = false;
    bool grille_a_le_focus = false;
    bool double_clic_en_attente = false;
    bool entree_en_attente = false;
    bool sortie_en_attente = false;
    bool enregistrement_en_attente = false;
    QMetaObject::Connection suivi_focus;
};
