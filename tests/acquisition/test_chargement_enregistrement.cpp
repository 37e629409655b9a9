// SPDX-License-Identifier: GPL-3.0-or-later
#include "test_boucle_outils.h"
#include <cmath>
#include <limits>

#include <QTemporaryDir>

#include "acquisition/boucle_caracteres.h"
#include "acquisition/chargement_enregistrement.h"
#include "acquisition/lance_acquisition.h"
#include "outils_tests.h"

namespace {

// Header line as the decoder writes it, kept as single-byte text. The part before the first tab
// splits at "-heure-" into the prefix "Forage1" and the instrument name "Multi 3430". The
// tab-separated titles that follow are in the order of the row columns.
const QByteArray entete = "Forage1-heure-Multi 3430\tn\theure\theure-tra\xE7"
                          "age\tconductivit\xE9[\xB5S/cm]\ttemp\xE9rature";

// A row as the decoder writes it (',' in the file), t0 marked at point `t0` when given.
QByteArray rangee(int n, int t0 = 0) {
    // Seconds of the PC time and of the instrument time wrap every 60 rows and take two digits:
    // row 5 gives "05", row 75 gives "15".
    const QByteArray s = QByteArray::number(n % 60).rightJustified(2, '0');
    QByteArray tracage;
    // The tracing column stays empty before t0 and when no t0 is given. From t0 on it counts the
    // rows since t0, so with t0 = 30, row 32 holds "00:00:02".
    if (t0 > 0 && n >= t0) tracage = "00:00:" + QByteArray::number(n - t0).rightJustified(2, '0');
    // Columns are PC time, index, instrument time, tracing time, conductivity and temperature,
    // with ',' as the decimal sign. Conductivity is 500 + n + 0.25, so row 1 reads 501.25 and row
    // 69 reads 569.25, the extremes the loading test expects.
    return "01/05/2024 14:00:" + s + '\t' + QByteArray::number(n) + "\t04:19:" + s + '\t' +
           tracage + '\t' + QByteArray::number(500 + n) + ",250\t22,9";
}

// The header followed by rows 1 to nb_rangees, so the list holds nb_rangees + 1 lines: fichier(69)
// is a 70-line file.
QList<QByteArray> fichier(int nb_rangees, int t0 = 0) {
    QList<QByteArray> lignes{entete};
    for (int n = 1; n <= nb_rangees; ++n)
        lignes.append(rangee(n, t0));
    return lignes;
}

// Lines 0..c-1, the marker on the given lines.
QList<QByteArray> journal_multimetre(int c, std::initializer_list<int> reperes) {
    // Each index in reperes must lie below c, since the marker is appended through operator[] on
    // an existing line; a repeated index gets the marker twice.
    QList<QByteArray> lignes;
    for (int k = 0; k < c; ++k)
        lignes.append("ligne " + QByteArray::number(k));
    for (int k : reperes)
        lignes[k] += " ___";
    return lignes;
}

TEST(LongueurBloc, DistanceEntreLesDeuxPremiersReperes) {
    QList<int> tous_les_10;
    for (int k = 5; k < 200; k += 10)
        tous_les_10.append(k);
    QList<int> tous_les_12;
    for (int k = 4; k < 100; k += 12)
        tous_les_12.append(k);
    struct Cas {
        const char* nom;
        int c;
        QList<int> reperes;
        QByteArray repere;
        int attendu;
    } cas[] = {
        {"blocs_de_10", 200, tous_les_10, "___", 10},
        {"blocs_de_12", 100, tous_les_12, "___", 12},
        {"un_seul_repere_ligne_30", 200, {30}, "___", 71},
        {"un_seul_repere_fichier_court", 40, {30}, "___", 10},
        {"distance_50_vaut_0", 200, {3, 53}, "___", 0},
        {"distance_51", 200, {3, 54}, "___", 51},
        {"aucun_repere", 70, {}, "___", 0},
        {"ligne_0_jamais_examinee", 70, {0}, "___", 0},
        {"premier_repere_apres_50", 200, {51, 61}, "___", 0},
        {"repere_sur_la_ligne_50", 200, {50, 60}, "___", 10},
        {"une_ligne", 1, {0}, "___", 0},
        {"vide", 0, {}, "___", 0},
        {"repere_vide", 70, {10, 20}, "", 0},
        {"casse_respectee", 70, {10, 20}, "___X", 0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        QList<QByteArray> lignes;
        // The lines are built as journal_multimetre builds them, but the case's marker text is
        // passed separately, so the empty and absent marker texts are checked against lines that
        // do hold " ___".
        for (int k = 0; k < c.c; ++k)
            lignes.append("ligne " + QByteArray::number(k));
        for (int k : c.reperes)
            lignes[k] += " ___";
        EXPECT_EQ(longueur_bloc(lignes, c.repere), c.attendu);
    }
    // A record file has no marker: 0.
    EXPECT_EQ(longueur_bloc(fichier(69), "___"), 0);
    // Markers at 2, 14, 26 and 38 in a 60-line journal give 14 - 2 = 12.
    EXPECT_EQ(longueur_bloc(journal_multimetre(60, {2, 14, 26, 38}), "___"), 12);
}

// Lines end at CR LF, LF or a lone CR. A final terminator adds no empty line, blank lines in
// between are kept, and empty content gives an empty list. Bytes already in Windows-1252 pass
// unchanged, while the UTF-8 forms of the same characters come back as their single Windows-1252
// bytes.
TEST(DecoupeLignes, FinsDeLigneEtCodage) {
    struct Cas {
        const char* nom;
        QByteArray contenu;
        QList<QByteArray> attendu;
    } cas[] = {
        {"crlf", "a\r\nb\r\n", {"a", "b"}},
        {"lf_sans_fin", "a\nb", {"a", "b"}},
        {"cr_seul", "a\rb\r", {"a", "b"}},
        {"lignes_vides_gardees", "a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"vide", "", {}},
        {"windows_1252_tel_quel",
         "heure-tra\xE7"
         "age\r\n\xB5S",
         {"heure-tra\xE7"
          "age",
          "\xB5S"}},
        {"utf8_ramene_en_1252",
         "heure-tra\xC3\xA7"
         "age\n\xC2\xB5S",
         {"heure-tra\xE7"
          "age",
          "\xB5S"}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        EXPECT_EQ(decoupe_lignes(c.contenu), c.attendu);
    }
}

TEST(LitLignesEnregistrement, ChampsDesRangees) {
    // With the French locale set, the rows accept both ',' and '.' as the decimal sign, as the
    // "virgules" and "points" cases show.
    Locale_temporaire regional(QStringLiteral("fr_FR"));
    // 100 bytes of time text, of which the stored time keeps the first 80.
    const QByteArray longue(100, 'x');
    // A field without any digit is a point without a reading, never a 0.
    constexpr double rien = std::numeric_limits<double>::quiet_NaN();
    struct Cas {
        // The point takes its time from field 0, grandeur1 and grandeur2 from fields 4 and 5, and
        // pH and oxygen from fields 6 and 7, counting from 0. A field the row does not reach gives
        // NaN, as "virgules" shows for pH and oxygen.
        const char* nom;
        QByteArray rangee;
        QByteArray heure;
        double g1, g2, ph, ox;
    } cas[] = {
        {"virgules", "01/05/2024 14:00:01\t1\t04:19:39\t\t 512,250\t22,9", "01/05/2024 14:00:01",
         512.25, 22.9, rien, rien},
        {"points", "01/05/2024 14:00:01\t1\t04:19:39\t\t512.250\t-22.9\t7.1\t85.5",
         "01/05/2024 14:00:01", 512.25, -22.9, 7.1, 85.5},
        {"champs_vides_a_leur_place", "h\t1\t\t\t\t3\t\t4", "h", rien, 3, rien, 4},
        {"pas_des_nombres", "h\t1\t\t\tabc\t----\t-\t1.", "h", rien, rien, rien, 0},
        {"zero_ecrit", "h\t1\t\t\t0,0000\t0", "h", 0, 0, rien, rien},
        {"unite_ecartee", "h\t1\t\t\t12 \xB5S\t1E3", "h", 12, 1000, rien, rien},
        {"rangee_vide_avant_une_autre", "", "", rien, rien, rien, rien},
        {"heure_coupee_a_80", longue + "\t1\t\t\t5", QByteArray(80, 'x'), 5, rien, rien, rien},
    };
    // NaN never compares equal to itself, so an expected NaN is checked with isnan and any other
    // value with ==.
    const auto meme = [](double lu, double attendu) {
        return std::isnan(attendu) ? std::isnan(lu) : lu == attendu;
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        TFichier_enregistrement f;
        // The case row sits between the header and a second row, so it is never the last line of
        // the file. Even an empty row there counts as a point, which keeps point 1 the case row
        // and the stock at 2.
        ASSERT_TRUE(lit_lignes_enregistrement({entete, c.rangee, rangee(2)}, f))
            << f.erreur.toStdString();
        ASSERT_EQ(f.stock.nb_mesures, 2);
        const TMesure& p = f.stock.point(1);
        EXPECT_EQ(p.texte_heure(), c.heure);
        EXPECT_PRED2(meme, p.grandeur1, c.g1);
        EXPECT_PRED2(meme, p.grandeur2, c.g2);
        EXPECT_PRED2(meme, p.ph, c.ph);
        EXPECT_PRED2(meme, p.ox, c.ox);
    }
}

// Capacity is the number of kept lines plus 10000: 70 lines give 10070, a test-com line plus 6
// give 10007, and a lone header gives 10001. The two trailing blank lines of
// "lignes_blanches_finales" are not counted, giving 10002. The test-com line goes into principales
// but not into parametres. Without "-heure-", the header "A-B-C-D" gives the prefix "A" and the
// name "C".
TEST(LitLignesEnregistrement, EnteteTailleEtLignesDecodees) {
    // A test-com line: alone it gives no point, no prefix and no instrument name, but it is kept
    // in principales.
    const QByteArray ok = ligne_liste_test_com;
    struct Cas {
        const char* nom;
        QList<QByteArray> lignes;
        int nb_mesures;
        int capacite;
        int nb_principales, nb_parametres;
        QByteArray prefixe, nom_multimetre;
    } cas[] = {
        {"fichier_de_70_lignes", fichier(69), 69, 10070, 70, 70, "Forage1", "Multi 3430"},
        {"apres_test_com", QList<QByteArray>{ok} + fichier(5), 5, 10007, 7, 6, "Forage1",
         "Multi 3430"},
        // Without rows the header goes: the first new point writes one.
        {"entete_seule", {entete}, 0, 10001, 0, 0, "Forage1", "Multi 3430"},
        {"test_com_sans_point", {ok}, 0, 10001, 1, 0, "", ""},
        {"lignes_blanches_finales",
         {entete, rangee(1), "", " \t"},
         1,
         10002,
         2,
         2,
         "Forage1",
         "Multi 3430"},
        // Cut at "-heure-", not at the first '-'.
        {"prefixe_avec_tiret",
         {"Forage-2-heure-WTW3430\tn", rangee(1)},
         1,
         10002,
         2,
         2,
         "Forage-2",
         "WTW3430"},
        {"multimetre_avec_tiret",
         {"F1-heure-WTW-340i\tn", rangee(1)},
         1,
         10002,
         2,
         2,
         "F1",
         "WTW-340i"},
        {"prefixe_vide", {"-heure-Multi 3430\tn", rangee(1)}, 1, 10002, 2, 2, "", "Multi 3430"},
        {"entete_etranger", {"A-B-C-D\tn", rangee(1)}, 1, 10002, 2, 2, "A", "C"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        TFichier_enregistrement f;
        ASSERT_TRUE(lit_lignes_enregistrement(c.lignes, f)) << f.erreur.toStdString();
        EXPECT_EQ(f.stock.nb_mesures, c.nb_mesures);
        EXPECT_EQ(f.stock.capacite_mesures, c.capacite);
        EXPECT_EQ(f.stock.mesures.size(), size_t(c.capacite));
        EXPECT_EQ(f.lignes.principales.size(), c.nb_principales);
        EXPECT_EQ(f.lignes.parametres.size(), c.nb_parametres);
        EXPECT_EQ(f.prefixe, c.prefixe);
        EXPECT_EQ(f.nom_multimetre, c.nom_multimetre);
    }
}

// Index 6 of the list is the file's seventh line, holding "1,2,3". The error names it "ligne 7"
// and quotes the text with the locale's decimal sign: "1,2,3" in French and "1.2.3" in English.
// The read is all or nothing, so no point and no line stays in f.
TEST(LitLignesEnregistrement, NombreMalFormeNommeLaLigneEtNeChargeRien) {
    for (const char* locale : {"fr_FR", "en_US"}) {
        Locale_temporaire regional{QString::fromLatin1(locale)};
        QList<QByteArray> lignes = fichier(10);
        lignes[6] = "01/05/2024 14:00:06\t6\t04:19:39\t\t1,2,3\t22,9";
        TFichier_enregistrement f;
        EXPECT_FALSE(lit_lignes_enregistrement(lignes, f));
        const QString attendu = QStringLiteral("ligne 7 : '%1' n'est pas une valeur en virgule "
                                               "flottante correcte")
                                    .arg(QString::fromLatin1(locale) == QStringLiteral("fr_FR")
                                             ? QStringLiteral("1,2,3")
                                             : QStringLiteral("1.2.3"));
        EXPECT_EQ(f.erreur, attendu) << locale;
        EXPECT_EQ(f.stock.nb_mesures, 0);
        EXPECT_TRUE(f.lignes.principales.isEmpty());
    }
    TFichier_enregistrement f;
    // An empty list and a path that cannot be opened fail with their own messages, the second one
    // naming the path.
    EXPECT_FALSE(lit_lignes_enregistrement({}, f));
    EXPECT_EQ(f.erreur, QStringLiteral("le fichier est vide"));
    EXPECT_FALSE(lit_fichier_enregistrement(QStringLiteral("/nulle/part.txt"), f));
    EXPECT_EQ(f.erreur, QStringLiteral("Impossible d'ouvrir le fichier /nulle/part.txt"));
}

TEST(LitLignesEnregistrement, ProgressionPeutAbandonner) {
    TFichier_enregistrement f;
    qint64 vu = 0;
    // Rows 1 to 33000 plus the header make 33001 lines, the total each call reports.
    EXPECT_TRUE(lit_lignes_enregistrement(fichier(33000), f, [&](qint64 faites, qint64 total) {
        EXPECT_EQ(total, 33001);
        vu = faites;
        return true;
    }));
    // The last count seen is 32768, not 33001, so progress is not reported on every line.
    EXPECT_EQ(vu, 32768);
    // A callback returning false makes the read fail. The same f, filled with 33000 points by the
    // read above, ends with no point.
    EXPECT_FALSE(
        lit_lignes_enregistrement(fichier(33000), f, [](qint64, qint64) { return false; }));
    EXPECT_EQ(f.stock.nb_mesures, 0);
}

// The program's side: what a loaded file becomes, and what a failed one leaves.
class Chargement : public Boucle_essai {
protected:
    // An earlier acquisition is in memory.
    void acquisition_precedente() {
        // These values differ from anything a loaded file gives, so a test can tell whether
        // loading replaced them or left them: 3 points, point 1 at 111, two lines, t0 at point 2
        // and a maximum of 9999.
        programme.stock.nb_mesures = 3;
        programme.stock.point(1).grandeur1 = 111;
        programme.lignes.ajoute("ancien entete");
        programme.lignes.ajoute("ancienne rangee");
        programme.etat.indice_t0 = 2;
        programme.etat.resultats.max_lu1 = 9999;
    }
    // Folder for the files the tests write; QTemporaryDir removes it with its contents when the
    // fixture is destroyed.
    QTemporaryDir dossier;
};

TEST_F(Chargement, LeFichierDevientLesPointsEtLesLignesDecodees) {
    Locale_temporaire regional(QStringLiteral("fr_FR"));
    acquisition_precedente();
    // Rows 1 to 69 with t0 at row 30. The file has no test-com line, so principales and parametres
    // both equal it after loading.
    const QList<QByteArray> lignes = fichier(69, 30);
    programme.tableau.actualise_multimetre(programme.multimetre_actif);
    TFichier_enregistrement f;
    ASSERT_TRUE(lit_lignes_enregistrement(lignes, f));
    adopte_fichier_enregistrement(programme, rapport, std::move(f), QStringLiteral("essai.txt"));

    // Loading replaces everything acquisition_precedente set: the stock, both line lists, the
    // results worked out from the file's readings, and t0.
    EXPECT_EQ(programme.stock.nb_mesures, 69);
    EXPECT_EQ(programme.stock.capacite_mesures, 10070);
    EXPECT_DOUBLE_EQ(programme.stock.point(1).grandeur1, 501.25);
    EXPECT_EQ(programme.lignes.principales, lignes);
    EXPECT_EQ(programme.lignes.parametres, lignes);
    EXPECT_EQ(programme.enregistrement.nb_enreg_sauves, 69);
    EXPECT_TRUE(programme.etat.reprise);
    EXPECT_EQ(programme.etat.vue.premier_trace, 1);
    EXPECT_EQ(programme.etat.vue.dernier_trace, 69);
    // The results are the file's, not the earlier acquisition's.
    EXPECT_DOUBLE_EQ(programme.etat.resultats.max_lu1, 569.25);
    EXPECT_DOUBLE_EQ(programme.etat.resultats.min_lu1, 501.25);
    EXPECT_EQ(programme.etat.indice_t0, 30);
    // Row 30's PC time, 01/05/2024 14:00:30, becomes heure_t0, and its index becomes indice_t0.
    EXPECT_EQ(programme.etat.heure_t0, QDateTime(QDate(2024, 5, 1), QTime(14, 0, 30)));
    EXPECT_EQ(programme.reglages.prefixe, "Forage1");
    EXPECT_EQ(programme.etat.format.prefixe_initial, "\xB5"); // "[µS/cm]" with the unit "S/cm"
    // The axes take in the file's values.
    EXPECT_GE(programme.multimetre_actif.y_max[1], 569.25);
    EXPECT_LE(programme.multimetre_actif.y_min[1], 501.25);

    // The start button reads "Continue". The maximum is shown with the French decimal comma and
    // one decimal, so 569.25 appears as "569,2".
    EXPECT_EQ(texte_montre(rapport.commandes.legende_start), QStringLiteral("Continue"));
    EXPECT_EQ(texte_montre(rapport.compteurs.points), QStringLiteral("69"));
    EXPECT_EQ(texte_montre(rapport.compteurs.points_graphes), QStringLiteral("69"));
    EXPECT_EQ(texte_montre(rapport.instrument.nom), QStringLiteral("Multi 3430"));
    EXPECT_EQ(texte_montre(rapport.fichier.prefixe), QStringLiteral("Forage1"));
    EXPECT_EQ(texte_montre(rapport.fichier.nom), QStringLiteral("essai.txt"));
    EXPECT_EQ(texte_montre(rapport.axes.y[1].max_lu), QStringLiteral("569,2"));
    EXPECT_EQ(rapport.lignes, lignes);
    EXPECT_EQ(rapport.nb_retraces, 1);
}

TEST_F(Chargement, UnFichierIlliblePrevientEtNeToucheARien) {
    acquisition_precedente();
    const QString chemin = dossier.filePath(QStringLiteral("mauvais.txt"));
    // The third line of the written file holds "1,2,3", so the read fails and names that line.
    QByteArray contenu = entete + "\r\n" + rangee(1) + "\r\n" + "h\t2\t\t\t1,2,3\r\n";
    ASSERT_TRUE(ecrit_fichier(chemin, contenu));
    TFichier_enregistrement f;
    EXPECT_FALSE(lit_fichier_enregistrement(chemin, f));
    // Only the start of the message is checked, because the quoted text depends on the locale's
    // decimal sign, which this test does not set.
    EXPECT_TRUE(f.erreur.startsWith(QStringLiteral("ligne 3 : '1")));
    // The earlier acquisition is still there, because reading only fills f and nothing is adopted.
    EXPECT_EQ(programme.stock.nb_mesures, 3);
    EXPECT_DOUBLE_EQ(programme.stock.point(1).grandeur1, 111);
    EXPECT_EQ(programme.lignes.principales.size(), 2);
}

// A test saved, loaded again and continued by the demonstration: one header, the loaded rows,
// then the new ones numbered on, and 10000 more points before the array grows.
TEST_F(Chargement, ContinuerApres25000Rangees) {
    const QList<QByteArray> lignes = fichier(25000);
    TFichier_enregistrement f;
    ASSERT_TRUE(lit_lignes_enregistrement(lignes, f));
    adopte_fichier_enregistrement(programme, rapport, std::move(f), QStringLiteral("f.txt"));
    // 25000 rows plus the header make 25001 lines, so capacity is 25001 + 10000 = 35001.
    ASSERT_EQ(programme.stock.capacite_mesures, 35001);
    // Address of the array before continuing, used to show the three new points fit without a
    // reallocation.
    const TMesure* avant = programme.stock.mesures.data();

    programme.reglages.mode_demo = true;
    programme.reglages.demo_rapide = true;
    programme.reglages.lecture_csv = 0;
    int passages = 0;
    // Called on each pass of the acquisition loop. After the third pass it sets the stop flag, and
    // the run ends with three new points.
    rapport.a_chaque_passage = [&] {
        if (++passages > 3) programme.etat.arret = true;
    };
    TSource_muette muette;
    lance_acquisition(programme, rapport, muette, muette);

    EXPECT_EQ(programme.stock.nb_mesures, 25003);
    EXPECT_EQ(programme.stock.capacite_mesures, 35001);
    EXPECT_EQ(programme.stock.mesures.data(), avant); // no resize
    // Continuing clears reprise.
    EXPECT_FALSE(programme.etat.reprise);
    const QList<QByteArray>& fin = programme.lignes.principales;
    // The header is not written again, so the rows are the 25001 loaded lines followed by one row
    // per new point, numbered on from 25001.
    ASSERT_EQ(fin.size(), 25004);
    EXPECT_EQ(fin.mid(0, 25001), lignes);
    EXPECT_EQ(fin.at(25001).split('\t').value(1), "25001");
    EXPECT_EQ(fin.at(25003).split('\t').value(1), "25003");
    EXPECT_EQ(programme.lignes.parametres, fin);
}

} // namespace
