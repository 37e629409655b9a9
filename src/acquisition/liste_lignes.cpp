// SPDX-License-Identifier: GPL-3.0-or-later
#include "acquisition/liste_lignes.h"

QByteArrayView TListe_lignes::ligne_de(const TStockage& s, qsizetype i) {
    const qsizetype debut = i == 0 ? 0 : s.fins.at(i - 1);
    return QByteArrayView(s.texte.constData() + debut, s.fins.at(i) - debut);
}

QByteArrayView TListe_lignes::vue(qsizetype i) const {
    Q_ASSERT(i >= 0 && i < nb);
    return ligne_de(*stockage, i);
}

TListe_lignes& TListe_lignes::operator=(const QList<QByteArray>& lignes) {
    clear();
    // The exact room at once: a loaded file of a million lines would otherwise keep up to half
    // of its storage unused, left over from the doubling of the appends.
    qsizetype taille = 0;
    for (const QByteArray& ligne : lignes)
        taille += ligne.size();
    stockage->texte.reserve(taille);
    stockage->fins.reserve(lignes.size());
    for (const QByteArray& ligne : lignes)
        append(ligne);
    return *this;
}

void TListe_lignes::copie_propre() {
    auto copie = std::make_shared<TStockage>();
    if (nb > 0) {
        copie->fins = stockage->fins.mid(0, nb);
        copie->texte = stockage->texte.left(copie->fins.last());
    }
    stockage = std::move(copie);
}

void TListe_lignes::garde_ses_lignes_seulement() {
    if (nb == stockage->fins.size()) return;
    if (stockage.use_count() > 1) {
        copie_propre();
        return;
    }
    stockage->fins.resize(nb);
    stockage->texte.truncate(nb == 0 ? 0 : stockage->fins.last());
}

void TListe_lignes::append(QByteArrayView ligne) {
    if (!stockage) stockage = std::make_shared<TStockage>();
    if (nb < stockage->fins.size()) {
        // Another list sharing the storage went ahead: the same line only moves this one on.
        if (ligne_de(*stockage, nb) == ligne) {
            ++nb;
            return;
        }
        garde_ses_lignes_seulement();
    }
    stockage->texte.append(ligne);
    stockage->fins.append(stockage->texte.size());
    ++nb;
}

void TListe_lignes::clear() {
    if (stockage && stockage.use_count() == 1) {
        stockage->texte.clear();
        stockage->fins.clear();
    } else {
        stockage = std::make_shared<TStockage>();
    }
    nb = 0;
}

void TListe_lignes::removeLast() {
    Q_ASSERT(nb > 0);
    // The other lists sharing the storage keep that line.
    if (stockage.use_count() > 1)
        copie_propre();
    else
        garde_ses_lignes_seulement();
    stockage->fins.removeLast();
    stockage->texte.truncate(stockage->fins.isEmpty() ? 0 : stockage->fins.last());
    --nb;
}

void TListe_lignes::removeFirst() {
    Q_ASSERT(nb > 0);
    // Every line moves: the list takes a storage of its own.
    auto reste = std::make_shared<TStockage>();
    const qsizetype debut = stockage->fins.at(0);
    reste->texte = stockage->texte.mid(debut, stockage->fins.at(nb - 1) - debut);
    reste->fins.reserve(nb - 1);
    for (qsizetype i = 1; i < nb; ++i)
        reste->fins.append(stockage->fins.at(i) - debut);
    stockage = std::move(reste);
    --nb;
}

QList<QByteArray> TListe_lignes::en_liste() const {
    QList<QByteArray> lignes;
    lignes.reserve(nb);
    for (qsizetype i = 0; i < nb; ++i)
        lignes.append(at(i));
    return lignes;
}

bool operator==(const TListe_lignes& a, const TListe_lignes& b) {
    if (a.nb != b.nb) return false;
    for (qsizetype i = 0; i < a.nb; ++i)
        if (a.vue(i) != b.vue(i)) return false;
    return true;
}

bool operator==(const TListe_lignes& a, const QList<QByteArray>& b) {
    if (a.nb != b.size()) return false;
    for (qsizetype i = 0; i < a.nb; ++i)
        if (a.vue(i) != b.at(i)) return false;
    return true;
}
