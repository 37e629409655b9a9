// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/rapport_execution.h"

#include <QTextStream>

#include "acquisition/lance_acquisition.h"

void dit_erreur(const QString& texte) {
    static QTextStream flux(stderr);
    flux << "probelog : " << texte << Qt::endl;
}

TRapport_execution::TRapport_execution(TProgramme& programme, const TOptions& options,
                                       const volatile std::sig_atomic_t& signal_recu)
    : programme(programme), options(options), signal_recu(signal_recu) {}

void TRapport_execution::montre(const TResultats_traceur& r) {
    prend(resultats.zero, r.zero);
    prend(resultats.hauteur, r.hauteur);
}

void TRapport_execution::montre(const TAxes& a) {
    const TAxe& y1 = a.y[1];
    prend(axes.y[1].max_lu, y1.max_lu);
    prend(axes.y[1].min_lu, y1.min_lu);
}

void TRapport_execution::message(const QString& texte) {
    TRapport_memoire::message(texte);
    dit_erreur(texte);
}

void TRapport_execution::evenement_liaison(const QString& texte) {
    dit_erreur(texte);
}

void TRapport_execution::controle_arret() {
    const TEtat_acquisition& etat = programme.etat;
    const std::int32_t n = programme.stock.nb_mesures;
    // Live only: a replayed log or an opened file gets its t0 afterwards, at a point's instant.
    if (options.t0 >= 0 && !etat.t0_marque() && n >= options.t0 && !etat.relecture &&
        (options.demo >= 0 || !options.port.isEmpty()))
        marque_t0(programme, this);
    if (signal_recu) arrete(QStringLiteral("interrompu"));
    if (options.points >= 0 && n >= options.points) arrete(QStringLiteral("points"));
    if (options.duree >= 0 && chrono.isValid() && chrono.elapsed() >= options.duree * 1000)
        arrete(QStringLiteral("durée"));
}

void TRapport_execution::traite_evenements() {
    controle_arret();
    if (options.demo >= 0) {
        // Without waits the demonstration loop comes here exactly once a pass: after pass N
        // the next pass stores nothing and the loop ends.
        if (++passages > options.demo) arrete(QStringLiteral("passages"));
        instant_simule = instant_simule.addSecs(1);
    }
}

void TRapport_execution::arrete(const QString& raison) {
    if (raison_arret.isEmpty()) raison_arret = raison;
    programme.etat.arret = true;
}
