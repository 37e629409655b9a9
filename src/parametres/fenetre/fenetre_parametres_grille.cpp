// SPDX-License-Identifier: GPL-3.0-or-later
// The parameters window: the instrument table, its choice panel, adding and removing
// instruments, and keeping the table on disk as the operator works.
#include <QColorDialog>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QSerialPortInfo>

#include "parametres/fenetre/fenetre_parametres.h"
#include "parametres/fenetre/grille_multimetres.h"
#include "parametres/fichiers_parametres.h"
#include "parametres/instrument_actif.h"
#include "util/cp1252.h"
#include "util/texte.h"

bool TForm2::actualise_multimetre() {
    try {
        ::actualise_multimetre(programme, &rapport());
    } catch (const ErreurConversion& erreur) {
        stringgrid1->viewport()->update();
        message(erreur.message());
        return false;
    }
    if (principale.actualise_affichage_multimetre) principale.actualise_affichage_multimetre();
    stringgrid1->viewport()->update();
    stringgrid1->verticalHeader()->viewport()->update();
    return true;
}

void TForm2::compose_config_com() {
    ::compose_config_com(programme, &rapport());
    Label_config->setText(depuis_1252(programme.config_com));
}

void TForm2::actualise_grille() {
    stringgrid1->modele()->cellules_changees();
}

QChar TForm2::stringgrid1KeyPress(int colonne, QChar touche) {
    // "vitesse", "intervalle", "max", "min", "graduation", "épaisseur": numbers only.
    switch (colonne) {
    case 4:
    case 5:
    case 7:
    case 8:
    case 9:
    case 11:
        return filtre_touche_chiffre(touche);
    default:
        return touche;
    }
}

void TForm2::stringgrid1KeyDown_entree() {
    // Enter validates what was typed: the record follows and the table is kept on disk.
    if (actualise_multimetre()) enregistre_en_silence();
}

void TForm2::stringgrid1Enter() {
    programme.tableau_modifie = true;
}

void TForm2::stringgrid1Exit() {
    actualise_multimetre();
}

// A handler that may open a message box or a dialog never runs inside the grid's own event
// handling: the modal loop would let the cell editor be destroyed while the event that opened
// it is still being delivered to it. It runs once that event is over, and once only when the
// same gesture reaches it by two ways (the cell editor and the grid both see a double click or
// an Enter).
void TForm2::apres_evenement(bool& en_attente, void (TForm2::*action)()) {
    if (en_attente) return;
    en_attente = true;
    QMetaObject::invokeMethod(
        this,
        [this, &en_attente, action] {
            en_attente = false;
            (this->*action)();
        },
        Qt::QueuedConnection);
}

void TForm2::enregistre_en_silence() {
    // Without a question: a nearly empty first row is not written over the file; a failed
    // write is still told.
    enregistre_tableau(programme, fichier_tableau(), {}, [this](const QString& t) { message(t); });
    enregistre_parametres(programme);
}

void TForm2::remplit_choix(const QString& liste) {
    ComboBox1->clear();
    // No port present gives an empty list: nothing to offer, rather than the placeholder that
    // extrait gives for an empty text.
    if (liste.isEmpty()) return;
    const QByteArray texte = vers_1252(liste);
    const int n = compte_car(',', texte) + 1;
    for (int i = 1; i <= n; ++i)
        ComboBox1->addItem(depuis_1252(extrait(texte, i, ',')));
    ComboBox1->setCurrentIndex(0);
}

void TForm2::propose_valeur_cellule(int colonne, int ligne) {
    // The cell's own value comes first: "Valider" then changes nothing unless the operator picks
    // another item. A value the list does not hold (a port typed by hand) stays as typed.
    const QString valeur = depuis_1252(supprime_espaces(programme.tableau.cellule(colonne, ligne)));
    if (valeur.isEmpty()) return;
    const int i = ComboBox1->findText(valeur);
    if (i >= 0) {
        ComboBox1->setCurrentIndex(i);
        return;
    }
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->setEditText(valeur);
}

void TForm2::place_panneau_choix() {
    // Beside the cell being chosen, inside the window.
    const QModelIndex courant = stringgrid1->currentIndex();
    QPoint coin =
        stringgrid1->viewport()->mapTo(this, stringgrid1->visualRect(courant).bottomLeft());
    coin.ry() -= Panel_choix->height() + 30;
    coin.setX(qBound(0, coin.x(), width() - Panel_choix->width()));
    coin.setY(qBound(0, coin.y(), height() - Panel_choix->height()));
    Panel_choix->move(coin);
    Panel_choix->show();
    Panel_choix->raise();
}

void TForm2::stringgrid1DblClick() {
    const int c = stringgrid1->colonne_courante();
    const int r = stringgrid1->ligne_courante();
    if (c < 1 || r < 1) return;
    TTableau_multimetres& tableau = programme.tableau;
    const QByteArray titre = supprime_espaces(tableau.cellule(c, 0));
    Label_choix->setText(QStringLiteral("choix ") + depuis_1252(titre));
    const bool premiere_ligne = r % 2 == 1;

    if (titre == titre::actif && premiere_ligne) {
        if (active_instrument(programme, r, &rapport())) {
            stringgrid1->modele()->cellules_changees();
            Label_config->setText(depuis_1252(programme.config_com));
            enregistre_en_silence();
        }
    } else if (titre == titre::comx && premiere_ligne) {
        QStringList ports;
        for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts())
            ports << port.portName();
#if defined(Q_OS_WIN)
        for (int i = 1; i <= 9; ++i)
            if (!ports.contains(QStringLiteral("COM%1").arg(i)))
                ports << QStringLiteral("COM%1").arg(i);
#endif
        place_panneau_choix();
        remplit_choix(ports.join(QLatin1Char(',')));
        propose_valeur_cellule(c, r);
        compose_config_com();
    } else if (titre == titre::vitesse && premiere_ligne) {
        place_panneau_choix();
        remplit_choix(QStringLiteral("1200,2400,4800,9600,19200,38400,57600,115200"));
        propose_valeur_cellule(c, r);
        compose_config_com();
    } else if (titre == titre::separateur) {
        place_panneau_choix();
        remplit_choix(QStringLiteral("espace,tabulation,#,|"));
        propose_valeur_cellule(c, r);
        compose_config_com();
    } else if (titre == titre::couleur) {
        const TCouleur avant = couleur_cellule(tableau.cellule(c, r));
        const QColor initiale(rouge(avant), vert(avant), bleu(avant));
        QColorDialog ColorDialog1(initiale, this);
        ColorDialog1.setObjectName(QStringLiteral("ColorDialog1"));
        // A cancelled dialog still writes the cell back, in its clean form.
        const QColor choisie =
            ColorDialog1.exec() == QDialog::Accepted ? ColorDialog1.selectedColor() : initiale;
        stringgrid1->modele()->ecrit(c, r,
                                     QByteArray::number(choisie.red()) + ',' +
                                         QByteArray::number(choisie.green()) + ',' +
                                         QByteArray::number(choisie.blue()));
        enregistre_en_silence();
    }
    stringgrid1->viewport()->update();
    stringgrid1->verticalHeader()->viewport()->update();
}

void TForm2::Button_validerClick() {
    const QString choix = ComboBox1->currentText();
    if (!choix.isEmpty()) {
        const int c = stringgrid1->colonne_courante();
        const int r = stringgrid1->ligne_courante();
        if (c >= 1 && r >= 1) {
            stringgrid1->modele()->ecrit(c, r, vers_1252(choix));
            const QByteArray titre = supprime_espaces(programme.tableau.cellule(c, 0));
            if (titre == titre::comx || titre == titre::vitesse) compose_config_com();
            enregistre_en_silence();
        }
    }
    Panel_choix->hide();
}

void TForm2::Button_annulerClick() {
    Panel_choix->hide();
}

// ---- adding and removing instruments ----

void TForm2::Button_ajouter_multimetreClick() {
    const int source = programme.multimetre_actif.ligne;
    const int nouvelle = programme.tableau.ajoute_multimetre(source);
    programme.tableau_modifie = true;
    stringgrid1->modele()->tableau_recharge();
    stringgrid1->applique_largeurs();
    // The new instrument is the one the operator goes on describing.
    stringgrid1->fixe_cellule_courante(programme.tableau.colonne_par_titre(titre::multimetre),
                                       nouvelle);
    stringgrid1->scrollTo(stringgrid1->currentIndex());
    enregistre_en_silence();
}

void TForm2::Button_supprimer_multimetreClick() {
    TTableau_multimetres& tableau = programme.tableau;
    if (tableau.nb_multimetres() <= 1) {
        message(QStringLiteral("Le tableau garde toujours au moins un multimètre : le dernier ne "
                               "peut pas être supprimé."));
        return;
    }
    int r = stringgrid1->ligne_courante();
    if (r < 1) r = programme.multimetre_actif.ligne;
    const int premiere = r % 2 == 0 ? r - 1 : r;
    const QString nom = depuis_1252(
        supprime_espaces(tableau.cellule(tableau.colonne_par_titre(titre::multimetre), premiere)));
    const QString question =
        QStringLiteral("supprimer du tableau le multimètre n° %1%2 (ses deux lignes) ?")
            .arg((premiere + 1) / 2)
            .arg(nom.isEmpty() ? QString() : QStringLiteral(" « ") + nom + QStringLiteral(" »"));
    if (!confirme(question)) return;
    if (!tableau.supprime_multimetre(premiere)) return;
    // The rows below moved up: the marked instrument is found again where it now is.
    programme.multimetre_actif.ligne = 1;
    programme.tableau_modifie = true;
    stringgrid1->modele()->tableau_recharge();
    stringgrid1->applique_largeurs();
    actualise_multimetre();
    compose_config_com();
    stringgrid1->fixe_cellule_courante(tableau.colonne_par_titre(titre::actif),
                                       qMin(premiere, tableau.nb_lignes() - 2));
    enregistre_en_silence();
}
