// SPDX-License-Identifier: GPL-3.0-or-later
#include "serie/port_ligne.h"

bool TPort_ligne::ouvre_com(const QByteArray& config) {
    if (!liaison.ouvre(config)) return false;
    liaison.dtr(false);
    liaison.rts(false);
    // Each opening resets the time-out to 10 ms, whatever an earlier call set, so a byte is
    // awaited for 11 ms.
    regle_timeouts_com(10);
    return true;
}

void TPort_ligne::regle_timeouts_com(int t) {
    // A negative time-out counts as 0, so a byte is still awaited for 1 ms.
    timeouts = t < 0 ? 0 : t;
}

void TPort_ligne::regle_tampons_com(int octets) {
    liaison.regle_tampon(octets);
}

void TPort_ligne::purge_com() {
    liaison.purge();
}

int TPort_ligne::lit_octet_com() {
    char octet = 0;
    if (!liaison.attend_octets(timeouts + 1) || !liaison.prend_octet(octet)) return -1;
    // The cast through unsigned char gives 0 to 255, so a 0xFF byte is not taken for the -1 that
    // means no byte.
    return static_cast<unsigned char>(octet);
}

QByteArray TPort_ligne::lit_ligne_com() {
    QByteArray ligne;
    while (ligne.size() < longueur_max_ligne) {
        const int octet = lit_octet_com();
        // The carriage return ends the line and is dropped: "12.5\r\n" gives "12.5", and the "\n"
        // starts the next call's line.
        if (octet < 0 || octet == 13) break;
        ligne.append(char(octet));
    }
    return ligne;
}

void TPort_ligne::dtr_com(bool actif) {
    liaison.dtr(actif);
}
void TPort_ligne::rts_com(bool actif) {
    liaison.rts(actif);
}
void TPort_ligne::ferme_com() {
    liaison.ferme();
}
