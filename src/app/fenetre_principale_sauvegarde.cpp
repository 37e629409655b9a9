// SPDX-License-Identifier: GPL-3.0-or-later
// Record files from the main window: the save on demand with its report, the periodic save,
// the clipboard and the text editor.

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTime>
#include <QToolButton>
#include <QUrl>

#include "acquisition/fichier_enregistrement.h"
#include "acquisition/journal_acquisition.h"
#include "app/fenetre_principale.h"
#include "trace/rapport_pdf.h"

namespace {
TExtremes_affiches extremes_de(const QLabel* max_lu, const QLabel* min_lu) {
    TExtremes_affiches e;
    e.max_lu = max_lu->text();
    e.min_lu = min_lu->text();
    return e;
}
} // namespace

QString TForm1::sauvegarde_lignes() {
    return sauvegarde(programme.enregistrement.sauvegarde_auto_en_cours);
}

bool TForm1::repertoire_parti() const {
    const QString& dossier = programme.reglages.repertoire_travail;
    return !repertoire_au_depart.isEmpty() &&
           QDir::cleanPath(QDir::fromNativeSeparators(dossier)) ==
               QDir::cleanPath(QDir::fromNativeSeparators(repertoire_au_depart)) &&
           !QFileInfo(dossier).isDir();
}

QString TForm1::sauvegarde(bool periodique) {
    // No working folder chosen: the user's documents folder, shown in the folder field so the
    // operator knows where the files go. A chosen folder that has gone is reported by the save.
    QString& dossier = programme.reglages.repertoire_travail;
    if (repertoire_parti()) {
        // Gone with its stick: a folder of the same name made now would be on this computer's
        // own disk, where nobody would look. The operator chooses where the files go.
        const QString erreur =
            QStringLiteral("Le dossier de travail <%1> n'existe plus (clé "
                           "retirée ?) : rien n'y est enregistré ; %2")
                .arg(dossier, programme.journal ? programme.journal->texte_points(programme)
                                                : QStringLiteral("les points sont en mémoire"));
        derniere_erreur_sauvegarde = erreur;
        Label_echec_sauvegarde->setText(erreur);
        Label_echec_sauvegarde->setToolTip(erreur);
        Label_echec_sauvegarde->show();
        rapport().journal(erreur);
        if (!periodique && !sortie_en_cours) {
            QMessageBox::warning(this, QStringLiteral("Probelog"), erreur);
            repertoire_disparu();
        }
        return QString();
    }
    if (dossier.trimmed().isEmpty()) {
        dossier = avec_antislash(QDir::toNativeSeparators(
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)));
        QDir().mkpath(dossier);
        Edit_repertoire->setText(dossier);
    }
    const TResultat_sauvegarde r =
        periodique ? sauvegarde_periodique(programme, rapport(),
                                           extremes_de(Label_y1_max_lu, Label_y1_min_lu))
                   : ::sauvegarde_lignes(programme, rapport(),
                                         extremes_de(Label_y1_max_lu, Label_y1_min_lu));
    if (!r.erreur.isEmpty()) {
        // The lines stay counted as unsaved: the next save tries again. The failure stays in
        // red on the window until a save writes its file.
        derniere_erreur_sauvegarde = r.erreur;
        const QString heure = QTime::currentTime().toString(QStringLiteral("hh'H'mm"));
        Label_echec_sauvegarde->setText(
            (periodique ? QStringLiteral("sauvegarde automatique impossible à %1 : %2 ; nouvel "
                                         "essai à la prochaine période")
                        : QStringLiteral("sauvegarde impossible à %1 : %2"))
                .arg(heure, r.raison.isEmpty() ? r.erreur : r.raison));
        Label_echec_sauvegarde->setToolTip(r.erreur);
        ajuste_message(Label_echec_sauvegarde);
        Label_echec_sauvegarde->show();
        rapport().journal(r.erreur);
        // Before leaving, the operator is asked what to do instead of this box.
        if (!periodique && !sortie_en_cours) {
            QMessageBox::warning(this, QStringLiteral("Probelog"), r.erreur);
            repertoire_disparu();
        }
        return QString();
    }
    if (!r.ecrit()) return QString();
    derniere_erreur_sauvegarde.clear();
    Label_echec_sauvegarde->hide();
    // The full path of the latest file, for the operator who hovers over the save time.
    Label11->setToolTip(r.chemin);
    dernier_fichier_ecrit = r.chemin;
    // A periodic file is in a subfolder: its bare name would look like one of the working folder.
    if (periodique) Label22->setText(QDir::toNativeSeparators(r.chemin));
    if (QClipboard* presse_papier = QApplication::clipboard())
        presse_papier->setText(r.texte_presse_papier);
    if (r.ouvrir_editeur) ouvre_dans_blocnote(r.dossier, r.nom_fichier);
    return r.chemin;
}

QString TForm1::texte_rien_de_nouveau() const {
    const int nb = int(programme.lignes.parametres.size() - 1);
    if (nb <= 0 || nb != programme.enregistrement.nb_enreg_sauves ||
        dernier_fichier_ecrit.isEmpty())
        return QString();
    return QStringLiteral("rien de nouveau à enregistrer : les ") + QString::number(nb) +
           QStringLiteral(" enregistrements sont déjà dans \n") +
           QDir::toNativeSeparators(dernier_fichier_ecrit);
}

void TForm1::enregistrer_donnees() {
    const QString chemin = sauvegarde_lignes();
    SpeedButton_annuler->hide();
    // An acquisition that ended and whose lines are all in a record file needs no journal.
    if (programme.etat.arret && programme.journal) programme.journal->conclut(programme);
    // Nothing new since the periodic save: the operator is told which file holds the lines.
    const QString texte = chemin.isEmpty() ? texte_rien_de_nouveau()
                                           : texte_compte_rendu_sauvegarde(programme, chemin);
    if (texte.isEmpty()) return;
    Label_mess->setText(texte);
    Panel_question->resize(largeur_texte(Label_mess->text(), 641), Panel_question->height());
    Label_mess->resize(Panel_question->width() - 32, Label_mess->height());
    Label_mess->repaint();
    Panel_question->repaint();
}

QString TForm1::ecrit_rapport_a_cote() {
    // Only after a save that went through: the report tells what the record file holds.
    if (!derniere_erreur_sauvegarde.isEmpty() || dernier_fichier_ecrit.isEmpty()) return QString();
    const QString chemin = chemin_rapport_pdf(dernier_fichier_ecrit);
    QString erreur;
    if (ecrit_rapport_pdf(chemin, programme, &erreur)) return chemin;
    const QString message = QStringLiteral("Impossible de créer le rapport %1 : %2")
                                .arg(QDir::toNativeSeparators(chemin), erreur);
    Label_echec_sauvegarde->setText(message);
    Label_echec_sauvegarde->setToolTip(message);
    Label_echec_sauvegarde->show();
    rapport().journal(message);
    return QString();
}

void TForm1::Button_rapportClick() {
    QString texte;
    if (dernier_fichier_ecrit.isEmpty() || !derniere_erreur_sauvegarde.isEmpty()) {
        texte = QStringLiteral("Enregistrez d'abord les mesures (Stop + save) : le rapport se "
                               "place à côté du fichier d'enregistrement.");
    } else {
        const QString chemin = ecrit_rapport_a_cote();
        if (chemin.isEmpty()) return; // told in red
        texte = QStringLiteral("Rapport de terrain enregistré dans\n") +
                QDir::toNativeSeparators(chemin);
    }
    // Not blocking: the acquisition and the periodic save go on behind the box.
    auto* boite = new QMessageBox(QMessageBox::Information, QStringLiteral("Probelog"), texte,
                                  QMessageBox::Ok, this);
    boite->setObjectName(QStringLiteral("boite_rapport"));
    boite->setAttribute(Qt::WA_DeleteOnClose);
    boite->open();
}

void TForm1::Timer1Timer() {
    // A failure shows in red and the next period tries again.
    sauvegarde(true);
}

bool TForm1::sauvegarde_avant_sortie() {
    for (;;) {
        enregistrer_donnees();
        if (derniere_erreur_sauvegarde.isEmpty()) return true;
        QString texte = QStringLiteral("Les %1 enregistrements n'ont pas pu être enregistrés :\n\n")
                            .arg(programme.lignes.parametres.size() - 1) +
                        derniere_erreur_sauvegarde;
        // Where the points are, as they are: the journal may have fallen behind a full disk.
        if (programme.journal) {
            programme.journal->rattrape(programme, rapport());
            texte += QStringLiteral("\n\n") + programme.journal->texte_points(programme);
        }
        TSuite_echec suite = TSuite_echec::rester;
        if (question_echec_sauvegarde) {
            suite = question_echec_sauvegarde(texte);
        } else {
            QMessageBox boite(QMessageBox::Critical, QStringLiteral("Probelog"), texte,
                              QMessageBox::NoButton, this);
            QAbstractButton* reessayer =
                boite.addButton(QStringLiteral("Réessayer"), QMessageBox::AcceptRole);
            QAbstractButton* autre =
                boite.addButton(QStringLiteral("Autre dossier..."), QMessageBox::ActionRole);
            QAbstractButton* quitter = boite.addButton(QStringLiteral("Quitter sans enregistrer"),
                                                       QMessageBox::DestructiveRole);
            QAbstractButton* rester =
                boite.addButton(QStringLiteral("Ne pas quitter"), QMessageBox::RejectRole);
            boite.setDefaultButton(qobject_cast<QPushButton*>(reessayer));
            // Closing the box keeps the program running: nothing is lost by a slip.
            boite.setEscapeButton(rester);
            boite.exec();
            const QAbstractButton* choisi = boite.clickedButton();
            suite = choisi == reessayer ? TSuite_echec::reessayer
                    : choisi == autre   ? TSuite_echec::autre_dossier
                    : choisi == quitter ? TSuite_echec::quitter_sans_enregistrer
                                        : TSuite_echec::rester;
        }
        switch (suite) {
        case TSuite_echec::reessayer:
            break;
        case TSuite_echec::autre_dossier: {
            const QString choisi = QFileDialog::getExistingDirectory(
                this, QStringLiteral("Dossier des enregistrements"),
                programme.reglages.repertoire_travail);
            if (!choisi.isEmpty()) {
                programme.reglages.repertoire_travail =
                    avec_antislash(QDir::toNativeSeparators(choisi));
                Edit_repertoire->setText(programme.reglages.repertoire_travail);
            }
            break;
        }
        case TSuite_echec::quitter_sans_enregistrer: {
            const qsizetype perdus =
                programme.journal ? programme.journal->points_en_memoire(programme) : 0;
            if (perdus > 0) {
                const QString question =
                    QStringLiteral("%1 points ne sont que dans la mémoire : ils seront perdus si "
                                   "le programme se ferme.\n\n%2\n\nQuitter quand même et "
                                   "perdre ces %1 points ?")
                        .arg(perdus)
                        .arg(programme.journal->texte_points(programme));
                bool quitter = false;
                if (confirmation_perte) {
                    quitter = confirmation_perte(question);
                } else {
                    QMessageBox boite(QMessageBox::Warning, QStringLiteral("Probelog"), question,
                                      QMessageBox::NoButton, this);
                    QAbstractButton* perdre =
                        boite.addButton(QStringLiteral("Quitter et perdre %1 points").arg(perdus),
                                        QMessageBox::DestructiveRole);
                    QAbstractButton* garder =
                        boite.addButton(QStringLiteral("Ne pas quitter"), QMessageBox::RejectRole);
                    boite.setDefaultButton(qobject_cast<QPushButton*>(garder));
                    boite.setEscapeButton(garder);
                    boite.exec();
                    quitter = boite.clickedButton() == perdre;
                }
                if (!quitter) continue;
                rapport().journal(
                    QStringLiteral("sortie sans enregistrer : %1 points perdus").arg(perdus));
                return true;
            }
            rapport().journal(QStringLiteral("sortie sans enregistrer"));
            return true;
        }
        case TSuite_echec::rester:
            return false;
        }
    }
}

void TForm1::ouvre_dans_blocnote(const QString& dossier, const QString& nom) {
    const QString chemin = QDir(dossier).filePath(nom);
    if (ouverture_fichier) {
        ouverture_fichier(chemin);
        return;
    }
    const QString editeur = QString::fromLatin1(programme.reglages.nom_blocnote).trimmed();
    // The named editor, started without a shell; else the desktop's default application.
    if (!editeur.isEmpty() && QProcess::startDetached(editeur, {QDir::toNativeSeparators(chemin)}))
        return;
    QDesktopServices::openUrl(QUrl::fromLocalFile(chemin));
}
