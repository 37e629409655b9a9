// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/rapport_fenetres.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <algorithm>

#include "util/cp1252.h"
#include "util/journal.h"

namespace {

// The shortest time between two redraws during a loop: about what a screen shows in a frame.
constexpr int periode_affichage_ms = 25;

} // namespace

TRapport_fenetres::TRapport_fenetres(QWidget* f1, std::function<void()> retrace)
    : form1(f1), retrace_courbes(std::move(retrace)) {
    minuteur.setSingleShot(true);
    QObject::connect(&minuteur, &QTimer::timeout, [this] { affiche_en_attente(); });
}

bool TRapport_fenetres::retarde() const {
    return boucle_active && boucle_active();
}

void TRapport_fenetres::planifie() {
    if (minuteur.isActive()) return;
    minuteur.start(int(std::max<qint64>(periode_affichage_ms, 20 * duree_retrace_ms)));
}

void TRapport_fenetres::affiche_en_attente() {
    minuteur.stop();
    ajoute_lignes("Memo2", "Form2.Memo2", decodees_en_attente, -1);
    ajoute_lignes("Memo1", "Form2.Memo1", journal_en_attente, TJournal::nb_max_lignes);
    if (retrace_attendu) {
        retrace_attendu = false;
        QElapsedTimer chrono;
        chrono.start();
        if (retrace_courbes) retrace_courbes();
        duree_retrace_ms = chrono.elapsed();
    }
}

void TRapport_fenetres::relie_parametres(QWidget* f2) {
    form2 = f2;
    controles.clear();
}

QWidget* TRapport_fenetres::controle(const char* objet) {
    const QByteArray nom(objet);
    auto trouve = controles.constFind(nom);
    if (trouve != controles.cend() && !trouve.value().isNull()) return trouve.value();
    QWidget* fenetre = form1;
    QByteArray simple = nom;
    if (nom.startsWith("Form2.")) {
        fenetre = form2;
        simple = nom.mid(6);
    }
    QWidget* w = fenetre ? fenetre->findChild<QWidget*>(QString::fromLatin1(simple)) : nullptr;
    if (w) controles.insert(nom, w);
    return w;
}

void TRapport_fenetres::texte(const char* objet, const QString& t) {
    QWidget* w = controle(objet);
    if (auto* l = qobject_cast<QLabel*>(w)) {
        if (l->text() == t) return;
        l->setText(t);
        if (etiquette_changee && l->window() == form1) etiquette_changee(l);
    } else if (auto* e = qobject_cast<QLineEdit*>(w))
        e->setText(t);
    else if (auto* b = qobject_cast<QAbstractButton*>(w))
        b->setText(t);
    else if (auto* m = qobject_cast<QPlainTextEdit*>(w)) {
        // The lines held back came before this text.
        affiche_en_attente();
        m->setPlainText(t);
    }
}

void TRapport_fenetres::visible(const char* objet, bool v) {
    if (QWidget* w = controle(objet)) w->setVisible(v);
}

void TRapport_fenetres::actif(const char* objet, bool a) {
    if (QWidget* w = controle(objet)) w->setEnabled(a);
}

void TRapport_fenetres::coche(const char* objet, bool c) {
    // A radio button's own handler follows the change (toggled), as after a click.
    if (auto* b = qobject_cast<QAbstractButton*>(controle(objet))) b->setChecked(c);
}

void TRapport_fenetres::couleur_texte(const char* objet, TCouleur c) {
    if (QWidget* w = controle(objet)) {
        QPalette p = w->palette();
        const QColor couleur(rouge(c), vert(c), bleu(c));
        p.setColor(QPalette::WindowText, couleur);
        p.setColor(QPalette::ButtonText, couleur);
        p.setColor(QPalette::Text, couleur);
        w->setPalette(p);
    }
}

std::array<QPlainTextEdit*, 2> TRapport_fenetres::memos(const char* principal,
                                                        const char* parametres) {
    // Looked up through the cache of controls: the decoded lines arrive at every point.
    return {qobject_cast<QPlainTextEdit*>(controle(principal)),
            qobject_cast<QPlainTextEdit*>(controle(parametres))};
}

void TRapport_fenetres::ajoute_lignes(const char* principal, const char* parametres,
                                      QStringList& lignes, int max_lignes_journal) {
    if (lignes.isEmpty()) return;
    for (QPlainTextEdit* m : memos(principal, parametres)) {
        if (!m) continue;
        if (max_lignes_journal >= 0) {
            // The journal memo is emptied once past its limit: line by line, as it came.
            for (const QString& ligne : lignes) {
                if (m->blockCount() > max_lignes_journal) m->clear();
                m->appendPlainText(ligne);
            }
            continue;
        }
        if (m->maximumBlockCount() != nb_lignes_affichees)
            m->setMaximumBlockCount(nb_lignes_affichees);
        // An empty line appended to an empty memo leaves it empty: so do the ones in front.
        qsizetype debut = 0;
        if (m->document()->isEmpty())
            while (debut < lignes.size() && lignes[debut].isEmpty())
                ++debut;
        if (debut < lignes.size()) m->appendPlainText(lignes.mid(debut).join(QLatin1Char('\n')));
    }
    lignes.clear();
}

void TRapport_fenetres::ligne_decodee(const QByteArray& ligne) {
    decodees_en_attente.append(depuis_1252(ligne));
    // The memos keep the latest lines only.
    if (decodees_en_attente.size() > nb_lignes_affichees) decodees_en_attente.removeFirst();
    if (retarde())
        planifie();
    else
        affiche_en_attente();
}

void TRapport_fenetres::lignes_effacees() {
    decodees_en_attente.clear();
    for (QPlainTextEdit* m : memos("Memo2", "Form2.Memo2"))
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
    if (point_graphes) point_graphes();
}

void TRapport_fenetres::retrace() {
    retrace_attendu = true;
    if (retarde())
        planifie();
    else
        affiche_en_attente();
}

void TRapport_fenetres::avertissement(const QString& texte) {
    if (auto* l = qobject_cast<QLabel*>(controle("Label_echec_sauvegarde"))) {
        l->setText(texte);
        l->setToolTip(texte);
        if (etiquette_changee) etiquette_changee(l);
        l->show();
    } else {
        message(texte);
    }
}

void TRapport_fenetres::message(const QString& texte) {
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
    QMessageBox::information(form1, QStringLiteral("Probelog"), texte);
}
