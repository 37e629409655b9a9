// SPDX-License-Identifier: GPL-3.0-or-later
// The journal of an acquisition: written line by line as the points come, in the record-file
// form, removed only once a record file holds every line, found again when it was left.

#include "test_boucle_outils.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "acquisition/bilan.h"
#include "acquisition/boucle_caracteres.h"
#include "acquisition/fichier_enregistrement.h"
#include "acquisition/journal_acquisition.h"
#include "acquisition/lance_acquisition.h"
#include "acquisition/reprise_journal.h"
#include "outils_disque.h"
#include "outils_tests.h"
#include "util/cp1252.h"
#include "util/regional.h"

namespace {

class Journal_essai : public Boucle_essai {
protected:
    void SetUp() override {
        Boucle_essai::SetUp();
        TReglages& r = programme.reglages;
        r.mode_demo = true;
        r.demo_rapide = true;
        r.lecture_csv = 0;
        r.repertoire_travail = avec_antislash(QDir::toNativeSeparators(travail.path()));
        programme.journal = std::make_shared<TJournal_acquisition>();
    }
    // A demonstration of `passages` passes; `reprise`: the lines already held are continued.
    void acquiert(int passages, bool reprise = false) {
        if (!reprise) {
            programme.lignes.efface();
            reinitialise_acquisition(programme.stock, programme.etat);
        }
        programme.etat.reprise = reprise;
        int passage = 0;
        rapport.a_chaque_passage = [&] {
            if (++passage > passages) programme.etat.arret = true;
        };
        TSource_muette muette;
        boucle_caracteres(programme, rapport, muette);
    }
    QString dossier_auto() const { return QDir(travail.path()).filePath("sauvegarde_auto"); }
    QStringList journaux() const {
        return QDir(dossier_auto())
            .entryList({QStringLiteral("* en_cours*.txt")}, QDir::Files, QDir::Name);
    }
    static QByteArray en_fichier(const TListe_lignes& lignes) {
        QByteArray octets;
        for (const QByteArray& l : lignes)
            octets += l + "\r\n";
        return octets;
    }
    QByteArray contenu_journal() const { return lit_fichier(programme.journal->chemin()); }
    TResultat_sauvegarde sauve() {
        programme.etat.arret = true;
        return sauvegarde_lignes(programme, rapport, TExtremes_affiches());
    }

    QTemporaryDir travail;
};

TEST_F(Journal_essai, SuitLesLignesDecodeesEtPartQuandLeFichierEstEcrit) {
    acquiert(20);
    ASSERT_EQ(programme.stock.nb_mesures, 20);
    const QStringList noms = journaux();
    ASSERT_EQ(noms.size(), 1);
    // Date and time of the start, the test's prefix ("demo" in demonstration), "en_cours".
    // (The test clock moves a second at each reading: the start is one of the first seconds.)
    EXPECT_TRUE(noms[0].startsWith(QStringLiteral("2024-05-01 14H00'0")));
    EXPECT_TRUE(noms[0].endsWith(QStringLiteral(" demo en_cours.txt"))) << noms[0].toStdString();
    EXPECT_EQ(noms[0].size(), QStringLiteral("2024-05-01 14H00'02 demo en_cours.txt").size());
    EXPECT_EQ(contenu_journal(), en_fichier(programme.lignes.principales));

    // A save while the points still come keeps it; the one after the stop removes it.
    programme.etat.arret = false;
    programme.enregistrement.sauvegarde_auto_en_cours = true;
    ASSERT_TRUE(sauvegarde_lignes(programme, rapport, TExtremes_affiches()).ecrit());
    programme.enregistrement.sauvegarde_auto_en_cours = false;
    acquiert(5, true);
    EXPECT_FALSE(programme.journal->conclut(programme)) << "a row came after the save";
    EXPECT_EQ(contenu_journal(), en_fichier(programme.lignes.principales));
    ASSERT_TRUE(sauve().ecrit());
    EXPECT_TRUE(programme.journal->conclut(programme));
    EXPECT_TRUE(journaux().isEmpty());
}

TEST_F(Journal_essai, UnEchecDEnregistrementGardeLeJournal) {
    programme.reglages.prefixe = "Forage/2";
    programme.reglages.mode_demo = false;
    programme.lignes.ajoute("Forage/2-heure-WTW3430\tn");
    programme.journal->suit(programme, rapport);
    programme.lignes.ajoute("01/05/2024 14:00:02\t1\t\t\t 600,000");
    programme.journal->suit(programme, rapport);
    // Named after the typed name, made a file name.
    ASSERT_EQ(journaux(), QStringList{QStringLiteral("2024-05-01 14H00'01 Forage-2 en_cours.txt")});
    // The working folder has gone with its stick: the record file cannot be made.
    programme.reglages.repertoire_travail =
        QDir(travail.path()).filePath(QStringLiteral("cle/retiree/"));
    const TResultat_sauvegarde r = sauve();
    EXPECT_FALSE(r.ecrit());
    EXPECT_FALSE(r.erreur.isEmpty());
    EXPECT_FALSE(programme.journal->conclut(programme));
    EXPECT_EQ(contenu_journal(), en_fichier(programme.lignes.principales));
}

TEST_F(Journal_essai, NouvelleAcquisitionNouveauJournal) {
    acquiert(3);
    const QString premier = programme.journal->chemin();
    const QByteArray contenu_premier = contenu_journal();
    acquiert(4); // "Start (base)" again without saving: the first test stays on disk
    EXPECT_NE(programme.journal->chemin(), premier);
    EXPECT_EQ(journaux().size(), 2);
    EXPECT_EQ(lit_fichier(premier), contenu_premier);
    EXPECT_EQ(contenu_journal(), en_fichier(programme.lignes.principales));
    EXPECT_EQ(programme.lignes.principales.size(), 5);
}

TEST_F(Journal_essai, UnEssaiContinueSeJournaliseApresLesLignesChargees) {
    // A reopened record file: its lines are the decoded lines, "Continue" adds rows after them.
    programme.lignes.ajoute("Forage1-heure-DEMO\tn\theure\theure-tra\xE7"
                            "age\tconductivit\xE9[\xB5S/cm]\ttemp\xE9rature");
    for (int n = 1; n <= 3; ++n) {
        programme.lignes.ajoute("01/05/2024 13:00:0" + QByteArray::number(n) + "\t" +
                                QByteArray::number(n) + "\t\t\t 600,000\t22,9");
        programme.stock.prepare_point_suivant();
        ++programme.stock.nb_mesures;
    }
    acquiert(2, true);
    ASSERT_EQ(programme.lignes.principales.size(), 6);
    EXPECT_EQ(contenu_journal(), en_fichier(programme.lignes.principales));
    EXPECT_TRUE(programme.lignes.principales[4].split('\t').value(1) == "4");
}

TEST_F(Journal_essai, DisquePleinLeJournalReprendSansLigneCoupee) {
    Disque_de_test disque(Disque_de_test::Panne::plein);
    if (!disque.saut().isEmpty()) GTEST_SKIP() << disque.saut().toStdString();
    programme.reglages.repertoire_travail = avec_antislash(disque.chemin());
    acquiert(5);
    const QString chemin = programme.journal->chemin();
    ASSERT_TRUE(disque.declenche());
    acquiert(500, true); // more than the free end of the file's last page
    // Told once, in the operator's words and the system's, with where the points are; the
    // acquisition went on.
    ASSERT_EQ(programme.stock.nb_mesures, 505);
    ASSERT_FALSE(rapport.messages.isEmpty());
    const QString message = rapport.messages.first();
    EXPECT_TRUE(message.contains(QStringLiteral("disque plein (") +
                                 QString::fromLocal8Bit(std::strerror(ENOSPC)) + ')'))
        << message.toStdString();
    EXPECT_FALSE(message.contains(QStringLiteral("inconnue"))) << message.toStdString();
    EXPECT_EQ(rapport.messages.size(), 1);
    const qsizetype journalises = programme.journal->points_journalises(programme);
    const qsizetype en_memoire = programme.journal->points_en_memoire(programme);
    EXPECT_EQ(journalises + en_memoire, 505);
    EXPECT_GT(en_memoire, 0);
    EXPECT_TRUE(message.contains(QStringLiteral("%1 points dans le journal ").arg(journalises)))
        << message.toStdString();
    // Whole rows only while the disk stays full: a kill now loses no half row.
    const QByteArray pendant = lit_fichier(chemin);
    EXPECT_TRUE(pendant.endsWith("\r\n"));
    EXPECT_EQ(pendant.count("\r\n"), journalises + 1);
    // Space comes back while no point comes (the acquisition stopped): the rows in memory go
    // on their own at the next try.
    disque.retablit();
    (void)QTest::qWaitFor(
        [&] {
            programme.journal->veille(programme, rapport);
            return programme.journal->points_en_memoire(programme) == 0;
        },
        5000);
    EXPECT_EQ(programme.journal->points_en_memoire(programme), 0);
    EXPECT_TRUE(
        rapport.messages.last().contains(QStringLiteral("les 505 points sont dans le journal")))
        << rapport.messages.last().toStdString();
    acquiert(2, true);
    // Every line, each whole, nothing twice.
    EXPECT_EQ(lit_fichier(chemin), en_fichier(programme.lignes.principales));
}

TEST_F(Journal_essai, DossierRetireNouveauJournalDeSecoursAvecTousLesPoints) {
    QStandardPaths::setTestModeEnabled(true);
    const QString secours = dossiers_secours().first();
    QDir(secours).removeRecursively();
    // The working folder on a stick, pulled out during the run.
    const QString cle = QDir(travail.path()).filePath(QStringLiteral("cle"));
    ASSERT_TRUE(QDir().mkpath(cle));
    programme.reglages.repertoire_travail = avec_antislash(QDir::toNativeSeparators(cle));
    acquiert(5);
    const QString premier = programme.journal->chemin();
    ASSERT_TRUE(QDir(cle).removeRecursively());
    acquiert(3, true);
    // Told in red, with both paths; the new journal holds the whole test.
    const QString chemin = programme.journal->chemin();
    ASSERT_FALSE(chemin.isEmpty()) << rapport.messages.join('|').toStdString();
    EXPECT_TRUE(QFileInfo(chemin).absolutePath() == QFileInfo(secours).absoluteFilePath())
        << chemin.toStdString();
    EXPECT_EQ(lit_fichier(chemin), en_fichier(programme.lignes.principales));
    EXPECT_EQ(programme.lignes.principales.size(), 9);
    ASSERT_EQ(rapport.messages.size(), 1) << rapport.messages.join('|').toStdString();
    EXPECT_TRUE(rapport.messages[0].contains(QDir::toNativeSeparators(premier)));
    EXPECT_TRUE(rapport.messages[0].contains(QDir::toNativeSeparators(chemin)));
    // Never made again where the stick was; found again at the next start.
    EXPECT_FALSE(QFileInfo::exists(cle));
    const QList<TJournal_trouve> trouves = journaux_interrompus_partout(cle);
    ASSERT_EQ(trouves.size(), 1);
    EXPECT_EQ(trouves[0].nb_points, 8);
    QDir(secours).removeRecursively();
    QStandardPaths::setTestModeEnabled(false);
}

TEST_F(Journal_essai, T0EcritAussitotEtRelu) {
    // t0 pressed between two records, the program killed before the next one: the journal
    // holds t0 to the millisecond, the reading gives it back with the next point tracing.
    struct Cas {
        const char* nom;
        int apres_t0; // records after t0
    } cas[] = {{"tué aussitôt", 0}, {"deux points de traçage", 2}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        acquiert(5);
        const QDateTime t0 = programme.horloge().addMSecs(437);
        const auto horloge = programme.horloge;
        programme.horloge = [t0] { return t0; };
        // As an instrument's acquisition marks it: on the PC clock, to the millisecond (the
        // demonstration would take its latest point's whole second).
        programme.reglages.mode_demo = false;
        marque_t0(programme, &rapport);
        programme.reglages.mode_demo = true;
        programme.horloge = horloge;
        const QByteArray sur_disque = lit_fichier(programme.journal->chemin());
        EXPECT_TRUE(sur_disque.endsWith(ligne_t0_journal(t0) + "\r\n"));
        if (c.apres_t0 > 0) acquiert(c.apres_t0, true);
        TFichier_enregistrement lu;
        qint64 taille = 0;
        ASSERT_TRUE(lit_journal(programme.journal->chemin(), lu, taille))
            << lu.erreur.toStdString();
        EXPECT_EQ(lu.stock.nb_mesures, 5 + c.apres_t0);
        EXPECT_EQ(lu.premier_point_tracage, 6);
        EXPECT_EQ(lu.heure_t0.toMSecsSinceEpoch(), t0.toMSecsSinceEpoch());
        // The decoded lines are those of a record file: no t0 line among them.
        EXPECT_EQ(lu.lignes.principales.size(), programme.lignes.principales.size());
        for (const QByteArray& l : lu.lignes.principales)
            EXPECT_FALSE(l.startsWith(nom_ligne_t0_utc));
        EXPECT_EQ(journaux_interrompus(dossier_auto()).value(0).nb_points, 5 + c.apres_t0);
        // Reopened: t0 and the summary's t0 line come back.
        TProgramme relu;
        Rapport_boucle rapport_relu;
        reprend_journal(relu, rapport_relu, std::move(lu), programme.journal->chemin(), taille);
        EXPECT_TRUE(relu.etat.t0_marque());
        EXPECT_EQ(relu.etat.heure_t0.toMSecsSinceEpoch(), t0.toMSecsSinceEpoch());
        const QList<QByteArray> bilan = lignes_fichier_bilan(relu);
        const QByteArray attendu =
            "t0 (injection)\t" + vers_1252(regional::texte_date_heure(t0)) + '\t';
        EXPECT_TRUE(std::any_of(bilan.begin(), bilan.end(), [&](const QByteArray& l) {
            return l == attendu;
        })) << attendu.constData();
        // The record file made from it holds no t0 line.
        programme.reglages.repertoire_travail =
            avec_antislash(QDir::toNativeSeparators(travail.path()));
        const TResultat_sauvegarde r = sauve();
        ASSERT_TRUE(r.ecrit()) << r.erreur.toStdString();
        EXPECT_FALSE(lit_fichier(r.chemin).contains(nom_ligne_t0_utc));
        EXPECT_TRUE(programme.journal->conclut(programme));
        programme.etat = TEtat_acquisition();
    }
}

TEST_F(Journal_essai, JournauxLaissesTrouvesEtDecrits) {
    QDir().mkpath(dossier_auto());
    const QByteArray entete = "Forage1-heure-WTW3430\tn\theure";
    const QByteArray ligne = "01/05/2024 14:00:02\t1\t\t 600,000\r\n";
    struct Cas {
        const char* nom;
        QByteArray contenu;
        qsizetype points;
        const char* essai;
    };
    const Cas cas[] = {
        {"2024-05-01 14H00'00 Forage1 en_cours.txt", entete + "\r\n" + ligne + ligne, 2,
         "Forage1-heure-WTW3430"},
        // The row being written when the program was killed is not counted.
        {"2024-05-01 15H00'00 Forage1 en_cours.txt", entete + "\r\n" + ligne + "01/05/2024 1", 1,
         "Forage1-heure-WTW3430"},
        {"2024-05-01 16H00'00 Forage1 en_cours (2).txt",
         " listes d'enregistrements OK\r\n" + entete + "\r\n" + ligne, 1, "Forage1-heure-WTW3430"},
        {"2024-05-01 17H00'00 en_cours.txt", QByteArray(), 0, "2024-05-01 17H00'00 en_cours.txt"},
    };
    QDateTime quand(QDate(2024, 5, 1), QTime(14, 0, 0));
    for (const Cas& c : cas) {
        const QString chemin = QDir(dossier_auto()).filePath(QString::fromUtf8(c.nom));
        ASSERT_TRUE(ecrit_fichier(chemin, c.contenu));
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.setFileTime(quand, QFileDevice::FileModificationTime);
        quand = quand.addSecs(3600);
    }
    ASSERT_TRUE(ecrit_fichier(QDir(dossier_auto())
                                  .filePath("2024-05-01 12H00'00 Forage1 "
                                            "3_enreg_0µS.txt"),
                              entete));
    const QList<TJournal_trouve> trouves = journaux_interrompus(dossier_auto());
    ASSERT_EQ(trouves.size(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(cas[i].nom);
        EXPECT_EQ(QFileInfo(trouves[i].chemin).fileName(), QString::fromUtf8(cas[i].nom));
        EXPECT_EQ(trouves[i].nb_points, cas[i].points);
        EXPECT_EQ(description_journal(trouves[i]),
                  QStringLiteral("essai « %1 » interrompu le 01/05/2024 à %2:00:00 : %3 points")
                      .arg(QString::fromUtf8(cas[i].essai))
                      .arg(14 + i)
                      .arg(cas[i].points));
    }
    // The running acquisition's own journal is not one that was left.
    EXPECT_EQ(journaux_interrompus(dossier_auto(), trouves[0].chemin).size(), 3);
}

} // namespace
