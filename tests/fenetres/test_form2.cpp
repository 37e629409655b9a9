// SPDX-License-Identifier: GPL-3.0-or-later
// The parameters window: its creation, its controls, the table grid, the options and the files
// it leaves behind.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSerialPortInfo>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

#include "app/fenetre_principale.h"
#include "graphes/fenetre_graphes.h"
#include "outils_tests.h"
#include "parametres/fenetre/fenetre_parametres.h"
#include "parametres/fenetre/grille_multimetres.h"
#include "parametres/fenetre/outils_externes.h"
#include "parametres/fichiers_parametres.h"
#include "util/cp1252.h"
#include "util/texte.h"

namespace {

// Answers the message boxes and dialogs that the window opens, and remembers their texts.
class Repondeur : public QObject {
public:
    // The 5 ms repeating timer keeps ticking inside the nested event loop of a modal box or
    // dialog, so a test that opens one is answered and carries on instead of waiting for a person.
    Repondeur() {
        connect(&minuterie, &QTimer::timeout, this, [this] { repond(); });
        minuterie.start(5);
    }
    // Texts of the boxes without a Yes button, in the order they were closed; tests clear it just
    // before the step whose messages they count.
    QStringList textes;
    bool oui = true; // answer to the Yes/No questions
    // Texts of the boxes that had a Yes button, in the order they were answered.
    QStringList questions;
    QColor couleur_choisie; // a valid colour: the colour dialog is confirmed with it
    // Counts only the colour dialogs actually answered, so a test can check that one double click
    // opened exactly one dialog.
    int nb_dialogues_couleur = 0;

private:
    // Each tick looks at the application's active modal widget and does nothing when none is open
    // or when it is of another kind; a message box counts as a question when it has a Yes button,
    // and is otherwise closed with accept().
    void repond() {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* boite = qobject_cast<QMessageBox*>(modal)) {
            // The Yes button is the only sign used to tell a question from an information box, so
            // a box with Yes/No/Cancel also goes to `questions`.
            const bool question = boite->button(QMessageBox::Yes) != nullptr;
            (question ? questions : textes).append(boite->text());
            if (question)
                boite->button(oui ? QMessageBox::Yes : QMessageBox::No)->click();
            else
                boite->accept();
        } else if (auto* dialogue = qobject_cast<QColorDialog*>(modal)) {
            // As an operator would: once the dialog has the focus and its window is active.
            if (!dialogue->isActiveWindow()) return;
            // Counted after the active-window check, so a dialog seen on several ticks before it
            // becomes active is still counted once.
            ++nb_dialogues_couleur;
            // A default-constructed QColor is invalid, so the default answer to the colour dialog
            // is to cancel it.
            if (couleur_choisie.isValid()) {
                // The colour is set before accept() so the dialog reports couleur_choisie as the
                // chosen colour.
                dialogue->setCurrentColor(couleur_choisie);
                dialogue->accept();
            } else {
                dialogue->reject();
            }
        }
    }
    // A member of the answerer, so it stops when the fixture that owns the Repondeur is destroyed.
    QTimer minuterie;
};

// Returns the visible text of a widget by its kind: label text, button text, line edit text, group
// box title or combo box current text. Any other kind (a QPlainTextEdit, for instance) gives an
// empty string, so a comparison with a non-empty expected text fails instead of crashing.
QString texte_de(QWidget* w) {
    if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* g = qobject_cast<QGroupBox*>(w)) return g->title();
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
    return QString();
}

// Keys typed one by one, as the keyboard sends them (press then release).
void tape_touches(QWidget* cible, const QString& touches) {
    // Each key event carries key code 0 and only the character as its text, so widgets that insert
    // event text (line edits, cell editors) receive the character. sendEvent delivers at once and
    // straight to `cible`, whatever has the focus, so the text is in the widget when the function
    // returns.
    for (const QChar car : touches) {
        QKeyEvent appui(QEvent::KeyPress, 0, Qt::NoModifier, QString(car));
        QApplication::sendEvent(cible, &appui);
        QKeyEvent relache(QEvent::KeyRelease, 0, Qt::NoModifier, QString(car));
        QApplication::sendEvent(cible, &relache);
    }
}

// Runs the event loop for at most 3000 ms until the window system reports the window active; it
// returns the final state so callers can ASSERT on it, and returns at once when the window is
// already active.
bool attend_fenetre_active(QWidget* fenetre) {
    QElapsedTimer chrono;
    chrono.start();
    while (!fenetre->isActiveWindow() && chrono.elapsed() < 3000)
        QApplication::processEvents();
    return fenetre->isActiveWindow();
}

QByteArray ligne_de(const QString& fichier, int n) {
    return lit_ligne(fichier, n);
}

// Every test gets a new temporary folder as the settings folder, so the settings and table files
// start absent (a first start) unless the test writes them first.
class Form2 : public ::testing::Test {
protected:
    // Without a valid temporary folder no file could be placed, so the test stops here before any
    // window is built.
    void SetUp() override {
        ASSERT_TRUE(dossier.isValid());
        programme.dossier_reglages = dossier.path();
    }

    // The windows in the program's order; the settings and table files are those of `dossier`.
    void cree() {
        // The main window comes first because the parameters window is built from its
        // liens_parametres(); relie_fenetres then hands it the parameters window, with nullptr for
        // the third window, which only one test supplies.
        form1 = std::make_unique<TForm1>(programme);
        form2 = std::make_unique<TForm2>(programme, form1->liens_parametres());
        form1->relie_fenetres(form2.get(), nullptr);
    }
    // The parameters window goes first, the reverse of creation; its destruction writes the
    // settings and the table (see DestructionEnregistreTableauEtReglages). Calling this twice is
    // harmless, because reset() on an empty unique_ptr does nothing, so TearDown may follow a
    // test's own detruit().
    void detruit() {
        form2.reset();
        form1.reset();
    }
    void TearDown() override { detruit(); }

    // The path is derived from `programme`, hence from its settings folder, the temporary folder.
    QString fichier_tableau() const { return chemin_fichier_tableau(programme); }
    QString fichier_prm() const { return dossier.filePath(QStringLiteral("Probelog.prm")); }
    // Pairs are written in list order with ecrit_ligne, and their line numbers need not be sorted.
    // A failing ASSERT inside this void helper only leaves the helper, and the test goes on.
    void ecrit_prm(const QList<QPair<int, QByteArray>>& lignes) {
        for (const auto& l : lignes)
            ASSERT_TRUE(ecrit_ligne(l.second, fichier_prm(), l.first));
    }
    // Looks the column up by its title, so tests do not depend on column positions; titles are
    // Windows-1252 bytes (e.g. "rep\xE8re"), and `ligne` is a table row, 1 being the first
    // instrument row.
    QByteArray cellule(const char* titre, int ligne) const {
        return programme.tableau.cellule(programme.tableau.colonne_par_titre(titre), ligne);
    }

    // Declared before the windows, so the folder, the program state and the answerer outlive them
    // even without TearDown.
    QTemporaryDir dossier;
    TProgramme programme;
    Repondeur repondeur;
    std::unique_ptr<TForm1> form1;
    std::unique_ptr<TForm2> form2;
};

// ---- creation ----

TEST_F(Form2, PremierDemarrageCreeLeTableauExempleEtRendLeMultimetreActif) {
    // On a first start the table file is absent: the window reports it in a single message box and
    // writes the example table.
    cree();
    const QString tableau = fichier_tableau();
    // The answerer recorded exactly one information box and no question.
    ASSERT_EQ(repondeur.textes.size(), 1);
    EXPECT_EQ(repondeur.textes[0], QStringLiteral("fichier de paramètrage <") +
                                       QDir::toNativeSeparators(tableau) +
                                       QStringLiteral(">  non trouvé ..."));
    EXPECT_EQ(ligne_de(tableau, 1), "17");
    EXPECT_EQ(ligne_de(tableau, 2), "11");
    EXPECT_EQ(
        ligne_de(tableau, 4),
        "1,x,WTW3430,COM7,9600,1,conductivit\xE9,750,700,50,\"0,100,255\",7,Cond,espace,2,:,");
    // No working folder at first start: the settings file is made with its line 1 empty (the
    // folder panel asks for the folder at the first activation) and the other settings'
    // defaults, which read back as the settings in use.
    EXPECT_TRUE(QFileInfo::exists(fichier_prm()));
    EXPECT_TRUE(lit_fichier(fichier_prm()).startsWith("\r\n"));
    {
        // A fresh TProgramme reading the same folder checks that the written defaults read back as
        // the values the window holds.
        TProgramme relu;
        relu.dossier_reglages = programme.dossier_reglages;
        charge_parametres(relu);
        EXPECT_EQ(relu.reglages.prefixe, programme.reglages.prefixe);
        EXPECT_FALSE(relu.reglages.prefixe.isEmpty());
        EXPECT_EQ(relu.reglages.timeouts, programme.reglages.timeouts);
        EXPECT_EQ(relu.reglages.nb_decimale_1, programme.reglages.nb_decimale_1);
        EXPECT_EQ(relu.reglages.masse_sel, programme.reglages.masse_sel);
    }

    // The instrument was made active after the table was loaded, and before the port string.
    EXPECT_EQ(programme.multimetre_actif.ligne, 1);
    // The quantity name and its unit are compared as Windows-1252 bytes, the table's encoding.
    EXPECT_EQ(programme.multimetre_actif.grandeur[1], QByteArray("conductivit\xE9"));
    EXPECT_EQ(programme.multimetre_actif.unite[2], QByteArray("\xB0"
                                                              "C"));
    // The configuration line is built from the active row's port and speed; parity, data and stop
    // bits are written as N, 8 and 1 here.
    EXPECT_EQ(programme.config_com, QByteArray("COM7: bauds=9600 parity=N data=8 stop=1"));
    EXPECT_EQ(form2->Label_config->text(),
              QStringLiteral("COM7: bauds=9600 parity=N data=8 stop=1"));

    // The grid shows the table: 10 instrument rows under the titles, current cell "actif" of
    // the active row.
    EXPECT_EQ(form2->stringgrid1->model()->rowCount(), 10);
    // 16 columns against 10 rows; view columns are table columns minus one, so header 5 is table
    // column 6, "grandeur", and columnWidth(11) is table column 12.
    EXPECT_EQ(form2->stringgrid1->model()->columnCount(), 16);
    EXPECT_EQ(form2->stringgrid1->colonne_courante(), 1);
    EXPECT_EQ(form2->stringgrid1->ligne_courante(), 1);
    EXPECT_EQ(form2->stringgrid1->model()->headerData(5, Qt::Horizontal).toString(),
              QStringLiteral("grandeur"));
    EXPECT_EQ(form2->stringgrid1->columnWidth(11), 180); // "repère"

    EXPECT_EQ(form2->Memo1->toPlainText(),
              QStringLiteral(" lignes brutes récupérées sur la liaison RS232"));
    EXPECT_EQ(form2->Memo2->toPlainText(), QStringLiteral(" listes d'enregistrements OK"));
    // The settings lines list holds the same text as Memo2, which displays it.
    ASSERT_EQ(programme.lignes.parametres.size(), 1);
    EXPECT_EQ(programme.lignes.parametres[0], QByteArray(" listes d'enregistrements OK"));
    // The resolution depends on the screen the tests run on, so only the prefix is checked.
    EXPECT_TRUE(form2->Label_ecran->text().startsWith(QStringLiteral("Résolution ")));
    // Without a Locale_temporaire the expected sign is the comma; the next test switches to en_US
    // for the point.
    EXPECT_EQ(form2->Label2->text(), QStringLiteral("signe décimal du PC : virgule"));
}

TEST_F(Form2, SigneDecimalDuPcEnPoint) {
    // Held until the end of the test; the window is created after it, so Label2 reads the en_US
    // decimal sign.
    Locale_temporaire anglais(QStringLiteral("en_US"));
    cree();
    EXPECT_EQ(form2->Label2->text(), QStringLiteral("signe décimal du PC : point"));
}

// The table and the settings are written on disk with windows closed, then new windows are built,
// and each control must show what was saved.
TEST_F(Form2, ReglagesEnregistresSontAppliquesAuxControles) {
    // A table whose second instrument is active, and settings that differ from the form's.
    cree();
    // Column 1 is "actif": the mark leaves row 1 for row 3, the first row of the second
    // instrument, which also gets its own port and speed.
    programme.tableau.fixe_cellule(1, 1, "");
    programme.tableau.fixe_cellule(1, 3, "x");
    programme.tableau.fixe_cellule(programme.tableau.colonne_par_titre("COMx"), 3, "ttyUSB0");
    programme.tableau.fixe_cellule(programme.tableau.colonne_par_titre("vitesse"), 3, "19200");
    // The table is written explicitly and must report TEnregistrement::enregistre before the
    // windows go.
    ASSERT_EQ(enregistre_tableau(programme.tableau, fichier_tableau(), {}),
              TEnregistrement::enregistre);
    detruit();
    // Each pair is (settings line, value); the checks below show which control reads each line,
    // e.g. 9 the save period, 11 the reading mode, 21 a Windows-1252 text, 22 the area factor.
    ecrit_prm({{2, "false"},
               {6, "false"},
               {9, "12"},
               {11, "1"},
               {14, "true"},
               {17, "gedit"},
               {19, "false"},
               {21, "sel vers\xE9 !"},
               {22, "2.5"},
               {23, "true"},
               {24, "PH"},
               {26, "Ox"},
               {3, "2"},
               {7, "1"}});

    // Cleared so that only the second start is judged: with both files present, no message is
    // expected.
    repondeur.textes.clear();
    cree();
    // On failure the unexpected texts are printed, one per line.
    EXPECT_TRUE(repondeur.textes.isEmpty())
        << repondeur.textes.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(programme.multimetre_actif.ligne, 3);
    EXPECT_EQ(programme.config_com, QByteArray("ttyUSB0: bauds=19200 parity=N data=8 stop=1"));
    EXPECT_EQ(form2->stringgrid1->ligne_courante(), 3);

    EXPECT_FALSE(form2->CheckBox_demo->isChecked());
    // Out of the demonstration the main window names the active instrument.
    EXPECT_EQ(texte_de(form1->findChild<QLabel*>(QStringLiteral("Label_multimetre"))),
              QStringLiteral("WTW3430"));
    EXPECT_FALSE(form2->CheckBox_demo_rapide->isChecked());
    EXPECT_EQ(form2->Edit_sos_mn->text(), QStringLiteral("12"));
    EXPECT_TRUE(form2->RadioButton_par_chaine_CSV->isChecked());
    // `lecture_csv` 1 stands for "par chaîne de caractères et CSV", as
    // ModeDeLectureMontreOuCacheLeDelai shows.
    EXPECT_EQ(programme.reglages.lecture_csv, 1);
    // The timeouts field is shown in CSV reading only.
    EXPECT_FALSE(form2->Edit_timeouts->isHidden());
    EXPECT_TRUE(form2->CheckBox_DTR->isChecked());
    EXPECT_EQ(form2->Edit_nom_blocnote->text(), QStringLiteral("gedit"));
    EXPECT_FALSE(form2->CheckBox_save_sans_confirmation->isChecked());
    EXPECT_EQ(form2->Edit_start_inject->text(), QStringLiteral("sel versé !"));
    EXPECT_EQ(form2->Edit_facteur->text(), QStringLiteral("2.5"));
    // The area factor follows the field text, 2.5.
    EXPECT_DOUBLE_EQ(programme.etat.resultats.facteur_aire, 2.5);
    EXPECT_TRUE(form2->CheckBox_ph_ox_3sondes->isChecked());
    EXPECT_TRUE(form2->Button5->isEnabled());
    EXPECT_EQ(form2->Edit_pH->text(), QStringLiteral("PH"));
    EXPECT_EQ(form2->ComboBox_cond_ph_ox->currentText(), QStringLiteral("Ox"));
    EXPECT_TRUE(form2->RadioButton_saut->isChecked());
    EXPECT_TRUE(form2->RadioButton_point->isChecked());
}

TEST_F(Form2, DemoEnregistreeNeChangePasLeModeDeLectureEnregistre) {
    // Ticking "démo" selects "caractère par caractère"; the saved mode, read later, wins.
    ecrit_prm({{2, "true"}, {11, "1"}});
    cree();
    EXPECT_TRUE(form2->CheckBox_demo->isChecked());
    // In demonstration the main window names "DEMO" instead of an instrument.
    EXPECT_EQ(texte_de(form1->findChild<QLabel*>(QStringLiteral("Label_multimetre"))),
              QStringLiteral("DEMO"));
    EXPECT_TRUE(form2->RadioButton_par_chaine_CSV->isChecked());
    EXPECT_EQ(programme.reglages.lecture_csv, 1);
}

// The period is in minutes and the timer in milliseconds: 0,1 min = 6 s = 6000 ms, 0.5 min = 30000
// ms, 2 min = 120000 ms, and 0,01 min = 0.6 s falls under 5 s, so 5000 ms. Comma and point are
// both read.
TEST_F(Form2, PeriodeDeSauvegardeDecimaleEnregistreePuisRelue) {
    // Typed in the window, saved at the end, read back at the next start: the period and the
    // timer as they were; under 5 seconds the timer keeps 5 seconds.
    const struct {
        const char* tape;
        int intervalle_ms;
    } cas[] = {{"0,1", 6000}, {"0.5", 30000}, {"2", 120000}, {"0,01", 5000}};
    for (const auto& c : cas) {
        // A new pair of windows per case, so each case reads only what the previous start left on
        // disk.
        cree();
        form2->Edit_sos_mn->setText(QString::fromLatin1(c.tape));
        detruit(); // the parameters window saves the settings as it goes
        // A fresh TProgramme leaves nothing in memory between the two starts; the settings folder
        // has to be set again, since the new object does not carry it.
        programme = TProgramme();
        programme.dossier_reglages = dossier.path();
        cree();
        // The field gives back the text as typed, decimal separator included, not a reformatted
        // number.
        EXPECT_EQ(form2->Edit_sos_mn->text(), QString::fromLatin1(c.tape));
        EXPECT_EQ(form1->Timer1->interval(), c.intervalle_ms) << c.tape;
        detruit();
    }
}

// ---- controls ----

TEST_F(Form2, FenetreEtControlesPortentLeursTextes) {
    // The window is created hidden, with this title, size and background colour.
    cree();
    EXPECT_EQ(form2->windowTitle(), QStringLiteral("P A R A M E T R E S"));
    EXPECT_EQ(form2->size(), QSize(1451, 748));
    EXPECT_EQ(form2->palette().color(QPalette::Window), QColor(205, 211, 235));
    EXPECT_FALSE(form2->isVisible());

    // Pairs of objectName and expected visible text; names are ASCII, read with fromLatin1, while
    // the texts are UTF-8 source strings, read with fromUtf8.
    const struct {
        const char* nom;
        const char* texte;
    } controles[] = {
        {"SpeedButton_question_close", "X "},
        {"Label8", "port série RS232"},
        {"Button1", "liste COMx"},
        {"Label4", "enreg.OK"},
        {"Label5", "lignes"},
        {"Button_openCOM_read", "Open COM"},
        {"Button_close_COM_", "Close COM"},
        {"CheckBox_demo", "démo"},
        {"CheckBox_demo_rapide", "rapide"},
        {"Label12", "y = A0.exp(-(t-t0)^2/(a.t+b)) "},
        {"GroupBox_lectureRS232", "lecture RS232"},
        {"RadioButton_car_par_car", "caractère par caractère"},
        {"RadioButton_par_chaine_CSV", "par chaîne de caractères et CSV"},
        {"CheckBox_DTR", "DTR"},
        {"CheckBox_RTS", "RTS"},
        {"CheckBox_lecture_sans_traitement", "lecture sans traitement (pour les tests)"},
        {"Label3", "TIMEOUTS"},
        {"Button2", "Gestionnaire des périphériques"},
        {"Button4", "Gestionnaire des tâches"},
        {"Label1", "blocnote"},
        {"CheckBox_save_sans_confirmation", "save sans confirmation"},
        {"Label6", "Start Inject ou traçage => t0  ou ..."},
        {"Label10", "nb de décimales"},
        {"Label11", "Aire : facteur multiplicatif (grandeur 1)"},
        {"CheckBox_sauve_auto", "sauvegarde automatique (en  mn)"},
        {"SpeedButton_aide", "?"},
        {"Button5", "Graphique 2,3 sondes sur WTW3430"},
        {"CheckBox_ph_ox_3sondes", "3 sondes : Cond, T°C, pH et Ox"},
        {"Label16", "CSV =>"},
        {"Label15", "dernière grandeur affichée au bas de l'écran du WTW"},
        {"Label20", "le multimètre de face : vert(Cond) = haut gauche,"},
        {"Label18", "jaune(pH) = haut droite"},
        {"Label19", "bleue(Ox) = bas milieu"},
        {"RadioGroup_signe_decimal", "signe décimal du fichier d'enregistrement"},
        {"RadioGroup_souris", "souris"},
        {"Button_enreg_param", "Enregistrer param."},
        {"Button_charger_param", "Charger param."},
        {"Button_exemple", "exemple param."},
        {"Panel_aide", "explications"},
        {"Label_choix", "Choix"},
        {"Button_valider", "Valider"},
        {"Button_annuler", "annuler"},
    };
    // findChild searches all descendants by objectName; the ASSERT stops the test at the first
    // missing control, naming it.
    for (const auto& c : controles) {
        QWidget* w = form2->findChild<QWidget*>(QString::fromLatin1(c.nom));
        ASSERT_NE(w, nullptr) << c.nom;
        EXPECT_EQ(texte_de(w), QString::fromUtf8(c.texte)) << c.nom;
    }
    // The serial terminal button names what it starts on this system.
#if defined(Q_OS_WIN)
    EXPECT_EQ(form2->Button3->text(), QStringLiteral("RS232_hercules_3-2-6.exe"));
#else
    // Elsewhere the text depends on which terminal nom_terminal_serie() picks on this system, so
    // it is compared with that function.
    EXPECT_TRUE(form2->Button3->text().startsWith(QStringLiteral("terminal série (")));
    EXPECT_EQ(form2->Button3->text(), nom_terminal_serie());
#endif
    // Default texts of the fields the settings do not fill at first start.
    EXPECT_EQ(form2->Edit_nb_decimale_1->text(), QStringLiteral("4"));
    EXPECT_EQ(form2->Edit_timeouts->toolTip(),
              QStringLiteral("valeur à modifier en cas de bloquage (par chaîne de caractères)"));
    EXPECT_EQ(form2->Memo2->toolTip(), QStringLiteral("lignes décodées du multimètre"));
    EXPECT_EQ(form2->SpeedButton_aide->toolTip(), QStringLiteral("Aide"));
    // The choice panel stays hidden until a double click on a column that offers choices.
    EXPECT_TRUE(form2->Panel_choix->isHidden());
    // texte_de does not read plain text edits, so the memos are checked only by type.
    for (const char* memo : {"Memo1", "Memo2"})
        EXPECT_NE(form2->findChild<QPlainTextEdit*>(QString::fromLatin1(memo)), nullptr);
}

// The help strip text follows the control under the mouse.
TEST_F(Form2, BandeAideSuitLaSouris) {
    cree();
    // Shown so that the grid's columns are laid out at real positions; the moves themselves are
    // sent straight to the widgets.
    form2->show();
    // A move with no button pressed at `p`, inside `w` by default, with its global position mapped
    // from it.
    auto survole = [](QWidget* w, QPoint p = QPoint(5, 5)) {
        QMouseEvent mouvement(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                              Qt::NoModifier);
        QApplication::sendEvent(w, &mouvement);
    };
    survole(form2->RadioButton_car_par_car);
    EXPECT_EQ(form2->Panel_aide->text(),
              QStringLiteral("pour lecture car/car, la COLONNE [occurence] est inutilisée, mais "
                             "[rep hms] oui! (WTW340i DTR RTS)"));
    survole(form2->Edit_sos_mn);
    EXPECT_TRUE(
        form2->Panel_aide->text().startsWith(QStringLiteral("Sauvegarde dans le sous-dossier ")));
    EXPECT_TRUE(
        form2->Panel_aide->text().endsWith(QStringLiteral("sauvegarde_auto") + QDir::separator()));

    // The background of the window empties the strip.
    survole(form2.get(), QPoint(1000, 400));
    EXPECT_EQ(form2->Panel_aide->text(), QString());

    // Over the grid: the explanation of the column under the pointer.
    QTableView* grille = form2->stringgrid1;
    // View column 6 is table column 7, "max"; 5 pixels past its left edge is inside it.
    const int x_max = grille->columnViewportPosition(6) + 5; // column "max"
    survole(grille->viewport(), QPoint(x_max, 5));
    EXPECT_EQ(form2->Panel_aide->text(), QStringLiteral("valeur maximum de l'axe des ordonnées "));
    // The row header gets its own explanation, about the two quantities of each instrument.
    survole(grille->verticalHeader(), QPoint(5, 5));
    EXPECT_TRUE(
        form2->Panel_aide->text().startsWith(QStringLiteral(" deux grandeurs pour chaque")));
    // Just past the right edge of the last column: such a point exists only when the viewport is
    // wider than all the columns, hence the test.
    const int apres = grille->columnViewportPosition(15) + grille->columnWidth(15) + 5;
    if (apres < grille->viewport()->width()) {
        survole(grille->viewport(), QPoint(apres, 5));
        EXPECT_EQ(form2->Panel_aide->text(), QStringLiteral("explications pour les colonnes"));
    }
}

// ---- the grid ----

TEST_F(Form2, FiltreDesTouchesDansLesColonnesDeNombres) {
    // Number columns by place, as the table was designed: 4, 5, 7, 8, 9, 11.
    const struct {
        int colonne;
        QChar touche;
        QChar attendu;
    } cas[] = {
        {4, QChar(0xE9), QLatin1Char('2')},
        {7, QLatin1Char('a'), QChar()},
        {11, QLatin1Char(';'), QChar()},
        {8, QLatin1Char('-'), QLatin1Char('-')},
        {9, QLatin1Char('&'), QLatin1Char('1')},
        {5, QChar(8), QChar(8)},
        {6, QChar(0xE9), QChar(0xE9)},
        {12, QLatin1Char('a'), QLatin1Char('a')},
        {10, QLatin1Char('a'), QLatin1Char('a')},
    };
    // stringgrid1KeyPress is called on the class, before any window exists, with a table column
    // and a key.
    for (const auto& c : cas)
        EXPECT_EQ(TForm2::stringgrid1KeyPress(c.colonne, c.touche), c.attendu) << c.colonne;

    // Typed into the cell editor: the cell follows what is kept.
    cree();
    TGrille* grille = form2->stringgrid1;
    // Makes the cell current, opens its editor and types into it key by key; the editor is a
    // QLineEdit placed on the current index.
    auto tape = [&](const char* titre, int ligne, const QString& touches) {
        const int c = programme.tableau.colonne_par_titre(titre);
        grille->fixe_cellule_courante(c, ligne);
        grille->edit(grille->currentIndex());
        auto* editeur = qobject_cast<QLineEdit*>(grille->indexWidget(grille->currentIndex()));
        EXPECT_NE(editeur, nullptr);
        // EXPECT and not ASSERT, so a missing editor fails this step while the test goes on with
        // the others.
        if (!editeur) return;
        editeur->clear();
        tape_touches(editeur, touches);
    };
    // "é&a1.5" in "max": é → 2, & → 1, a dropped, then 1, '.', 5 kept, which gives "211.5".
    tape("max", 1, QStringLiteral("é&a1.5"));
    EXPECT_EQ(cellule("max", 1), QByteArray("211.5"));
    // "repère" is a text column: all keys are kept, and é is stored as its Windows-1252 byte.
    tape("rep\xE8re", 1, QStringLiteral("é&a"));
    EXPECT_EQ(cellule("rep\xE8re", 1), QByteArray("\xE9&a"));

    // The timeouts field filters the same way: a dropped, 7, é → 2, 0 gives "720", and the setting
    // follows each key.
    form2->Edit_timeouts->clear();
    tape_touches(form2->Edit_timeouts, QStringLiteral("a7é0"));
    EXPECT_EQ(form2->Edit_timeouts->text(), QStringLiteral("720"));
    EXPECT_EQ(programme.reglages.timeouts, QByteArray("720"));
}

// Row 6 is the second row of instrument 3: the panel label is set, but the mark stays on row 1 and
// instrument 1 stays active.
TEST_F(Form2, DoubleClicSurActifActiveLaPremiereLigneSeulement) {
    cree();
    TGrille* grille = form2->stringgrid1;
    const int actif = programme.tableau.colonne_par_titre("actif");
    grille->fixe_cellule_courante(actif, 6);
    form2->stringgrid1DblClick();
    EXPECT_EQ(form2->Label_choix->text(), QStringLiteral("choix actif"));
    EXPECT_EQ(cellule("actif", 1), QByteArray("x"));
    EXPECT_EQ(programme.multimetre_actif.ligne, 1);

    // Row 5, the first row of instrument 3, gets a port; a double click on its "actif" cell must
    // leave the mark on row 5 alone among the 10 rows.
    programme.tableau.fixe_cellule(programme.tableau.colonne_par_titre("COMx"), 5, "COM3");
    grille->fixe_cellule_courante(actif, 5);
    form2->stringgrid1DblClick();
    for (int r = 1; r <= 10; ++r)
        EXPECT_EQ(cellule("actif", r), r == 5 ? QByteArray("x") : QByteArray()) << r;
    EXPECT_EQ(programme.multimetre_actif.ligne, 5);
    EXPECT_EQ(form2->Label_config->text(),
              QStringLiteral("COM3: bauds=9600 parity=N data=8 stop=1"));
    // Reading the active instrument again from the table keeps row 5.
    EXPECT_TRUE(form2->actualise_multimetre());
    EXPECT_EQ(programme.multimetre_actif.ligne, 5);
}

// A double click on "vitesse" opens the panel with 8 speeds, the current cell value selected
// first.
TEST_F(Form2, PanneauDeChoixEcritLaCelluleEtLaConfiguration) {
    cree();
    TGrille* grille = form2->stringgrid1;
    grille->fixe_cellule_courante(programme.tableau.colonne_par_titre("vitesse"), 1);
    form2->stringgrid1DblClick();
    EXPECT_FALSE(form2->Panel_choix->isHidden());
    EXPECT_EQ(form2->Label_choix->text(), QStringLiteral("choix vitesse"));
    ASSERT_EQ(form2->ComboBox1->count(), 8);
    // The cell's own value is offered first: "Valider" alone changes nothing.
    EXPECT_EQ(form2->ComboBox1->currentText(), QStringLiteral("9600"));
    // Index 7 is 115200, the value the cell holds after Valider; the configuration line follows at
    // once.
    form2->ComboBox1->setCurrentIndex(7);
    form2->Button_valider->click();
    EXPECT_TRUE(form2->Panel_choix->isHidden());
    EXPECT_EQ(cellule("vitesse", 1), QByteArray("115200"));
    EXPECT_EQ(programme.config_com, QByteArray("COM7: bauds=115200 parity=N data=8 stop=1"));

    // "annuler" leaves the cell alone; the separator is offered on a second row too.
    grille->fixe_cellule_courante(programme.tableau.colonne_par_titre("s\xE9parateur"), 2);
    form2->stringgrid1DblClick();
    EXPECT_EQ(form2->ComboBox1->count(), 4);
    form2->ComboBox1->setCurrentIndex(1);
    form2->Button_annuler->click();
    EXPECT_TRUE(form2->Panel_choix->isHidden());
    EXPECT_EQ(cellule("s\xE9parateur", 2), QByteArray("espace"));

    // A value the list does not hold (a port typed by hand) is kept by "Valider", and the
    // configuration line followed the typing before any port was opened.
    const int comx = programme.tableau.colonne_par_titre("COMx");
    // Written through the model as an editor would: view row 0 and column comx − 1 are table row 1
    // and column comx.
    form2->stringgrid1->modele()->setData(form2->stringgrid1->model()->index(0, comx - 1),
                                          QStringLiteral("/dev/pts/99"), Qt::EditRole);
    EXPECT_EQ(form2->Label_config->text(),
              QStringLiteral("/dev/pts/99: bauds=115200 parity=N data=8 stop=1"));
    grille->fixe_cellule_courante(comx, 1);
    // The hand-typed port is the combo's current text though the list of ports does not hold it.
    form2->stringgrid1DblClick();
    EXPECT_EQ(form2->ComboBox1->currentText(), QStringLiteral("/dev/pts/99"));
    form2->Button_valider->click();
    EXPECT_EQ(cellule("COMx", 1), QByteArray("/dev/pts/99"));

    // No panel for "COMx" on a second row.
    grille->fixe_cellule_courante(programme.tableau.colonne_par_titre("COMx"), 2);
    form2->stringgrid1DblClick();
    EXPECT_TRUE(form2->Panel_choix->isHidden());
}

// The expected ports are those Qt lists, in its order; on Windows COM1 to COM9 are appended when
// absent, after the present ones.
TEST_F(Form2, ChoixDuPortOffreLesPortsPresents) {
    cree();
    QStringList attendus;
    for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts())
        attendus << port.portName();
#if defined(Q_OS_WIN)
    for (int i = 1; i <= 9; ++i)
        if (!attendus.contains(QStringLiteral("COM%1").arg(i)))
            attendus << QStringLiteral("COM%1").arg(i);
#endif
    const int comx = programme.tableau.colonne_par_titre("COMx");
    form2->stringgrid1->fixe_cellule_courante(comx, 1);
    form2->stringgrid1DblClick();
    EXPECT_FALSE(form2->Panel_choix->isHidden());
    QStringList offerts;
    for (int i = 0; i < form2->ComboBox1->count(); ++i)
        offerts << form2->ComboBox1->itemText(i);
    EXPECT_EQ(offerts, attendus);

    // A computer without any serial port: an empty choice, not a placeholder that "Valider"
    // would write into the cell.
    form2->remplit_choix(QString());
    EXPECT_EQ(form2->ComboBox1->count(), 0);
    form2->Button_valider->click();
    EXPECT_TRUE(form2->Panel_choix->isHidden());
    EXPECT_EQ(cellule("COMx", 1), QByteArray("COM7"));
}

// The dialog is cancelled (no colour chosen), yet the cell is rewritten normalised: 300 − 256 =
// 44, spaces are removed, a missing component becomes 0, and a non-number becomes 0.
TEST_F(Form2, CouleurAnnuleeEcritLaCouleurNormalisee) {
    cree();
    const struct {
        const char* avant;
        const char* apres;
    } cas[] = {{"300,0,0", "44,0,0"},
               {"0, 100,255", "0,100,255"},
               {"0,100", "0,100,0"},
               {"a,b,c", "0,0,0"}};
    const int c = programme.tableau.colonne_par_titre("couleur");
    for (const auto& k : cas) {
        // Writes table column `c`, row 2, straight into the model, before the double click reads
        // it.
        form2->stringgrid1->modele()->ecrit(c, 2, k.avant);
        form2->stringgrid1->fixe_cellule_courante(c, 2);
        form2->stringgrid1DblClick(); // the dialog is cancelled
        EXPECT_EQ(cellule("couleur", 2), QByteArray(k.apres)) << k.avant;
    }
}

TEST_F(Form2, DessinDesCellulesEtDesTitres) {
    cree();
    form2->show();
    // Showing fits the window to the test screen, narrower than the table: its full width.
    form2->resize(1451, 748);
    TGrille* grille = form2->stringgrid1;
    const QImage image = grille->grab().toImage();
    // The cells' origin within the grabbed image: past the row header and the frame horizontally,
    // past the title header and the frame vertically.
    const int x0 = grille->verticalHeader()->width() + grille->frameWidth();
    const int y0 = grille->horizontalHeader()->height() + grille->frameWidth();
    // Centre of a title, of a cell (table column c, row r).
    auto titre = [&](int c) {
        return image.pixelColor(x0 + grille->columnViewportPosition(c - 1) + 4,
                                grille->frameWidth() + 3);
    };
    auto case_ = [&](int c, int r) {
        return image.pixelColor(x0 + grille->columnViewportPosition(c - 1) +
                                    grille->columnWidth(c - 1) - 4,
                                y0 + grille->rowViewportPosition(r - 1) + 4);
    };
    auto col = [&](const char* t) { return programme.tableau.colonne_par_titre(t); };
    // Titles of the columns that open a choice are pale, the colour cell is filled with its own
    // colour, "vitesse" is grey on an instrument's second row, and the active row's "max" and row
    // number are aqua.
    const QColor pale(233, 252, 252), aqua(0, 255, 255), gris(192, 192, 192);
    for (const char* t : {"actif", "COMx", "vitesse", "couleur", "s\xE9parateur"})
        EXPECT_EQ(titre(col(t)), pale) << t;
    EXPECT_NE(titre(col("grandeur")), pale);
    EXPECT_EQ(case_(col("couleur"), 1), QColor(0, 100, 255));
    EXPECT_EQ(case_(col("couleur"), 2), QColor(200, 0, 88));
    EXPECT_EQ(case_(col("vitesse"), 2), gris);
    EXPECT_EQ(case_(col("max"), 1), aqua);
    EXPECT_NE(case_(col("max"), 3), aqua);
    EXPECT_EQ(image.pixelColor(grille->frameWidth() + 2, y0 + 4), aqua); // number of the active row
}

TEST_F(Form2, GrilleQuiPrendLeFocusMarqueLeTableauModifie) {
    cree();
    form2->show();
    form2->activateWindow();
    // Focus events reach widgets only in the active window, so the test stops if the window system
    // never activates it.
    ASSERT_TRUE(attend_fenetre_active(form2.get()));
    form2->Edit_pH->setFocus();
    // Cleared after the focus went to another field, so only the grid taking the focus can set it
    // again.
    programme.tableau_modifie = false;
    form2->stringgrid1->setFocus();
    // The focus change events are delivered by the event loop.
    QApplication::processEvents();
    EXPECT_TRUE(programme.tableau_modifie);

    // Leaving the grid applies what was typed.
    programme.tableau.fixe_cellule(programme.tableau.colonne_par_titre("max"), 1, "900");
    form2->Edit_pH->setFocus();
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(programme.multimetre_actif.y_max[1], 900);
}

// ---- options ----

TEST_F(Form2, ModeDeLectureMontreOuCacheLeDelai) {
    cree();
    // Clicking the CSV mode shows the timeouts field and its label; character mode hides both and
    // stores 0.
    form2->RadioButton_par_chaine_CSV->click();
    EXPECT_EQ(programme.reglages.lecture_csv, 1);
    EXPECT_FALSE(form2->Edit_timeouts->isHidden());
    EXPECT_FALSE(form2->Label3->isHidden());
    form2->RadioButton_car_par_car->click();
    EXPECT_EQ(programme.reglages.lecture_csv, 0);
    EXPECT_TRUE(form2->Edit_timeouts->isHidden());
    EXPECT_TRUE(form2->Label3->isHidden());
}

// The records the core hands reach the controls of the three windows that show them; a field
// left empty leaves its control as it is.
TEST_F(Form2, LesEnregistrementsDuCoeurVontAuxControlesDesTroisFenetres) {
    cree();
    // A local third window, linked in place of the nullptr given by cree(); it is destroyed at the
    // end of the test body, before TearDown destroys the other two.
    TForm3 form3(programme, form1.get());
    form1->relie_fenetres(form2.get(), &form3);
    TRapport& rapport = form1->rapport();

    // Each counter field goes to its own label in one of the three windows.
    TCompteurs compteurs;
    compteurs.points = QStringLiteral("n = 1 234");
    compteurs.points_parametres = QStringLiteral("1 234");
    compteurs.points_graphes = QStringLiteral("1234");
    compteurs.lectures = QStringLiteral("1 240");
    compteurs.rejets = QStringLiteral("lignes rejetées : 6");
    rapport.montre(compteurs);
    EXPECT_EQ(form1->Label_n->text(), QStringLiteral("n = 1 234"));
    EXPECT_EQ(form2->Label_n->text(), QStringLiteral("1 234"));
    EXPECT_EQ(form3.Label1->text(), QStringLiteral("1234"));
    EXPECT_EQ(form2->Label_nlecture->text(), QStringLiteral("1 240"));
    EXPECT_EQ(form1->Label_rejets->text(), QStringLiteral("lignes rejetées : 6"));
    // Only `points` is filled: the other labels keep their previous texts.
    TCompteurs seul;
    seul.points = QStringLiteral("n = 1 235");
    rapport.montre(seul);
    EXPECT_EQ(form1->Label_n->text(), QStringLiteral("n = 1 235"));
    EXPECT_EQ(form2->Label_n->text(), QStringLiteral("1 234"));
    EXPECT_EQ(form3.Label1->text(), QStringLiteral("1234"));

    // couleur[2] colours the three labels of quantity 2 in the main window.
    TInstrument_affiche instrument;
    instrument.config_com = QStringLiteral("COM3: bauds=4800");
    instrument.nom = QStringLiteral("Multi 3430");
    instrument.couleur[2] = rgb(200, 0, 88);
    rapport.montre(instrument);
    EXPECT_EQ(form1->Label_config->text(), QStringLiteral("COM3: bauds=4800"));
    EXPECT_EQ(form2->Label_config->text(), QStringLiteral("COM3: bauds=4800"));
    EXPECT_EQ(form1->Label_multimetre->text(), QStringLiteral("Multi 3430"));
    for (QLabel* l : {form1->Label_grand2, form1->Label_grandeur2, form1->Label_val_grand2})
        EXPECT_EQ(l->palette().color(QPalette::WindowText), QColor(200, 0, 88))
            << l->objectName().toStdString();

    // The tracing time and its colour go to the main window's tracing labels.
    TResultats_traceur resultats;
    resultats.tracage = QStringLiteral("00:12:05");
    resultats.couleur_tracage = rgb(0, 100, 255);
    rapport.montre(resultats);
    EXPECT_EQ(form1->Label_tracage->text(), QStringLiteral("00:12:05"));
    for (QLabel* l : {form1->Label_tracage, form1->Label15})
        EXPECT_EQ(l->palette().color(QPalette::WindowText), QColor(0, 100, 255))
            << l->objectName().toStdString();

    // Non-empty intervals show Label7 and the message panel; after the reset an empty text hides
    // Label7 again.
    TDiagnostic diagnostic;
    diagnostic.intervalles = QStringLiteral("? rapport des intervalles   5");
    diagnostic.dates_bloc = QStringLiteral("-> mesures à dates différentes");
    rapport.montre(diagnostic);
    EXPECT_FALSE(form1->Label7->isHidden());
    EXPECT_EQ(form1->Label7->text(), QStringLiteral("? rapport des intervalles   5"));
    EXPECT_EQ(form1->Label21->text(), QStringLiteral("-> mesures à dates différentes"));
    EXPECT_FALSE(form1->Panel_message->isHidden());
    diagnostic = {};
    diagnostic.intervalles = QString();
    rapport.montre(diagnostic);
    EXPECT_TRUE(form1->Label7->isHidden());

    // A replay hides the running values and the decoded lines, and shows them again.
    const std::vector<QWidget*> caches = {form1->Memo2, form1->Label_val_grand1,
                                          form1->Label_val_grand2, form1->Label_zero,
                                          form1->Label_hauteur};
    TValeurs_courantes valeurs;
    valeurs.caches = true;
    rapport.montre(valeurs);
    for (QWidget* w : caches)
        EXPECT_TRUE(w->isHidden()) << w->objectName().toStdString();
    valeurs.caches = false;
    rapport.montre(valeurs);
    for (QWidget* w : caches)
        EXPECT_FALSE(w->isHidden()) << w->objectName().toStdString();

    // The controls are first set against the record, so the check proves that montre() sets them.
    TMode_lecture mode;
    mode.par_chaine = true;
    mode.rts = true;
    form2->RadioButton_car_par_car->setChecked(true);
    form2->CheckBox_RTS->setChecked(false);
    rapport.montre(mode);
    EXPECT_TRUE(form2->RadioButton_par_chaine_CSV->isChecked());
    EXPECT_TRUE(form2->CheckBox_RTS->isChecked());

    // The three-probe option of this window enables the main window's chart button.
    form2->CheckBox_ph_ox_3sondes->setChecked(false);
    form2->CheckBox_ph_ox_3sondesClick();
    EXPECT_FALSE(form1->Button1->isEnabled());
    form2->CheckBox_ph_ox_3sondes->setChecked(true);
    form2->CheckBox_ph_ox_3sondesClick();
    EXPECT_TRUE(form1->Button1->isEnabled());
    // Its chart button shows the four-chart window.
    ASSERT_FALSE(form3.isVisible());
    form2->Button5->click();
    EXPECT_TRUE(form3.isVisible());
}

TEST_F(Form2, DemoCocheeChoisitLeCaractereParCaractereEtSuitLaFenetrePrincipale) {
    cree();
    // The main window has its own "démo" box, found by objectName.
    auto* demo_principale = form1->findChild<QCheckBox*>(QStringLiteral("CheckBox_demo"));
    ASSERT_NE(demo_principale, nullptr);
    // Unticked first, then CSV chosen, so the click below starts from a known state.
    form2->CheckBox_demo->setChecked(false);
    form2->RadioButton_par_chaine_CSV->click();
    EXPECT_FALSE(demo_principale->isChecked());

    // Ticking "démo" sets the demonstration, ticks the main box, selects character reading and
    // hides the timeouts field.
    form2->CheckBox_demo->click();
    EXPECT_TRUE(programme.reglages.mode_demo);
    EXPECT_TRUE(demo_principale->isChecked());
    EXPECT_TRUE(form2->RadioButton_car_par_car->isChecked());
    EXPECT_TRUE(form2->Edit_timeouts->isHidden());

    // CSV chosen during the demonstration stays selected once it is unticked.
    form2->RadioButton_par_chaine_CSV->click();
    form2->CheckBox_demo->click();
    EXPECT_FALSE(programme.reglages.mode_demo);
    EXPECT_FALSE(demo_principale->isChecked());
    EXPECT_TRUE(form2->RadioButton_par_chaine_CSV->isChecked());

    // "rapide" and "save sans confirmation" copy the state too.
    {
        // The blocker ticks the main box without running its handlers; clicking "rapide" then
        // copies the parameters window's unticked demonstration to it.
        const QSignalBlocker silence(demo_principale);
        demo_principale->setChecked(true);
    }
    form2->CheckBox_demo_rapide->click();
    EXPECT_FALSE(demo_principale->isChecked());
    EXPECT_FALSE(programme.reglages.mode_demo);
}

TEST_F(Form2, FacteurDAireSuitLeChamp) {
    cree();
    // Comma, point and surrounding spaces are read; the empty text gives 0, and "abc" and "1."
    // then leave 0 in place. The raw text is always stored in the settings.
    const struct {
        const char* texte;
        double facteur;
    } cas[] = {{"2,5", 2.5}, {"1.0001", 1.0001}, {" 3 ", 3}, {"", 0}, {"abc", 0}, {"1.", 0}};
    for (const auto& c : cas) {
        form2->Edit_facteur->setText(QString::fromLatin1(c.texte));
        EXPECT_DOUBLE_EQ(programme.etat.resultats.facteur_aire, c.facteur) << c.texte;
        EXPECT_EQ(programme.reglages.facteur, QByteArray(c.texte));
    }
    // A text that is no number keeps the last factor and says why in the strip.
    form2->Edit_facteur->setText(QStringLiteral("1.5"));
    form2->Edit_facteur->setText(QStringLiteral("1.5.2"));
    EXPECT_DOUBLE_EQ(programme.etat.resultats.facteur_aire, 1.5);
    EXPECT_TRUE(form2->Panel_aide->text().contains(
        QStringLiteral("n'est pas une valeur en virgule flottante correcte")));
}

TEST_F(Form2, MasseDeSelEtFacteurKTapesAuClavier) {
    // A settings file of this version: 30 lines, then the mass and k.
    QByteArray prm;
    for (int n = 1; n <= 30; ++n)
        prm += "\r\n";
    ASSERT_TRUE(ecrit_fichier(fichier_prm(), prm + "750\r\n0,52\r\n"));
    cree();
    form2->show();
    // QTest::keyClicks below goes through the focus, which needs the active window.
    ASSERT_TRUE(attend_fenetre_active(form2.get()));
    // The saved values in the fields, no message.
    EXPECT_EQ(form2->Edit_masse_sel->text(), QStringLiteral("750"));
    EXPECT_EQ(form2->Edit_facteur_k->text(), QStringLiteral("0,52"));
    EXPECT_TRUE(form2->Label_erreur_debit->text().isEmpty());
    // The error label is visible even when empty.
    EXPECT_TRUE(form2->Label_erreur_debit->isVisible());

    // Each case types a mass then a k and expects the message; two faults give two lines, the
    // mass's first.
    const struct {
        const char* masse;
        const char* k;
        const char* message; // "" when the discharge can be computed
    } cas[] = {
        {"1000", "0.486", ""},
        {"2,5", "0,5", ""},
        {"", "0.486", ""}, // no mass: no discharge, nothing to mend
        {"abc", "0.486", "masse de sel « abc » n'est pas un nombre : le débit n'est pas calculé"},
        {"-3", "0.486", "masse de sel « -3 » doit être positif : le débit n'est pas calculé"},
        {"1000", "0", "facteur k « 0 » doit être positif : le débit n'est pas calculé"},
        {"0", "",
         "masse de sel « 0 » doit être positif : le débit n'est pas calculé\nfacteur k "
         "manquant : le débit n'est pas calculé"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(std::string(c.masse) + " / " + c.k);
        // Each field is emptied by keys (select all, Delete) and typed into, so its handlers see
        // every edit; k is typed after the mass, and the message is checked once both are in.
        for (auto [champ, texte] :
             {std::pair{form2->Edit_masse_sel, c.masse}, std::pair{form2->Edit_facteur_k, c.k}}) {
            champ->setFocus();
            champ->selectAll();
            QTest::keyClick(champ, Qt::Key_Delete);
            QTest::keyClicks(champ, QString::fromUtf8(texte));
        }
        EXPECT_EQ(programme.reglages.masse_sel, QByteArray(c.masse));
        EXPECT_EQ(programme.reglages.facteur_k, QByteArray(c.k));
        EXPECT_EQ(form2->Label_erreur_debit->text(), QString::fromUtf8(c.message));
    }

    // Kept on lines 31 and 32 by "Enregistrer param.".
    form2->Edit_masse_sel->setText(QStringLiteral("1250,5"));
    form2->Edit_facteur_k->setText(QStringLiteral("0.49"));
    form2->enregistre_tout();
    EXPECT_EQ(ligne_de(fichier_prm(), 31), QByteArray("1250,5"));
    EXPECT_EQ(ligne_de(fichier_prm(), 32), QByteArray("0.49"));
}

TEST_F(Form2, TroisSondesActiveLesBoutonsDesGraphiques) {
    cree();
    QWidget* graphiques = form1->findChild<QWidget*>(QStringLiteral("Button1"));
    // Ticked, unticked, ticked: both chart buttons and the setting follow each change; the main
    // window's button is checked only when found.
    for (bool coche : {true, false, true}) {
        form2->CheckBox_ph_ox_3sondes->setChecked(coche);
        EXPECT_EQ(form2->Button5->isEnabled(), coche);
        if (graphiques) {
            EXPECT_EQ(graphiques->isEnabled(), coche);
        }
        EXPECT_EQ(programme.reglages.ph_ox_3sondes, coche);
    }
}

TEST_F(Form2, BoutonParametresMontreEtCacheLaFenetre) {
    cree();
    // Each call flips the window's visibility; "X " hides it while the main window stays visible.
    form2->bascule_visibilite();
    EXPECT_TRUE(form2->isVisible());
    form2->bascule_visibilite();
    EXPECT_FALSE(form2->isVisible());
    form2->bascule_visibilite();
    form2->SpeedButton_question_close->click();
    EXPECT_FALSE(form2->isVisible());
    EXPECT_TRUE(form1->isVisible());
}

// ---- files ----

TEST_F(Form2, DestructionEnregistreTableauEtReglages) {
    cree();
    form2->Edit_facteur->setText(QStringLiteral("3.5"));
    form2->CheckBox_DTR->setChecked(true);
    form2->RadioButton_par_chaine_CSV->click();
    form2->stringgrid1->modele()->ecrit(programme.tableau.colonne_par_titre("multim\xE8tre"), 1,
                                        "WTW 340i");
    detruit();
    EXPECT_EQ(ligne_de(fichier_prm(), 22), "3.5");
    EXPECT_EQ(ligne_de(fichier_prm(), 14), "true");
    EXPECT_EQ(ligne_de(fichier_prm(), 11), "1");
    EXPECT_TRUE(ligne_de(fichier_tableau(), 4).startsWith("1,x,\"WTW 340i\",COM7,"));
}

TEST_F(Form2, ChargerParamRelitLesReglagesMemeApresNon) {
    cree();
    form2->Edit_facteur->setText(QStringLiteral("9"));
    form2->Button_enreg_param->click(); // answered Yes
    ASSERT_EQ(repondeur.questions, QStringList{QStringLiteral(" enregistrer les PARAMETRES  ?")});
    EXPECT_EQ(ligne_de(fichier_prm(), 22), "9");

    ecrit_prm({{22, "4.25"}});
    repondeur.oui = false;
    form2->Button_charger_param->click();
    ASSERT_FALSE(repondeur.questions.isEmpty());
    EXPECT_EQ(repondeur.questions.last(),
              QStringLiteral(" écraser les PARAMETRES actuels avec ceux enregistrés ?"));
    EXPECT_EQ(form2->Edit_facteur->text(), QStringLiteral("4.25"));
    EXPECT_DOUBLE_EQ(programme.etat.resultats.facteur_aire, 4.25);
}

TEST_F(Form2, ExempleAbsentEstSignale) {
    cree();
    // Cleared so that only the messages of this click are counted.
    repondeur.textes.clear();
    form2->Button_exemple->click();
    const QString exemple = chemin_fichier_exemple();
    ASSERT_FALSE(repondeur.questions.isEmpty());
    EXPECT_EQ(repondeur.questions.last(),
              QStringLiteral(" écraser les PARAMETRES avec l' exemple ") +
                  QDir::toNativeSeparators(exemple) + QStringLiteral(" ?"));
    // When the example file is absent, one information box gives its path after the question.
    if (!QFileInfo::exists(exemple)) {
        ASSERT_EQ(repondeur.textes.size(), 1);
        EXPECT_EQ(repondeur.textes[0], QStringLiteral("fichier <") +
                                           QDir::toNativeSeparators(exemple) +
                                           QStringLiteral("> introuvable ..."));
    }
}

TEST_F(Form2, ExempleNonChargeNeToucheNiAuxReglagesNiAuContraste) {
    ecrit_prm({{1, dossier.path().toUtf8()}, {5, "10,20,30"}});
    cree();
    form1->Button_contrasteClick();
    ASSERT_EQ(form1->mode_contraste(), 1);

    // Declined, or accepted with no example file: nothing is loaded, nothing is re-applied.
    for (const bool oui : {false, true}) {
        // "Yes" is tried only when the example file is absent, since loading it would change the
        // settings.
        if (oui && QFileInfo::exists(chemin_fichier_exemple())) continue;
        repondeur.oui = oui;
        form2->Button_exemple->click();
        EXPECT_EQ(form1->mode_contraste(), 1) << oui;
    }
    // The normal colours are still those of the settings once the contrast modes come round.
    form1->Button_contrasteClick();
    form1->Button_contrasteClick();
    EXPECT_EQ(form1->mode_contraste(), 0);
    EXPECT_EQ(programme.reglages.couleur_fond, rgb(10, 20, 30));
}

// ---- outside tools ----

TEST(Form2_outils, EspacesEnPourCent) {
    // Each space becomes %20, other characters stay as they are, and an empty path stays empty.
    EXPECT_EQ(espaces_en_pour_cent(QStringLiteral("C:\\Mes essais\\Probelog_help.pdf")),
              QStringLiteral("C:\\Mes%20essais\\Probelog_help.pdf"));
    EXPECT_EQ(espaces_en_pour_cent(QStringLiteral("  ")), QStringLiteral("%20%20"));
    EXPECT_EQ(espaces_en_pour_cent(QString()), QString());
}

TEST(Form2_outils, OutilAbsentEstSignaleEnUnMessage) {
    const QByteArray chemin = qgetenv("PATH");
    QTemporaryDir vide;
    // PATH names only an empty folder, so no command can be found; it is restored before the
    // checks run.
    qputenv("PATH", QFile::encodeName(vide.path()));
    const QString message =
        lance_premiere_commande({{QStringLiteral("outil-absent-1"), {}},
                                 {QStringLiteral("outil-absent-2"), {QStringLiteral("-e")}}},
                                QStringLiteral("Le terminal série"));
    const QString moniteur = lance_moniteur_systeme();
    qputenv("PATH", chemin);
    // Each command was tried in turn and the message names all of them.
    EXPECT_EQ(message,
              QStringLiteral("Le terminal série introuvable : aucun de ces programmes n'a pu "
                             "être lancé (outil-absent-1, outil-absent-2)."));
    EXPECT_TRUE(moniteur.contains(QStringLiteral("introuvable"))) << moniteur.toStdString();
}

TEST(Form2_outils, AideAbsenteEstSignalee) {
    QTemporaryDir dossier;
    // The file is in an empty temporary folder, hence absent; the message is its path in angle
    // brackets followed by " introuvable".
    const QString fichier = dossier.filePath(QStringLiteral("Probelog_help.pdf"));
    EXPECT_EQ(ouvre_aide(fichier), QLatin1Char('<') + fichier + QStringLiteral("> introuvable"));
}

} // namespace

// ---- setting up an instrument with real gestures ----

namespace {

// The grid as the operator reaches it: events go through the window, as the window system
// delivers them (the cell editor that opens under the pointer receives the next click).
class Form2_gestes : public Form2 {
protected:
    // Shown, activated and exposed before each test, so clicks sent to the window reach the grid
    // at its real place.
    void SetUp() override {
        Form2::SetUp();
        cree();
        form2->show();
        form2->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form2.get()));
    }
    TGrille* grille() const { return form2->stringgrid1; }
    // Centre of a cell (table coordinates) in the window's coordinates.
    QPoint centre(const char* titre, int ligne) const {
        // visualRect is in viewport coordinates; the point is mapped to window coordinates, since
        // the clicks go to the QWindow.
        const int c = programme.tableau.colonne_par_titre(titre);
        const QRect cadre = grille()->visualRect(grille()->model()->index(ligne - 1, c - 1));
        return grille()->viewport()->mapTo(form2.get(), cadre.center());
    }
    void clic(const char* titre, int ligne) {
        // Sent to the QWindow, the click goes through Qt's delivery to whatever widget is under
        // the point, such as a cell editor opened by the previous click.
        QTest::mouseClick(form2->windowHandle(), Qt::LeftButton, {}, centre(titre, ligne));
        QApplication::processEvents();
    }
    void double_clic(const char* titre, int ligne) {
        // A single click first, then the double click, as a real double click arrives; the moves
        // then give the loop events to deliver after a dialog closes.
        clic(titre, ligne);
        QTest::mouseDClick(form2->windowHandle(), Qt::LeftButton, {}, centre(titre, ligne));
        // The events that follow a closed dialog are where a destroyed receiver shows.
        for (int i = 0; i < 5; ++i) {
            QTest::mouseMove(form2->windowHandle(), centre(titre, ligne) + QPoint(i, 1));
            QTest::qWait(20);
        }
    }
    // The cell editor that the click opened.
    QLineEdit* editeur() const {
        // Null when no editor is open on the current cell.
        return qobject_cast<QLineEdit*>(grille()->indexWidget(grille()->currentIndex()));
    }
    // Types into the cell as the keyboard does, then Enter.
    void saisit(const char* titre, int ligne, const QString& texte) {
        // A closed message box gives the focus back to the window.
        form2->activateWindow();
        // Waits for the window to be active again before clicking, so the click opens the cell
        // editor.
        attend_fenetre_active(form2.get());
        clic(titre, ligne);
        QLineEdit* e = editeur();
        ASSERT_NE(e, nullptr) << titre;
        // Selecting all makes the typed text replace the cell's text; Return commits it, and the
        // 50 ms wait lets the work after Return and any message box run.
        e->selectAll();
        QTest::keyClicks(e, texte);
        QTest::keyClick(e, Qt::Key_Return);
        QTest::qWait(50);
    }
};

} // namespace

TEST_F(Form2_gestes, DialogueDeCouleurFermeSansPlanterEtCelluleEcrite) {
    // Closed by OK and by Cancel, on the first and on the second row of an instrument.
    const struct {
        int ligne;
        QColor choisie; // invalid: cancelled
        const char* attendu;
    } cas[] = {{3, QColor(10, 20, 30), "10,20,30"},
               {4, QColor(), "200,0,88"},
               {1, QColor(), "0,100,255"},
               {2, QColor(255, 0, 0), "255,0,0"}};
    for (const auto& k : cas) {
        SCOPED_TRACE(k.ligne);
        repondeur.couleur_choisie = k.choisie;
        const int avant = repondeur.nb_dialogues_couleur;
        double_clic("couleur", k.ligne);
        EXPECT_EQ(repondeur.nb_dialogues_couleur, avant + 1); // one dialog per double click
        EXPECT_EQ(cellule("couleur", k.ligne), QByteArray(k.attendu));
        // The table is on disk at once.
        EXPECT_TRUE(lit_fichier(fichier_tableau()).contains(k.attendu));
    }
    // The grid still takes typing after the dialogs.
    saisit("max", 1, QStringLiteral("800"));
    EXPECT_EQ(cellule("max", 1), QByteArray("800"));
}

TEST_F(Form2_gestes, NombreIllisibleSignaleUneFoisAvecSaPlaceEtRienNePlante) {
    repondeur.textes.clear();
    // "1.2.3" is no number: one message giving the instrument number and name, the quantity and
    // the column.
    saisit("max", 1, QStringLiteral("1.2.3"));
    ASSERT_EQ(repondeur.textes.size(), 1) << repondeur.textes.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(repondeur.textes[0],
              QStringLiteral("'1.2.3' n'est pas une valeur en virgule flottante correcte "
                             "(multimètre n° 1 « WTW3430 », grandeur 1, colonne « max »)"));
    // The next Enter in any cell tells it again, once, and the program goes on.
    saisit("min", 1, QStringLiteral("600"));
    EXPECT_EQ(repondeur.textes.size(), 2);
    EXPECT_EQ(cellule("min", 1), QByteArray("600"));

    // Written to the file and read again at the next start: told with its place, no crash.
    form2->Button_enreg_param->click();
    detruit();
    repondeur.textes.clear();
    cree();
    form2->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form2.get()));
    ASSERT_FALSE(repondeur.textes.isEmpty());
    EXPECT_TRUE(repondeur.textes[0].contains(QStringLiteral("colonne « max »")));
    repondeur.textes.clear();
    // Each Enter in any cell reports it once; typing 900 into "max" replaces it, and the active
    // instrument's maximum follows.
    saisit("graduation", 2, QStringLiteral("2"));
    EXPECT_EQ(repondeur.textes.size(), 1);
    saisit("max", 1, QStringLiteral("900"));
    EXPECT_DOUBLE_EQ(programme.multimetre_actif.y_max[1], 900);
}

TEST_F(Form2_gestes, ValiderOuQuitterLaFenetreGardeLeReglageSurLeDisque) {
    // Enter in a cell: the table file holds it, without "save paramètres" nor the end.
    saisit("multim\xE8tre", 1, QStringLiteral("Mon340i"));
    EXPECT_TRUE(ligne_de(fichier_tableau(), 4).startsWith("1,x,Mon340i,"))
        << ligne_de(fichier_tableau(), 4).toStdString();
    // Hiding the window (its "X ", the main window's button, its title bar): the settings too.
    ecrit_prm({{1, dossier.path().toUtf8()}});
    form2->charge_parametres();
    form2->Edit_facteur->setText(QStringLiteral("2.75"));
    form2->SpeedButton_question_close->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return ligne_de(fichier_prm(), 22) == "2.75"; }, 2000));
    form2->bascule_visibilite();
    form2->Edit_facteur->setText(QStringLiteral("3.25"));
    form2->close();
    EXPECT_TRUE(QTest::qWaitFor([&] { return ligne_de(fichier_prm(), 22) == "3.25"; }, 2000));
}

TEST_F(Form2_gestes, AjouterEtSupprimerUnMultimetre) {
    // Added from the active instrument, at the end, and on disk at once.
    saisit("multim\xE8tre", 1, QStringLiteral("WTW340i"));
    // The new instrument is copied from the active one, unmarked, on rows 11 and 12: 12 grid rows,
    // and 13 table lines with the title row.
    QTest::mouseClick(form2->Button_ajouter_multimetre, Qt::LeftButton);
    EXPECT_EQ(form2->stringgrid1->model()->rowCount(), 12);
    EXPECT_EQ(cellule("multim\xE8tre", 11), QByteArray("WTW340i"));
    EXPECT_EQ(cellule("actif", 11).trimmed(), QByteArray());
    EXPECT_EQ(form2->stringgrid1->ligne_courante(), 11);
    EXPECT_EQ(ligne_de(fichier_tableau(), 2), "13");

    // Removed after its confirmation; "No" keeps it.
    repondeur.oui = false;
    QTest::mouseClick(form2->Button_supprimer_multimetre, Qt::LeftButton);
    EXPECT_EQ(programme.tableau.nb_lignes(), 13);
    ASSERT_FALSE(repondeur.questions.isEmpty());
    EXPECT_EQ(repondeur.questions.last(),
              QStringLiteral("supprimer du tableau le multimètre n° 6 « WTW340i » (ses deux "
                             "lignes) ?"));
    repondeur.oui = true;
    // "Yes" removes both rows: 11 lines, on disk at once.
    QTest::mouseClick(form2->Button_supprimer_multimetre, Qt::LeftButton);
    EXPECT_EQ(programme.tableau.nb_lignes(), 11);
    EXPECT_EQ(ligne_de(fichier_tableau(), 2), "11");

    // The active instrument removed: the first one takes the mark, the record follows.
    form2->stringgrid1->fixe_cellule_courante(programme.tableau.colonne_par_titre("actif"), 3);
    form2->stringgrid1DblClick();
    ASSERT_TRUE(form2->actualise_multimetre());
    EXPECT_EQ(programme.multimetre_actif.ligne, 3);
    QTest::mouseClick(form2->Button_supprimer_multimetre, Qt::LeftButton);
    EXPECT_EQ(programme.multimetre_actif.ligne, 1);
    EXPECT_EQ(cellule("actif", 1), QByteArray("x"));

    // Never the last one.
    while (programme.tableau.nb_multimetres() > 1)
        QTest::mouseClick(form2->Button_supprimer_multimetre, Qt::LeftButton);
    repondeur.textes.clear();
    QTest::mouseClick(form2->Button_supprimer_multimetre, Qt::LeftButton);
    EXPECT_EQ(programme.tableau.nb_lignes(), 3);
    ASSERT_EQ(repondeur.textes.size(), 1);
    EXPECT_TRUE(repondeur.textes[0].contains(QStringLiteral("au moins un multimètre")));
}

TEST_F(Form2, SigneDecimalChoisiPendantUneAcquisitionAttendLaSuivante) {
    cree();
    // With no acquisition running, the chosen sign applies at once and the notice stays hidden.
    form2->RadioButton_point->click();
    EXPECT_TRUE(form2->Label_signe_prochaine->isHidden()); // no acquisition: applies at once
    // A running acquisition writing with sign 1; choosing the comma stores 0 for the next
    // acquisition and shows the notice.
    programme.etat.boucle_active = true;
    programme.etat.format.signe_decimal_fichier = 1;
    form2->RadioButton_virgule->click();
    EXPECT_EQ(programme.reglages.signe_decimal_fichier, 0);
    EXPECT_FALSE(form2->Label_signe_prochaine->isHidden());
    EXPECT_EQ(form2->Label_signe_prochaine->text(),
              QStringLiteral("s'appliquera à la prochaine acquisition"));
    form2->RadioButton_point->click(); // back to the running sign
    EXPECT_TRUE(form2->Label_signe_prochaine->isHidden());
    // The acquisition flag is set back before the windows are destroyed.
    programme.etat.boucle_active = false;
}

TEST_F(Form2_gestes, ToucheTapeeApresUnMessageVaDansLaCelluleCliquee) {
    repondeur.textes.clear();
    // Enter on "1.2.3" opens a message box, which the answerer closes.
    saisit("max", 1, QStringLiteral("1.2.3")); // a message box opens and is closed
    ASSERT_EQ(repondeur.textes.size(), 1);
    // Straight after, the operator clicks a cell and types, as the keyboard does: to the widget
    // that has the focus, whatever it is.
    for (const char* titre : {"max", "min"}) {
        SCOPED_TRACE(titre);
        clic(titre, 1);
        for (const QChar c : QStringLiteral("750")) {
            // Keys go to the widget that has the focus, or to the window when none has it, as a
            // keyboard would send them.
            QWidget* cible =
                QApplication::focusWidget() ? QApplication::focusWidget() : form2.get();
            QTest::keyClick(cible, c.toLatin1());
        }
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : form2.get(),
                        Qt::Key_Return);
        // Polls for up to 2 s until the clicked cell holds "750".
        EXPECT_TRUE(QTest::qWaitFor([&] { return cellule(titre, 1) == QByteArray("750"); }, 2000));
        // Row 3, the second instrument, keeps its own 750 and 700: the keys went to row 1 only.
        EXPECT_EQ(cellule(titre, 3), QByteArray(titre == std::string("max") ? "750" : "700"));
    }
}
