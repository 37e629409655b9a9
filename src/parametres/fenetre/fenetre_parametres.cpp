// SPDX-License-Identifier: GPL-3.0-or-later
#include "parametres/fenetre/fenetre_parametres.h"

#include "app/place_fenetre.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QToolButton>
#include <cmath>

#include "acquisition/bilan.h"
#include "acquisition/decodeur.h"
#include "acquisition/traceur.h"
#include "parametres/fenetre/grille_multimetres.h"
#include "parametres/fenetre/outils_externes.h"
#include "parametres/fenetre/panneau_etalonnage.h"
#include "parametres/fichiers_parametres.h"
#include "parametres/instrument_actif.h"
#include "serie/ouverture_com.h"
#include "util/cp1252.h"
#include "util/journal.h"
#include "util/regional.h"
#include "util/texte.h"

namespace {

// The window's own background; couleur_aide fills the help strip and the choice panel
// (FormCreate).
const QColor couleur_fenetre(205, 211, 235);
const QColor couleur_aide(251, 224, 206);
// Heading line of the raw journal Memo1, put back by FormCreate after it clears the list.
const QString ligne_journal_initiale =
    QStringLiteral(" lignes brutes récupérées sur la liaison RS232");
// Windows-1252 bytes: the same heading goes as bytes into programme.lignes.parametres and,
// decoded, into Memo2.
const QByteArray ligne_decodee_initiale = " listes d'enregistrements OK";

// Sizes in pixels, like every position in this window, so the text keeps to its fixed boxes;
// construit_controles maps the default family to a substitute where it is not installed.
QFont police(int pixels, bool gras = false, bool italique = false,
             const QString& famille = QStringLiteral("MS Sans Serif")) {
    QFont f(famille);
    f.setPixelSize(pixels);
    f.setBold(gras);
    f.setItalic(italique);
    return f;
}

// Each control gets its object name and an absolute place in its parent. There is no layout: only
// resizeEvent and dispose_colonne_droite move or resize controls afterwards.
template <typename T> T* cree(QWidget* parent, const char* nom, int x, int y, int l, int h) {
    auto* w = new T(parent);
    w->setObjectName(QString::fromLatin1(nom));
    w->setGeometry(x, y, l, h);
    return w;
}

// One text line high unless h is given.
QLabel* etiquette(QWidget* parent, const char* nom, const QString& texte, int x, int y, int l,
                  int h = 16) {
    auto* w = cree<QLabel>(parent, nom, x, y, l, h);
    w->setText(texte);
    return w;
}

// Both roles are set so the colour holds for a label (WindowText) as for a check box or a button
// (ButtonText).
void couleur_texte(QWidget* w, const QColor& couleur) {
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, couleur);
    p.setColor(QPalette::ButtonText, couleur);
    w->setPalette(p);
}

// A child widget paints its palette's Window colour only with autoFillBackground on.
void couleur_fond(QWidget* w, const QColor& couleur) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, couleur);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

// The one way from an edit's text to the settings record, whose text fields hold Windows-1252
// bytes.
QByteArray en_1252(const QString& texte) {
    return vers_1252(texte);
}

} // namespace

// =============================================================================================
// Construction

TForm2::TForm2(TProgramme& p, TLiens_principale liens, QWidget* parent)
    : QWidget(parent), programme(p), principale(std::move(liens)) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("P A R A M E T R E S"));
    // The window font is set in pixels and the controls inherit it; the caption fitting of Button3
    // relies on that pixel size.
    setFont(police(11));
    // The default size holds the whole fixed layout: the right column ends at x 1444 and the table
    // at y 744.
    resize(1451, 748);
    // Narrower, the right column goes under the three-probe panel; the table takes the height
    // left.
    setMinimumSize(largeur_minimale, 560);
    // The table's own messages ("La colonne <...> n'existe pas") reach the operator.
    if (!programme.tableau.signale)
        programme.tableau.signale = [this](const QString& t) { message(t); };
    // The order matters. The controls exist before relie_controles connects them, and the
    // connections exist before FormCreate loads the settings. Putting the saved values into the
    // controls then runs the handlers that copy them into programme.reglages.
    construit_controles();
    relie_controles();
    FormCreate();
}

// The focus connection has qApp as sender and this window only as context. Qt drops such a
// connection only when the QObject base is destroyed, after the QWidget base has deleted the
// children, so it is cut by hand first.
TForm2::~TForm2() {
    // The focus moves while the widgets go: the grid's focus follow-up must not run then.
    disconnect(suivi_focus);
    // FormDestroy: the end of the program always keeps the table and the settings.
    enregistre_tout();
}

void TForm2::construit_controles() {
    QFont police_fenetre = police(11);
    // A font asking for either family name gets the substitute wherever that name is not found, so
    // police()'s default still gives a sans-serif text.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans"));
    QFont::insertSubstitution(QStringLiteral("MS Reference Sans Serif"),
                              QStringLiteral("DejaVu Sans"));

    // ---- serial link, top left ----
    Label8 = etiquette(this, "Label8", QStringLiteral("port série RS232"), 12, 4, 260, 32);
    // A 24 pixel heading; the label was made 32 pixels high for it.
    Label8->setFont(police(24, false, false, QStringLiteral("Arial")));
    // Lists the COM ports through liste_ports_com (Button1Click); the list goes to the report.
    Button1 = cree<QPushButton>(this, "Button1", 12, 42, 96, 25);
    Button1->setText(QStringLiteral("liste COMx"));
    fixe_aide(Button1, QStringLiteral("permet de lister les COM1 à  10 et voir lesquelles sont "
                                      "disponibles"));
    // Label_n and Label_nlecture start as "n", next to their captions "enreg.OK" and "lignes".
    Label_n = etiquette(this, "Label_n", QStringLiteral("n"), 120, 47, 60);
    Label4 = etiquette(this, "Label4", QStringLiteral("enreg.OK"), 180, 47, 60);
    couleur_texte(Label_n, Qt::red);
    couleur_texte(Label4, Qt::red);
    Label_nlecture = etiquette(this, "Label_nlecture", QStringLiteral("n"), 250, 47, 50);
    Label5 = etiquette(this, "Label5", QStringLiteral("lignes"), 300, 47, 50);
    Label_config =
        etiquette(this, "Label_config", QStringLiteral("configuration COMx  Bauds parité stop bit"),
                  12, 74, 340);
    // Both buttons act only through the serial session when there is one
    // (Button_openCOM_readClick, Button_close_COM_Click).
    Button_openCOM_read = cree<QPushButton>(this, "Button_openCOM_read", 12, 96, 96, 25);
    Button_openCOM_read->setText(QStringLiteral("Open COM"));
    Button_close_COM_ = cree<QPushButton>(this, "Button_close_COM_", 114, 96, 96, 25);
    Button_close_COM_->setText(QStringLiteral("Close COM"));
    // Checked only until FormCreate takes the main window's demonstration state and the saved
    // settings are applied.
    CheckBox_demo = cree<QCheckBox>(this, "CheckBox_demo", 224, 96, 60, 25);
    CheckBox_demo->setText(QStringLiteral("démo"));
    CheckBox_demo->setChecked(true);
    // Its toggle writes reglages.demo_rapide and also runs CheckBox_demoClick again.
    CheckBox_demo_rapide = cree<QCheckBox>(this, "CheckBox_demo_rapide", 288, 96, 70, 25);
    CheckBox_demo_rapide->setText(QStringLiteral("rapide"));
    CheckBox_demo_rapide->setChecked(true);
    Label12 =
        etiquette(this, "Label12", QStringLiteral("y = A0.exp(-(t-t0)^2/(a.t+b)) "), 370, 101, 200);
    couleur_texte(Label12, QColor(0, 0, 128));

    // The raw journal stays editable, and ecrit_journal empties it past its limit. Memo2, the
    // decoded lines, is read-only and uses a 7 pixel font.
    Memo1 = cree<QPlainTextEdit>(this, "Memo1", 12, 128, 350, 150);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo2 = cree<QPlainTextEdit>(this, "Memo2", 368, 128, 206, 150);
    Memo2->setReadOnly(true);
    Memo2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo2->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo2->setFont(police(7));
    Memo2->setToolTip(QStringLiteral("lignes décodées du multimètre"));

    // The two reading modes are exclusive radio buttons of one group. The strip shows the group's
    // long text from fixe_aide, and the tooltip shows the short one.
    GroupBox_lectureRS232 = cree<QGroupBox>(this, "GroupBox_lectureRS232", 12, 284, 350, 100);
    GroupBox_lectureRS232->setTitle(QStringLiteral("lecture RS232"));
    GroupBox_lectureRS232->setToolTip(QStringLiteral("en cas de pb, tester les 2 options  "));
    fixe_aide(GroupBox_lectureRS232,
              QStringLiteral("si pb COM, ne pas hésiter à finalement rebooter l'ordinateur!"));
    // fixe_aide has just put its long text in the tooltip; this puts the short one back, so the
    // strip keeps the long text and the tooltip the short one.
    GroupBox_lectureRS232->setToolTip(QStringLiteral("en cas de pb, tester les 2 options  "));
    RadioButton_car_par_car =
        cree<QRadioButton>(GroupBox_lectureRS232, "RadioButton_car_par_car", 10, 20, 250, 20);
    RadioButton_car_par_car->setText(QStringLiteral("caractère par caractère"));
    fixe_aide(RadioButton_car_par_car,
              QStringLiteral("pour lecture car/car, la COLONNE [occurence] est inutilisée, mais "
                             "[rep hms] oui! (WTW340i DTR RTS)"));
    // Same order as for the group: the strip keeps the text given to fixe_aide, and the tooltip
    // gets this shorter one.
    RadioButton_car_par_car->setToolTip(
        QStringLiteral("ici, COLONNE [occurence] inutile, mais [rep hms] oui! "));
    RadioButton_par_chaine_CSV =
        cree<QRadioButton>(GroupBox_lectureRS232, "RadioButton_par_chaine_CSV", 10, 42, 250, 20);
    RadioButton_par_chaine_CSV->setText(QStringLiteral("par chaîne de caractères et CSV"));
    fixe_aide(RadioButton_par_chaine_CSV,
              QStringLiteral("pour lecture par chaines complètes, COLONNES [occurence] et  [rep "
                             "hms] nécessaires"));
    RadioButton_par_chaine_CSV->setToolTip(
        QStringLiteral("ici, COLONNES [occurence] et  [rep hms] nécessaires     "));
    // CSV is the mode before any settings are read; applique_reglages sets the saved one.
    RadioButton_par_chaine_CSV->setChecked(true);
    CheckBox_DTR = cree<QCheckBox>(GroupBox_lectureRS232, "CheckBox_DTR", 10, 68, 60, 22);
    CheckBox_DTR->setText(QStringLiteral("DTR"));
    CheckBox_RTS = cree<QCheckBox>(GroupBox_lectureRS232, "CheckBox_RTS", 72, 68, 60, 22);
    CheckBox_RTS->setText(QStringLiteral("RTS"));
    fixe_aide(CheckBox_RTS, QStringLiteral("nécessaire pour les anciens 340i"));
    // With an empty tooltip, this box's help shows in the strip only.
    CheckBox_RTS->setToolTip(QString());
    const QString aide_timeouts =
        QStringLiteral("valeur à modifier en cas de bloquage (par chaîne de caractères)");
    // The label and the edit show only in the mode by strings (RadioButton_car_par_carClick,
    // applique_reglages). The edit's keys first pass filtre_touche_chiffre in eventFilter.
    Label3 = etiquette(GroupBox_lectureRS232, "Label3", QStringLiteral("TIMEOUTS"), 190, 71, 70);
    Label3->setToolTip(aide_timeouts);
    Edit_timeouts = cree<QLineEdit>(GroupBox_lectureRS232, "Edit_timeouts", 262, 67, 60, 22);
    Edit_timeouts->setText(QStringLiteral("500"));
    Edit_timeouts->setToolTip(aide_timeouts);

    // Each toggle writes reglages.lecture_sans_traitement.
    CheckBox_lecture_sans_traitement =
        cree<QCheckBox>(this, "CheckBox_lecture_sans_traitement", 12, 390, 350, 22);
    CheckBox_lecture_sans_traitement->setText(
        QStringLiteral("lecture sans traitement (pour les tests)"));
    fixe_aide(CheckBox_lecture_sans_traitement,
              QStringLiteral("lire RS232 et aucun traitement suceptible de 'planter'  => tester la "
                             "communication   "));
    // FormCreate fills it with the primary screen's size.
    Label_ecran = etiquette(this, "Label_ecran", QStringLiteral("résolution écran"), 12, 416, 250);

    // ---- logo group, left of the tools ----
    GroupBox_logo = cree<QGroupBox>(this, "GroupBox_logo", 368, 284, 206, 148);
    // A child of the group box, so its place is relative to the group.
    auto* image_logo = cree<QLabel>(GroupBox_logo, "Image_logo", 8, 10, 64, 64);
    {
        // A borehole with a breakthrough curve: the same picture as the main window's corner.
        QPixmap logo(64, 64);
        // A light background, then a 12 pixel wide column from x 26 to 38 with a 6 pixel inner
        // column from x 29 to 35, both from y 30 down to the bottom edge.
        logo.fill(QColor(235, 240, 250));
        QPainter peintre(&logo);
        peintre.setRenderHint(QPainter::Antialiasing);
        peintre.fillRect(26, 30, 12, 34, QColor(120, 100, 80));
        peintre.fillRect(29, 30, 6, 34, QColor(70, 130, 200));
        QPainterPath courbe;
        courbe.moveTo(2, 40);
        // x from 2 to 62 maps to t from 0 to 1. The bump peaks at t = 0.35, that is x = 23, where
        // y = 40 - 34 = 6, and falls back towards the baseline y = 40 on both sides.
        for (int x = 2; x <= 62; ++x) {
            const double t = (x - 2) / 60.0;
            courbe.lineTo(x, 40 - 34 * std::exp(-std::pow((t - 0.35) / 0.16, 2)));
        }
        peintre.setPen(QPen(QColor(0, 100, 255), 2));
        peintre.drawPath(courbe);
        // Painting is ended before the label takes the pixmap; scaled contents make it fill the 64
        // x 64 label.
        peintre.end();
        image_logo->setPixmap(logo);
        image_logo->setScaledContents(true);
    }
    auto* fabricant =
        etiquette(GroupBox_logo, "Label_fabricant", QStringLiteral("Probelog"), 80, 14, 120, 24);
    // The group's caption, 18 pixels and bold.
    fabricant->setFont(police(18, true, false, QStringLiteral("Arial")));
    couleur_texte(fabricant, QColor(0, 128, 128));
    // The version text comes from a macro given at build time.
    auto* auteur = etiquette(GroupBox_logo, "Label_auteur",
                             QStringLiteral("acquisition de terrain\nconductivité, traçages\n"
                                            "version ") +
                                 QLatin1String(PROBELOG_VERSION),
                             80, 42, 124, 60);
    // Aligned top-left and wrapped inside the 60 pixel height, the text runs to three lines.
    auteur->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auteur->setWordWrap(true);

    // ---- tools and files, middle ----
    const QString aide_outils =
        QStringLiteral("permet de lister les COM1 à 9 et voir lesquelles sont actives");
    // The caption is the name nom_terminal_serie gives.
    Button3 = cree<QPushButton>(this, "Button3", 590, 10, 220, 25);
    Button3->setText(nom_terminal_serie());
    // On Linux the caption names three terminals: a smaller font keeps it whole.
    QFont police_terminal = Button3->font();
    // Shrinks the font one pixel at a time until the text plus 12 pixels of margin fits the 220
    // pixel button, and stops at 8 pixels. This works because the inherited font has a pixel size;
    // a font set in points reports -1 and the loop would not run.
    while (police_terminal.pixelSize() > 8 &&
           QFontMetrics(police_terminal).horizontalAdvance(Button3->text()) + 12 > Button3->width())
        police_terminal.setPixelSize(police_terminal.pixelSize() - 1);
    Button3->setFont(police_terminal);
    Button3->setToolTip(aide_outils);
    // Button2, Button3 and Button4 have aide_outils as tooltip only: none of them goes through
    // fixe_aide, so they leave the strip as it is.
    Button2 = cree<QPushButton>(this, "Button2", 590, 40, 220, 25);
    Button2->setText(QStringLiteral("Gestionnaire des périphériques"));
    Button2->setToolTip(aide_outils);
    Button4 = cree<QPushButton>(this, "Button4", 590, 70, 220, 25);
    Button4->setText(QStringLiteral("Gestionnaire des tâches"));
    Button4->setToolTip(aide_outils);
    // Opens the help file (SpeedButton_aideClick); a failure text is shown in a message box.
    SpeedButton_aide = cree<QToolButton>(this, "SpeedButton_aide", 826, 10, 40, 40);
    SpeedButton_aide->setText(QStringLiteral("?"));
    SpeedButton_aide->setFont(police(20, true));
    SpeedButton_aide->setToolTip(QStringLiteral("Aide"));

    const QString aide_blocnote = QStringLiteral("notepad.exe ou notepad++.exe");
    Label1 = etiquette(this, "Label1", QStringLiteral("blocnote"), 590, 108, 60);
    // A default text; applique_reglages replaces it with the saved one.
    Edit_nom_blocnote = cree<QLineEdit>(this, "Edit_nom_blocnote", 652, 104, 158, 22);
    Edit_nom_blocnote->setText(QStringLiteral("notepad.exe"));
    fixe_aide(Label1, aide_blocnote);
    fixe_aide(Edit_nom_blocnote, aide_blocnote);
    // Its toggle writes reglages.save_sans_confirmation and also runs CheckBox_demoClick again.
    CheckBox_save_sans_confirmation =
        cree<QCheckBox>(this, "CheckBox_save_sans_confirmation", 590, 132, 250, 22);
    CheckBox_save_sans_confirmation->setText(QStringLiteral("save sans confirmation"));
    CheckBox_save_sans_confirmation->setChecked(true);
    Label6 = etiquette(this, "Label6", QStringLiteral("Start Inject ou traçage => t0  ou ..."), 590,
                       160, 260);
    // Stored as typed in reglages.start_inject.
    Edit_start_inject = cree<QLineEdit>(this, "Edit_start_inject", 590, 178, 220, 22);
    Edit_start_inject->setText(QStringLiteral("traçage => t0"));
    fixe_aide(Edit_start_inject,
              QStringLiteral("message affiché pour lancer le traçage proprement dit  "));
    // The edit holds the whole rule as text in reglages.nb_decimale_1; nothing here reads it.
    const QString aide_decimales =
        QStringLiteral("nombre de décimales pour la grandeur1 Ex:µ=0;m=3;k=1;F=3   (F=> fichier "
                       "de sortie)  ");
    Label10 = etiquette(this, "Label10", QStringLiteral("nb de décimales"), 590, 210, 100);
    Edit_nb_decimale_1 = cree<QLineEdit>(this, "Edit_nb_decimale_1", 692, 206, 118, 22);
    Edit_nb_decimale_1->setText(QStringLiteral("µ=0;m=3;k=1;F=3"));
    fixe_aide(Label10, aide_decimales);
    fixe_aide(Edit_nb_decimale_1, aide_decimales);
    const QString aide_facteur =
        QStringLiteral("  facteur multiplicatif pour le calcul de l'aire   ");
    Label11 = etiquette(this, "Label11",
                        QStringLiteral("Aire : facteur multiplicatif (grandeur 1)"), 590, 238, 260);
    Label11->setToolTip(aide_facteur);
    // Each change goes through Edit_facteurChange, which keeps the text and reads the area factor
    // from it.
    Edit_facteur = cree<QLineEdit>(this, "Edit_facteur", 590, 256, 90, 22);
    Edit_facteur->setText(QStringLiteral("1.02"));
    Edit_facteur->setToolTip(aide_facteur);
    // The box writes reglages.sauve_auto; the edit writes the minutes, as text, into
    // reglages.sos_mn.
    CheckBox_sauve_auto = cree<QCheckBox>(this, "CheckBox_sauve_auto", 590, 290, 230, 22);
    CheckBox_sauve_auto->setText(QStringLiteral("sauvegarde automatique (en  mn)"));
    Edit_sos_mn = cree<QLineEdit>(this, "Edit_sos_mn", 822, 290, 44, 22);
    Edit_sos_mn->setText(QStringLiteral("5"));
    // Their strip text names the auto-save folder of the moment (see texte_aide).
    fixe_aide(CheckBox_sauve_auto, QString());
    // An empty help text leaves the tooltip alone, since fixe_aide sets it only when not empty. It
    // still registers the control, so texte_aide builds the strip text when the pointer comes.
    fixe_aide(Edit_sos_mn, QString());
    CheckBox_sauve_auto->setToolTip(QStringLiteral("Sauvegarde dans le sous-dossier"));
    Edit_sos_mn->setToolTip(QStringLiteral("Sauvegarde dans le sous-dossier"));

    // The discharge of a salt-dilution test: the mass poured and the calibration factor.
    const QString aide_masse =
        QStringLiteral("masse de sel versée à t0, en grammes : débit Q = M / (k . intégrale de "
                       "(C - C0) dt) ; vide = pas de débit");
    // Shown in the strip and as tooltip for both the label and the edit.
    const QString aide_k =
        QStringLiteral("concentration de sel par unité de conductivité, en mg/L par µS/cm "
                       "(environ 0,45 à 0,55 pour NaCl, à étalonner sur place)");
    // saisie_debitChange reads the mass and k on each keystroke and writes the reasons into
    // Label_erreur_debit.
    Label_masse_sel = etiquette(this, "Label_masse_sel",
                                QStringLiteral("masse de sel injectée (g)"), 590, 320, 190);
    Edit_masse_sel = cree<QLineEdit>(this, "Edit_masse_sel", 782, 316, 84, 22);
    fixe_aide(Label_masse_sel, aide_masse);
    fixe_aide(Edit_masse_sel, aide_masse);
    Label_facteur_k =
        etiquette(this, "Label_facteur_k", QStringLiteral("k (mg/L par µS/cm)"), 590, 346, 190);
    Edit_facteur_k = cree<QLineEdit>(this, "Edit_facteur_k", 782, 342, 84, 22);
    fixe_aide(Label_facteur_k, aide_k);
    fixe_aide(Edit_facteur_k, aide_k);
    // Red and wrapped: one line for each reason the discharge is not computed, or the calibrated k
    // in use.
    Label_erreur_debit = etiquette(this, "Label_erreur_debit", QString(), 590, 368, 276, 66);
    Label_erreur_debit->setWordWrap(true);
    Label_erreur_debit->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    couleur_texte(Label_erreur_debit, QColor(200, 0, 0));
    // The calibration of k and the other entries of the interpretation, in their own window.
    Button_etalonnage = cree<QPushButton>(this, "Button_etalonnage", 878, 341, 260, 24);
    // Where it stands depends on the window's width (dispose_colonne_droite).
    Button_etalonnage->setText(QStringLiteral("étalonnage de k, interprétation…"));
    fixe_aide(Button_etalonnage,
              QStringLiteral("étalonnage de k sur l'eau du cours d'eau, distance, débit connu, "
                             "incertitudes, compensation de température"));
    // The panel's callback recomputes the tracing when asked and t0 is marked, and in every case
    // refreshes the discharge text.
    Panel_etalonnage = new TPanneau_etalonnage(
        programme,
        [this](bool recalcul) {
            if (recalcul && programme.etat.t0_marque()) recalcule_traceur(programme, rapport());
            saisie_debitChange();
        },
        this);

    // ---- three-probe meter, top right ----
    Panel_3sondes = cree<QFrame>(this, "Panel_3sondes", 878, 6, 318, 214);
    // The panel of the three-probe meter. The decimal sign and mouse groups stand right of it or
    // under it.
    Panel_3sondes->setFrameShape(QFrame::Box);
    Panel_3sondes->setFrameShadow(QFrame::Sunken);
    // Opens the charts through the main window (Button5Click), and is enabled only while the
    // three-probe box is checked.
    Button5 = cree<QPushButton>(Panel_3sondes, "Button5", 8, 8, 300, 25);
    Button5->setText(QStringLiteral("Graphique 2,3 sondes sur WTW3430"));
    Button5->setFont(police(11, false, true));
    fixe_aide(Button5, QStringLiteral("Conductivité  Température  pH   Oxygène dissout"));
    CheckBox_ph_ox_3sondes =
        cree<QCheckBox>(Panel_3sondes, "CheckBox_ph_ox_3sondes", 8, 38, 284, 22);
    CheckBox_ph_ox_3sondes->setText(QStringLiteral("3 sondes : Cond, T°C, pH et Ox"));
    // Checked before the handler is connected, so Button5 and the main window follow the box only
    // from applique_reglages on.
    CheckBox_ph_ox_3sondes->setChecked(true);
    fixe_aide(CheckBox_ph_ox_3sondes,
              QStringLiteral("WTW3430 3 sondes : verte=haut gauche, jaune=haut droite, bleue= bas "
                             "milieu "));
    Label16 = etiquette(Panel_3sondes, "Label16", QStringLiteral("CSV =>"), 8, 68, 50);
    Label16->setFont(police(11, true));
    Label16->setToolTip(QStringLiteral("choix possible pour les 3 sondes "));
    Label13 = etiquette(Panel_3sondes, "Label13", QStringLiteral("pH"), 64, 68, 20);
    // Edit_pH and Edit_ox hold the texts stored in reglages.texte_ph and reglages.texte_ox.
    Edit_pH = cree<QLineEdit>(Panel_3sondes, "Edit_pH", 86, 64, 60, 22);
    Edit_pH->setText(QStringLiteral("pH"));
    fixe_aide(Edit_pH, QStringLiteral("repère pour le pH"));
    Label14 = etiquette(Panel_3sondes, "Label14", QStringLiteral("Ox"), 160, 68, 20);
    Edit_ox = cree<QLineEdit>(Panel_3sondes, "Edit_ox", 182, 64, 60, 22);
    Edit_ox->setText(QStringLiteral("Ox"));
    fixe_aide(Edit_ox, QStringLiteral("repère pour l'oxygène dissout "));
    Label15 = etiquette(Panel_3sondes, "Label15",
                        QStringLiteral("dernière grandeur affichée au bas de l'écran du WTW"), 8,
                        96, 306);
    fixe_aide(Label15, QStringLiteral("pour que les 4 grandeurs soient du même pas de temps "));
    ComboBox_cond_ph_ox = cree<QComboBox>(Panel_3sondes, "ComboBox_cond_ph_ox", 8, 114, 90, 22);
    // Editable, so a name outside the three items can be typed; each change of the text reaches
    // reglages.cond_ph_ox.
    ComboBox_cond_ph_ox->setEditable(true);
    ComboBox_cond_ph_ox->addItems(
        {QStringLiteral("Cond"), QStringLiteral("pH"), QStringLiteral("Ox")});
    ComboBox_cond_ph_ox->setCurrentIndex(0);
    Label20 =
        etiquette(Panel_3sondes, "Label20",
                  QStringLiteral("le multimètre de face : vert(Cond) = haut gauche,"), 8, 148, 284);
    Label18 =
        etiquette(Panel_3sondes, "Label18", QStringLiteral("jaune(pH) = haut droite"), 8, 166, 284);
    Label19 =
        etiquette(Panel_3sondes, "Label19", QStringLiteral("bleue(Ox) = bas milieu"), 8, 184, 284);
    // The three lines about the probe colours are shown in blue.
    for (QLabel* l : {Label20, Label18, Label19})
        couleur_texte(l, Qt::blue);

    // ---- display and file options, right ----
    Label2 = etiquette(this, "Label2", QStringLiteral("signe décimal du PC :"), 1204, 40, 236);
    // The decimal sign of the record files: comma is 0 and point is 1 in
    // reglages.signe_decimal_fichier.
    RadioGroup_signe_decimal = cree<QGroupBox>(this, "RadioGroup_signe_decimal", 1204, 60, 240, 70);
    RadioGroup_signe_decimal->setTitle(QStringLiteral("signe décimal du fichier d'enregistrement"));
    RadioButton_virgule =
        cree<QRadioButton>(RadioGroup_signe_decimal, "RadioButton_virgule", 10, 20, 200, 20);
    RadioButton_virgule->setText(QStringLiteral("virgule"));
    RadioButton_point =
        cree<QRadioButton>(RadioGroup_signe_decimal, "RadioButton_point", 10, 42, 200, 20);
    RadioButton_point->setText(QStringLiteral("point"));
    RadioButton_virgule->setChecked(true);
    // Narrowed to 100 pixels so they do not cover the note placed at x 112.
    RadioButton_virgule->resize(100, 20);
    RadioButton_point->resize(100, 20);
    // A sign chosen during an acquisition waits for the next one: one file, one sign.
    Label_signe_prochaine =
        etiquette(RadioGroup_signe_decimal, "Label_signe_prochaine",
                  QStringLiteral("s'appliquera à la prochaine acquisition"), 112, 18, 124, 46);
    // Shown by montre_signe_differe only while an acquisition runs with the other sign.
    Label_signe_prochaine->setWordWrap(true);
    couleur_texte(Label_signe_prochaine, Qt::red);
    Label_signe_prochaine->hide();
    // The mouse mode is written as 0 for habituelle, 1 for guidée and 2 for saut in
    // reglages.souris.
    RadioGroup_souris = cree<QGroupBox>(this, "RadioGroup_souris", 1204, 140, 240, 92);
    RadioGroup_souris->setTitle(QStringLiteral("souris"));
    RadioButton_habituelle =
        cree<QRadioButton>(RadioGroup_souris, "RadioButton_habituelle", 10, 20, 200, 20);
    RadioButton_habituelle->setText(QStringLiteral("habituelle"));
    RadioButton_guidee =
        cree<QRadioButton>(RadioGroup_souris, "RadioButton_guidee", 10, 42, 200, 20);
    RadioButton_guidee->setText(QStringLiteral("guidée"));
    RadioButton_saut = cree<QRadioButton>(RadioGroup_souris, "RadioButton_saut", 10, 64, 200, 20);
    RadioButton_saut->setText(QStringLiteral("saut"));
    RadioButton_habituelle->setChecked(true);

    SpeedButton_question_close =
        cree<QToolButton>(this, "SpeedButton_question_close", 1405, 4, 40, 30);
    // Closes this window and shows the main one (SpeedButton_question_closeClick);
    // dispose_colonne_droite keeps it 6 pixels from the right edge.
    SpeedButton_question_close->setText(QStringLiteral("X "));
    SpeedButton_question_close->setFont(police(16, true));

    // ---- bottom: table buttons, help strip, the table ----
    Button_enreg_param = cree<QPushButton>(this, "Button_enreg_param", 12, 440, 130, 25);
    // The buttons over the table save, load, load the example, and add or remove an instrument;
    // only the last two give the strip a text.
    Button_enreg_param->setText(QStringLiteral("Enregistrer param."));
    Button_charger_param = cree<QPushButton>(this, "Button_charger_param", 150, 440, 130, 25);
    Button_charger_param->setText(QStringLiteral("Charger param."));
    Button_exemple = cree<QPushButton>(this, "Button_exemple", 288, 440, 130, 25);
    Button_exemple->setText(QStringLiteral("exemple param."));
    Button_ajouter_multimetre =
        cree<QPushButton>(this, "Button_ajouter_multimetre", 440, 440, 150, 25);
    Button_ajouter_multimetre->setText(QStringLiteral("ajouter un multimètre"));
    fixe_aide(
        Button_ajouter_multimetre,
        QStringLiteral("ajoute à la fin du tableau un multimètre, copie du multimètre actif"));
    Button_supprimer_multimetre =
        cree<QPushButton>(this, "Button_supprimer_multimetre", 598, 440, 100, 25);
    Button_supprimer_multimetre->setText(QStringLiteral("supprimer"));
    fixe_aide(Button_supprimer_multimetre,
              QStringLiteral("supprime du tableau le multimètre de la cellule choisie (après "
                             "confirmation) ; le dernier multimètre reste"));

    // The help strip. eventFilter fills it from the control under the pointer, mouseMoveEvent
    // empties it over the bare window, and resizeEvent keeps it 8 pixels from each side.
    Panel_aide = etiquette(this, "Panel_aide", QStringLiteral("explications"), 8, 470, 1435, 24);
    Panel_aide->setFrameShape(QFrame::Panel);
    Panel_aide->setFrameShadow(QFrame::Raised);
    Panel_aide->setAlignment(Qt::AlignCenter);

    // The grid shows programme.tableau itself; its model is told to reload after each load of a
    // file.
    stringgrid1 = new TGrille(programme.tableau, this);
    stringgrid1->setObjectName(QStringLiteral("stringgrid1"));
    // Its starting place; resizeEvent then gives it the width and the height left below y 496.
    stringgrid1->setGeometry(8, 496, 1435, 248);

    // A floating choice panel over the grid, hidden until used.
    Panel_choix = cree<QFrame>(this, "Panel_choix", 500, 300, 230, 92);
    Panel_choix->setFrameShape(QFrame::Panel);
    Panel_choix->setFrameShadow(QFrame::Raised);
    // The panel shows the move cursor while its children keep the arrow, marking where a drag
    // starts.
    Panel_choix->setCursor(Qt::SizeAllCursor);
    Label_choix = etiquette(Panel_choix, "Label_choix", QStringLiteral("Choix"), 8, 6, 214);
    Label_choix->setFont(police(11, true));
    ComboBox1 = cree<QComboBox>(Panel_choix, "ComboBox1", 8, 28, 214, 24);
    ComboBox1->setEditable(true);
    ComboBox1->setCursor(Qt::ArrowCursor);
    Button_valider = cree<QPushButton>(Panel_choix, "Button_valider", 8, 58, 100, 25);
    Button_valider->setText(QStringLiteral("Valider"));
    Button_valider->setCursor(Qt::ArrowCursor);
    Button_annuler = cree<QPushButton>(Panel_choix, "Button_annuler", 122, 58, 100, 25);
    Button_annuler->setText(QStringLiteral("annuler"));
    Button_annuler->setCursor(Qt::ArrowCursor);
    Panel_choix->hide();
    // eventFilter handles dragging for the events delivered to the panel itself.
    Panel_choix->installEventFilter(this);

    (void)police_fenetre;
}

// The map keeps one text per control, and a second call replaces it. Mouse tracking makes moves
// arrive with no button held, which the strip needs. The filter sends those events to eventFilter.
void TForm2::fixe_aide(QWidget* controle, const QString& texte) {
    aides.insert(controle, texte);
    if (!texte.isEmpty()) controle->setToolTip(texte);
    controle->setMouseTracking(true);
    controle->installEventFilter(this);
}

QString TForm2::texte_aide(QWidget* controle) const {
    // The auto-save controls build their text each time from the main window's folder when it
    // gives one, else from the saved one. Example: "C:\mesures\" gives "Sauvegarde dans le
    // sous-dossier C:\mesures\sauvegarde_auto\" on Windows; the folder is expected to end with its
    // separator.
    if (controle == CheckBox_sauve_auto || controle == Edit_sos_mn) {
        QString dossier = programme.reglages.repertoire_travail;
        if (principale.repertoire) dossier = principale.repertoire();
        return QStringLiteral("Sauvegarde dans le sous-dossier ") + dossier +
               QStringLiteral("sauvegarde_auto") + QDir::separator();
    }
    // Any other registered control gets its stored text; a control never registered gets an empty
    // one.
    return aides.value(controle);
}

void TForm2::relie_controles() {
    // The lambdas hold a reference to the record itself. applique_reglages assigns a whole record
    // into it, and they go on writing into the live one.
    TReglages& r = programme.reglages;
    // Every control keeps its value in the settings record the core reads.
    connect(CheckBox_demo, &QCheckBox::toggled, this, [this] { CheckBox_demoClick(); });
    // Changing the demonstration speed also runs CheckBox_demoClick, which passes the
    // demonstration state to the main window again.
    connect(CheckBox_demo_rapide, &QCheckBox::toggled, this, [this, &r](bool b) {
        r.demo_rapide = b;
        CheckBox_demoClick();
    });
    connect(CheckBox_save_sans_confirmation, &QCheckBox::toggled, this, [this, &r](bool b) {
        r.save_sans_confirmation = b;
        CheckBox_demoClick();
    });
    // toggled comes both from the button checked and from the one unchecked; reacting only to the
    // checked one runs the handler once per switch.
    connect(RadioButton_car_par_car, &QRadioButton::toggled, this, [this](bool coche) {
        if (coche) RadioButton_car_par_carClick();
    });
    connect(RadioButton_par_chaine_CSV, &QRadioButton::toggled, this, [this](bool coche) {
        if (coche) RadioButton_car_par_carClick();
    });
    // Plain copies of the controls into the record on each toggle or keystroke, texts as
    // Windows-1252.
    connect(CheckBox_DTR, &QCheckBox::toggled, this, [&r](bool b) { r.dtr = b; });
    connect(CheckBox_RTS, &QCheckBox::toggled, this, [&r](bool b) { r.rts = b; });
    connect(CheckBox_lecture_sans_traitement, &QCheckBox::toggled, this,
            [&r](bool b) { r.lecture_sans_traitement = b; });
    connect(Edit_timeouts, &QLineEdit::textChanged, this,
            [&r](const QString& t) { r.timeouts = en_1252(t); });
    connect(Edit_nom_blocnote, &QLineEdit::textChanged, this,
            [&r](const QString& t) { r.nom_blocnote = en_1252(t); });
    connect(Edit_start_inject, &QLineEdit::textChanged, this,
            [&r](const QString& t) { r.start_inject = en_1252(t); });
    connect(Edit_nb_decimale_1, &QLineEdit::textChanged, this,
            [&r](const QString& t) { r.nb_decimale_1 = en_1252(t); });
    // The factor, the mass and k are read again on each keystroke, so the results follow what is
    // typed.
    connect(Edit_facteur, &QLineEdit::textChanged, this, [this] { Edit_facteurChange(); });
    connect(Edit_masse_sel, &QLineEdit::textChanged, this, [this] { saisie_debitChange(); });
    connect(Edit_facteur_k, &QLineEdit::textChanged, this, [this] { saisie_debitChange(); });
    // Brings the calibration window to the front, also when it is open already.
    connect(Button_etalonnage, &QPushButton::clicked, this, [this] {
        Panel_etalonnage->show();
        Panel_etalonnage->raise();
        Panel_etalonnage->activateWindow();
    });
    connect(CheckBox_sauve_auto, &QCheckBox::toggled, this, [&r](bool b) { r.sauve_auto = b; });
    connect(Edit_sos_mn, &QLineEdit::textChanged, this,
            [&r](const QString& t) { r.sos_mn = en_1252(t); });
    connect(CheckBox_ph_ox_3sondes, &QCheckBox::toggled, this,
            [this] { CheckBox_ph_ox_3sondesClick(); });
    connect(Edit_pH, &QLineEdit::textChanged, this,
            [&r](const QString& t) { r.texte_ph = en_1252(t); });
    connect(Edit_ox, &QLineEdit::textChanged, this,
            [&r](const QString& t) { r.texte_ox = en_1252(t); });
    connect(ComboBox_cond_ph_ox, &QComboBox::currentTextChanged, this,
            [&r](const QString& t) { r.cond_ph_ox = en_1252(t); });
    // Both buttons call montre_signe_differe, the unchecked one too; only the checked one writes
    // the sign.
    connect(RadioButton_virgule, &QRadioButton::toggled, this, [this, &r](bool b) {
        if (b) r.signe_decimal_fichier = 0;
        montre_signe_differe();
    });
    connect(RadioButton_point, &QRadioButton::toggled, this, [this, &r](bool b) {
        if (b) r.signe_decimal_fichier = 1;
        montre_signe_differe();
    });
    connect(RadioButton_habituelle, &QRadioButton::toggled, this, [&r](bool b) {
        if (b) r.souris = 0;
    });
    connect(RadioButton_guidee, &QRadioButton::toggled, this, [&r](bool b) {
        if (b) r.souris = 1;
    });
    connect(RadioButton_saut, &QRadioButton::toggled, this, [&r](bool b) {
        if (b) r.souris = 2;
    });

    // Each button is relayed to its named handler.
    connect(SpeedButton_question_close, &QToolButton::clicked, this,
            [this] { SpeedButton_question_closeClick(); });
    connect(SpeedButton_aide, &QToolButton::clicked, this, [this] { SpeedButton_aideClick(); });
    connect(Button_openCOM_read, &QPushButton::clicked, this,
            [this] { Button_openCOM_readClick(); });
    connect(Button_close_COM_, &QPushButton::clicked, this, [this] { Button_close_COM_Click(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    connect(Button5, &QPushButton::clicked, this, [this] { Button5Click(); });
    connect(Button_enreg_param, &QPushButton::clicked, this, [this] { Button_enreg_paramClick(); });
    connect(Button_charger_param, &QPushButton::clicked, this,
            [this] { Button_charger_paramClick(); });
    connect(Button_exemple, &QPushButton::clicked, this, [this] { Button_exempleClick(); });
    connect(Button_ajouter_multimetre, &QPushButton::clicked, this,
            [this] { Button_ajouter_multimetreClick(); });
    connect(Button_supprimer_multimetre, &QPushButton::clicked, this,
            [this] { Button_supprimer_multimetreClick(); });
    connect(Button_valider, &QPushButton::clicked, this, [this] { Button_validerClick(); });
    connect(Button_annuler, &QPushButton::clicked, this, [this] { Button_annulerClick(); });

    // The timeouts edit's keys reach eventFilter before the edit sees them.
    Edit_timeouts->installEventFilter(this);

    // The table grid.
    TDelegue_grille* delegue = stringgrid1->delegue();
    // The delegate gets a pointer to this window's key filter.
    delegue->filtre_touche = &TForm2::stringgrid1KeyPress;
    delegue->touche_entree = [this] {
        // Enter, the double click, the exit and the silent save each pass their own pending flag
        // to apres_evenement.
        apres_evenement(entree_en_attente, &TForm2::stringgrid1KeyDown_entree);
    };
    delegue->double_clic = [this] {
        apres_evenement(double_clic_en_attente, &TForm2::stringgrid1DblClick);
    };
    // The grid and its delegate share the same Enter handler.
    stringgrid1->touche_entree = delegue->touche_entree;
    // The view's doubleClicked and the delegate's double click go to the same handler.
    connect(stringgrid1, &QTableView::doubleClicked, this, delegue->double_clic);
    // The configuration line follows the port and the speed as they are typed.
    connect(stringgrid1->modele(), &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& haut, const QModelIndex& bas) {
                // colonne_par_titre counts from 1 and the model's columns from 0, hence the - 1.
                // Example: the interval in the 5th column is model column 4, checked when a change
                // spans columns 3 to 6.
                const TTableau_multimetres& t = programme.tableau;
                // A corrected interval takes the interval warning away (or shows it).
                const int intervalle = t.colonne_par_titre(titre::intervalle) - 1;
                if (intervalle >= haut.column() && intervalle <= bas.column())
                    verifie_intervalles(programme, rapport());
                // For the port or the speed, compose_config_com runs once, even when a change
                // spans both columns.
                for (const QByteArray& titre : {titre::comx, titre::vitesse}) {
                    const int c = t.colonne_par_titre(titre) - 1;
                    if (c >= haut.column() && c <= bas.column()) {
                        compose_config_com();
                        return;
                    }
                }
            });
    // The grid's viewport and headers pass their pointer moves to eventFilter for the column help.
    for (QWidget* w : {static_cast<QWidget*>(stringgrid1->viewport()),
                       static_cast<QWidget*>(stringgrid1->horizontalHeader()),
                       static_cast<QWidget*>(stringgrid1->verticalHeader())})
        w->installEventFilter(this);
    // The grid and its cell editor form one control: focus moving between them is neither an
    // entry nor an exit. Nor is a message box or another window taking the focus for a while:
    // the grid leaves only for another control of this window, as a control of a form does.
    suivi_focus =
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* nouveau) {
            // A widget inside the grid, such as a cell editor, counts as the grid, so moving
            // between them changes nothing.
            const bool dedans =
                nouveau && (nouveau == stringgrid1 || stringgrid1->isAncestorOf(nouveau));
            // The entry runs once for each stay in the grid.
            if (dedans && !grille_a_le_focus) {
                grille_a_le_focus = true;
                stringgrid1Enter();
            } else if (!dedans && grille_a_le_focus && nouveau && nouveau->window() == this) {
                // The flag drops at once; the exit handler goes through apres_evenement.
                grille_a_le_focus = false;
                apres_evenement(sortie_en_attente, &TForm2::stringgrid1Exit);
            }
        });
}

// =============================================================================================
// Creation, activation, destruction

void TForm2::FormCreate() {
    // 1. Centred, in its colour.
    if (QScreen* ecran = QGuiApplication::primaryScreen()) {
        // Centred on the primary screen. A 1920 x 1080 screen at the origin and the 1451 x 748
        // window give x 234 and y 166, the halves rounded down.
        const QRect zone = ecran->geometry();
        move(zone.x() + (zone.width() - width()) / 2, zone.y() + (zone.height() - height()) / 2);
    }
    couleur_fond(this, couleur_fenetre);
    // Without tracking, moves over the bare window would not reach mouseMoveEvent, which empties
    // the strip.
    setMouseTracking(true);

    // 2. The table and its file.
    programme.tableau.initialise_tableau();
    // Loaded without asking (demande false), right after the table is set to its initial state.
    charge_tableau(fichier_tableau(), false);

    // 3. The demonstration state of the main window.
    if (principale.demo) programme.reglages.mode_demo = principale.demo();
    // The main window's demonstration state, when it gives one, wins over the box's default.
    CheckBox_demo->setChecked(programme.reglages.mode_demo);

    // 4. The two lists of this window.
    Memo1->clear();
    Memo1->appendPlainText(ligne_journal_initiale);
    Memo2->clear();
    // Memo2 shows, decoded, the same heading that goes as bytes into programme.lignes.parametres.
    Memo2->appendPlainText(depuis_1252(ligne_decodee_initiale));
    programme.lignes.parametres.clear();
    programme.lignes.parametres.append(ligne_decodee_initiale);

    // 5. The marked instrument, then the plot. A bad number in the table is reported and the
    // creation goes on: stopping here would leave the settings unread, and the end of the
    // program would then write the form's values over the operator's settings.
    actualise_multimetre();
    // The main window redraws its curves once the marked instrument is known.
    if (principale.retrace_courbes) principale.retrace_courbes();

    // 6. The help strip and the choice panel.
    couleur_fond(Panel_aide, couleur_aide);
    // Both floating surfaces share the help colour.
    couleur_fond(Panel_choix, couleur_aide);

    // 7.
    Label2->setText(QStringLiteral("signe décimal du PC : ") + (regional::signe_decimal() == '.'
                                                                    ? QStringLiteral("point")
                                                                    : QStringLiteral("virgule")));

    // 8. The settings.
    charge_parametres();

    // 9. The grid edits in place, its editor follows the current cell.
    // A click on the current cell opens its editor at once (the grid does it): waiting for a
    // possible double click would drop the keys typed meanwhile.
    stringgrid1->setEditTriggers(
        QAbstractItemView::CurrentChanged | QAbstractItemView::DoubleClicked |
        QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    // The current cell is column 1 on the row of the active instrument, so the editor opens there.
    stringgrid1->fixe_cellule_courante(1, programme.multimetre_actif.ligne);

    // 10, 11.
    compose_config_com();
    // The size is read once, here, for display only.
    if (QScreen* ecran = QGuiApplication::primaryScreen())
        Label_ecran->setText(QStringLiteral("Résolution ") +
                             QString::number(ecran->geometry().width()) + QLatin1Char('x') +
                             QString::number(ecran->geometry().height()));
}

// Shows the note while an acquisition runs whose file sign differs from the chosen one. Example:
// an acquisition started with a comma (0) and the operator picks point (1): the note appears; back
// to comma, it goes.
void TForm2::montre_signe_differe() {
    const TEtat_acquisition& etat = programme.etat;
    Label_signe_prochaine->setVisible(etat.boucle_active &&
                                      etat.format.signe_decimal_fichier !=
                                          programme.reglages.signe_decimal_fichier);
}

// At each activation the box takes the main window's demonstration state again, and the sign note
// follows the acquisition.
void TForm2::FormActivate() {
    montre_signe_differe();
    if (principale.demo) CheckBox_demo->setChecked(principale.demo());
}

void TForm2::changeEvent(QEvent* evenement) {
    QWidget::changeEvent(evenement);
    // ActivationChange comes on gaining and on losing activation; isActiveWindow keeps only the
    // gain.
    if (evenement->type() == QEvent::ActivationChange && isActiveWindow()) FormActivate();
}

void TForm2::resizeEvent(QResizeEvent* evenement) {
    QWidget::resizeEvent(evenement);
    // The strip follows the width, the table both width and height.
    if (Panel_aide) Panel_aide->resize(width() - 16, Panel_aide->height());
    // The grid keeps at least 60 pixels. Example: at the default height of 748 with the grid at y
    // 496, it gets 748 - 496 - 4 = 248, its starting height.
    if (stringgrid1) stringgrid1->resize(width() - 16, qMax(60, height() - stringgrid1->y() - 4));
    dispose_colonne_droite();
}

void TForm2::dispose_colonne_droite() {
    // There is nothing to place until construit_controles has made these controls.
    if (!RadioGroup_souris || !Panel_3sondes) return;
    // The decimal sign and the mouse choices stand right of the three-probe panel where the
    // window is wide enough, under it on a field laptop's screen (1366 or 1280 pixels), where
    // that corner is free.
    const int droite = Panel_3sondes->geometry().right() + 8;
    // The column needs room for the group plus 14 pixels. The panel's right edge is 878 + 318 - 1
    // = 1195, so droite is 1203 and the column stands right of the panel only from a width of 1203
    // + 240 + 14 = 1457. At the default 1451 it goes under the panel, from y 219 + 6 = 225.
    const bool a_droite = width() >= droite + RadioGroup_signe_decimal->width() + 14;
    const int x = a_droite ? droite : Panel_3sondes->x();
    int y = a_droite ? 40 : Panel_3sondes->geometry().bottom() + 6;
    Label2->move(x, y);
    y += 20;
    RadioGroup_signe_decimal->move(x, y);
    // Under the panel the gap between the groups is 4 pixels instead of 10.
    y += RadioGroup_signe_decimal->height() + (a_droite ? 10 : 4);
    RadioGroup_souris->move(x, y);
    // The calibration's button gives its place under k to the mouse choices, and takes the free
    // end of the table's row of buttons.
    if (Button_etalonnage) Button_etalonnage->move(a_droite ? QPoint(878, 341) : QPoint(706, 440));
    // The close button stays 6 pixels from the right edge, at its own height.
    SpeedButton_question_close->move(width() - SpeedButton_question_close->width() - 6,
                                     SpeedButton_question_close->y());
}

void TForm2::showEvent(QShowEvent* evenement) {
    // Before it appears: never larger than the screen nor off it.
    tient_sur_l_ecran(this);
    // tient_sur_l_ecran runs before the base class shows the window.
    QWidget::showEvent(evenement);
}

void TForm2::hideEvent(QHideEvent* evenement) {
    // Hiding the window saves silently, through apres_evenement and its own pending flag.
    QWidget::hideEvent(evenement);
    // Leaving the window keeps what was set up, whatever happens to the program afterwards.
    apres_evenement(enregistrement_en_attente, &TForm2::enregistre_en_silence);
}

void TForm2::bascule_visibilite() {
    // A toggle: a visible window hides, and a hidden one comes to the front with the keyboard
    // focus.
    if (isVisible()) {
        hide();
        return;
    }
    show();
    raise();
    activateWindow();
    setFocus();
}

void TForm2::SpeedButton_question_closeClick() {
    // The marked instrument is taken from the table before this window hides and the main one
    // returns.
    actualise_multimetre();
    hide();
    if (principale.montre) principale.montre();
}

// =============================================================================================
// Messages

TRapport& TForm2::rapport() {
    // Callers always get a report: the main window's when a link gives one, sans_rapport
    // otherwise.
    return principale.rapport ? principale.rapport() : sans_rapport;
}

void TForm2::message(const QString& texte) {
    // A QPointer, because the widget that had the focus may be deleted while the box is open, and
    // it then reads as null.
    const QPointer<QWidget> focus = QApplication::focusWidget();
    // Centred on this window while it is visible, and without a parent otherwise.
    QMessageBox::information(isVisible() ? static_cast<QWidget*>(this) : nullptr,
                             QStringLiteral("Probelog"), texte);
    rend_le_focus(focus);
}

void TForm2::rend_le_focus(QWidget* avant) {
    // `avant` is null when it went meanwhile (a cell editor closes when the box takes the
    // focus). Keys typed as soon as the box is closed go where the operator was, not nowhere while
    // the window waits to be activated again.
    if (!isVisible()) return;
    // The window is activated first. The old focus widget then gets the focus back if it is still
    // inside this window; otherwise the grid does, if the focus was in it.
    activateWindow();
    if (avant && isAncestorOf(avant))
        avant->setFocus();
    else if (grille_a_le_focus)
        stringgrid1->setFocus();
}

bool TForm2::confirme(const QString& question) {
    const QPointer<QWidget> focus = QApplication::focusWidget();
    // Any answer other than Yes counts as no.
    const bool oui = QMessageBox::question(isVisible() ? static_cast<QWidget*>(this) : nullptr,
                                           QStringLiteral("Confirmation"), question,
                                           QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    rend_le_focus(focus);
    return oui;
}

void TForm2::ecrit_journal(const QString& ligne) {
    // Past nb_max_lignes blocks the whole journal is cleared and then the line is added, so the
    // list restarts rather than dropping its oldest lines.
    if (Memo1->blockCount() > TJournal::nb_max_lignes) Memo1->clear();
    Memo1->appendPlainText(ligne);
}

// =============================================================================================
// Options

void TForm2::CheckBox_demoClick() {
    // The box's state is the record's demonstration flag.
    programme.reglages.mode_demo = CheckBox_demo->isChecked();
    // The main window's box runs its own handling when its state changes.
    if (principale.coche_demo) principale.coche_demo(programme.reglages.mode_demo);
    // The demonstration forces the character-by-character mode. Checking that button runs
    // RadioButton_car_par_carClick, which writes lecture_csv 0.
    if (programme.reglages.mode_demo) RadioButton_car_par_car->setChecked(true);
}

void TForm2::RadioButton_car_par_carClick() {
    // With neither button checked, lecture_csv keeps its value.
    if (RadioButton_car_par_car->isChecked())
        programme.reglages.lecture_csv = 0;
    else if (RadioButton_par_chaine_CSV->isChecked())
        programme.reglages.lecture_csv = 1;
    const bool par_chaine = programme.reglages.lecture_csv != 0;
    // The timeouts matter only for the reading by strings.
    Edit_timeouts->setVisible(par_chaine);
    Label3->setVisible(par_chaine);
}

void TForm2::Edit_facteurChange() {
    // The text is kept as typed, readable or not; only a copy goes through garde_nombre and
    // en_reel.
    programme.reglages.facteur = en_1252(Edit_facteur->text());
    QByteArray texte = programme.reglages.facteur;
    garde_nombre(texte);
    try {
        // On ErreurConversion, facteur_aire keeps its previous value.
        programme.etat.resultats.facteur_aire = en_reel(texte);
    } catch (const ErreurConversion& erreur) {
        // Typing goes on; the factor keeps its last readable value and the strip says why.
        Panel_aide->setText(erreur.message());
    }
}

void TForm2::saisie_debitChange() {
    TReglages& r = programme.reglages;
    r.masse_sel = en_1252(Edit_masse_sel->text());
    r.facteur_k = en_1252(Edit_facteur_k->text());
    // Each check gives a message or an empty text, and removeAll drops the empty ones, so a valid
    // mass and k leave the label empty.
    QStringList raisons{message_masse(r.masse_sel)};
    // A validated calibration gives k: the typed one is kept for when it is no longer used.
    Edit_facteur_k->setEnabled(!r.etalonnage_utilise);
    // With a validated calibration the typed k is disabled but kept. The calibrated k shows with
    // four decimals and the regional sign, so 0.4873 reads 0,4873 on a PC that uses a comma.
    if (r.etalonnage_utilise) {
        const TResultat_etalonnage e = calcule_etalonnage(r.etalonnage);
        raisons << (e.valide
                        ? QStringLiteral("k étalonné utilisé : ") +
                              QString::number(e.k, 'f', 4)
                                  .replace(QLatin1Char('.'), QLatin1Char(regional::signe_decimal()))
                        : e.message + QStringLiteral(" : le débit n'est pas calculé"));
    } else {
        // Without calibration, the reason comes from the typed k.
        raisons << message_facteur_k(r.facteur_k);
    }
    raisons.removeAll(QString());
    Label_erreur_debit->setText(raisons.join(QLatin1Char('\n')));
    // A test under way shows its discharge with the new values at once.
    if (programme.etat.resultats.bilan.cumul.commence) {
        // Only the two-line balance is filled, so the report shows the discharge with the new
        // values while a test is under way.
        TResultats_traceur resultats;
        resultats.bilan = texte_bilan_deux_lignes(resultats_bilan(programme));
        rapport().montre(resultats);
    }
}

// The record, Button5 and the main window's charts all follow the box.
void TForm2::CheckBox_ph_ox_3sondesClick() {
    const bool coche = CheckBox_ph_ox_3sondes->isChecked();
    programme.reglages.ph_ox_3sondes = coche;
    Button5->setEnabled(coche);
    if (principale.active_graphiques) principale.active_graphiques(coche);
}

void TForm2::Button5Click() {
    // Without a link to the main window's charts, nothing happens.
    if (principale.montre_graphes) principale.montre_graphes();
}

// =============================================================================================
// Settings and table files

QString TForm2::fichier_tableau() const {
    // The settings module gives both paths: the program's table file here, the example file below.
    return chemin_fichier_tableau(programme);
}

QString TForm2::fichier_exemple() const {
    return chemin_fichier_exemple();
}

bool TForm2::charge_tableau(const QString& fichier, bool demande) {
    TDemande question;
    // Without demande, no question function is passed to ::charge_tableau.
    if (demande) question = [this](const QString& q) { return confirme(q); };
    const TChargement resultat =
        ::charge_tableau(programme, fichier, question, [this](const QString& t) { message(t); });
    // The grid reloads its model and column widths whatever the outcome; only a refusal gives
    // false.
    stringgrid1->modele()->tableau_recharge();
    stringgrid1->applique_largeurs();
    return resultat != TChargement::refuse;
}

void TForm2::applique_reglages() {
    // Handlers that run while the controls are set write into the record: work from a copy, in
    // the order of the settings file, so each control ends with its own saved value.
    const TReglages r = programme.reglages;
    // The main window applies its own settings first. Its handlers may write into the record,
    // which is then put back from the copy.
    if (principale.applique_reglages) principale.applique_reglages();
    programme.reglages = r;
    // Only the demonstration renames the instrument: otherwise the main window keeps the name
    // of the active instrument, which the main window's own settings do not hold.
    if (!r.mode_demo) {
        // The name comes from the multimeter cell of the active row.
        TInstrument_affiche instrument;
        instrument.nom = depuis_1252(programme.tableau.lit_cellule_active(titre::multimetre, 0));
        rapport().montre(instrument);
    }
    // Setting the demonstration box can run CheckBox_demoClick and move the reading mode; the
    // saved mode is restored below.
    CheckBox_demo->setChecked(r.mode_demo);
    (r.souris == 2   ? RadioButton_saut
     : r.souris == 1 ? RadioButton_guidee
                     : RadioButton_habituelle)
        ->setChecked(true);
    CheckBox_demo_rapide->setChecked(r.demo_rapide);
    (r.signe_decimal_fichier == 1 ? RadioButton_point : RadioButton_virgule)->setChecked(true);
    CheckBox_sauve_auto->setChecked(r.sauve_auto);
    Edit_sos_mn->setText(depuis_1252(r.sos_mn));
    Edit_timeouts->setText(depuis_1252(r.timeouts));
    // Restored once already here, before the controls below are set.
    programme.reglages.lecture_csv = r.lecture_csv;
    CheckBox_DTR->setChecked(r.dtr);
    CheckBox_RTS->setChecked(r.rts);
    CheckBox_lecture_sans_traitement->setChecked(r.lecture_sans_traitement);
    Edit_nom_blocnote->setText(depuis_1252(r.nom_blocnote));
    CheckBox_save_sans_confirmation->setChecked(r.save_sans_confirmation);
    Edit_nb_decimale_1->setText(depuis_1252(r.nb_decimale_1));
    Edit_start_inject->setText(depuis_1252(r.start_inject));
    Edit_facteur->setText(depuis_1252(r.facteur));
    Edit_masse_sel->setText(depuis_1252(r.masse_sel));
    Edit_facteur_k->setText(depuis_1252(r.facteur_k));
    // The calibration panel takes its values from the same record.
    Panel_etalonnage->applique_reglages();
    CheckBox_ph_ox_3sondes->setChecked(r.ph_ox_3sondes);
    Edit_pH->setText(depuis_1252(r.texte_ph));
    Edit_ox->setText(depuis_1252(r.texte_ox));
    // On the editable combo this sets the edit text, also for a name that is not among the items.
    ComboBox_cond_ph_ox->setCurrentText(depuis_1252(r.cond_ph_ox));
    // The reading mode is the saved one even when a demonstration switch above moved the
    // buttons; a value other than 0 and 1 leaves both buttons as they are.
    programme.reglages.lecture_csv = r.lecture_csv;
    // Set explicitly, because the box handlers above may have moved the radio buttons.
    if (r.lecture_csv == 0)
        RadioButton_car_par_car->setChecked(true);
    else if (r.lecture_csv == 1)
        RadioButton_par_chaine_CSV->setChecked(true);
    // The timeouts follow the saved mode, also for a value other than 0 and 1.
    Edit_timeouts->setVisible(r.lecture_csv != 0);
    Label3->setVisible(r.lecture_csv != 0);
    // Handlers that only run on a change: the derived values follow the controls in any case.
    Edit_facteurChange();
    // A check box set to the state it already has emits no toggled, hence these explicit calls.
    saisie_debitChange();
    CheckBox_ph_ox_3sondesClick();
}

void TForm2::charge_parametres() {
    ::charge_parametres(programme, [this](const QString& t) { message(t); });
    // The controls take the values the file has just given.
    applique_reglages();
}

// Table and settings are saved, with questions and messages in this window's boxes.
void TForm2::enregistre_tout() {
    ::enregistre_tout(
        programme, [this](const QString& q) { return confirme(q); },
        [this](const QString& t) { message(t); }, &rapport());
}

void TForm2::Button_enreg_paramClick() {
    enregistre_param(
        programme, [this](const QString& q) { return confirme(q); },
        [this](const QString& t) { message(t); }, &rapport());
    stringgrid1->viewport()->update();
}

void TForm2::Button_charger_paramClick() {
    charge_param(
        programme, [this](const QString& q) { return confirme(q); },
        [this](const QString& t) { message(t); }, &rapport());
    // The grid, the main window's instrument display and the controls follow the loaded table and
    // settings.
    stringgrid1->modele()->tableau_recharge();
    stringgrid1->applique_largeurs();
    if (principale.actualise_affichage_multimetre) principale.actualise_affichage_multimetre();
    applique_reglages();
}

void TForm2::Button_exempleClick() {
    // Declined or without its file, nothing was loaded: the controls stay as they are (applying
    // the settings again would also end a contrast mode and take its colours as the normal ones).
    if (!exemple_param(
            programme, fichier_exemple(), [this](const QString& q) { return confirme(q); },
            [this](const QString& t) { message(t); }, &rapport()))
        return;
    // The same follow-up as after loading: the grid, the instrument display, then the controls.
    stringgrid1->modele()->tableau_recharge();
    stringgrid1->applique_largeurs();
    if (principale.actualise_affichage_multimetre) principale.actualise_affichage_multimetre();
    applique_reglages();
}

// =============================================================================================
// Serial port and outside tools

void TForm2::Button_openCOM_readClick() {
    // Without a serial session, the button does nothing.
    if (session) session->demarre();
}

void TForm2::Button_close_COM_Click() {
    if (session) session->ferme_com();
}

void TForm2::Button1Click() {
    // The port list goes to the report.
    liste_ports_com(programme, rapport());
}

void TForm2::Button3Click() {
    // Port and speed come from the active instrument's row; an empty error text means the terminal
    // started.
    const QString port = depuis_1252(programme.tableau.lit_cellule_active(titre::comx, 0));
    const QString vitesse = depuis_1252(programme.tableau.lit_cellule_active(titre::vitesse, 0));
    const QString erreur = lance_terminal_serie(port, vitesse);
    if (!erreur.isEmpty()) message(erreur);
}

void TForm2::Button2Click() {
    // Any non-empty text returned is shown in a message box.
    const QString texte = lance_gestionnaire_peripheriques();
    if (!texte.isEmpty()) message(texte);
}

void TForm2::Button4Click() {
    const QString erreur = lance_moniteur_systeme();
    if (!erreur.isEmpty()) message(erreur);
}

void TForm2::SpeedButton_aideClick() {
    const QString erreur = ouvre_aide(fichier_aide());
    if (!erreur.isEmpty()) message(erreur);
}

// =============================================================================================
// Mouse, keys and the help strip

void TForm2::mouseMoveEvent(QMouseEvent* evenement) {
    // Only the bare background of the window empties the strip.
    if (!childAt(evenement->position().toPoint())) Panel_aide->clear();
    QWidget::mouseMoveEvent(evenement);
}

bool TForm2::eventFilter(QObject* objet, QEvent* evenement) {
    auto* w = qobject_cast<QWidget*>(objet);
    // The branches are checked in order: timeouts keys, column help over the grid, dragging the
    // choice panel, help strip of registered controls.
    const QEvent::Type type = evenement->type();

    if (w == Edit_timeouts && type == QEvent::KeyPress) {
        auto* touche = static_cast<QKeyEvent*>(evenement);
        // Only single printable characters and backspace (8) are filtered; Enter, arrows and other
        // keys without text reach the edit unchanged.
        if (touche->text().size() == 1 &&
            (touche->text().at(0).unicode() >= 32 || touche->text().at(0).unicode() == 8)) {
            const QChar car = touche->text().at(0);
            const QChar garde = filtre_touche_chiffre(car);
            // A null character from filtre_touche_chiffre swallows the key.
            if (garde.isNull()) return true;
            // A different character is inserted instead of the key's own.
            if (garde != car) {
                Edit_timeouts->insert(QString(garde));
                return true;
            }
        }
        // Characters the filter keeps go on to the edit.
        return false;
    }

    if (w && stringgrid1 &&
        (w == stringgrid1->viewport() || w == stringgrid1->horizontalHeader() ||
         w == stringgrid1->verticalHeader()) &&
        type == QEvent::MouseMove) {
        const QPoint point =
            w->mapTo(stringgrid1, static_cast<QMouseEvent*>(evenement)->position().toPoint());
        // A result of -1, outside every column, gives the general text; otherwise the strip shows
        // the help for that column's title in row 0.
        const int c = stringgrid1->colonne_sous(point);
        Panel_aide->setText(c < 0 ? QStringLiteral("explications pour les colonnes")
                                  : explication_colonne(programme.tableau.cellule(c, 0)));
        // Returning false lets the grid still get the move.
        return false;
    }

    if (w == Panel_choix && (type == QEvent::MouseButtonPress || type == QEvent::MouseMove ||
                             type == QEvent::MouseButtonRelease)) {
        // The choice panel can be dragged out of the way of the cells.
        auto* souris = static_cast<QMouseEvent*>(evenement);
        if (type == QEvent::MouseButtonPress && souris->button() == Qt::LeftButton) {
            glisse_panneau = true;
            // The grab point is kept in the panel's coordinates, and each move puts that point
            // back under the pointer. Example: grabbed at (20, 10), a move to (35, 12) shifts the
            // panel by (15, 2).
            prise_panneau = souris->position().toPoint();
            return true;
        }
        if (type == QEvent::MouseMove && glisse_panneau) {
            Panel_choix->move(
                Panel_choix->mapToParent(souris->position().toPoint() - prise_panneau));
            return true;
        }
        // Any release ends the drag; only a left press starts one.
        if (type == QEvent::MouseButtonRelease) glisse_panneau = false;
        return false;
    }

    if (w && aides.contains(w) && (type == QEvent::Enter || type == QEvent::MouseMove)) {
        // Registered controls set the strip on entry and on each move.
        Panel_aide->setText(texte_aide(w));
        // A plain move stops here: the group around the control has its own text.
        return type == QEvent::MouseMove &&
               static_cast<QMouseEvent*>(evenement)->buttons() == Qt::NoButton;
    }
    // All other events keep the base handling.
    return QWidget::eventFilter(objet, evenement);
}
