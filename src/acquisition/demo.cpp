// SPDX-License-Identifier: GPL-3.0-or-later
#include "acquisition/demo.h"

#include <cmath>

#include "acquisition/decodeur.h"
#include "util/cp1252.h"
#include "util/regional.h"

double conductivite_demo(const TEtat_acquisition& etat) {
    if (!etat.t0_marque()) return 600.3;
    const double k = etat.demo.compteur_demo;
    // Before the peak the Gaussian narrows with k. At k = 140, base is 0 and the value is 800.3.
    // At k = 100, base = -10 and the divisor is 60 × 6 = 360, so the value is 600.3 + 200
    // exp(-100/360), about 751.8.
    const double base = (k - 140) / 4;
    // At k = 180, base = 10 and the divisor is 600, giving about 769.6 against 751.8 at k = 100.
    // The fall after the peak is slower than the rise before it.
    return 600.3 + 200 * std::exp(-(base * base) / (60 * (1 + 0.05 * k)));
}

QString texte_demo(const TProgramme& programme) {
    const QByteArray decimales = cherche_decimales(programme.reglages.nb_decimale_1,
                                                   programme.etat.format.prefixe_initial, "0");
    QString valeur = regional::format_fixe(conductivite_demo(programme.etat), 8, decimales.toInt());
    valeur.replace(QLatin1Char(','), QLatin1Char('.'));
    return QStringLiteral("26.09.2009 04:19:39| Multi 3430| No.sér.  14451527| | | TetraCon 925| "
                          "No.sér.  14440518| Cond ") +
           valeur +
           QStringLiteral(" µS/cm 22.9 °C| C = 0.475 1/cm, Tref25, nLF| | "
                          "_____________________________|");
}

void applique_demo(TProgramme& programme, TRapport* rapport) {
    TMultimetre& m = programme.multimetre_actif;
    programme.reglages.nom_multimetre = "DEMO";
    // The report is optional. The settings are changed whether or not the instrument name is
    // shown.
    if (rapport) {
        TInstrument_affiche instrument;
        instrument.nom = QStringLiteral("DEMO");
        rapport->montre(instrument);
    }
    m.grandeur[1] = vers_1252(QStringLiteral("conductivité"));
    m.repere[1] = "Cond";
    // The exclusion text is emptied so that no exclusion can turn away the lines that carry
    // "Cond".
    m.exclusion.clear();
    m.occurence[1] = 2;
    // With ':' as the time character, two matches the two colons of the record's fixed time
    // 04:19:39.
    m.nb_hms[1] = 2;
    m.grandeur[2] = vers_1252(QStringLiteral("température"));
    m.repere[2] = "Cond";
    m.occurence[2] = 4;
    m.nb_hms[2] = 2;
}
