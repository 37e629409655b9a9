// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/nom_fichier.h"

namespace {

// Used for every replacement, and alone as the result of an empty name.
const QChar remplacant = QLatin1Char('-');

bool interdit(QChar c) {
    switch (c.unicode()) {
    case '/':
    case '\\':
    case ':':
    case '*':
    case '?':
    case '"':
    case '<':
    case '>':
    case '|':
        return true;
    default:
        // Any Other_Control character (tab, line feed, DEL, the C1 range) is replaced too.
        return c.category() == QChar::Other_Control;
    }
}

// CON, PRN, AUX, NUL, COM0..COM9, LPT0..LPT9 (and COM¹²³, LPT¹²³): Windows opens the device
// whatever the extension.
bool nom_de_peripherique(QStringView racine) {
    for (const char* nom : {"CON", "PRN", "AUX", "NUL"})
        if (racine.compare(QLatin1String(nom), Qt::CaseInsensitive) == 0) return true;
    // Only four-character roots go on, so "COM10" is no device name.
    if (racine.size() != 4) return false;
    const QStringView debut = racine.first(3);
    if (debut.compare(QLatin1String("COM"), Qt::CaseInsensitive) != 0 &&
        debut.compare(QLatin1String("LPT"), Qt::CaseInsensitive) != 0)
        return false;
    const char16_t chiffre = racine[3].unicode();
    return (chiffre >= u'0' && chiffre <= u'9') || chiffre == u'\u00B9' || chiffre == u'\u00B2' ||
           chiffre == u'\u00B3';
}

} // namespace

QString nom_fichier_sur(const QString& nom) {
    if (nom.isEmpty()) return QString(remplacant);
    QString sur = nom;
    for (QChar& c : sur)
        if (interdit(c)) c = remplacant;
    // Leading dots: ".." becomes "--", ".profil" becomes "-profil".
    for (qsizetype i = 0; i < sur.size() && sur[i] == QLatin1Char('.'); ++i)
        sur[i] = remplacant;
    // Trailing dots and spaces: "rapport. ." becomes "rapport---".
    for (qsizetype i = sur.size() - 1;
         i >= 0 && (sur[i] == QLatin1Char('.') || sur[i] == QLatin1Char(' ')); --i)
        sur[i] = remplacant;
    // Windows reads "CON .txt" as CON too.
    qsizetype fin_racine = sur.indexOf(QLatin1Char('.'));
    if (fin_racine < 0) fin_racine = sur.size();
    qsizetype fin_mot = fin_racine;
    while (fin_mot > 0 && sur[fin_mot - 1] == QLatin1Char(' '))
        --fin_mot;
    // The '-' goes after the word: "nul.txt" gives "nul-.txt", "CON .txt" gives "CON- .txt".
    if (nom_de_peripherique(QStringView(sur).first(fin_mot))) sur.insert(fin_mot, remplacant);
    return sur;
}

QString partie_tapee_du_nom(const QString& texte) {
    // UTF-8 bytes per character: 1 below 0x80, 2 below 0x800, else 3, and 4 for a surrogate pair.
    qsizetype octets = 0;
    for (qsizetype i = 0; i < texte.size(); ++i) {
        const char32_t c = texte[i].unicode();
        const bool paire =
            texte[i].isHighSurrogate() && i + 1 < texte.size() && texte[i + 1].isLowSurrogate();
        octets += paire ? 4 : c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
        // Cut before the character that passes the limit, so a pair is never split: 149 ASCII
        // letters then "é" keep 149.
        if (octets > octets_max_partie_tapee) return texte.left(i);
        // Skips the pair's low half.
        if (paire) ++i;
    }
    return texte;
}
