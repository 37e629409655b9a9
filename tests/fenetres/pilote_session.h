// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// An acquisition of the main window driven from a test: the click that starts it returns at
// once, the session then reads on its events while the test's event loop turns.

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <functional>

#include "acquisition/programme.h"
#include "session/session.h"

// Runs what `depart` starts and calls `pendant` every few milliseconds until it returns true
// (the acquisition is then stopped as etat.arret asks) or the acquisition ends by itself, at
// most `limite_ms`. With `sauf_boite`, `pendant` waits while a modal box is open. Returns the
// time it took.
inline qint64 pilote_session(TSession& session, TProgramme& programme,
                             const std::function<void()>& depart,
                             const std::function<bool()>& pendant, bool sauf_boite = false,
                             qint64 limite_ms = 20000) {
    QEventLoop boucle;
    QTimer surveillant;
    QElapsedTimer chrono;
    chrono.start();
    bool fini = false;
    const auto finit = [&] {
        if (fini) return;
        fini = true;
        boucle.quit();
    };
    QObject::connect(&surveillant, &QTimer::timeout, [&] {
        if (fini || (sauf_boite && QApplication::activeModalWidget())) return;
        if (pendant() || chrono.elapsed() > limite_ms) {
            programme.etat.arret = true;
            finit();
        }
    });
    const QMetaObject::Connection fin =
        QObject::connect(&session, &TSession::terminee, [&] { finit(); });
    surveillant.start(5);
    depart();
    if (!fini && session.en_cours()) boucle.exec();
    surveillant.stop();
    QObject::disconnect(fin);
    // The stop the test asked ends the acquisition as its next pass would.
    if (programme.etat.arret && session.en_cours()) session.arrete();
    return chrono.elapsed();
}

// Lets the event loop run until the session's acquisition ends, at most `limite_ms`.
inline bool attend_fin_session(TSession& session, qint64 limite_ms = 20000) {
    if (!session.en_cours()) return true;
    QEventLoop boucle;
    QObject::connect(&session, &TSession::terminee, &boucle, &QEventLoop::quit);
    QTimer::singleShot(limite_ms, &boucle, &QEventLoop::quit);
    boucle.exec();
    return !session.en_cours();
}
