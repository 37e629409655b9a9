// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

struct TProgramme;

// The field report of a tracer test: two A4 pages drawn with Qt's own PDF writer, so that it
// needs no window and no outside tool. Page 1: the borehole, the instrument, the dates, the
// working folder, t0, the breakthrough curve (minutes after t0, C0 and C1, t0, the peak and the
// first arrival marked) and the discharge. Page 2: every line of the summary file with its unit,
// the calibration of k with its points and line when one is used, and the settings used.
// French texts, numbers with the PC's decimal sign.

// "<record>_rapport.pdf" beside a record file (".txt" replaced, appended otherwise).
QString chemin_rapport_pdf(const QString& chemin_enregistrement);

// The summary file's lines as the report lists them: "name", "value", "unit" for each, the
// value with the PC's decimal sign (the file keeps the record files' sign).
struct TLigne_rapport {
    QString nom, valeur, unite;
};
QList<TLigne_rapport> lignes_rapport(const TProgramme& programme);

// Written beside and renamed over. False, with the reason in French, when it could not be.
bool ecrit_rapport_pdf(const QString& chemin, const TProgramme& programme,
                       QString* erreur = nullptr);
