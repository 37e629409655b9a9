// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Where the program finds the files it ships with and where it keeps the operator's settings.
// A portable copy keeps everything in the program's folder (a USB stick, an unzipped folder, the
// build folder); an installed copy has its shipped files in <prefix>/share/probelog and keeps the
// settings in the user's configuration folder.
namespace emplacements {

// <program folder>/../share/probelog, cleaned (no trailing separator).
QString dossier_donnees(const QString& dossier_programme);

// A file shipped with the program: beside the program, else in the data folder. When neither
// holds it, the path beside the program, so that a message names the expected place.
QString fichier_fourni(const QString& dossier_programme, const QString& nom);

// An installed copy: the example table is not beside the program but in the data folder. Such a
// program never writes its settings into the system's program folder, even when run as root.
bool programme_installe(const QString& dossier_programme, const QString& nom_exemple);

// Whether a file can really be created in the folder (a read-only medium or missing rights).
bool dossier_modifiable(const QString& dossier);

enum class TOrigine_reglages { option, programme, utilisateur };

struct TDossier_reglages {
    QString dossier;
    TOrigine_reglages origine = TOrigine_reglages::programme;
};

// --reglages when given; else the program's folder when it can be written and the copy is not an
// installed one; else the user's configuration folder.
TDossier_reglages choisit_dossier_reglages(const QString& option, const QString& dossier_programme,
                                           bool programme_modifiable, bool installe,
                                           const QString& dossier_utilisateur);

// "Réglages : <folder> (why this one)", for --help and the first start.
QString texte_dossier_reglages(const TDossier_reglages& choix);

} // namespace emplacements
