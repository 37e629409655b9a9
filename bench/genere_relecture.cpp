// SPDX-License-Identifier: GPL-3.0-or-later
// Writes what the measurement script replays: the settings folder and an instrument's
// automatic file of N records (one a second, three ';' lines each).
//   genere_relecture DOSSIER N  ->  DOSSIER/Probelog.prm, DOSSIER/probelog.ini, DOSSIER/journal.txt
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include "journal_automatique.h"

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    bool nombre = false;
    const int n = arguments.value(2).toInt(&nombre);
    if (arguments.size() != 3 || !nombre || n < 0) {
        QTextStream(stderr) << "usage : genere_relecture DOSSIER NOMBRE_D_ENREGISTREMENTS\n";
        return 2;
    }
    const QString dossier = arguments.at(1);
    QDir().mkpath(dossier);
    QFile journal(QDir(dossier).filePath(QStringLiteral("journal.txt")));
    if (!journal_automatique::prepare_reglages(dossier) || !journal.open(QIODevice::WriteOnly) ||
        journal.write(journal_automatique::texte(n)) < 0 || !journal.flush()) {
        QTextStream(stderr) << "genere_relecture : impossible d'écrire dans " << dossier << '\n';
        return 1;
    }
    return 0;
}
