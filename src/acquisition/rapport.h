// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include "acquisition/affichage.h"
#include "acquisition/mesures.h"
#include "util/texte.h"

// What the acquisition core tells the outside world. The windows show it; the command-line
// runner and the tests record it. What is shown goes as typed records (affichage.h): each
// window puts them into its own controls.
class TRapport {
public:
    virtual ~TRapport() = default;

    virtual void montre(const TValeurs_courantes& v) { (void)v; }
    virtual void montre(const TResultats_traceur& r) { (void)r; }
    virtual void montre(const TAxes& a) { (void)a; }
    virtual void montre(const TDiagnostic& d) { (void)d; }
    virtual void montre(const TLiaison& l) { (void)l; }
    virtual void montre(const TInstrument_affiche& i) { (void)i; }
    virtual void montre(const TCompteurs& c) { (void)c; }
    virtual void montre(const TFichier_affiche& f) { (void)f; }
    virtual void montre(const TCommandes& c) { (void)c; }
    virtual void montre(const TMode_lecture& m) { (void)m; }

    // A decoded line was appended to the lists (header or record row).
    virtual void ligne_decodee(const QByteArray& ligne) { (void)ligne; }
    // The decoded lines were cleared.
    virtual void lignes_effacees() {}
    // A raw line for the journal.
    virtual void journal(const QString& ligne) { (void)ligne; }
    // Point n was stored (the four-chart view takes it).
    virtual void point_ajoute(std::int32_t n, const TMesure& point) { (void)n, (void)point; }
    // The plot must be redrawn whole.
    virtual void retrace() {}
    // Lets the user interface process its pending events (nothing outside the windows).
    virtual void traite_evenements() {}
    // A plain message for the operator (an OK message box in the windows).
    virtual void message(const QString& texte) { (void)texte; }
    // A fault the operator must see that must not hold the acquisition up (the windows show it
    // in red instead of a box that waits for a click).
    virtual void avertissement(const QString& texte) { message(texte); }
    // The folder of the running test's files has gone (a USB stick pulled out): the windows let
    // the operator choose another one.
    virtual void dossier_disparu(const QString& dossier) { (void)dossier; }
    // An event of the link with the instrument (lost, back): the journal, and the error output
    // of a run without window.
    virtual void evenement_liaison(const QString& texte) { journal(QStringLiteral("  ") + texte); }
};
