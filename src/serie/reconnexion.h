// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QString>
#include <functional>

class TRapport;

// Waiting for an instrument whose port failed during an acquisition (cable pulled, adapter
// unplugged): the acquisition does not end. The journal says "liaison perdue", the main window
// shows for how long the instrument has been awaited, and the same port is reopened with the
// same settings every second. When it answers again the gap goes to the journal and the
// acquisition goes on, same numbering, same t0, same record.
class TReconnexion {
public:
    static constexpr int periode_essai_ms = 1000;

    // `rouvre` reopens the port as the opening routine left it; true when it answered.
    TReconnexion(TRapport& rapport, std::function<bool()> rouvre)
        : rapport(rapport), rouvre(std::move(rouvre)) {}
    // An acquisition stopped during the wait: the state goes from the window.
    ~TReconnexion();
    TReconnexion(const TReconnexion&) = delete;
    TReconnexion& operator=(const TReconnexion&) = delete;

    // The port is lost (`panne`: why): the wait begins, the journal and the window say so.
    void commence(const QString& panne);
    // A beat of the wait: the time shown moves on, and the port is tried again once a second has
    // passed since the previous try. True when it answered: the wait is over.
    bool essaie();
    bool en_attente() const { return attente.isValid(); }
    // Called once a second of the wait: the window's clocks keep running.
    std::function<void()> chaque_seconde;

private:
    void affiche_duree();

    TRapport& rapport;
    std::function<bool()> rouvre;
    QElapsedTimer attente; // since the port was lost
    QElapsedTimer dernier_essai;
    qint64 secondes_affichees = -1;
};

// "liaison perdue avec le multimètre : <raison> ; attente de son retour ..."
QString texte_attente_liaison(const QString& raison);
