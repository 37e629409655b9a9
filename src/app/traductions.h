// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QTranslator;
class QObject;

// Qt's own French texts (message box buttons "Oui", "Non", "Annuler", the colour, file and
// folder dialogs), from Qt's translations folder or, for a program installed with its own copy,
// from "translations" beside it. Installed in the application; nullptr when none was found.
QTranslator* installe_traductions_qt(QObject* parent);
