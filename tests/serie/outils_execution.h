// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The command-line runner run as a process, with its own settings folder; and the same reading
// a pseudo-terminal whose other end plays the instrument.

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>

#include "outils_serie.h"
#include "outils_tests.h"
#include "parametres/fichiers_parametres.h"
#include "parametres/tableau.h"

struct Resultat {
    int code = -1;
    QString sortie, erreurs;
    // The summary is five lines in this order; `quoi` names one of them.
    QString ligne(const char* quoi) const {
        static const QStringList ordre{
            QStringLiteral("points : "), QStringLiteral("lignes rejetées : "),
            QStringLiteral("fichier : "), QStringLiteral("Label_zero : "),
            QStringLiteral("Label_hauteur : ")};
        const qsizetype i = ordre.indexOf(QString::fromUtf8(quoi));
        const QStringList lignes = sortie.split(QLatin1Char('\n'));
        return (i >= 0 && i < lignes.size()) ? lignes[i] : QStringLiteral("<absent>");
    }
};

// The runner with its settings folder: a settings file (prefix "Forage1" unless given, decimals
// by prefix, file sign "virgule", the reading mode) and a table whose time marker takes one time
// of day.
class Execution : public ::testing::Test {
protected:
    void SetUp() override {
        ecrit_reglages(QString(), 0);
        TTableau_multimetres tableau;
        tableau.remplit_exemple();
        tableau.ecrit_cellule_active("::", "rep hms", 0);
        ASSERT_EQ(enregistre_tableau(tableau, dossier.filePath(QStringLiteral("probelog.ini")),
                                     TDemande()),
                  TEnregistrement::enregistre);
    }
    void ecrit_reglages(const QString& repertoire_travail, int lecture_csv,
                        const QByteArray& prefixe = "Forage1") {
        QList<QByteArray> lignes(30);
        lignes[0] = QFile::encodeName(repertoire_travail);
        lignes[6] = "0";
        lignes[10] = QByteArray::number(lecture_csv);
        lignes[11] = prefixe;
        lignes[19] = "\xB5=0;m=3;k=1;F=3";
        QByteArray contenu;
        for (const QByteArray& l : lignes)
            contenu += l + "\r\n";
        ASSERT_TRUE(ecrit_fichier(dossier.filePath(QStringLiteral("Probelog.prm")), contenu));
    }
    QProcess* prepare(QStringList arguments, const QString& locale = QStringLiteral("fr_FR")) {
        processus = std::make_unique<QProcess>();
        erreurs_lues.clear();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), maison.path()); // the documents folder of the run
        env.remove(QStringLiteral("XDG_DOCUMENTS_DIR"));
        processus->setProcessEnvironment(env);
        processus->setProgram(chemin_binaire(QStringLiteral("probelog")));
        processus->setArguments(QStringList{QStringLiteral("--sans-fenetre"),
                                            QStringLiteral("--reglages"), dossier.path(),
                                            QStringLiteral("--locale"), locale} +
                                arguments);
        return processus.get();
    }
    Resultat termine() {
        Resultat r;
        // Its end may have come already, seen by an event loop that waited for something else.
        EXPECT_TRUE(processus->state() == QProcess::NotRunning ||
                    processus->waitForFinished(60000));
        r.code = processus->exitStatus() == QProcess::NormalExit ? processus->exitCode() : -1;
        r.sortie = QString::fromUtf8(processus->readAllStandardOutput());
        r.erreurs = QString::fromUtf8(erreurs_lues + processus->readAllStandardError());
        return r;
    }
    // Waits, through the event loop, until the running runner has said `texte` on its error
    // output; what it said stays for termine().
    bool attend_erreur(const QString& texte, int ms = 15000) {
        return QTest::qWaitFor(
            [&] {
                erreurs_lues += processus->readAllStandardError();
                return QString::fromUtf8(erreurs_lues).contains(texte);
            },
            ms);
    }
    Resultat lance(QStringList arguments, const QString& locale = QStringLiteral("fr_FR")) {
        prepare(std::move(arguments), locale)->start();
        return termine();
    }
    QString chemin(const char* nom) const { return dossier.filePath(QString::fromUtf8(nom)); }
    static QList<QByteArray> lignes_crlf(const QByteArray& contenu) {
        QList<QByteArray> lignes = contenu.split('\n');
        for (int i = 0; i + 1 < lignes.size(); ++i)
            EXPECT_TRUE(lignes[i].endsWith('\r')) << i;
        EXPECT_TRUE(lignes.last().isEmpty()); // CR LF after the last line too
        lignes.removeLast();
        for (QByteArray& l : lignes)
            l.chop(1);
        return lignes;
    }

    QTemporaryDir dossier, maison;
    std::unique_ptr<QProcess> processus;
    QByteArray erreurs_lues; // error output read while the runner ran
};

inline QByteArray impression(int i) {
    return "26.09.2009 04:19:" + QByteArray::number(10 + i) +
           "\r\nMulti 3430\r\nTetraCon 925\r\nCond " + QByteArray::number(500 + i) +
           " \xB5S/cm 22.9 \xB0"
           "C\r\nC = 0.475 1/cm, Tref25, nLF\r\n\r\n"
           "_____________________________\r\n";
}

class Execution_port : public Execution {
protected:
    void SetUp() override {
        Execution::SetUp();
        ASSERT_TRUE(paire.demarre()) << "pseudo-terminal";
        dossiers_journal = {
            QDir(maison.path()).filePath(QStringLiteral("Documents/sauvegarde_auto")),
            dossier_secours()};
    }
    // The fallback folder of the journal, in the documents folder's home.
    QString dossier_secours() const {
        return QDir(maison.path()).filePath(QStringLiteral(".config/Probelog/sauvegarde_auto"));
    }
    // Starts the runner on the port; once it holds the port (character mode reads what comes from
    // then on), the instrument sends `n` records, each once the previous one is in the journal
    // (in character mode a record ends with a silence); the rest is not sent once the runner
    // has stopped.
    QProcess* demarre_et_envoie(const QStringList& suite, int n) {
        QProcess* p = prepare(arguments(suite));
        p->start();
        EXPECT_TRUE(p->waitForStarted());
        EXPECT_TRUE(attend_ouverture());
        envoie_a_mesure(0, n);
        return p;
    }
    // The running runner holds the program's end of the pair.
    bool attend_ouverture() {
        const qint64 pid = processus->processId();
        return QTest::qWaitFor([&] { return paire.ouvert_par(pid); }, 15000);
    }
    // Records `premier` to `premier + n - 1` (in line mode the line with the time closes a
    // record: it comes last), each once the journal has grown with the one before; with
    // `rythme_ms` > 0, at most that long after the one before (records that no longer reach the
    // journal). Nothing more is sent once the runner has ended.
    void envoie_a_mesure(int premier, int n, bool mode_lignes = false, int rythme_ms = 0) {
        for (int i = premier; i < premier + n; ++i) {
            if (processus->state() == QProcess::NotRunning) return;
            const int avant = rangs_journal();
            paire.envoie(mode_lignes
                             ? "Cond " + QByteArray::number(500 + i) + " \xB5S/cm 22.9 \xB0" +
                                   "C\r\n26.09.2009 04:19:" + QByteArray::number(10 + i) + "\r\n"
                             : impression(i));
            const bool lu = QTest::qWaitFor(
                [&] {
                    // Record i is the row i + 1 (a journal started again elsewhere holds the
                    // earlier rows first: its coming is not this record's).
                    return rangs_journal() > std::max(avant, i) ||
                           processus->state() == QProcess::NotRunning;
                },
                rythme_ms > 0 ? rythme_ms : 15000);
            if (rythme_ms == 0) {
                EXPECT_TRUE(lu) << "record " << i << " not in the journal";
            }
        }
    }
    // Whole rows (the header left out) of the biggest journal in `dossiers_journal`; -1 when
    // there is none.
    int rangs_journal() const {
        int rangs = -1;
        for (const QString& d : dossiers_journal)
            for (const QString& nom :
                 QDir(d).entryList({QStringLiteral("* en_cours*.txt")}, QDir::Files))
                rangs = std::max(rangs, int(lit_fichier(QDir(d).filePath(nom)).count("\r\n")) - 1);
        return rangs;
    }
    QStringList arguments(QStringList suite) const {
        return QStringList{QStringLiteral("--port"), paire.programme, QStringLiteral("--sortie"),
                           chemin("port.txt")} +
               suite;
    }
    int points_du_fichier() { return int(lignes_crlf(lit_fichier(chemin("port.txt"))).size()) - 1; }
    Paire_pty paire;
    QStringList dossiers_journal; // where the runner's journal grows
};
