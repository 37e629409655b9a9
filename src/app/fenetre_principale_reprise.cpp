// SPDX-License-Identifier: GPL-3.0-or-later
// A test interrupted by a crash, a kill or a power cut: its journal is found at the next start
// and offered back to the operator.

#include <QDir>
#include <QMessageBox>
#include <QPushButton>

#include "acquisition/journal_acquisition.h"
#include "acquisition/reprise_journal.h"
#include "app/fenetre_principale.h"

// Offers each interrupted journal in turn, latest first; the operator reopens it, sets it aside or
// leaves it for later, and the loop stops after the first journal that is read and reopened.
void TForm1::propose_reprise_journaux() {
    // The search is given the path of the program's own journal, so nothing is offered when there
    // is none.
    if (!programme.journal) return;
    const QList<TJournal_trouve> trouves = journaux_interrompus_partout(
        programme.reglages.repertoire_travail, programme.journal->chemin());
    // The latest test first.
    for (auto j = trouves.crbegin(); j != trouves.crend(); ++j) {
        const QString texte =
            QStringLiteral("Un essai ne s'est pas terminé normalement :\n\n") +
            description_journal(*j) + QStringLiteral("\n\njournal : ") + j->chemin +
            QStringLiteral("\n\nLe rouvrir pour le voir et le continuer (« Continue ») ?\nSinon "
                           "il est gardé de côté dans le même dossier ; rien n'est effacé.");
        // Any answer that is neither "reopen" nor "set aside" leaves the journal where it is, to
        // be offered again at the next start.
        TReprise choix = TReprise::plus_tard;
        // When question_reprise is set it takes the place of the box, and the outcome messages
        // below go to the report's log instead of boxes.
        if (question_reprise) {
            choix = question_reprise(texte);
        } else {
            QMessageBox boite(QMessageBox::Question, QStringLiteral("Probelog"), texte,
                              QMessageBox::NoButton, this);
            QAbstractButton* rouvrir =
                boite.addButton(QStringLiteral("Rouvrir"), QMessageBox::AcceptRole);
            QAbstractButton* de_cote =
                boite.addButton(QStringLiteral("Garder de côté"), QMessageBox::DestructiveRole);
            QAbstractButton* plus_tard =
                boite.addButton(QStringLiteral("Plus tard"), QMessageBox::RejectRole);
            // Enter reopens; Escape or closing the box counts as "Plus tard".
            boite.setDefaultButton(qobject_cast<QPushButton*>(rouvrir));
            boite.setEscapeButton(plus_tard);
            boite.exec();
            choix = boite.clickedButton() == rouvrir   ? TReprise::rouvrir
                    : boite.clickedButton() == de_cote ? TReprise::mettre_de_cote
                                                       : TReprise::plus_tard;
        }
        if (choix == TReprise::mettre_de_cote) {
            // An empty name means the rename failed and the journal keeps its place.
            const QString nouveau = met_de_cote(j->chemin);
            const QString message =
                nouveau.isEmpty()
                    ? QStringLiteral("Le journal %1 n'a pas pu être renommé ; il reste en place.")
                          .arg(j->chemin)
                    : QStringLiteral("Le journal est gardé sous le nom\n%1").arg(nouveau);
            if (question_reprise)
                rapport().journal(message);
            else
                QMessageBox::information(this, QStringLiteral("Probelog"), message);
            continue;
        }
        // "Plus tard": the journal is left untouched and the next one is offered.
        if (choix != TReprise::rouvrir) continue;
        TFichier_enregistrement fichier;
        qint64 taille = 0;
        // On a failed read fichier.erreur holds the reason; nothing is loaded and the loop goes on
        // to the next journal.
        if (!lit_journal(j->chemin, fichier, taille)) {
            const QString message = QStringLiteral("Journal <") + j->chemin +
                                    QStringLiteral("> : ") + fichier.erreur +
                                    QStringLiteral("\n\nrien n'a été chargé ; le journal reste "
                                                   "en place.");
            if (question_reprise)
                rapport().journal(message);
            else
                QMessageBox::warning(this, QStringLiteral("Probelog"), message);
            continue;
        }
        // The read file is moved into the program, together with the size lit_journal filled in.
        reprend_journal(programme, rapport(), std::move(fichier), j->chemin, taille);
        // One test in memory at a time: the others are offered at the next start.
        return;
    }
}
