// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QSerialPortInfo>
#include <QStandardPaths>
#include <QTextStream>
#include <QTimer>
#include <clocale>
#if defined(Q_OS_UNIX)
#include <unistd.h>
#endif

#include "acquisition/journal_acquisition.h"
#include "acquisition/programme.h"
#include "app/execution_sans_fenetre.h"
#include "app/fenetre_principale.h"
#include "app/options.h"
#include "app/traductions.h"
#include "graphes/fenetre_graphes.h"
#include "parametres/fenetre/fenetre_parametres.h"
#include "parametres/fenetre/outils_externes.h"
#include "parametres/fichiers_parametres.h"
#include "util/emplacements.h"
#include "util/regional.h"

namespace {

bool demande(const char* option, int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], option) == 0) return true;
    return false;
}

// The folder of the settings and table files: --reglages, else the program's folder when it is a
// portable copy that can be written, else the user's configuration folder.
emplacements::TDossier_reglages dossier_des_reglages(const TOptions& options) {
    const QString dossier_programme = QCoreApplication::applicationDirPath();
    const QString utilisateur = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    const auto choix = emplacements::choisit_dossier_reglages(
        options.dossier_reglages, dossier_programme,
        emplacements::dossier_modifiable(dossier_programme),
        emplacements::programme_installe(dossier_programme,
                                         QFileInfo(chemin_fichier_exemple()).fileName()),
        utilisateur);
    if (choix.origine == emplacements::TOrigine_reglages::utilisateur) QDir().mkpath(choix.dossier);
    return choix;
}

const QString texte_sans_reglages_regionaux = QStringLiteral(
    "Ce système n'a pas de réglages régionaux (locale C) : Probelog utilise les réglages "
    "français, virgule décimale et dates jj/mm/aaaa, que les tableurs lisent. L'option "
    "--locale en choisit d'autres.");

} // namespace

int main(int argc, char** argv) {
    // A usage error is reported first, whatever the display.
    {
        QStringList arguments;
        for (int i = 0; i < argc; ++i)
            arguments << QString::fromLocal8Bit(argv[i]);
        const TOptions premier_examen = analyse_options(arguments);
        if (!premier_examen.erreur.isEmpty() && !premier_examen.aide) {
            QTextStream(stderr) << "probelog : " << premier_examen.erreur << "\n"
                                << "  probelog --help donne la liste des options.\n";
            return 2;
        }
    }
    const bool sans_fenetre = demande("--sans-fenetre", argc, argv);
    const bool aide =
        demande("--help", argc, argv) || demande("-h", argc, argv) || demande("--aide", argc, argv);
    const bool version = demande("--version", argc, argv);
#if defined(Q_OS_LINUX)
    // The runner, the help and the version need no display; the windows need one, and Qt would
    // abort without it.
    if ((sans_fenetre || aide || version) && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!sans_fenetre && !aide && !version && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
        qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        QTextStream(stderr) << "probelog : aucun écran (DISPLAY n'est pas défini).\n"
                               "  Pour voir la fenêtre sans écran : xvfb-run -a ./build/probelog\n"
                               "  Pour une démonstration sans fenêtre : ./build/probelog "
                               "--sans-fenetre --demo 400 --t0 100\n";
        return 1;
    }
#endif
#if defined(Q_OS_UNIX)
    // Qt wants a private runtime folder and complains on standard error when there is none
    // (a session without a desktop, a service, a test run).
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString dossier =
            QDir::temp().filePath(QStringLiteral("probelog-runtime-%1").arg(getuid()));
        if (QDir().mkpath(dossier)) {
            QFile::setPermissions(dossier, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dossier));
        }
    }
#endif
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Probelog"));
    // printf-style number formatting always writes '.', the PC decimal sign is applied after.
    std::setlocale(LC_NUMERIC, "C");

    const TOptions options = analyse_options(QApplication::arguments());
    if (options.version) {
        QTextStream(stdout)
            << "probelog " << PROBELOG_VERSION << "\n"
            << "Copyright (C) 2026 Les auteurs de Probelog\n"
            << "Licence GPL-3.0-or-later : GNU GPL version 3 ou ultérieure "
               "<https://www.gnu.org/licenses/gpl-3.0.html>.\n"
            << "Ceci est un logiciel libre : vous pouvez le modifier et le redistribuer.\n"
            << "Il n'y a AUCUNE GARANTIE, dans les limites permises par la loi.\n";
        return 0;
    }
    const emplacements::TDossier_reglages reglages = dossier_des_reglages(options);
    if (options.aide) {
        // The folders of this start, for the operator who wonders where things are.
        QTextStream(stdout) << options.texte_aide << "\n"
                            << emplacements::texte_dossier_reglages(reglages) << "\n"
                            << "Aide : " << fichier_aide() << "\n"
                            << "Tableau d'exemple : "
                            << QDir::toNativeSeparators(chemin_fichier_exemple()) << "\n";
        return 0;
    }
    if (!options.erreur.isEmpty()) {
        QTextStream(stderr) << "probelog : " << options.erreur << "\n"
                            << "  probelog --help donne la liste des options.\n";
        return 2;
    }
    const QLocale systeme = QLocale::system();
    const bool sans_reglages_regionaux =
        options.locale.isEmpty() && regional::systeme_sans_reglages(systeme);
    regional::initialise(options.locale.isEmpty() ? regional::locale_par_defaut(systeme)
                                                  : QLocale(options.locale));

    TProgramme programme;
    programme.dossier_reglages = reglages.dossier;
    programme.journal = std::make_shared<TJournal_acquisition>();
    programme.reconnexion = !options.sans_reconnexion;
    const bool premier_demarrage = !QFileInfo::exists(
        QDir(programme.dossier_reglages).filePath(QStringLiteral("Probelog.prm")));

    // Qt's own dialogs in French, as the rest of the program.
    installe_traductions_qt(&application);

    if (options.sans_fenetre) {
        if (premier_demarrage && sans_reglages_regionaux)
            QTextStream(stderr) << "probelog : " << texte_sans_reglages_regionaux << "\n";
        return execute_sans_fenetre(programme, options);
    }

    // A first start (no settings yet) or a computer without any serial port runs the
    // demonstration: there is no instrument to read.

    // The three windows, in this order: the main window, the parameters, the charts.
    TForm1 form1(programme);
    TForm2 form2(programme, form1.liens_parametres());
    TForm3 form3(programme, &form1);
    form1.relie_fenetres(&form2, &form3);
    if ((premier_demarrage || QSerialPortInfo::availablePorts().isEmpty()) &&
        !programme.reglages.mode_demo)
        form1.CheckBox_demo->click();
    form1.show();
    if (premier_demarrage && sans_reglages_regionaux)
        QTimer::singleShot(0, &form1, [&form1] {
            QMessageBox::information(&form1, QStringLiteral("Probelog"),
                                     texte_sans_reglages_regionaux);
        });
    // A file named on the command line (a desktop's "open with"), once the window is up.
    if (!options.fichier.isEmpty())
        QTimer::singleShot(0, &form1,
                           [&form1, &options] { form1.ouvre_fichier(options.fichier, 1); });
    return QApplication::exec();
}
