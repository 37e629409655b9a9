// SPDX-License-Identifier: GPL-3.0-or-later
// The journal of an acquisition: written line by line as the points come, in the record-file
// form, removed only once a record file holds every line, found again when it was left.

#include "test_boucle_outils.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include "acquisition/boucle_caracteres.h"
#include "acquisition/fichier_enregistrement.h"
#include "acquisition/journal_acquisition.h"
#include "outils_disque.h"
#include "outils_tests.h"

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
    // Told once, in the operator's words; the acquisition went on.
    ASSERT_EQ(programme.stock.nb_mesures, 505);
    ASSERT_FALSE(rapport.messages.isEmpty());
    EXPECT_TRUE(rapport.messages.first().contains(QStringLiteral("disque plein")))
        << rapport.messages.first().toStdString();
    EXPECT_EQ(rapport.messages.size(), 1);
    disque.retablit();
    QThread::msleep(TJournal_acquisition::periode_reprise_ms + 50);
    acquiert(2, true);
    // Every line, each whole, nothing twice.
    EXPECT_EQ(lit_fichier(chemin), en_fichier(programme.lignes.principales));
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
