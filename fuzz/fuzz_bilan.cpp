// SPDX-License-Identifier: GPL-3.0-or-later
// The result of a tracer test from any points, times, t0, mass and k: every result it gives
// must be a finite number, and neither the result line nor the summary lines may ever show an
// infinity or a NaN.
#include <QDateTime>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "acquisition/bilan.h"
#include "acquisition/programme.h"
#include "util/cp1252.h"
#include "util/regional.h"

namespace {

void verifie(bool condition, const char* quoi) {
    if (condition) return;
    std::fprintf(stderr, "propriete non tenue : %s\n", quoi);
    std::abort();
}

bool sans_nan_ni_infini(const QString& texte) {
    const QString t = texte.toLower();
    return !t.contains(QStringLiteral("nan")) && !t.contains(QStringLiteral("inf"));
}

// Reads the input as a stream of bytes, zeros once it is used up.
struct TLecteur {
    const std::uint8_t* donnees;
    std::size_t taille;
    std::size_t position = 0;
    std::uint8_t octet() { return position < taille ? donnees[position++] : 0; }
    double reel() {
        double x = 0;
        std::uint8_t b[8];
        for (auto& o : b)
            o = octet();
        std::memcpy(&x, b, sizeof x);
        return x;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* donnees, std::size_t taille) {
    if (taille < 4) return 0;
    TLecteur l{donnees, taille};
    regional::TRegional reglages;
    reglages.signe_decimal = (l.octet() & 1) ? ',' : '.';
    reglages.format_date_courte = QStringLiteral("dd/MM/yyyy");
    regional::fixe(reglages);

    static TProgramme programme;
    programme.stock.nb_mesures = 0;
    programme.etat = TEtat_acquisition();
    const int nb_points = 1 + l.octet() % 200;
    programme.etat.indice_t0 = l.octet() % (nb_points + 1);
    programme.etat.resultats.base = (l.octet() & 1) ? l.reel() : 600.0;
    if (!std::isfinite(double(programme.etat.resultats.base))) programme.etat.resultats.base = 0;
    programme.etat.format.prefixe_initial = (l.octet() & 1) ? "m" : "\xB5";
    const QDateTime depart(QDate(2024, 5, 1), QTime(23, 50, 0));
    programme.etat.heure_t0 = (l.octet() & 1) ? QDateTime() : depart.addSecs(l.octet() * 7 - 900);
    // Mass and k as typed texts.
    QByteArray masse, k;
    for (int i = l.octet() % 12; i > 0; --i)
        masse += char(l.octet());
    for (int i = l.octet() % 12; i > 0; --i)
        k += char(l.octet());
    programme.reglages.masse_sel = masse;
    programme.reglages.facteur_k = k;

    int secondes = 0;
    for (int n = 1; n <= nb_points; ++n) {
        programme.stock.prepare_point_suivant();
        // In line mode a record may replace the latest point.
        const bool remplace = n > 1 && (l.octet() % 8 == 0);
        const int indice = remplace ? programme.stock.nb_mesures : n;
        programme.stock.nb_mesures = indice;
        TMesure& point = programme.stock.point(indice);
        const std::uint8_t forme = l.octet();
        // Values as the decoder stores them: finite.
        double valeur = (forme & 1) ? l.reel() : 600 + l.octet();
        if (!std::isfinite(valeur)) valeur = 0;
        point.grandeur1 = valeur;
        secondes += (forme >> 1) % 4 == 0 ? -int(l.octet() % 5) : int(l.octet() % 30);
        if ((forme >> 3) % 8 == 0) {
            point.fixe_heure(QByteArray(l.octet() % 20, char(l.octet())));
            point.instant = instants::aucun;
        } else {
            point.fixe_heure(vers_1252(
                depart.addSecs(secondes).toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"))));
            point.instant = depart.addSecs(secondes).toMSecsSinceEpoch();
        }
        calcule_bilan(programme, indice);

        const TResultats_bilan r = resultats_bilan(programme);
        const double valeurs[] = {r.base,          r.integrale,     r.hauteur_pic, r.temps_pic,
                                  r.temps_transit, r.part_restante, r.debit};
        const char* noms[] = {"base",    "integrale", "hauteur_pic", "temps_pic",
                              "transit", "part",      "debit"};
        for (int i = 0; i < 7; ++i)
            verifie(std::isfinite(valeurs[i]), noms[i]);
        verifie(!r.debit_valide || r.debit > 0, "debit positif");
        verifie(sans_nan_ni_infini(texte_bilan(r)), qPrintable(texte_bilan(r)));
    }
    for (const QByteArray& ligne : lignes_fichier_bilan(programme))
        verifie(sans_nan_ni_infini(depuis_1252(ligne)), ligne.constData());
    return 0;
}
