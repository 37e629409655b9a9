// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTimer>

#include "serie/liaison_serie.h"

// An instrument's port read as its bytes arrive: nothing waits, the data-ready signal of the port
// drives everything. The bytes are handed over in the pieces the reading mode expects:
// - lines: the bytes up to a carriage return (not included; a line feed stays at the start of
//   the next line), or what came before the line fell quiet for `silence_ms`; never more than
//   `longueur_max` bytes in one line;
// - characters: everything received until the line fell quiet for `silence_ms`, zero bytes left
//   out; a stream that never falls quiet is handed over in pieces of `longueur_max`.
class TLecture_port : public QObject {
    Q_OBJECT
public:
    enum class TDecoupage { lignes, caracteres };
    static constexpr int longueur_max = 65536;
    // In the characters mode, the line is quiet when no byte came for this long.
    static constexpr int silence_caracteres_ms = 110;

    explicit TLecture_port(QObject* parent = nullptr);

    // Opens the port of the configuration string (closing a held one first). False with the
    // reason in erreur() when it cannot be opened.
    bool ouvre(const QByteArray& config, TDecoupage decoupage, int silence_ms);
    // Lets the port go; what was received and not handed over yet is dropped.
    void ferme();
    bool ouvert() const { return liaison.ouvert(); }
    const QString& erreur() const { return liaison.erreur(); }
    TLiaison_serie& port() { return liaison; }

signals:
    // Lines mode: one line, Windows-1252 read.
    void ligne_recue(const QString& ligne);
    // Characters mode: `texte` all the characters but the last two (the line end; empty when
    // fewer than three came), `nombre` how many came. A piece cut at longueur_max is whole.
    void texte_recu(const QString& texte, int nombre);
    // The port stopped answering (cable pulled, adapter unplugged); it is closed.
    void perdu(const QString& raison);

private:
    void lit();
    void silence_atteint();
    void verifie_erreur();
    void rend_texte(bool coupe);

    TLiaison_serie liaison;
    TDecoupage decoupage = TDecoupage::lignes;
    QByteArray recu;
    QTimer silence;
    // Changes at every opening and closing: a handler that closed the port stops the hand-over.
    quint64 ouverture = 0;
};
