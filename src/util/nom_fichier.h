// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// File names made from what the operator typed (the borehole name, "F1/F2", "P1:P2"): every
// file the program names after typed text goes through here, so that the name is one that
// Linux, Windows and a FAT-formatted USB stick all accept, and never leaves its folder. The
// typed text itself stays as it is wherever it is shown or written inside a file.

// The same name with each character that a file name cannot hold replaced by '-':
// / \ : * ? " < > |, control characters, a leading dot (a hidden file, ".." the parent folder)
// and a trailing dot or space (Windows drops them). A Windows device name ("CON", "nul.txt",
// "COM1") gets a '-' after it. Accents and every other character stay. An empty name gives "-".
QString nom_fichier_sur(const QString& nom);

// Typed text longer than what leaves room for the rest of a name in the systems' 255-byte limit
// is cut (whole characters): a name too long to be created would make every save fail.
QString partie_tapee_du_nom(const QString& texte);
inline constexpr int octets_max_partie_tapee = 150;
