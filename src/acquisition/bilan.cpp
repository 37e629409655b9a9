// SPDX-License-Identifier: GPL-3.0-or-later
#include "acquisition/bilan.h"

#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <limits>

#include "acquisition/programme.h"
#include "acquisition/traceur.h"
#include "util/cp1252.h"
#include "util/regional.h"

namespace {

// Quantity 1 in µS/cm: an instrument that writes mS/cm is recorded in mS/cm.
double echelle_micro(const TEtat_acquisition& etat) {
    return etat.format.prefixe_initial == "m" ? 1000.0 : 1.0;
}

bool secondes(const TStock_mesures& stock, std::int32_t n, double& t) {
    if (n < 1 || n > stock.nb_mesures) return false;
    const qint64 instant = stock.point(n).instant;
    if (instant == instants::aucun) return false;
    t = double(instant) / 1000.0;
    return true;
}

// The t0 button's instant on the scale of the points', to the millisecond.
bool secondes_t0(const QDateTime& t0, double& t) {
    if (!t0.isValid()) return false;
    t = double(t0.toMSecsSinceEpoch()) / 1000.0;
    return true;
}

bool fini(double x) {
    return std::isfinite(x);
}

// How the sums read quantity 1: in µS/cm, compensated to 25 °C when asked, over the baseline.
struct TConversion {
    double echelle = 1;
    double alpha = 0;
    double base = 0; // µS/cm
};

double valeur_micro(const TMesure& point, const TConversion& cv) {
    return conductivite_resultats(point.grandeur1, point.grandeur2, cv.alpha) * cv.echelle;
}

// Spread of the points the baseline was averaged over (the latest 100 before point n), and how
// many readings they hold.
double dispersion(const TStock_mesures& stock, std::int32_t n, const TConversion& cv,
                  std::int32_t& lus) {
    const std::int32_t premier = std::max<std::int32_t>(1, n - 100);
    lus = 0;
    if (n - premier < 1) return 0;
    long double somme = 0;
    for (std::int32_t i = premier; i < n; ++i) {
        const double v = valeur_micro(stock.point(i), cv);
        if (!fini(v)) continue; // no reading
        const long double ecart = v - cv.base;
        somme += ecart * ecart;
        ++lus;
    }
    return lus > 0 ? double(std::sqrt(somme / lus)) : 0;
}

// The baseline of the results: the frozen one, or with the compensation the mean of the same
// 100 points before t0 converted to 25 °C.
double base_resultats(const TStock_mesures& stock, const TEtat_acquisition& etat,
                      const TConversion& cv) {
    if (cv.alpha == 0) return double(etat.resultats.base) * cv.echelle;
    const std::int32_t fin = std::min(etat.indice_t0, stock.nb_mesures + 1);
    long double somme = 0;
    int lus = 0;
    for (std::int32_t i = std::max<std::int32_t>(1, fin - 100); i < fin; ++i) {
        const double v = valeur_micro(stock.point(i), cv);
        if (!fini(v)) continue;
        somme += v;
        ++lus;
    }
    return lus > 0 ? double(somme / lus) : std::numeric_limits<double>::quiet_NaN();
}

} // namespace

TSaisie lit_saisie_positive(const QByteArray& texte) {
    TSaisie s;
    QByteArray t = texte.trimmed();
    if (t.isEmpty()) return s;
    t.replace(',', '.');
    bool lu = false;
    const double v = t.toDouble(&lu);
    if (!lu || !fini(v)) {
        s.etat = TEtat_saisie::illisible;
        return s;
    }
    s.valeur = v;
    s.etat = v > 0 ? TEtat_saisie::valide : TEtat_saisie::non_positif;
    return s;
}

namespace {
QString message_saisie(const QByteArray& texte, const QString& nom, bool vide_accepte) {
    const QString cite =
        QStringLiteral(" « ") + depuis_1252(texte.trimmed()) + QStringLiteral(" »");
    switch (lit_saisie_positive(texte).etat) {
    case TEtat_saisie::valide:
        return {};
    case TEtat_saisie::vide:
        return vide_accepte ? QString()
                            : nom + QStringLiteral(" manquant : le débit n'est pas calculé");
    case TEtat_saisie::illisible:
        return nom + cite + QStringLiteral(" n'est pas un nombre : le débit n'est pas calculé");
    case TEtat_saisie::non_positif:
        break;
    }
    return nom + cite + QStringLiteral(" doit être positif : le débit n'est pas calculé");
}
} // namespace

QString message_masse(const QByteArray& texte) {
    return message_saisie(texte, QStringLiteral("masse de sel"), true);
}

QString message_facteur_k(const QByteArray& texte) {
    return message_saisie(texte, QStringLiteral("facteur k"), false);
}

namespace {
QString message_option(const QByteArray& texte, const QString& nom, const QString& effet,
                       bool zero_accepte) {
    const QString cite =
        QStringLiteral(" « ") + depuis_1252(texte.trimmed()) + QStringLiteral(" »");
    const TSaisie s = lit_saisie_positive(texte);
    switch (s.etat) {
    case TEtat_saisie::valide:
    case TEtat_saisie::vide:
        return {};
    case TEtat_saisie::illisible:
        return nom + cite + QStringLiteral(" n'est pas un nombre : ") + effet;
    case TEtat_saisie::non_positif:
        if (zero_accepte && s.valeur == 0) return {};
        break;
    }
    return nom + cite +
           (zero_accepte ? QStringLiteral(" ne peut être négatif : ")
                         : QStringLiteral(" doit être positif : ")) +
           effet;
}
} // namespace

QString message_distance(const QByteArray& texte) {
    return message_option(texte, QStringLiteral("distance"),
                          QStringLiteral("pas de vitesse ni de dispersivité"), false);
}

QString message_debit_connu(const QByteArray& texte) {
    return message_option(texte, QStringLiteral("débit connu"),
                          QStringLiteral("pas de taux de restitution"), false);
}

QString message_incertitude_masse(const QByteArray& texte) {
    return message_option(texte, QStringLiteral("incertitude de la masse"),
                          QStringLiteral("pas d'incertitude du débit"), true);
}

QString message_coefficient_temperature(const QByteArray& texte) {
    const QString m = message_option(texte, QStringLiteral("coefficient de température"),
                                     QStringLiteral("pas de résultat compensé"), false);
    if (!m.isEmpty() || lit_saisie_positive(texte).etat == TEtat_saisie::valide) return m;
    return QStringLiteral("coefficient de température manquant : pas de résultat compensé");
}

double conductivite_resultats(double grandeur1, double grandeur2, double alpha) {
    if (alpha == 0) return grandeur1;
    const double facteur = 1 + alpha / 100 * (grandeur2 - 25);
    // No temperature, or one that the linear law cannot take: no value.
    return facteur > 0 ? grandeur1 / facteur : std::numeric_limits<double>::quiet_NaN();
}

double alpha_compensation(const TProgramme& programme) {
    if (!programme.reglages.compensation_temperature) return 0;
    const TSaisie a = lit_saisie_positive(programme.reglages.coefficient_temperature);
    return a.etat == TEtat_saisie::valide ? a.valeur : std::numeric_limits<double>::quiet_NaN();
}

namespace {

// The excess of a point taken into the sums, and its time; false for one that was not taken.
bool exces_point(const TStock_mesures& stock, const TConversion& cv, std::int32_t n, double& e,
                 double& t) {
    e = valeur_micro(stock.point(n), cv) - cv.base;
    return fini(e) && secondes(stock, n, t);
}

// The next point after i that was taken into the sums (up to n), with its excess and time; n + 1
// when there is none.
std::int32_t suivant_pris(const TStock_mesures& stock, const TConversion& cv, std::int32_t i,
                          std::int32_t n, double& e, double& t) {
    for (++i; i <= n; ++i)
        if (exces_point(stock, cv, i, e, t)) return i;
    return n + 1;
}

// The latest stretch after point n (time t, excess e) was taken, its interval from the
// previous point taken having added `segment` to the integral: its start moves on, and the
// mean excess over it is the integral over it divided by its length.
void avance_recents(const TStock_mesures& stock, const TConversion& cv, TCumul_bilan& c,
                    std::int32_t n, double t, double e, double t_avant, long double segment) {
    if (c.premier_pris == 0) {
        c.premier_pris = c.debut_recent = n;
        c.debut_stretch = t;
        c.exces_recent = e;
        return;
    }
    c.integrale_points += segment;
    double debut = t - part_recente * (t - c.origine);
    // At least the last interval; at most the last 60 readings.
    debut = std::min(debut, t_avant);
    double t_limite = 0, e_limite = 0;
    const std::int32_t limite = n - (nb_max_recents - 1);
    if (limite > c.premier_pris && exces_point(stock, cv, limite, e_limite, t_limite))
        debut = std::max(debut, t_limite);
    debut = std::max(debut, c.debut_stretch); // it never goes back
    // Point debut_recent: the last point taken at or before the start.
    double e_d = 0, t_d = 0;
    exces_point(stock, cv, c.debut_recent, e_d, t_d);
    double e_s = 0, t_s = 0;
    std::int32_t s = suivant_pris(stock, cv, c.debut_recent, n, e_s, t_s);
    while (s <= n && t_s <= debut) {
        c.integrale_debut += (e_d + e_s) / 2 * (t_s - t_d);
        c.debut_recent = s;
        e_d = e_s;
        t_d = t_s;
        s = suivant_pris(stock, cv, s, n, e_s, t_s);
    }
    c.debut_stretch = debut;
    // The part of the interval after point debut_recent that lies before the start.
    long double avant = 0;
    if (s <= n && t_s > t_d && debut > t_d) {
        const double e_debut = e_d + (e_s - e_d) * (debut - t_d) / (t_s - t_d);
        avant = (e_d + e_debut) / 2 * (debut - t_d);
    }
    const double duree = t - debut;
    c.exces_recent =
        duree > 0 ? double((c.integrale_points - c.integrale_debut - avant) / duree) : e;
}

} // namespace

void calcule_bilan(TProgramme& programme, std::int32_t n) {
    TEtat_acquisition& etat = programme.etat;
    const TStock_mesures& stock = programme.stock;
    TBilan_tracage& bilan = etat.resultats.bilan;
    if (n < 1 || !etat.est_point_tracage(n)) {
        bilan = TBilan_tracage();
        return;
    }
    if (n == bilan.dernier_indice)
        bilan.cumul = bilan.avant_dernier; // the record replaced its point
    else if (n < bilan.dernier_indice)
        bilan = TBilan_tracage(); // a new acquisition
    bilan.avant_dernier = bilan.cumul;
    bilan.dernier_indice = n;

    TCumul_bilan& c = bilan.cumul;
    TConversion cv;
    cv.echelle = echelle_micro(etat);
    cv.alpha = alpha_compensation(programme);
    cv.base = c.commence ? c.base : base_resultats(stock, etat, cv);
    double e = 0, t = 0;
    // A point whose time cannot be read cannot be placed: the next one spans its interval.
    if (!exces_point(stock, cv, n, e, t)) return;

    long double segment = 0; // the integral over the interval from the previous point taken
    if (!c.commence) {
        c.commence = true;
        c.base = cv.base;
        c.dispersion_base = dispersion(stock, n, cv, c.nb_base);
        // t0 lies between the last baseline point and this one; the t0 button's own time when
        // it is known, held within the two points' times (a clock set since, a loaded file).
        // The point before is the latest with a reading: the chord spans the points without.
        const std::int32_t p = point_lu_avant(stock, n);
        double avant = 0, t0 = 0;
        const bool a_precedent = p >= 1 && secondes(stock, p, avant) && avant <= t;
        if (!secondes_t0(etat.heure_t0, t0)) t0 = a_precedent ? avant : t;
        if (a_precedent) t0 = std::max(t0, avant);
        c.origine = std::min(t0, t);
        if (a_precedent && t > avant) {
            // Only the part of the interval after t0, the excess at t0 read on the chord.
            const double e_avant = valeur_micro(stock.point(p), cv) - cv.base;
            const double e0 =
                fini(e_avant) ? e_avant + (e - e_avant) * (c.origine - avant) / (t - avant) : 0;
            const double dt = t - c.origine;
            c.integrale += (e0 + e) / 2 * dt;
            c.moment += (t - c.origine) * e / 2 * dt;
            c.moment2 += (t - c.origine) * (t - c.origine) * e / 2 * dt;
            c.poids_dernier = dt / 2;
            c.poids_carres = c.poids_dernier * c.poids_dernier;
        }
    } else {
        const double dt = t - c.t_precedent;
        if (dt > 0) {
            segment = (c.e_precedent + e) / 2 * dt;
            c.integrale += segment;
            const double avant = c.t_precedent - c.origine, apres = t - c.origine;
            c.moment += (avant * c.e_precedent + apres * e) / 2 * dt;
            c.moment2 += (avant * avant * c.e_precedent + apres * apres * e) / 2 * dt;
            // The previous reading's weight grows by half this interval, this one's is the other
            // half.
            const double grandi = c.poids_dernier + dt / 2;
            c.poids_carres += grandi * grandi - c.poids_dernier * c.poids_dernier + dt * dt / 4;
            c.poids_dernier = dt / 2;
        }
    }
    // The first arrival: a run of readings clear of the baseline's noise.
    if (c.arrivee < 0) {
        if (e > ecarts_types_arrivee * c.dispersion_base) {
            if (c.nb_serie == 0) c.debut_serie = t - c.origine;
            if (++c.nb_serie >= nb_points_arrivee) c.arrivee = c.debut_serie;
        } else {
            c.nb_serie = 0;
        }
    }
    const double t_avant = c.commence && c.nb_points > 0 ? c.t_precedent : t;
    c.t_precedent = t;
    c.e_precedent = e;
    if (c.nb_points == 0 || e > c.pic) {
        c.pic = e;
        c.temps_pic = t - c.origine;
        c.indice_pic = n;
    }
    ++c.nb_points;
    avance_recents(stock, cv, c, n, t, e, t_avant, segment);
}

void recalcule_bilan(TProgramme& programme) {
    TEtat_acquisition& etat = programme.etat;
    const TStock_mesures& stock = programme.stock;
    etat.resultats.bilan = TBilan_tracage();
    if (!etat.t0_marque()) return;
    for (std::int32_t n = std::max<std::int32_t>(1, etat.indice_t0); n <= stock.nb_mesures; ++n)
        calcule_bilan(programme, n);
}

namespace {
// The entries are read at every tracing point and change only when the operator types: the
// latest reading of each is kept, on the program's one thread.
enum TEntree {
    entree_masse,
    entree_k,
    entree_distance,
    entree_debit,
    entree_incertitude,
    nb_entrees
};
TSaisie saisie_memorisee(const QByteArray& texte, int laquelle) {
    struct TMemo {
        bool rempli = false;
        QByteArray texte;
        TSaisie saisie;
    };
    thread_local TMemo memos[nb_entrees];
    TMemo& m = memos[laquelle];
    if (!m.rempli || m.texte != texte) {
        m.rempli = true;
        m.texte = texte;
        m.saisie = lit_saisie_positive(texte);
    }
    return m.saisie;
}

const TResultat_etalonnage& etalonnage_memorise(const TEtalonnage& etalonnage) {
    struct TMemo {
        bool rempli = false;
        TEtalonnage etalonnage;
        TResultat_etalonnage resultat;
    };
    thread_local TMemo memo;
    if (!memo.rempli || !(memo.etalonnage == etalonnage)) {
        memo.rempli = true;
        memo.etalonnage = etalonnage;
        memo.resultat = calcule_etalonnage(etalonnage);
    }
    return memo.resultat;
}

// The mean of the latest readings of the tracing phase, up to point n (µS/cm, as the sums take
// them); NaN without any.
double moyenne_finale(const TProgramme& programme, std::int32_t n) {
    const TStock_mesures& stock = programme.stock;
    TConversion cv;
    cv.echelle = echelle_micro(programme.etat);
    cv.alpha = alpha_compensation(programme);
    n = std::min(n, stock.nb_mesures);
    const std::int32_t premier =
        std::max({std::int32_t(1), programme.etat.indice_t0, n - (nb_points_base_finale - 1)});
    long double somme = 0;
    int lus = 0;
    for (std::int32_t i = premier; i <= n; ++i) {
        const double v = valeur_micro(stock.point(i), cv);
        if (!fini(v)) continue;
        somme += v;
        ++lus;
    }
    return lus > 0 ? double(somme / lus) : std::numeric_limits<double>::quiet_NaN();
}

// The moments of the curve, the final baseline, the recovery and the uncertainty of Q, from the
// sums and the discharge already derived.
void resultats_interpretation(const TProgramme& programme, TResultats_bilan& r) {
    const TCumul_bilan& c = programme.etat.resultats.bilan.cumul;
    const TReglages& reglages = programme.reglages;
    r.distance = saisie_memorisee(reglages.distance, entree_distance);
    r.debit_connu = saisie_memorisee(reglages.debit_connu, entree_debit);
    r.arrivee_valide = c.arrivee >= 0 && fini(c.arrivee);
    if (r.arrivee_valide) r.temps_arrivee = c.arrivee;
    if (r.transit_valide) {
        const double variance = double(c.moment2 / c.integrale) - r.temps_transit * r.temps_transit;
        r.variance_valide = fini(variance) && variance > 0;
        if (r.variance_valide) {
            r.variance = variance;
            r.ecart_type = std::sqrt(variance);
        }
    }
    if (r.distance.etat == TEtat_saisie::valide && r.transit_valide && r.temps_transit > 0) {
        const double v = r.distance.valeur / r.temps_transit;
        r.vitesse_valide = fini(v) && v > 0;
        if (r.vitesse_valide) r.vitesse = v;
        if (r.variance_valide) {
            const double pe = 2 * r.temps_transit * r.temps_transit / r.variance;
            const double alpha = r.distance.valeur / pe;
            r.peclet_valide = fini(pe) && pe > 0 && fini(alpha);
            if (r.peclet_valide) {
                r.peclet = pe;
                r.dispersivite = alpha;
            }
        }
    }
    const bool masse_k =
        r.masse.etat == TEtat_saisie::valide && r.facteur_k.etat == TEtat_saisie::valide;
    if (masse_k && r.debit_connu.etat == TEtat_saisie::valide && r.pic_net && r.integrale > 0) {
        // k . Qc . integral in mg, the mass in g.
        const double taux =
            100 * r.facteur_k.valeur * r.debit_connu.valeur * r.integrale / (1000 * r.masse.valeur);
        r.restitution_valide = fini(taux);
        if (r.restitution_valide) r.restitution = taux;
    }
    // Once the curve is complete: the baseline after the wave, and the integral above the line
    // from C0 at t0 to C1 at the latest reading, (C1 - C0) (T - t0) / 2 less.
    if (!r.provisoire) {
        const double c1 = moyenne_finale(programme, programme.etat.resultats.bilan.dernier_indice);
        const double integrale = r.integrale - (c1 - c.base) * (c.t_precedent - c.origine) / 2;
        r.base_finale_valide = fini(c1) && fini(integrale);
        if (r.base_finale_valide) {
            r.base_finale = c1;
            r.integrale_avant_apres = integrale;
            if (masse_k && integrale > 0) {
                const double q = r.masse.valeur * 1000.0 / (r.facteur_k.valeur * integrale);
                r.debit_avant_apres_valide = fini(q) && q > 0;
                if (r.debit_avant_apres_valide) r.debit_avant_apres = q;
            }
        }
    }
    // U_Q/Q = sqrt((U_k/k)² + (U_A/A)² + (U_M/M)²), each at 95 %.
    const TSaisie masse = saisie_memorisee(reglages.incertitude_masse, entree_incertitude);
    const bool masse_lue = masse.etat == TEtat_saisie::valide ||
                           (masse.etat == TEtat_saisie::non_positif && masse.valeur == 0);
    if (r.debit_valide && masse_lue) {
        r.part_k = r.etalonnage_utilise && r.etalonnage.valide
                       ? r.etalonnage.demi_largeur / r.etalonnage.k
                       : incertitude_k_defaut;
        r.part_masse = masse.valeur / 100;
        // The baseline's mean is off by about s / sqrt(N) all through the tracing duration T,
        // and each reading by s with its trapezoid weight; the two baselines' integrals differ
        // by |A - A'|, taken as the half-width of a rectangular law (standard uncertainty
        // |A - A'| / sqrt(3)); expanded with a coverage factor of 2.
        const double s = c.dispersion_base;
        const double duree = c.t_precedent - c.origine;
        const double nb = std::max<std::int32_t>(c.nb_base, 1);
        double u2 = s * s * (duree * duree / nb + double(c.poids_carres));
        if (r.base_finale_valide) {
            const double ecart = r.integrale - r.integrale_avant_apres;
            u2 += ecart * ecart / 3;
        }
        r.part_integrale = 2 * std::sqrt(u2) / r.integrale;
        const double relative =
            std::sqrt(r.part_k * r.part_k + r.part_integrale * r.part_integrale +
                      r.part_masse * r.part_masse);
        r.incertitude_valide = fini(relative);
        if (r.incertitude_valide) {
            r.incertitude_relative = 100 * relative;
            r.incertitude_debit = r.debit * relative;
        }
    }
}
} // namespace

TResultats_bilan resultats_bilan(const TProgramme& programme) {
    const TEtat_acquisition& etat = programme.etat;
    const TCumul_bilan& c = etat.resultats.bilan.cumul;
    TResultats_bilan r;
    r.masse = saisie_memorisee(programme.reglages.masse_sel, entree_masse);
    r.facteur_k = saisie_memorisee(programme.reglages.facteur_k, entree_k);
    // A validated calibration gives k; one that gives none leaves the discharge without k.
    r.etalonnage_utilise = programme.reglages.etalonnage_utilise;
    if (r.etalonnage_utilise) {
        r.etalonnage = etalonnage_memorise(programme.reglages.etalonnage);
        r.facteur_k = TSaisie();
        if (r.etalonnage.valide) r.facteur_k = {TEtat_saisie::valide, r.etalonnage.k};
    }
    r.base = c.commence ? c.base : double(etat.resultats.base) * echelle_micro(etat);
    if (!fini(r.base)) r.base = 0;
    r.tracage = c.commence;
    if (!r.tracage) return r;
    r.nb_points = c.nb_points;
    r.integrale = double(c.integrale);
    if (!fini(r.integrale)) r.integrale = 0;
    r.pic_valide = c.pic > 0 && fini(c.pic);
    if (r.pic_valide) {
        r.hauteur_pic = c.pic;
        r.temps_pic = c.temps_pic;
    }
    if (r.integrale > 0) {
        const double transit = double(c.moment / c.integrale);
        r.transit_valide = fini(transit);
        if (r.transit_valide) r.temps_transit = transit;
    }
    if (r.pic_valide && fini(c.exces_recent)) {
        const double part = c.exces_recent / c.pic * 100;
        r.part_valide = fini(part);
        if (r.part_valide) r.part_restante = part;
    }
    // Final once the latest values all come after the peak, their mean is back under 2 % of
    // it, and the peak stands clear of the baseline's own noise (a noise spike before the
    // tracer arrives is no peak).
    const bool pic_net = r.pic_valide && c.pic > ecarts_types_pic_net * c.dispersion_base;
    r.pic_net = pic_net && c.pic >= part_base_pic_net * std::fabs(r.base);
    // The peak lies behind the latest stretch: the curve has come down since.
    const bool apres_pic = c.premier_pris > 0 && c.origine + c.temps_pic < c.debut_stretch;
    r.provisoire = !(pic_net && apres_pic && r.integrale > 0 && r.part_valide &&
                     c.exces_recent < part_fin_de_courbe * c.pic);
    if (r.masse.etat == TEtat_saisie::valide && r.facteur_k.etat == TEtat_saisie::valide) {
        r.debit_en_attente = true;
        if (r.pic_net && r.integrale > 0) {
            r.debit_en_attente = false;
            // M in g -> mg; k . integral in mg/L . s: Q in L/s.
            const double q = r.masse.valeur * 1000.0 / (r.facteur_k.valeur * r.integrale);
            r.debit_valide = fini(q) && q > 0;
            if (r.debit_valide) r.debit = q;
        }
    }
    resultats_interpretation(programme, r);
    return r;
}

namespace {

// A value that rounds to zero at this many decimals: written without a minus sign.
double sans_moins_zero(double x, int decimales) {
    return std::fabs(x) < 0.5 * std::pow(10.0, -decimales) ? 0.0 : x;
}

// The result line is written at every tracing point: built in one reserved text, the numbers
// printed into a small buffer, no intermediate lists.
class TLigne {
public:
    TLigne() { texte.reserve(200); }
    TLigne& operator<<(const char* ascii) {
        texte.append(QLatin1String(ascii));
        return *this;
    }
    TLigne& operator<<(const QString& t) {
        texte.append(t);
        return *this;
    }
    // A value with about three significant figures, never in exponent form; PC decimal sign.
    TLigne& nombre(double x) {
        const double a = std::fabs(x);
        return fixe(x, a >= 100 ? 0 : a >= 10 ? 1 : a >= 1 ? 2 : a >= 0.1 ? 3 : 4);
    }
    TLigne& fixe(double x, int decimales) {
        char tampon[64];
        const int n = std::snprintf(tampon, sizeof tampon, "%.*f", decimales,
                                    sans_moins_zero(std::clamp(x, -1e18, 1e18), decimales));
        for (int i = 0; i < n; ++i)
            if (tampon[i] == '.') tampon[i] = regional::signe_decimal();
        texte.append(QLatin1String(tampon, std::max(0, std::min(n, int(sizeof tampon) - 1))));
        return *this;
    }
    // A duration after t0 as hh:mm:ss, hours beyond 24 kept.
    TLigne& duree(double secondes) {
        const long long s = std::llround(std::clamp(secondes, -1e12, 1e12));
        const long long a = s < 0 ? -s : s;
        char tampon[40];
        std::snprintf(tampon, sizeof tampon, "%s%02lld:%02lld:%02lld", s < 0 ? "-" : "", a / 3600,
                      a / 60 % 60, a % 60);
        texte.append(QLatin1String(tampon));
        return *this;
    }
    QString texte;
};

QString compose(const TResultats_bilan& r, const char* entre_lignes, bool avec_avant_apres) {
    if (!r.tracage) return {};
    // The captions that the code page of the sources does not hold, made once.
    static const QString integrale = QStringLiteral("∫(C−C0)dt = ");
    static const QString unite_integrale = QStringLiteral(" µS/cm·s");
    static const QString metres_cubes = QStringLiteral(" m³/s)");
    static const QString pic = QStringLiteral("pic à t0+");
    static const QString complete = QStringLiteral("courbe complète");
    static const QString tiret_attente = QStringLiteral("Q = —");
    static const QString avant_apres = QStringLiteral("ès :");
    const char* separateur = "   ";
    TLigne l;
    l << integrale;
    l.nombre(r.integrale) << unite_integrale;
    if (r.debit_valide) {
        l << separateur << "Q = ";
        l.nombre(r.debit) << " L/s";
        if (r.debit >= 1000) {
            l << " (";
            l.nombre(r.debit / 1000) << metres_cubes;
        }
        l << " pour ";
        l.nombre(r.masse.valeur) << " g";
        // The drift of the baseline matters: the discharge over the line C0-C1 beside.
        if (avec_avant_apres && r.debit_avant_apres_valide &&
            std::fabs(r.debit_avant_apres - r.debit) > 0.01 * r.debit) {
            l << " (base avant/apr" << avant_apres << " ";
            l.nombre(r.debit_avant_apres) << " L/s)";
        }
    } else if (r.debit_en_attente) {
        // The integral is still the baseline's noise: no figure yet.
        l << separateur << tiret_attente;
    }
    l << entre_lignes;
    if (r.pic_valide) {
        l << pic;
        l.duree(r.temps_pic) << separateur;
    }
    if (r.transit_valide) {
        l << "transit moyen t0+";
        l.duree(r.temps_transit) << separateur;
    }
    if (r.part_valide) {
        l << "reste ";
        l.fixe(r.part_restante, 1) << " % du pic" << separateur;
    }
    if (r.provisoire)
        l << "PROVISOIRE";
    else
        l << complete;
    return l.texte;
}

} // namespace

QString texte_bilan(const TResultats_bilan& r) {
    return compose(r, "   ", false);
}

QString texte_bilan_deux_lignes(const TResultats_bilan& r) {
    return compose(r, "\n", true);
}

QString chemin_a_cote(const QString& chemin_enregistrement, const QString& fin) {
    const QString txt = QStringLiteral(".txt");
    QString chemin = chemin_enregistrement;
    if (chemin.endsWith(txt, Qt::CaseInsensitive)) chemin.chop(txt.size());
    return chemin + fin;
}

QString chemin_fichier_bilan(const QString& chemin_enregistrement) {
    return chemin_a_cote(chemin_enregistrement, QStringLiteral("_bilan.txt"));
}

QList<QByteArray> lignes_fichier_bilan(const TProgramme& programme) {
    const TResultats_bilan r = resultats_bilan(programme);
    const char signe = programme.reglages.signe_decimal_fichier == 0 ? ',' : '.';
    // Plain numbers for a spreadsheet: no grouping, the record files' decimal sign.
    const auto valeur = [signe](bool valide, double x, int decimales) {
        if (!valide || !fini(x)) return QByteArray();
        QByteArray t = QByteArray::number(sans_moins_zero(x, decimales), 'f', decimales);
        t.replace('.', signe);
        return t;
    };
    const auto ligne = [](const char* nom, const QByteArray& v, const char* unite) {
        return vers_1252(QString::fromUtf8(nom)) + '\t' + v + '\t' +
               vers_1252(QString::fromUtf8(unite));
    };
    const bool t = r.tracage;
    const TEtat_acquisition& etat = programme.etat;
    QList<QByteArray> lignes;
    lignes << ligne("masse de sel", valeur(r.masse.etat == TEtat_saisie::valide, r.masse.valeur, 3),
                    "g")
           << ligne("facteur k",
                    valeur(r.facteur_k.etat == TEtat_saisie::valide, r.facteur_k.valeur, 4),
                    "mg/L par µS/cm")
           << ligne("t0 (injection)",
                    // Marked, even before its first tracing point: the injection is a fact.
                    etat.t0_marque() && etat.heure_t0.isValid()
                        ? vers_1252(regional::texte_date_heure(etat.heure_t0))
                        : QByteArray(),
                    "")
           << ligne("ligne de base C0", valeur(programme.stock.nb_mesures > 0, r.base, 4), "µS/cm")
           << ligne("intégrale (C-C0)dt", valeur(t, r.integrale, 3), "µS/cm.s")
           << ligne("débit", valeur(r.debit_valide, r.debit, 4), "L/s")
           << ligne("débit", valeur(r.debit_valide, r.debit / 1000, 7), "m³/s")
           << ligne("hauteur du pic (C-C0)", valeur(r.pic_valide, r.hauteur_pic, 4), "µS/cm")
           << ligne("temps du pic après t0", valeur(r.pic_valide, r.temps_pic, 1), "s")
           << ligne("temps de transit moyen après t0", valeur(r.transit_valide, r.temps_transit, 1),
                    "s")
           << ligne("excès actuel", valeur(r.part_valide, r.part_restante, 2), "% du pic")
           << ligne("points de traçage", t ? QByteArray::number(r.nb_points) : QByteArray(), "")
           << ligne("état",
                    t ? vers_1252(r.provisoire ? QStringLiteral("provisoire")
                                               : QStringLiteral("courbe complète"))
                      : QByteArray(),
                    "");
    // The interpretation of the test, after the lines above (a spreadsheet that reads them by
    // their rank keeps working).
    // About six significant figures: a velocity of a groundwater test is 1e-5 m/s.
    const auto significatif = [&valeur](bool valide, double x) {
        const double a = std::fabs(x);
        const int ordre = a > 0 && fini(a) ? int(std::floor(std::log10(a))) : 0;
        return valeur(valide, x, std::clamp(5 - ordre, 0, 12));
    };
    const TResultat_etalonnage& e = r.etalonnage;
    const bool etalonne = r.etalonnage_utilise && e.valide;
    lignes
        << ligne("k étalonné", valeur(etalonne, e.k, 5), "mg/L par µS/cm")
        << ligne("incertitude de k (95 %)", valeur(etalonne, e.demi_largeur, 5), "mg/L par µS/cm")
        << ligne("R² de l'étalonnage", valeur(etalonne, e.r2, 5), "")
        << ligne("additions d'étalonnage",
                 etalonne ? QByteArray::number(e.nb_additions) : QByteArray(), "")
        << ligne("ligne de base finale C1", valeur(r.base_finale_valide, r.base_finale, 4), "µS/cm")
        << ligne("intégrale (ligne de base avant/après)",
                 valeur(r.base_finale_valide, r.integrale_avant_apres, 3), "µS/cm.s")
        << ligne("débit (ligne de base avant/après)",
                 valeur(r.debit_avant_apres_valide, r.debit_avant_apres, 4), "L/s")
        << ligne("première arrivée après t0", valeur(r.arrivee_valide, r.temps_arrivee, 1), "s")
        << ligne("variance du temps de transit", valeur(r.variance_valide, r.variance, 1), "s²")
        << ligne("écart type du temps de transit", valeur(r.variance_valide, r.ecart_type, 1), "s")
        << ligne("vitesse moyenne", significatif(r.vitesse_valide, r.vitesse), "m/s")
        << ligne("nombre de Péclet", significatif(r.peclet_valide, r.peclet), "")
        << ligne("dispersivité longitudinale", significatif(r.peclet_valide, r.dispersivite), "m")
        << ligne("taux de restitution", valeur(r.restitution_valide, r.restitution, 2), "%")
        << ligne("incertitude du débit (95 %)",
                 valeur(r.incertitude_valide, r.incertitude_relative, 2), "%")
        << ligne("incertitude du débit (95 %)",
                 valeur(r.incertitude_valide, r.incertitude_debit, 4), "L/s");
    return lignes;
}

const char* const nom_ligne_t0_utc = "t0 (injection, UTC)";

bool ecrit_etalonnage_utilise(const QString& chemin_enregistrement, const TProgramme& programme) {
    const TReglages& r = programme.reglages;
    if (!r.etalonnage_utilise) return true;
    return ecrit_fichier_etalonnage(chemin_fichier_etalonnage(chemin_enregistrement), r.etalonnage,
                                    r.signe_decimal_fichier == 0 ? ',' : '.');
}

bool ecrit_fichier_bilan(const QString& chemin, const TProgramme& programme) {
    QSaveFile fichier(chemin);
    if (!fichier.open(QIODevice::WriteOnly)) return false;
    QList<QByteArray> lignes = lignes_fichier_bilan(programme);
    const TEtat_acquisition& etat = programme.etat;
    lignes << QByteArray(nom_ligne_t0_utc) + '\t' +
                  (etat.t0_marque() && etat.heure_t0.isValid()
                       ? etat.heure_t0.toUTC().toString(Qt::ISODateWithMs).toLatin1()
                       : QByteArray()) +
                  '\t';
    for (const QByteArray& ligne : lignes) {
        fichier.write(ligne);
        fichier.write("\r\n", 2);
    }
    return fichier.commit();
}
