// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

struct TProgramme;

// The working folder, where the record files go: the path rules that need no window.

// The text the folder edit holds before any folder was loaded into it.
inline const QString texte_initial_repertoire = QStringLiteral("répertoire");

// A folder as the program keeps it: the platform's separators and, when not empty, the
// separator at the end ("C:/mesures" -> "C:\mesures\" on Windows, "/mesures" -> "/mesures/").
QString dossier_stocke(const QString& chemin);

// True for a non-empty path naming an existing folder.
bool dossier_existe(const QString& chemin);

// Where the folder panel's tree starts when it opens on the edit's text `demande`.
struct TDepart_panneau {
    QString dossier; // the folder the tree goes to
    QString message; // shown to the operator first; empty: nothing to say
};
// The asked folder when it exists; otherwise `courant` (the process's current folder), with the
// message naming the missing folder and the proposal, unless the edit still holds its initial
// text (nothing was ever chosen: nothing to tell).
TDepart_panneau depart_panneau(const QString& demande, const QString& courant);

// The folder as line 1 of the settings file holds it: Windows-1252, or UTF-8 for a name the
// code page cannot hold (the reading accepts both).
QByteArray ligne_dossier(const QString& dossier);

// Writes programme.reglages.repertoire_travail into line 1 of the settings file, the other
// lines kept. False when there is no settings file yet to name or it could not be written.
bool sauve_repertoire(const TProgramme& programme);

// ---- where the panel lets the operator go ----

// The desktop and documents folders of the user; empty when the system has none (not given,
// or not an existing folder).
enum class TDossier_special { bureau, documents };
QString dossier_special(TDossier_special quel);

// A mounted volume as the drive selector sees it.
struct TVolume {
    QString racine;    // its root folder, platform separators, ending with one
    QString nom;       // its label, may be empty
    QByteArray type;   // file system type ("ext4", "vfat", "proc", ...)
    bool pret = false; // mounted and readable
    bool lecture_seule = false;
    bool racine_inscriptible = false; // the user may create folders at its root
    bool dossier_utilisateur = false; // holds the user's home folder
};
// Offered as a drive: a volume ready and writable by the user (at its root or because it holds
// the user's folder), not a system pseudo file system (proc, sysfs, tmpfs, ...).
bool volume_propose(const TVolume& volume);
// The text of a drive in the selector: "C:\" on Windows; the root, and the label in
// parentheses when it has one, elsewhere.
QString texte_lecteur(const TVolume& volume);
// The volumes mounted now that volume_propose accepts, in the system's order.
QList<TVolume> lecteurs();
// The root of the volume that holds a folder (platform separators, ending with one).
QString racine_du_dossier(const QString& dossier);
