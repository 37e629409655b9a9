// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTest>
#include <memory>

// A real X server (Xvfb) with a small window manager (openbox), for what only a window manager
// does: maximising, placing and activating windows. The programs are stopped with the object.
class Ecran_x {
public:
    Ecran_x(int largeur, int hauteur) {
        for (const char* programme : {"Xvfb", "openbox", "xprop", "xwininfo", "xdotool"})
            if (QStandardPaths::findExecutable(QLatin1String(programme)).isEmpty()) {
                manque = QStringLiteral("%1 absent").arg(QLatin1String(programme));
                return;
            }
        // The server chooses a free display itself and writes its number on its output: other
        // test programs start their own servers at the same time.
        serveur = std::make_unique<QProcess>();
        serveur->start(QStringLiteral("Xvfb"),
                       {QStringLiteral("-displayfd"), QStringLiteral("1"),
                        QStringLiteral("-screen"), QStringLiteral("0"),
                        QStringLiteral("%1x%2x24").arg(largeur).arg(hauteur),
                        QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        QByteArray numero;
        while (!numero.endsWith('\n') && serveur->waitForReadyRead(10000))
            numero += serveur->readAllStandardOutput();
        if (numero.trimmed().isEmpty()) {
            manque = QStringLiteral("Xvfb ne démarre pas");
            return;
        }
        affichage = QLatin1Char(':') + QString::fromLatin1(numero.trimmed());
        gestionnaire = std::make_unique<QProcess>();
        gestionnaire->setProcessEnvironment(environnement());
        // openbox is ready once it names itself on the root window. On a display number that
        // another server has just left, its first connection may be refused: it ends at once and
        // is started again.
        QByteArray erreurs;
        int departs = 0;
        if (!attend(
                [&] {
                    if (gestionnaire->state() == QProcess::NotRunning) {
                        erreurs = gestionnaire->readAllStandardError().right(300);
                        if (departs == 5) return false;
                        ++departs;
                        gestionnaire->start(QStringLiteral("openbox"), {});
                        gestionnaire->waitForStarted(5000);
                    }
                    return commande(QStringLiteral("xprop"),
                                    {QStringLiteral("-root"),
                                     QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                        .contains("window id");
                },
                15000))
            manque =
                QStringLiteral("openbox ne démarre pas sur %1 : %2")
                    .arg(affichage,
                         QString::fromLocal8Bit(erreurs + gestionnaire->readAllStandardError()));
    }
    ~Ecran_x() {
        for (auto* p : {gestionnaire.get(), serveur.get()})
            if (p && p->state() != QProcess::NotRunning) {
                p->terminate();
                if (!p->waitForFinished(3000)) p->kill();
                p->waitForFinished(3000);
            }
    }

    // Empty when the screen is ready; otherwise why the test cannot run here.
    QString manque;
    QString affichage;

    QProcessEnvironment environnement() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), affichage);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        return env;
    }

    // Output of an X tool run on this screen ("" when it fails).
    QByteArray commande(const QString& programme, const QStringList& arguments) const {
        QProcess p;
        p.setProcessEnvironment(environnement());
        p.start(programme, arguments);
        if (!p.waitForFinished(5000) || p.exitCode() != 0) return {};
        const QByteArray sortie = p.readAllStandardOutput();
        return sortie.isEmpty() ? QByteArray(" ") : sortie;
    }

    // Polls `condition` through the event loop for up to `ms` milliseconds.
    template <typename F> static bool attend(F condition, int ms = 10000) {
        return QTest::qWaitFor(condition, ms);
    }

private:
    std::unique_ptr<QProcess> serveur, gestionnaire;
};
