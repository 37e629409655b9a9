// SPDX-License-Identifier: GPL-3.0-or-later
#include "acquisition/reprise_journal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "acquisition/journal_acquisition.h"

bool lit_journal(const QString& chemin, TFichier_enregistrement& fichier, qint64& taille_entiere) {
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly)) {
        fichier.erreur = QStringLiteral("Impossible d'ouvrir le fichier %1")
                             .arg(QDir::toNativeSeparators(chemin));
        return false;
    }
    QByteArray contenu = f.readAll();
    // The last CR LF marks the end of the last whole line: for "a\r\nb\r\nc" it is found at 4, the
    // text is cut to 6 bytes, "a\r\nb\r\n", and taille_entiere is 6; without any CR LF nothing is
    // kept.
    const qsizetype fin = contenu.lastIndexOf("\r\n");
    contenu.truncate(fin < 0 ? 0 : fin + 2);
    taille_entiere = contenu.size();
    return lit_lignes_enregistrement(decoupe_lignes(contenu), fichier);
}

void reprend_journal(TProgramme& programme, TRapport& rapport, TFichier_enregistrement&& fichier,
                     const QString& chemin, qint64 taille_entiere) {
    adopte_fichier_enregistrement(programme, rapport, std::move(fichier),
                                  QFileInfo(chemin).fileName());
    // Set after the adoption, so these values are the ones left; zero saved records makes every
    // line count as still to be written.
    programme.enregistrement.nb_enreg_sauves = 0;
    programme.enregistrement.lignes_dans_fichier = -1;
    // Only a present journal object is handed the path and the size of the whole lines, to go on
    // from there.
    if (programme.journal) programme.journal->adopte(programme, chemin, taille_entiere);
}

QString met_de_cote(const QString& chemin) {
    const QFileInfo info(chemin);
    QString nom = info.fileName();
    const qsizetype position = nom.lastIndexOf(QStringLiteral(" en_cours"));
    if (position < 0) return {};
    // 9 is the length of " en_cours".
    nom.replace(position, 9, QStringLiteral(" interrompu"));
    QString nouveau = info.dir().filePath(nom);
    // Each name already taken tries the next number, put in place of the last four characters:
    // "essai interrompu.txt", then "essai interrompu (2).txt", "(3)" and so on.
    for (int k = 2; QFileInfo::exists(nouveau); ++k)
        nouveau = info.dir().filePath(nom.chopped(4) + QStringLiteral(" (%1).txt").arg(k));
    return QFile::rename(chemin, nouveau) ? QDir::toNativeSeparators(nouveau) : QString();
}
