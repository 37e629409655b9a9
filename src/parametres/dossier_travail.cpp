// SPDX-License-Identifier: GPL-3.0-or-later
#include "parametres/dossier_travail.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStorageInfo>
#include <algorithm>

#include "acquisition/programme.h"
#include "parametres/fichiers_parametres.h"
#include "util/cp1252.h"
#include "util/texte.h"

// Both the volume roots and the root of the home folder go through here (lecteurs,
// racine_du_dossier), so the equality test in lecteurs compares texts written the same way.
QString dossier_stocke(const QString& chemin) {
    return avec_antislash(QDir::toNativeSeparators(chemin));
}

// A path of spaces only, such as an edit cleared by hand, counts as no folder without asking the
// file system.
bool dossier_existe(const QString& chemin) {
    return !chemin.trimmed().isEmpty() && QFileInfo(chemin).isDir();
}

TDepart_panneau depart_panneau(const QString& demande, const QString& courant) {
    if (dossier_existe(demande)) return {demande, QString()};
    TDepart_panneau depart{courant, QString()};
    // Example: a missing "D:\essai\" with courant "C:\travail" sends the tree to C:\travail with a
    // message naming both; the edit's initial text goes to courant without a message.
    if (demande != texte_initial_repertoire)
        depart.message = QStringLiteral("\nrépertoire <") + demande +
                         QStringLiteral("> inexistant\n\n proposition modifiable <") + courant +
                         QLatin1Char('>');
    return depart;
}

QByteArray ligne_dossier(const QString& dossier) {
    // A name the code page cannot hold, or whose bytes would read as UTF-8 ("Ã©"), in UTF-8.
    const QByteArray octets = vers_1252(dossier);
    // The bytes are read back through depuis_fichier_texte. A character outside the code page, or
    // bytes that read as UTF-8, do not give the same name back, and the line is then written in
    // UTF-8.
    return depuis_fichier_texte(octets) == dossier ? octets : dossier.toUtf8();
}

bool sauve_repertoire(const TProgramme& programme) {
    const QString fichier = chemin_fichier_parametres(programme);
    // With no settings file name nothing is written and the caller gets false.
    if (fichier.isEmpty()) return false;
    // Through the settings module: the salt test's lines after the 30th stay.
    return ecrit_ligne_parametres(programme, 1,
                                  ligne_dossier(programme.reglages.repertoire_travail));
}

QString dossier_special(TDossier_special quel) {
    const QString chemin = QStandardPaths::writableLocation(
        quel == TDossier_special::bureau ? QStandardPaths::DesktopLocation
                                         : QStandardPaths::DocumentsLocation);
    // The location the system gives is returned only when it names an existing folder.
    return dossier_existe(chemin) ? QDir::toNativeSeparators(chemin) : QString();
}

bool volume_propose(const TVolume& volume) {
    // What the system mounts for itself: never a place for record files.
    static const QByteArrayList systeme = {
        "proc",     "sysfs",     "devtmpfs",   "devpts",   "tmpfs",           "securityfs",
        "cgroup",   "cgroup2",   "pstore",     "bpf",      "debugfs",         "tracefs",
        "mqueue",   "hugetlbfs", "fusectl",    "configfs", "autofs",          "binfmt_misc",
        "efivarfs", "ramfs",     "rpc_pipefs", "nsfs",     "fuse.gvfsd-fuse", "fuse.portal"};
    // These refusals come first: a read-only volume is not offered even when it holds the home
    // folder.
    if (!volume.pret || volume.lecture_seule || systeme.contains(volume.type)) return false;
    // The home volume is offered even when its root is not writable by the user, as with a root
    // owned by the system and the home folder below it.
    return volume.racine_inscriptible || volume.dossier_utilisateur;
}

QString texte_lecteur(const TVolume& volume) {
#if defined(Q_OS_WIN)
    return volume.racine;
#else
    return volume.nom.isEmpty()
               ? volume.racine
               : volume.racine + QStringLiteral("  (") + volume.nom + QLatin1Char(')');
#endif
}

QString racine_du_dossier(const QString& dossier) {
    const QStorageInfo info(dossier);
    return info.isValid() ? dossier_stocke(info.rootPath()) : QString();
}

QList<TVolume> lecteurs() {
    // Computed once, in the same form as each v.racine below.
    const QString utilisateur = racine_du_dossier(QDir::homePath());
    QList<TVolume> liste;
    for (const QStorageInfo& info : QStorageInfo::mountedVolumes()) {
        TVolume v;
        v.racine = dossier_stocke(info.rootPath());
        v.nom = info.name();
        v.type = info.fileSystemType();
        // Ready also means that its root is seen as a folder.
        v.pret = info.isValid() && info.isReady() && QFileInfo(info.rootPath()).isDir();
        v.lecture_seule = info.isReadOnly();
        v.racine_inscriptible = QFileInfo(info.rootPath()).isWritable();
        v.dossier_utilisateur = v.racine == utilisateur;
        // A volume mounted twice (bind mounts) is offered once.
        const bool deja = std::any_of(liste.cbegin(), liste.cend(),
                                      [&](const TVolume& w) { return w.racine == v.racine; });
        // deja looks only at volumes already accepted: when the first mount of a root was refused,
        // a later mount of the same root may still be offered.
        if (!deja && volume_propose(v)) liste.append(v);
    }
    return liste;
}
