// SPDX-License-Identifier: GPL-3.0-or-later
#include "outils_tests.h"

#include <QDir>
#include <QFile>

// The current regional settings are kept before the switch. The destructor puts them back with
// `fixe` rather than initialising them again.
Locale_temporaire::Locale_temporaire(const QString& nom) : precedent(regional::courant()) {
    regional::initialise(QLocale(nom));
}

Locale_temporaire::~Locale_temporaire() {
    regional::fixe(precedent);
}

QString chemin_source(const QString& relatif) {
    return QDir(QStringLiteral(PROBELOG_SOURCES)).filePath(relatif);
}

QString chemin_binaire(const QString& relatif) {
    return QDir(QStringLiteral(PROBELOG_BINAIRES)).filePath(relatif);
}

QByteArray lit_fichier(const QString& chemin) {
    QFile f(chemin);
    // A missing or unreadable file gives an empty array, just like an empty file does.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

bool ecrit_fichier(const QString& chemin, const QByteArray& contenu) {
    QFile f(chemin);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    // The result is true only when every byte was written, so a short write counts as a failure.
    return f.write(contenu) == contenu.size();
}

// Both the point's text time and its instant are set from the same text, read in a default time
// zone.
void fixe_heure_lue(TMesure& point, const QByteArray& texte) {
    point.fixe_heure(texte);
    instants::TFuseau fuseau;
    instants::TLecteur_heures lecteur(fuseau);
    point.instant = lecteur.lit(texte, instants::aucun);
}
