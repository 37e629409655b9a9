// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

// The filters of the open dialog: record files, an instrument's automatic log, or a logger's
// export.
QString filtre_ouverture(int genre);

// The open dialog of a text file. Under the record files' filter, their summaries ("_bilan.txt",
// written beside each one) are not offered; the names show whole, the dialog wide and in
// details, its name column as wide as the longest name.
QString choisit_fichier_texte(QWidget* parent, const QString& titre, const QString& dossier,
                              int genre);
