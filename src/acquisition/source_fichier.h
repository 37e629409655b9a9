// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include "acquisition/mesures.h"
#include "acquisition/sources.h"

// Replay of an instrument log read from its file as it goes, never held whole: the lines a text
// list shows (CR LF, LF or a lone CR end a line, no empty last line for the final line end),
// from line etat.ligne_relecture on, until the line "fin" or the end of the file. The file is
// read as UTF-8 when it is valid UTF-8 holding non-ASCII bytes, else as Windows-1252.
class TSource_fichier_relecture : public TSource_lignes {
public:
    explicit TSource_fichier_relecture(TEtat_acquisition& etat) : etat(etat) {}
    // False when the file cannot be read.
    bool ouvre(const QString& chemin);
    bool ligne_suivante(QString& ligne) override;

private:
    enum class TCodage { ascii, utf8, cp1252 };
    bool remplit();
    bool lit_ligne(QByteArray& ligne);

    TEtat_acquisition& etat;
    QFile fichier;
    TCodage codage = TCodage::ascii;
    QByteArray tampon;
    qsizetype position = 0;
    std::int32_t ligne_courante = 0; // index of the next line of the file
};
