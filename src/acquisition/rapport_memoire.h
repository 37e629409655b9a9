// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QStringList>
#include <functional>

#include "acquisition/rapport.h"
#include "util/journal.h"

// The text of a record's field, empty when none was shown.
inline QString texte_montre(const std::optional<QString>& champ) {
    return champ.value_or(QString());
}

// A report kept in memory: the latest of every record shown, the journal, the messages.
// The command-line runner and the tests use it where the windows would show things.
class TRapport_memoire : public TRapport {
public:
    void montre(const TValeurs_courantes& v) override { valeurs.prend(v); }
    void montre(const TResultats_traceur& r) override { resultats.prend(r); }
    void montre(const TAxes& a) override { axes.prend(a); }
    void montre(const TDiagnostic& d) override { diagnostic.prend(d); }
    void montre(const TLiaison& l) override { liaison.prend(l); }
    void montre(const TInstrument_affiche& i) override { instrument.prend(i); }
    void montre(const TCompteurs& c) override { compteurs.prend(c); }
    void montre(const TFichier_affiche& f) override { fichier.prend(f); }
    void montre(const TCommandes& c) override { commandes.prend(c); }
    void montre(const TMode_lecture& m) override { mode_lecture.prend(m); }

    void journal(const QString& ligne) override {
        le_journal.ecrit(ligne);
        tout_le_journal.append(ligne);
    }
    void ligne_decodee(const QByteArray&) override { ++nb_lignes_decodees; }
    void retrace() override { ++nb_retraces; }
    void traite_evenements() override {
        if (a_chaque_passage) a_chaque_passage();
    }
    void message(const QString& t) override { messages.append(t); }

    TValeurs_courantes valeurs;
    TResultats_traceur resultats;
    TAxes axes;
    TDiagnostic diagnostic;
    TLiaison liaison;
    TInstrument_affiche instrument;
    TCompteurs compteurs;
    TFichier_affiche fichier;
    TCommandes commandes;
    TMode_lecture mode_lecture;

    TJournal le_journal;
    QStringList tout_le_journal; // every journal line (tests look back further than 100)
    QStringList messages;
    int nb_lignes_decodees = 0;
    int nb_retraces = 0;
    // Called at every pass of a loop (tests mark t0 or stop from here).
    std::function<void()> a_chaque_passage;
};
