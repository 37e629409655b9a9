// SPDX-License-Identifier: GPL-3.0-or-later
#include "acquisition/mesures.h"

#include <QList>
#include <utility>

namespace {

// The time texts too long to stay in their point, each kept once for the life of the program
// (only loaded files carry such texts).
QList<QByteArray>& heures_longues() {
    // Never emptied, so a number stored in a point stays valid for the life of the program.
    static QList<QByteArray> heures;
    return heures;
}

// In `heure`: the mark, then the number of the text among the long ones.
constexpr char marque_heure_longue = '\x01';

} // namespace

QByteArrayView TMesure::vue_heure() const {
    if (heure[0] == marque_heure_longue) {
        quint32 numero = 0;
        std::memcpy(&numero, heure + 1, sizeof numero);
        return heures_longues().at(numero);
    }
    // Bounded by 24 because a text that fills the array has no terminating NUL.
    return QByteArrayView(heure, qsizetype(strnlen(heure, taille_heure_en_place)));
}

void TMesure::fixe_heure(QByteArrayView texte) {
    // Zeroing first leaves a shorter text NUL-terminated, with no bytes of an earlier long-text
    // number behind.
    std::memset(heure, 0, taille_heure_en_place);
    // The length stops at the first NUL and at 80: a 100-character text keeps 80, and a
    // 30-character one keeps all 30 and then goes aside, since 30 > 24.
    const qsizetype taille =
        texte.isEmpty()
            ? 0
            : qsizetype(strnlen(texte.constData(),
                                size_t(std::min<qsizetype>(texte.size(), taille_heure))));
    if (taille == 0) return;
    // A text starting with the mark byte would read back as a number, so it goes aside even when
    // short.
    if (taille <= taille_heure_en_place && texte.at(0) != marque_heure_longue) {
        std::memcpy(heure, texte.constData(), size_t(taille));
        return;
    }
    QList<QByteArray>& heures = heures_longues();
    // Consecutive points of a loaded file often share their text.
    if (heures.isEmpty() || heures.last() != QByteArrayView(texte.constData(), taille))
        heures.append(texte.first(taille).toByteArray());
    const quint32 numero = quint32(heures.size() - 1);
    heure[0] = marque_heure_longue;
    std::memcpy(heure + 1, &numero, sizeof numero);
}

void TStock_mesures::alloue_initial() {
    capacite_mesures = pas_croissance;
    mesures.assign(static_cast<size_t>(capacite_mesures), TMesure{});
    nb_mesures = 0;
}

void TStock_mesures::prepare_point_suivant() {
    // Indexing starts at 1, so point nb_mesures + 1 must stay below the capacity: with 10000 and
    // nb_mesures 9999, it grows to 20000.
    if (nb_mesures + 1 >= capacite_mesures) {
        capacite_mesures += pas_croissance;
        mesures.resize(static_cast<size_t>(capacite_mesures), TMesure{});
    }
}

void TStock_mesures::remplace(std::vector<TMesure> points, std::int32_t nb_points) {
    mesures = std::move(points);
    nb_mesures = nb_points;
    // Leaves room for index nb_points and 10000 more points before prepare_point_suivant grows it.
    capacite_mesures = nb_points + pas_croissance;
    mesures.resize(static_cast<size_t>(capacite_mesures), TMesure{});
}

void reinitialise_acquisition(TStock_mesures& stock, TEtat_acquisition& etat) {
    stock.nb_mesures = 0;
    etat.nb_lectures = 0;
    etat.demo.compteur_demo = 0;
    etat.indice_t0 = indice_t0_non_marque;
    etat.resultats.min_lu1 = 1000000;
    etat.resultats.max_lu1 = 0;
    etat.resultats.min_lu2 = 1000000;
    etat.resultats.max_lu2 = 0;
    etat.arret = false;
    etat.vue.premier_trace = 0;
    etat.vue.dernier_trace = 0;
    etat.resultats.aire = 0;
    etat.resultats.base = 0;
    etat.resultats.bilan = TBilan_tracage();
    etat.nb_lignes_rejetees = 0;
    etat.resultats.intervalle_mesure = -1;
}
