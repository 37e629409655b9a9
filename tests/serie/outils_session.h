// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// An acquisition run to its end from a test, as the window's Start runs one: the session reads
// on its events while the test's event loop turns. The report's hook runs at every pass and at
// every beat of the session's watch (the tests start their instrument and stop from there).

#include <QEventLoop>
#include <memory>

#include "acquisition/rapport_memoire.h"
#include "session/session.h"

namespace outils_session {
// The session of the acquisition running now, for the tests' "Close COM".
inline TSession*& courante() {
    static TSession* session = nullptr;
    return session;
}
} // namespace outils_session

// Opens the port and reads until the acquisition ends; false when the port could not be opened.
inline bool ouvre_com_et_acquiert(TProgramme& programme, TRapport_memoire& rapport) {
    TSession session(programme, rapport);
    QObject::connect(&session, &TSession::veille, [&rapport] { rapport.traite_evenements(); });
    if (!session.demarre()) return false;
    outils_session::courante() = &session;
    QEventLoop boucle;
    QObject::connect(&session, &TSession::terminee, &boucle, &QEventLoop::quit);
    // The first pass comes at once, as a loop's would.
    rapport.traite_evenements();
    if (programme.etat.arret) session.arrete();
    if (session.en_cours()) boucle.exec();
    outils_session::courante() = nullptr;
    return true;
}

// "Close COM" during the acquisition.
inline void ferme_com_acquisition(TProgramme& programme, TRapport& rapport) {
    if (TSession* session = outils_session::courante()) {
        session->ferme_com();
        return;
    }
    rapport.journal(QStringLiteral(" Close"));
    rapport.journal(QString());
    programme.etat.arret = true;
}
