// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/panneau_repertoire.h"

#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListView>
#include <QMouseEvent>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "parametres/dossier_travail.h"

namespace {

// The drive selector lists the volumes again each time it opens: a USB stick plugged in while
// the panel is open appears.
class TSelecteur_lecteurs : public QComboBox {
public:
    using QComboBox::QComboBox;
    // Set by the panel to list the volumes again; when it is unset the popup opens on the items it
    // already has.
    std::function<void()> avant_ouverture;

protected:
    // The list is refilled before the base class builds the popup, so the popup shows the volumes
    // mounted at this moment.
    void showPopup() override {
        if (avant_ouverture) avant_ouverture();
        QComboBox::showPopup();
    }
};

// Names the widget and hands back the same pointer with its own type, so a widget can be made,
// named and stored in one expression; each object name is that of the field that holds it.
template <typename T> T* nomme(T* w, const char* nom) {
    w->setObjectName(QString::fromLatin1(nom));
    return w;
}

// The file system model speaks '/' and wants no separator at the end but for a root.
QString chemin_modele(const QString& dossier) {
    // An empty path stays empty so callers can test it; otherwise "/home/u/" becomes "/home/u",
    // while "/" stays "/".
    return dossier.isEmpty() ? dossier : QDir::cleanPath(QDir::fromNativeSeparators(dossier));
}

// Lets a prefix test match whole folders only: "/home/u" becomes "/home/u/", which "/home/user"
// does not start with.
QString avec_separateur(const QString& chemin) {
    return chemin.endsWith(QLatin1Char('/')) ? chemin : chemin + QLatin1Char('/');
}

} // namespace

TPanneau_repertoire::TPanneau_repertoire(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("Panel_dir"));
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    // Without it the Window colour set just below is not painted behind the panel's children.
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(160, 197, 167));
    setPalette(p);

    Label_dir_anc = nomme(new QLabel(QStringLiteral("Répertoire ..."), this), "Label_dir_anc");
    Label_dir_anc->setTextInteractionFlags(Qt::TextSelectableByMouse);
    SpeedButton_panel_dir_close = nomme(new QToolButton(this), "SpeedButton_panel_dir_close");
    SpeedButton_panel_dir_close->setText(QStringLiteral("X"));

    auto* selecteur = new TSelecteur_lecteurs(this);
    // Each opening of the selector goes through actualise_lecteurs.
    selecteur->avant_ouverture = [this] { actualise_lecteurs(); };
    DriveComboBox1 = nomme(selecteur, "DriveComboBox1");
    Panel_rep_desktop = nomme(new QLabel(QStringLiteral("Bureau"), this), "Panel_rep_desktop");
    Panel_mes_documents =
        nomme(new QLabel(QStringLiteral("Mes documents"), this), "Panel_mes_documents");
    for (QLabel* raccourci : {Panel_rep_desktop, Panel_mes_documents}) {
        raccourci->setFrameShape(QFrame::Panel);
        raccourci->setFrameShadow(QFrame::Raised);
        raccourci->setAlignment(Qt::AlignCenter);
        raccourci->setMinimumHeight(26);
        raccourci->setContentsMargins(8, 0, 8, 0);
        raccourci->setCursor(Qt::PointingHandCursor);
        // A QLabel has no click signal: the left release on these labels is caught in eventFilter.
        raccourci->installEventFilter(this);
    }

    // The tree shows folders only, the list the files of the tree's folder; both follow the
    // file system as it changes.
    modele_dossiers = new QFileSystemModel(this);
    // Drives lists the volume roots on platforms that have them, so the tree can reach any of
    // them.
    modele_dossiers->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    // Read-only keeps the views from renaming or moving anything on disk.
    modele_dossiers->setReadOnly(true);
    DirectoryListBox1 = nomme(new QTreeView(this), "DirectoryListBox1");
    DirectoryListBox1->setModel(modele_dossiers);
    // Only the name column is left; the size, type and date columns are hidden.
    for (int colonne = 1; colonne < modele_dossiers->columnCount(); ++colonne)
        DirectoryListBox1->hideColumn(colonne);
    DirectoryListBox1->header()->hide();
    DirectoryListBox1->setToolTip(QStringLiteral("  DoubleClick pour sélectionner  "));
    // Mouse events reach the viewport, not the tree itself, so the filter sits on the viewport.
    DirectoryListBox1->viewport()->installEventFilter(this);

    modele_fichiers = new QFileSystemModel(this);
    modele_fichiers->setFilter(QDir::Files | QDir::NoDotAndDotDot);
    modele_fichiers->setReadOnly(true);
    FileListBox1 = nomme(new QListView(this), "FileListBox1");
    FileListBox1->setModel(modele_fichiers);
    FileListBox1->setToolTip(QStringLiteral(" _DoubleClick pour l'éditer  "));
    // Shows "n" until compte_fichiers writes the first count.
    Label45 = nomme(new QLabel(QStringLiteral("n"), this), "Label45");

    SpeedButton_valider_repertoire = nomme(new QToolButton(this), "SpeedButton_valider_repertoire");
    SpeedButton_valider_repertoire->setText(QStringLiteral("Valider"));
    SpeedButton_annuler_repertoire = nomme(new QToolButton(this), "SpeedButton_annuler_repertoire");
    SpeedButton_annuler_repertoire->setText(QStringLiteral("Annuler"));
    for (QToolButton* b : {SpeedButton_valider_repertoire, SpeedButton_annuler_repertoire}) {
        b->setMinimumSize(100, 30);
        QFont f = b->font();
        f.setPixelSize(15);
        f.setBold(true);
        b->setFont(f);
    }

    // The tree and the file list share the spare height 3 to 2.
    auto* colonne = new QVBoxLayout(this);
    colonne->setContentsMargins(6, 4, 6, 6);
    colonne->setSpacing(4);
    auto* haut = new QHBoxLayout;
    haut->addWidget(Label_dir_anc, 1);
    haut->addWidget(SpeedButton_panel_dir_close);
    colonne->addLayout(haut);
    auto* lecteur = new QHBoxLayout;
    lecteur->addWidget(DriveComboBox1, 1);
    lecteur->addWidget(Panel_rep_desktop);
    lecteur->addWidget(Panel_mes_documents);
    colonne->addLayout(lecteur);
    colonne->addWidget(DirectoryListBox1, 3);
    colonne->addWidget(Label45);
    colonne->addWidget(FileListBox1, 2);
    auto* boutons = new QHBoxLayout;
    boutons->addWidget(SpeedButton_valider_repertoire);
    boutons->addWidget(SpeedButton_annuler_repertoire);
    boutons->addStretch(1);
    colonne->addLayout(boutons);

    // Fires whenever the current folder changes, by keyboard, click or va_a; the list is set to
    // the new folder before the main window is told, so arbre_change already sees it.
    connect(DirectoryListBox1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] {
                rafraichit_fichiers();
                if (arbre_change) arbre_change();
            });
    // A click on the folder that is already current changes nothing, so currentChanged stays
    // silent; this handler rereads the list anyway.
    connect(DirectoryListBox1, &QTreeView::clicked, this, [this] { DirectoryListBox1Click(); });
    // activated comes only from the operator's choice, so refilling or selecting items in
    // montre_lecteur does not move the tree.
    connect(DriveComboBox1, qOverload<int>(&QComboBox::activated), this,
            [this](int index) { DriveComboBox1Change(index); });
    connect(FileListBox1, &QListView::doubleClicked, this, [this](const QModelIndex& index) {
        // Hands over the file name alone, without its folder.
        if (ouvre_fichier) ouvre_fichier(modele_fichiers->fileName(index));
    });
    // The tree's folders arrive while the file system is read: the chosen one is kept in view
    // as its parents fill in.
    connect(modele_dossiers, &QFileSystemModel::directoryLoaded, this, [this](const QString& lu) {
        const QString dossier = QDir::fromNativeSeparators(dossier_arbre());
        // With the chosen folder "/home/u/data", loading "/home" or "/home/u" scrolls it back into
        // view; loading "/home/us" does not.
        if (dossier == lu || dossier.startsWith(avec_separateur(lu))) montre_dossier();
    });
    // The count follows the folder's files as they come and go.
    connect(modele_fichiers, &QFileSystemModel::directoryLoaded, this,
            [this] { compte_fichiers(); });
    connect(modele_fichiers, &QFileSystemModel::rowsInserted, this, [this] { compte_fichiers(); });
    connect(modele_fichiers, &QFileSystemModel::rowsRemoved, this, [this] { compte_fichiers(); });
    hide();
}

// An empty or missing path stops here. The roots are compared after chemin_modele, so a folder on
// the drive the tree already shows does not reset the model's root.
void TPanneau_repertoire::va_a(const QString& dossier) {
    if (!dossier_existe(dossier)) return;
    const QString racine = chemin_modele(racine_du_dossier(dossier));
    if (racine != racine_arbre) {
        racine_arbre = racine;
        modele_dossiers->setRootPath(racine);
        DirectoryListBox1->setRootIndex(modele_dossiers->index(racine));
    }
    const QModelIndex index = modele_dossiers->index(chemin_modele(dossier));
    // A path the model cannot index leaves the tree on its current folder, though the root may
    // already have changed.
    if (!index.isValid()) return;
    // Setting the current index fires currentChanged, which reloads the file list and calls
    // arbre_change.
    DirectoryListBox1->setCurrentIndex(index);
    DirectoryListBox1->expand(index);
    // Scrolls now; directoryLoaded scrolls again as the parents of the folder are read.
    montre_dossier();
    montre_lecteur(racine_du_dossier(dossier));
}

void TPanneau_repertoire::montre_dossier() {
    DirectoryListBox1->scrollTo(DirectoryListBox1->currentIndex(),
                                QAbstractItemView::PositionAtCenter);
}

// Empty when the tree has no current folder.
QString TPanneau_repertoire::dossier_arbre() const {
    const QModelIndex index = DirectoryListBox1->currentIndex();
    return index.isValid() ? QDir::toNativeSeparators(modele_dossiers->filePath(index)) : QString();
}

// Counts on disk through QDir, not through the model's rows, so the figure is right even before
// the model has finished reading the folder.
int TPanneau_repertoire::nb_fichiers() const {
    const QString dossier = dossier_arbre();
    if (dossier.isEmpty()) return 0;
    return int(QDir(dossier).entryList(QDir::Files | QDir::NoDotAndDotDot).size());
}

void TPanneau_repertoire::compte_fichiers() {
    Label45->setText(QString::number(nb_fichiers()));
}

// Watching resumes once the panel shows.
void TPanneau_repertoire::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    surveille(true);
}

void TPanneau_repertoire::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    surveille(false);
}

void TPanneau_repertoire::surveille(bool oui) {
    // Watching means DontWatchForChanges is off; when the state asked for is already set, the list
    // is not reread.
    if (!modele_fichiers->testOption(QFileSystemModel::DontWatchForChanges) == oui) return;
    // Both models are switched together, so the option of the file model stands for both.
    for (QFileSystemModel* m : {modele_dossiers, modele_fichiers})
        m->setOption(QFileSystemModel::DontWatchForChanges, !oui);
    if (!oui) return;
    // What changed while the panel was hidden: the file list is read again.
    const QString dossier = chemin_modele(dossier_arbre());
    if (dossier.isEmpty()) return;
    // The root is moved away and then set again by rafraichit_fichiers; this is how the model is
    // made to read the folder again.
    modele_fichiers->setRootPath(QString());
    rafraichit_fichiers();
    compte_fichiers();
}

// Nothing happens when the tree has no current folder.
void TPanneau_repertoire::rafraichit_fichiers() {
    const QString dossier = chemin_modele(dossier_arbre());
    if (dossier.isEmpty()) return;
    // setRootPath starts the model reading the folder; the view then shows that folder's files.
    modele_fichiers->setRootPath(dossier);
    FileListBox1->setRootIndex(modele_fichiers->index(dossier));
}

void TPanneau_repertoire::actualise_lecteurs() {
    // The selected root is kept before clear() discards the items.
    const QString actuel = DriveComboBox1->currentData().toString();
    DriveComboBox1->clear();
    for (const TVolume& v : lecteurs())
        DriveComboBox1->addItem(texte_lecteur(v), v.racine);
    // The tree's root, passed through dossier_stocke, is selected; before the tree has a root, the
    // former selection is kept.
    montre_lecteur(racine_arbre.isEmpty() ? actuel : dossier_stocke(racine_arbre));
}

// A root not in the list is added with itself as text and data. An empty root gives index -1,
// which leaves no item selected.
void TPanneau_repertoire::montre_lecteur(const QString& racine) {
    int i = DriveComboBox1->findData(racine);
    // The tree's drive is shown even when it is not among the writable ones (a folder read
    // from the settings may be anywhere).
    if (i < 0 && !racine.isEmpty()) {
        DriveComboBox1->addItem(racine, racine);
        i = DriveComboBox1->count() - 1;
    }
    DriveComboBox1->setCurrentIndex(i);
}

void TPanneau_repertoire::DriveComboBox1Change(int index) {
    // Each item's data is a volume's root, so the tree moves to the top of that drive.
    va_a(DriveComboBox1->itemData(index).toString());
}

void TPanneau_repertoire::DirectoryListBox1Click() {
    // Reloads the list: the operator clicks where he expects to see the latest files.
    rafraichit_fichiers();
    compte_fichiers();
}

void TPanneau_repertoire::va_au_dossier_special(TDossier_special quel) {
    // A folder the system does not give leaves the tree where it is.
    va_a(dossier_special(quel));
}

// Right press and double click on the tree are swallowed so its selection stays put; the right
// release calls clic_droit_arbre. A left release on either shortcut label moves to its special
// folder, and every other event goes to QFrame.
bool TPanneau_repertoire::eventFilter(QObject* objet, QEvent* e) {
    // The right button only shows how to make a folder: it does not move the tree.
    if ((e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick) &&
        objet == DirectoryListBox1->viewport() &&
        static_cast<QMouseEvent*>(e)->button() == Qt::RightButton)
        return true;
    if (e->type() == QEvent::MouseButtonRelease) {
        const auto* souris = static_cast<QMouseEvent*>(e);
        if (objet == DirectoryListBox1->viewport() && souris->button() == Qt::RightButton) {
            if (clic_droit_arbre) clic_droit_arbre();
            return true;
        }
        if (souris->button() == Qt::LeftButton &&
            (objet == Panel_rep_desktop || objet == Panel_mes_documents)) {
            va_au_dossier_special(objet == Panel_rep_desktop ? TDossier_special::bureau
                                                             : TDossier_special::documents);
            return true;
        }
    }
    return QFrame::eventFilter(objet, e);
}
