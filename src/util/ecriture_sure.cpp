// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/ecriture_sure.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

bool synchronise_fichier(QFileDevice& fichier) {
    // Two stages: flush hands Qt's own buffer to the system, then fsync (or _commit) forces the
    // system's cache out to the device; a closed file or one without a descriptor gives false.
    if (!fichier.isOpen() || !fichier.flush()) return false;
    const int fd = fichier.handle();
    if (fd < 0) return false;
#ifdef Q_OS_WIN
    // _commit is FlushFileBuffers on the file's handle.
    return _commit(fd) == 0;
#else
    return ::fsync(fd) == 0;
#endif
}

QString ecrit_fichier_entier(const QString& chemin, const QList<QByteArray>& lignes) {
    // The lambda holds the list by reference, so each view points into lines that live for the
    // whole call.
    return ecrit_fichier_entier(chemin, lignes.size(),
                                [&lignes](qsizetype i) { return QByteArrayView(lignes.at(i)); });
}

QString ecrit_fichier_entier(const QString& chemin, qsizetype nb,
                             const std::function<QByteArrayView(qsizetype)>& ligne_numero) {
    // QSaveFile writes into a temporary file beside chemin; the file at chemin changes only when
    // commit succeeds.
    QSaveFile fichier(chemin);
    if (!fichier.open(QIODevice::WriteOnly)) return fichier.errorString();
    qint64 taille = 0;
    for (qsizetype i = 0; i < nb; ++i) {
        const QByteArrayView ligne = ligne_numero(i);
        if (fichier.write(ligne.data(), ligne.size()) != ligne.size() ||
            fichier.write("\r\n", 2) != 2)
            break;
        // Only lines whose bytes and CR LF were both accepted are counted; the loop stops at the
        // first short write, and pos() is checked against this total below.
        taille += ligne.size() + 2;
    }
    // A write that the system refuses shows only when the buffer goes out; the commit alone
    // would then rename an empty file over the good one.
    const bool entier = fichier.error() == QFileDevice::NoError && fichier.flush() &&
                        fichier.pos() == taille && synchronise_fichier(fichier);
    if (!entier) {
        QString raison = fichier.errorString();
        // A failure seen only by the size or sync checks leaves no error code, hence the generic
        // reason.
        if (fichier.error() == QFileDevice::NoError || raison.isEmpty())
            raison = QStringLiteral("écriture incomplète");
        // After cancelWriting the commit discards the temporary file, so whatever was at chemin
        // stays as it was.
        fichier.cancelWriting();
        fichier.commit();
        return raison;
    }
    if (!fichier.commit()) return fichier.errorString();
    return {};
}

QString raison_echec_ecriture(const QString& dossier, const QString& texte_systeme) {
    QString raison;
    // The loop below climbs parent by parent and stops at the root, whose absolute path equals its
    // own folder's.
    QFileInfo info(dossier);
    // The nearest folder that exists tells the volume.
    while (!info.exists() && info.absoluteFilePath() != info.absolutePath())
        info = QFileInfo(info.absolutePath());
    const QStorageInfo volume(info.absoluteFilePath());
    // The checks go from read-only volume to free space under 64 KiB to folder rights; the first
    // that holds gives the reason.
    if (volume.isValid() && volume.isReadOnly())
        raison = QStringLiteral("support en lecture seule");
    else if (volume.isValid() && volume.bytesAvailable() < 64 * 1024)
        raison = QStringLiteral("disque plein");
    else if (info.exists() && !info.isWritable())
        raison = QStringLiteral("dossier en lecture seule ou accès refusé");
    // A disk found full with the system text "No space left on device" gives "disque plein (No
    // space left on device)"; without a diagnosis the system text comes back alone.
    if (raison.isEmpty()) return texte_systeme;
    if (texte_systeme.isEmpty()) return raison;
    return raison + QStringLiteral(" (") + texte_systeme + QLatin1Char(')');
}
