// SPDX-License-Identifier: GPL-3.0-or-later
#include "parametres/fenetre/grille_multimetres.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

#include "util/cp1252.h"
#include "util/texte.h"

namespace {

// The table finds its columns by these titles through colonne_par_titre, so a column keeps its
// behaviour wherever it sits in the table.
const QByteArray titre_actif = "actif";
const QByteArray titre_intervalle = "intervalle";
const QByteArray titre_couleur = "couleur";

// Pale background behind the titles of the columns that react to a double click (see
// TEntete_grille::paintSection).
const QColor couleur_titre_actif(233, 252, 252);
// Aqua fill for every cell and for the row number of a row whose "actif" cell holds exactly "x".
const QColor couleur_ligne_active(0, 255, 255);
// Grey fill over the cells from "actif" to "intervalle" on even table rows (2, 4, …), drawn by
// TDelegue_grille::paint.
const QColor couleur_ligne_inutile(192, 192, 192);

// Column widths in pixels, by title (the table finds its columns by title, never by place).
struct TLargeur {
    const char* titre;
    int largeur;
};
// Titles with accented letters are written as escaped bytes, so they compare with the table's
// stored byte text as it is. A title the table lacks is skipped by applique_largeurs.
const TLargeur largeurs[] = {
    {"actif", 40},         {"multim\xE8tre", 80}, {"COMx", 60},         {"vitesse", 60},
    {"intervalle", 70},    {"grandeur", 150},     {"max", 60},          {"min", 60},
    {"graduation", 80},    {"couleur", 80},       {"\xE9paisseur", 80}, {"rep\xE8re", 180},
    {"s\xE9parateur", 90}, {"occurence", 80},     {"rep hms", 60},      {"fin de bloc", 80},
};

// A pixel size rather than a point size keeps the text at 13 pixels whatever the screen's DPI,
// which matches the fixed 22-pixel rows.
QFont police_grille() {
    QFont police(QStringLiteral("MS Reference Sans Serif"));
    police.setPixelSize(13);
    return police;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Shared helpers

TCouleur couleur_cellule(const QByteArray& texte) {
    // Spaces are removed first, so "255, 0, 128" and "255,0,128" both give the fields 255, 0 and
    // 128.
    const QByteArray t = supprime_espaces(texte);
    return rgb(extrait_entier(t, 1, ',', 0), extrait_entier(t, 2, ',', 0),
               extrait_entier(t, 3, ',', 0));
}

bool colonne_double_clic(const QByteArray& titre) {
    // Spaces are removed before comparing, so a title padded with blanks in the table file still
    // matches.
    const QByteArray t = supprime_espaces(titre);
    return t == "actif" || t == "COMx" || t == "vitesse" || t == "couleur" || t == "s\xE9parateur";
}

QString explication_colonne(const QByteArray& titre) {
    // The title is converted from CP1252 first, because the keys of the hash are Unicode text.
    const QString t = depuis_1252(supprime_espaces(titre));
    // Built once, on the first call.
    static const QHash<QString, QString> textes = {
        {QStringLiteral("n"),
         QStringLiteral(" deux grandeurs pour chaque description de multimètre, en 1 => "
                        "paramétrage communication 1 => repères dans les caractères reçus")},
        {QStringLiteral("actif"),
         QStringLiteral("double clik pour activer un seul des multimètre sur les lignes 1")},
        {QStringLiteral("multimètre"), QStringLiteral("nom du multimètre ou appareil")},
        {QStringLiteral("COMx"), QStringLiteral("double clik pour choisir parmi les COMx avec x<10 "
                                                "sinon changer ce n° voir dans l'aide")},
        {QStringLiteral("vitesse"), QStringLiteral("double clik pour choisir parmi les vitesses "
                                                   "possibles, celle réglée sur l'appareil")},
        {QStringLiteral("intervalle"),
         QStringLiteral("Intervalle supposé en secondes d'envoi des données du multimètre ( valeur "
                        "utilisée uniquement pour l'affichage )")},
        {QStringLiteral("grandeur"),
         QStringLiteral(
             "nom affiché de la grandeur ciblée 1 et 2 AVEC l'unité de base sans préfixe "
             "ex : Conductivité-{S/cm} ou température-{°F} (si inexistant alors S/cm ou "
             "°C)")},
        {QStringLiteral("max"), QStringLiteral("valeur maximum de l'axe des ordonnées ")},
        {QStringLiteral("min"), QStringLiteral("valeur minimum de l'axe des ordonnées ")},
        {QStringLiteral("graduation"),
         QStringLiteral("valeur de la graduation de l'axe des ordonnées")},
        {QStringLiteral("couleur"),
         QStringLiteral("double clik pour choisir la oouleur relative à la grandeur visualisée, le "
                        "résultat correspond au codage RVB, rouge, vert bleu , 3 valeur entre 0 et "
                        "255")},
        {QStringLiteral("épaisseur"),
         QStringLiteral("épaisseur du trait et des points sur le graphique")},
        {QStringLiteral("repère"),
         QStringLiteral(
             "chaine pour repérer la ligne contenant la grandeur ciblée à l'exclusion de "
             "{...} , ex :  Cond-{pH/Cond}")},
        {QStringLiteral("séparateur"),
         QStringLiteral(
             "double clik pour choisir le caractère pour repérer les différents  paquets "
             "de données sur la ligne (lecture RS232 par chaîne de caractères et CSV)")},
        {QStringLiteral("occurence"),
         QStringLiteral("occurence par rapport au [repère] pour repérer la grandeur ciblée séparée "
                        "par caractères séparateurs (que pour : lecture RS232 par chaîne de "
                        "caractères et CSV)")},
        {QStringLiteral("rep hms"),
         QStringLiteral(
             "caractères pour repérer la ligne contenant l'heure de la mesure du "
             "multimètre ( 2 sont recherchés [::] car 00:00:00 mais un seul est possible "
             "[:] 00:00)")},
        {QStringLiteral("fin de bloc"),
         QStringLiteral("chaine de caractères (sans espaces) pour repérer la fin de bloc de mesure "
                        "en ASCII , souvent ____  ou Multi")},
    };
    // Any title not in the hash, and an empty one, gets this generic line.
    return textes.value(t, QStringLiteral("explications pour les colonnes"));
}

// ---------------------------------------------------------------------------------------------
// Model

TModele_grille::TModele_grille(TTableau_multimetres& t, QObject* parent)
    : QAbstractTableModel(parent), tableau(t) {}

// Table row 0 holds the titles and is shown by the horizontal header, hence the minus one. qMax
// keeps an empty table at 0 rows instead of -1. A valid parent gets 0 because the table is flat.
int TModele_grille::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : qMax(0, tableau.nb_lignes() - 1);
}

int TModele_grille::columnCount(const QModelIndex& parent) const {
    // Table column 0 holds the quantity numbers and is shown by the vertical header, so the model
    // has one column fewer.
    return parent.isValid() ? 0 : TTableau_multimetres::nb_colonnes - 1;
}

QVariant TModele_grille::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
    // Model (row, column) is read from table cell (column + 1, row + 1). For example, model (0, 0)
    // is table cell (1, 1), the first cell under the titles.
    return depuis_1252(tableau.cellule(index.column() + 1, index.row() + 1));
}

bool TModele_grille::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Only edits write; display-role writes are refused.
    if (!index.isValid() || role != Qt::EditRole) return false;
    const QByteArray texte = vers_1252(value.toString());
    // Unchanged text returns true without a signal. The editor commits on every keystroke, and
    // each dataChanged also makes the view push the text back into an open editor and re-measure
    // the names column.
    if (texte == tableau.cellule(index.column() + 1, index.row() + 1)) return true;
    tableau.fixe_cellule(index.column() + 1, index.row() + 1, texte);
    emit dataChanged(index, index);
    // The mark "x" colours its whole row and the row's number.
    if (index.column() + 1 == tableau.colonne_par_titre(titre_actif)) {
        emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1));
        emit headerDataChanged(Qt::Vertical, index.row(), index.row());
    }
    return true;
}

QVariant TModele_grille::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
    // Horizontal section s shows title cell (s + 1, 0); vertical section s shows number cell (0, s
    // + 1).
    if (orientation == Qt::Horizontal) return depuis_1252(tableau.cellule(section + 1, 0));
    return depuis_1252(tableau.cellule(0, section + 1));
}

// Every cell under the headers is editable; the headers are not model cells.
Qt::ItemFlags TModele_grille::flags(const QModelIndex& index) const {
    if (!index.isValid()) return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

// Coordinates are table coordinates. Column 0 (and the corner cell) belong to the vertical header
// and row 0 to the horizontal one. These are written straight into the table, and the whole header
// is told to redraw.
void TModele_grille::ecrit(int colonne, int ligne, const QByteArray& texte) {
    if (colonne <= 0 || ligne <= 0) {
        tableau.fixe_cellule(colonne, ligne, texte);
        emit headerDataChanged(colonne <= 0 ? Qt::Vertical : Qt::Horizontal, 0,
                               colonne <= 0 ? rowCount() - 1 : columnCount() - 1);
        return;
    }
    // Body cells go through setData so the active-row repaint and the open-editor update happen.
    // An out-of-range cell gives an invalid index, and nothing is written.
    setData(index(ligne - 1, colonne - 1), depuis_1252(texte), Qt::EditRole);
}

void TModele_grille::tableau_recharge() {
    // The table has already changed before this call. The empty reset pair makes the views drop
    // their indexes and editors and read the counts again.
    beginResetModel();
    endResetModel();
}

void TModele_grille::cellules_changees() {
    // With no rows, index(0, 0) would be invalid, so nothing is signalled.
    if (rowCount() == 0) return;
    // Cells written elsewhere may include "actif" marks, so the row numbers are refreshed along
    // with every cell.
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
    emit headerDataChanged(Qt::Vertical, 0, rowCount() - 1);
}

// ---------------------------------------------------------------------------------------------
// Cell drawing and editing

TDelegue_grille::TDelegue_grille(TTableau_multimetres& t, QObject* parent)
    : QStyledItemDelegate(parent), tableau(t) {}

void TDelegue_grille::paint(QPainter* peintre, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    // The base paints text, selection and focus first; the fills below cover it, so a colour cell
    // shows only its colour and a grey cell no text.
    QStyledItemDelegate::paint(peintre, option, index);
    const int c = index.column() + 1;
    const int r = index.row() + 1;
    const int col_actif = tableau.colonne_par_titre(titre_actif);
    const int col_intervalle = tableau.colonne_par_titre(titre_intervalle);
    const QRect cadre = option.rect;
    peintre->save();
    // The colour column is tested first, so it keeps its colour even on an active row or an even
    // row.
    if (c == tableau.colonne_par_titre(titre_couleur)) {
        const TCouleur couleur = couleur_cellule(tableau.cellule(c, r));
        peintre->fillRect(cadre, QColor(rouge(couleur), vert(couleur), bleu(couleur)));
    } else if (r % 2 == 0 && c >= col_actif && c <= col_intervalle) {
        peintre->fillRect(cadre, couleur_ligne_inutile);
    } else if (col_actif >= 0 && tableau.cellule(col_actif, r) == "x") {
        // The aqua fill hides the base text, so the cell's text is drawn again in blue on top of
        // it.
        peintre->fillRect(cadre, couleur_ligne_active);
        peintre->setPen(QColor(0, 0, 255));
        peintre->drawText(cadre.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                          depuis_1252(tableau.cellule(c, r)));
    }
    // Restores the pen changed for the active row, so the next cell starts from the view's painter
    // state.
    peintre->restore();
}

QWidget* TDelegue_grille::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const {
    QWidget* editeur = QStyledItemDelegate::createEditor(parent, option, index);
    // The table column is kept on the editor so eventFilter can hand it to filtre_touche without
    // knowing the index.
    editeur->setProperty("colonne_tableau", index.column() + 1);
    // The cell follows the typing, as the table's own cells do: the decoder and the files
    // always see what is on screen.
    if (auto* ligne = qobject_cast<QLineEdit*>(editeur)) {
        ligne->setFrame(false);
        // createEditor is const, but connect needs a non-const receiver and commitData must be
        // emitted from the delegate.
        auto* delegue = const_cast<TDelegue_grille*>(this);
        // textEdited fires only for the operator's own typing, not for setText, so the write-back
        // from setEditorData does not commit again. Each keystroke reaches setData at once.
        connect(ligne, &QLineEdit::textEdited, delegue,
                [delegue, ligne] { emit delegue->commitData(ligne); });
    }
    return editeur;
}

void TDelegue_grille::setEditorData(QWidget* editeur, const QModelIndex& index) const {
    // Rewriting the same text would move the cursor to the end while the operator types.
    if (auto* ligne = qobject_cast<QLineEdit*>(editeur))
        if (ligne->text() == index.data(Qt::EditRole).toString()) return;
    // The base writes the model's edit text into the editor.
    QStyledItemDelegate::setEditorData(editeur, index);
}

bool TDelegue_grille::eventFilter(QObject* objet, QEvent* evenement) {
    auto* editeur = qobject_cast<QWidget*>(objet);
    // The base delegate is installed as the event filter of its editors, so every key and click
    // inside a cell editor passes here before the editor sees it.
    if (editeur && evenement->type() == QEvent::KeyPress) {
        auto* touche = static_cast<QKeyEvent*>(evenement);
        if (touche->key() == Qt::Key_Return || touche->key() == Qt::Key_Enter) {
            // The window's callback runs first, then the base filter still commits and closes the
            // editor as usual.
            if (touche_entree) touche_entree();
        } else if (filtre_touche && touche->text().size() == 1) {
            const QChar car = touche->text().at(0);
            // Only typed characters go through the filter: Enter, Esc and Tab keep their
            // meaning in the editor.
            if (car.unicode() >= 32 || car.unicode() == 8) {
                const QChar garde =
                    filtre_touche(editeur->property("colonne_tableau").toInt(), car);
                // A null QChar from the filter drops the key: returning true stops the event here.
                if (garde.isNull()) return true;
                if (garde != car) {
                    // A changed key is sent as a new key event that carries only text, which a
                    // line edit inserts as typed. The original key is dropped. The new event
                    // passes through this filter again.
                    QKeyEvent remplacee(QEvent::KeyPress, 0, Qt::NoModifier, QString(garde));
                    QCoreApplication::sendEvent(editeur, &remplacee);
                    return true;
                }
            }
        }
    } else if (editeur && evenement->type() == QEvent::MouseButtonDblClick) {
        // The callback runs, and the base handling below still applies.
        if (double_clic) double_clic();
    }
    return QStyledItemDelegate::eventFilter(objet, evenement);
}

// ---------------------------------------------------------------------------------------------
// Headers

TEntete_grille::TEntete_grille(Qt::Orientation orientation, TTableau_multimetres& t,
                               QWidget* parent)
    : QHeaderView(orientation, parent), tableau(t) {}

void TEntete_grille::paintSection(QPainter* peintre, const QRect& rect, int section) const {
    // The style leaves its own clipping on the painter: our drawing needs it back.
    peintre->save();
    // The base paint is isolated between its own save and restore, so the style's clip and pen do
    // not leak into the drawing below.
    QHeaderView::paintSection(peintre, rect, section);
    peintre->restore();
    peintre->save();
    if (orientation() == Qt::Horizontal) {
        // Horizontal section s is table column s + 1, whose title is in row 0.
        const QByteArray titre = tableau.cellule(section + 1, 0);
        if (colonne_double_clic(titre)) {
            // The fill covers the base text, so the title is drawn again in bold.
            peintre->fillRect(rect, couleur_titre_actif);
            QFont gras = font();
            gras.setBold(true);
            peintre->setFont(gras);
            peintre->setPen(QColor(0, 0, 255));
            peintre->drawText(rect.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                              depuis_1252(titre));
        }
    } else {
        const int r = section + 1;
        const int col_actif = tableau.colonne_par_titre(titre_actif);
        // Vertical section s is table row s + 1. Its number is redrawn on aqua when that row's
        // "actif" cell is "x", matching the delegate's cells.
        if (col_actif >= 0 && tableau.cellule(col_actif, r) == "x") {
            peintre->fillRect(rect, couleur_ligne_active);
            peintre->setPen(QColor(0, 0, 255));
            peintre->drawText(rect.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop,
                              depuis_1252(tableau.cellule(0, r)));
        }
    }
    peintre->restore();
}

// ---------------------------------------------------------------------------------------------
// Grid

TGrille::TGrille(TTableau_multimetres& tableau, QWidget* parent)
    : QTableView(parent), modele_(new TModele_grille(tableau, this)),
      delegue_(new TDelegue_grille(tableau, this)) {
    // The custom headers are set before the model, so setModel hands the model to them.
    setHorizontalHeader(new TEntete_grille(Qt::Horizontal, tableau, this));
    setVerticalHeader(new TEntete_grille(Qt::Vertical, tableau, this));
    setModel(modele_);
    setItemDelegate(delegue_);
    setFont(police_grille());
    // The headers are given the grid's font too, since it is set on each header separately here.
    horizontalHeader()->setFont(police_grille());
    verticalHeader()->setFont(police_grille());
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setTabKeyNavigation(true);
    setWordWrap(false);
    // Move events then reach the viewport and both headers even with no button held.
    viewport()->setMouseTracking(true);
    horizontalHeader()->setMouseTracking(true);
    verticalHeader()->setMouseTracking(true);
    // Clicking a title or a number does not select a whole column or row.
    horizontalHeader()->setSectionsClickable(false);
    verticalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    verticalHeader()->setHighlightSections(false);
    // The widths are looked up by title, so the model must already be set.
    applique_largeurs();
    // Every cell change, typed names included, may widen the names column.
    connect(modele_, &QAbstractItemModel::dataChanged, this, [this] { elargit_noms(); });
}

void TGrille::applique_largeurs() {
    horizontalHeader()->setMinimumSectionSize(8);
    horizontalHeader()->setDefaultSectionSize(60);
    horizontalHeader()->setFixedHeight(22);
    verticalHeader()->setMinimumSectionSize(8);
    verticalHeader()->setDefaultSectionSize(22);
    // The vertical header is fixed at 20 pixels wide with 22-pixel rows, which the operator cannot
    // resize.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setFixedWidth(20);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    for (const TLargeur& l : largeurs) {
        const int c = modele_->tableau.colonne_par_titre(l.titre);
        // Table column c is view column c - 1; a title the table lacks (c below 1) is skipped.
        if (c >= 1) setColumnWidth(c - 1, l.largeur);
    }
    // Called last, so the names column can grow past its 80 pixels from the width table.
    elargit_noms();
}

void TGrille::elargit_noms() {
    // Two instruments of the same make differ at the end of their names: the names stay whole.
    const int c = modele_->tableau.colonne_par_titre(titre::multimetre);
    // Nothing is done when the table has no names column.
    if (c < 1) return;
    const QFontMetrics mesure(font());
    // The widest name plus 12 pixels of margin wins, with 80 as the floor. For example, a name 100
    // pixels wide asks for 112.
    int largeur = 80;
    for (int ligne = 0; ligne < modele_->rowCount(); ++ligne)
        largeur = std::max(
            largeur, mesure.horizontalAdvance(modele_->index(ligne, c - 1).data().toString()) + 12);
    // The column only grows; a shorter name or a manual widening never shrinks it.
    if (columnWidth(c - 1) < largeur) setColumnWidth(c - 1, largeur);
}

int TGrille::colonne_courante() const {
    const QModelIndex i = currentIndex();
    // Adds one to convert view coordinates to table coordinates: view column 0 is table column 1.
    return i.isValid() ? i.column() + 1 : -1;
}

int TGrille::ligne_courante() const {
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() + 1 : -1;
}

void TGrille::fixe_cellule_courante(int colonne, int ligne) {
    // An out-of-range cell or a header cell (0) gives an invalid index, and the current cell stays
    // where it was.
    const QModelIndex i = modele_->index(ligne - 1, colonne - 1);
    if (i.isValid()) setCurrentIndex(i);
}

int TGrille::colonne_sous(const QPoint& point) const {
    // The point is in the grid's own coordinates and is mapped into each child before testing.
    const QPoint dans_vue = viewport()->mapFrom(this, point);
    if (viewport()->rect().contains(dans_vue)) {
        const int c = columnAt(dans_vue.x());
        // columnAt returns -1 to the right of the last column, which stays -1.
        return c < 0 ? -1 : c + 1;
    }
    const QPoint dans_entete = horizontalHeader()->mapFrom(this, point);
    if (horizontalHeader()->rect().contains(dans_entete)) {
        const int c = horizontalHeader()->logicalIndexAt(dans_entete);
        return c < 0 ? -1 : c + 1;
    }
    // Over the row numbers gives table column 0.
    if (verticalHeader()->rect().contains(verticalHeader()->mapFrom(this, point))) return 0;
    return -1;
}

void TGrille::keyPressEvent(QKeyEvent* evenement) {
    // The window's callback runs before the view's own Enter handling.
    if ((evenement->key() == Qt::Key_Return || evenement->key() == Qt::Key_Enter) && touche_entree)
        touche_entree();
    QTableView::keyPressEvent(evenement);
}

// QAbstractItemView calls this for printable keys it does not handle itself.
void TGrille::keyboardSearch(const QString& texte) {
    const QModelIndex courant = currentIndex();
    if (!courant.isValid() || texte.isEmpty()) return;
    // No editor is open on the current cell yet.
    if (!indexWidget(courant)) {
        // An editor closed while a message box held the focus can leave the grid in its
        // editing state with no editor: the typed key must still open one.
        if (state() == QAbstractItemView::EditingState) setState(QAbstractItemView::NoState);
        edit(courant);
    }
    QWidget* editeur = indexWidget(courant);
    if (!editeur) return;
    editeur->setFocus();
    // Through the editor's own handling, the key filter of the number columns included.
    if (auto* ligne = qobject_cast<QLineEdit*>(editeur)) ligne->selectAll();
    QKeyEvent touche(QEvent::KeyPress, 0, Qt::NoModifier, texte);
    // The key goes through the delegate's filter on the editor, so a refused or replaced character
    // is handled as if typed there.
    QCoreApplication::sendEvent(editeur, &touche);
}

void TGrille::mouseReleaseEvent(QMouseEvent* evenement) {
    // The base runs first, so the current index already reflects this click.
    QTableView::mouseReleaseEvent(evenement);
    // The cell editor is always shown: a click on the current cell opens it without delay.
    const QModelIndex sous = indexAt(evenement->position().toPoint());
    // With the CurrentChanged trigger, the editor opens only when the current cell changes. A
    // click on the cell that is already current needs this explicit edit.
    if (evenement->button() == Qt::LeftButton && sous.isValid() && sous == currentIndex() &&
        !indexWidget(sous) && (editTriggers() & QAbstractItemView::CurrentChanged))
        edit(sous);
}
