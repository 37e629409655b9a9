// SPDX-License-Identifier: GPL-3.0-or-later
#include "parametres/fenetre/outils_externes.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSerialPortInfo>
#include <QStandardPaths>
#include <QUrl>

#include "util/emplacements.h"

// Only spaces are encoded; for example, "C:\a b.pdf" becomes "C:\a%20b.pdf", and other characters
// are left as they are.
QString espaces_en_pour_cent(const QString& texte) {
    QString resultat = texte;
    resultat.replace(QLatin1Char(' '), QStringLiteral("%20"));
    return resultat;
}

namespace {

// Full path of a program: a path as given when it exists, else the name looked up in PATH.
QString trouve_programme(const QString& programme) {
    // A name with a slash or a backslash is taken as a path and must be an existing file; an empty
    // string means not found.
    if (programme.contains(QLatin1Char('/')) || programme.contains(QLatin1Char('\\')))
        return QFileInfo(programme).isFile() ? programme : QString();
    // A bare name is searched in PATH; findExecutable returns an empty string when nothing
    // matches.
    return QStandardPaths::findExecutable(programme);
}

#if defined(Q_OS_WIN)
QString dossier_programme() {
    // Native separators, so the path can be joined with "\\" and passed to Windows programs.
    return QDir::toNativeSeparators(QCoreApplication::applicationDirPath());
}
#endif

// picocom and top need a terminal window of their own.
QList<TCommande> dans_un_terminal(const QString& programme, const QStringList& arguments) {
    QList<TCommande> commandes;
    for (const QString& terminal : {QStringLiteral("x-terminal-emulator"), QStringLiteral("xterm"),
                                    QStringLiteral("konsole")}) {
        // The test is on the program, not the terminal. The list holds all three terminals when
        // the program is found and is empty otherwise. Whether a terminal exists is checked when
        // lance_premiere_commande tries it.
        if (!trouve_programme(programme).isEmpty())
            commandes.append({terminal, QStringList{QStringLiteral("-e"), programme} + arguments});
    }
    return commandes;
}

} // namespace

// Returns an empty string on the first command that starts, else a message naming every program
// tried.
QString lance_premiere_commande(const QList<TCommande>& commandes, const QString& nom_outil,
                                const QString& dossier) {
    QStringList essayes;
    for (const TCommande& commande : commandes) {
        const QString chemin = trouve_programme(commande.programme);
        // Only the base name is listed, once each, whether the program was found or not.
        if (!essayes.contains(QFileInfo(commande.programme).fileName()))
            essayes.append(QFileInfo(commande.programme).fileName());
        if (chemin.isEmpty()) continue;
        // When a found program fails to start, the next command is tried.
        if (QProcess::startDetached(chemin, commande.arguments, dossier)) return QString();
    }
    return nom_outil +
           QStringLiteral(" introuvable : aucun de ces programmes n'a pu être lancé (") +
           essayes.join(QStringLiteral(", ")) + QStringLiteral(").");
}

QString lance_terminal_serie(const QString& port, const QString& vitesse) {
#if defined(Q_OS_WIN)
    (void)port, (void)vitesse;
    const QString dossier = dossier_programme();
    return lance_premiere_commande({{dossier + QStringLiteral("\\RS232_hercules_3-2-6.exe"), {}}},
                                   QStringLiteral("Le terminal série"), dossier);
#else
    QList<TCommande> commandes = {{QStringLiteral("cutecom"), {}}, {QStringLiteral("gtkterm"), {}}};
    // The table may hold "ttyUSB0" as well as "/dev/ttyUSB0".
    QString peripherique = port;
    // For example, "ttyUSB0" becomes "/dev/ttyUSB0", while "/dev/ttyS1" is kept.
    if (!peripherique.isEmpty() && !peripherique.startsWith(QLatin1Char('/')))
        peripherique = QStringLiteral("/dev/") + peripherique;
    QStringList arguments;
    // For example, speed "9600" and port "ttyUSB0" give "picocom -b 9600 /dev/ttyUSB0".
    if (!vitesse.isEmpty()) arguments << QStringLiteral("-b") << vitesse;
    if (!peripherique.isEmpty()) arguments << peripherique;
    commandes += dans_un_terminal(QStringLiteral("picocom"), arguments);
    // Still two commands means picocom was not found. The bare name is added only so the failure
    // message lists it among the programs tried.
    if (commandes.size() == 2) commandes.append({QStringLiteral("picocom"), {}});
    return lance_premiere_commande(commandes, QStringLiteral("Le terminal série"));
#endif
}

QString nom_terminal_serie() {
#if defined(Q_OS_WIN)
    return QStringLiteral("RS232_hercules_3-2-6.exe");
#else
    // What the button starts here, not a Windows program.
    for (const char* programme : {"cutecom", "gtkterm", "picocom"})
        if (!trouve_programme(QString::fromLatin1(programme)).isEmpty())
            return QStringLiteral("terminal série (%1)").arg(QString::fromLatin1(programme));
    return QStringLiteral("terminal série (cutecom, gtkterm, picocom)");
#endif
}

QString lance_moniteur_systeme() {
#if defined(Q_OS_WIN)
    return lance_premiere_commande({{QStringLiteral("taskmgr.exe"), {}}},
                                   QStringLiteral("Le gestionnaire des tâches"));
#else
    QList<TCommande> commandes = {{QStringLiteral("gnome-system-monitor"), {}},
                                  {QStringLiteral("plasma-systemmonitor"), {}}};
    commandes += dans_un_terminal(QStringLiteral("top"), {});
    // As for the serial terminal, the bare "top" only puts its name into the failure message.
    if (commandes.size() == 2) commandes.append({QStringLiteral("top"), {}});
    return lance_premiere_commande(commandes, QStringLiteral("Le moniteur système"));
#endif
}

QString liste_ports_presents() {
    QStringList lignes;
    const auto ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo& port : ports) {
        QString ligne = port.portName();
        QStringList details;
        if (!port.description().isEmpty()) details << port.description();
        if (!port.manufacturer().isEmpty()) details << port.manufacturer();
        // The system location is shown only when it differs from the name, as "/dev/ttyUSB0" does
        // from "ttyUSB0".
        if (port.systemLocation() != port.portName()) details << port.systemLocation();
        if (!details.isEmpty())
            ligne += QStringLiteral("   (") + details.join(QStringLiteral(", ")) + QLatin1Char(')');
        lignes << ligne;
    }
    // One line per port; an empty string when no port is present.
    return lignes.join(QLatin1Char('\n'));
}

QString lance_gestionnaire_peripheriques() {
#if defined(Q_OS_WIN)
    return lance_premiere_commande({{QStringLiteral("mmc.exe"), {QStringLiteral("devmgmt.msc")}}},
                                   QStringLiteral("Le gestionnaire des périphériques"));
#else
    // No program is started here: the returned text is always a message, the port list or a hint,
    // never empty.
    const QString ports = liste_ports_presents();
    if (ports.isEmpty())
        return QStringLiteral(
            "Aucun port série n'est présent sur cet ordinateur.\n\n"
            "Branchez le câble ou l'adaptateur USB-série, puis cliquez de nouveau.");
    return QStringLiteral("Ports série présents :\n\n") + ports +
           QStringLiteral("\n\nÉcrivez ce nom dans la colonne COMx du multimètre.");
#endif
}

QString fichier_aide() {
    return emplacements::fichier_fourni(QCoreApplication::applicationDirPath(),
                                        QStringLiteral("Probelog_help.pdf"));
}

QString ouvre_aide(const QString& fichier) {
    // A missing file is reported by name, and no program is started.
    if (!QFileInfo::exists(fichier))
        return QLatin1Char('<') + fichier + QStringLiteral("> introuvable");
#if defined(Q_OS_WIN)
    const QString dossier = dossier_programme();
    const QString visionneuse = QStringLiteral("C:\\LOGICIELS\\PDFX_Vwr_Port\\PDFXCview.exe");
    if (QFileInfo::exists(visionneuse)) {
        // When the fixed viewer exists, its start result is not checked and success is returned.
        QProcess::startDetached(visionneuse, {fichier}, dossier);
        return QString();
    }
    if (QProcess::startDetached(QStringLiteral("Acrobat.exe"), {fichier}, dossier))
        return QString();
    // Firefox gets a file URL, with spaces encoded.
    if (QProcess::startDetached(QStringLiteral("firefox.exe"),
                                {QStringLiteral("file:///") + espaces_en_pour_cent(fichier)},
                                dossier))
        return QString();
    // Neither program is in the search path here; the viewer of the system remains.
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(fichier))) return QString();
    return QStringLiteral("Firefox et Acrobat introuvables");
#else
    // The desktop's default handler for the file opens it; false means none could.
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(fichier))) return QString();
    return QStringLiteral("Aucun lecteur de PDF n'a pu ouvrir <") + fichier + QStringLiteral(">");
#endif
}
