// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <iterator>
#include <memory>

// A list of text lines (the decoded lines) read like a QList<QByteArray>, stored compactly: all
// the lines in one block of text and the end of each, about 8 bytes a line beyond its text
// instead of an allocation each. Two lists that receive the same lines (the main window's and
// its mirror in the parameters window) share one storage: a list appends in place at the end
// of the storage, and a list behind it that is given the very next line only moves on. A list
// given another line takes its own copy of what it holds first.
class TListe_lignes {
public:
    TListe_lignes() = default;
    TListe_lignes(const QList<QByteArray>& lignes) { *this = lignes; }
    TListe_lignes& operator=(const QList<QByteArray>& lignes);

    qsizetype size() const { return nb; }
    qsizetype count() const { return nb; }
    bool isEmpty() const { return nb == 0; }
    // Line i (0 <= i < size()) as a view, valid until the list changes.
    QByteArrayView vue(qsizetype i) const;
    QByteArray at(qsizetype i) const { return vue(i).toByteArray(); }
    QByteArray operator[](qsizetype i) const { return at(i); }
    QByteArray value(qsizetype i, const QByteArray& defaut = {}) const {
        return i >= 0 && i < nb ? at(i) : defaut;
    }
    QByteArray first() const { return at(0); }
    QByteArray last() const { return at(nb - 1); }

    void append(QByteArrayView ligne);
    TListe_lignes& operator<<(QByteArrayView ligne) {
        append(ligne);
        return *this;
    }
    void clear();
    void removeLast();
    void removeFirst();

    QList<QByteArray> en_liste() const;
    operator QList<QByteArray>() const { return en_liste(); }

    friend bool operator==(const TListe_lignes& a, const TListe_lignes& b);
    friend bool operator==(const TListe_lignes& a, const QList<QByteArray>& b);
    friend bool operator==(const QList<QByteArray>& a, const TListe_lignes& b) { return b == a; }
    friend bool operator!=(const TListe_lignes& a, const TListe_lignes& b) { return !(a == b); }
    friend bool operator!=(const TListe_lignes& a, const QList<QByteArray>& b) { return !(a == b); }

    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = QByteArray;
        using difference_type = qsizetype;
        using pointer = void;
        using reference = QByteArray;
        const_iterator(const TListe_lignes* liste, qsizetype i) : liste(liste), i(i) {}
        QByteArray operator*() const { return liste->at(i); }
        const_iterator& operator++() {
            ++i;
            return *this;
        }
        const_iterator operator++(int) { return const_iterator(liste, i++); }
        const_iterator& operator--() {
            --i;
            return *this;
        }
        difference_type operator-(const const_iterator& autre) const { return i - autre.i; }
        const_iterator operator+(difference_type n) const { return const_iterator(liste, i + n); }
        bool operator==(const const_iterator& autre) const { return i == autre.i; }
        bool operator!=(const const_iterator& autre) const { return i != autre.i; }

    private:
        const TListe_lignes* liste;
        qsizetype i;
    };
    using iterator = const_iterator;
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, nb); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

private:
    struct TStockage {
        QByteArray texte;
        QList<qsizetype> fins; // end of line k in texte; it starts at the end of line k - 1
    };
    static QByteArrayView ligne_de(const TStockage& s, qsizetype i);
    // Before this list changes other than by the next line: the storage holds its lines only
    // (trimmed when it is the only user, else copied).
    void garde_ses_lignes_seulement();
    // This list's lines in a storage of its own.
    void copie_propre();

    std::shared_ptr<TStockage> stockage;
    qsizetype nb = 0; // this list's lines: the first nb of the storage
};
