// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the program's icon at the sizes a desktop asks for, from the program's own logo.
// Usage: genere_icones DOSSIER  (writes DOSSIER/<N>x<N>/apps/probelog.png)
#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QTextStream>

#include "app/logo.h"

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    if (arguments.size() != 2) {
        QTextStream(stderr) << "usage : genere_icones DOSSIER\n";
        return 2;
    }
    for (const int taille : {16, 24, 32, 48, 64, 128, 256}) {
        const QString dossier =
            QDir(arguments[1]).filePath(QStringLiteral("%1x%1/apps").arg(taille));
        const QString fichier = QDir(dossier).filePath(QStringLiteral("probelog.png"));
        if (!QDir().mkpath(dossier) || !dessine_logo(taille).save(fichier, "PNG")) {
            QTextStream(stderr) << "genere_icones : impossible d'écrire " << fichier << "\n";
            return 1;
        }
    }
    return 0;
}
