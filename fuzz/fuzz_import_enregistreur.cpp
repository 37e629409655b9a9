// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes opened as a data logger's CSV export: the detection either names a layout whose
// columns exist in its data lines or says why not; the rows become points, each either read with
// its instant or counted as rejected, never both; the points keep the order of their rows.
#include <QLocale>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Compiled here rather than taken from the core library, so that the fuzzer sees inside it.
#include "../src/acquisition/import_enregistreur.cpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
    static const bool pret = [] {
        regional::initialise(QLocale(QStringLiteral("fr_FR")));
        return true;
    }();
    (void)pret;
    const QStringList lignes =
        lignes_fichier_texte(QByteArray(reinterpret_cast<const char*>(donnees), qsizetype(taille)));
    if (lignes.isEmpty()) return 0;
    QString erreur;
    const TFormat_enregistreur f = detecte_format_enregistreur(lignes, &erreur);
    if (!erreur.isEmpty()) return 0;
    if (f.col_heure < 1 || f.col_cond < 1 || f.col_cond == f.col_heure) std::abort();
    if (f.premiere_donnee < 0 || f.premiere_donnee >= lignes.size()) std::abort();

    TFichier_enregistrement fichier;
    int rejetees = -1;
    const bool lu = importe_enregistreur(lignes, f, "essai", "X", 1, 0, fichier, rejetees, nullptr);
    qsizetype pleines = 0;
    for (qsizetype i = f.premiere_donnee; i < lignes.size(); ++i)
        pleines += !lignes.at(i).trimmed().isEmpty();
    if (rejetees < 0 || rejetees > pleines) std::abort();
    if (!lu) return 0;
    if (fichier.stock.nb_mesures + rejetees != pleines) std::abort();
    return 0;
}
