// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

#include "acquisition/liste_lignes.h"
#include "acquisition/mesures.h"
#include "parametres/multimetre.h"
#include "parametres/reglages.h"
#include "parametres/tableau.h"
#include "util/regional.h"

// The decoded lines: the list that record files are made of (the main window's) and its mirror
// in the parameters window. They differ only by their first line after a link test.
// The two share their storage while they receive the same lines.
struct TLignes_decodees {
    TListe_lignes principales;
    TListe_lignes parametres;
    // Changes each time the lists are emptied: new lines belong to a new acquisition.
    quint64 generation = 0;

    TLignes_decodees() { efface(); }
    void ajoute(const QByteArray& ligne) {
        principales.append(ligne);
        parametres.append(ligne);
    }
    void efface() {
        principales.clear();
        parametres = principales;
        ++generation;
    }
};

// Where the record files stand: what was saved last and the periodic file of this acquisition.
struct TEtat_enregistrement {
    int nb_enreg_sauves = 0; // record rows written by the latest save
    bool sauvegarde_auto_en_cours = false;
    QString dernier_fichier_auto;
    // The decoded lines held by the latest record file written: their number and their
    // generation (TLignes_decodees::generation). -1: no file yet.
    qsizetype lignes_dans_fichier = -1;
    quint64 generation_fichier = 0;
};

// The journal of the running acquisition (acquisition/journal_acquisition.h).
class TJournal_acquisition;

// Everything an acquisition shares, owned by one object and handed by reference to the windows,
// the command-line runner and the core. Each test builds a fresh one.
struct TProgramme {
    TStock_mesures stock;
    TEtat_acquisition etat;
    TMultimetre multimetre_actif;
    TTableau_multimetres tableau;
    TReglages reglages;
    TLignes_decodees lignes;
    TEtat_enregistrement enregistrement;
    bool tableau_modifie = false;
    QByteArray config_com;
    QString dossier_reglages; // folder of "Probelog.prm" and of the table file

    // The clock the decoder reads; tests replace it to get exact time steps.
    std::function<QDateTime()> horloge = [] { return regional::maintenant(); };

    // Waits of the loops over sources that hand their text at once (tests), in milliseconds.
    std::function<void(int millisecondes)> attente;

    // The journal written as the points come; none in the tests of the core that do not ask
    // for one.
    std::shared_ptr<TJournal_acquisition> journal;

    // A port that fails during an acquisition is reopened every second until the instrument
    // comes back; false: the acquisition ends and is saved.
    bool reconnexion = true;

    TProgramme() { stock.alloue_initial(); }
};
