// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>

#include "acquisition/rapport.h"

class QAbstractButton;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class TForm1;
class TForm2;
class TForm3;

// The report shown in the windows: each record goes to the controls of the main window, the
// parameters window and the four-chart window that show it. Journal lines go to both journal
// memos (emptied past 100 lines), decoded lines to both decoded-line memos.
// While an acquisition runs, the window shows no more than the screen can: the plot is redrawn at
// most once a frame (less often when a redraw of a long test costs more), the memos receive their
// lines in one go at the same pace. Otherwise, and whenever the acquisition ends or asks
// something of the operator, everything shows at once.
class TRapport_fenetres : public TRapport {
public:
    // `form1`: the parent of the messages, and where the controls still named by a string are.
    TRapport_fenetres(QWidget* form1, std::function<void()> retrace);
    // The windows whose controls show the records (once their controls are built); none of
    // them is needed.
    void relie_principale(TForm1* principale);
    void relie_parametres(TForm2* parametres);
    void relie_graphes(TForm3* graphes);
    // The journal and decoded-line memos of the main window.
    void relie_memos(QPlainTextEdit* journal, QPlainTextEdit* decodees);

    void montre(const TValeurs_courantes& v) override;
    void montre(const TResultats_traceur& r) override;
    void montre(const TAxes& a) override;
    void montre(const TDiagnostic& d) override;
    void montre(const TLiaison& l) override;
    void montre(const TInstrument_affiche& i) override;
    void montre(const TCompteurs& c) override;
    void montre(const TFichier_affiche& f) override;
    void montre(const TCommandes& c) override;
    void montre(const TMode_lecture& m) override;

    void ligne_decodee(const QByteArray& ligne) override;
    void lignes_effacees() override;
    void journal(const QString& ligne) override;
    void retrace() override;
    void message(const QString& texte) override;
    void avertissement(const QString& texte) override;
    void point_ajoute(std::int32_t n, const TMesure& point) override;

    // The four-chart view takes every stored point.
    std::function<void()> point_graphes;

    // The decoded-line memos show the latest lines only: the whole list is in the core and is
    // what the files are made of; a memo of millions of lines would slow the window down.
    static constexpr int nb_lignes_affichees = 3000;

    // The folder of the test's files has gone during the acquisition.
    std::function<void(const QString& dossier)> sur_dossier_disparu;
    void dossier_disparu(const QString& dossier) override {
        if (sur_dossier_disparu) sur_dossier_disparu(dossier);
    }

    // True while an acquisition or replay loop runs: only then is the display held back.
    std::function<bool()> boucle_active;
    // Called after a label of the main window got a new text (to keep it whole).
    std::function<void(QLabel*)> etiquette_changee;

    // Shows at once what is held back: the lines not yet in the memos, the pending redraw.
    void affiche_en_attente();

private:
    // A text, a colour, a visibility from a record, when it holds one and the control exists.
    void pose(QLabel* l, const std::optional<QString>& t);
    void pose(QLineEdit* e, const std::optional<QString>& t);
    void pose(QAbstractButton* b, const std::optional<QString>& t);
    static void colore(QWidget* w, const std::optional<TCouleur>& c);
    static void rend_visible(QWidget* w, const std::optional<bool>& v);

    QPointer<QWidget> form1;
    QPointer<TForm1> principale;
    QPointer<TForm2> parametres;
    QPointer<TForm3> graphes;
    // [0] the main window's, [1] the parameters window's.
    std::array<QPointer<QPlainTextEdit>, 2> memos_journal;
    std::array<QPointer<QPlainTextEdit>, 2> memos_decodees;
    std::function<void()> retrace_courbes;

    bool retarde() const;
    void planifie();
    void ajoute_lignes(const std::array<QPointer<QPlainTextEdit>, 2>& memos, QStringList& lignes,
                       int max_lignes_journal);
    QStringList decodees_en_attente;
    QStringList journal_en_attente;
    bool retrace_attendu = false;
    QTimer minuteur;
    // How long the latest redraw took: the next one waits twenty times as long at least.
    qint64 duree_retrace_ms = 0;
};
