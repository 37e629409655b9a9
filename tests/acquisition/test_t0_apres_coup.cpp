// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cmath>

#include "acquisition/bilan.h"
#include "acquisition/chargement_enregistrement.h"
#include "acquisition/fichier_enregistrement.h"
#include "acquisition/lance_acquisition.h"
#include "acquisition/t0_apres_coup.h"
#include "outils_tests.h"
#include "test_decodeur_fixture.h"

namespace {

// What the operator reads of a test: the result, the labels, the rows' times since t0.
struct TLecture {
    QList<QByteArray> bilan;
    QString zero, hauteur, ligne_bilan;
    QList<QByteArray> colonnes4;
};

TLecture lecture(const TProgramme& p, const TRapport_memoire& r) {
    TLecture l;
    l.bilan = lignes_fichier_bilan(p);
    l.zero = texte_montre(r.resultats.zero);
    l.hauteur = texte_montre(r.resultats.hauteur);
    l.ligne_bilan = texte_bilan(resultats_bilan(p));
    for (const QByteArray& ligne : p.lignes.principales)
        l.colonnes4.append(ligne.split('\t').value(3));
    return l;
}

void compare(const TLecture& a, const TLecture& b) {
    EXPECT_EQ(a.bilan, b.bilan);
    EXPECT_EQ(a.zero, b.zero);
    EXPECT_EQ(a.hauteur, b.hauteur);
    EXPECT_EQ(a.ligne_bilan, b.ligne_bilan);
    EXPECT_EQ(a.colonnes4, b.colonnes4);
}

// A salt wave, one record every `pas_ms`, the PC clock the test's. t0 pressed live right when
// point `k` came (k < 0: not pressed).
class Vague : public Decodeur_essai {
public:
    using Decodeur_essai::programme;
    using Decodeur_essai::rapport;
    void TestBody() override {}
    void acquiert(int k, qint64 pas_ms, int nb = 400, int premier_ms = 456) {
        SetUp();
        programme.reglages.masse_sel = "1000";
        programme.reglages.facteur_k = "0.486";
        qint64 t = QDateTime(QDate(2026, 12, 13), QTime(10, 20, 3, premier_ms)).toMSecsSinceEpoch();
        for (int n = 1; n <= nb; ++n) {
            maintenant = QDateTime::fromMSecsSinceEpoch(t);
            const double x = (n - 180) / 30.0;
            const double v = 400 + (n % 3) * 0.5 + (n > 100 ? 300 * std::exp(-x * x / 2) : 0);
            ASSERT_TRUE(decode(ligne(QByteArray::number(v, 'f', 1).constData())));
            if (n == k) marque_t0(programme);
            t += pas_ms;
        }
    }
};

TEST(T0_apres_coup, CommeLeBoutonPresseAuPoint) {
    Vague direct;
    direct.acquiert(100, 10000);
    ASSERT_TRUE(resultats_bilan(direct.programme).debit_valide);
    const TLecture attendu = lecture(direct.programme, direct.rapport);

    // The same points without t0, then t0 marked afterwards at point 100; then moved away and
    // back: marking again moves it.
    Vague apres;
    apres.acquiert(-1, 10000);
    QString erreur;
    ASSERT_TRUE(marque_t0_au_point(apres.programme, apres.rapport, 150, erreur));
    EXPECT_NE(lecture(apres.programme, apres.rapport).bilan, attendu.bilan);
    ASSERT_TRUE(marque_t0_au_point(apres.programme, apres.rapport, 100, erreur))
        << erreur.toStdString();
    compare(lecture(apres.programme, apres.rapport), attendu);
    // The rows changed: they are to be saved again.
    EXPECT_NE(apres.programme.enregistrement.nb_enreg_sauves,
              apres.programme.lignes.principales.size() - 1);

    // By its date and time: point 100 came at 10:36:33.456, the last one before 10:36:34.
    Vague heure;
    heure.acquiert(-1, 10000);
    const qint64 t0 = lit_heure_t0(QStringLiteral("13/12/2026 10:36:34"));
    ASSERT_NE(t0, instants::aucun);
    EXPECT_EQ(point_a_l_instant(heure.programme.stock, t0), 100);
    ASSERT_TRUE(marque_t0_a_l_instant(heure.programme, heure.rapport,
                                      heure.programme.stock.point(100).instant, erreur));
    compare(lecture(heure.programme, heure.rapport), attendu);
}

TEST(T0_apres_coup, RefusQuiNeChangeRien) {
    Vague v;
    v.acquiert(-1, 10000, 20);
    struct Cas {
        const char* nom;
        std::int32_t k;
        bool boucle;
    } cas[] = {{"au_dela_du_dernier_point", 21, false},
               {"negatif", -1, false},
               {"pendant_une_acquisition", 5, true}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        v.programme.etat.boucle_active = c.boucle;
        QString erreur;
        EXPECT_FALSE(marque_t0_au_point(v.programme, v.rapport, c.k, erreur));
        EXPECT_FALSE(erreur.isEmpty());
        EXPECT_FALSE(v.programme.etat.t0_marque());
    }
    v.programme.etat.boucle_active = false;
    EXPECT_EQ(lit_heure_t0(QStringLiteral("13/12/2026 25:00:00")), instants::aucun);
}

// Saved with its summary and opened again, a test shows the results it showed. The rows keep
// whole seconds: points timed to the millisecond move by less than a second each.
TEST(T0_apres_coup, EnregistreEtRouvertDonneSesResultats) {
    struct Cas {
        const char* nom;
        int premier_ms;
        qint64 pas_ms;
        double ecart_relatif_max; // of the integral
    } cas[] = {// Points on whole seconds, as an instrument's stamps time them: the same digits.
               {"secondes_entieres", 0, 10000, 0},
               {"millisecondes", 456, 10370, 1e-4}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Vague v;
        v.acquiert(100, c.pas_ms, 400, c.premier_ms);
        const TResultats_bilan avant = resultats_bilan(v.programme);
        QTemporaryDir dossier;
        const QString chemin = dossier.filePath(QStringLiteral("essai.txt"));
        QByteArray contenu;
        for (const QByteArray& l : v.programme.lignes.principales)
            contenu += l + "\r\n";
        ASSERT_TRUE(ecrit_fichier(chemin, contenu));
        ASSERT_TRUE(ecrit_fichier_bilan(chemin_fichier_bilan(chemin), v.programme));

        TFichier_enregistrement fichier;
        ASSERT_TRUE(lit_fichier_enregistrement(chemin, fichier)) << fichier.erreur.toStdString();
        // t0 comes back to the millisecond from the summary.
        EXPECT_EQ(fichier.heure_t0.toMSecsSinceEpoch(),
                  v.programme.etat.heure_t0.toMSecsSinceEpoch());
        TProgramme relu;
        relu.multimetre_actif = v.programme.multimetre_actif;
        relu.reglages = v.programme.reglages;
        Rapport_essai r;
        adopte_fichier_enregistrement(relu, r, std::move(fichier), QStringLiteral("essai.txt"));
        const TResultats_bilan apres = resultats_bilan(relu);
        if (c.ecart_relatif_max == 0) {
            compare(lecture(relu, r), lecture(v.programme, v.rapport));
        } else {
            EXPECT_NEAR(apres.integrale, avant.integrale, c.ecart_relatif_max * avant.integrale);
            std::printf("reouverture, points a la milliseconde : integrale %.3f -> %.3f (%.2e), "
                        "pic %.1f -> %.1f s, transit %.2f -> %.2f s\n",
                        avant.integrale, apres.integrale,
                        (apres.integrale - avant.integrale) / avant.integrale, avant.temps_pic,
                        apres.temps_pic, avant.temps_transit, apres.temps_transit);
            EXPECT_NEAR(apres.temps_pic, avant.temps_pic, 1.0);
            EXPECT_NEAR(apres.temps_transit, avant.temps_transit, 1.0);
        }
        EXPECT_EQ(lecture(relu, r).colonnes4, lecture(v.programme, v.rapport).colonnes4);
        // "durée traçage" shows the latest row's time since t0, as it did live.
        EXPECT_EQ(texte_montre(r.resultats.tracage), texte_montre(v.rapport.resultats.tracage));
    }
}

} // namespace
