// SPDX-License-Identifier: GPL-3.0-or-later
#include "serie/liaison_serie.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSerialPortInfo>

#ifdef Q_OS_LINUX
#include <cerrno>
#include <pwd.h>
#include <unistd.h>
#endif

namespace {
// The ports this program holds, by name: a refused opening can then say whether the program
// stands in its own way. One user-interface thread uses them.
QHash<QString, int>& ports_tenus() {
    // A count per name: ouvre adds one, ferme takes one away and removes the entry at zero, so
    // value() gives 0 for a port not held.
    static QHash<QString, int> tenus;
    return tenus;
}
} // namespace

QString nom_systeme_port(const QString& nom) {
    QSerialPort p;
    p.setPortName(nom);
    // QSerialPort's own port name for the text given, the form under which ports_tenus counts its
    // ports.
    return p.portName();
}

bool port_tenu_par_probelog(const QString& nom) {
    return ports_tenus().value(nom) > 0;
}

TLiaison_serie::TLiaison_serie() = default;
TLiaison_serie::~TLiaison_serie() {
    // Closing on destruction keeps the held-port count right.
    ferme();
}

QString explique_erreur_port(const QSerialPort& port) {
    switch (port.error()) {
    case QSerialPort::DeviceNotFoundError:
        return QStringLiteral("port introuvable");
    case QSerialPort::PermissionError:
        return QStringLiteral("accès refusé (port déjà utilisé par un autre programme ?)");
    case QSerialPort::OpenError:
        return QStringLiteral("port déjà ouvert");
    case QSerialPort::ResourceError:
        return QStringLiteral("le port ne répond plus (câble débranché ?)");
    default:
        // Every other error uses Qt's own text.
        return port.errorString();
    }
}

QString texte_hors_groupe(const QString& peripherique, const QString& utilisateur,
                          const QString& groupe) {
    return QStringLiteral("accès refusé : l'utilisateur « %1 » n'est pas dans le groupe « %2 » "
                          "qui possède %3. Pour l'y mettre : sudo adduser %1 %2 puis fermer la "
                          "session et se reconnecter (le groupe compte à la connexion suivante)")
        .arg(utilisateur, groupe, peripherique);
}

QString explique_acces_refuse(const QString& peripherique) {
#ifdef Q_OS_LINUX
    // The system refuses the device file itself: its group's members may open it, the user is
    // not one (the usual case on a fresh installation, the group being dialout).
    if (::access(QFile::encodeName(peripherique).constData(), R_OK | W_OK) != 0 &&
        errno == EACCES) {
        QString utilisateur = qEnvironmentVariable("USER");
        // The account name of the effective user is preferred over the USER variable.
        if (const passwd* compte = ::getpwuid(::geteuid()))
            utilisateur = QString::fromLocal8Bit(compte->pw_name);
        QString groupe = QFileInfo(peripherique).group();
        if (groupe.isEmpty()) groupe = QStringLiteral("dialout");
        return texte_hors_groupe(peripherique, utilisateur, groupe);
    }
#endif
    return QStringLiteral("accès refusé : Probelog ne tient pas ce port, un autre programme "
                          "l'utilise (ou les droits d'accès manquent)");
}

bool TLiaison_serie::ouvre(const QByteArray& config) {
    // Closing first keeps the held count right when a port is reopened; the old reasons are
    // cleared so erreur() tells only about this attempt.
    ferme();
    raison_panne.clear();
    derniere_erreur.clear();
    TReglage_port reglage;
    if (!lit_config_com(config, reglage, derniere_erreur)) return false;
    port.setPortName(reglage.nom_peripherique);
    if (!port.open(QIODevice::ReadWrite)) {
        const QSerialPort::SerialPortError refus = port.error();
        derniere_erreur = explique_erreur_port(port);
        // A refusal is told apart: a port this program already holds, or a device owned by another
        // program or barred by access rights, checked on the device path from QSerialPortInfo.
        if (refus == QSerialPort::PermissionError || refus == QSerialPort::OpenError)
            derniere_erreur =
                port_tenu_par_probelog(port.portName())
                    ? QStringLiteral("port déjà ouvert par Probelog lui-même (« Close COM » "
                                     "dans les Paramètres le libère)")
                    : explique_acces_refuse(QSerialPortInfo(port).systemLocation());
        // The refusal is cleared so that later calls to error() do not take it for a loss.
        port.clearError();
        return false;
    }
    ++ports_tenus()[port.portName()];
    // As on the original platform, the results of the settings calls are not examined: a
    // pseudo-terminal refuses some of them and still carries the data.
    port.setBaudRate(reglage.vitesse);
    port.setDataBits(reglage.donnees);
    port.setParity(reglage.parite);
    port.setStopBits(reglage.bits_stop);
    port.setFlowControl(QSerialPort::NoFlowControl);
    // Errors left by the settings calls are cleared, so the next reading of error() concerns data
    // only.
    port.clearError();
    return true;
}

void TLiaison_serie::ferme() {
    if (port.isOpen()) {
        port.close();
        // The count is taken back under the same port name it was added with.
        if (--ports_tenus()[port.portName()] <= 0) ports_tenus().remove(port.portName());
    }
    port.clearError();
}

void TLiaison_serie::dtr(bool actif) {
    if (!port.isOpen()) return;
    port.setDataTerminalReady(actif);
    port.clearError();
}

void TLiaison_serie::rts(bool actif) {
    if (!port.isOpen()) return;
    port.setRequestToSend(actif);
    port.clearError();
}

void TLiaison_serie::purge() {
    if (!port.isOpen()) return;
    port.clear(QSerialPort::Output);
    port.clear(QSerialPort::Input);
    port.clearError();
}

void TLiaison_serie::regle_tampon(int octets) {
    // A size of 0 leaves the read buffer unbounded in QSerialPort; a negative size also gives 0.
    port.setReadBufferSize(octets > 0 ? octets : 0);
}

bool TLiaison_serie::verifie_panne() {
    const QSerialPort::SerialPortError e = port.error();
    if (e != QSerialPort::ResourceError && e != QSerialPort::ReadError) return false;
    raison_panne = explique_erreur_port(port);
    // A read error gets Qt's detail text; a resource error keeps the plain message.
    if (e == QSerialPort::ReadError)
        raison_panne = QStringLiteral("erreur de lecture : ") + port.errorString();
    // The port is closed, so the caller finds ouvert() false after a loss.
    ferme();
    return true;
}

// A blocking wait of at most `delai_ms`, in slices of at most tranche_ms. Between slices, losses
// are checked and `pendant_attente` runs, and it may close the port. A negative delay waits not at
// all.
bool TLiaison_serie::attend_octets(int delai_ms) {
    if (!port.isOpen()) return false;
    if (port.bytesAvailable() > 0) return true;
    QDeadlineTimer fin(delai_ms < 0 ? 0 : delai_ms);
    for (;;) {
        const qint64 reste = fin.remainingTime();
        if (reste <= 0) return false;
        port.waitForReadyRead(int(qMin<qint64>(reste, tranche_ms)));
        if (port.bytesAvailable() > 0) return true;
        if (verifie_panne()) return false;
        if (pendant_attente) pendant_attente();
        if (!port.isOpen()) return false;
        if (port.bytesAvailable() > 0) return true;
    }
}

QByteArray TLiaison_serie::prend(qint64 max) {
    if (!port.isOpen()) return {};
    // Never more than what is already waiting, so this call does not block.
    return port.read(qMin(max, port.bytesAvailable()));
}

bool TLiaison_serie::prend_octet(char& octet) {
    // getChar is called only when a byte is already waiting.
    return port.isOpen() && port.bytesAvailable() > 0 && port.getChar(&octet);
}
