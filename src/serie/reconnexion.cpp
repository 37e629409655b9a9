// SPDX-License-Identifier: GPL-3.0-or-later
#include "serie/reconnexion.h"

#include "acquisition/rapport.h"

namespace {
void montre_liaison(TRapport& rapport, bool visible) {
    TLiaison liaison;
    liaison.visible = visible;
    rapport.montre(liaison);
}
} // namespace

QString texte_attente_liaison(const QString& raison) {
    return QStringLiteral("liaison perdue avec le multimètre : %1 ; attente de son retour (le "
                          "port est rouvert chaque seconde)")
        .arg(raison);
}

TReconnexion::~TReconnexion() {
    // Only a wait still running when the object goes is reported: the journal gets its length in
    // whole seconds, and the window hides the waiting display.
    if (!attente.isValid()) return;
    rapport.evenement_liaison(
        QStringLiteral("acquisition arrêtée pendant l'attente du multimètre (%1 s)")
            .arg(attente.elapsed() / 1000));
    montre_liaison(rapport, false);
}

void TReconnexion::affiche_duree() {
    const qint64 secondes = attente.elapsed() / 1000;
    // The count is in whole seconds, so the window and chaque_seconde are touched at most once a
    // second, however often essaie runs.
    if (secondes == secondes_affichees) return;
    secondes_affichees = secondes;
    if (chaque_seconde) chaque_seconde();
    TLiaison liaison;
    liaison.attente =
        QStringLiteral("liaison perdue : attente du multimètre depuis %1 s").arg(secondes);
    rapport.montre(liaison);
}

void TReconnexion::commence(const QString& panne) {
    // A second loss during a wait keeps the first start time and says nothing more.
    if (attente.isValid()) return;
    attente.start();
    dernier_essai.start();
    // -1 matches no elapsed second, so the call below shows "0 s" at once.
    secondes_affichees = -1;
    rapport.evenement_liaison(texte_attente_liaison(panne));
    affiche_duree();
    montre_liaison(rapport, true);
}

bool TReconnexion::essaie() {
    if (!attente.isValid()) return true;
    affiche_duree();
    // dernier_essai restarts before the reopening, so a failed try is followed by a full period
    // before the next one.
    if (!dernier_essai.hasExpired(periode_essai_ms)) return false;
    dernier_essai.start();
    if (!rouvre()) return false;
    // The gap is given with one decimal: 12345 ms gives "12.3".
    const double secondes = attente.elapsed() / 1000.0;
    // Invalidating the timer ends the wait: en_attente turns false, and the destructor stays
    // silent.
    attente.invalidate();
    rapport.evenement_liaison(QStringLiteral("liaison rétablie après %1 s : l'acquisition continue")
                                  .arg(QString::number(secondes, 'f', 1)));
    montre_liaison(rapport, false);
    return true;
}
