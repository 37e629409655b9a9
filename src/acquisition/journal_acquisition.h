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
//
// Rows that cannot be written (a full disk) stay in memory, in the decoded lines, and are tried
// again every second: the journal never falls behind without saying how many points it holds
// and how many are in memory only. A journal whose file or folder has gone (a USB stick pulled
// out) is started again, whole, in a fallback folder (dossiers_secours). The t0 button writes
// its instant at once (ligne_t0_journal), so a crash right after it keeps t0.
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
    // At every pass of a loop and once a second while no loop runs: writes the rows left in
    // memory (a second after a failure), syncs the rows written more than periode_synchro_ms
    // ago.
    void veille(const TProgramme& programme, TRapport& rapport);
    // t0 was marked: its line goes after the lines decoded so far, synced at once.
    void marque_t0(const TProgramme& programme, TRapport& rapport);
    // Tries now to write the rows left in memory, without waiting for the second. True when
    // none is left.
    bool rattrape(const TProgramme& programme, TRapport& rapport);
    // The whole acquisition written as a new journal in the first fallback folder that takes
    // it; the journal that could not be completed is removed (it holds a part of the same rows).
    // The new path, or empty when no folder took it.
    QString ecrit_en_secours(const TProgramme& programme, TRapport& rapport);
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

    // Record rows of the acquisition in the journal's file, and those in memory only.
    qsizetype points_journalises(const TProgramme& programme) const;
    qsizetype points_en_memoire(const TProgramme& programme) const;
    // Where the points are, with figures: "les 103 points sont dans le journal <path>" or
    // "71 points dans le journal <path>, 32 en mémoire seulement".
    QString texte_points(const TProgramme& programme) const;

    bool ouvert() const { return fichier.isOpen(); }
    const QString& chemin() const { return chemin_; }
    qsizetype nb_lignes() const { return nb_ecrites; }
    const QString& erreur() const { return erreur_; }

    static constexpr int periode_reprise_ms = 1000;

private:
    bool meme_acquisition(const TProgramme& programme) const;
    bool ouvre(const TProgramme& programme, const QString& dossier);
    bool ouvre_en_secours(const TProgramme& programme);
    bool reprend();
    bool disparu() const;
    void recommence_en_secours(const TProgramme& programme, TRapport& rapport);
    bool ecrit(const QByteArray& ligne);
    bool ecrit_en_attente(const TProgramme& programme);
    void signale(const TProgramme& programme, TRapport& rapport);
    void ecrit_suite(const TProgramme& programme, TRapport& rapport, bool sans_attendre);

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
    // The latest t0 line and the number of decoded lines in front of it; written once the
    // journal holds those lines.
    QByteArray ligne_t0;
    qsizetype position_t0 = -1;
    quint64 generation_t0 = 0;
    bool t0_ecrit = false;
};

// The line of the t0 button in a journal: "t0 (injection, UTC)<TAB>2024-05-01T12:00:03.250Z<TAB>",
// the same as the summary file's last line. The reading of a record file takes it out of the
// lines (lit_lignes_enregistrement): a record file never holds it.
QByteArray ligne_t0_journal(const QDateTime& t0);

// Where a journal goes when its folder cannot take it any more: "sauvegarde_auto" of the user's
// configuration folder, then of the temporary folder.
QStringList dossiers_secours();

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

// Journals of a folder, the oldest first. A t0 line is no point. `sauf` (the journal of the running
// acquisition) is left out.
QList<TJournal_trouve> journaux_interrompus(const QString& dossier, const QString& sauf = {});
// Those of the working folder's journal folder and of the fallback folders, the oldest first.
QList<TJournal_trouve> journaux_interrompus_partout(const QString& repertoire_travail,
                                                    const QString& sauf = {});

// "essai <header> interrompu le <date> à <time> : <n> points"
QString description_journal(const TJournal_trouve& journal);
