// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// An instrument's automatic file as a multi-probe conductivity meter writes it: a few heading
// lines, then one record a second made of three ';' lines (pH, temperature, then the
// conductivity line that closes the record), and the settings folder that reads it. Shared by
// the replay tests, the replay benchmark and the measurement script's generator.

#include <QByteArray>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <cstdio>

#include "parametres/fichiers_parametres.h"
#include "parametres/tableau.h"

namespace journal_automatique {

// Record s (from 0): its time is 26.09.2009 00:00:00 plus s seconds, the date moving on at
// midnight as the instrument's does.
inline void ajoute_enregistrement(QByteArray& texte, int s) {
    const int jour = s % 86400;
    const QDate date = QDate(2009, 9, 26).addDays(s / 86400);
    char heure[32];
    std::snprintf(heure, sizeof heure, "%02d.%02d.%04d %02d:%02d:%02d;", date.day(), date.month(),
                  date.year(), jour / 3600, jour / 60 % 60, jour % 60);
    // A tracer passing: the conductivity climbs and falls back every 2,000 s.
    const int cond = 600 + (s % 2000 < 1000 ? s % 1000 : 1000 - s % 1000) / 3;
    const int dixiemes = 229 + s % 7;
    texte += heure;
    texte += "7." + QByteArray::number(10 + s % 5) + ";pH;pH\r\n";
    texte += heure;
    texte += "\xB0"
             "C;" +
             QByteArray::number(dixiemes / 10) + '.' + QByteArray::number(dixiemes % 10) +
             ";Temp\r\n";
    texte += heure;
    texte += QByteArray::number(cond) + ";\xB5S/cm;Cond\r\n";
}

// The whole file, CR LF line ends, Windows-1252.
inline QByteArray texte(int nb_enregistrements) {
    QByteArray t = "Multi 3430\r\nfichier automatique\r\n\r\n----\r\n";
    t.reserve(t.size() + qsizetype(nb_enregistrements) * 110);
    for (int s = 0; s < nb_enregistrements; ++s)
        ajoute_enregistrement(t, s);
    return t;
}

// The table that reads it: the example conductivity meter, a time of day per line, the
// temperature line found by "Temp", the two quantities at fields 1 and 3 of the rebuilt line.
inline void prepare_tableau(TTableau_multimetres& tableau) {
    tableau.remplit_exemple();
    tableau.ecrit_cellule_active("::", "rep hms", 0);
    tableau.ecrit_cellule_active("Temp", "rep\xE8re", 1);
    tableau.ecrit_cellule_active("1", "occurence", 0);
    tableau.ecrit_cellule_active("3", "occurence", 1);
}

// The settings folder of the runner: "Probelog.prm" (';' blocks, prefix "Forage1", decimals by
// prefix, file sign "virgule") and the table file. False when a file could not be written.
inline bool prepare_reglages(const QString& dossier) {
    TTableau_multimetres tableau;
    prepare_tableau(tableau);
    if (enregistre_tableau(tableau, QDir(dossier).filePath(QStringLiteral("probelog.ini")),
                           TDemande()) != TEnregistrement::enregistre)
        return false;
    QList<QByteArray> lignes(30);
    lignes[6] = "0";
    lignes[10] = "1";
    lignes[11] = "Forage1";
    lignes[19] = "\xB5=0;m=3;k=1;F=3";
    QFile fichier(QDir(dossier).filePath(QStringLiteral("Probelog.prm")));
    if (!fichier.open(QIODevice::WriteOnly)) return false;
    for (const QByteArray& l : lignes)
        fichier.write(l + "\r\n");
    return fichier.flush();
}

} // namespace journal_automatique
