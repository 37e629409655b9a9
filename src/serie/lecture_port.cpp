// SPDX-License-Identifier: GPL-3.0-or-later
#include "serie/lecture_port.h"

#include <QSerialPort>

#include "util/cp1252.h"

TLecture_port::TLecture_port(QObject* parent) : QObject(parent) {
    // The timer fires once, after `silence_ms` with no new byte, because lit restarts it at each
    // arrival that leaves bytes waiting.
    silence.setSingleShot(true);
    connect(&silence, &QTimer::timeout, this, &TLecture_port::silence_atteint);
    connect(&liaison.serie(), &QSerialPort::readyRead, this, &TLecture_port::lit);
    connect(&liaison.serie(), &QSerialPort::errorOccurred, this, &TLecture_port::verifie_erreur);
}

bool TLecture_port::ouvre(const QByteArray& config, TDecoupage d, int silence_ms) {
    ferme();
    decoupage = d;
    // At least 1 ms.
    silence.setInterval(silence_ms < 1 ? 1 : silence_ms);
    if (!liaison.ouvre(config)) return false;
    ++ouverture;
    // Bytes already waiting are read as soon as the program is idle.
    if (liaison.serie().bytesAvailable() > 0)
        QMetaObject::invokeMethod(this, &TLecture_port::lit, Qt::QueuedConnection);
    return true;
}

void TLecture_port::ferme() {
    ++ouverture;
    silence.stop();
    recu.clear();
    liaison.ferme();
}

void TLecture_port::lit() {
    if (!liaison.ouvert()) return;
    const QByteArray octets = liaison.serie().readAll();
    if (octets.isEmpty()) return;
    // Handlers of the signals emitted below may call ferme or ouvre. When the counter has changed
    // since this point, the loop stops instead of working on a buffer or port that is no longer
    // this one.
    const quint64 cette_ouverture = ouverture;
    if (decoupage == TDecoupage::caracteres) {
        for (char c : octets) {
            // Zero bytes are dropped in the characters mode only.
            if (c == 0) continue;
            recu.append(c);
            if (recu.size() >= longueur_max) {
                rend_texte(true);
                if (ouverture != cette_ouverture) return;
            }
        }
    } else {
        for (char c : octets) {
            // A carriage return ends the line and is dropped. A full buffer is handed over before
            // the byte is stored, so a line never exceeds longueur_max, and a line feed after the
            // return starts the next line.
            if (c == 13 || recu.size() >= longueur_max) {
                const QString ligne = depuis_1252(recu);
                recu.clear();
                emit ligne_recue(ligne);
                if (ouverture != cette_ouverture) return;
                if (c == 13) continue;
            }
            recu.append(c);
        }
    }
    // The silence is counted from the last arrival, and only while a piece is waiting.
    if (recu.isEmpty())
        silence.stop();
    else
        silence.start();
}

void TLecture_port::rend_texte(bool coupe) {
    const QString caracteres = depuis_1252(recu);
    recu.clear();
    const int nombre = int(caracteres.size());
    if (coupe)
        emit texte_recu(caracteres, nombre);
    else
        emit texte_recu(nombre < 3 ? QString() : caracteres.left(nombre - 2), nombre);
}

void TLecture_port::silence_atteint() {
    if (recu.isEmpty()) return;
    if (decoupage == TDecoupage::caracteres) {
        rend_texte(false);
        return;
    }
    const QString ligne = depuis_1252(recu);
    recu.clear();
    emit ligne_recue(ligne);
}

void TLecture_port::verifie_erreur() {
    if (!liaison.ouvert()) return;
    QSerialPort& serie = liaison.serie();
    const QSerialPort::SerialPortError e = serie.error();
    // Only a resource or read error is taken as the port being lost; other errors are left alone.
    if (e != QSerialPort::ResourceError && e != QSerialPort::ReadError) return;
    // What came before the failure is handed over first.
    const quint64 cette_ouverture = ouverture;
    if (serie.bytesAvailable() > 0) lit();
    if (ouverture != cette_ouverture) return;
    silence.stop();
    // Bytes still buffered are handed over as if the line had fallen quiet, before the loss is
    // reported.
    silence_atteint();
    if (ouverture != cette_ouverture || !liaison.ouvert()) return;
    if (!liaison.verifie_panne()) return;
    // verifie_panne has already closed the port. The counter changes so that a read still on its
    // way stops.
    ++ouverture;
    emit perdu(liaison.panne());
}
