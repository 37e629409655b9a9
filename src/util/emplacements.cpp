// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/emplacements.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace emplacements {

QString dossier_donnees(const QString& dossier_programme) {
    // "/opt/x/bin" gives "/opt/x/share/probelog": cleanPath folds the ".." away.
    return QDir::cleanPath(dossier_programme + QStringLiteral("/../share/probelog"));
}

QString fichier_fourni(const QString& dossier_programme, const QString& nom) {
    // The copy beside the program wins over the data folder, so a portable copy can override a
    // shipped file.
    const QString a_cote = QDir(dossier_programme).filePath(nom);
    if (QFileInfo::exists(a_cote)) return QDir::toNativeSeparators(a_cote);
    const QString installe = QDir(dossier_donnees(dossier_programme)).filePath(nom);
    if (QFileInfo::exists(installe)) return QDir::toNativeSeparators(installe);
    return QDir::toNativeSeparators(a_cote);
}

// Both conditions are needed: an example beside the program makes the copy portable even when a
// data folder also holds one.
bool programme_installe(const QString& dossier_programme, const QString& nom_exemple) {
    return !QFileInfo::exists(QDir(dossier_programme).filePath(nom_exemple)) &&
           QFileInfo::exists(QDir(dossier_donnees(dossier_programme)).filePath(nom_exemple));
}

bool dossier_modifiable(const QString& dossier) {
    // The permission bits do not tell: root writes anywhere but on a read-only medium, and
    // Windows folders carry access lists. Creating a file does.
    QTemporaryFile essai(QDir(dossier).filePath(QStringLiteral(".probelog-essai-XXXXXX")));
    // The X's are replaced with random characters so that runs do not collide, and the file is
    // removed when essai goes out of scope, since autoRemove is on by default: the test leaves
    // nothing behind.
    return essai.open();
}

TDossier_reglages choisit_dossier_reglages(const QString& option, const QString& dossier_programme,
                                           bool programme_modifiable, bool installe,
                                           const QString& dossier_utilisateur) {
    // A relative --reglages path is made absolute against the current working folder.
    if (!option.isEmpty()) return {QDir(option).absolutePath(), TOrigine_reglages::option};
    // A writable program folder still loses to the user's folder when the copy is an installed
    // one.
    if (programme_modifiable && !installe) return {dossier_programme, TOrigine_reglages::programme};
    return {dossier_utilisateur, TOrigine_reglages::utilisateur};
}

QString texte_dossier_reglages(const TDossier_reglages& choix) {
    QString raison;
    switch (choix.origine) {
    case TOrigine_reglages::option:
        raison = QStringLiteral("choisi par --reglages");
        break;
    case TOrigine_reglages::programme:
        raison = QStringLiteral("le dossier du programme, qui est modifiable : copie portable");
        break;
    case TOrigine_reglages::utilisateur:
        raison = QStringLiteral("le dossier de configuration de l'utilisateur : programme installé "
                                "ou dossier du programme non modifiable");
        break;
    }
    // With --reglages this gives "Réglages : <folder> (choisi par --reglages)"; the folder takes
    // the platform's separators.
    return QStringLiteral("Réglages : ") + QDir::toNativeSeparators(choix.dossier) +
           QStringLiteral(" (") + raison + QLatin1Char(')');
}

} // namespace emplacements
