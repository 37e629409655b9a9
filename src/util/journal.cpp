// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/journal.h"

bool TJournal::ecrit(const QString& ligne) {
    // At 101 held lines the next call clears them first, then appends.
    const bool vide = contenu.size() > nb_max_lignes;
    if (vide) contenu.clear();
    contenu.append(ligne);
    return vide;
}
