// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "serie/port_ligne.h"
#include "serie/port_min.h"

// The two port modules of the program, side by side; each holds at most one port. Opening a
// port in one module first releases the same port in the other: after a run in one reading
// mode, the other mode finds the port free.
struct TPorts_serie {
    TPort_ligne ligne;
    TPort_min min;

    // Before the line module opens `config`'s port, and before the minimal module does.
    void libere_pour_ligne(const QByteArray& config) { libere(min.port(), config); }
    void libere_pour_min(const QByteArray& config) { libere(ligne.port(), config); }
    // Both modules let their port go ("Close COM", "stop COM").
    void ferme_tout() {
        ligne.dtr_com(false);
        ligne.ferme_com();
        min.ferme_com_min();
    }

private:
    static void libere(TLiaison_serie& autre, const QByteArray& config) {
        QString nom, erreur;
        if (autre.ouvert() && nom_peripherique(config, nom, erreur) &&
            autre.nom() == nom_systeme_port(nom))
            autre.ferme();
    }
};
