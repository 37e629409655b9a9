// SPDX-License-Identifier: GPL-3.0-or-later
// The heartbeat of a running acquisition: the time of the last point and how long ago it came,
// in red when nothing has come for three of the instrument's intervals. A frozen acquisition must
// never look like a running one; nothing is stopped.

#include <QLabel>
#include <QTimer>
#include <algorithm>

#include "app/fenetre_principale.h"
#include "app/rapport_fenetres.h"
#include "util/instants.h"
#include "util/texte.h"

void TForm1::construit_pouls() {
    Label_pouls = new QLabel(this);
    Label_pouls->setObjectName(QStringLiteral("Label_pouls"));
    Label_pouls->setGeometry(860, 278, 400, 18);
    QFont f = Label_pouls->font();
    f.setPixelSize(13);
    Label_pouls->setFont(f);
    Label_pouls->setToolTip(QStringLiteral("heure de la dernière mesure reçue"));
    Label_pouls->hide();
    Timer_pouls = new QTimer(this);
    Timer_pouls->setObjectName(QStringLiteral("Timer_pouls"));
    Timer_pouls->setInterval(1000);
    connect(Timer_pouls, &QTimer::timeout, this,
            [this] { actualise_pouls(QDateTime::currentDateTime()); });
}

void TForm1::surveille_acquisition(bool en_cours) {
    if (!en_cours) {
        // The loop has ended: the memos and the plot show its last point.
        rapport_fenetres->affiche_en_attente();
        Timer_pouls->stop();
        Label_pouls->hide();
        return;
    }
    pouls_nb_mesures = programme.stock.nb_mesures;
    pouls_depuis = QDateTime::currentDateTime();
    pouls_point_recu = false;
    actualise_pouls(pouls_depuis);
    Label_pouls->show();
    Timer_pouls->start();
}

int TForm1::silence_tolere_s() const {
    // Three of the instrument's intervals, never less than 10 s.
    double intervalle = 1;
    try {
        intervalle = en_reel(programme.tableau.lit_cellule_active("intervalle", 0));
    } catch (const ErreurConversion&) {
        intervalle = 1;
    }
    if (!(intervalle > 0)) intervalle = 1;
    return int(std::max(10.0, std::min(3 * intervalle, 24.0 * 3600)));
}

void TForm1::actualise_pouls(const QDateTime& maintenant) {
    if (programme.stock.nb_mesures != pouls_nb_mesures) {
        pouls_nb_mesures = programme.stock.nb_mesures;
        pouls_depuis = maintenant;
        pouls_point_recu = true;
    }
    const qint64 ecart = std::max<qint64>(0, pouls_depuis.secsTo(maintenant));
    // The demonstration's points are on its own clock: the time of its latest row.
    const std::int32_t n = programme.stock.nb_mesures;
    const bool demo = programme.reglages.mode_demo && n >= 1 &&
                      programme.stock.point(n).instant != instants::aucun;
    const QString heure =
        (demo ? QDateTime::fromMSecsSinceEpoch(programme.stock.point(n).instant).toLocalTime()
              : pouls_depuis)
            .toString(QStringLiteral("hh:mm:ss"));
    const bool silence = ecart >= silence_tolere_s();
    QString texte;
    if (silence)
        texte = QStringLiteral("aucune mesure depuis %1 s").arg(ecart) +
                (pouls_point_recu ? QStringLiteral(" (dernière à %1)").arg(heure) : QString());
    else if (pouls_point_recu)
        texte = QStringLiteral("dernière mesure %1 (il y a %2 s)").arg(heure).arg(ecart);
    else
        texte = QStringLiteral("en attente de la première mesure (%1 s)").arg(ecart);
    Label_pouls->setText(texte);
    // The lost link's label says the same wait and since when: on a narrow window it takes this
    // place.
    Label_pouls->setVisible(Label_liaison->isHidden() ||
                            !Label_liaison->geometry().intersects(Label_pouls->geometry()));
    Label_pouls->setStyleSheet(silence ? QStringLiteral("color: rgb(220, 0, 0); font-weight: bold;")
                                       : QString());
}
