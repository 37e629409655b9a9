// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>

#include "acquisition/programme.h"
#include "acquisition/rapport.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressDialog;
class QPushButton;
class QTimer;
class QToolButton;
class QFrame;
class TForm2;
class TForm3;
class TVue_image;
class TPanneau_repertoire;
class TRapport_fenetres;
class TSession;
struct TLiens_principale;

// The main window: the run buttons, the large values, the tracer results and the live plot.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(TProgramme& programme, QWidget* parent = nullptr);
    ~TForm1() override;
    void relie_fenetres(TForm2* parametres, TForm3* graphes);
    // What the parameters window asks of this one (given to it when it is made).
    TLiens_principale liens_parametres();

    static constexpr const char* version_programme = PROBELOG_VERSION;

    // The report the core writes into: labels of both windows (a name "Form2.X" is the
    // parameters window's control X), the journal memos, the decoded-line memos, the redraw.
    TRapport& rapport();
    // Instrument name, quantity names, units, colours and axis fields from multimetre_actif.
    void actualise_affichage_multimetre();
    // Controls of the main window from programme.reglages (démo, prefix, colours).
    void applique_reglages();
    // Heartbeat of the running acquisition: starts and stops the label (and its 1 s timer), and
    // writes it for the time `maintenant` (the timer passes the current time).
    void surveille_acquisition(bool en_cours);
    void actualise_pouls(const QDateTime& maintenant);

    // Full redraw of the live plot.
    void retrace_courbes();

    // The acquisition reset with the main window's displays.
    void initialise_acquisition();

    // Run control (also used by tests).
    void Button_test_comClick();
    void Button_STARTClick();
    void Button_goClick();
    void Button_stopClick();
    void Button_exit_Click();
    void SpeedButton_questionClick();
    void SpeedButton_annulerClick();
    void SpeedButton_croix_closeClick();
    void CheckBox_demoClick();
    void _Button_go_tracage_Click_simule();

    // Axis controls and display modes.
    void applique_axe(QLineEdit* champ);
    void propose_liste_val_grad(double valeur, double graduation);
    void Button_zoomClick();
    void Button_contrasteClick();
    void SpeedButton_annuler_couleurClick();
    int mode_contraste() const { return mode_contraste_; }
    int niveau_zoom() const { return niveau_zoom_; }

    // Record files.
    QString sauvegarde_lignes();
    void enregistrer_donnees();
    // The field report beside the latest record file ("<record>_rapport.pdf"), after Stop + save;
    // a failure shows in red with the save failures.
    // Returns the report written, empty on failure.
    QString ecrit_rapport_a_cote();
    // "rapport": the report of what is saved, beside the latest record file; the operator is
    // told where it went, or to save first.
    void Button_rapportClick();
    void Timer1Timer();
    void ouvre_dans_blocnote(const QString& dossier, const QString& nom);
    // The operator's answer when the save before leaving failed.
    enum class TSuite_echec { reessayer, autre_dossier, quitter_sans_enregistrer, rester };
    // Saves the unsaved decoded lines before the program ends. A failed save is never passed
    // over: the operator retries, chooses another folder, or quits without saving (the journal
    // keeps the points). False: the program goes on.
    bool sauvegarde_avant_sortie();
    // Why the latest save failed; empty after a save that wrote its file.
    const QString& erreur_sauvegarde() const { return derniere_erreur_sauvegarde; }
    // Asks the operator after a failed save before leaving (tests replace it).
    std::function<TSuite_echec(const QString& texte)> question_echec_sauvegarde;
    // Quitting without saving while points are in memory only: the second, explicit question
    // (tests replace it). True: quit all the same.
    std::function<bool(const QString& texte)> confirmation_perte;
    // The journal could not keep up (a full disk) or its folder has gone: it is written again
    // once a second while no acquisition loop runs.
    QTimer* Timer_journal = nullptr;

    // The working folder: "./..", the folder panel and the folder of the settings.
    void SpeedButton_choix_repClick();
    void ouvre_panneau_repertoire();
    void SpeedButton_valider_repertoireClick();
    void SpeedButton_annuler_repertoireClick();
    void SpeedButton_panel_dir_closeClick();
    void charge_repertoire();
    bool choix_repertoire_en_cours() const;

    // Journals left by runs that did not end properly, offered at the first activation: each
    // can be reopened (ready for "Continue") or set aside; none is deleted.
    enum class TReprise { rouvrir, mettre_de_cote, plus_tard };
    void propose_reprise_journaux();
    // Asks the operator about one journal (tests replace it).
    std::function<TReprise(const QString& texte)> question_reprise;

    // Reopening files: the "open" button's dialogue, then the file as a record file (1) or an
    // instrument's own log (2), each cross-checked with the file's content, or a logger's CSV
    // export (3) through the preview of its layout.
    void Button_open_fileClick();
    // Also a file named on the command line or dropped on the window (genre 1).
    // The file is read, then loaded, on the event loop's turns: this returns at once, the window
    // answers meanwhile; chargement_fini() tells the end (loaded, refused or abandoned).
    void ouvre_fichier(const QString& chemin, int genre);
    bool chargement_en_cours() const { return chargement != nullptr; }
    // Replaces the file dialog (tests): title and filter in, chosen path out (empty: cancelled).
    std::function<QString(const QString& titre, const QString& filtre)> choix_fichier;

    // Replaces the end of the program after the exit question (tests).
    std::function<void(int code)> fin_programme;
    // Replaces the opening of saved files in the editor (tests).
    std::function<void(const QString& chemin)> ouverture_fichier;

    // The image of the plot as last drawn.
    const QImage& image_courbes() const;

    // Exit: the program ends with this status once the event loop returns (tests read it).
    bool sortie_demandee() const { return sortie_en_cours; }

    // The remembered normal colours of display mode 0.
    TCouleur couleur_fond_normale = rgb(255, 255, 255);
    TCouleur couleur_fenetre_normale = rgb(240, 240, 240);
    TCouleur couleur_normale[3] = {0, 0, 0};

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* objet, QEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    void construit_controles();
    void construit_panneau_question();
    void construit_panneau_courbes();
    // The warning panel under the plot, as tall as its text; the plot keeps the rest.
    void place_panneau_message();
    void construit_pouls();
    int silence_tolere_s() const;
    void FormActivate();
    void FormResize();
    // The red messages and the area label whole at the window's width: a smaller font down to a
    // readable size, then more lines.
    void ajuste_messages();
    // A new acquisition or link test: the previous one's figures give way to "—" until the first
    // point, and the save label to its caption.
    void efface_chiffres();
    void prepare_question(QWidget* cible);
    void montre_bouton_t0();
    QString message_ligne_de_base() const;
    void fin_de_question();
    void retour_pret(const QString& legende_start);
    void guide_souris(int x, int y);
    // The mouse pointer moved one pixel every millisecond towards its target ("guidée").
    QTimer* minuteur_souris = nullptr;
    void couleur_police(QWidget* controle, TCouleur couleur);
    void applique_couleur_fenetre(TCouleur couleur);
    void termine_programme();
    QLineEdit* champ_axe(const QString& nom) const;
    void touche_relachee(int touche, QLineEdit* champ);
    void double_clic_champ_axe(QLineEdit* champ);
    void ListBox1DblClick();
    void ImageADblClick();
    void Edit_repertoireKeyUp();
    void CheckBox_y2Click();
    void CheckBox_af_integraleClick();
    void connecte_controles();
    QString sauvegarde(bool periodique);
    // "Nothing new to save, the lines are in <path>" when the latest file holds every line.
    QString texte_rien_de_nouveau() const;
    std::function<bool(const QString&)> demande_operateur();
    std::function<void(const QString&)> signale_operateur();
    int periode_sauvegarde() const;
    bool choisit_couleur(TCouleur& couleur);
    void construit_panneau_repertoire();
    void place_panneau_repertoire();
    void indique_repertoire(const QString& dossier);
    void edit_avec_antislash(QLineEdit* edit);
    void DirectoryListBox1Change();
    void DirectoryListBox1MouseUp();
    void FileListBox1DblClick(const QString& nom);
    void repertoire_disparu();
    void connecte_ouverture();
    // The steps of opening a file (fenetre_principale_ouverture.cpp): a piece read or a block
    // of rows loaded per turn of the event loop, then what the file's lines ask for.
    struct TChargement;
    struct TFin_chargement {
        void operator()(TChargement* c) const;
    };
    std::unique_ptr<TChargement, TFin_chargement> chargement;
    void tranche_chargement();
    void fin_lecture();
    void fin_analyse();
    void termine_chargement();
    void charge_fichier_enregistrement(QList<QByteArray> lignes);
    void relit_fichier_auto(const QString& nom, const QList<QByteArray>& lignes, int longueur);
    void montre_memo3(const QList<QByteArray>& lignes);
    // False when the operator cancelled the offer to save the unsaved points first.
    bool propose_sauvegarde_avant(const QString& nom);
    // A logger's export: the preview of its layout, then its rows as an opened test
    // (fenetre_principale_import.cpp).
    void importe_export_enregistreur(const QString& chemin);
    // t0 marked afterwards from the plot (fenetre_principale_t0.cpp).
    void connecte_t0_apres_coup();
    std::int32_t point_sous_pixel(int x) const;
    QString bulle_courbes(const QPoint& position) const;
    void clic_droit_courbes(const QPoint& position);
    void propose_t0_au_point(std::int32_t k);
    void demande_heure_t0(std::int32_t k);
    void apres_marquage_t0(bool marque, const QString& erreur);

signals:
    void chargement_fini();

private:
    TProgramme& programme;
    TForm2* form2 = nullptr;
    TForm3* form3 = nullptr;

public:
    std::unique_ptr<TRapport_fenetres> rapport_fenetres;
    // The acquisition: Start, test COM, Stop, the parameters window's Open COM and the replays
    // drive it; the window follows it by its signals.
    std::unique_ptr<TSession> session;

private:
    // The acquisition has ended, whatever ended it: the window is ready for the next one.
    void fin_acquisition();

    // The top band's controls end near x = 1150: the window is never made narrower.
    static constexpr int largeur_minimale = 1160;
    bool premiere_activation = true;
    int mode_contraste_ = 0;
    int niveau_zoom_ = 0;
    QString cible_liste;
    TCouleur couleur_panneau_question = rgb(85, 240, 182);
    TCouleur couleur_fenetre = rgb(240, 240, 240);
    bool sortie_en_cours = false;
    QString derniere_erreur_sauvegarde;
    bool fermeture_autorisee = false;
    QString dernier_fichier_ecrit; // full path of the latest record file written
    std::int32_t pouls_nb_mesures = 0;
    QDateTime pouls_depuis; // when the latest point came (or the acquisition started)
    bool pouls_point_recu = false;
    // The baseline runs and t0 is not marked yet: the question panel shows the t0 button.
    bool t0_attendu = false;
    bool ouverture_panneau_repertoire = false;
    bool sauvegarde_a_refaire = false;
    // The working folder when the acquisition started, if it existed: a save never re-creates
    // it once it has gone (a stick pulled out), it asks for another one.
    QString repertoire_au_depart;
    bool repertoire_parti() const;
    // The exit is confirmed: the acquisition ends, the port closes.
    void arrete_avant_sortie();
    // The window goes after `millisecondes`, time to read the question panel's last words.
    void quitte_apres(int millisecondes);

public:
    // One message or the area label made whole again after its text changed.
    void ajuste_message(QLabel* etiquette);
    // Controls, named as the operator's manual and the tests know them.
    QPushButton* Button_parametres = nullptr;
    QPushButton* Button_enreg_param = nullptr;
    QPushButton* Button_aide = nullptr;
    QCheckBox* CheckBox_demo = nullptr;
    QPushButton* Button_test_com = nullptr;
    QPushButton* Button_START = nullptr;
    QPushButton* Button_stop = nullptr;
    QPushButton* Button_exit_ = nullptr;
    QPushButton* Button_open_file = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button_rapport = nullptr;
    QLabel* Label_multimetre = nullptr;
    QLineEdit* Edit_repertoire = nullptr;
    QToolButton* SpeedButton_choix_rep = nullptr;
    QLabel* Label16 = nullptr;
    QLineEdit* Edit_Prefixe = nullptr;
    QCheckBox* CheckBox_date_heure = nullptr;
    QLabel* Label_grand1 = nullptr;
    QLabel* Label_val_grand1 = nullptr;
    QLabel* Label_multiple_initial = nullptr;
    QLabel* Label_multiple_courant = nullptr;
    QLabel* Label_grand2 = nullptr;
    QLabel* Label_val_grand2 = nullptr;
    QLabel* Label_heure = nullptr;
    QLabel* Label19 = nullptr;
    QLabel* Label15 = nullptr;
    QLabel* Label_tracage = nullptr;
    QLabel* Label_zero = nullptr;
    QLabel* Label_hauteur = nullptr;
    QLabel* Label_bilan = nullptr; // result of the test: integral, discharge, times
    QLabel* Label_n = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label_rejets = nullptr;
    QLabel* Label_config = nullptr;
    QLabel* Label17 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label_graduation_y1 = nullptr;
    QLineEdit* Edit_max_y1 = nullptr;
    QLineEdit* Edit_min_y1 = nullptr;
    QLineEdit* Edit_y1_graduation = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label6 = nullptr;
    QLineEdit* Edit_max_y2 = nullptr;
    QLineEdit* Edit_min_y2 = nullptr;
    QLineEdit* Edit_y2_graduation = nullptr;
    QLabel* Label_y1_max_lu = nullptr;
    QLabel* Label_y1_min_lu = nullptr;
    QLabel* Label_y2_max_lu = nullptr;
    QLabel* Label_y2_min_lu = nullptr;
    QListWidget* ListBox1 = nullptr;
    QPushButton* Button_zoom = nullptr;
    QLabel* Label10 = nullptr;
    QPushButton* Button_contraste = nullptr;
    QLabel* Label12 = nullptr;
    QCheckBox* CheckBox_y2 = nullptr;
    QCheckBox* CheckBox_af_integrale = nullptr;
    QToolButton* SpeedButton_annuler_couleur = nullptr;
    QLabel* Label11 = nullptr;
    QLabel* Label22 = nullptr;
    QLabel* Label_echec_sauvegarde = nullptr; // red: the latest save failed, and why
    QLabel* Label_liaison = nullptr;          // red: the instrument's port is lost, waiting
    QLabel* Label20 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPlainTextEdit* Memo2 = nullptr;
    QLabel* Image_logo = nullptr;
    QLabel* Label_auteur = nullptr;
    QFrame* Bevel1 = nullptr;
    QFrame* Panel2 = nullptr;
    QLabel* Label18 = nullptr;
    TPanneau_repertoire* Panel_dir = nullptr;

    QFrame* Panel_question = nullptr;
    QLabel* Label_mess = nullptr;
    QToolButton* SpeedButton_question = nullptr;
    QToolButton* SpeedButton_annuler = nullptr;
    QToolButton* SpeedButton_croix_close = nullptr;
    QPushButton* Button_go = nullptr;

    QFrame* Panel1 = nullptr;
    TVue_image* ImageA = nullptr;
    QLabel* Label_grandeur1 = nullptr;
    QLabel* Label_grandeur2 = nullptr;
    QFrame* Panel_message = nullptr;
    QLabel* Label21 = nullptr;
    QLabel* Label_diagnostic = nullptr; // why the lines received give no point
    QPlainTextEdit* Memo3 = nullptr;
    QLabel* Label_nmax_nf = nullptr;

    QTimer* Timer1 = nullptr;
    QLabel* Label_pouls = nullptr;
    QTimer* Timer_pouls = nullptr;
};
