// SPDX-License-Identifier: GPL-3.0-or-later
#include "test_boucle_outils.h"

#include "acquisition/boucle_lignes.h"
#include "acquisition/lance_acquisition.h"

namespace {

// Expected journal texts are built with this micro sign rather than typing it into each literal.
const QString micro = QStringLiteral("\u00B5");

class Boucle_lignes_essai : public Boucle_essai {
protected:
    // Every test of this fixture runs with lecture_csv at 1, so boucle_lignes is the loop under
    // test, whether or not the lines hold ';'.
    void SetUp() override {
        Boucle_essai::SetUp();
        programme.reglages.lecture_csv = 1;
    }
    // A record of the CSV instrument: temperature line, then the conductivity line that ends it.
    static QStringList bloc_csv(const QString& heure, const QString& cond, const QString& temp) {
        return {QStringLiteral("26.09.2009 %1;\u00B0C;%2;Temp").arg(heure, temp),
                QStringLiteral("26.09.2009 %1;%2;\u00B5S/cm;Cond").arg(heure, cond)};
    }
    // Tests whose lines are ';'-separated call this after SetUp so the table cells hold the marker
    // and the occurrences those tests rely on.
    void csv() {
        cellule("repère", "Temp", 1);
        cellule("occurence", "1", 0);
        cellule("occurence", "3", 1);
    }
    // Each call gets a fresh Source_liste, so lines are read from the first one again.
    void lance(const QStringList& lignes) {
        Source_liste source(lignes);
        boucle_lignes(programme, rapport, source);
    }
};

// The two lines are joined with ';' into one block; the counter counts each line and the closed
// block, hence 3.
TEST_F(Boucle_lignes_essai, CsvAssembleLeBlocEtReconstruitLaLigneDeGrandeurs) {
    csv();
    // This writes to the same title and offset as the Temp marker written by csv().
    cellule("repère", "Ox", 1);
    lance({QStringLiteral("a;b"), QStringLiteral("1234;\u00B5S/cm;Cond")});
    EXPECT_TRUE(rapport.journal_contient(QStringLiteral("  ===>a;b;1234;") + micro +
                                         QStringLiteral("S/cm;Cond")));
    // t-2, t-pH and t-ox empty: three spaces follow.
    EXPECT_TRUE(rapport.journal_contient(QStringLiteral("      =>Cond1234 ") + micro +
                                         QStringLiteral("S/cm   ")));
    EXPECT_TRUE(programme.etat.bloc_en_cours.isEmpty());
    EXPECT_EQ(programme.etat.nb_lectures, 3); // two lines and one block
    EXPECT_EQ(texte_montre(rapport.compteurs.lectures), QStringLiteral("3"));
}

TEST_F(Boucle_lignes_essai, CsvDecodeChaqueBlocEnUnPoint) {
    csv();
    QStringList lignes =
        bloc_csv(QStringLiteral("04:19:39"), QStringLiteral("1234"), QStringLiteral("22.9"));
    lignes += bloc_csv(QStringLiteral("04:19:40"), QStringLiteral("1240"), QStringLiteral("23.1"));
    lance(lignes);
    ASSERT_EQ(nb_mesures(), 2);
    EXPECT_DOUBLE_EQ(g1(1), 1234);
    EXPECT_DOUBLE_EQ(g2(1), 22.9);
    EXPECT_DOUBLE_EQ(g1(2), 1240);
    EXPECT_DOUBLE_EQ(g2(2), 23.1);
    // Column 3 of a row: the instrument's time of the block.
    ASSERT_EQ(rapport.lignes.size(), 3);
    EXPECT_EQ(rapport.lignes.at(2).split('\t').value(2), QByteArray("26.09.2009 04:19:40"));
}

// A warning is expected only when more than three points are already stored and the block's two
// stamps differ; 4 points and stamps one second apart give one.
TEST_F(Boucle_lignes_essai, CsvDatesDifferentesSignaleesApresTroisPoints) {
    csv();
    struct Cas {
        int points_avant;
        QStringList heures;
        bool signale;
    };
    const Cas cas[] = {
        {4, {"04:19:39", "04:19:40"}, true},
        {4, {"04:19:39", "04:19:39"}, false},
        {3, {"04:19:39", "04:19:40"}, false},
        // A single-probe meter: one stamp a block, never a warning.
        {4, {"", "04:19:39"}, false},
        {50, {"", "04:19:40"}, false},
    };
    for (const Cas& c : cas) {
        // The stored count stands in for earlier points, so only this block decides the warning.
        programme.stock.nb_mesures = c.points_avant;
        // The block and the diagnostic are cleared so nothing carries over from the previous case.
        programme.etat.bloc_en_cours.clear();
        rapport.diagnostic = {};
        // An empty first time makes a temperature line with no date, as a single-probe meter sends
        // it.
        const QStringList lignes = {
            c.heures.at(0).isEmpty()
                ? QStringLiteral("TetraCon 925;\u00B0C;22.9;Temp")
                : QStringLiteral("26.09.2009 %1;\u00B0C;22.9;Temp").arg(c.heures.at(0)),
            QStringLiteral("26.09.2009 %1;1234;\u00B5S/cm;Cond").arg(c.heures.at(1))};
        lance(lignes);
        EXPECT_EQ(rapport.diagnostic.dates_bloc.has_value(), c.signale)
            << c.points_avant << " " << c.heures.join(' ').toStdString();
        if (c.signale) {
            const QString texte = texte_montre(rapport.diagnostic.dates_bloc);
            // The text lists each compared stamp followed by a space on its own line.
            EXPECT_TRUE(texte.startsWith(QStringLiteral(
                "-> mesures à dates différentes (dt=1pas)  n =4\n\n26.09.2009 04:19:39 \n"
                "26.09.2009 04:19:40 \n\n\n")))
                << texte.toStdString();
            EXPECT_TRUE(texte.endsWith(QStringLiteral(
                " actuellement   => Cond parmi (pH, Ox, Cond) ....  click pour fermer cette "
                "fenêtre")));
        }
    }
}

// The cases fix the result: three equal stamps give 3, the first two equal give 2, the last two
// equal give 1, three differing give 0, and a block with fewer than two stamps or none gives 3
// except two differing stamps, which give 0.
TEST(Controle_dates_bloc, CompareLesTroisPremieresDates) {
    struct Cas {
        const char* bloc;
        int resultat;
        const char* dates;
    };
    const Cas cas[] = {
        {"26.09.2009 04:19:39;a;26.09.2009 04:19:39;b;26.09.2009 04:19:39", 3,
         "26.09.2009 04:19:39 \n26.09.2009 04:19:39 \n26.09.2009 04:19:39"},
        {"26.09.2009 04:19:39;26.09.2009 04:19:39;26.09.2009 04:19:40", 2, nullptr},
        {"26.09.2009 04:19:38;26.09.2009 04:19:39;26.09.2009 04:19:39", 1, nullptr},
        {"26.09.2009 04:19:37;26.09.2009 04:19:38;26.09.2009 04:19:39", 0, nullptr},
        {"26.09.2009 04:19:39;x;26.09.2009 04:19:39", 3, nullptr},
        {"26.09.2009 04:19:39;26.09.2009 04:19:40", 0, nullptr},
        {"pas de date", 3, " \n \n"},
        // One stamp in the block: nothing to compare, no warning.
        {"26.09.2009 04:19:39;1234;\u00B5S/cm;Cond", 3, "26.09.2009 04:19:39 \n \n"},
        // A stamp at the very start still takes 19 characters from the first one.
        {"04:19:39;abcdefghijklmnop;04:19:40;04:19:41", 0,
         "04:19:39;abcdefghij \nghijklmnop;04:19:40 \n;04:19:41"},
    };
    for (const Cas& c : cas) {
        QString dates;
        // The block is built from UTF-8 so the micro sign in one case arrives intact.
        EXPECT_EQ(controle_dates_bloc(QString::fromUtf8(c.bloc), dates), c.resultat) << c.bloc;
        // A null dates entry means only the result is checked for that case.
        if (c.dates) {
            EXPECT_EQ(dates, QString::fromUtf8(c.dates)) << c.bloc;
        }
    }
}

// The time line closes each record; the model and probe lines, the empty line and the leading '$'
// bring no point.
TEST_F(Boucle_lignes_essai, LignesSimplesFermeesParLaLigneDeLHeure) {
    lance({QStringLiteral("$Cond 512 \u00E6S/cm 22.9 \u00B0C"), QStringLiteral("Multi 3430"),
           QStringLiteral("TetraCon 925"), QStringLiteral("26.09.2009 04:19:39"),
           QStringLiteral("Cond 515 \u00B5S/cm 23.0 \u00B0C"), QStringLiteral(""),
           QStringLiteral("26.09.2009 04:19:40")});
    ASSERT_EQ(nb_mesures(), 2);
    EXPECT_DOUBLE_EQ(g1(1), 512); // '$' dropped, 'æ' (230) read as 'µ'
    EXPECT_DOUBLE_EQ(g2(1), 22.9);
    EXPECT_DOUBLE_EQ(g1(2), 515);
    EXPECT_EQ(programme.etat.format.prefixe_initial, QByteArray("\xB5"));
    EXPECT_EQ(rapport.lignes.at(1).split('\t').value(2), QByteArray("26.09.2009 04:19:39"));
    // Two readings here, one per record closed by a time line, unlike the CSV test where each line
    // is also counted.
    EXPECT_EQ(programme.etat.nb_lectures, 2);
    EXPECT_TRUE(programme.etat.bloc_en_cours.isEmpty());
}

// With ph_ox_3sondes set, the pH and Ox lines join the record and widen its row.
TEST_F(Boucle_lignes_essai, TroisSondesSimplesAjoutePhEtOxygene) {
    programme.reglages.ph_ox_3sondes = true;
    lance({QStringLiteral("Cond 512 \u00B5S/cm 22.9 \u00B0C"), QStringLiteral("pH 7.12 22.8"),
           QStringLiteral("Ox 8.5 93.0"), QStringLiteral("26.09.2009 04:19:39")});
    ASSERT_EQ(nb_mesures(), 1);
    const QList<QByteArray> colonnes = rapport.lignes.at(1).split('\t');
    // The row has eight tab-separated columns once pH and oxygen are added.
    ASSERT_EQ(colonnes.size(), 8);
    EXPECT_DOUBLE_EQ(g1(1), 512);
}

// The list has ten lines, "ligne 0" to "ligne 8" and "fin"; the replay starts at index 4.
TEST_F(Boucle_lignes_essai, RelectureDesLignes4A8JusquaFin) {
    QStringList memo3;
    for (int i = 0; i < 9; ++i)
        memo3.append(QStringLiteral("ligne %1").arg(i));
    memo3.append(QStringLiteral("fin"));
    programme.etat.relecture = true;
    programme.etat.ligne_relecture = 4;
    // The source shares programme.etat, so it reads and moves ligne_relecture there.
    TSource_relecture source(memo3, programme.etat);
    boucle_lignes(programme, rapport, source);
    QStringList vues;
    for (const QString& l : rapport.tout_le_journal)
        if (l.startsWith(QStringLiteral("ligne "))) vues.append(l);
    EXPECT_EQ(vues, QStringList({"ligne 4", "ligne 5", "ligne 6", "ligne 7", "ligne 8"}));
    // The position ends at 10, the size of the list, after "fin" is passed.
    EXPECT_EQ(programme.etat.ligne_relecture, 10);
}

TEST_F(Boucle_lignes_essai, JournalDUnEnregistrementParLigneLuDesLaDeuxiemeLigne) {
    // A log with its heading on line 1 and one record per line from line 2: every record is a
    // point, timed by its own stamp, whatever the PC clock says during the replay.
    csv();
    QStringList journal = {QStringLiteral("Multi 3430 ; journal ; 14451527")};
    // Minutes 10 to 14, padded to two digits, give stamps one minute apart.
    const int valeurs[] = {600, 610, 640, 700, 650};
    for (int i = 0; i < 5; ++i)
        journal.append(QStringLiteral("26.09.2009 04:%1:00;%2;\u00B5S/cm;Cond")
                           .arg(10 + i, 2, 10, QLatin1Char('0'))
                           .arg(valeurs[i]));
    rejoue_lignes(programme, rapport, journal);
    ASSERT_EQ(nb_mesures(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_DOUBLE_EQ(g1(i + 1), valeurs[i]);
        if (i > 0) {
            // 60000 ms is the one minute between stamps, even though the test clock moves one
            // second at each reading.
            EXPECT_EQ(programme.stock.point(i + 1).instant - programme.stock.point(i).instant,
                      60000);
        }
    }
    // The fifth point's row starts with its stamp in day/month/year form, then its index.
    EXPECT_TRUE(programme.lignes.principales.last().startsWith("26/09/2009 04:14:00\t5\t"))
        << programme.lignes.principales.last().constData();
}

TEST_F(Boucle_lignes_essai, RejoueUnFichierAutomatiqueDesSaPremiereLigne) {
    // The two headings hold no record; the Cond line and time line after them make the first point
    // at 999.
    QStringList fichier = {QStringLiteral("en-tête 1"), QStringLiteral("en-tête 2"),
                           QStringLiteral("Cond 999 \u00B5S/cm 1.0 \u00B0C"),
                           QStringLiteral("26.09.2009 04:19:30")};
    for (int i = 0; i < 3; ++i) {
        fichier.append(QStringLiteral("Cond %1 \u00B5S/cm 22.9 \u00B0C").arg(600 + i));
        fichier.append(QStringLiteral("26.09.2009 04:19:%1").arg(40 + i));
    }
    // After the replay the count is 4, not 11: the replay starts the points over.
    programme.stock.nb_mesures = 7; // a previous acquisition
    // The decoded lines and the running values are hidden while the log is replayed.
    // The running values and the decoded lines are hidden at every pass, shown at the end.
    int passes_visibles = 0;
    // Counts the passes at which the values are not hidden; none is expected.
    rapport.a_chaque_passage = [&] {
        if (rapport.valeurs.caches != true) ++passes_visibles;
    };
    rejoue_lignes(programme, rapport, fichier);
    EXPECT_EQ(passes_visibles, 0);
    EXPECT_EQ(rapport.valeurs.caches, std::optional<bool>(false));
    // At the end the values are shown again and the stop command is active.
    EXPECT_EQ(rapport.commandes.stop_actif, std::optional<bool>(true));
    // Every record is a point, the one among the first lines included; the lines that hold
    // none are ignored.
    ASSERT_EQ(nb_mesures(), 4);
    EXPECT_DOUBLE_EQ(g1(1), 999);
    EXPECT_DOUBLE_EQ(g1(2), 600);
    EXPECT_DOUBLE_EQ(g1(4), 602);
    EXPECT_FALSE(programme.etat.relecture);
    EXPECT_EQ(texte_montre(rapport.compteurs.points), QStringLiteral("n = 4"));
    EXPECT_EQ(programme.lignes.principales.size(), 5); // header and four rows
    // Each point is timed by the instrument's stamp, shown in column 1 as a PC time.
    EXPECT_EQ(programme.stock.point(2).instant - programme.stock.point(1).instant, 10000);
    EXPECT_EQ(programme.stock.point(4).instant - programme.stock.point(2).instant, 2000);
    EXPECT_TRUE(programme.lignes.principales.at(2).startsWith("26/09/2009 04:19:40\t2\t"))
        << programme.lignes.principales.at(2).constData();
}

// Up to 5 s after the start a time is shown; past 5 s, by even 1 ms, the injection text is shown.
TEST(Decompte_bouton_go, CompteCinqSecondesPuisTexteDInjection) {
    TProgramme programme;
    TRapport_memoire rapport;
    const QDate jour(2024, 5, 1);
    struct Cas {
        QDateTime depart, maintenant;
        const char* legende;
    };
    // The midnight cases show the full date-time is used: 23:59:58 to 00:00:01 is 3 s, and
    // 23:59:50 to 00:00:01 is 11 s; an invalid start gives the injection text.
    const Cas cas[] = {
        {QDateTime(jour, QTime(14, 0, 0)), QDateTime(jour, QTime(14, 0, 0, 300)), "00:00:05"},
        {QDateTime(jour, QTime(14, 0, 0)), QDateTime(jour, QTime(14, 0, 1)), "00:00:05"},
        {QDateTime(jour, QTime(14, 0, 0)), QDateTime(jour, QTime(14, 0, 4, 500)), "00:00:01"},
        {QDateTime(jour, QTime(14, 0, 0)), QDateTime(jour, QTime(14, 0, 5)), "00:00:01"},
        {QDateTime(jour, QTime(14, 0, 0)), QDateTime(jour, QTime(14, 0, 5, 1)), "traçage => t0"},
        // Across midnight the count goes on.
        {QDateTime(jour, QTime(23, 59, 58)), QDateTime(jour.addDays(1), QTime(0, 0, 1)),
         "00:00:03"},
        {QDateTime(jour, QTime(23, 59, 50)), QDateTime(jour.addDays(1), QTime(0, 0, 1)),
         "traçage => t0"},
        {QDateTime(), QDateTime(jour, QTime(14, 0, 0)), "traçage => t0"},
    };
    for (const Cas& c : cas) {
        programme.etat.heure_depart = c.depart;
        // The clock returns the case's fixed time at every call, and each case uses a fresh
        // TDecompte_go.
        programme.horloge = [&] { return c.maintenant; };
        TDecompte_go decompte;
        decompte_bouton_go(programme, rapport, decompte);
        EXPECT_EQ(texte_montre(rapport.commandes.legende_go), QString::fromUtf8(c.legende))
            << c.maintenant.toString().toStdString();
    }
}

// 1200 lines that never close a block, then a valid record; with 500-line cuts the block is cut at
// 500 and 1000, so two cuts and 200 lines left before the record.
TEST_F(Boucle_lignes_essai, BlocSansFinCoupeEtLaBoucleContinue) {
    struct Cas {
        QString ligne_sans_fin; // never closes a block
        QStringList enregistrement;
    };
    const Cas cas[] = {
        {QStringLiteral("Multi 3430 sans heure"),
         {QStringLiteral("Cond 512 \u00B5S/cm 22.9 \u00B0C"),
          QStringLiteral("26.09.2009 04:19:39")}},
        {QStringLiteral("x;y;z"),
         bloc_csv(QStringLiteral("04:19:39"), QStringLiteral("1234"), QStringLiteral("22.9"))},
    };
    for (const Cas& c : cas) {
        TProgramme& p = programme;
        p.stock.nb_mesures = 0;
        p.etat.bloc_en_cours.clear();
        rapport.tout_le_journal.clear();
        // The cells for ';' fields are written only for the CSV case.
        if (c.ligne_sans_fin.contains(QLatin1Char(';'))) csv();
        QStringList lignes;
        for (int i = 0; i < 1200; ++i)
            lignes.append(c.ligne_sans_fin);
        lignes += c.enregistrement;
        // The block never exceeds its cap, whatever comes.
        int plus_long = 0;
        // After each pass the block's field count is sampled to catch its largest size.
        rapport.a_chaque_passage = [&] {
            plus_long = qMax(plus_long, int(p.etat.bloc_en_cours.count(QLatin1Char(';'))) + 1);
        };
        lance(lignes);
        // The callback captures plus_long from this iteration by reference, so it is cleared
        // before the variable goes out of scope.
        rapport.a_chaque_passage = nullptr;
        const int nb_par_ligne = int(c.ligne_sans_fin.count(QLatin1Char(';'))) + 1;
        // The cap is in fields: 500 lines of three fields each for the CSV case.
        EXPECT_LE(plus_long, bloc_max_lignes * nb_par_ligne) << c.ligne_sans_fin.toStdString();
        EXPECT_EQ(rapport.tout_le_journal.filter(QStringLiteral(" bloc coupé : 500 lignes")).size(),
                  2)
            << c.ligne_sans_fin.toStdString();
        EXPECT_EQ(nb_mesures(), 1) << c.ligne_sans_fin.toStdString();
        // The CSV record carries 1234, the plain record 512.
        EXPECT_DOUBLE_EQ(g1(1), c.ligne_sans_fin.contains(QLatin1Char(';')) ? 1234 : 512);
    }
}

// The control-byte line and the ':::;;;|||' line give no point, and the record with "1.2.3" gives
// none either; one line is counted as rejected.
TEST_F(Boucle_lignes_essai, LignesIllisiblesEntreDesEnregistrementsValides) {
    lance({QStringLiteral("Cond 512 \u00B5S/cm 22.9 \u00B0C"),
           QStringLiteral("26.09.2009 04:19:39"),
           QString::fromLatin1("\x01\x02\xff\xfe garbage \x7f"),
           QStringLiteral("Cond 1.2.3 \u00B5S/cm 22.9 \u00B0C"),
           QStringLiteral("26.09.2009 04:19:40"), QStringLiteral(":::;;;|||"),
           QStringLiteral("Cond 530 \u00B5S/cm 23.0 \u00B0C"),
           QStringLiteral("26.09.2009 04:19:41")});
    ASSERT_EQ(nb_mesures(), 2);
    EXPECT_DOUBLE_EQ(g1(1), 512);
    EXPECT_DOUBLE_EQ(g1(2), 530);
    EXPECT_EQ(programme.etat.nb_lignes_rejetees, 1);
    // The rejected value still appears in the journal.
    EXPECT_FALSE(rapport.tout_le_journal.filter(QStringLiteral("1.2.3")).isEmpty());
}

TEST_F(Boucle_lignes_essai, ArretEntreDeuxPassagesEtFinDeSourceSignalee) {
    Source_liste source(
        {QStringLiteral("Cond 512 \u00B5S/cm 22.9 \u00B0C"), QStringLiteral("26.09.2009 04:19:39")},
        QStringLiteral("liaison perdue"));
    boucle_lignes(programme, rapport, source);
    EXPECT_EQ(nb_mesures(), 1);
    EXPECT_EQ(rapport.messages, QStringList({"liaison perdue"}));
    EXPECT_TRUE(rapport.journal_contient(QStringLiteral("  liaison perdue")));

    // Stop pressed: the loop ends at the end of that pass.
    Source_liste sans_fin({});
    for (int i = 0; i < 100; ++i)
        sans_fin.lignes.append(QStringLiteral("x"));
    int passages = 0;
    rapport.a_chaque_passage = [&] {
        // The flag is set during the third pass; the loop checks it between passes, so exactly
        // three lines are consumed.
        if (++passages == 3) programme.etat.arret = true;
    };
    boucle_lignes(programme, rapport, sans_fin);
    EXPECT_EQ(sans_fin.suivante, 3);
}

} // namespace

namespace {

TEST_F(Boucle_lignes_essai, SigneDecimalChangeEnCoursSAppliqueALaProchaineAcquisition) {
    csv();
    QStringList lignes;
    for (int i = 0; i < 3; ++i)
        lignes << bloc_csv(QStringLiteral("04:19:%1").arg(40 + i), QStringLiteral("12%1.5").arg(i),
                           QStringLiteral("22.%1").arg(i));
    // The operator picks "virgule" once the first point is in.
    rapport.a_chaque_passage = [this] {
        // After the first point the sign setting turns from 1 to 0; the rows of this run keep the
        // '.' it started with.
        if (programme.stock.nb_mesures >= 1) programme.reglages.signe_decimal_fichier = 0;
    };
    lance(lignes);
    ASSERT_EQ(nb_mesures(), 3);
    for (int r = 1; r <= 3; ++r) {
        const QList<QByteArray> colonnes = rapport.lignes.at(r).split('\t');
        EXPECT_TRUE(colonnes.value(4).contains('.') && !colonnes.value(4).contains(',')) << r;
        EXPECT_TRUE(colonnes.value(5).contains('.') && !colonnes.value(5).contains(',')) << r;
    }
    // The loop is no longer marked active once the source ends.
    EXPECT_FALSE(programme.etat.boucle_active);
    // The next acquisition writes the new sign.
    rapport.lignes.clear();
    programme.stock.nb_mesures = 0;
    lance(lignes);
    ASSERT_FALSE(rapport.lignes.isEmpty());
    // The new run writes its temperatures with ',', the sign set during the previous run.
    EXPECT_TRUE(rapport.lignes.last().split('\t').value(5).contains(','));
}

} // namespace
