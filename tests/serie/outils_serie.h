// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <thread>
#include <unistd.h>

// A pseudo-terminal whose device the program reads through Qt Serial Port, under a fixed name;
// the instrument simulator writes on its other end, held here. Pulling the cable is closing that
// end: the device vanishes and a read on it fails, as when a USB adapter is pulled out.
class Paire_pty {
public:
    Paire_pty() { programme = dossier.filePath(QStringLiteral("programme")); }
    ~Paire_pty() {
        arrete_simulateur();
        coupe();
    }
    bool demarre() {
        const int m = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (m < 0) return false;
        termios reglage{};
        const char* nom = nullptr;
        // The device's side raw, as a serial line: no echo, no line editing, no CR to LF.
        if (::grantpt(m) != 0 || ::unlockpt(m) != 0 || ::tcgetattr(m, &reglage) != 0 ||
            (::cfmakeraw(&reglage), ::tcsetattr(m, TCSANOW, &reglage)) != 0 ||
            !(nom = ::ptsname(m))) {
            ::close(m);
            return false;
        }
        QFile::remove(programme);
        if (::symlink(nom, QFile::encodeName(programme).constData()) != 0) {
            ::close(m);
            return false;
        }
        // The device held here too: the program may close and open it again (the line mode does)
        // without this end seeing a hang-up.
        const int e = ::open(nom, O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (e < 0) {
            ::close(m);
            return false;
        }
        esclave = e;
        maitre = m;
        return true;
    }
    // The cable is in.
    bool branche() const { return maitre >= 0; }
    // What the instrument sends.
    void envoie(const QByteArray& octets) {
        const int m = maitre;
        if (m >= 0) (void)!::write(m, octets.constData(), size_t(octets.size()));
    }
    // The simulator on its own thread: each piece after the given pause (ms), the instrument's
    // own rhythm (a silence ends a record).
    void simule(QList<QPair<int, QByteArray>> morceaux, std::function<void()> ensuite = {}) {
        arrete_simulateur();
        fini = false;
        simulateur = std::thread([this, morceaux, ensuite] {
            for (const auto& m : morceaux) {
                std::unique_lock<std::mutex> verrou(garde);
                if (arret.wait_for(verrou, std::chrono::milliseconds(m.first),
                                   [this] { return fini.load(); }))
                    return;
                verrou.unlock();
                envoie(m.second);
            }
            if (ensuite) ensuite();
        });
    }
    void arrete_simulateur() {
        {
            const std::lock_guard<std::mutex> verrou(garde);
            fini = true;
        }
        arret.notify_all();
        if (simulateur.joinable()) simulateur.join();
    }
    // The cable is pulled: safe from the simulator's thread. The device vanishes with it: a
    // link left behind could lead to a terminal that another test took meanwhile.
    void coupe() {
        const int m = maitre.exchange(-1);
        if (m >= 0) ::close(m);
        const int e = esclave.exchange(-1);
        if (e >= 0) ::close(e);
        QFile::remove(programme);
    }
    // The cable plugged back: a new terminal behind the same name.
    bool retablit() {
        coupe();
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
    QString programme;

private:
    std::atomic<int> maitre{-1}, esclave{-1};
    std::thread simulateur;
    std::mutex garde;
    std::condition_variable arret;
    std::atomic<bool> fini{false};
};
