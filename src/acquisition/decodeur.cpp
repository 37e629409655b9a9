// SPDX-License-Identifier: GPL-3.0-or-later
#include "acquisition/decodeur.h"

#include <QRandomGenerator>
#include <QStringList>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "acquisition/journal_acquisition.h"
#include "acquisition/traceur.h"
#include "util/cp1252.h"
#include "util/regional.h"
#include "util/texte.h"

namespace {

const QByteArray prefixe_micro("\xB5");
const QByteArray prefixe_milli("m");

// A text of the table (Windows-1252) inside a decoded line. Texts without the bytes 0x80..0x9F
// read the same in Latin-1: no conversion, no allocation.
bool contient(const QString& ligne, const QByteArray& motif) {
    for (char c : motif) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u >= 0x80 && u <= 0x9F) return ligne.contains(depuis_1252(motif));
    }
    return ligne.contains(QLatin1String(motif.constData(), motif.size()));
}

// "### ### ###": digits in groups of three separated by a space.
QString groupe_milliers(std::int32_t n) {
    QString chiffres = QString::number(n);
    const bool negatif = n < 0;
    if (negatif) chiffres.remove(0, 1);
    for (qsizetype i = chiffres.size() - 3; i > 0; i -= 3)
        chiffres.insert(i, QLatin1Char(' '));
    if (negatif) chiffres.prepend(QLatin1Char('-'));
    return chiffres;
}

// hh:mm:ss of a time of day, n seconds after midnight.
QByteArray heure_du_jour(qint64 n) {
    n %= 86400;
    char tampon[16];
    std::snprintf(tampon, sizeof tampon, "%02d:%02d:%02d", int(n / 3600), int(n / 60 % 60),
                  int(n % 60));
    return QByteArray(tampon);
}

// printf "%3.1g" with the PC decimal sign.
QString format_g31(double valeur) {
    char tampon[64];
    // Adding +0 turns a negative zero into zero: no "-0" on screen.
    std::snprintf(tampon, sizeof tampon, "%3.1g", valeur + 0.0);
    for (char* c = tampon; *c; ++c)
        if (*c == '.' || *c == ',') *c = regional::signe_decimal();
    return QString::fromLatin1(tampon);
}

// Seconds between two records that the active instrument announces; 1 when its cell is empty
// or unreadable.
double intervalle_annonce(const TProgramme& programme) {
    double attendu = 1;
    try {
        attendu = en_reel(programme.tableau.lit_cellule_active("intervalle", 0));
    } catch (const ErreurConversion&) {
        // The cell only feeds a warning and the spacing of unstamped records: 1 s.
    }
    return std::isfinite(attendu) && attendu > 0 ? attendu : 1;
}

QByteArray en_octets(const QString& texte) {
    return vers_1252(texte);
}

// The date text of t in the short date format, formatted again only when the date or the
// format changed.
const TContexte_decodage::TDate_ecrite& date_ecrite(TContexte_decodage& contexte,
                                                    const QDateTime& t) {
    TContexte_decodage::TDate_ecrite& d = contexte.date_ecrite;
    const QString& format = regional::courant().format_date_courte;
    if (d.texte.isNull() || d.date != t.date() || d.format != format) {
        d.date = t.date();
        d.format = format;
        d.texte = t.date().toString(format);
        d.octets = en_octets(d.texte);
    }
    return d;
}

// "hh:mm:ss" of a time of day, as QTime::toString writes it.
void ajoute_hms(char* sortie, int heures, int minutes, int secondes) {
    sortie[0] = char('0' + heures / 10);
    sortie[1] = char('0' + heures % 10);
    sortie[2] = ':';
    sortie[3] = char('0' + minutes / 10);
    sortie[4] = char('0' + minutes % 10);
    sortie[5] = ':';
    sortie[6] = char('0' + secondes / 10);
    sortie[7] = char('0' + secondes % 10);
}

// Climbs from `depart` by `pas` until `cible` is reached. Beyond a reasonable number of steps
// (a garbled huge value) the result is computed at once, so that no line can stall the loop.
double monte(double depart, double pas, double cible) {
    if (!(pas > 0) || !std::isfinite(pas)) return cible;
    const double nb_pas = (cible - depart) / pas;
    if (nb_pas > 10000) return depart + std::ceil(nb_pas) * pas;
    double limite = depart;
    while (limite < cible)
        limite += pas;
    return limite;
}

double descend(double depart, double pas, double cible) {
    if (!(pas > 0) || !std::isfinite(pas)) return cible;
    const double nb_pas = (depart - cible) / pas;
    if (nb_pas > 10000) return depart - std::ceil(nb_pas) * pas;
    double limite = depart;
    while (limite > cible)
        limite -= pas;
    return limite;
}

// Returns the text shown, so that the second pass can show it again.
QString gradue_grandeur1(TMultimetre& m, TAxes& axes, double g1) {
    m.y_graduation[1] = pas_graduation(mini(m.y_min[1], g1), maxi(m.y_max[1], g1));
    QString texte = regional::format_general(m.y_graduation[1]);
    axes.y[1].graduation = texte;
    return texte;
}

void gradue_grandeur2(TMultimetre& m, TAxes& axes, double g2) {
    const double etendue = maxi(m.y_max[2], g2) - mini(m.y_min[2], g2);
    if (m.y_graduation[2] == 0) m.y_graduation[2] = 10;
    const double rapport_pas = etendue / m.y_graduation[2];
    if (rapport_pas > 6 || rapport_pas < 3) {
        m.y_graduation[2] = pas_graduation(mini(m.y_min[2], g2), maxi(m.y_max[2], g2));
        axes.y[2].graduation = regional::format_general(m.y_graduation[2]);
    }
}

// The plot's axes follow the values: limits widened by whole graduations. A quantity without
// a reading moves nothing: it stands at its lower limit, inside the axis.
void suivi_axes(TMultimetre& m, TAxes& axes, double g1, double g2) {
    if (std::isnan(g1)) g1 = m.y_min[1];
    if (std::isnan(g2)) g2 = m.y_min[2];
    const QString texte_pas1 = gradue_grandeur1(m, axes, g1);
    const double y_min1 = m.y_min[1], y_max1 = m.y_max[1], pas1 = m.y_graduation[1];
    gradue_grandeur2(m, axes, g2);
    if (g1 > m.y_max[1]) {
        m.y_max[1] = arrondi_significatif(1, 2, monte(m.y_min[1], m.y_graduation[1], g1));
        axes.y[1].max = regional::format_general(m.y_max[1]);
    }
    if (g2 > m.y_max[2]) {
        m.y_max[2] = monte(m.y_min[2], m.y_graduation[2], g2);
        axes.y[2].max = regional::format_general(m.y_max[2]);
    }
    if (g1 < m.y_min[1]) {
        m.y_min[1] = arrondi_significatif(2, 2, descend(m.y_max[1], m.y_graduation[1], g1));
        axes.y[1].min = regional::format_general(m.y_min[1]);
    }
    if (g2 < m.y_min[2]) {
        m.y_min[2] = descend(m.y_max[2], m.y_graduation[2], g2);
        axes.y[2].min = regional::format_general(m.y_min[2]);
    }
    if (m.y_graduation[1] == 0) m.y_graduation[1] = 10;
    // The step of quantity 1 depends only on its limits and the value: while the limits did not
    // move it is the one just worked out, shown again.
    if (m.y_min[1] == y_min1 && m.y_max[1] == y_max1) {
        m.y_graduation[1] = pas1;
        axes.y[1].graduation = texte_pas1;
    } else {
        gradue_grandeur1(m, axes, g1);
    }
    gradue_grandeur2(m, axes, g2);
}

// What the large labels show for a value field without a number.
QString texte_sans_mesure(const TValeur_champ& v, bool vide_tiret) {
    if (v.nature == TNature_valeur::hors_gamme) return QStringLiteral("hors gamme");
    if (vide_tiret && v.nature == TNature_valeur::vide) return QStringLiteral("\u2014");
    return QStringLiteral("pas de mesure");
}

QString separateur_nomme(char c) {
    if (c == ' ') return QStringLiteral("espace");
    if (c == '\t') return QStringLiteral("tabulation");
    return QString(QChar(static_cast<unsigned char>(c)));
}

// The quantities besides the first that a record did not hold, and where they were looked
// for; empty when every one was found. A quantity whose field holds the instrument's "no
// reading" is found: the instrument said so.
QString grandeurs_absentes(const TProgramme& programme, const TValeur_champ& v2,
                           const TValeur_champ& v_ph, const TValeur_champ& v_ox,
                           const QString& ligne) {
    const TMultimetre& m = programme.multimetre_actif;
    QStringList absentes;
    const auto ou = [&](const QString& nom, const QByteArray& repere, int occurence) {
        return nom + QStringLiteral(" non trouvée : repère « ") + depuis_1252(repere) +
               QStringLiteral(" », occurrence %1, séparateur « ").arg(occurence) +
               separateur_nomme(m.separateur[2]) + QStringLiteral(" »");
    };
    // A row without an occurrence for quantity 2 describes a one-quantity instrument.
    if (m.occurence[2] > 0 && v2.nature == TNature_valeur::vide)
        absentes << ou(depuis_1252(m.grandeur[2]),
                       m.repere[2].isEmpty() ? m.repere[1] : m.repere[2], m.occurence[2]);
    if (programme.reglages.ph_ox_3sondes) {
        if (v_ph.nature == TNature_valeur::vide)
            absentes << ou(depuis_1252(programme.reglages.texte_ph), m.repere[1], 7);
        if (v_ox.nature == TNature_valeur::vide)
            absentes << ou(depuis_1252(programme.reglages.texte_ox), m.repere[1], 9);
    }
    if (absentes.isEmpty()) return {};
    const QString t = ligne.simplified();
    return absentes.join(QStringLiteral(" ; ")) + QStringLiteral(". Ligne reçue : « ") +
           (t.size() > 90 ? t.left(90) + QStringLiteral("…") : t) + QStringLiteral(" »");
}

void rejette(TProgramme& programme, TRapport& rapport, const QString& ligne,
             const QString& erreur) {
    rapport.journal(QStringLiteral("ligne rejetée : ") + ligne);
    rapport.journal(QStringLiteral("  ") + erreur);
    ++programme.etat.nb_lignes_rejetees;
    TCompteurs compteurs;
    compteurs.rejets =
        QStringLiteral("lignes rejetées : %1").arg(programme.etat.nb_lignes_rejetees);
    rapport.montre(compteurs);
}

void ajoute_ligne(TProgramme& programme, TRapport& rapport, const QByteArray& ligne) {
    programme.lignes.ajoute(ligne);
    // On disk before the next point is taken.
    if (programme.journal) programme.journal->suit(programme, rapport);
    rapport.ligne_decodee(ligne);
}

} // namespace

void elargit_axes(TMultimetre& m, TRapport& rapport, double g1, double g2) {
    TAxes axes;
    suivi_axes(m, axes, g1, g2);
    rapport.montre(axes);
}

void ajuste_axes(TMultimetre& m, TRapport& rapport, double min1, double max1, double min2,
                 double max2) {
    TAxes axes;
    const double extremes[3][2] = {{}, {min1, max1}, {min2, max2}};
    for (int q = 1; q <= 2; ++q) {
        double bas = extremes[q][0], haut = extremes[q][1];
        if (!(bas <= haut) || !std::isfinite(bas) || !std::isfinite(haut)) continue;
        if (haut == bas) {
            // A flat record still gets a readable axis around its value.
            const double marge = bas == 0 ? 1 : std::fabs(bas) * 0.05;
            bas -= marge;
            haut += marge;
        }
        const double pas = pas_graduation(bas, haut);
        double y_min = std::floor(bas / pas) * pas;
        double y_max = std::ceil(haut / pas) * pas;
        if (y_max <= y_min) y_max = y_min + pas;
        // Limits such as 0.30000000000000004 show as the graduation does.
        y_min = QByteArray::number(y_min, 'g', 12).toDouble();
        y_max = QByteArray::number(y_max, 'g', 12).toDouble();
        m.y_min[q] = y_min;
        m.y_max[q] = y_max;
        m.y_graduation[q] = pas;
        TAxe& axe = axes.y[size_t(q)];
        axe.min = regional::format_general(y_min);
        axe.max = regional::format_general(y_max);
        axe.graduation = regional::format_general(pas);
    }
    rapport.montre(axes);
}

QByteArray cherche_decimales(const QByteArray& table_decimales, const QByteArray& cle,
                             const QByteArray& defaut) {
    QByteArray table = table_decimales;
    for (char& c : table) {
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        if (c == '=') c = ';';
    }
    QByteArray cle_maj = cle;
    for (char& c : cle_maj)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    const qsizetype p = cle_maj.isEmpty() ? 0 : table.indexOf(cle_maj) + 1;
    QByteArray decimales = extrait(table, int((p + 1) / 2 + 1), ';');
    garde_nombre(decimales);
    if (decimales.isEmpty()) return defaut;
    // Only a plain count makes a valid format; anything else ('1.5', '-2', '1E3') falls back.
    if (decimales.size() > 2) return defaut;
    for (char c : decimales)
        if (c < '0' || c > '9') return defaut;
    return decimales;
}

void verifie_intervalles(const TProgramme& programme, TRapport& rapport) {
    const double mesure = programme.etat.resultats.intervalle_mesure;
    if (mesure < 0) return;
    double r = mesure / intervalle_annonce(programme);
    if (r == 0) r = 1;
    if (1 / r > r) r = 1 / r;
    // Shown while the ratio is off; a corrected "intervalle" takes it away.
    TDiagnostic diagnostic;
    diagnostic.intervalles =
        r > 1.2 ? QStringLiteral("? rapport des intervalles ") + format_g31(r) : QString();
    rapport.montre(diagnostic);
}

qint64 instant_point(TProgramme& programme, TContexte_decodage& contexte, std::int32_t n,
                     qint64 arrivee) {
    using instants::aucun;
    const qint64 precedent = n >= 2 ? programme.stock.point(n - 1).instant : aucun;
    QDate date;
    qint64 ms_jour = 0;
    const bool horodate =
        instants::lit_horodatage(QString::fromLatin1(contexte.texte_heure), date, ms_jour);
    // The stamp read as if it were UTC: the instrument's clock knows no clock change.
    const qint64 naif =
        horodate ? QDateTime(date, QTime::fromMSecsSinceStartOfDay(int(ms_jour)), Qt::UTC)
                       .toMSecsSinceEpoch()
                 : aucun;
    const qint64 naif_precedent = n == contexte.indice_horodate ? contexte.horodatage_avant_dernier
                                                                : contexte.horodatage_dernier;
    // A record without a stamp of its own leaves the previous one in place: not a new stamp.
    const bool nouveau = horodate && (naif_precedent == aucun || naif > naif_precedent);
    if (n != contexte.indice_horodate) {
        contexte.horodatage_avant_dernier = contexte.horodatage_dernier;
        contexte.indice_horodate = n;
    }
    contexte.horodatage_dernier = nouveau ? naif : aucun;

    qint64 instant = arrivee;
    if (programme.etat.relecture) {
        if (nouveau) instant = contexte.fuseau.instant_local(date, ms_jour, precedent);
        // Without a new stamp, or with one that goes back (a clock set during the log), the
        // record comes the announced interval after the previous one.
        if ((!nouveau || instant <= precedent) && precedent != aucun)
            instant = precedent + std::llround(intervalle_annonce(programme) * 1000);
        return instant;
    }
    bool fiable = false;
    if (nouveau && contexte.decalage_instrument != aucun) {
        const qint64 c = naif + contexte.decalage_instrument;
        fiable =
            c <= arrivee + 1000 && c >= arrivee - 60000 && (precedent == aucun || c > precedent);
        if (fiable) instant = c;
    }
    if (!fiable) contexte.decalage_instrument = nouveau ? arrivee - naif : aucun;
    // A point never comes before the one it follows.
    if (precedent != aucun && instant < precedent) instant = precedent;
    return instant;
}

bool decode_enregistrement(TProgramme& programme, TRapport& rapport, TVariante_decodeur variante,
                           const QString& ligne_recue, TContexte_decodage& contexte) {
    TEtat_acquisition& etat = programme.etat;
    TStock_mesures& stock = programme.stock;
    TMultimetre& m = programme.multimetre_actif;
    const TReglages& reglages = programme.reglages;
    const bool mode_lignes = variante == TVariante_decodeur::lignes;
    const bool demo_caracteres = !mode_lignes && reglages.mode_demo;

    // The line as received: the three-probe fields are read from it.
    const QString& copie = ligne_recue;
    garde_heure(contexte.texte_heure);
    if (reglages.lecture_sans_traitement) return false;

    if (compte_car_w(m.car_hms, ligne_recue) == m.nb_hms[1])
        contexte.texte_heure = en_octets(ligne_recue);
    // No point is taken before a time text has been seen.
    const bool ligne_vide = stock.nb_mesures == 0 && contexte.texte_heure.isEmpty();
    if (stock.nb_mesures == 0) {
        etat.format.nb_decimales = "1";
        etat.resultats.aire = 0;
    }
    using TIssue = TDiagnostic_decodage::TIssue;
    const auto sans_point = [&](TIssue issue) {
        contexte.diagnostic.note(issue, ligne_recue, m, programme.horloge(), rapport);
        return false;
    };
    if (ligne_vide) return sans_point(TIssue::sans_heure);
    if (m.repere[1].isEmpty() || !contient(ligne_recue, m.repere[1]))
        return sans_point(TIssue::sans_repere);
    if (!m.exclusion.isEmpty() && contient(ligne_recue, m.exclusion))
        return sans_point(TIssue::exclue);
    garde_heure(contexte.texte_heure);

    // In line mode a record that carries its own time replaces the latest point.
    const bool remplace = mode_lignes && compte_car_w(QLatin1Char(':'), ligne_recue) == 2;
    const std::int32_t n = remplace ? stock.nb_mesures : stock.nb_mesures + 1;

    // Everything is read before anything is stored: a line with an unreadable number is
    // rejected whole and the point index does not move.
    const QChar separateur1(static_cast<unsigned char>(m.separateur[1]));
    const QChar separateur2(static_cast<unsigned char>(m.separateur[2]));
    const TValeur_champ v1 = lit_valeur_champ(extrait_w(ligne_recue, m.occurence[1], separateur1));
    const QString champ_prefixe = extrait_w(ligne_recue, m.occurence[1] + 1, separateur1);
    const QByteArray prefixe =
        champ_prefixe.isEmpty() ? QByteArray() : en_octets(champ_prefixe.left(1));
    const QByteArray& prefixe_initial = n <= 3 ? prefixe : etat.format.prefixe_initial;
    double echelle = 1;
    if (n >= 4) {
        // An instrument that switches from µS/cm to mS/cm keeps being recorded in µS/cm.
        if (prefixe == prefixe_milli && prefixe_initial == prefixe_micro)
            echelle = 1000;
        else if (prefixe == prefixe_micro && prefixe_initial == prefixe_milli)
            echelle = 0.001;
    }
    const TValeur_champ v2 = lit_valeur_champ(extrait_w(ligne_recue, m.occurence[2], separateur2));
    const bool trois_sondes = reglages.ph_ox_3sondes;
    TValeur_champ v_ph, v_ox;
    if (trois_sondes) {
        v_ph = lit_valeur_champ(extrait_w(copie, 7, separateur2));
        v_ox = lit_valeur_champ(extrait_w(copie, 9, separateur2));
    }
    // What is not a measurement ("OFL", "----", an empty field) is no reading: NaN, which no
    // sum, extreme, axis or line takes in.
    constexpr double sans_valeur = std::numeric_limits<double>::quiet_NaN();
    const auto valeur = [&](const TValeur_champ& v, double facteur) {
        return v.est_mesure() ? v.valeur * facteur : sans_valeur;
    };
    const double g1 = valeur(v1, echelle), g2 = valeur(v2, 1);
    double ph = valeur(v_ph, 1), ox = valeur(v_ox, 1);
    for (const TValeur_champ* v : {&v1, &v2, static_cast<const TValeur_champ*>(&v_ph),
                                   static_cast<const TValeur_champ*>(&v_ox)}) {
        if (v->nature == TNature_valeur::malformee) {
            rejette(programme, rapport, ligne_recue, v->erreur);
            return sans_point(TIssue::rejetee);
        }
    }
    if (v1.est_mesure() && !std::isfinite(g1)) {
        rejette(programme, rapport, ligne_recue,
                QStringLiteral("'%1' n'est pas une valeur en virgule flottante correcte")
                    .arg(depuis_1252(v1.texte)));
        return sans_point(TIssue::rejetee);
    }
    const QByteArray& texte2 = v2.texte;
    const QByteArray& texte_ph = v_ph.texte;
    const QByteArray& texte_ox = v_ox.texte;
    const QDateTime t = programme.horloge();
    // A value field without a number, or without the number of quantity 2: the operator hears
    // where it was looked for.
    contexte.diagnostic.note(v1.nature == TNature_valeur::vide ? TIssue::champ_vide : TIssue::point,
                             ligne_recue, m, t, rapport,
                             grandeurs_absentes(programme, v2, v_ph, v_ox, ligne_recue));
    if (!v1.est_mesure()) {
        // The instrument's own text stays in the journal, once while it lasts.
        const QString brut = extrait_w(ligne_recue, m.occurence[1], separateur1);
        if (brut != contexte.texte_sans_mesure || !contexte.sans_mesure) {
            rapport.journal(QStringLiteral("pas de mesure (") + depuis_1252(m.grandeur[1]) +
                            QStringLiteral(" « ") + brut + QStringLiteral(" ») : ") + ligne_recue);
            contexte.texte_sans_mesure = brut;
        }
        contexte.sans_mesure = true;
    } else {
        contexte.sans_mesure = false;
    }

    // Storing.
    stock.prepare_point_suivant();
    stock.nb_mesures = n;
    const bool rafraichit = !(mode_lignes && etat.relecture);
    if (rafraichit || n % 10 == 0) {
        TCompteurs compteurs;
        const QString nombre = groupe_milliers(n);
        compteurs.points = QStringLiteral("n = ") + nombre;
        compteurs.points_parametres = nombre;
        rapport.montre(compteurs);
    }
    TValeurs_courantes valeurs;
    if (n <= 3) {
        etat.format.prefixe_initial = prefixe;
        valeurs.multiple_initial = QLatin1Char('[') + depuis_1252(prefixe) + QStringLiteral("]°");
    } else {
        etat.format.prefixe_courant = prefixe;
        valeurs.multiple_courant = depuis_1252(prefixe);
    }
    const qint64 arrivee = t.toMSecsSinceEpoch();
    // The demonstration's rows count one second a point whatever the PC clock did; the point
    // keeps the row's time, so that the area shown is the one the saved file gives.
    const qint64 instant =
        demo_caracteres
            ? contexte.fuseau.instant_local(t.date(), (n % 86400) * 1000LL,
                                            n >= 2 ? stock.point(n - 1).instant : instants::aucun)
            : instant_point(programme, contexte, n, arrivee);
    if (n == 2) contexte.instant_point2 = instant;
    if (n == 12 && !demo_caracteres && contexte.instant_point2 != instants::aucun) {
        etat.resultats.intervalle_mesure = (instant - contexte.instant_point2) / 1000.0 / 10.0;
        verifie_intervalles(programme, rapport);
    }

    etat.format.nb_decimales =
        cherche_decimales(reglages.nb_decimale_1, etat.format.prefixe_initial, "0");
    const QString texte_affiche =
        v1.est_mesure() ? regional::format_fixe(g1, 8, etat.format.nb_decimales.toInt())
                        : QString();
    const int decimales_fichier = cherche_decimales(reglages.nb_decimale_1, "F", "4").toInt();

    // As regional::texte_date_heure writes it: the short date, one space, hh:mm:ss; the PC's
    // local time of the point's instant.
    const QDateTime local =
        instant == arrivee || demo_caracteres ? t : contexte.fuseau.local(instant);
    const TContexte_decodage::TDate_ecrite& date = date_ecrite(contexte, local);
    char hms_t[9] = {' '};
    ajoute_hms(hms_t + 1, local.time().hour(), local.time().minute(), local.time().second());
    QByteArray heure_octets;
    heure_octets.reserve(date.octets.size() + 9);
    heure_octets += date.octets;
    heure_octets.append(hms_t, 9);
    const QString heure = date.texte + QLatin1String(hms_t, 9);

    if (demo_caracteres) {
        ph = 7.1 + QRandomGenerator::global()->bounded(100) / 100.0;
        ox = 80 + QRandomGenerator::global()->bounded(2000) / 100.0;
    }
    QByteArray heure_demo;
    if (demo_caracteres) {
        heure_demo.reserve(date.octets.size() + 9);
        heure_demo += date.octets;
        heure_demo += ' ';
        heure_demo += heure_du_jour(n);
    }
    TMesure& point = stock.point(n);
    point.fixe_heure(demo_caracteres ? heure_demo : heure_octets);
    point.grandeur1 = g1;
    point.grandeur2 = g2;
    point.ph = ph;
    point.ox = ox;
    point.instant = instant;
    rapport.point_ajoute(n, point);

    if (n == 1) {
        QByteArray entete = reglages.prefixe + "-heure-" + reglages.nom_multimetre +
                            "\tn\theure\theure-tra\xE7"
                            "age\t" +
                            m.grandeur[1] + '[' + etat.format.prefixe_initial + m.unite[1] + "]\t" +
                            m.grandeur[2];
        if (trois_sondes) entete += '\t' + reglages.texte_ph + '\t' + reglages.texte_ox + "_%";
        ajoute_ligne(programme, rapport, entete);
    }

    QByteArray colonne4;
    if (etat.est_point_tracage(n)) {
        // On the points' clock, the demonstration's as an instrument's: t0 is on it too.
        colonne4 = instants::duree_hms(
            etat.heure_t0.isValid() ? (instant - etat.heure_t0.toMSecsSinceEpoch()) / 1000 : 0);
    }
    QByteArray fin_ligne;
    fin_ligne.reserve(64);
    fin_ligne += colonne4;
    fin_ligne += '\t';
    // No reading: the column stays empty, as it does for quantity 2.
    if (v1.est_mesure()) fin_ligne += regional::format_fixe(g1, 8, decimales_fichier).toLatin1();
    fin_ligne += '\t';
    fin_ligne += texte2;
    if (trois_sondes) {
        fin_ligne += '\t';
        fin_ligne += texte_ph;
        fin_ligne += '\t';
        fin_ligne += texte_ox;
    }
    // The record files carry their own decimal sign; date and instrument time keep theirs.
    const int signe_fichier = etat.format.signe_decimal_fichier >= 0
                                  ? etat.format.signe_decimal_fichier
                                  : reglages.signe_decimal_fichier;
    if (signe_fichier == 0)
        fin_ligne.replace('.', ',');
    else
        fin_ligne.replace(',', '.');

    QByteArray ligne;
    ligne.reserve(heure_octets.size() + contexte.texte_heure.size() + fin_ligne.size() + 16);
    ligne += demo_caracteres ? heure_demo : heure_octets;
    ligne += '\t';
    ligne += QByteArray::number(n);
    ligne += '\t';
    ligne += contexte.texte_heure;
    ligne += '\t';
    ligne += fin_ligne;
    ajoute_ligne(programme, rapport, ligne);

    calcule_traceur(programme, rapport);
    TAxes axes;
    suivi_axes(m, axes, g1, g2);

    // A new extreme read is kept and shown; the others are left as they are.
    const auto retient = [](bool depasse, double valeur, double& extreme,
                            std::optional<QString>& texte) {
        if (!depasse) return;
        extreme = valeur;
        texte = regional::format_fixe(valeur, 5, 1);
    };
    TResultats_en_cours& r = etat.resultats;
    retient(g1 > r.max_lu1, g1, r.max_lu1, axes.y[1].max_lu);
    retient(g1 < r.min_lu1, g1, r.min_lu1, axes.y[1].min_lu);
    retient(g2 > r.max_lu2, g2, r.max_lu2, axes.y[2].max_lu);
    retient(g2 < r.min_lu2, g2, r.min_lu2, axes.y[2].min_lu);
    rapport.montre(axes);

    valeurs.valeur[1] =
        v1.est_mesure() ? supprime_espaces(texte_affiche + QLatin1Char(' ') +
                                           depuis_1252(etat.format.prefixe_initial + m.unite[1]))
                        : texte_sans_mesure(v1, false);
    valeurs.valeur[2] = v2.est_mesure() ? regional::format_fixe(g2, 5, 1) + QLatin1Char(' ') +
                                              depuis_1252(m.unite[2])
                                        : texte_sans_mesure(v2, true);
    // The demonstration shows the time of its rows, not the PC's.
    valeurs.heure = demo_caracteres
                        ? date.texte + QLatin1Char(' ') + QLatin1String(heure_demo.right(8))
                        : heure;
    rapport.montre(valeurs);
    TInstrument_affiche instrument;
    instrument.grandeur[1] = depuis_1252(m.grandeur[1]);
    instrument.grandeur[2] = depuis_1252(m.grandeur[2]);
    rapport.montre(instrument);
    TResultats_traceur resultats;
    resultats.couleur_tracage = m.couleur[1];
    resultats.tracage = colonne4.isEmpty() ? QStringLiteral("---") : QString::fromLatin1(colonne4);
    rapport.montre(resultats);

    etat.vue.dernier_trace = n;
    if (rafraichit) rapport.retrace();
    return true;
}
