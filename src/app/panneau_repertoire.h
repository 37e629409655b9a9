// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>
#include <QLabel>
#include <functional>

enum class TDossier_special;
class QComboBox;
class QFileSystemModel;
class QListView;
class QToolButton;
class QTreeView;

// The working-folder panel (Panel_dir): the drive selector, the folder tree, the files of the
// tree's folder and their count, the desktop and documents shortcuts, "Valider", "Annuler" and
// "X". It walks the file system and tells the main window what the operator did; what the
// choice means (the folder edit, the working folder, the focus) is the main window's.
class TPanneau_repertoire : public QFrame {
    Q_OBJECT
public:
    explicit TPanneau_repertoire(QWidget* parent);

    // The tree goes to a folder (its drive becomes the tree's root); an empty or missing path
    // leaves the tree where it is.
    void va_a(const QString& dossier);
    // The tree's folder, with the platform's separators, without a separator at the end
    // (except a root).
    QString dossier_arbre() const;
    // Number of files in the list (the tree's folder), as Label45 shows it.
    int nb_fichiers() const;
    void compte_fichiers();
    // The file list shows the tree's folder again.
    void rafraichit_fichiers();
    // The drive selector lists the volumes mounted now and shows the tree's drive.
    void actualise_lecteurs();
    // The tree's folder scrolled into view (once the panel has its size).
    void montre_dossier();

    // What the operator did, for the main window.
    std::function<void()> arbre_change;                    // the tree moved (any cause)
    std::function<void()> clic_droit_arbre;                // right button released on the tree
    std::function<void(const QString& nom)> ouvre_fichier; // double click on a file

    QLabel* Label_dir_anc = nullptr;
    QLabel* Label45 = nullptr;
    QComboBox* DriveComboBox1 = nullptr;
    QTreeView* DirectoryListBox1 = nullptr;
    QListView* FileListBox1 = nullptr;
    QLabel* Panel_rep_desktop = nullptr;
    QLabel* Panel_mes_documents = nullptr;
    QToolButton* SpeedButton_valider_repertoire = nullptr;
    QToolButton* SpeedButton_annuler_repertoire = nullptr;
    QToolButton* SpeedButton_panel_dir_close = nullptr;

protected:
    bool eventFilter(QObject* objet, QEvent* e) override;
    // The folders and files are watched only while the panel shows: during an acquisition the
    // journal written every second into the working folder would keep the lists working.
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    void DriveComboBox1Change(int index);
    void DirectoryListBox1Click();
    void va_au_dossier_special(TDossier_special quel);
    void montre_lecteur(const QString& racine);
    void surveille(bool oui);

    QFileSystemModel* modele_dossiers = nullptr;
    QFileSystemModel* modele_fichiers = nullptr;
    QString racine_arbre;
};
