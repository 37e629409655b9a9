// SPDX-License-Identifier: GPL-3.0-or-later
#include "acquisition/t0_apres_coup.h"

#include "acquisition/chargement_enregistrement.h"
#include "acquisition/traceur.h"
#include "util/instants.h"

namespace {

// Column 2 of a record row, the number of its point; -1 when it is not one.
std::int32_t numero_ligne(QByteArrayView ligne) {
    // For "12:00\t57\t..." the field between the first and second tab is "57", giving 57; without
    // a second tab the field runs to the end of the row, and text that is not a whole number gives
    // -1.
    const qsizetype tab1 = ligne.indexOf('\t');
    if (tab1 < 0) return -1;
    const qsizetype tab2 = ligne.indexOf('\t', tab1 + 1);
    const QByteArrayView champ =
        ligne.sliced(tab1 + 1, (tab2 < 0 ? ligne.size() : tab2) - tab1 - 1);
    bool lu = false;
    const int n = champ.toByteArray().toInt(&lu);
    return lu ? n : -1;
}

// The row with its fourth column replaced.
QByteArray avec_colonne4(QByteArrayView ligne, const QByteArray& colonne4) {
    // debut ends just past the third tab, and a row with fewer than three tabs comes back
    // unchanged. For "a\tb\tc\td\te" and "X" the result is "a\tb\tc\tX\te"; with no tab after the
    // fourth column, it is replaced up to the end.
    qsizetype debut = 0;
    for (int k = 0; k < 3; ++k) {
        debut = ligne.indexOf('\t', debut);
        if (debut < 0) return ligne.toByteArray();
        ++debut;
    }
    qsizetype fin = ligne.indexOf('\t', debut);
    if (fin < 0) fin = ligne.size();
    QByteArray resultat;
    resultat.reserve(ligne.size() + colonne4.size());
    resultat += ligne.first(debut);
    resultat += colonne4;
    resultat += ligne.sliced(fin);
    return resultat;
}

} // namespace

std::int32_t point_a_l_instant(const TStock_mesures& stock, qint64 instant) {
    std::int32_t trouve = -1;
    // Points are taken in order and those without an instant are skipped; the first one later than
    // `instant` ends the scan. With instants 10, 20, 30: 25 gives 2, 5 gives 0 and 40 gives 3.
    for (std::int32_t n = 1; n <= stock.nb_mesures; ++n) {
        const qint64 t = stock.point(n).instant;
        if (t == instants::aucun) continue;
        if (t > instant) return trouve < 0 ? 0 : trouve;
        trouve = n;
    }
    return trouve;
}

namespace {

bool marque(TProgramme& programme, TRapport& rapport, std::int32_t k, qint64 instant) {
    TEtat_acquisition& etat = programme.etat;
    TStock_mesures& stock = programme.stock;
    // The point after k is the first tracing point, hence k + 1; k = 0 makes point 1 the first
    // one.
    etat.indice_t0 = k + 1;
    etat.heure_t0 = QDateTime::fromMSecsSinceEpoch(instant);

    // The time since t0 of every row, written again from the points' instants.
    TLignes_decodees& lignes = programme.lignes;
    QList<QByteArray> nouvelles = lignes.principales.en_liste();
    // Rows are rewritten from one past the header line, or from row 1 when there is none; rows
    // whose number is not a stored point stay as they are.
    const int entete = !nouvelles.isEmpty() && nouvelles.first() == ligne_liste_test_com ? 1 : 0;
    for (qsizetype i = entete + 1; i < nouvelles.size(); ++i) {
        const std::int32_t n = numero_ligne(nouvelles.at(i));
        if (n < 1 || n > stock.nb_mesures) continue;
        const qint64 t = stock.point(n).instant;
        QByteArray colonne4;
        // A baseline point or a point without an instant gets an empty fourth column; the others
        // get the whole seconds since t0.
        if (etat.est_point_tracage(n) && t != instants::aucun)
            colonne4 = instants::duree_hms((t - instant) / 1000);
        nouvelles[i] = avec_colonne4(nouvelles.at(i), colonne4);
    }
    lignes.principales = nouvelles;
    // parametres holds the same rows without the header line.
    lignes.parametres = lignes.principales;
    if (entete == 1) lignes.parametres.removeFirst();
    // The rows changed: the file on disk no longer holds them.
    programme.enregistrement.nb_enreg_sauves = -1;
    rapport.lignes_effacees();
    // Only the latest 3000 rows are sent again after the clearing.
    const qsizetype montrees = 3000;
    for (qsizetype i = std::max<qsizetype>(0, nouvelles.size() - montrees); i < nouvelles.size();
         ++i)
        rapport.ligne_decodee(nouvelles.at(i));

    // The tracing time of the latest point, as the decoder shows it when a point comes.
    const std::int32_t dernier = stock.nb_mesures;
    const qint64 t_dernier = stock.point(dernier).instant;
    TResultats_traceur resultats;
    resultats.tracage = etat.est_point_tracage(dernier) && t_dernier != instants::aucun
                            ? QString::fromLatin1(instants::duree_hms((t_dernier - instant) / 1000))
                            : QStringLiteral("---");
    rapport.montre(resultats);

    // recalcule_traceur reads indice_t0 and the base, so it has to come after the marking above.
    recalcule_traceur(programme, rapport);
    rapport.retrace();
    return true;
}

bool marquage_possible(const TProgramme& programme, QString& erreur) {
    if (programme.etat.boucle_active) {
        erreur = QStringLiteral("t0 ne peut pas être déplacé pendant une acquisition");
        return false;
    }
    if (programme.stock.nb_mesures == 0) {
        erreur = QStringLiteral("aucun point : t0 ne peut pas être marqué");
        return false;
    }
    return true;
}

} // namespace

bool marque_t0_au_point(TProgramme& programme, TRapport& rapport, std::int32_t k, QString& erreur) {
    if (!marquage_possible(programme, erreur)) return false;
    const TStock_mesures& stock = programme.stock;
    if (k < 0 || k > stock.nb_mesures) {
        erreur = QStringLiteral("pas de point %1 (le test en a %2)").arg(k).arg(stock.nb_mesures);
        return false;
    }
    // k = 0 takes the instant of point 1, so t0 falls right at the first point.
    const qint64 instant = stock.point(k == 0 ? 1 : k).instant;
    if (instant == instants::aucun) {
        erreur = QStringLiteral("le point %1 n'a pas d'heure lisible").arg(k);
        return false;
    }
    return marque(programme, rapport, k, instant);
}

bool marque_t0_a_l_instant(TProgramme& programme, TRapport& rapport, qint64 instant,
                           QString& erreur) {
    if (!marquage_possible(programme, erreur)) return false;
    // The instant given, not that of point k, becomes t0, so the rows' times count from it.
    const std::int32_t k = point_a_l_instant(programme.stock, instant);
    if (k < 0) {
        erreur = QStringLiteral("aucun point n'a d'heure lisible");
        return false;
    }
    return marque(programme, rapport, k, instant);
}

qint64 lit_heure_t0(const QString& texte) {
    // simplified() folds repeated spaces and drops leading and trailing ones before the fixed
    // format is applied; the date and the milliseconds since midnight then go to instant_local.
    const QDateTime t =
        QDateTime::fromString(texte.simplified(), QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    if (!t.isValid()) return instants::aucun;
    instants::TFuseau fuseau;
    return fuseau.instant_local(t.date(), t.time().msecsSinceStartOfDay());
}
