// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

#include "acquisition/programme.h"
#include "acquisition/rapport.h"
#include "acquisition/sources.h"

class TLecteur_lignes;
class TLecteur_caracteres;
class TLecture_port;
class TReconnexion;

// One acquisition at a time, from the port of the active instrument, from the demonstration
// source or from an instrument's log being replayed. Nothing in it waits: it moves on the port's
// data-ready signal, on its timers (the demonstration's pace, the watch while nothing comes, the
// tries to reopen a lost port, the slices of a replay) and on the operator's commands. The window
// and the command-line runner drive it the same way; what it decodes goes to its report.
class TSession : public QObject {
    Q_OBJECT
public:
    enum class TEtat {
        repos,              // nothing runs: the port is let go
        test_liaison,       // "test COM": the instrument's records are read and shown
        ligne_de_base,      // an acquisition before t0
        tracage,            // an acquisition after t0
        attente_instrument, // the port failed: it is reopened every second
        relecture,          // an instrument's log is being replayed
    };

    // The watch while nothing comes: the journal's pending lines, the t0 button's count, the
    // operator's stop.
    static constexpr int periode_veille_ms = 250;

    TSession(TProgramme& programme, TRapport& rapport, QObject* parent = nullptr);
    ~TSession() override;

    // Opens the active instrument's port in the reading mode of the settings (no port in
    // demonstration) and reads until arrete(). False when the port could not be opened: the
    // operator was told why and nothing runs.
    bool demarre();
    bool teste_liaison();
    // Replays an instrument's log from its first line; the points are timed by its stamps.
    void rejoue(std::unique_ptr<TSource_lignes> source);
    // Ends what runs (the current record is not waited for) and lets the port go.
    void arrete();
    // "Close COM", "stop COM": the journal says so, then arrete().
    void ferme_com();

    TEtat etat() const;
    bool en_cours() const { return etat() != TEtat::repos; }

    // The demonstration's pace in milliseconds (-1: the settings', about one record a second,
    // or about a hundred in the fast demonstration).
    int pas_demo_ms = -1;

signals:
    // The state changed (t0 marked included).
    void etat_change(TSession::TEtat etat);
    // What ran has ended (asked, port lost, records this mode cannot read, end of a replay).
    void terminee();
    // Every beat of the watch while something runs.
    void veille();

private:
    bool lance(bool test);
    bool ouvre_et_lit();
    bool ouvre_lignes(const QString& config);
    bool ouvre_caracteres(const QString& config);
    // Opens the instrument's port for the line or character mode, with that mode's modem lines.
    bool ouvre_port(bool lignes);
    // A lost port will be opened again as ouvre_port opened it (unless the settings say not).
    void prepare_reconnexion(bool lignes);
    void sur_ligne(const QString& ligne);
    void sur_texte(const QString& texte, int nombre);
    void sur_pas_demo();
    void sur_perte(const QString& raison);
    void sur_essai_reconnexion();
    void sur_veille();
    void sur_tranche_relecture();
    void suite_caracteres(int suite);
    // Runs a pass, or queues it behind the pass that is running (a dialog opened from a pass
    // lets the port's events in: they wait for that pass to end instead of cutting into it).
    void execute(std::function<void()> pas);
    // Ends what runs; asked during a pass, it happens once the pass is over.
    void termine(const QString& raison = {});
    void termine_maintenant();
    void annonce_etat();

    TProgramme& programme;
    TRapport& rapport;
    std::unique_ptr<TLecture_port> lecture;
    std::unique_ptr<TLecteur_lignes> lecteur_lignes;
    std::unique_ptr<TLecteur_caracteres> lecteur_caracteres;
    std::unique_ptr<TReconnexion> reconnexion;
    std::unique_ptr<TSource_lignes> source_relecture;
    QTimer minuteur_demo, minuteur_veille, minuteur_reconnexion, minuteur_relecture;
    QList<std::function<void()>> passes_en_attente;
    bool en_passage = false;
    bool fin_demandee = false;
    QString raison_fin;
    bool actif = false;
    bool test = false;
    bool relit = false;
    int timeouts_com = 0;
    TEtat etat_annonce = TEtat::repos;
};
