// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/fenetre_principale.h"
#include "session/session.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QColorDialog>
#include <QDir>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include "acquisition/journal_acquisition.h"
#include "app/logo.h"
#include "app/panneau_repertoire.h"
#include "app/rapport_fenetres.h"
#include "app/vue_image.h"
#include "graphes/fenetre_graphes.h"
#include "parametres/fenetre/fenetre_parametres.h"
#include "trace/rendu_courbes.h"
#include "util/cp1252.h"
#include "util/regional.h"

namespace {

// Font family asked for by every font that police builds; the constructor registers system
// substitutes for it, so Qt draws with a close sans-serif wherever this family is missing.
const QString police_principale = QStringLiteral("MS Reference Sans Serif");

// The size is set in pixels rather than points, so the text keeps the same pixel size whatever the
// screen's DPI and fits the fixed pixel geometries given to every control in this file.
QFont police(int pixels, bool gras = false, bool italique = false) {
    QFont f(police_principale);
    f.setPixelSize(pixels);
    f.setBold(gras);
    f.setItalic(italique);
    return f;
}

// Creates a child of parent, which deletes it under Qt's parent ownership, and places it at
// absolute coordinates. The object name lets champ_axe find the axis fields by name and lets style
// sheets such as QFrame#Panel2 select one widget.
template <typename T> T* cree(QWidget* parent, const char* nom, int x, int y, int l, int h) {
    auto* w = new T(parent);
    w->setObjectName(QString::fromLatin1(nom));
    w->setGeometry(x, y, l, h);
    return w;
}

// Labels default to a 13-pixel font; callers that want a bold face call setFont again afterwards,
// as Label_multimetre does.
QLabel* etiquette(QWidget* parent, const char* nom, const QString& texte, int x, int y, int l,
                  int h, int pixels = 13) {
    auto* e = cree<QLabel>(parent, nom, x, y, l, h);
    e->setText(texte);
    e->setFont(police(pixels));
    return e;
}

// The colour is rebuilt from its red, green and blue components, so the QColor is always fully
// opaque.
QColor en_qcolor(TCouleur c) {
    return QColor(rouge(c), vert(c), bleu(c));
}

// Only red, green and blue are kept; the alpha of the dialog's colour is dropped.
TCouleur depuis_qcolor(const QColor& c) {
    return rgb(c.red(), c.green(), c.blue());
}

// Minutes between two periodic saves; an empty or unreadable text gives 5. A decimal number of
// minutes is accepted (a short period for a check), never under 5 seconds.
int periode_sauvegarde_ms(const QByteArray& minutes) {
    // Default period in minutes, kept when the text is blank or does not convert.
    double m = 5;
    try {
        // Blank text is tested first, so that only non-blank text reaches en_reel, which may throw
        // ErreurConversion.
        if (!supprime_espaces(minutes).isEmpty()) m = en_reel(minutes);
    } catch (const ErreurConversion&) {
        m = 5;
    }
    // Written as a negated test so that NaN, which fails every comparison, falls back to 5 like
    // zero and negative values.
    if (!(m > 0)) m = 5;
    // Clamped as a double before the cast to int, so a huge number cannot overflow. Examples:
    // "0.5" gives 30000 ms; "0.01" gives 600 ms, raised to 5000; "2000" gives 120000000 ms, cut to
    // 86400000 (24 hours).
    return int(std::clamp(m * 60000.0, 5000.0, 24.0 * 3600 * 1000));
}

} // namespace

// The window holds a reference to the program's shared state, so programme must outlive it.
TForm1::TForm1(TProgramme& p, QWidget* parent) : QWidget(parent), programme(p) {
    // The fonts of the Windows program are replaced by a close sans-serif of the system.
    QFont::insertSubstitutions(police_principale,
                               {QStringLiteral("DejaVu Sans"), QStringLiteral("Arial"),
                                QStringLiteral("Liberation Sans")});
    setObjectName(QStringLiteral("Form1"));
    // The window report is created before anything else, because rapport() dereferences it and
    // both the session and the journal timer call rapport(). Its callback redraws the curves when
    // the report asks for it.
    rapport_fenetres = std::make_unique<TRapport_fenetres>(this, [this] { retrace_courbes(); });
    // The report asks through this callback whether an acquisition loop is running, reading the
    // shared state at each call rather than a copied flag.
    rapport_fenetres->boucle_active = [this] { return programme.etat.boucle_active; };
    rapport_fenetres->sur_dossier_disparu = [this](const QString&) { repertoire_disparu(); };
    // The session is built on the report made just above; creating it first would make rapport()
    // dereference an empty pointer.
    session = std::make_unique<TSession>(programme, rapport());
    // The session's end signal runs fin_acquisition in this window. Because the connection has
    // this window as its context, it is dropped when the window is destroyed.
    connect(session.get(), &TSession::terminee, this, [this] { fin_acquisition(); });
    Timer_journal = new QTimer(this);
    Timer_journal->setObjectName(QStringLiteral("Timer_journal"));
    // The timer's period comes from the journal class, so the journal's idle writes follow the
    // journal's own resume period.
    Timer_journal->setInterval(TJournal_acquisition::periode_reprise_ms);
    connect(Timer_journal, &QTimer::timeout, this, [this] {
        // The loops write it themselves while they run.
        if (programme.journal && !programme.etat.boucle_active)
            programme.journal->veille(programme, rapport());
    });
    // The timer runs for the whole life of the window. Its handler does nothing while no journal
    // exists or while a loop is running.
    Timer_journal->start();
    // The report signals every label it changes, but ajuste_message refits only the six status
    // labels listed here; any other label keeps its geometry.
    rapport_fenetres->etiquette_changee = [this](QLabel* l) {
        if (l == Label_zero || l == Label_liaison || l == Label_echec_sauvegarde ||
            l == Label_config || l == Label7 || l == Label_rejets)
            ajuste_message(l);
    };

    // 1. The store is allocated by the shared record; nothing is resumed yet.
    programme.etat.reprise = false;
    // The store is allocated only while its capacity is zero, so a store that was already
    // allocated keeps its content.
    if (programme.stock.capacite_mesures == 0) programme.stock.alloue_initial();
    // 2. Caption.
    premiere_activation = true;
    // The title is the fixed name followed by version_programme, the same text that resizeEvent
    // writes again.
    setWindowTitle(QStringLiteral("Probelog  ") + QLatin1String(version_programme));
    setWindowIcon(QIcon(dessine_logo(64)));
    // 1696 by 754 is the layout that every absolute position below is based on. For example,
    // Panel1's height is 754 - 320 - 35 = 399.
    resize(1696, 754);
    setAutoFillBackground(true);
    // Must come before relie_principale and initialise_acquisition, which both use the widgets
    // built here.
    construit_controles();
    rapport_fenetres->relie_principale(this);

    // 4. The acquisition reset.
    initialise_acquisition();

    // 5. The folder-check panel and the interval warning.
    Panel2->setFixedHeight(250);
    // The line breaks stack the reminder in the narrow yellow panel, which is 140 pixels wide and
    // fixed at 250 pixels high.
    Label18->setText(QStringLiteral(" \n vérifier le \n répertoire \n\n et le nom \n"));
    // QRect::right() is x + width - 1. The folder button spans 822 to 861, so the panel moves to x
    // = 862 and touches the button on its right.
    Panel2->move(SpeedButton_choix_rep->geometry().right() + 1, Panel2->y());
    // Emptied here; the report writes its interval warning into it later.
    Label7->setText(QString());
    // 6. Display modes.
    mode_contraste_ = 0;
    // The zoom level starts at its lowest value, like the display mode on the line above.
    niveau_zoom_ = 0;
    // The window starts in acquisition mode, not in replay mode.
    programme.etat.relecture = false;
}

// The child widgets and timers are deleted by QWidget's destructor; the unique_ptr members release
// the session and the report.
TForm1::~TForm1() = default;

int TForm1::periode_sauvegarde() const {
    // The setting is read again at each call, so a changed sos_mn is seen without storing the
    // period.
    return periode_sauvegarde_ms(programme.reglages.sos_mn);
}

// Either window may be null. Both pointers are kept for later calls that test them, such as
// montre_graphes and FormActivate.
void TForm1::relie_fenetres(TForm2* parametres, TForm3* graphes) {
    form2 = parametres;
    form3 = graphes;
    // The parameters window gets the session pointer, which stays valid while this window lives.
    if (parametres) parametres->session = session.get();
    rapport_fenetres->relie_parametres(parametres);
    rapport_fenetres->relie_graphes(graphes);
    // Cleared first, so that linking a null graphs window leaves no callback to a window no longer
    // linked.
    rapport_fenetres->point_graphes = nullptr;
    if (graphes) rapport_fenetres->point_graphes = [graphes] { graphes->ajoute_point_graphes(); };
    // The quantity colours of display mode 0, as the parameters window made them active.
    couleur_normale[1] = programme.multimetre_actif.couleur[1];
    couleur_normale[2] = programme.multimetre_actif.couleur[2];
}

// Each callback captures this, so the parameters window must not call them after this window is
// destroyed.
TLiens_principale TForm1::liens_parametres() {
    TLiens_principale liens;
    // The report is handed out by reference through a lambda, so the caller always reaches the
    // current report object.
    liens.rapport = [this]() -> TRapport& { return rapport(); };
    liens.retrace_courbes = [this] { retrace_courbes(); };
    liens.montre = [this] {
        show();
        raise();
        activateWindow();
    };
    liens.applique_reglages = [this] { applique_reglages(); };
    liens.actualise_affichage_multimetre = [this] { actualise_affichage_multimetre(); };
    liens.repertoire = [this] { return Edit_repertoire->text(); };
    liens.demo = [this] { return CheckBox_demo->isChecked(); };
    liens.coche_demo = [this](bool coche) { CheckBox_demo->setChecked(coche); };
    // The graphs button is enabled or disabled by the parameters window through this callback.
    liens.active_graphiques = [this](bool actif) { Button1->setEnabled(actif); };
    liens.montre_graphes = [this] {
        // Without a linked graphs window the call is a no-op.
        if (!form3) return;
        form3->show();
        form3->raise();
        form3->activateWindow();
        form3->setFocus();
    };
    return liens;
}

TRapport& TForm1::rapport() {
    // Valid from the constructor on, because the report is created first there.
    return *rapport_fenetres;
}

const QImage& TForm1::image_courbes() const {
    // A reference to the bitmap owned by the plot widget; it is resized by retrace_courbes, so a
    // caller should not keep it across a redraw.
    return ImageA->image;
}

// Every control gets absolute pixel coordinates on the 1696-pixel-wide layout. FormResize later
// moves or hides the ones on the right and widens the plot and the memos.
void TForm1::construit_controles() {
    // Left column of buttons.
    Button_parametres = cree<QPushButton>(this, "Button_parametres", 8, 6, 134, 28);
    Button_parametres->setText(QStringLiteral("Paramètres"));
    Button_parametres->setFont(police(14, false, true));
    Button_enreg_param = cree<QPushButton>(this, "Button_enreg_param", 8, 38, 134, 28);
    Button_enreg_param->setText(QStringLiteral("save paramètres"));
    Button_enreg_param->setFont(police(14, false, true));
    Button_enreg_param->setToolTip(
        QStringLiteral("enregistre les modifications dans le fichier des paramètres"));
    Button_aide = cree<QPushButton>(this, "Button_aide", 8, 72, 36, 28);
    Button_aide->setText(QStringLiteral("?"));
    Button_aide->setFont(police(16, true));
    CheckBox_demo = cree<QCheckBox>(this, "CheckBox_demo", 54, 72, 80, 28);
    CheckBox_demo->setText(QStringLiteral("démo"));
    CheckBox_demo->setFont(police(15));
    CheckBox_demo->setToolTip(QStringLiteral("y = A0.exp(-(t-t0)^2/(a.t+b))"));
    // Demo mode is on by default until applique_reglages sets it from the settings.
    CheckBox_demo->setChecked(true);

    // A disabled button must look disabled: the red is for the enabled state only.
    const QString rouge_gras =
        QStringLiteral("QPushButton { color: rgb(200, 0, 0); font-weight: bold; }"
                       "QPushButton:disabled { color: rgb(150, 150, 150); font-weight: normal; }");
    // The same style sheet is used for the test and start buttons, so both turn red and bold only
    // while they are enabled.
    Button_test_com = cree<QPushButton>(this, "Button_test_com", 8, 108, 134, 36);
    Button_test_com->setText(QStringLiteral("test COM"));
    Button_test_com->setFont(police(15));
    Button_test_com->setStyleSheet(rouge_gras);
    Button_test_com->setToolTip(QStringLiteral("bouton de test initial et d'arrêt du test  "));
    Button_START = cree<QPushButton>(this, "Button_START", 8, 150, 134, 36);
    Button_START->setText(QStringLiteral("Start (base)"));
    Button_START->setFont(police(15));
    Button_START->setStyleSheet(rouge_gras);
    Button_START->setToolTip(QStringLiteral("  acquisition de la ligne de base  "));
    Button_stop = cree<QPushButton>(this, "Button_stop", 8, 192, 134, 36);
    Button_stop->setText(QStringLiteral("Stop + save"));
    Button_stop->setFont(police(15));
    Button_stop->setToolTip(QStringLiteral("arrêt de l'acquisition et enregistrement"));
    // Stop starts disabled: there is no acquisition to stop yet.
    Button_stop->setEnabled(false);
    Button_exit_ = cree<QPushButton>(this, "Button_exit_", 8, 234, 134, 36);
    Button_exit_->setText(QStringLiteral("exit + save"));
    Button_exit_->setFont(police(15));
    Button_exit_->setToolTip(QStringLiteral("sortie avec enregistrement (F12)"));
    Button_open_file = cree<QPushButton>(this, "Button_open_file", 146, 234, 56, 36);
    Button_open_file->setText(QStringLiteral("open"));
    Button_open_file->setFont(police(14));
    Button1 = cree<QPushButton>(this, "Button1", 8, 278, 134, 28);
    Button1->setText(QStringLiteral("Graphiques associés"));
    Button1->setFont(police(11));
    Button1->setToolTip(QStringLiteral("si 3 sondes connectées "));
    Button_rapport = cree<QPushButton>(this, "Button_rapport", 146, 278, 56, 28);
    Button_rapport->setText(QStringLiteral("rapport"));
    Button_rapport->setFont(police(11));
    Button_rapport->setToolTip(
        QStringLiteral("rapport de terrain en PDF à côté du dernier fichier enregistré"));
    // The report button is the only one connected here; the other controls are wired in
    // connecte_controles at the end of this method.
    connect(Button_rapport, &QPushButton::clicked, this, [this] { Button_rapportClick(); });

    // Top row: instrument, working folder, prefix.
    Label_multimetre =
        etiquette(this, "Label_multimetre", QStringLiteral("DEMO"), 145, 2, 270, 36, 27);
    // Replaces the regular font given by etiquette with a bold one of the same size.
    Label_multimetre->setFont(police(27, true));
    // Empty until initialise_acquisition copies the working folder from the settings into it.
    Edit_repertoire = cree<QLineEdit>(this, "Edit_repertoire", 420, 8, 400, 28);
    Edit_repertoire->setFont(police(13));
    // Where the files go while no working folder is chosen.
    Edit_repertoire->setPlaceholderText(QDir::toNativeSeparators(
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)));
    // The reminder panel Panel2 is placed against this button's right edge in the constructor.
    SpeedButton_choix_rep = cree<QToolButton>(this, "SpeedButton_choix_rep", 822, 8, 40, 28);
    SpeedButton_choix_rep->setText(QStringLiteral("./.."));
    Label16 = etiquette(this, "Label16", QStringLiteral("nom"), 872, 12, 40, 22, 14);
    Edit_Prefixe = cree<QLineEdit>(this, "Edit_Prefixe", 912, 4, 230, 34);
    Edit_Prefixe->setFont(police(20));
    // The default prefix, replaced by the settings' prefix in applique_reglages.
    Edit_Prefixe->setText(QStringLiteral("Forage1"));
    Edit_Prefixe->setToolTip(QStringLiteral("PEUT ÊTRE CHANGÉ EN COURS DE LECTURE  "));
    CheckBox_date_heure = cree<QCheckBox>(this, "CheckBox_date_heure", 1148, 8, 130, 28);
    CheckBox_date_heure->setText(QStringLiteral("+ date/heure"));
    CheckBox_date_heure->setFont(police(13));
    CheckBox_date_heure->setToolTip(QStringLiteral("date et heure en début de nom"));
    // Checked by default; applique_reglages sets it from date_heure_nom.
    CheckBox_date_heure->setChecked(true);

    // Large values and tracer results.
    Label_grand1 =
        etiquette(this, "Label_grand1", QStringLiteral("grandeur 1"), 145, 44, 300, 22, 16);
    Label_val_grand1 =
        etiquette(this, "Label_val_grand1", QStringLiteral("----"), 145, 64, 330, 44, 33);
    // Both value labels are 330 pixels wide with bold 33-pixel text, for a large live reading.
    Label_val_grand1->setFont(police(33, true));
    Label_multiple_initial =
        etiquette(this, "Label_multiple_initial", QString(), 480, 74, 70, 24, 16);
    Label_multiple_courant =
        etiquette(this, "Label_multiple_courant", QString(), 552, 74, 40, 24, 16);
    Label_grand2 =
        etiquette(this, "Label_grand2", QStringLiteral("grandeur 2"), 145, 110, 300, 22, 16);
    Label_val_grand2 =
        etiquette(this, "Label_val_grand2", QStringLiteral("----"), 145, 130, 330, 44, 33);
    Label_val_grand2->setFont(police(33, true));
    Label19 = etiquette(this, "Label19", QStringLiteral("heure PC"), 480, 120, 120, 20, 13);
    Label_heure = etiquette(this, "Label_heure", QString(), 480, 140, 210, 24, 15);
    Label15 = etiquette(this, "Label15", QStringLiteral("durée traçage"), 480, 166, 120, 20, 13);
    Label_tracage = etiquette(this, "Label_tracage", QStringLiteral("---"), 480, 184, 210, 26, 18);
    // 1480 pixels wide, so the base line and its "aire" figure can run almost across the whole
    // window.
    Label_zero = etiquette(this, "Label_zero", QStringLiteral("base = "), 205, 213, 1480, 30, 24);
    // Field sheets compare with these two labels as they always read; the hints say what the
    // "aire" figure is, since it is read as µS/cm.s beside the true integral.
    Label_zero->setToolTip(QStringLiteral(
        " avant le traçage, Hmax et pendant (Hmax-Hbase)  \n"
        "aire[…]x<facteur> = intégrale de (C - C0) dt en unité.s × 36000/86400 × le facteur "
        "d'aire des paramètres : ce n'est pas l'intégrale en µS/cm.s, donnée par le résultat du "
        "traçage (∫(C−C0)dt)"));
    // The running height above the base; Label_bilan is placed after this label's text by
    // FormResize.
    Label_hauteur = etiquette(this, "Label_hauteur", QString(), 205, 244, 900, 30, 24);
    Label_hauteur->setToolTip(
        QStringLiteral("moyenne des 60 dernières valeurs  - la ligne de base \n"
                       "(l'excès actuel du résultat du traçage est la moyenne de la courbe sur "
                       "les derniers 5 % du temps depuis t0)"));
    // Right of the height label, on its two text lines (placed by FormResize).
    Label_bilan = etiquette(this, "Label_bilan", QString(), 760, 243, 900, 36, 13);
    // Left-aligned and vertically centred, so its two text lines sit beside the height label.
    Label_bilan->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Label_bilan->setToolTip(QStringLiteral(
        "débit par dilution : Q = M / (k . intégrale de (C - C0) dt), M la masse de sel et k le "
        "facteur des paramètres ; provisoire tant que l'excès actuel dépasse 2 % du pic"));
    // Bold 27-pixel count of points, reset to "n = 0" on creation.
    Label_n = etiquette(this, "Label_n", QStringLiteral("n = 0"), 205, 278, 260, 34, 27);
    Label_n->setFont(police(27, true));
    // Red warnings kept hidden until the report fills them; their size is refitted through
    // etiquette_changee.
    Label7 = etiquette(this, "Label7", QString(), 470, 278, 300, 20, 14);
    Label7->setStyleSheet(QStringLiteral("color: rgb(200, 0, 0);"));
    Label7->hide();
    Label_rejets = etiquette(this, "Label_rejets", QString(), 470, 298, 220, 18, 13);
    Label_rejets->setStyleSheet(QStringLiteral("color: rgb(200, 0, 0);"));
    Label_rejets->setToolTip(QStringLiteral("lignes du multimètre illisibles : voir le journal"));
    Label_rejets->hide();

    // Axis fields of both quantities.
    Label17 = etiquette(this, "Label17", QStringLiteral("max Y"), 700, 46, 80, 22, 14);
    // Both axis fields of a quantity start from 1000 and 400; initialise_acquisition converts
    // their text into y_max and y_min.
    Edit_max_y1 = cree<QLineEdit>(this, "Edit_max_y1", 782, 44, 90, 26);
    Edit_max_y1->setText(QStringLiteral("1000"));
    Edit_max_y1->setToolTip(QStringLiteral("double clik = liste de choix"));
    Label2 = etiquette(this, "Label2", QStringLiteral("min Y"), 700, 76, 80, 22, 14);
    Edit_min_y1 = cree<QLineEdit>(this, "Edit_min_y1", 782, 74, 90, 26);
    Edit_min_y1->setText(QStringLiteral("400"));
    Edit_min_y1->setToolTip(QStringLiteral("double clik = liste de choix"));
    Label_graduation_y1 =
        etiquette(this, "Label_graduation_y1", QStringLiteral("graduation"), 700, 106, 80, 22, 14);
    Edit_y1_graduation = cree<QLineEdit>(this, "Edit_y1_graduation", 782, 104, 90, 26);
    Edit_y1_graduation->setText(QStringLiteral("200"));
    Label1 = etiquette(this, "Label1", QStringLiteral("max Y"), 874, 46, 70, 22, 12);
    Edit_max_y2 = cree<QLineEdit>(this, "Edit_max_y2", 946, 44, 90, 26);
    Edit_max_y2->setText(QStringLiteral("1000"));
    Label3 = etiquette(this, "Label3", QStringLiteral("min Y"), 874, 76, 70, 22, 12);
    Edit_min_y2 = cree<QLineEdit>(this, "Edit_min_y2", 946, 74, 90, 26);
    Edit_min_y2->setText(QStringLiteral("400"));
    Label6 = etiquette(this, "Label6", QStringLiteral("graduation"), 874, 106, 70, 22, 12);
    Edit_y2_graduation = cree<QLineEdit>(this, "Edit_y2_graduation", 946, 104, 90, 26);
    Edit_y2_graduation->setText(QStringLiteral("200"));
    // Quantity 2's captions are purple, to set them apart from quantity 1's.
    for (QLabel* l : {Label1, Label3, Label6})
        l->setStyleSheet(QStringLiteral("color: rgb(128, 0, 128);"));
    // Quantity 2's axis controls start hidden, like its title on the plot.
    for (QWidget* w : std::initializer_list<QWidget*>{Label1, Label3, Label6, Edit_max_y2,
                                                      Edit_min_y2, Edit_y2_graduation})
        w->hide();
    // All six axis fields share the font, and they share the filter that screens their keys and
    // applies a value when the field loses focus.
    for (QLineEdit* e : {Edit_max_y1, Edit_min_y1, Edit_y1_graduation, Edit_max_y2, Edit_min_y2,
                         Edit_y2_graduation}) {
        e->setFont(police(14));
        e->installEventFilter(this);
    }
    // The read-extreme labels of both quantities occupy the same places and all start hidden, so
    // at most the ones shown at a time are visible.
    Label_y1_max_lu =
        etiquette(this, "Label_y1_max_lu", QStringLiteral("max lu"), 1040, 46, 80, 20);
    Label_y1_min_lu =
        etiquette(this, "Label_y1_min_lu", QStringLiteral("min lu"), 1040, 76, 80, 20);
    Label_y2_max_lu =
        etiquette(this, "Label_y2_max_lu", QStringLiteral("max lu"), 1040, 46, 80, 20);
    Label_y2_min_lu =
        etiquette(this, "Label_y2_min_lu", QStringLiteral("min lu"), 1040, 76, 80, 20);
    for (QLabel* l : {Label_y1_max_lu, Label_y1_min_lu, Label_y2_max_lu, Label_y2_min_lu})
        l->hide();

    // The F4 and F5 captions beside the zoom and contrast buttons name their keyboard shortcuts.
    Button_zoom = cree<QPushButton>(this, "Button_zoom", 700, 138, 110, 30);
    Button_zoom->setText(QStringLiteral("ZOOM"));
    Button_zoom->setToolTip(QStringLiteral("   ZOOM de x1  x2  x3      "));
    Label10 = etiquette(this, "Label10", QStringLiteral("F4"), 816, 143, 30, 20, 14);
    Button_contraste = cree<QPushButton>(this, "Button_contraste", 700, 172, 110, 30);
    Button_contraste->setText(QStringLiteral("CONTRASTE"));
    Button_contraste->setToolTip(QStringLiteral("bascule entre 3 modes d'affichage"));
    Label12 = etiquette(this, "Label12", QStringLiteral("F5"), 816, 177, 30, 20, 14);
    CheckBox_y2 = cree<QCheckBox>(this, "CheckBox_y2", 860, 138, 170, 28);
    CheckBox_y2->setText(QStringLiteral("grandeur 2"));
    CheckBox_y2->setFont(police(14));
    CheckBox_y2->setToolTip(QStringLiteral("  affiche en plus le graphique de cette grandeur "));
    CheckBox_af_integrale = cree<QCheckBox>(this, "CheckBox_af_integrale", 860, 172, 170, 28);
    CheckBox_af_integrale->setText(QStringLiteral("intégrale"));
    CheckBox_af_integrale->setFont(police(14));
    // The integral is drawn by default; retrace_courbes passes this state to the tracer.
    CheckBox_af_integrale->setChecked(true);
    SpeedButton_annuler_couleur =
        cree<QToolButton>(this, "SpeedButton_annuler_couleur", 1036, 138, 110, 28);
    SpeedButton_annuler_couleur->setText(QStringLiteral("annuler couleurs"));
    SpeedButton_annuler_couleur->setToolTip(QStringLiteral(
        "au début, les couleurs de fonds peuvent être mofifiées par un double clik"));
    // Hidden until a background colour is picked by double click (see mouseDoubleClickEvent).
    SpeedButton_annuler_couleur->hide();

    Label11 = etiquette(this, "Label11", QStringLiteral("dernière sauvegarde => "), 700, 298, 158,
                        18, 12);
    Label11->setToolTip(QStringLiteral("fichier"));
    // The path of the last saved file is shown here, across the remaining width.
    Label22 = etiquette(this, "Label22", QStringLiteral("-/-"), 860, 298, 820, 18, 12);
    // After the text of the height label, clear of the two rows above the plot.
    Label_echec_sauvegarde =
        etiquette(this, "Label_echec_sauvegarde", QString(), 820, 250, 865, 22, 12);
    // Red text, hidden until a save fails.
    Label_echec_sauvegarde->setStyleSheet(QStringLiteral("color: rgb(200, 0, 0);"));
    Label_echec_sauvegarde->hide();
    // Bold red link warning at the right end of the count row, hidden while the port answers.
    Label_liaison = etiquette(this, "Label_liaison", QString(), 1265, 276, 420, 20, 13);
    Label_liaison->setStyleSheet(QStringLiteral("color: rgb(200, 0, 0);"));
    Label_liaison->setFont(police(13, true));
    Label_liaison->setToolTip(
        QStringLiteral("le port du multimètre est rouvert chaque seconde ; les mesures reprennent "
                       "dès son retour"));
    Label_liaison->hide();
    // Raised to the top of its siblings, so it is drawn over any sibling that overlaps it.
    Label_n->raise();

    // Right: decoded lines and the hidden journal.
    Label20 = etiquette(this, "Label20",
                        QStringLiteral("n   heurePC  durée traçage  G1  G2   multimètre          "),
                        1150, 46, 520, 16, 11);
    // The decoded lines are not wrapped: each instrument line stays on one row under the column
    // header Label20.
    Memo2 = cree<QPlainTextEdit>(this, "Memo2", 1150, 62, 526, 124);
    Memo2->setReadOnly(true);
    Memo2->setFont(police(9));
    Memo2->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo2->setToolTip(QStringLiteral("lignes décodées du multimètre"));
    // Same place as Memo2 but hidden, so only Memo2 shows; its geometry is still kept up to date
    // by FormResize.
    Memo1 = cree<QPlainTextEdit>(this, "Memo1", 1150, 62, 526, 124);
    Memo1->setReadOnly(true);
    Memo1->hide();
    Label_config =
        etiquette(this, "Label_config", QStringLiteral("configuration COMx  Bauds parité stop bit"),
                  1150, 188, 520, 20, 12);

    // The frame, logo and caption form the header block that FormResize pins to the right edge or
    // hides.
    Bevel1 = cree<QFrame>(this, "Bevel1", 1290, 2, 400, 40);
    Bevel1->setFrameShape(QFrame::StyledPanel);
    Image_logo = cree<QLabel>(this, "Image_logo", 1646, 4, 36, 36);
    Image_logo->setPixmap(dessine_logo(36));
    Label_auteur =
        etiquette(this, "Label_auteur", QStringLiteral("Probelog — essais de traçage en forage"),
                  1298, 12, 344, 20, 13);
    Label_auteur->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    // The height set here is fixed at 250 and the x position is replaced in the constructor.
    Panel2 = cree<QFrame>(this, "Panel2", 863, 40, 140, 250);
    Panel2->setAutoFillBackground(true);
    Panel2->setStyleSheet(QStringLiteral("QFrame#Panel2 { background: rgb(255, 255, 160); }"));
    Label18 = cree<QLabel>(Panel2, "Label18", 0, 0, 140, 250);
    Label18->setFont(police(16, true));
    // The reminder stands beside the folder button while no working folder is set (see
    // applique_reglages), until a folder is chosen or a run starts.
    Panel2->hide();

    // The plot panel, question panel and pulse are built after the top controls and before the
    // list and timer.
    construit_panneau_courbes();
    construit_panneau_question();
    construit_pouls();

    // The choice list for the axis fields starts hidden; it shows on a double click of one of
    // them.
    ListBox1 = cree<QListWidget>(this, "ListBox1", 872, 216, 120, 450);
    ListBox1->setToolTip(QStringLiteral("double clik pour  valider"));
    ListBox1->hide();

    // Created with a 90-second interval and not started here; applique_reglages replaces the
    // interval with the setting's period.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(90000);

    // Built last among the widgets, so the filter loop that follows reaches the folder panel's
    // controls too.
    construit_panneau_repertoire();
    // Controls are connected once every widget exists.
    connecte_controles();
    // Every control of the window reports its released keys to the window (key preview).
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

void TForm1::construit_panneau_courbes() {
    // With the window 754 pixels high, the plot panel starts at y = 320 and is 399 pixels high;
    // FormResize then runs it to the bottom edge.
    Panel1 = cree<QFrame>(this, "Panel1", 0, 320, 1696, 754 - 320 - 35);
    Panel1->setFrameShape(QFrame::NoFrame);
    // The bitmap widget fills its panel, and the panel's resize logic keeps it that way.
    ImageA = cree<TVue_image>(Panel1, "ImageA", 0, 0, Panel1->width(), Panel1->height());
    Label_grandeur1 =
        etiquette(Panel1, "Label_grandeur1", QStringLiteral("grandeur 1"), 0, 2, 420, 24, 18);
    Label_grandeur2 =
        etiquette(Panel1, "Label_grandeur2", QStringLiteral("grandeur 2"), 0, 0, 420, 24, 18);
    Label_grandeur2->hide();
    // The titles let mouse events through, so clicks and double clicks over them reach the plot
    // underneath.
    for (QLabel* l : {Label_grandeur1, Label_grandeur2})
        l->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The message panel is a child of the plot panel; place_panneau_message docks it at the bottom
    // and shrinks the plot above it.
    Panel_message = cree<QFrame>(Panel1, "Panel_message", 300, 40, 900, 120);
    Panel_message->setAutoFillBackground(true);
    Panel_message->setStyleSheet(
        QStringLiteral("QFrame#Panel_message { background: yellow; border: 1px solid gray; }"));
    // Word wrap lets heightForWidth give the height the text needs at a given width, which
    // place_panneau_message relies on.
    Label21 = cree<QLabel>(Panel_message, "Label21", 8, 4, 884, 112);
    Label21->setFont(police(14));
    Label21->setWordWrap(true);
    Label21->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Panel_message->hide();
    // Why nothing decodes: over the top of the empty plot, gone with the first point.
    auto* diagnostic = Label_diagnostic =
        cree<QLabel>(Panel1, "Label_diagnostic", 60, 30, 1100, 72);
    // The diagnostic label floats at the top left of the empty plot, with margin and border, until
    // it is hidden.
    diagnostic->setFont(police(14));
    diagnostic->setWordWrap(true);
    diagnostic->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    diagnostic->setMargin(4);
    diagnostic->setStyleSheet(QStringLiteral("QLabel { background: rgb(255, 228, 196); color: "
                                             "rgb(150, 0, 0); border: 1px solid gray; }"));
    diagnostic->hide();
    // A hidden scratch text box inside the plot panel.
    Memo3 = cree<QPlainTextEdit>(Panel1, "Memo3", 10, 10, 300, 100);
    Memo3->hide();
}

void TForm1::construit_panneau_question() {
    // The question panel floats over the axis area at x = 700 and starts hidden.
    Panel_question = cree<QFrame>(this, "Panel_question", 700, 40, 641, 170);
    Panel_question->setFrameShape(QFrame::Panel);
    Panel_question->setFrameShadow(QFrame::Raised);
    Panel_question->setAutoFillBackground(true);
    SpeedButton_question =
        cree<QToolButton>(Panel_question, "SpeedButton_question", 20, 18, 180, 36);
    SpeedButton_question->setText(QStringLiteral("question"));
    SpeedButton_question->setFont(police(18, true));
    SpeedButton_annuler =
        cree<QToolButton>(Panel_question, "SpeedButton_annuler", 214, 18, 120, 36);
    SpeedButton_annuler->setText(QStringLiteral("annuler"));
    SpeedButton_annuler->setFont(police(18));
    // 641 - 34 = 607, so the 28-pixel close button ends at 635, 6 pixels inside the panel's right
    // edge.
    SpeedButton_croix_close =
        cree<QToolButton>(Panel_question, "SpeedButton_croix_close", 641 - 34, 4, 28, 24);
    SpeedButton_croix_close->setText(QStringLiteral("X"));
    Button_go = cree<QPushButton>(Panel_question, "Button_go", 20, 58, 340, 44);
    // The go button shows a time, starting at 00:00:00.
    Button_go->setText(QStringLiteral("00:00:00"));
    Button_go->setFont(police(22, true));
    Button_go->setToolTip(
        QStringLiteral("message affiché pour lancer le traçage proprement dit  "));
    // The message fills the width of the panel less 16 pixels on each side (641 - 32 = 609).
    Label_mess = cree<QLabel>(Panel_question, "Label_mess", 16, 104, 641 - 32, 64);
    Label_mess->setFont(police(17));
    Label_mess->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Panel_question->hide();
}

// Runs in the constructor, before relie_fenetres, so form3 is still null there and the graph reset
// is skipped.
void TForm1::initialise_acquisition() {
    // 1. Counters and t0.
    reinitialise_acquisition(programme.stock, programme.etat);
    // The four charts start empty too: a new test is not drawn over the previous one.
    if (form3) form3->vide_graphes();
    // 2. Axis limits from the fields.
    auto lit = [&](QLineEdit* e) {
        // An axis field whose text does not convert gives 0.0 instead of an error.
        try {
            return en_reel(vers_1252(e->text()));
        } catch (const ErreurConversion&) {
            return 0.0;
        }
    };
    // Quantity 2's limits are read even while its fields are hidden.
    programme.multimetre_actif.y_max[1] = lit(Edit_max_y1);
    programme.multimetre_actif.y_min[1] = lit(Edit_min_y1);
    programme.multimetre_actif.y_max[2] = lit(Edit_max_y2);
    programme.multimetre_actif.y_min[2] = lit(Edit_min_y2);
    // 3. The working folder.
    Edit_repertoire->setText(programme.reglages.repertoire_travail);
    // The tooltip repeats the folder path with padding, for paths longer than the field.
    Edit_repertoire->setToolTip(QStringLiteral("   ") + programme.reglages.repertoire_travail +
                                QStringLiteral("    "));
    // 4. Graduation of quantity 1.
    programme.multimetre_actif.y_graduation[1] = 100;
    // 5. The memos of this window (the lines held back for them were before).
    rapport_fenetres->affiche_en_attente();
    // Both memos and the shared list of decoded lines are emptied together.
    Memo1->clear();
    Memo2->clear();
    programme.lignes.principales.clear();
    // The generation count goes up each time the list is emptied.
    ++programme.lignes.generation;
    // 6. The active instrument's row.
    programme.multimetre_actif.ligne = 1;
    // The table's active row and the instrument's row are both reset to 1.
    programme.tableau.ligne_active = 1;
    // 7. The plot shows the background only.
    ImageA->image.fill(en_qcolor(programme.reglages.couleur_fond));
    // The plot is filled with the background colour and repainted, with no curve.
    ImageA->update();
    // 8. The question panel's normal colour.
    couleur_panneau_question = rgb(85, 240, 182);
    // The question panel's background is applied through its palette; the panel has
    // autoFillBackground set, so the colour is painted.
    QPalette pq = Panel_question->palette();
    pq.setColor(QPalette::Window, en_qcolor(couleur_panneau_question));
    Panel_question->setPalette(pq);
    // 9. Nothing saved, table as on disk.
    programme.tableau_modifie = false;
    // The count of saved records goes back to zero for the new run.
    programme.enregistrement.nb_enreg_sauves = 0;
    // 11. Widths follow the window.
    Memo1->resize(width() - Memo1->x() - 20, Memo1->height());
    // Each memo stretches to 20 pixels from the right edge: at 1696 wide, Memo2 is 1696 - 1150 -
    // 20 = 526 wide.
    Memo2->resize(width() - Memo2->x() - 20, Memo2->height());
    // With Panel1 at x = 0, a 1696-wide window gives 1681; FormResize later widens it to the full
    // width.
    Panel1->resize(width() - 2 * Panel1->x() - 15, Panel1->height());
    // 14. Periodic save state and the window colour of display mode 0.
    programme.enregistrement.sauvegarde_auto_en_cours = false;
    // The current window colour is taken as the colour of display mode 0.
    couleur_fenetre_normale = couleur_fenetre;
    Label_rejets->hide();
    // No flow result is shown for a new run.
    Label_bilan->clear();
}

void TForm1::applique_couleur_fenetre(TCouleur couleur) {
    // The colour is kept in couleur_fenetre, which the double-click dialog uses as its starting
    // colour. autoFillBackground, set in the constructor, makes the palette colour paint.
    couleur_fenetre = couleur;
    QPalette p = palette();
    p.setColor(QPalette::Window, en_qcolor(couleur));
    setPalette(p);
}

// A null control is ignored. Both WindowText and ButtonText are set, so labels as well as check
// boxes and buttons follow the colour.
void TForm1::couleur_police(QWidget* controle, TCouleur couleur) {
    if (!controle) return;
    QPalette p = controle->palette();
    p.setColor(QPalette::WindowText, en_qcolor(couleur));
    p.setColor(QPalette::ButtonText, en_qcolor(couleur));
    controle->setPalette(p);
}

void TForm1::applique_reglages() {
    const TReglages& r = programme.reglages;
    // The controls are set from the settings, so a settings load replaces the defaults given in
    // construit_controles.
    CheckBox_demo->setChecked(r.mode_demo);
    Label_multimetre->setText(r.mode_demo ? QStringLiteral("DEMO") : depuis_1252(r.nom_multimetre));
    Edit_Prefixe->setText(depuis_1252(r.prefixe));
    CheckBox_date_heure->setChecked(r.date_heure_nom);
    charge_repertoire();
    // The folder reminder shows while the working folder is blank or whitespace, or names a folder
    // that does not exist.
    Panel2->setVisible(r.repertoire_travail.trimmed().isEmpty() ||
                       !QDir(r.repertoire_travail).exists());
    applique_couleur_fenetre(r.couleur_fenetre);
    // The normal window and background colours are set from the settings, and display mode goes
    // back to 0 to match.
    couleur_fenetre_normale = r.couleur_fenetre;
    couleur_fond_normale = r.couleur_fond;
    mode_contraste_ = 0;
    // The periodic save interval follows sos_mn, through the same parsing as periode_sauvegarde.
    Timer1->setInterval(periode_sauvegarde_ms(r.sos_mn));
    // Redrawn last, so the plot uses the new background colour.
    retrace_courbes();
}

// Fills the displays from the active instrument: column index 0 of the active table row is
// quantity 1 and index 1 is quantity 2.
void TForm1::actualise_affichage_multimetre() {
    const TMultimetre& m = programme.multimetre_actif;
    const TTableau_multimetres& t = programme.tableau;
    const TCouleur c1 = m.couleur[1], c2 = m.couleur[2];
    // In demo mode the caption is always DEMO, whatever the table holds.
    if (!programme.reglages.mode_demo)
        Label_multimetre->setText(depuis_1252(t.lit_cellule_active("multim\xE8tre", 0)));
    else
        Label_multimetre->setText(QStringLiteral("DEMO"));
    Label_grandeur1->setText(depuis_1252(m.grandeur[1]));
    couleur_police(Label_grandeur1, c1);
    Label_grand1->setText(depuis_1252(m.grandeur[1]));
    Label_grand2->setText(depuis_1252(m.grandeur[2]));
    // Only quantity 1's max and min go through garde_nombre before being shown; quantity 2's cells
    // are shown as read.
    QByteArray max1 = t.lit_cellule_active("max", 0), min1 = t.lit_cellule_active("min", 0);
    garde_nombre(max1);
    garde_nombre(min1);
    Edit_max_y1->setText(depuis_1252(max1));
    Edit_min_y1->setText(depuis_1252(min1));
    Edit_y1_graduation->setText(depuis_1252(t.lit_cellule_active("graduation", 0)));
    // Every display of quantity 1 takes its colour, and those of quantity 2 take the second
    // colour.
    for (QWidget* w : std::initializer_list<QWidget*>{
             Label_grand1, Label_hauteur, Label_zero, Label_bilan, CheckBox_af_integrale,
             Label_val_grand1, Label_multiple_initial, Label_multiple_courant})
        couleur_police(w, c1);
    for (QWidget* w :
         std::initializer_list<QWidget*>{Label_grand2, Label_grandeur2, Label_val_grand2})
        couleur_police(w, c2);
    Label_grandeur2->setText(depuis_1252(t.lit_cellule_active("grandeur", 1)));
    // Quantity 2's plot title follows the check box.
    Label_grandeur2->setVisible(CheckBox_y2->isChecked());
    Edit_max_y2->setText(depuis_1252(t.lit_cellule_active("max", 1)));
    Edit_min_y2->setText(depuis_1252(t.lit_cellule_active("min", 1)));
    Edit_y2_graduation->setText(depuis_1252(t.lit_cellule_active("graduation", 1)));
    couleur_police(CheckBox_y2, c2);
    // With an empty second quantity name, the check box keeps its generic label.
    CheckBox_y2->setText(depuis_1252(m.grandeur[2]).isEmpty() ? QStringLiteral("grandeur 2")
                                                              : depuis_1252(m.grandeur[2]));
    Label_config->setText(depuis_1252(programme.config_com));
}

void TForm1::retrace_courbes() {
    // Returns at once when the widget does not exist yet or has zero size, so nothing is drawn on
    // an empty bitmap.
    if (!ImageA || ImageA->size().isEmpty()) return;
    // The bitmap is adjusted to the widget's size before drawing.
    ajuste_surface(ImageA->image, ImageA->width(), ImageA->height());
    TOptions_trace options;
    options.grandeur2 = CheckBox_y2->isChecked();
    options.integrale = CheckBox_af_integrale->isChecked();
    options.couleur_fond = programme.reglages.couleur_fond;
    ::retrace_courbes(ImageA->image, programme, options);
    ImageA->update();
}

// ---- activation, resize, close, keys, double click ----

void TForm1::showEvent(QShowEvent* e) {
    // The first show posts FormActivate through a zero-delay timer, so it runs after the window
    // has finished showing.
    QWidget::showEvent(e);
    if (premiere_activation) QTimer::singleShot(0, this, [this] { FormActivate(); });
}

// Later activations call FormActivate directly; the first one is left to showEvent, so it never
// runs twice.
void TForm1::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && !premiere_activation)
        FormActivate();
}

void TForm1::FormActivate() {
    // Without a screen, a 1920 by 1080 area is assumed.
    const QRect ecran = screen() ? screen()->availableGeometry() : QRect(0, 0, 1920, 1080);
    // Never wider or taller than the screen: on a field laptop (1366x768, 1280x720) the whole
    // top band stays in view and the plot takes the rest.
    const QMargins bords = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    // The minimum size is capped to the screen less the frame and 1 pixel. On a 1366-wide screen
    // with 8-pixel side frames, the width is at most min(largeur_minimale, 1349); the height is at
    // most 560.
    setMinimumSize(std::min(largeur_minimale, ecran.width() - bords.left() - bords.right() - 1),
                   std::min(560, ecran.height() - bords.top() - bords.bottom() - 1));
    // 1. Maximised when it was at the last run.
    if (premiere_activation && programme.reglages.fenetre_maximale) showMaximized();
    // 2.
    CheckBox_demo->setVisible(true);
    // 3. At least the screen width less 300 pixels, centred.
    if (!isMaximized()) {
        // A window that is not maximised is at least the screen width less 300: 1620 on a
        // 1920-wide screen.
        if (width() < ecran.width() - 300) resize(ecran.width() - 300, height());
        const QMargins cadre = windowHandle() ? windowHandle()->frameMargins() : QMargins();
        // The largest client size that keeps the frame on screen. It is applied only when the
        // window exceeds it.
        const int largeur_max = ecran.width() - cadre.left() - cadre.right();
        const int hauteur_max = ecran.height() - cadre.top() - cadre.bottom();
        if (width() > largeur_max || height() > hauteur_max)
            resize(std::min(width(), largeur_max), std::min(height(), hauteur_max));
        // Centred with the frame included; max(0, …) keeps the top-left corner on screen when the
        // window is larger than the screen.
        move(ecran.x() + std::max(0, (ecran.width() - frameGeometry().width()) / 2),
             ecran.y() + std::max(0, (ecran.height() - frameGeometry().height()) / 2));
    }
    // 4. First activation: the folder panel, then the record files' decimal sign against the
    // PC's.
    if (premiere_activation) SpeedButton_choix_repClick();
    // The decimal-sign check runs once, on the first activation. A setting of 0 stands for the
    // comma and 1 for the point, as the texts show.
    if (premiere_activation) {
        const int signe_fichier = programme.reglages.signe_decimal_fichier;
        const char signe_pc = regional::signe_decimal();
        // Only a mismatch asks: file set to comma on a point PC, or set to point on a comma PC.
        // Any other value of the setting is never questioned.
        if ((signe_fichier == 0 && signe_pc == '.') || (signe_fichier == 1 && signe_pc == ',')) {
            const QString actuel =
                signe_fichier == 0 ? QStringLiteral("virgule") : QStringLiteral("point");
            const QString autre =
                signe_fichier == 0 ? QStringLiteral("point") : QStringLiteral("virgule");
            const QString question =
                QStringLiteral(" Le signe décimal du fichier de sortie (") + actuel +
                QStringLiteral(")\n\n n'est pas en phase avec celui de l'ordinateur (") + autre +
                QStringLiteral(")\n\n mettre le fichier en phase avec l'ordinateur (") +
                QLatin1Char(signe_pc) + QStringLiteral(")    ?");
            if (QMessageBox::question(this, QStringLiteral("Probelog"), question) ==
                QMessageBox::Yes) {
                // 1 - signe turns 0 into 1 and 1 into 0.
                programme.reglages.signe_decimal_fichier = 1 - signe_fichier;
                // The parameters window's radio group shows the new sign.
                if (form2)
                    (programme.reglages.signe_decimal_fichier == 1 ? form2->RadioButton_point
                                                                   : form2->RadioButton_virgule)
                        ->setChecked(true);
            } else if (form2) {
                // Its PC's sign stands out.
                form2->Label2->setStyleSheet(QStringLiteral("color: red;"));
            }
        }
    }
    // 5. First activation: a test that was interrupted is offered back, once the window shows.
    if (premiere_activation) QTimer::singleShot(0, this, [this] { propose_reprise_journaux(); });
    // Cleared last, so every first-activation test above saw true; from now on resizeEvent records
    // the maximised state.
    premiere_activation = false;
}

// Each resize may record the maximised setting, then re-lays out the window.
void TForm1::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // Remembered for the next run: maximised when as wide as the screen.
    const QRect ecran = screen() ? screen()->geometry() : QRect(0, 0, 1920, 1080);
    // Measured with the frame, as the window's outer width; the frame's margins come from the
    // platform window (the frame geometry may lag behind during a resize).
    const QMargins cadre = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    // Not before the first activation: the sizes of the creation and of the first showing would
    // overwrite the setting of the last run before it is read.
    if (!premiere_activation)
        programme.reglages.fenetre_maximale =
            isMaximized() || e->size().width() + cadre.left() + cadre.right() >= ecran.width();
    // The title is written again after each resize.
    setWindowTitle(QStringLiteral("Probelog  ") + QLatin1String(version_programme));
    FormResize();
    // The folder panel is repositioned only while it is visible.
    if (Panel_dir && Panel_dir->isVisible()) place_panneau_repertoire();
}

void TForm1::FormResize() {
    // Returns while the plot panel does not exist yet, since a resize can come before the controls
    // are built.
    if (!Panel1) return;
    // 1. The plot panel down to the bottom edge.
    // The plot runs to the bottom edge of the window (the 35 pixels of the Windows frame and
    // title bar are outside the client area here).
    Panel1->setGeometry(Panel1->x(), Panel1->y(), std::max(50, width() - 2 * Panel1->x()),
                        std::max(50, height() - Panel1->y()));
    // The bitmap widget fills the panel; place_panneau_message shrinks it again when the message
    // shows.
    ImageA->setGeometry(0, 0, Panel1->width(), Panel1->height());
    place_panneau_message();
    ajuste_messages();
    // Memo widths never go below zero on a narrow window.
    Memo1->resize(std::max(0, width() - Memo1->x() - 20), Memo1->height());
    Memo2->resize(std::max(0, width() - Memo2->x() - 20), Memo2->height());
    // The column header stays as wide as the memo it heads.
    Label20->resize(Memo2->width(), Label20->height());
    // 2. Visibility of the upper controls.
    TMesures_fenetre mesures;
    // calcule_disposition decides from these measures which upper controls are shown.
    mesures.largeur_fenetre = width();
    mesures.hauteur_fenetre = height();
    mesures.haut_panel1 = Panel1->y();
    mesures.largeur_memo2 = Memo2->width();
    mesures.gauche_edit_prefixe = Edit_Prefixe->x();
    mesures.largeur_edit_prefixe = Edit_Prefixe->width();
    const TDisposition_fenetre d = calcule_disposition(mesures);
    Memo2->setVisible(d.memo2_visible);
    Label20->setVisible(d.memo2_visible);
    // The author's caption stands right of the date box, never over it.
    const bool entete =
        d.entete_visible && width() - Bevel1->width() - 6 > CheckBox_date_heure->geometry().right();
    // The header is shown only when its frame starts right of the date box. The box ends at 1148 +
    // 130 - 1 = 1277: a 1696-wide window puts the frame at 1290 and shows it, while a 1400-wide
    // window gives 994 and hides it.
    for (QWidget* w : std::initializer_list<QWidget*>{Bevel1, Image_logo, Label_auteur})
        w->setVisible(entete);
    // The port configuration line shows only with the options.
    Label_config->setVisible(d.options_visibles);
    // The two check boxes are controls, and the caption of the save time goes with the time:
    // they stay while they fit in the window.
    for (QWidget* w : std::initializer_list<QWidget*>{CheckBox_date_heure, CheckBox_y2, Label11})
        w->setVisible(d.options_visibles || w->geometry().right() < width());
    // The prefix field and its caption are shown or hidden together.
    Edit_Prefixe->setVisible(d.prefixe_visible);
    Label16->setVisible(d.prefixe_visible);
    // Pinned to the right edge. At 1696 wide: frame at 1696 - 406 = 1290, logo at 1650, caption at
    // 1650 - 344 - 8 = 1298.
    Bevel1->move(width() - Bevel1->width() - 6, Bevel1->y());
    Image_logo->move(width() - Image_logo->width() - 10, Image_logo->y());
    Label_auteur->move(Image_logo->x() - Label_auteur->width() - 8, Label_auteur->y());
    // 4. The band titles.
    const TPosition_titres titres = position_titres(ImageA->width(), ImageA->height());
    // Title positions come from position_titres for the current plot size; quantity 2's title also
    // gets its height from there.
    Label_grandeur1->move(titres.gauche, Label_grandeur1->y());
    Label_grandeur2->move(titres.gauche, titres.haut_grandeur2);
    // The result line after the height label's text (a fixed width format), to the right edge.
    const int fin_hauteur = Label_hauteur->x() +
                            Label_hauteur->fontMetrics().horizontalAdvance(
                                QStringLiteral("(moy. des 60 der. val.) - base =  00000,0 ")) +
                            12;
    // The width never goes below zero.
    Label_bilan->setGeometry(fin_hauteur, Label_bilan->y(), std::max(0, width() - fin_hauteur - 6),
                             Label_bilan->height());
    // Whole on a narrow screen: the largest size at which its longest line fits, 10 pixels at
    // least.
    const QString ligne_la_plus_longue = QStringLiteral(
        "pic à t0+00:00:00   transit moyen t0+00:00:00   reste 100,0 % du pic   courbe complète");
    // Tries 13, 12, then 11 pixels and stops at the first size at which the line fits. If none
    // fits, the loop ends at 10, which is then used even if the line is still too wide.
    int pixels = 13;
    for (; pixels > 10; --pixels)
        if (QFontMetrics(police(pixels)).horizontalAdvance(ligne_la_plus_longue) <=
            Label_bilan->width())
            break;
    Label_bilan->setFont(police(pixels));
    // 3 and 5. The bitmap follows the control; redraw.
    retrace_courbes();
}

void TForm1::closeEvent(QCloseEvent* e) {
    // The title bar's close asks the exit question and waits for the answer: closing at once
    // would lose the decoded lines not yet saved.
    if (fermeture_autorisee) {
        // The close goes through only when fermeture_autorisee is set.
        e->accept();
        return;
    }
    // Otherwise the close event is refused and the exit button's handler runs, with its question.
    e->ignore();
    Button_exit_Click();
}

bool TForm1::eventFilter(QObject* objet, QEvent* e) {
    // The filter is installed on every child. Only axis fields, the message panel and its label,
    // and double clicks on fields are handled; everything else is passed on.
    if (e->type() == QEvent::KeyPress) {
        auto* champ = qobject_cast<QLineEdit*>(objet);
        // The field must both carry an axis name and be that same object, so another QLineEdit
        // with a matching name is left alone.
        if (champ && champ_axe(champ->objectName()) == champ) {
            auto* k = static_cast<QKeyEvent*>(e);
            const QString t = k->text();
            // Only a single printable character without Ctrl is screened; editing keys, shortcuts
            // and multi-character input pass through untouched.
            if (t.size() == 1 && t[0].unicode() >= 32 && !(k->modifiers() & Qt::ControlModifier)) {
                const QChar filtre = filtre_touche_chiffre(t[0]);
                // A null result from filtre_touche_chiffre swallows the key.
                if (filtre.isNull()) return true;
                // A different character is inserted in place of the typed one, and the original
                // key is consumed.
                if (filtre != t[0]) {
                    champ->insert(QString(filtre));
                    return true;
                }
            }
        }
    } else if (e->type() == QEvent::FocusOut) {
        // Only a field edited since its last apply is applied when it loses focus.
        if (auto* champ = qobject_cast<QLineEdit*>(objet);
            champ && champ_axe(champ->objectName()) == champ && champ->isModified()) {
            // Its message box, if any, opens once the focus event is over, not inside it.
            QMetaObject::invokeMethod(
                this, [this, champ = QPointer<QLineEdit>(champ)] { applique_axe(champ); },
                Qt::QueuedConnection);
        }
    } else if (objet == Panel_message && (e->type() == QEvent::Show || e->type() == QEvent::Hide)) {
        // The message panel's show and hide re-lay out the plot, whichever code changed its
        // visibility.
        place_panneau_message();
    } else if (e->type() == QEvent::MouseButtonRelease &&
               (objet == Panel_message || objet == Label21)) {
        // The warning says "click pour fermer cette fenêtre": a click anywhere on it closes it.
        Panel_message->hide();
        // The click is consumed, so it goes no further.
        return true;
    } else if (e->type() == QEvent::MouseButtonDblClick) {
        // Only the four max and min fields open their choice on a double click; the graduation
        // fields do not.
        auto* champ = qobject_cast<QLineEdit*>(objet);
        if (champ && (champ == Edit_max_y1 || champ == Edit_min_y1 || champ == Edit_max_y2 ||
                      champ == Edit_min_y2)) {
            double_clic_champ_axe(champ);
            return true;
        }
    }
    // Events not consumed above go to the base filter.
    return QWidget::eventFilter(objet, e);
}

void TForm1::place_panneau_message() {
    // Returns while the panel or the plot does not exist yet.
    if (!Panel_message || !ImageA) return;
    const int largeur = Panel1->width();
    if (Panel_message->isHidden()) {
        // While the message is hidden, the plot gets the full panel height back.
        if (ImageA->height() != Panel1->height())
            ImageA->setGeometry(0, 0, largeur, Panel1->height());
        return;
    }
    // Under the plot, never over the curve: the plot is drawn in the height left above it.
    Label21->setGeometry(8, 4, largeur - 16, Label21->heightForWidth(largeur - 16));
    const int hauteur = std::min(Label21->height() + 8, Panel1->height() / 2);
    // Example: a 399-pixel panel with a 60-pixel text gives a 68-pixel band at y = 331 and leaves
    // the plot 331 pixels high. The band never takes more than half the panel, here 199 pixels.
    Panel_message->setGeometry(0, Panel1->height() - hauteur, largeur, hauteur);
    Panel_message->raise();
    ImageA->setGeometry(0, 0, largeur, Panel1->height() - hauteur);
}

void TForm1::mouseDoubleClickEvent(QMouseEvent* e) {
    QWidget::mouseDoubleClickEvent(e);
    // Only before the first point: the window's colour, chosen once the click is over (a
    // dialog inside the mouse event would outlive the event's receiver).
    if (programme.stock.nb_mesures != 0) return;
    // Queued, so the dialog opens after the mouse event has been delivered.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The dialog starts from the current window colour; the colour changes only if a
            // colour is accepted.
            TCouleur c = couleur_fenetre;
            if (choisit_couleur(c)) {
                applique_couleur_fenetre(c);
                // The cancel-colours button appears once a colour has been changed.
                SpeedButton_annuler_couleur->setVisible(true);
            }
        },
        Qt::QueuedConnection);
}

// Returns false and leaves couleur untouched when the dialog is cancelled.
bool TForm1::choisit_couleur(TCouleur& couleur) {
    QColorDialog dialogue(en_qcolor(couleur), this);
    // The nine custom colours offered by the dialog.
    const char* personnalisees[] = {"D0E8E8", "D7FFD7", "FF0000", "00FF00", "0000FF",
                                    "E8D0E8", "E8E8D0", "FFD7D7", "D7D7FF"};
    // The custom colour slots are static in QColorDialog, so they are set for every colour dialog
    // of the application.
    for (int i = 0; i < 9; ++i) {
        // Written blue, green, red: "FF0000" is pure blue.
        const uint v = QByteArray(personnalisees[i]).toUInt(nullptr, 16);
        QColorDialog::setCustomColor(
            i, QColor(int(v & 255), int((v >> 8) & 255), int((v >> 16) & 255)));
    }
    // The dialog is modal; the method waits here for the answer.
    if (dialogue.exec() != QDialog::Accepted) return false;
    couleur = depuis_qcolor(dialogue.selectedColor());
    return true;
}

// Looks up one of the six axis fields by object name and returns null for any other name. Fields
// not yet created are skipped.
QLineEdit* TForm1::champ_axe(const QString& nom) const {
    for (QLineEdit* e : {Edit_max_y1, Edit_min_y1, Edit_y1_graduation, Edit_max_y2, Edit_min_y2,
                         Edit_y2_graduation})
        if (e && e->objectName() == nom) return e;
    return nullptr;
}
