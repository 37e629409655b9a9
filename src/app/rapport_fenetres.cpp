// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/rapport_fenetres.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextDocument>
#include <QToolButton>
#include <algorithm>

#include "app/fenetre_principale.h"
#include "graphes/fenetre_graphes.h"
#include "parametres/fenetre/fenetre_parametres.h"
#include "util/cp1252.h"
#include "util/journal.h"

namespace {

// The shortest time between two redraws during a loop: about what a screen shows in a frame.
constexpr int periode_affichage_ms = 25;

} // namespace

TRapport_fenetres::TRapport_fenetres(QWidget* f1, std::function<void()> retrace)
    : form1(f1), retrace_courbes(std::move(retrace)) {
    // Single-shot: planifie arms it once, and its timeout shows the held-back lines and the
    // pending redraw through affiche_en_attente.
    minuteur.setSingleShot(true);
    QObject::connect(&minuteur, &QTimer::timeout, [this] { affiche_en_attente(); });
}

// Display is held back only when a loop callback is set and answers true; with no callback, every
// record shows at once.
bool TRapport_fenetres::retarde() const {
    return boucle_active && boucle_active();
}

void TRapport_fenetres::planifie() {
    // An armed timer already covers whatever arrived since, so it is not restarted; a steady
    // stream of lines still shows on schedule instead of pushing the deadline back on each line.
    if (minuteur.isActive()) return;
    // The wait is the frame period or twenty times the last redraw, whichever is longer: a 3 ms
    // redraw gives a 60 ms wait, a 1 ms redraw keeps 25 ms.
    minuteur.start(int(std::max<qint64>(periode_affichage_ms, 20 * duree_retrace_ms)));
}

void TRapport_fenetres::affiche_en_attente() {
    // Stopping first means a direct call (a message, a call outside a loop) cancels the queued
    // one, which would find nothing left.
    minuteur.stop();
    // -1 selects the decoded-line behaviour, capped by the memo's block count; the journal memos
    // get a line limit instead.
    ajoute_lignes(memos_decodees, decodees_en_attente, -1);
    ajoute_lignes(memos_journal, journal_en_attente, TJournal::nb_max_lignes);
    if (retrace_attendu) {
        retrace_attendu = false;
        QElapsedTimer chrono;
        chrono.start();
        if (retrace_courbes) retrace_courbes();
        // This measured duration sets planifie's next wait, so a slow plot slows its own pace.
        duree_retrace_ms = chrono.elapsed();
    }
}

void TRapport_fenetres::relie_principale(TForm1* f) {
    principale = f;
    // A null window unlinks both main-window memos too.
    relie_memos(f ? f->Memo1 : nullptr, f ? f->Memo2 : nullptr);
}

void TRapport_fenetres::relie_parametres(TForm2* f) {
    parametres = f;
    // Slot 1 of each memo pair is the parameters window's; slot 0 stays the main window's.
    memos_journal[1] = f ? f->Memo1 : nullptr;
    memos_decodees[1] = f ? f->Memo2 : nullptr;
}

void TRapport_fenetres::relie_graphes(TForm3* f) {
    graphes = f;
}

void TRapport_fenetres::relie_memos(QPlainTextEdit* journal, QPlainTextEdit* decodees) {
    memos_journal[0] = journal;
    memos_decodees[0] = decodees;
}

// ---- The records

void TRapport_fenetres::pose(QLabel* l, const std::optional<QString>& t) {
    // A missing label, an absent text or an unchanged text does nothing, so etiquette_changee
    // hears only of real changes, and only for labels in form1's window.
    if (!l || !t || l->text() == *t) return;
    l->setText(*t);
    if (etiquette_changee && l->window() == form1) etiquette_changee(l);
}

void TRapport_fenetres::pose(QLineEdit* e, const std::optional<QString>& t) {
    // The same text again changes nothing: the field is not repainted, its cursor stays.
    if (e && t && e->text() != *t) e->setText(*t);
}

void TRapport_fenetres::pose(QAbstractButton* b, const std::optional<QString>& t) {
    // Unlike labels and fields, a button's text is set even when it is already the same.
    if (b && t) b->setText(*t);
}

void TRapport_fenetres::colore(QWidget* w, const std::optional<TCouleur>& c) {
    if (!w || !c) return;
    QPalette p = w->palette();
    const QColor couleur(rouge(*c), vert(*c), bleu(*c));
    // A palette set again repaints the control and its children: only a new colour is set.
    if (p.color(QPalette::WindowText) == couleur && p.color(QPalette::ButtonText) == couleur &&
        p.color(QPalette::Text) == couleur)
        return;
    // Window text, button text and text all take the colour, so labels, check boxes and fields
    // alike show it.
    p.setColor(QPalette::WindowText, couleur);
    p.setColor(QPalette::ButtonText, couleur);
    p.setColor(QPalette::Text, couleur);
    w->setPalette(p);
}

void TRapport_fenetres::rend_visible(QWidget* w, const std::optional<bool>& v) {
    if (w && v) w->setVisible(*v);
}

void TRapport_fenetres::montre(const TValeurs_courantes& v) {
    TForm1* f = principale;
    if (!f) return;
    // When present, caches hides these five controls while true and shows them while false; when
    // absent, their visibility stays as it was.
    if (v.caches) {
        // The running values and the decoded lines, while a log is replayed.
        const std::array<QWidget*, 5> pendant_relecture = {
            f->Memo2, f->Label_val_grand1, f->Label_val_grand2, f->Label_zero, f->Label_hauteur};
        for (QWidget* w : pendant_relecture)
            rend_visible(w, !*v.caches);
    }
    // Quantities are numbered 1 and 2; index 0 of valeur is not shown.
    pose(f->Label_val_grand1, v.valeur[1]);
    pose(f->Label_val_grand2, v.valeur[2]);
    pose(f->Label_heure, v.heure);
    pose(f->Label_multiple_initial, v.multiple_initial);
    pose(f->Label_multiple_courant, v.multiple_courant);
}

void TRapport_fenetres::montre(const TResultats_traceur& r) {
    TForm1* f = principale;
    if (!f) return;
    pose(f->Label_zero, r.zero);
    pose(f->Label_hauteur, r.hauteur);
    pose(f->Label_bilan, r.bilan);
    // The tracing label and Label15 share the tracer's colour.
    colore(f->Label_tracage, r.couleur_tracage);
    colore(f->Label15, r.couleur_tracage);
    pose(f->Label_tracage, r.tracage);
}

void TRapport_fenetres::montre(const TAxes& a) {
    TForm1* f = principale;
    if (!f) return;
    // Slot 0 is left empty so that champs is indexed by the quantity number, as a.y is.
    const struct {
        QLineEdit *min, *max, *graduation;
        QLabel *min_lu, *max_lu;
    } champs[3] = {{},
                   {f->Edit_min_y1, f->Edit_max_y1, f->Edit_y1_graduation, f->Label_y1_min_lu,
                    f->Label_y1_max_lu},
                   {f->Edit_min_y2, f->Edit_max_y2, f->Edit_y2_graduation, f->Label_y2_min_lu,
                    f->Label_y2_max_lu}};
    for (int q = 1; q <= 2; ++q) {
        const TAxe& axe = a.y[size_t(q)];
        pose(champs[q].graduation, axe.graduation);
        pose(champs[q].max, axe.max);
        pose(champs[q].min, axe.min);
        pose(champs[q].max_lu, axe.max_lu);
        pose(champs[q].min_lu, axe.min_lu);
    }
}

void TRapport_fenetres::montre(const TDiagnostic& d) {
    TForm1* f = principale;
    if (!f) return;
    // Visibility and text are separate fields of the record: either may come without the other.
    rend_visible(f->Label_diagnostic, d.decodage_visible);
    pose(f->Label_diagnostic, d.decodage);
    // Label7 shows only when the intervals text is non-empty; an absent field leaves both its text
    // and its visibility alone.
    if (d.intervalles) {
        rend_visible(f->Label7, !d.intervalles->isEmpty());
        pose(f->Label7, d.intervalles);
    }
    if (d.dates_bloc) {
        pose(f->Label21, d.dates_bloc);
        // A block's dates also reveal Panel_message; nothing in this class hides it again.
        rend_visible(f->Panel_message, true);
    }
}

void TRapport_fenetres::montre(const TLiaison& l) {
    TForm1* f = principale;
    if (!f) return;
    pose(f->Label_liaison, l.attente);
    rend_visible(f->Label_liaison, l.visible);
}

void TRapport_fenetres::montre(const TInstrument_affiche& i) {
    // The parameters window gets the COM configuration even without a main window, which is why
    // this comes before the early return.
    if (TForm2* p = parametres) pose(p->Label_config, i.config_com);
    TForm1* f = principale;
    if (!f) return;
    pose(f->Label_multimetre, i.nom);
    pose(f->Label_config, i.config_com);
    // Label_grandeur1 takes its own colour; the other controls of quantity 1 take couleur[1]
    // below.
    colore(f->Label_grandeur1, i.couleur_grandeur1);
    pose(f->Label_grandeur1, i.grandeur[1]);
    pose(f->Label_grandeur2, i.grandeur[2]);
    pose(f->Label_grand1, i.titre_axe[1]);
    pose(f->Label_grand2, i.titre_axe[2]);
    // What shows each quantity in its colour.
    const std::array<QWidget*, 7> grandeur1 = {
        f->Label_grand1,          f->Label_hauteur,    f->Label_zero,
        f->CheckBox_af_integrale, f->Label_val_grand1, f->Label_multiple_initial,
        f->Label_multiple_courant};
    for (QWidget* w : grandeur1)
        colore(w, i.couleur[1]);
    const std::array<QWidget*, 3> grandeur2 = {f->Label_grand2, f->Label_grandeur2,
                                               f->Label_val_grand2};
    for (QWidget* w : grandeur2)
        colore(w, i.couleur[2]);
    colore(f->CheckBox_y2, i.couleur_case_y2);
    pose(f->CheckBox_y2, i.case_y2);
}

void TRapport_fenetres::montre(const TCompteurs& c) {
    // Each of the three windows is served on its own: a missing one only skips its labels.
    if (TForm2* p = parametres) {
        pose(p->Label_n, c.points_parametres);
        pose(p->Label_nlecture, c.lectures);
    }
    if (TForm3* g = graphes) pose(g->Label1, c.points_graphes);
    TForm1* f = principale;
    if (!f) return;
    pose(f->Label_n, c.points);
    pose(f->Label_rejets, c.rejets);
}

void TRapport_fenetres::montre(const TFichier_affiche& fichier) {
    TForm1* f = principale;
    if (!f) return;
    pose(f->Label22, fichier.nom);
    pose(f->Label11, fichier.sauvegarde);
    pose(f->Edit_Prefixe, fichier.prefixe);
}

void TRapport_fenetres::montre(const TCommandes& c) {
    TForm1* f = principale;
    if (!f) return;
    pose(f->Button_START, c.legende_start);
    pose(f->Button_go, c.legende_go);
    // The stop button's enabled state changes only when the record carries one.
    if (f->Button_stop && c.stop_actif) f->Button_stop->setEnabled(*c.stop_actif);
    rend_visible(f->SpeedButton_annuler_couleur, c.annuler_couleur_visible);
}

void TRapport_fenetres::montre(const TMode_lecture& m) {
    TForm2* p = parametres;
    if (!p) return;
    // A radio button's own handler follows the change (toggled), as after a click.
    if (p->RadioButton_par_chaine_CSV && m.par_chaine)
        p->RadioButton_par_chaine_CSV->setChecked(*m.par_chaine);
    // The RTS box is set only when the record carries a value.
    if (p->CheckBox_RTS && m.rts) p->CheckBox_RTS->setChecked(*m.rts);
}

void TRapport_fenetres::ajoute_lignes(const std::array<QPointer<QPlainTextEdit>, 2>& memos,
                                      QStringList& lignes, int max_lignes_journal) {
    // Nothing pending: no memo is touched.
    if (lignes.isEmpty()) return;
    for (QPlainTextEdit* m : memos) {
        if (!m) continue;
        // A non-negative limit selects the journal behaviour.
        if (max_lignes_journal >= 0) {
            // The journal memo is emptied once past its limit: line by line, as it came.
            for (const QString& ligne : lignes) {
                // The check runs before each append: with a limit of 100, a memo holding 101 lines
                // is cleared, then receives the line, and restarts from one line.
                if (m->blockCount() > max_lignes_journal) m->clear();
                m->appendPlainText(ligne);
            }
            continue;
        }
        // The block cap is set only when it differs; past 3000 lines the memo drops its oldest
        // lines itself.
        if (m->maximumBlockCount() != nb_lignes_affichees)
            m->setMaximumBlockCount(nb_lignes_affichees);
        // An empty line appended to an empty memo leaves it empty: so do the ones in front.
        qsizetype debut = 0;
        if (m->document()->isEmpty())
            while (debut < lignes.size() && lignes[debut].isEmpty())
                ++debut;
        // All the pending lines go in as one append joined by newlines, which gives one repaint
        // instead of one per line.
        if (debut < lignes.size()) m->appendPlainText(lignes.mid(debut).join(QLatin1Char('\n')));
    }
    // Cleared once every linked memo has had the lines; a missing memo simply misses them.
    lignes.clear();
}

void TRapport_fenetres::ligne_decodee(const QByteArray& ligne) {
    // Decoded lines arrive as CP-1252 bytes.
    decodees_en_attente.append(depuis_1252(ligne));
    // The memos keep the latest lines only.
    if (decodees_en_attente.size() > nb_lignes_affichees) decodees_en_attente.removeFirst();
    if (retarde())
        planifie();
    else
        affiche_en_attente();
}

void TRapport_fenetres::lignes_effacees() {
    // Lines still held back are dropped too; otherwise the next flush would bring them back after
    // the clear.
    decodees_en_attente.clear();
    for (QPlainTextEdit* m : memos_decodees)
        if (m) m->clear();
}

void TRapport_fenetres::journal(const QString& ligne) {
    journal_en_attente.append(ligne);
    if (retarde())
        planifie();
    else
        affiche_en_attente();
}

void TRapport_fenetres::point_ajoute(std::int32_t, const TMesure&) {
    // The point's number and measure are not passed on: the callback only hears that a point was
    // stored.
    if (point_graphes) point_graphes();
}

void TRapport_fenetres::retrace() {
    // A flag, not a call: several retrace calls before one flush give a single redraw.
    retrace_attendu = true;
    if (retarde())
        planifie();
    else
        affiche_en_attente();
}

void TRapport_fenetres::avertissement(const QString& texte) {
    // With no main window or no such label, the warning falls back to a message box.
    if (QLabel* l = principale ? principale->Label_echec_sauvegarde : nullptr) {
        l->setText(texte);
        l->setToolTip(texte);
        if (etiquette_changee) etiquette_changee(l);
        l->show();
    } else {
        message(texte);
    }
}

void TRapport_fenetres::message(const QString& texte) {
    // Held-back lines and the pending redraw show first, so the operator sees the state the
    // message speaks of.
    affiche_en_attente();
    if (retarde() && form1) {
        // Told from inside an acquisition's pass: the box opens once the pass is over, the
        // reading goes on behind it.
        QPointer<QWidget> fenetre = form1;
        QMetaObject::invokeMethod(
            form1,
            [fenetre, texte] {
                QMessageBox::information(fenetre, QStringLiteral("Probelog"), texte);
            },
            Qt::QueuedConnection);
        return;
    }
    // Outside a loop, or with no form1, the box is modal here and this call returns once it is
    // closed.
    QMessageBox::information(form1, QStringLiteral("Probelog"), texte);
}
