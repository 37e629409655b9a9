// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QString>

struct TProgramme;
class TRapport;

// The journal of an acquisition: from its first decoded line, every decoded line (header, then
// each row as it is decoded) is appended to a file of the "sauvegarde_auto" folder, in the
// record-file form (Windows-1252, CR LF), so that a killed program, a crash or a power cut loses
// nothing already decoded. Each row goes to the operating system as soon as it is decoded; the
// file is synced to the disk at most every `periode_synchro_ms` and at every stop. The journal
// is removed only once the acquisition's record file has been written completely; otherwise it
// stays on disk and the next start offers it back.
class TJournal_acquisition {
public:
    static constexpr int periode_synchro_ms = 10000;

    TJournal_acquisition() = default;
    ~TJournal_acquisition();
    TJournal_acquisition(const TJournal_acquisition&) = delete;
    TJournal_acquisition& operator=(const TJournal_acquisition&) = delete;

    // A decoded line was appended: the lines not yet in the journal are written. The first
    // line of an acquisition (new decoded lines) opens a new journal; the journal of an earlier
    // acquisition whose lines were not all saved is closed and left on disk. A journal that
    // cannot be written is reported once and tried again a second later (a full disk that was
    // cleared): it then takes every line it missed. The acquisition goes on meanwhile.
    void suit(const TProgramme& programme, TRapport& rapport);
    // At every pass of a loop: syncs the rows written more than periode_synchro_ms ago.
    void veille();
    // Syncs now (end of an acquisition).
    void synchronise();
    // After a save: when the latest record file holds every decoded line, the journal is closed
    // and removed; otherwise it is synced and stays. True when it was removed.
    bool conclut(const TProgramme& programme);
    // Closes the journal and leaves it on disk.
    void ferme();
    // A journal left by an interrupted run, reloaded as the decoded lines: it becomes this
    // acquisition's journal, its first `taille_entiere` bytes holding those lines (a row cut
    // beyond them goes at the next write).
    void adopte(const TProgramme& programme, const QString& chemin, qint64 taille_entiere);

    bool ouvert() const { return fichier.isOpen(); }
    const QString& chemin() const { return chemin_; }
    qsizetype nb_lignes() const { return nb_ecrites; }
    const QString& erreur() const { return erreur_; }

    static constexpr int periode_reprise_ms = 1000;

private:
    bool ouvre(const TProgramme& programme);
    bool reprend();
    bool ecrit(const QByteArray& ligne);
    void signale(TRapport& rapport);

    QFile fichier;
    QString chemin_;
    QString erreur_;
    quint64 generation = 0;
    QByteArray premiere_ligne;
    qsizetype nb_ecrites = 0;
    qint64 taille_sure = 0; // bytes of the lines written whole
    bool a_synchroniser = false;
    bool nouveau_depart = false; // a new acquisition whose journal is not created yet
    QElapsedTimer depuis_echec;
    bool erreur_signalee = false;
    QElapsedTimer depuis_synchro;
};

// The folder where journals and periodic saves go: "sauvegarde_auto" of the working folder, or
// of the user's documents folder when no working folder is set.
QString dossier_journaux(const QString& repertoire_travail);

// "<yyyy-MM-dd hh'H'mm''ss> <prefix> en_cours.txt": the operator recognises the test. The
// prefix as typed; the name is made one that every system accepts (nom_fichier_sur).
QString nom_journal(const QDateTime& debut, const QString& prefixe);
// Journals end with this.
extern const QString fin_nom_journal;

// A journal left on disk by a run that did not end properly.
struct TJournal_trouve {
    QString chemin;
    QDateTime modifie;       // when its last row was written
    qsizetype nb_points = 0; // record rows it holds
    QString entete;          // its header line (prefix, instrument)
};

// Journals of a folder, the oldest first. `sauf` (the journal of the running acquisition) is
// left out.
QList<TJournal_trouve> journaux_interrompus(const QString& dossier, const QString& sauf = {});

// "essai <header> interrompu le <date> à <time> : <n> points"
QString description_journal(const TJournal_trouve& journal);
