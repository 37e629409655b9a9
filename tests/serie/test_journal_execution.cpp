// SPDX-License-Identifier: GPL-3.0-or-later
// The runner never loses a record: the journal written as the points come survives a kill, a
// lost port is waited for, and a save that fails exits 1 with the journal left in place.

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QRegularExpression>
#include <iostream>

#include "outils_disque.h"
#include "outils_execution.h"

namespace {

class Journal_execution : public Execution_port {
protected:
    void SetUp() override {
        Execution_port::SetUp();
        ecrit_reglages(travail.path() + QLatin1Char('/'), 0);
    }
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
    // Sends records `premier` to `premier + n - 1`, 300 ms apart, from this thread. In line
    // mode the line with the time closes a record: it comes last.
    void envoie_maintenant(int premier, int n, bool mode_lignes = false) {
        for (int i = premier; i < premier + n; ++i) {
            paire.envoie(mode_lignes
                             ? "Cond " + QByteArray::number(500 + i) + " \xB5S/cm 22.9 \xB0" +
                                   "C\r\n26.09.2009 04:19:" + QByteArray::number(10 + i) + "\r\n"
                             : impression(i));
            QThread::msleep(300);
        }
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
    QProcess* p = prepare(arguments({}));
    p->start();
    ASSERT_TRUE(p->waitForStarted());
    QThread::msleep(2500); // the port opens
    envoie_maintenant(0, n);
    QThread::msleep(700); // the last record is decoded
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
    QElapsedTimer chrono;
    chrono.start();
    while (journaux().isEmpty() && !chrono.hasExpired(20000))
        QThread::msleep(20);
    QThread::msleep(400);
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

TEST_F(Journal_execution, CableRebrancheLAcquisitionContinue) {
    // Records 0-2, the cable pulled, plugged back after a while, records 3-5: one record file
    // with the six points numbered 1 to 6.
    struct Cas {
        int lecture_csv;
        int secondes;
    };
    const Cas cas[] = {{0, 2}, {1, 2}, {0, 20}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(testing::Message()
                     << "lecture_csv " << c.lecture_csv << ", " << c.secondes << " s");
        ecrit_reglages(travail.path() + QLatin1Char('/'), c.lecture_csv);
        QFile::remove(chemin("port.txt"));
        QProcess* p = prepare(arguments({QStringLiteral("--points"), QStringLiteral("6")}));
        p->start();
        ASSERT_TRUE(p->waitForStarted());
        QThread::msleep(3000); // the port opens (line mode: 2.5 s)
        envoie_maintenant(0, 3, c.lecture_csv == 1);
        QThread::msleep(500);
        paire.coupe();
        QThread::msleep(unsigned(c.secondes * 1000));
        ASSERT_TRUE(paire.retablit());
        // Opened again within a second or so; the instrument then sends the rest.
        QElapsedTimer reprise;
        reprise.start();
        while (!paire.ouvert_par(p->processId()) && !reprise.hasExpired(15000))
            QThread::msleep(20);
        EXPECT_LT(reprise.elapsed(), 15000);
        std::cout << "[ MESURE   ] port rouvert " << reprise.elapsed() << " ms après le retour"
                  << std::endl;
        QThread::msleep(100);
        envoie_maintenant(3, 3, c.lecture_csv == 1);
        const Resultat r = termine();
        ASSERT_EQ(r.code, 0) << r.erreurs.toStdString();
        EXPECT_EQ(r.ligne("points : "), QStringLiteral("6"));
        verifie_numerotation(lignes_crlf(lit_fichier(chemin("port.txt"))), 6);
        EXPECT_TRUE(journaux().isEmpty());
    }
}

TEST_F(Journal_execution, SignalPendantLAttenteEnregistre) {
    QProcess* p = prepare(arguments({}));
    p->start();
    ASSERT_TRUE(p->waitForStarted());
    QThread::msleep(3000);
    envoie_maintenant(0, 3);
    QThread::msleep(500);
    paire.coupe();
    QThread::msleep(2500); // waiting for the instrument
    ::kill(pid_t(p->processId()), SIGTERM);
    const Resultat r = termine();
    ASSERT_EQ(r.code, 0) << r.erreurs.toStdString();
    EXPECT_EQ(r.ligne("points : "), QStringLiteral("3"));
    verifie_numerotation(lignes_crlf(lit_fichier(chemin("port.txt"))), 3);
}

} // namespace
