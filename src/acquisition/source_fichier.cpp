// SPDX-License-Identifier: GPL-3.0-or-later
#include "acquisition/source_fichier.h"

#include <QStringDecoder>

#include "util/cp1252.h"

namespace {
constexpr qint64 taille_morceau = 1 << 20;

// A UTF-8 sequence begun in the last bytes of the file and never finished: the file is then not
// UTF-8 (a decoding of the whole text would mark it as an error).
bool utf8_coupe_a_la_fin(const QByteArray& fin) {
    qsizetype i = fin.size();
    int suites = 0;
    while (i > 0 && suites < 4 && (static_cast<unsigned char>(fin[i - 1]) & 0xC0) == 0x80) {
        --i;
        ++suites;
    }
    if (i == 0) return false;
    const unsigned char tete = static_cast<unsigned char>(fin[i - 1]);
    const int longueur = tete >= 0xF0 ? 4 : tete >= 0xE0 ? 3 : tete >= 0xC0 ? 2 : 1;
    return longueur > 1 && suites + 1 < longueur;
}
} // namespace

bool TSource_fichier_relecture::ouvre(const QString& chemin) {
    fichier.setFileName(chemin);
    if (!fichier.open(QIODevice::ReadOnly)) return false;
    // The code page is that of the whole file: a first pass reads it by pieces. ASCII pieces
    // are valid UTF-8 and leave the decoder in its initial state: only what follows the first
    // other byte is decoded.
    codage = TCodage::ascii;
    QStringDecoder utf8(QStringDecoder::Utf8);
    QByteArray dernier;
    while (codage != TCodage::cp1252) {
        const QByteArray morceau = fichier.read(taille_morceau);
        if (morceau.isEmpty()) break;
        qsizetype debut = 0;
        if (codage == TCodage::ascii) {
            while (debut < morceau.size() && static_cast<unsigned char>(morceau[debut]) < 0x80)
                ++debut;
            if (debut == morceau.size()) continue;
            codage = TCodage::utf8;
        }
        // The decoder only works when its result is taken.
        const QString essai = utf8.decode(QByteArrayView(morceau).sliced(debut));
        if (utf8.hasError()) codage = TCodage::cp1252;
        dernier = morceau;
    }
    if (codage == TCodage::utf8 && utf8_coupe_a_la_fin(dernier)) codage = TCodage::cp1252;
    if (!fichier.seek(0)) return false;
    tampon.clear();
    position = 0;
    ligne_courante = 0;
    return true;
}

bool TSource_fichier_relecture::remplit() {
    // Nothing moves when nothing more came: the caller's positions stay good.
    const QByteArray morceau = fichier.read(taille_morceau);
    if (morceau.isEmpty()) return false;
    tampon.remove(0, position);
    position = 0;
    tampon += morceau;
    return true;
}

bool TSource_fichier_relecture::lit_ligne(QByteArray& ligne) {
    for (qsizetype cherche = position;;) {
        const char* debut = tampon.constData();
        qsizetype i = cherche;
        while (i < tampon.size() && debut[i] != '\n' && debut[i] != '\r')
            ++i;
        if (i < tampon.size()) {
            // A CR at the end of what was read may be the first half of a CR LF.
            if (debut[i] == '\r' && i + 1 == tampon.size()) {
                const qsizetype avant = i - position;
                if (remplit()) {
                    cherche = avant;
                    continue;
                }
            }
            ligne = tampon.mid(position, i - position);
            position = i + 1;
            if (tampon.at(i) == '\r' && position < tampon.size() && tampon.at(position) == '\n')
                ++position;
            return true;
        }
        const qsizetype lu = i - position;
        if (!remplit()) {
            // The end of the file: a last line without its line end.
            if (lu == 0) return false;
            ligne = tampon.mid(position, lu);
            position = tampon.size();
            return true;
        }
        cherche = position + lu;
    }
}

bool TSource_fichier_relecture::ligne_suivante(QString& ligne) {
    QByteArray octets;
    while (ligne_courante < etat.ligne_relecture) {
        if (!lit_ligne(octets)) return false;
        ++ligne_courante;
    }
    if (etat.ligne_relecture < 0 || !lit_ligne(octets)) return false;
    ++ligne_courante;
    ++etat.ligne_relecture;
    switch (codage) {
    case TCodage::ascii:
        ligne = QString::fromLatin1(octets);
        break;
    case TCodage::utf8:
        ligne = QString::fromUtf8(octets);
        break;
    case TCodage::cp1252:
        ligne = depuis_1252(octets);
        break;
    }
    return ligne != QLatin1String("fin");
}
