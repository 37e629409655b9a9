// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QLabel;

#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>

#include "acquisition/rapport.h"

class QPlainTextEdit;

// The report shown in the windows: a control named "X" is the main window's, "Form2.X" the
// parameters window's. Journal lines go to both journal memos (emptied past 100 lines), decoded
// lines to both decoded-line memos.
// While an acquisition runs, the window shows no more than the screen can: the plot is redrawn at
// most once a frame (less often when a redraw of a long test costs more), the memos receive their
// lines in one go at the same pace. Otherwise, and whenever the acquisition ends or asks
// something of the operator, everything shows at once.
class TRapport_fenetres : public TRapport {
public:
    TRapport_fenetres(QWidget* form1, std::function<void()> retrace);
    void relie_parametres(QWidget* form2);

    void texte(const char* objet, const QString& texte) override;
    void visible(const char* objet, bool visible) override;
    void couleur_texte(const char* objet, TCouleur couleur) override;
    void actif(const char* objet, bool actif) override;
    void coche(const char* objet, bool coche) override;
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
    QWidget* controle(const char* objet);
    std::array<QPlainTextEdit*, 2> memos(const char* principal, const char* parametres);

    QPointer<QWidget> form1;
    QPointer<QWidget> form2;
    std::function<void()> retrace_courbes;
    QHash<QByteArray, QPointer<QWidget>> controles;

    bool retarde() const;
    void planifie();
    void ajoute_lignes(const char* principal, const char* parametres, QStringList& lignes,
                       int max_lignes_journal);
    QStringList decodees_en_attente;
    QStringList journal_en_attente;
    bool retrace_attendu = false;
    QTimer minuteur;
    // How long the latest redraw took: the next one waits twenty times as long at least.
    qint64 duree_retrace_ms = 0;
};
