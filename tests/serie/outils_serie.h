// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <thread>
#include <unistd.h>

// A pair of connected pseudo-terminals made by socat: the instrument simulator writes on one
// end, the program reads the other through Qt Serial Port. Pulling the cable is killing socat.
class Paire_pty {
public:
    Paire_pty() {
        instrument = dossier.filePath(QStringLiteral("instrument"));
        programme = dossier.filePath(QStringLiteral("programme"));
    }
    ~Paire_pty() {
        arrete_simulateur();
        if (fd >= 0) ::close(fd);
        coupe();
    }
    bool demarre() {
        socat.start(QStringLiteral("socat"), {QStringLiteral("-d"), QStringLiteral("-d"),
                                              QStringLiteral("pty,raw,echo=0,link=") + instrument,
                                              QStringLiteral("pty,raw,echo=0,link=") + programme});
        if (!socat.waitForStarted(5000)) return false;
        QElapsedTimer attente;
        attente.start();
        while (!(QFileInfo::exists(instrument) && QFileInfo::exists(programme))) {
            if (attente.elapsed() > 5000) return false;
            QThread::msleep(10);
        }
        fd = ::open(QFile::encodeName(instrument).constData(), O_RDWR | O_NOCTTY);
        return fd >= 0;
    }
    // What the instrument sends.
    void envoie(const QByteArray& octets) {
        if (fd >= 0) (void)!::write(fd, octets.constData(), size_t(octets.size()));
    }
    // The simulator on its own thread: each piece after the given pause (ms).
    void simule(QList<QPair<int, QByteArray>> morceaux, std::function<void()> ensuite = {}) {
        arrete_simulateur();
        fini = false;
        simulateur = std::thread([this, morceaux, ensuite] {
            for (const auto& m : morceaux) {
                for (int t = 0; t < m.first && !fini; t += 5)
                    QThread::msleep(5);
                if (fini) return;
                envoie(m.second);
            }
            if (ensuite) ensuite();
        });
    }
    void arrete_simulateur() {
        fini = true;
        if (simulateur.joinable()) simulateur.join();
    }
    // The cable is pulled: safe from the simulator's thread. The device vanishes with it: a
    // link left behind could lead to a terminal that another test took meanwhile.
    void coupe() {
        const qint64 pid = socat.processId();
        if (pid > 0) ::kill(pid_t(pid), SIGKILL);
        QFile::remove(instrument);
        QFile::remove(programme);
        if (QThread::currentThread() == socat.thread() && socat.state() != QProcess::NotRunning)
            socat.waitForFinished(5000);
    }
    // The cable plugged back: a new pair behind the same two names (from socat's thread).
    bool retablit() {
        coupe();
        if (fd >= 0) ::close(fd);
        fd = -1;
        return demarre();
    }
    // Process `pid` holds the program's end open (Linux: its descriptors in /proc).
    bool ouvert_par(qint64 pid) const {
        const QString cible = QFileInfo(programme).canonicalFilePath();
        const QDir descripteurs(QStringLiteral("/proc/%1/fd").arg(pid));
        for (const QFileInfo& f :
             descripteurs.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
            if (!cible.isEmpty() && f.symLinkTarget() == cible) return true;
        return false;
    }
    QByteArray config(const char* vitesse = "9600") const {
        return QFile::encodeName(programme) + ": bauds=" + vitesse + " parity=N data=8 stop=1";
    }

    QTemporaryDir dossier;
    QString instrument, programme;
    QProcess socat;
    int fd = -1;

private:
    std::thread simulateur;
    std::atomic<bool> fini{false};
};
