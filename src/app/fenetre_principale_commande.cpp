// SPDX-License-Identifier: GPL-3.0-or-later
// The operator's control of an acquisition: link test, baseline, t0, stop, exit, the question
// panel, the keys and the guided mouse pointer.

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QDateTime>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTimer>
#include <QToolButton>
#include <cmath>

#include "acquisition/journal_acquisition.h"
#include "acquisition/lance_acquisition.h"
#include "app/fenetre_principale.h"
#include "app/panneau_repertoire.h"
#include "app/vue_image.h"
#include "graphes/fenetre_graphes.h"
#include "parametres/dossier_travail.h"
#include "parametres/fenetre/fenetre_parametres.h"
#include "parametres/fichiers_parametres.h"
#include "parametres/instrument_actif.h"
#include "session/session.h"
#include "util/cp1252.h"

namespace {
const QString ligne_test_com = QStringLiteral(" listes d'enregistrements OK");

void couleur_fond_panneau(QWidget* w, TCouleur c) {
    QPalette p = w->palette();
    p.setColor(QPalette::Window, QColor(rouge(c), vert(c), bleu(c)));
    w->setPalette(p);
}

// Key preview of the whole window: sees the key events of the window and of every control in it
// before they do. A release is handed on once, and only for a key pressed in this window: while a
// release climbs from a control to the window it is seen several times, and the event object's
// address cannot tell two releases apart (the platform reuses it). A key pressed in a dialog and
// released here (Enter on "Oui") does nothing.
class TApercu_touches : public QObject {
public:
    TApercu_touches(QWidget* fenetre, std::function<void(int, QObject*)> relachee)
        : QObject(fenetre), fenetre(fenetre), relachee(std::move(relachee)) {}

    bool eventFilter(QObject* objet, QEvent* e) override {
        const QEvent::Type type = e->type();
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease) return false;
        auto* controle = qobject_cast<QWidget*>(objet);
        if (!controle || controle->window() != fenetre) return false;
        const auto* touche = static_cast<QKeyEvent*>(e);
        if (touche->isAutoRepeat()) return false;
        if (type == QEvent::KeyPress)
            enfoncees.insert(touche->key());
        else if (enfoncees.remove(touche->key()))
            relachee(touche->key(), objet);
        return false;
    }

private:
    QWidget* fenetre;
    std::function<void(int, QObject*)> relachee;
    QSet<int> enfoncees;
};
} // namespace

// ---- "test COM" ----
void TForm1::Button_test_comClick() {
    if (Panel_dir->isVisible()) SpeedButton_valider_repertoireClick();
    Label18->hide();
    if (Button_test_com->text() == QStringLiteral("test COM")) {
        Button_test_com->setText(QStringLiteral("stop COM"));
        Button_START->setEnabled(false);
        Button_stop->setEnabled(false);
        programme.etat.nb_lectures = 0;
        Panel_question->hide();
        programme.etat.arret = false;
        initialise_acquisition();
        efface_chiffres();
        // The record file of a link test begins with this line (main list only).
        programme.lignes.efface();
        rapport().lignes_effacees();
        programme.lignes.principales.append(vers_1252(ligne_test_com));
        Memo2->appendPlainText(ligne_test_com);
        surveille_acquisition(true);
        // A port that cannot be opened leaves the window ready for another try.
        if (!session->teste_liaison()) {
            surveille_acquisition(false);
            Button_test_com->setText(QStringLiteral("test COM"));
            retour_pret(Button_START->text());
        }
    } else {
        Button_test_com->setText(QStringLiteral("test COM"));
        Button_START->setEnabled(true);
        Button_stop->setEnabled(true);
        session->ferme_com();
    }
    programme.etat.heure_depart = QDateTime::currentDateTime();
}

// ---- "Start (base)" ----
void TForm1::Button_STARTClick() {
    if (Panel_dir->isVisible()) SpeedButton_valider_repertoireClick();
    Panel2->hide();
    Panel_message->hide();
    Panel_question->hide();
    Label22->setText(QStringLiteral("-/-"));
    programme.etat.arret = false;
    const QString legende_start = Button_START->text();
    if (!programme.etat.reprise) {
        programme.lignes.efface();
        rapport().lignes_effacees();
        initialise_acquisition();
        efface_chiffres();
    }
    Button_START->setText(QStringLiteral("Restart(base)"));
    Timer1->setInterval(periode_sauvegarde());
    if (programme.reglages.sauve_auto)
        Timer1->start();
    else
        Timer1->stop();
    if (!CheckBox_demo->isChecked()) CheckBox_demo->hide();
    Button_START->setEnabled(false);
    Button_stop->setEnabled(true);
    programme.enregistrement.dernier_fichier_auto.clear();
    repertoire_au_depart = dossier_existe(programme.reglages.repertoire_travail)
                               ? programme.reglages.repertoire_travail
                               : QString();
    programme.etat.heure_depart = QDateTime::currentDateTime();
    Button_go->setText(QStringLiteral("00:00:05"));
    _Button_go_tracage_Click_simule();
    surveille_acquisition(true);
    // A port that could not be opened leaves the window as it was before the click, ready for
    // another try. Otherwise the click is over: the session reads on its own events.
    if (!session->demarre()) {
        fin_acquisition();
        retour_pret(legende_start);
    }
}

void TForm1::fin_acquisition() {
    surveille_acquisition(false);
    // There is no t0 left to mark.
    t0_attendu = false;
    if (Panel_question->isVisible() && !SpeedButton_question->isVisible()) Panel_question->hide();
}

void TForm1::retour_pret(const QString& legende_start) {
    programme.etat.arret = true;
    t0_attendu = false;
    Panel_question->hide();
    Button_go->setText(QStringLiteral("00:00:00"));
    Button_START->setText(legende_start);
    Button_START->setEnabled(true);
    Button_stop->setEnabled(false);
    Timer1->stop();
    CheckBox_demo->show();
}

QString TForm1::message_ligne_de_base() const {
    return QStringLiteral(
               "acquisition de la ligne de base\nattendre environ une minute ou n ~ 60\npuis [") +
           depuis_1252(programme.reglages.start_inject) +
           QStringLiteral("]  pour marquer le début du traçage");
}

void TForm1::montre_bouton_t0() {
    Panel_question->show();
    Panel_question->raise();
    SpeedButton_question->hide();
    SpeedButton_annuler->hide();
    Button_go->show();
    Button_go->setFocus();
    Label_mess->setText(message_ligne_de_base());
    Panel_question->resize(largeur_texte(Label_mess->text(), 641), Panel_question->height());
}

void TForm1::fin_de_question() {
    // Back to the state before the question: during the baseline, the t0 button.
    couleur_fond_panneau(Panel_question, couleur_panneau_question);
    if (t0_attendu && !programme.etat.arret) {
        montre_bouton_t0();
        prepare_question(Button_go);
        return;
    }
    Panel_question->hide();
    Label_mess->setText(QString());
    Panel_question->resize(641, Panel_question->height());
}

void TForm1::_Button_go_tracage_Click_simule() {
    if (!CheckBox_demo->isChecked()) CheckBox_demo->hide();
    if (!programme.etat.reprise) {
        programme.stock.nb_mesures = 0;
        programme.lignes.efface();
        rapport().lignes_effacees();
    }
    // A loaded test whose t0 was marked goes on tracing: there is no t0 to mark again.
    if (programme.etat.reprise && programme.etat.t0_marque()) {
        programme.etat.heure_depart = QDateTime::currentDateTime();
        Panel_question->hide();
        Button_stop->setFocus();
        return;
    }
    t0_attendu = true;
    montre_bouton_t0();
    programme.etat.heure_depart = QDateTime::currentDateTime();
    prepare_question(Button_go);
}

// ---- t0 ----
void TForm1::Button_goClick() {
    t0_attendu = false;
    marque_t0(programme, &rapport());
    Panel_question->hide();
    Button_stop->setEnabled(true);
    Button_stop->setFocus();
    const QPoint centre = Button_stop->mapToGlobal(Button_stop->rect().center());
    guide_souris(centre.x(), centre.y() + 20);
}

// ---- "Stop + save" ----
void TForm1::Button_stopClick() {
    if (programme.reglages.save_sans_confirmation) {
        session->arrete();
        enregistrer_donnees();
        ecrit_rapport_a_cote();
        // A loaded test saved before it was continued (its t0 marked afterwards) is still the one
        // that Start continues.
        Button_START->setText(programme.etat.reprise ? QStringLiteral("Continue")
                                                     : QStringLiteral("Restart(base)"));
        Button_START->setEnabled(true);
        // A failed save can be tried again with Stop.
        Button_stop->setEnabled(!derniere_erreur_sauvegarde.isEmpty());
        Timer1->stop();
        Button_test_com->setText(QStringLiteral("test COM"));
    } else {
        CheckBox_demo->show();
        Panel_question->show();
        Panel_question->raise();
        SpeedButton_question->show();
        Button_go->hide();
        SpeedButton_question->setText(QStringLiteral("Stop + save"));
        Label_mess->setText(
            QStringLiteral("\nArrêter le stockage des données en mémoire puis les enregistrer\n"));
        Panel_question->resize(largeur_texte(Label_mess->text(), 641), Panel_question->height());
        prepare_question(SpeedButton_question);
    }
}

// ---- "exit + save", F12, the title bar's close ----
void TForm1::Button_exit_Click() {
    Panel_question->show();
    Panel_question->raise();
    SpeedButton_question->show();
    Button_go->hide();
    SpeedButton_question->setText(QStringLiteral("exit"));
    couleur_fond_panneau(Panel_question, rgb(192, 192, 192));
    Label_mess->setText(QString());
    Panel_question->resize(largeur_texte(QString(), 641), Panel_question->height());
    prepare_question(SpeedButton_question);
}

void TForm1::SpeedButton_questionClick() {
    const QString question = SpeedButton_question->text();
    if (question == QStringLiteral("Stop + save")) {
        session->arrete();
        enregistrer_donnees();
        ecrit_rapport_a_cote();
        Button_START->setEnabled(true);
        Button_stop->setEnabled(!derniere_erreur_sauvegarde.isEmpty());
        Timer1->stop();
        const QPoint centre = Button_stop->mapToGlobal(Button_stop->rect().center());
        guide_souris(centre.x(), centre.y());
        Panel_question->hide();
    } else if (question == QStringLiteral("exit")) {
        SpeedButton_question->setText(QStringLiteral("EXIT AUTO..."));
        SpeedButton_question->setAutoRaise(true);
        SpeedButton_annuler->hide();
        Panel_question->repaint();
        // The acquisition goes on until the operator has really left: "Ne pas quitter" after a
        // failed save returns to it as it was, the port open.
        const bool acquisition_en_cours = session->en_cours();
        sortie_en_cours = true;
        enregistre_parametres(programme);
        if (programme.tableau_modifie) {
            // No question while the program ends on its own.
            enregistre_tableau(programme, chemin_fichier_tableau(programme), {},
                               signale_operateur());
            // An unreadable number of the table is reported; the decoded lines are saved all the
            // same.
            try {
                ::actualise_multimetre(programme, &rapport());
                actualise_affichage_multimetre();
            } catch (const ErreurConversion& erreur) {
                rapport().journal(erreur.message());
            }
        }
        const auto& lignes = programme.lignes.parametres;
        if (!lignes.isEmpty() && lignes.size() - 1 != programme.enregistrement.nb_enreg_sauves) {
            if (!sauvegarde_avant_sortie()) {
                // The operator keeps the program: a running acquisition goes on; one that had
                // ended shows it, its lines waiting for "Stop + save".
                sortie_en_cours = false;
                SpeedButton_question->setText(QStringLiteral("exit"));
                SpeedButton_question->setAutoRaise(false);
                couleur_fond_panneau(Panel_question, couleur_panneau_question);
                Panel_question->hide();
                Button_stop->setEnabled(true);
                if (!acquisition_en_cours || !session->en_cours()) {
                    Button_START->setEnabled(true);
                    Label_echec_sauvegarde->setText(QStringLiteral("acquisition arrêtée : ") +
                                                    Label_echec_sauvegarde->text());
                    Label_echec_sauvegarde->show();
                }
                return;
            }
            arrete_avant_sortie();
            // Time to read where the lines went before the window goes.
            quitte_apres(programme.reglages.mode_demo ? 500 : 5000);
            return;
        }
        arrete_avant_sortie();
        if (programme.journal) programme.journal->conclut(programme);
        if (const QString deja = texte_rien_de_nouveau(); !deja.isEmpty()) {
            // Time to read where the lines are before the window goes.
            Label_mess->setText(deja);
            Panel_question->resize(largeur_texte(deja, 641), Panel_question->height());
            Label_mess->resize(Panel_question->width() - 32, Label_mess->height());
            quitte_apres(programme.reglages.mode_demo ? 500 : 2000);
            return;
        }
        Panel_question->hide();
        termine_programme();
    } else {
        // A click on "EXIT AUTO..." while the program ends, or a stale question: just close.
        fin_de_question();
    }
}

void TForm1::quitte_apres(int millisecondes) {
    QTimer::singleShot(millisecondes, this, [this] {
        Panel_question->hide();
        termine_programme();
    });
}

void TForm1::arrete_avant_sortie() {
    session->ferme_com();
    // A record decoded while the port closed goes into the file too.
    const auto& lignes = programme.lignes.parametres;
    if (!lignes.isEmpty() && lignes.size() - 1 != programme.enregistrement.nb_enreg_sauves)
        enregistrer_donnees();
    if (programme.journal) programme.journal->conclut(programme);
}

void TForm1::termine_programme() {
    fermeture_autorisee = true;
    if (fin_programme)
        fin_programme(0);
    else
        QApplication::exit(0);
}

void TForm1::SpeedButton_annulerClick() {
    fin_de_question();
}

void TForm1::SpeedButton_croix_closeClick() {
    fin_de_question();
}

void TForm1::prepare_question(QWidget* cible) {
    for (QToolButton* b : {SpeedButton_question, SpeedButton_annuler}) {
        const QColor texte = palette().color(QPalette::WindowText);
        couleur_police(b, rgb(texte.red(), texte.green(), texte.blue()));
        QFont f = b->font();
        f.setBold(false);
        f.setItalic(false);
        f.setUnderline(false);
        b->setFont(f);
    }
    SpeedButton_annuler->setVisible(!Button_go->isVisible());
    // The t0 button stays until it is pressed: only a question can be closed.
    SpeedButton_croix_close->setVisible(!Button_go->isVisible());
    Panel_question->resize(largeur_texte(Label_mess->text(), 641), Panel_question->height());
    Label_mess->resize(Panel_question->width() - 32, Label_mess->height());
    SpeedButton_croix_close->move(Panel_question->width() - 34, SpeedButton_croix_close->y());
    Panel_question->repaint();
    const QPoint centre = cible->mapToGlobal(QPoint(cible->width() / 2, 0));
    const QPoint panneau = Panel_question->mapToGlobal(QPoint(0, 0));
    const int y = panneau.y() + (cible == Button_go ? 90 : 35);
    guide_souris(centre.x(), y);
}

void TForm1::guide_souris(int x, int y) {
    switch (programme.reglages.souris) {
    case 2: // "saut"
        QCursor::setPos(x, y);
        break;
    case 1: { // "guidée": one pixel a millisecond along the longer axis, stopping one step short
        const QPoint depart = QCursor::pos();
        const int dx = x - depart.x(), dy = y - depart.y();
        const int pas = std::max(std::abs(dx), std::abs(dy));
        if (!minuteur_souris) {
            minuteur_souris = new QTimer(this);
            minuteur_souris->setInterval(1);
        }
        minuteur_souris->stop();
        minuteur_souris->disconnect();
        if (pas < 2) break;
        auto k = std::make_shared<int>(0);
        connect(minuteur_souris, &QTimer::timeout, this, [this, depart, dx, dy, pas, k] {
            if (++*k >= pas) {
                minuteur_souris->stop();
                return;
            }
            const double f = double(*k) / pas;
            QCursor::setPos(depart.x() + int(std::lround(dx * f)),
                            depart.y() + int(std::lround(dy * f)));
        });
        minuteur_souris->start();
        break;
    }
    default: // "habituelle"
        break;
    }
}

// ---- keys: the window previews every released key ----
void TForm1::touche_relachee(int touche, QLineEdit* champ) {
    if (touche == Qt::Key_Escape) {
        // Cancels a question; the t0 button of the baseline stays.
        if (Panel_question->isVisible() && !Button_go->isVisible()) fin_de_question();
        if (programme.stock.nb_mesures == 0 && SpeedButton_annuler_couleur->isVisible())
            SpeedButton_annuler_couleurClick();
        if (ListBox1->isVisible()) ListBox1->hide();
    }
    if (touche == Qt::Key_F4) Button_zoomClick();
    if (touche == Qt::Key_F5) Button_contrasteClick();
    if (touche == Qt::Key_F12) Button_exit_Click();
    const bool entree = touche == Qt::Key_Return || touche == Qt::Key_Enter;
    if (entree && Panel_dir->isVisible()) SpeedButton_valider_repertoireClick();
    // Then the field's own handler.
    if (entree && champ) {
        if (champ_axe(champ->objectName()) == champ)
            applique_axe(champ);
        else if (champ == Edit_repertoire)
            Edit_repertoireKeyUp();
    }
}

void TForm1::CheckBox_demoClick() {
    programme.reglages.mode_demo = CheckBox_demo->isChecked();
    if (form2 && form2->CheckBox_demo &&
        form2->CheckBox_demo->isChecked() != CheckBox_demo->isChecked())
        form2->CheckBox_demo->click();
    Label_multimetre->setText(
        programme.reglages.mode_demo
            ? QStringLiteral("DEMO")
            : depuis_1252(programme.tableau.lit_cellule_active("multim\xE8tre", 0)));
}

void TForm1::Edit_repertoireKeyUp() {
    if (programme.stock.nb_mesures != 0) {
        Panel_question->hide();
        return;
    }
    // The platform's separators, one at the end.
    const QString dossier = dossier_stocke(Edit_repertoire->text());
    Edit_repertoire->setText(dossier);
    if (dossier.isEmpty()) return;
    if (QDir(dossier).exists()) {
        Panel_question->hide();
        programme.reglages.repertoire_travail = dossier;
        // The open panel shows it: "Valider" keeps the typed folder.
        if (Panel_dir->isVisible()) Panel_dir->va_a(dossier);
        return;
    }
    const QString question = QStringLiteral(" Le dossier  <") + dossier +
                             QStringLiteral(">    \n\n   n'existe pas, le créer ?,");
    if (QMessageBox::question(this, QStringLiteral("Probelog"), question) != QMessageBox::Yes)
        return;
    if (!QDir().mkpath(dossier)) {
        QMessageBox::warning(this, QStringLiteral("Probelog"),
                             QStringLiteral("Impossible de créer ") + dossier);
        return;
    }
    if (Panel_dir->isVisible()) Panel_dir->va_a(dossier);
    programme.reglages.repertoire_travail = dossier;
}

void TForm1::connecte_controles() {
    connect(Button_test_com, &QPushButton::clicked, this, [this] { Button_test_comClick(); });
    connect(Button_START, &QPushButton::clicked, this, [this] { Button_STARTClick(); });
    connect(Button_go, &QPushButton::clicked, this, [this] { Button_goClick(); });
    connect(Button_stop, &QPushButton::clicked, this, [this] { Button_stopClick(); });
    connect(Button_exit_, &QPushButton::clicked, this, [this] { Button_exit_Click(); });
    connect(SpeedButton_question, &QToolButton::clicked, this,
            [this] { SpeedButton_questionClick(); });
    connect(SpeedButton_annuler, &QToolButton::clicked, this,
            [this] { SpeedButton_annulerClick(); });
    connect(SpeedButton_croix_close, &QToolButton::clicked, this,
            [this] { SpeedButton_croix_closeClick(); });
    // The parameters window sets this box from code too: the handler follows every change.
    connect(CheckBox_demo, &QCheckBox::toggled, this, [this] { CheckBox_demoClick(); });
    connect(Button_zoom, &QPushButton::clicked, this, [this] { Button_zoomClick(); });
    connect(Button_contraste, &QPushButton::clicked, this, [this] { Button_contrasteClick(); });
    connect(CheckBox_y2, &QCheckBox::clicked, this, [this] { CheckBox_y2Click(); });
    connect(CheckBox_af_integrale, &QCheckBox::clicked, this,
            [this] { CheckBox_af_integraleClick(); });
    connect(SpeedButton_annuler_couleur, &QToolButton::clicked, this,
            [this] { SpeedButton_annuler_couleurClick(); });
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, [this] { ListBox1DblClick(); });
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    // The colour dialog opens once the double click is over, not inside it.
    ImageA->double_clic = [this] {
        QMetaObject::invokeMethod(
            this, [this] { ImageADblClick(); }, Qt::QueuedConnection);
    };
    ImageA->redimensionne = [this] { retrace_courbes(); };
    connect(Button1, &QPushButton::clicked, this, [this] {
        if (QWidget* f3 = form3) {
            f3->show();
            f3->raise();
            f3->activateWindow();
        }
    });
    connect(Button_parametres, &QPushButton::clicked, this, [this] {
        if (form2) form2->bascule_visibilite();
    });
    connect(Button_enreg_param, &QPushButton::clicked, this, [this] {
        enregistre_tout(programme, demande_operateur(), signale_operateur(), &rapport());
        actualise_affichage_multimetre();
        if (programme.reglages.mode_demo) Label_multimetre->setText(QStringLiteral("DEMO"));
    });
    connect(Button_aide, &QPushButton::clicked, this, [this] {
        if (form2) form2->SpeedButton_aideClick();
    });
    connecte_ouverture();
    connecte_t0_apres_coup();
    // Edits that the core reads, kept in the settings record as the operator types.
    connect(Edit_Prefixe, &QLineEdit::textChanged, this,
            [this](const QString& t) { programme.reglages.prefixe = vers_1252(t); });
    connect(CheckBox_date_heure, &QCheckBox::toggled, this,
            [this](bool c) { programme.reglages.date_heure_nom = c; });
    Panel_message->installEventFilter(this);
    // Every key released in the window reaches the key handler once (key preview).
    qApp->installEventFilter(new TApercu_touches(this, [this](int touche, QObject* controle) {
        touche_relachee(touche, qobject_cast<QLineEdit*>(controle));
    }));
}

TDemande TForm1::demande_operateur() {
    return [this](const QString& question) {
        return QMessageBox::question(this, QStringLiteral("Probelog"), question) ==
               QMessageBox::Yes;
    };
}

TSignale TForm1::signale_operateur() {
    return [this](const QString& message) {
        QMessageBox::information(this, QStringLiteral("Probelog"), message);
    };
}
