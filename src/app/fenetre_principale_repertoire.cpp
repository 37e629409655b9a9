// SPDX-License-Identifier: GPL-3.0-or-later
// The working folder from the main window: the folder edit, the "./.." button and the folder
// panel, the folder read from the settings, a save whose folder has gone.

#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>

#include "app/fenetre_principale.h"
#include "app/panneau_repertoire.h"
#include "parametres/dossier_travail.h"
#include "util/texte.h"

namespace {
const QString en_rouge = QStringLiteral("color: rgb(255, 0, 0);");
} // namespace

void TForm1::construit_panneau_repertoire() {
    Panel_dir = new TPanneau_repertoire(this);
    Panel_dir->arbre_change = [this] { DirectoryListBox1Change(); };
    Panel_dir->clic_droit_arbre = [this] { DirectoryListBox1MouseUp(); };
    Panel_dir->ouvre_fichier = [this](const QString& nom) { FileListBox1DblClick(nom); };
    connect(Panel_dir->SpeedButton_valider_repertoire, &QToolButton::clicked, this,
            [this] { SpeedButton_valider_repertoireClick(); });
    connect(Panel_dir->SpeedButton_annuler_repertoire, &QToolButton::clicked, this,
            [this] { SpeedButton_annuler_repertoireClick(); });
    connect(Panel_dir->SpeedButton_panel_dir_close, &QToolButton::clicked, this,
            [this] { SpeedButton_panel_dir_closeClick(); });
    connect(SpeedButton_choix_rep, &QToolButton::clicked, this,
            [this] { SpeedButton_choix_repClick(); });
    Edit_repertoire->setText(texte_initial_repertoire);
    Edit_repertoire->setToolTip(QStringLiteral(" Créer dossier = saisir le  nom puis valider "));
    SpeedButton_choix_rep->setToolTip(
        QStringLiteral("SELECTIONNER UN FICHIER QUELQUONQUE DU DOSSIER !!!!"));
}

bool TForm1::choix_repertoire_en_cours() const {
    // The folder button's flat look marks the choosing state.
    return SpeedButton_choix_rep->autoRaise();
}

void TForm1::indique_repertoire(const QString& dossier) {
    Edit_repertoire->setToolTip(QStringLiteral("   ") + dossier + QStringLiteral("    "));
}

void TForm1::edit_avec_antislash(QLineEdit* edit) {
    edit->setText(avec_antislash(edit->text()));
}

void TForm1::SpeedButton_choix_repClick() {
    ouvre_panneau_repertoire();
    programme.reglages.repertoire_travail = Edit_repertoire->text();
}

void TForm1::ouvre_panneau_repertoire() {
    // The proposal's message box lets other events run: a click or the first activation that
    // comes meanwhile does not open the panel a second time.
    if (ouverture_panneau_repertoire) return;
    // 1. A second click on "./.." cancels.
    if (choix_repertoire_en_cours()) {
        SpeedButton_annuler_repertoireClick();
        return;
    }
    SpeedButton_choix_rep->setAutoRaise(true);
    ouverture_panneau_repertoire = true;
    // 5. What "Annuler" gives back (set first: "Annuler" may come while the message shows).
    Panel_dir->Label_dir_anc->setText(Edit_repertoire->text());
    // 2. A folder that is not there: the current folder is proposed.
    const TDepart_panneau depart =
        depart_panneau(Edit_repertoire->text(), QDir::toNativeSeparators(QDir::currentPath()));
    if (!depart.message.isEmpty())
        QMessageBox::information(this, QStringLiteral("Probelog"), depart.message);
    // 3. The tree and the drive; the edit does not follow these moves.
    Panel_dir->actualise_lecteurs();
    Panel_dir->va_a(depart.dossier);
    Panel_dir->rafraichit_fichiers();
    ouverture_panneau_repertoire = false;
    // 4.
    place_panneau_repertoire();
    // 6. Nothing chosen yet: the edit takes the tree's folder at once.
    if (Edit_repertoire->text() == texte_initial_repertoire) DirectoryListBox1Change();
    // 7.
    edit_avec_antislash(Edit_repertoire);
    Panel_dir->compte_fichiers();
    Panel_dir->show();
    Panel_dir->raise();
    Panel_dir->montre_dossier();
}

void TForm1::place_panneau_repertoire() {
    // Under the folder edit, as wide as the edit and its button, down to 50 pixels above the
    // bottom of the window; moved left when a narrow window would cut it.
    const QPoint coin = Edit_repertoire->mapTo(this, QPoint(0, Edit_repertoire->height() + 10));
    const int droite =
        SpeedButton_choix_rep->mapTo(this, QPoint(SpeedButton_choix_rep->width(), 0)).x();
    const int largeur = std::max(360, droite - coin.x());
    const int gauche = std::max(0, std::min(coin.x(), width() - largeur));
    Panel_dir->setGeometry(gauche, coin.y(), largeur, std::max(200, height() - coin.y() - 50));
}

void TForm1::DirectoryListBox1Change() {
    Panel_dir->rafraichit_fichiers();
    if (choix_repertoire_en_cours() && !ouverture_panneau_repertoire) {
        Edit_repertoire->setStyleSheet(en_rouge);
        Edit_repertoire->setText(avec_antislash(Panel_dir->dossier_arbre()));
        indique_repertoire(Edit_repertoire->text());
        Panel_dir->SpeedButton_valider_repertoire->setStyleSheet(en_rouge);
    }
    Panel_dir->compte_fichiers();
}

void TForm1::DirectoryListBox1MouseUp() {
    QMessageBox::information(
        this, QStringLiteral("Probelog"),
        QString::number(programme.stock.nb_mesures) +
            QStringLiteral("  nouveau dossier => saisir le nom et [Entrée]..."));
}

void TForm1::FileListBox1DblClick(const QString& nom) {
    const QString question =
        QStringLiteral(" Editer le fichier <") + nom + QStringLiteral(">  ?  \n\n");
    if (QMessageBox::question(this, QStringLiteral("Probelog"), question) == QMessageBox::Yes)
        ouvre_dans_blocnote(Panel_dir->dossier_arbre(), nom);
}

void TForm1::SpeedButton_valider_repertoireClick() {
    // 1. The typed folder first (it may be created), then the tree's folder is the choice.
    if (choix_repertoire_en_cours()) {
        // While points are held the Enter handling would only close the question panel, which
        // may hold the t0 button: not here.
        if (programme.stock.nb_mesures == 0) Edit_repertoireKeyUp();
        Edit_repertoire->setStyleSheet(QString());
        Edit_repertoire->setText(Panel_dir->dossier_arbre());
        SpeedButton_choix_rep->setAutoRaise(false);
        edit_avec_antislash(Edit_repertoire);
        programme.reglages.repertoire_travail = Edit_repertoire->text();
        indique_repertoire(Edit_repertoire->text());
    }
    // 2.
    Panel_dir->SpeedButton_valider_repertoire->setStyleSheet(QString());
    Panel_dir->compte_fichiers();
    Panel_dir->hide();
    Panel2->hide();
    // 3. Focus on the next step of the run.
    if (Button_START->text() != QStringLiteral("Restart(base)")) {
        Button_test_com->setFocus();
    } else {
        if (Button_START->isEnabled()) Button_START->setFocus();
        if (Button_stop->isEnabled()) Button_stop->setFocus();
    }
    // A save that failed for want of its folder is made again into the one just chosen.
    if (sauvegarde_a_refaire) {
        sauvegarde_a_refaire = false;
        enregistrer_donnees();
    }
}

void TForm1::SpeedButton_annuler_repertoireClick() {
    if (choix_repertoire_en_cours()) {
        Edit_repertoire->setText(Panel_dir->Label_dir_anc->text());
        Edit_repertoire->setStyleSheet(QString());
        SpeedButton_choix_rep->setAutoRaise(false);
    }
    Panel_dir->SpeedButton_valider_repertoire->setStyleSheet(QString());
    Panel_dir->hide();
    Panel2->hide();
    if (Button_START->isVisible() && Button_START->isEnabled()) Button_START->setFocus();
    // The lines stay unsaved: the next save, or the exit, writes them.
    sauvegarde_a_refaire = false;
}

void TForm1::SpeedButton_panel_dir_closeClick() {
    SpeedButton_annuler_repertoireClick();
}

void TForm1::charge_repertoire() {
    // The settings gave the folder (with its separator); one that is not there is asked for,
    // and line 1 is written at once, so a first start leaves its settings file.
    QString& dossier = programme.reglages.repertoire_travail;
    Edit_repertoire->setText(dossier);
    if (!dossier_existe(dossier)) {
        // At start-up the first activation opens the panel; a later loading opens it now.
        if (!premiere_activation && !choix_repertoire_en_cours()) SpeedButton_choix_repClick();
        sauve_repertoire(programme);
    }
    dossier = avec_antislash(dossier);
    Edit_repertoire->setText(dossier);
    indique_repertoire(dossier);
}

void TForm1::repertoire_disparu() {
    // The working folder has gone (a USB stick pulled out): the lines stay unsaved and the
    // panel offers a folder; "Valider" saves there.
    if (sortie_en_cours || dossier_existe(programme.reglages.repertoire_travail)) return;
    sauvegarde_a_refaire = true;
    if (!choix_repertoire_en_cours()) SpeedButton_choix_repClick();
}
