// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a journal left by a killed run: the recovery reads whole lines only, keeps the
// size of those lines for the next writes, never takes a t0 line for a point, and a journal it
// reads has its t0 on the tracing side of the points.
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "acquisition/bilan.h"
#include "acquisition/reprise_journal.h"
#include "util/regional.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
    static QTemporaryDir dossier;
    static const bool pret = [] {
        regional::initialise(QLocale(QStringLiteral("fr_FR")));
        return dossier.isValid();
    }();
    if (!pret) std::abort();
    const QString chemin = dossier.filePath(QStringLiteral("essai en_cours.txt"));
    const QByteArray contenu(reinterpret_cast<const char*>(donnees), qsizetype(taille));
    {
        QFile f(chemin);
        if (!f.open(QIODevice::WriteOnly) || f.write(contenu) != contenu.size()) std::abort();
    }
    TFichier_enregistrement lu;
    qint64 entiere = -1;
    const bool ok = lit_journal(chemin, lu, entiere);
    // The whole lines: up to the last CR LF, nothing beyond.
    const qsizetype fin = contenu.lastIndexOf("\r\n");
    if (entiere != (fin < 0 ? 0 : fin + 2)) std::abort();
    if (!ok) {
        if (lu.erreur.isEmpty() || lu.stock.nb_mesures != 0) std::abort();
        return 0;
    }
    for (const QByteArray& l : lu.lignes.principales)
        if (l.startsWith(QByteArray(nom_ligne_t0_utc) + '\t')) std::abort();
    if (lu.premier_point_tracage < 0 || lu.premier_point_tracage > lu.stock.nb_mesures + 1)
        std::abort();
    if (lu.stock.nb_mesures > lu.lignes.principales.size()) std::abort();
    return 0;
}
