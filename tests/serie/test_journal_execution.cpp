// SPDX-License-Identifier: GPL-3.0-or-later
// The runner never loses a record: the journal written as the points come survives a kill, a
// lost port is waited for, and a save that fails exits 1 with the journal left in place.

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <cerrno>
#include <cstring>
#include <functional>
#include <iostream>

#include "outils_disque.h"
#include "outils_execution.h"

namespace {

class Journal_execution : public Execution_port {
protected:
    void SetUp() override {
        Execution_port::SetUp();
        ecrit_reglages(travail.path() + QLatin1Char('/'), 0);
        dossiers_journal = {dossier_auto(), dossier_secours()};
    }
    // The runner reads what the instrument sends from the opening of its port on, in both
    // reading modes.
    bool attend_lecture(bool) { return attend_ouverture(); }
    QString dossier_auto() const { return QDir(travail.path()).filePath("sauvegarde_auto"); }
    QStringList journaux() const {
        return QDir(dossier_auto()).entryList({QStringLiteral("* en_cours*.txt")}, QDir::Files);
    }
    // The record rows of a journal: complete lines only (a row cut by a kill has no line end).
    QList<QByteArray> lignes_journal(const QString& nom) const {
        const QByteArray contenu = lit_fichier(QDir(dossier_auto()).filePath(nom));
        QList<QByteArray> lignes = contenu.split('\n');
        lignes.removeLast(); // the cut row, or nothing after the last line end
        for (QByteArray& l : lignes) {
            EXPECT_TRUE(l.endsWith('\r'));
            l.chop(1);
        }
        return lignes;
    }
    // Rows numbered 1, 2, 3... without a gap, quantity 1 as sent.
    static void verifie_numerotation(const QList<QByteArray>& lignes, int nb_points) {
        ASSERT_EQ(lignes.size(), nb_points + 1);
        EXPECT_TRUE(lignes[0].startsWith("Forage1-heure-")) << lignes[0].constData();
        for (int n = 1; n <= nb_points; ++n) {
            const QList<QByteArray> colonnes = lignes[n].split('\t');
            ASSERT_GE(colonnes.size(), 5) << n;
            EXPECT_EQ(colonnes[1], QByteArray::number(n));
            EXPECT_EQ(colonnes[4].trimmed(), QByteArray::number(500 + n - 1) + ",000") << n;
        }
    }

    QTemporaryDir travail;
};

TEST_F(Journal_execution, SigkillLaisseUnJournalCompletQueLeDemarrageSuivantSignale) {
    const int n = 5;
    // Killed once the last record is in the journal.
    QProcess* p = demarre_et_envoie({}, n);
    ::kill(pid_t(p->processId()), SIGKILL);
    const Resultat r = termine();
    EXPECT_EQ(r.code, -1); // killed

    // No record file, but every decoded point is in the journal, named after the test.
    EXPECT_FALSE(QFileInfo::exists(chemin("port.txt")));
    const QStringList noms = journaux();
    ASSERT_EQ(noms.size(), 1) << noms.join(' ').toStdString();
    EXPECT_TRUE(
        QRegularExpression(
            QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\dH\\d\\d'\\d\\d Forage1 en_cours\\.txt$"))
            .match(noms[0])
            .hasMatch())
        << noms[0].toStdString();
    verifie_numerotation(lignes_journal(noms[0]), n);

    // It opens like any record file.
    const Resultat relu = lance({QStringLiteral("--ouvrir"), QDir(dossier_auto()).filePath(noms[0]),
                                 QStringLiteral("--sortie"), chemin("relu.txt")});
    EXPECT_EQ(relu.code, 0) << relu.erreurs.toStdString();
    EXPECT_EQ(relu.ligne("points : "), QString::number(n));
    EXPECT_EQ(lit_fichier(chemin("relu.txt")), lit_fichier(QDir(dossier_auto()).filePath(noms[0])));

    // The next start tells where it is and what it holds, and leaves it there.
    const Resultat suivant = lance({QStringLiteral("--demo"), QStringLiteral("3"),
                                    QStringLiteral("--sortie"), chemin("demo.txt")});
    EXPECT_EQ(suivant.code, 0) << suivant.erreurs.toStdString();
    EXPECT_TRUE(
        suivant.erreurs.contains(QStringLiteral("journal d'un essai interrompu : ") +
                                 QDir::toNativeSeparators(QDir(dossier_auto()).filePath(noms[0]))))
        << suivant.erreurs.toStdString();
    EXPECT_TRUE(suivant.erreurs.contains(QStringLiteral("%1 points").arg(n)))
        << suivant.erreurs.toStdString();
    // The demonstration's own journal went once its file was written; the old one stays.
    EXPECT_EQ(journaux(), noms);
}

TEST_F(Journal_execution, SigkillEnPleinDebitLaisseDesLignesEntieres) {
    // The demonstration as fast as it goes, killed at an arbitrary moment: every complete line
    // of the journal is a row, numbered without a gap.
    QProcess* p = prepare({QStringLiteral("--demo"), QStringLiteral("100000000")});
    p->start();
    ASSERT_TRUE(p->waitForStarted());
    ASSERT_TRUE(QTest::qWaitFor([&] { return rangs_journal() > 100; }, 20000));
    ::kill(pid_t(p->processId()), SIGKILL);
    termine();
    const QStringList noms = journaux();
    ASSERT_EQ(noms.size(), 1);
    EXPECT_TRUE(noms[0].endsWith(QStringLiteral(" demo en_cours.txt"))) << noms[0].toStdString();
    const QList<QByteArray> lignes = lignes_journal(noms[0]);
    ASSERT_GT(lignes.size(), 10);
    for (int k = 1; k < lignes.size(); ++k)
        ASSERT_EQ(lignes[k].split('\t').value(1), QByteArray::number(k)) << k;
}

TEST_F(Journal_execution, FinNormaleSansJournal) {
    // Journal while running, removed once the record file is whole.
    for (const QStringList& mode : {QStringList{QStringLiteral("--demo"), QStringLiteral("50")},
                                    QStringList{QStringLiteral("--demo"), QStringLiteral("50"),
                                                QStringLiteral("--sortie"), chemin("demo.txt")}}) {
        const Resultat r = lance(mode);
        ASSERT_EQ(r.code, 0) << r.erreurs.toStdString();
        EXPECT_EQ(r.ligne("points : "), QStringLiteral("50"));
        EXPECT_TRUE(journaux().isEmpty()) << journaux().join(' ').toStdString();
    }
}

TEST_F(Journal_execution, SortieImpossibleCode1EtJournalIntact) {
    // The record file on a full disk or in a read-only folder: the runner says why, exits 1 and
    // the points stay in the journal, which the working folder holds.
    struct Cas {
        Disque_de_test::Panne panne;
        const char* raison;
    };
    const Cas cas[] = {{Disque_de_test::Panne::plein, "disque plein"},
                       {Disque_de_test::Panne::lecture_seule, "lecture seule"}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.raison);
        Disque_de_test disque(c.panne);
        if (!disque.saut().isEmpty()) {
            std::cout << "[ SAUTÉ   ] " << disque.saut().toStdString() << std::endl;
            continue;
        }
        ASSERT_TRUE(disque.declenche());
        const QString sortie = QDir(disque.chemin()).filePath(QStringLiteral("sortie.txt"));
        const Resultat r = lance(
            {QStringLiteral("--demo"), QStringLiteral("30"), QStringLiteral("--sortie"), sortie});
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.erreurs.contains(QStringLiteral("impossible d'écrire le fichier")))
            << r.erreurs.toStdString();
        EXPECT_TRUE(r.erreurs.contains(QString::fromUtf8(c.raison))) << r.erreurs.toStdString();
        EXPECT_TRUE(r.erreurs.contains(QStringLiteral("les points restent dans le journal")))
            << r.erreurs.toStdString();
        const QStringList noms = journaux();
        ASSERT_EQ(noms.size(), 1);
        EXPECT_EQ(lignes_journal(noms[0]).size(), 31);
        // Space comes back: the next run writes its file and leaves the old journal alone.
        disque.retablit();
        const Resultat apres = lance(
            {QStringLiteral("--demo"), QStringLiteral("30"), QStringLiteral("--sortie"), sortie});
        EXPECT_EQ(apres.code, 0) << apres.erreurs.toStdString();
        EXPECT_EQ(lignes_crlf(lit_fichier(sortie)).size(), 31);
        EXPECT_EQ(journaux(), noms);
        QFile::remove(QDir(dossier_auto()).filePath(noms[0]));
    }
}

// Records 0-2, the cable pulled, plugged back after a while, records 3-5: one record file with
// the six points numbered 1 to 6. The long wait outlasts the journal's 10 s between syncs, which
// the loop keeps during the wait, and many tries of the port. The cases run at once, each in its
// own process (tests/CMakeLists.txt): their waits overlap.
struct Cable_tire {
    int lecture_csv;
    int secondes;
};

void PrintTo(const Cable_tire& c, std::ostream* os) {
    *os << "lecture_csv " << c.lecture_csv << ", " << c.secondes << " s";
}

class Journal_cable : public Journal_execution, public testing::WithParamInterface<Cable_tire> {};

TEST_P(Journal_cable, CableRebrancheLAcquisitionContinue) {
    const Cable_tire& c = GetParam();
    ecrit_reglages(travail.path() + QLatin1Char('/'), c.lecture_csv);
    QFile::remove(chemin("port.txt"));
    QProcess* p = prepare(arguments({QStringLiteral("--points"), QStringLiteral("6")}));
    p->start();
    ASSERT_TRUE(p->waitForStarted());
    ASSERT_TRUE(attend_lecture(c.lecture_csv == 1));
    envoie_a_mesure(0, 3, c.lecture_csv == 1);
    // Pulled once the third record is in the journal, and left out for the case's time.
    QElapsedTimer dehors;
    dehors.start();
    paire.coupe();
    ASSERT_TRUE(attend_erreur(QStringLiteral("liaison perdue avec le multimètre")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return dehors.hasExpired(c.secondes * 1000); },
                                c.secondes * 1000 + 5000));
    ASSERT_TRUE(paire.retablit());
    // Opened again within a second or so; the instrument then sends the rest.
    QElapsedTimer reprise;
    reprise.start();
    EXPECT_TRUE(attend_ouverture());
    std::cout << "[ MESURE   ] port rouvert " << reprise.elapsed() << " ms après le retour"
              << std::endl;
    envoie_a_mesure(3, 3, c.lecture_csv == 1);
    const Resultat r = termine();
    ASSERT_EQ(r.code, 0) << r.erreurs.toStdString();
    EXPECT_EQ(r.ligne("points : "), QStringLiteral("6"));
    verifie_numerotation(lignes_crlf(lit_fichier(chemin("port.txt"))), 6);
    // A run left alone says why it waits and for how long it waited.
    EXPECT_TRUE(r.erreurs.contains(QStringLiteral("liaison perdue avec le multimètre")))
        << r.erreurs.toStdString();
    EXPECT_TRUE(r.erreurs.contains(QStringLiteral("liaison rétablie après ")))
        << r.erreurs.toStdString();
    EXPECT_TRUE(journaux().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cas, Journal_cable,
                         testing::Values(Cable_tire{0, 2}, Cable_tire{1, 2}, Cable_tire{0, 12}),
                         [](const testing::TestParamInfo<Cable_tire>& cas) {
                             return "lecture_csv" + std::to_string(cas.param.lecture_csv) + "_" +
                                    std::to_string(cas.param.secondes) + "s";
                         });

// Waits until `condition` holds (a file written by the runner), at most 15 s.
bool attend_que(const std::function<bool()>& condition) {
    return QTest::qWaitFor(condition, 15000);
}

TEST_F(Journal_execution, DisquePleinPendantLaCourseAucunPointPerdu) {
    // The working folder on a 2 MB disk filled after the fourth record: once the free end of the
    // journal's last page is used, the journal falls behind, keeps the rows in memory, waits
    // --attente-disque, then writes the whole test into the fallback folder and says where.
    Disque_de_test disque(Disque_de_test::Panne::plein);
    if (!disque.saut().isEmpty()) GTEST_SKIP() << disque.saut().toStdString();
    ecrit_reglages(disque.chemin() + QLatin1Char('/'), 0);
    const QString auto_disque = QDir(disque.chemin()).filePath(QStringLiteral("sauvegarde_auto"));
    dossiers_journal = {auto_disque};
    const int n = 90; // more rows than the free end of a page holds
    QProcess* p =
        prepare({QStringLiteral("--port"), paire.programme, QStringLiteral("--points"),
                 QString::number(n), QStringLiteral("--attente-disque"), QStringLiteral("0.2")});
    p->start();
    ASSERT_TRUE(p->waitForStarted());
    ASSERT_TRUE(attend_ouverture());
    envoie_a_mesure(0, 4);
    ASSERT_TRUE(attend_que([&] {
        const QStringList j = QDir(auto_disque).entryList({QStringLiteral("* en_cours*.txt")});
        return !j.isEmpty() && lit_fichier(QDir(auto_disque).filePath(j[0])).count("\r\n") == 5;
    }));
    ASSERT_TRUE(disque.declenche());
    // Once the journal falls behind nothing shows a record: the instrument's own pace then.
    envoie_a_mesure(4, n - 4, false, 150);
    const Resultat r = termine();
    EXPECT_EQ(r.code, 1);
    // The system's own reason (Qt's French words for it with --locale fr_FR), never an unknown
    // error.
    EXPECT_TRUE(r.erreurs.contains(QStringLiteral("disque plein (Aucun espace disponible")) ||
                r.erreurs.contains(QString::fromLocal8Bit(std::strerror(ENOSPC))))
        << r.erreurs.toStdString();
    EXPECT_FALSE(r.erreurs.contains(QStringLiteral("inconnue"))) << r.erreurs.toStdString();
    EXPECT_TRUE(r.erreurs.contains(QStringLiteral("en mémoire seulement")))
        << r.erreurs.toStdString();
    const QString secours =
        QDir(maison.path()).filePath(QStringLiteral(".config/Probelog/sauvegarde_auto"));
    EXPECT_TRUE(r.erreurs.contains(QStringLiteral("journal écrit dans le dossier de secours : ") +
                                   QDir::toNativeSeparators(secours)))
        << r.erreurs.toStdString();
    const QStringList noms =
        QDir(secours).entryList({QStringLiteral("* en_cours*.txt")}, QDir::Files);
    ASSERT_EQ(noms.size(), 1);
    const QList<QByteArray> lignes = lignes_crlf(lit_fichier(QDir(secours).filePath(noms[0])));
    verifie_numerotation(lignes, n);
    // The partial journal went: the next start offers one test, whole.
    EXPECT_TRUE(QDir(auto_disque).entryList({QStringLiteral("* en_cours*.txt")}).isEmpty());
    std::cout << "[ MESURE   ] disque plein : envoyés " << n << ", dans les fichiers "
              << lignes.size() - 1 << ", perdus " << n - (lignes.size() - 1) << std::endl;
}

TEST_F(Journal_execution, DossierRetirePuisSigkillAucunPointPerdu) {
    // The working folder is removed during the run (a stick pulled out): at the next row the
    // journal starts again, whole, in the fallback folder, and says so; a kill then loses
    // nothing, and the next start finds the journal there.
    const QString cle = QDir(travail.path()).filePath(QStringLiteral("cle"));
    ASSERT_TRUE(QDir().mkpath(cle));
    ecrit_reglages(cle + QLatin1Char('/'), 0);
    const QString secours =
        QDir(maison.path()).filePath(QStringLiteral(".config/Probelog/sauvegarde_auto"));
    dossiers_journal = {QDir(cle).filePath(QStringLiteral("sauvegarde_auto")), secours};
    QProcess* p = demarre_et_envoie({}, 4);
    ASSERT_TRUE(QDir(cle).removeRecursively());
    envoie_a_mesure(4, 4);
    QString nom;
    ASSERT_TRUE(attend_que([&] {
        const QStringList j = QDir(secours).entryList({QStringLiteral("* en_cours*.txt")});
        if (j.isEmpty()) return false;
        nom = j[0];
        return lit_fichier(QDir(secours).filePath(nom)).count("\r\n") == 9;
    }));
    ::kill(pid_t(p->processId()), SIGKILL);
    const Resultat r = termine();
    EXPECT_TRUE(r.erreurs.contains(QStringLiteral("a disparu"))) << r.erreurs.toStdString();
    const QList<QByteArray> lignes = lignes_crlf(lit_fichier(QDir(secours).filePath(nom)));
    verifie_numerotation(lignes, 8);
    EXPECT_FALSE(QFileInfo::exists(cle)) << "the vanished folder was made again";
    const Resultat suivant = lance({QStringLiteral("--demo"), QStringLiteral("3"),
                                    QStringLiteral("--sortie"), chemin("demo.txt")});
    EXPECT_TRUE(suivant.erreurs.contains(QStringLiteral("journal d'un essai interrompu : ") +
                                         QDir::toNativeSeparators(QDir(secours).filePath(nom))))
        << suivant.erreurs.toStdString();
    std::cout << "[ MESURE   ] dossier retiré puis kill -9 : envoyés 8, dans les fichiers "
              << lignes.size() - 1 << ", perdus " << 8 - (lignes.size() - 1) << std::endl;
}

TEST_F(Journal_execution, SigkillJusteApresT0GardeT0) {
    // t0 marked after the third record, the program killed before the next one: the journal
    // opened afterwards gives t0 in its summary.
    QProcess* p = demarre_et_envoie({QStringLiteral("--t0"), QStringLiteral("3")}, 3);
    QString nom;
    ASSERT_TRUE(attend_que([&] {
        const QStringList j = journaux();
        if (j.isEmpty()) return false;
        nom = j[0];
        return lit_fichier(QDir(dossier_auto()).filePath(nom)).contains("t0 (injection, UTC)\t");
    }));
    ::kill(pid_t(p->processId()), SIGKILL);
    termine();
    const Resultat relu = lance({QStringLiteral("--ouvrir"), QDir(dossier_auto()).filePath(nom),
                                 QStringLiteral("--sortie"), chemin("relu.txt")});
    ASSERT_EQ(relu.code, 0) << relu.erreurs.toStdString();
    EXPECT_EQ(relu.ligne("points : "), QStringLiteral("3"));
    const QRegularExpression t0(QStringLiteral("^t0 \\(injection\\)\t\\d\\d/\\d\\d/\\d{4} "
                                               "\\d\\d:\\d\\d:\\d\\d\t"),
                                QRegularExpression::MultilineOption);
    EXPECT_TRUE(t0.match(relu.sortie).hasMatch()) << relu.sortie.toStdString();
    // The record file made from it is a record file: no t0 line among its rows.
    const QByteArray fichier = lit_fichier(chemin("relu.txt"));
    EXPECT_FALSE(fichier.contains("t0 (injection")) << fichier.constData();
    EXPECT_EQ(lignes_crlf(fichier).size(), 4);
}

TEST_F(Journal_execution, SignalPendantLAttenteEnregistre) {
    QProcess* p = demarre_et_envoie({}, 3);
    paire.coupe();
    ASSERT_TRUE(attend_erreur(QStringLiteral("liaison perdue avec le multimètre")));
    // Waiting for the instrument.
    ::kill(pid_t(p->processId()), SIGTERM);
    const Resultat r = termine();
    ASSERT_EQ(r.code, 0) << r.erreurs.toStdString();
    EXPECT_EQ(r.ligne("points : "), QStringLiteral("3"));
    verifie_numerotation(lignes_crlf(lit_fichier(chemin("port.txt"))), 3);
}

} // namespace
