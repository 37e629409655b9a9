// SPDX-License-Identifier: GPL-3.0-or-later
// In the Europe/Paris time zone, set for this whole program before anything reads it: the
// clocks go forward on 29 March 2026 at 02:00 (01:00 UTC) and back on 25 October 2026 at 03:00
// (01:00 UTC).

#include <gtest/gtest.h>

#include <QTimeZone>
#include <cmath>

#include "../acquisition/test_decodeur_fixture.h"
#include "acquisition/bilan.h"
#include "acquisition/chargement_enregistrement.h"
#include "acquisition/lance_acquisition.h"
#include "outils_tests.h"
#include "util/instants.h"

#include <ctime>

namespace {

const bool fuseau_de_paris = [] {
    qputenv("TZ", "Europe/Paris");
#ifdef _WIN32
    _tzset();
#else
    tzset();
#endif
    return true;
}();

qint64 utc(int annee, int mois, int jour, int h, int m, int s = 0) {
    return QDateTime(QDate(annee, mois, jour), QTime(h, m, s), Qt::UTC).toMSecsSinceEpoch();
}

bool a_paris() {
    return fuseau_de_paris && QTimeZone::systemTimeZoneId() == "Europe/Paris";
}

// What the operator reads of a test.
struct TResultat {
    double integrale = 0, debit = 0, temps_pic = 0, transit = 0;
    QString aire; // Label_zero
    QList<QByteArray> colonnes4;
};

TResultat resultat(const TProgramme& programme, const QString& label_zero) {
    const TResultats_bilan r = resultats_bilan(programme);
    TResultat t;
    t.integrale = r.integrale;
    t.debit = r.debit;
    t.temps_pic = r.temps_pic;
    t.transit = r.temps_transit;
    t.aire = label_zero;
    for (const QByteArray& l : programme.lignes.principales)
        t.colonnes4.append(l.split('\t').value(3));
    return t;
}

void compare(const TResultat& a, const TResultat& b) {
    EXPECT_DOUBLE_EQ(a.integrale, b.integrale);
    EXPECT_DOUBLE_EQ(a.debit, b.debit);
    EXPECT_DOUBLE_EQ(a.temps_pic, b.temps_pic);
    EXPECT_DOUBLE_EQ(a.transit, b.transit);
    EXPECT_EQ(a.aire, b.aire);
    EXPECT_EQ(a.colonnes4, b.colonnes4);
}

// A salt wave acquired live, one record every 10 s: 100 baseline points, t0 pressed 5 s after
// the last one, then two hours of tracing. The PC clock is the test's.
class Tracage : public Decodeur_essai {
public:
    using Decodeur_essai::programme;
    using Decodeur_essai::rapport;
    void TestBody() override {}

    TResultat acquiert(qint64 debut) {
        SetUp();
        programme.reglages.masse_sel = "1000";
        programme.reglages.facteur_k = "0.486";
        programme.etat.resultats.facteur_aire = 1;
        qint64 t = debut;
        const auto point = [&](double valeur) {
            maintenant = QDateTime::fromMSecsSinceEpoch(t);
            EXPECT_TRUE(decode(ligne(QByteArray::number(valeur, 'f', 1).constData())));
            t += 10000;
        };
        for (int i = 0; i < 100; ++i)
            point(400 + (i % 2 ? 1 : -1));
        maintenant = QDateTime::fromMSecsSinceEpoch(t - 5000);
        marque_t0(programme);
        for (int s = 5; s <= 7200; s += 10) {
            const double x = (s - 600) / 200.0;
            point(400 + 300 * std::exp(-x * x / 2));
        }
        return resultat(programme, texte(rapport.resultats.zero));
    }

    // The same rows, saved and opened again.
    TResultat rouvre() {
        TFichier_enregistrement fichier;
        EXPECT_TRUE(lit_lignes_enregistrement(programme.lignes.principales.en_liste(), fichier))
            << fichier.erreur.toStdString();
        TProgramme relu;
        relu.multimetre_actif = programme.multimetre_actif;
        relu.reglages = programme.reglages;
        relu.etat.resultats.facteur_aire = 1;
        Rapport_essai r;
        adopte_fichier_enregistrement(relu, r, std::move(fichier), QStringLiteral("f.txt"));
        return resultat(relu, texte_montre(r.resultats.zero));
    }
};

TEST(Changement_heure, UnTracageAcquisAuPassageDeLHeureDonneLesMemesResultats) {
    if (!a_paris()) GTEST_SKIP() << "TZ=Europe/Paris attendu";
    Tracage sans_changement;
    const TResultat reference = sans_changement.acquiert(utc(2026, 3, 27, 23, 40));
    ASSERT_GT(reference.integrale, 100000);
    ASSERT_GT(reference.debit, 0);
    EXPECT_NEAR(reference.temps_pic, 595, 1e-9); // the point nearest 600 s, 5 s before it
    // The same wave whatever the clocks of the country did during the tracing.
    const struct {
        const char* nom;
        qint64 debut;
    } cas[] = {{"printemps", utc(2026, 3, 28, 23, 40)}, {"automne", utc(2026, 10, 24, 23, 40)}};
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        Tracage essai;
        const TResultat direct = essai.acquiert(c.debut);
        compare(direct, reference);
        // The rows hold local times that jump or repeat an hour: read back with the zone's
        // rules, in order, they give the same results.
        compare(essai.rouvre(), reference);
    }
}

TEST(Changement_heure, HeuresLocalesReluesEnInstants) {
    if (!a_paris()) GTEST_SKIP() << "TZ=Europe/Paris attendu";
    instants::TFuseau fuseau;
    instants::TLecteur_heures lecteur(fuseau);
    struct Cas {
        const char* nom;
        QByteArray texte;
        qint64 precedent;
        qint64 attendu;
    } cas[] = {
        {"hiver", "28/03/2026 12:00:00", instants::aucun, utc(2026, 3, 28, 11, 0)},
        {"ete", "29/03/2026 12:00:00", instants::aucun, utc(2026, 3, 29, 10, 0)},
        // An hour that does not exist: the instant the clocks moved on (03:00).
        {"dans_le_saut", "29/03/2026 02:30:00", instants::aucun, utc(2026, 3, 29, 1, 0)},
        // The hour that occurs twice: the first time, unless the rows are already past it.
        {"double_premier", "25/10/2026 02:30:00", instants::aucun, utc(2026, 10, 25, 0, 30)},
        {"double_second", "25/10/2026 02:10:00", utc(2026, 10, 25, 0, 50),
         utc(2026, 10, 25, 1, 10)},
        {"illisible", "25/10/2026 2h30", instants::aucun, instants::aucun},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(lecteur.lit(c.texte, c.precedent), c.attendu);
    }
}

} // namespace
