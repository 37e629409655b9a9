// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes read back as a record file: either every line after the header is a point and the
// lines become the decoded lines, or nothing is loaded and the message names a line; the point
// texts never run past their 80 characters; the block length stays within the lines looked at.
#include <QLocale>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "acquisition/bilan.h"
#include "acquisition/chargement_enregistrement.h"
#include "util/regional.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
    static const bool pret = [] {
        regional::initialise(QLocale(QStringLiteral("fr_FR")));
        return true;
    }();
    (void)pret;
    const QByteArray contenu(reinterpret_cast<const char*>(donnees), qsizetype(taille));
    const QList<QByteArray> lignes = decoupe_lignes(contenu);
    for (const QByteArray& l : lignes)
        if (l.contains('\n') || l.contains('\r')) std::abort();

    const int longueur = longueur_bloc(lignes, "__");
    if (longueur < 0 || longueur > 100) std::abort();

    // A journal's t0 lines are no rows; blank lines at the end are left out.
    QList<QByteArray> pleines = lignes;
    pleines.removeIf(
        [](const QByteArray& l) { return l.startsWith(QByteArray(nom_ligne_t0_utc) + '\t'); });
    while (!pleines.isEmpty() && pleines.last().trimmed().isEmpty())
        pleines.removeLast();

    TFichier_enregistrement f;
    if (!lit_lignes_enregistrement(lignes, f)) {
        if (f.erreur.isEmpty() || f.stock.nb_mesures != 0) std::abort();
        if (!pleines.isEmpty() && !f.erreur.startsWith(QStringLiteral("ligne "))) std::abort();
        return 0;
    }
    const qsizetype points = pleines.size() - 1 - f.ligne_entete;
    if (f.stock.nb_mesures != std::max<qsizetype>(0, points)) std::abort();
    if (f.stock.capacite_mesures != pleines.size() + TStock_mesures::pas_croissance) std::abort();
    if (qsizetype(f.stock.mesures.size()) != f.stock.capacite_mesures) std::abort();
    if (points > 0 && f.lignes.principales != pleines) std::abort();
    for (std::int32_t n = 1; n <= f.stock.nb_mesures; ++n)
        if (f.stock.point(n).texte_heure().size() > TMesure::taille_heure) std::abort();
    return 0;
}
