// SPDX-License-Identifier: GPL-3.0-or-later
// A logger's CSV export opened as a test: the preview proposes its layout, the operator confirms
// or changes it, then its rows are loaded as an opened record file, timed by the logger's own
// clock (t0 is then marked on the plot, as on any opened file).

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>

#include "acquisition/chargement_enregistrement.h"
#include "acquisition/import_enregistreur.h"
#include "app/apercu_import.h"
#include "app/fenetre_principale.h"
#include "graphes/fenetre_graphes.h"
#include "util/cp1252.h"

void TForm1::importe_export_enregistreur(const QString& chemin) {
    const QString nom = QFileInfo(chemin).fileName();
    if (!propose_sauvegarde_avant(nom)) return;
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly)) {
        QMessageBox::warning(this, QStringLiteral("Probelog"),
                             QStringLiteral("Impossible d'ouvrir le fichier %1").arg(chemin));
        return;
    }
    const QStringList lignes = lignes_fichier_texte(f.readAll());
    f.close();

    // The layout of the last file with the same header, or else the detection's proposal.
    QString erreur;
    TFormat_enregistreur format = detecte_format_enregistreur(lignes, &erreur);
    QString remarque;
    if (reprend_choix_import(programme.dossier_reglages, lignes, format))
        remarque = QStringLiteral("Choix repris du dernier fichier de même en-tête. Vérifier "
                                  "chaque choix : le tableau et la lecture suivent.");
    else if (erreur.isEmpty())
        remarque = QStringLiteral("Disposition proposée d'après les premières lignes. Vérifier "
                                  "chaque choix : le tableau et la lecture suivent.");
    else
        remarque =
            QStringLiteral("Disposition non reconnue (%1) : choisir les colonnes.").arg(erreur);
    TApercu_import apercu(nom, lignes, format, remarque, this);
    if (apercu.exec() != QDialog::Accepted) return;
    format = apercu.format();
    memorise_choix_import(programme.dossier_reglages, lignes, format);

    QApplication::setOverrideCursor(Qt::WaitCursor);
    TFichier_enregistrement fichier;
    int rejetees = 0;
    const bool lu = importe_enregistreur(
        lignes, format, vers_1252(QFileInfo(chemin).completeBaseName()), "enregistreur",
        programme.reglages.signe_decimal_fichier,
        debut_secondes_enregistreur(chemin, lignes, format), fichier, rejetees);
    QApplication::restoreOverrideCursor();
    if (!lu) {
        QMessageBox::warning(this, QStringLiteral("Probelog"),
                             QStringLiteral("Fichier <") + nom + QStringLiteral("> : ") +
                                 fichier.erreur + QStringLiteral("\n\nrien n'a été chargé."));
        return;
    }
    adopte_fichier_enregistrement(programme, rapport(), std::move(fichier), nom);
    // The rows whose time could not be read are the rejected lines, as the runner counts them.
    programme.etat.nb_lignes_rejetees += rejetees;
    if (form3) form3->reconstruit_graphes();
}
