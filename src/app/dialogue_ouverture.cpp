// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/dialogue_ouverture.h"

#include <QAbstractItemView>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QSortFilterProxyModel>
#include <QTreeView>
#include <algorithm>

namespace {

// The "all files" filter, appended to every filter string and compared by its text in the
// filterSelected handler, so both uses must stay the same string.
const QString tous = QStringLiteral("Tous les fichiers (*)");

// Hides the summaries while the record files' filter is chosen.
class TSans_bilans : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    // Sets whether summaries are hidden and reruns the filter, so the open view drops or restores
    // them at once.
    void cache_bilans(bool oui) {
        cacher = oui;
        invalidateFilter();
    }

protected:
    // Folders are always kept so navigation still works, and so are the rows of a source that is
    // not a QFileSystemModel; only file names ending in "_bilan.txt", in any case, are dropped.
    bool filterAcceptsRow(int ligne, const QModelIndex& parent) const override {
        if (!cacher) return true;
        const auto* modele = qobject_cast<const QFileSystemModel*>(sourceModel());
        const QModelIndex i = sourceModel()->index(ligne, 0, parent);
        if (!modele || modele->isDir(i)) return true;
        return !modele->fileName(i).endsWith(QStringLiteral("_bilan.txt"), Qt::CaseInsensitive);
    }

private:
    // Starts true, but choisit_fichier_texte sets it from the kind of file before the model is
    // attached.
    bool cacher = true;
};

} // namespace

// Kind 1 gives record files, 2 automatic logs, any other value loggers' exports; e.g. kind 2
// yields the automatic filter followed by ";;Tous les fichiers (*)".
QString filtre_ouverture(int genre) {
    return (genre == 1   ? QStringLiteral("Fichiers ProbeLOG (*.txt)")
            : genre == 2 ? QStringLiteral("Fichiers d'acquisition AUTOmatique (*.txt)")
                         : QStringLiteral("Exports d'enregistreurs (*.csv *.txt)")) +
           QStringLiteral(";;") + tous;
}

QString choisit_fichier_texte(QWidget* parent, const QString& titre, const QString& dossier,
                              int genre) {
    QFileDialog dialogue(parent, titre, dossier, filtre_ouverture(genre));
    dialogue.setObjectName(QStringLiteral("dialogue_ouverture"));
    // Qt's own dialog: the system's cannot hide the summaries.
    dialogue.setOption(QFileDialog::DontUseNativeDialog);
    dialogue.setFileMode(QFileDialog::ExistingFile);
    dialogue.setAcceptMode(QFileDialog::AcceptOpen);
    auto* filtre = new TSans_bilans(&dialogue);
    // Hiding starts only for kind 1, whose own filter comes first and so is the one selected at
    // opening.
    filtre->cache_bilans(genre == 1);
    dialogue.setProxyModel(filtre);
    QObject::connect(&dialogue, &QFileDialog::filterSelected, filtre,
                     [filtre, genre](const QString& choisi) {
                         // Choosing "all files" shows the summaries again; going back to the
                         // record filter hides them.
                         filtre->cache_bilans(genre == 1 && choisi != tous);
                     });
    dialogue.setViewMode(QFileDialog::Detail);
    // Record names are long (date, hour, test name, count, unit): shortened in the middle they
    // all look alike.
    for (QAbstractItemView* vue : dialogue.findChildren<QAbstractItemView*>())
        vue->setTextElideMode(Qt::ElideRight);
    if (auto* details = dialogue.findChild<QTreeView*>(QStringLiteral("treeView")))
        details->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    // At most 1100 by 620, shrunk to leave 40 and 60 pixels of the screen's available area; e.g.
    // an area 1024 wide gives 984.
    if (const QScreen* ecran =
            parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen()) {
        const QRect zone = ecran->availableGeometry();
        dialogue.resize(std::min(1100, zone.width() - 40), std::min(620, zone.height() - 60));
    }
    // Cancel, or no file selected, gives an empty string.
    if (dialogue.exec() != QDialog::Accepted || dialogue.selectedFiles().isEmpty())
        return QString();
    return dialogue.selectedFiles().first();
}
