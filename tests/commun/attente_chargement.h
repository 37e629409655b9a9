// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A file opened in the main window is read and loaded on the event loop's turns: the click that
// opens it returns at once.

#include <QEventLoop>
#include <QTimer>

#include "app/fenetre_principale.h"

// Lets the event loop run until the main window's opening of a file ends (loaded, refused or
// abandoned), at most `limite_ms`. True when none runs any more.
inline bool attend_fin_chargement(TForm1& form1, qint64 limite_ms = 20000) {
    if (!form1.chargement_en_cours()) return true;
    QEventLoop boucle;
    QObject::connect(&form1, &TForm1::chargement_fini, &boucle, &QEventLoop::quit);
    QTimer::singleShot(limite_ms, &boucle, &QEventLoop::quit);
    boucle.exec();
    return !form1.chargement_en_cours();
}
