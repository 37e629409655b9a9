// SPDX-License-Identifier: GPL-3.0-or-later
#include "serie/sources_port.h"

#include "util/cp1252.h"

QString texte_liaison_perdue(const QString& raison) {
    return QStringLiteral("liaison perdue avec le multimètre : %1 ; les mesures reçues sont "
                          "gardées")
        .arg(raison);
}

bool TSource_port_lignes::ligne_suivante(QString& ligne) {
    ligne.clear();
    if (!port.ouvert()) {
        // With a reconnection, a port that is lost now or already awaited is handed over to it,
        // and the source goes on with an empty line instead of ending.
        if (reconnexion && (reconnexion->en_attente() || !port.port().panne().isEmpty())) {
            reconnexion->patiente(port.port().panne());
            return true;
        }
        // Without a reconnection, a failed port ends the source, with the reason in raison_fin().
        if (!port.port().panne().isEmpty()) {
            raison = texte_liaison_perdue(port.port().panne());
            return false;
        }
        // A port never opened (demonstration) waits as long as a byte read would, timeouts_ms + 1,
        // then gives an empty line.
        if (attente) attente(timeouts_ms + 1);
        return true;
    }
    ligne = depuis_1252(port.lit_ligne_com());
    return true;
}

bool TSource_port_caracteres::lit(QString& texte, int& nombre) {
    texte.clear();
    nombre = 0;
    if (!port.com_min_ouvert()) {
        // The hand-over is the same as in the line source. The wait below is silence_ms, the time
        // a quiet line takes to end a read.
        if (reconnexion && (reconnexion->en_attente() || !port.port().panne().isEmpty())) {
            reconnexion->patiente(port.port().panne());
            return true;
        }
        if (!port.port().panne().isEmpty()) {
            raison = texte_liaison_perdue(port.port().panne());
            return false;
        }
        if (attente) attente(TPort_min::silence_ms);
        return true;
    }
    nombre = port.lit_car_com_min(texte);
    return true;
}
