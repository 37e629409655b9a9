// SPDX-License-Identifier: GPL-3.0-or-later
#include "serie/ouverture_com.h"

#include <QSerialPortInfo>

#include "serie/liaison_serie.h"
#include "util/cp1252.h"
#include "util/instants.h"
#include "util/regional.h"

// Shows the PC time on every call. The time since t0 is shown only once t0 is marked and its
// instant is valid, as the whole seconds from heure_t0 to now, formatted by instants::duree_hms.
void affiche_horloges(TProgramme& programme, TRapport& rapport) {
    const QDateTime maintenant = programme.horloge();
    TValeurs_courantes valeurs;
    valeurs.heure = regional::texte_date_heure(maintenant);
    rapport.montre(valeurs);
    const TEtat_acquisition& etat = programme.etat;
    if (etat.t0_marque() && etat.heure_t0.isValid()) {
        TResultats_traceur resultats;
        resultats.tracage =
            QString::fromLatin1(instants::duree_hms(etat.heure_t0.secsTo(maintenant)));
        rapport.montre(resultats);
    }
}

namespace {
// The port name is the text before the first ':', decoded from CP-1252 and trimmed, so "COM3 :
// bauds=9600" gives "COM3". A string without ':' is taken whole.
QString nom_du_port(const QByteArray& config) {
    const qsizetype deux_points = config.indexOf(':');
    return depuis_1252(deux_points < 0 ? config : config.left(deux_points)).trimmed();
}
} // namespace

void signale_echec_ouverture(TRapport& rapport, const QByteArray& config, const QString& erreur) {
    // An error in the number conversion's own words already says what is wrong, so it is shown as
    // it stands. Any other error is prefixed with the port's name.
    if (erreur.contains(QStringLiteral("n'est pas une valeur")))
        rapport.message(erreur);
    else
        rapport.message(QStringLiteral("Impossible d'ouvrir le port <%1> : %2")
                            .arg(nom_du_port(config), erreur));
}

QString texte_liaison_perdue(const QString& raison) {
    return QStringLiteral("liaison perdue avec le multimètre : %1 ; les mesures reçues sont "
                          "gardées")
        .arg(raison);
}

void liste_ports_com(TProgramme& programme, TRapport& rapport) {
    rapport.journal(QString());
    rapport.journal(QStringLiteral("--------------------------"));
    QStringList noms;
    // Each name is kept once, in the order the system lists them.
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        if (!noms.contains(info.portName())) noms.append(info.portName());
#ifdef Q_OS_WIN
    // On Windows, COM1 to COM9 are tried as well, after the listed ports, even when the system
    // does not list them.
    for (int n = 1; n <= 9; ++n)
        if (!noms.contains(QStringLiteral("COM%1").arg(n)))
            noms.append(QStringLiteral("COM%1").arg(n));
#endif
    // Every try uses the speed in the active row's "vitesse" cell, no parity, 8 data bits and 1
    // stop bit. With 9600 in that cell, the string is "COM3: bauds=9600 parity=N data=8 stop=1".
    const QByteArray suite =
        ": bauds=" + programme.tableau.lit_cellule_active("vitesse", 0) + " parity=N data=8 stop=1";
    for (const QString& nom : noms) {
        const QByteArray config = vers_1252(nom) + suite;
        bool ok = false;
        // In demonstration mode nothing is opened, so every port is journaled as not available.
        if (!programme.reglages.mode_demo) {
            // A port of its own for each try, closed at once: the list holds no port, and the
            // port of a running acquisition is left alone (it shows as not available).
            TLiaison_serie essai;
            ok = essai.ouvre(config);
            essai.ferme();
        }
        rapport.journal(QStringLiteral("TEST Open ") + depuis_1252(config) +
                        (ok ? QStringLiteral(" disponible") : QStringLiteral(" non disponible")));
    }
}
