// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Folders where writing fails as it does in the field: a full disk (a small memory file system
// mounted for the test, which needs root) and a read-only folder (a read-only mount as root, the
// permissions otherwise).

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <unistd.h>

class Disque_de_test {
public:
    enum class Panne { plein, lecture_seule };

    explicit Disque_de_test(Panne panne) : panne(panne) {
        if (::geteuid() == 0) {
            monte = QProcess::execute(QStringLiteral("mount"),
                                      {QStringLiteral("-t"), QStringLiteral("tmpfs"),
                                       QStringLiteral("-o"), QStringLiteral("size=2m"),
                                       QStringLiteral("tmpfs"), dossier.path()}) == 0;
        } else if (panne == Panne::plein) {
            raison_saut = QStringLiteral("disque plein : il faut être root pour monter un tmpfs");
        }
    }
    ~Disque_de_test() {
        retablit();
        if (monte)
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), dossier.path()});
    }
    // Empty when the fault can be made here; otherwise why the test is skipped.
    const QString& saut() const { return raison_saut; }
    QString chemin() const { return dossier.path(); }

    // From now on writing fails.
    bool declenche() {
        if (!raison_saut.isEmpty()) return false;
        if (panne == Panne::plein) {
            QFile remplissage(QDir(dossier.path()).filePath(QStringLiteral(".remplissage")));
            if (!remplissage.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
            const QByteArray bloc(64 * 1024, 'x');
            while (remplissage.write(bloc) == bloc.size()) {
            }
            // The last bytes too.
            while (remplissage.write("x", 1) == 1) {
            }
            return true;
        }
        if (monte)
            return QProcess::execute(
                       QStringLiteral("mount"),
                       {QStringLiteral("-o"), QStringLiteral("remount,ro"), dossier.path()}) == 0;
        return QFile::setPermissions(dossier.path(), QFile::ReadOwner | QFile::ExeOwner);
    }
    // Space or write access comes back.
    void retablit() {
        if (panne == Panne::plein) {
            QFile::remove(QDir(dossier.path()).filePath(QStringLiteral(".remplissage")));
        } else if (monte) {
            QProcess::execute(QStringLiteral("mount"),
                              {QStringLiteral("-o"), QStringLiteral("remount,rw"), dossier.path()});
        } else {
            QFile::setPermissions(dossier.path(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
    }

private:
    Panne panne;
    QTemporaryDir dossier;
    bool monte = false;
    QString raison_saut;
};
