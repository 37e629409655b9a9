// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/traductions.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

QTranslator* installe_traductions_qt(QObject* parent) {
    auto* traduction = new QTranslator(parent);
    // Qt's translations folder is tried first, then "translations" beside the program; the first
    // that loads and installs wins.
    const QStringList dossiers = {
        QLibraryInfo::path(QLibraryInfo::TranslationsPath),
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations"))};
    for (const QString& dossier : dossiers)
        if (traduction->load(QStringLiteral("qtbase_fr"), dossier) &&
            QCoreApplication::installTranslator(traduction))
            return traduction;
    // Neither folder worked: the translator is freed rather than left to its parent.
    delete traduction;
    return nullptr;
}
