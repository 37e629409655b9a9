// SPDX-License-Identifier: GPL-3.0-or-later
#include "acquisition/journal_acquisition.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "acquisition/bilan.h"
#include "acquisition/fichier_enregistrement.h"
#include "acquisition/programme.h"
#include "acquisition/rapport.h"
#include "util/cp1252.h"
#include "util/ecriture_sure.h"
#include "util/nom_fichier.h"
#include "util/texte.h"

// The suffix that journaux_interrompus looks for; a name taken twice keeps " en_cours" and gets "
// (k)" before ".txt", which is the second pattern that function matches.
const QString fin_nom_journal = QStringLiteral(" en_cours.txt");

// A blank or whitespace-only working path, or one that is not an existing folder, falls back to
// the user's documents folder before dossier_enregistrement builds the journal folder from it.
QString dossier_journaux(const QString& repertoire_travail) {
    QString travail = repertoire_travail;
    if (travail.trimmed().isEmpty() || !QFileInfo(travail).isDir())
        travail = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return dossier_enregistrement(travail, true);
}

QString nom_journal(const QDateTime& debut, const QString& prefixe) {
    // The quoted 'H' is a literal H and '' a literal single quote, so a start at 14:05:09 gives
    // "14H05'09" after the date.
    QString nom = debut.toString(QStringLiteral("yyyy-MM-dd hh'H'mm''ss"));
    // The prefix is added only when there is one; the name made from it and the date goes through
    // nom_fichier_sur as a whole, suffix included.
    if (!prefixe.isEmpty()) nom += QLatin1Char(' ') + partie_tapee_du_nom(prefixe);
    return nom_fichier_sur(nom + fin_nom_journal);
}

namespace {

// The folder entry of a new file reaches the disk too: after a power cut the journal is found.
void synchronise_dossier(const QString& dossier) {
#ifndef Q_OS_WIN
    // A folder opened read-only gives a descriptor whose fsync writes the folder's entries; when
    // it cannot be opened the journal still works, without that sync.
    const int fd = ::open(QFile::encodeName(dossier).constData(), O_RDONLY);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
#else
    (void)dossier;
#endif
}

// Opened for appending, without a buffer of our own: each write goes to the operating system
// at once. On Windows the file goes through the C library so that its descriptor can be synced.
bool ouvre_en_ajout(QFile& fichier, const QString& chemin) {
#ifdef Q_OS_WIN
    // The _O_BINARY flag keeps the C library from turning each "\r\n" into "\r\r\n"; _O_APPEND
    // sends every write to the file's end.
    const int fd = _wopen(reinterpret_cast<const wchar_t*>(chemin.utf16()),
                          _O_WRONLY | _O_CREAT | _O_APPEND | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (fd < 0) return false;
    // With AutoCloseHandle the QFile closes the descriptor itself; only when QFile refuses it must
    // the descriptor be closed here, or it would leak.
    if (!fichier.open(fd, QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered,
                      QFileDevice::AutoCloseHandle)) {
        _close(fd);
        return false;
    }
    return true;
#else
    fichier.setFileName(chemin);
    // Unbuffered keeps QFile from holding bytes back, so a killed process loses no row that write
    // reported as written.
    return fichier.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered);
#endif
}

} // namespace

namespace {
// Lines in front of the first point: the header, plus the extra first line of a link test's list;
// 5 decoded lines beginning with that marker hold 3 points.
qsizetype lignes_avant_points(const QByteArray& premiere) {
    return premiere.startsWith(" listes d'enregistrements OK") ? 2 : 1;
}
} // namespace

// Syncs and closes, leaving the file on disk: only conclut removes a journal.
TJournal_acquisition::~TJournal_acquisition() {
    ferme();
}

// The instant goes in UTC with milliseconds, between the line's name and a closing tab.
QByteArray ligne_t0_journal(const QDateTime& t0) {
    return QByteArray(nom_ligne_t0_utc) + '\t' + t0.toUTC().toString(Qt::ISODateWithMs).toLatin1() +
           '\t';
}

// The configuration folder comes first and is skipped when Qt gives no path for it; the temporary
// folder is always last, so the list is never empty.
QStringList dossiers_secours() {
    QStringList dossiers;
    const QString configuration =
        QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    if (!configuration.isEmpty())
        dossiers << QDir::toNativeSeparators(
            QDir(configuration).filePath(QStringLiteral("sauvegarde_auto")));
    dossiers << QDir::toNativeSeparators(
        QDir(QDir::tempPath()).filePath(QStringLiteral("probelog sauvegarde_auto")));
    return dossiers;
}

// Creates the folder if needed, then a new file that no earlier journal uses; on failure erreur_
// holds the reason of the last attempt.
bool TJournal_acquisition::ouvre(const TProgramme& programme, const QString& dossier) {
    // The program's clock sets both the name's date-time and the prefix, so the two agree.
    const QDateTime debut = programme.horloge();
    if (!QFileInfo(dossier).isDir() && !QDir().mkpath(dossier)) {
        erreur_ = QStringLiteral("Impossible de créer <%1> : %2")
                      .arg(dossier, raison_echec_ecriture(dossier, QString()));
        return false;
    }
    // The date-time in front always: two tests with the same prefix never share a journal.
    TReglages sans_date = programme.reglages;
    // The date is taken out of the prefix because nom_journal already puts it in front; leaving it
    // would write it twice.
    sans_date.date_heure_nom = false;
    const QString prefixe = prefixe_fichier(sans_date, debut);
    // First the name with the prefix, then with the date alone, for a prefix the file system
    // refuses.
    for (const QString& p : {prefixe, QString()}) {
        const QString base = nom_journal(debut, p);
        QString nom = base;
        // An existing file is never appended to: "X en_cours.txt" becomes "X en_cours (2).txt",
        // then "(3)", chopped(4) removing ".txt".
        for (int k = 2; QFileInfo::exists(QDir(dossier).filePath(nom)); ++k)
            nom = base.chopped(4) + QStringLiteral(" (%1).txt").arg(k);
        const QString chemin = QDir(dossier).filePath(nom);
        if (ouvre_en_ajout(fichier, chemin)) {
            chemin_ = chemin;
            // The new file's entry is synced at once and the periodic sync timer starts from the
            // opening.
            synchronise_dossier(dossier);
            depuis_synchro.start();
            return true;
        }
        // A name the file system still refuses (one of its own rules): the date alone.
        erreur_ = QStringLiteral("Impossible de créer le fichier %1 : %2")
                      .arg(QDir::toNativeSeparators(chemin),
                           raison_echec_ecriture(dossier, fichier.errorString()));
    }
    return false;
}

bool TJournal_acquisition::ouvre_en_secours(const TProgramme& programme) {
    // The folder of the current journal, compared as cleaned text with each fallback folder.
    const QString dossier_actuel = QDir::cleanPath(QFileInfo(chemin_).absolutePath());
    // The fallback folder that already held the vanished journal is skipped, so a journal lost
    // there moves to the next one; with no current path none is skipped.
    for (const QString& dossier : dossiers_secours()) {
        // Paths compared as text: a folder that has gone has no canonical path.
        if (!chemin_.isEmpty() &&
            QDir::cleanPath(QFileInfo(QDir::fromNativeSeparators(dossier)).absoluteFilePath()) ==
                dossier_actuel)
            continue;
        if (ouvre(programme, dossier)) return true;
    }
    return false;
}

// On POSIX, when fstat works, the path must still lead to the same device and inode: a missing
// path or another file at it counts as gone. Elsewhere, a missing file or one shorter than the
// whole lines written counts as gone.
bool TJournal_acquisition::disparu() const {
    // The open file is compared with the path: a folder removed with its stick leaves a file
    // that takes every write and is on no disk.
#ifndef Q_OS_WIN
    struct stat ouvert, chemin;
    if (fichier.isOpen() && ::fstat(fichier.handle(), &ouvert) == 0) {
        if (::stat(QFile::encodeName(chemin_).constData(), &chemin) != 0) return true;
        return ouvert.st_dev != chemin.st_dev || ouvert.st_ino != chemin.st_ino;
    }
#endif
    const QFileInfo info(chemin_);
    return !info.exists() || info.size() < taille_sure;
}

// Reopens the same path for appending after a write failure; false when there is no path, the file
// has gone or it cannot be opened.
bool TJournal_acquisition::reprend() {
    if (chemin_.isEmpty()) return false;
    // A file that is no longer there is not created again: only the decoded lines hold it all.
    if (disparu() || !ouvre_en_ajout(fichier, chemin_)) return false;
    // A line cut by the failure goes: the journal holds whole lines only.
    if (fichier.size() != taille_sure && !fichier.resize(taille_sure)) {
        fichier.close();
        return false;
    }
    depuis_synchro.start();
    return true;
}

// Each failure restarts the one-second wait, but the report goes out once, until a recovery, a new
// acquisition or a move to a fallback folder clears erreur_signalee.
void TJournal_acquisition::signale(const TProgramme& programme, TRapport& rapport) {
    depuis_echec.start();
    if (erreur_signalee) return;
    erreur_signalee = true;
    rapport.journal(QStringLiteral("  ") + erreur_);
    rapport.avertissement(erreur_ + QStringLiteral(" ; ") + texte_points(programme) +
                          QStringLiteral(" ; l'acquisition continue, nouvel essai chaque seconde"));
}

// Appends one line with CR LF; taille_sure grows only by whole lines, so a 40-byte line adds 42
// and a cut line adds nothing.
bool TJournal_acquisition::ecrit(const QByteArray& ligne) {
    QByteArray octets = ligne;
    octets.append("\r\n", 2);
    const qint64 ecrits = fichier.write(octets);
    if (ecrits == octets.size()) {
        taille_sure += octets.size();
        a_synchroniser = true;
        return true;
    }
    // A short write may still carry no error: writing the remaining bytes either finishes the line
    // (30 of 42 written, then the last 12) or makes the system give its reason.
    QString raison = fichier.errorString();
    // A write cut short carries no reason: the rest, refused, gives the system's own.
    if (ecrits >= 0 && ecrits < octets.size() &&
        fichier.write(octets.constData() + ecrits, octets.size() - ecrits) ==
            octets.size() - ecrits) {
        taille_sure += octets.size();
        a_synchroniser = true;
        return true;
    }
    if (fichier.error() != QFileDevice::NoError) raison = fichier.errorString();
    // The cut row goes now: freeing space is allowed on a full disk, and a kill before the
    // next try leaves whole rows only.
    (void)fichier.resize(taille_sure);
    erreur_ = QStringLiteral("journal de l'acquisition <%1> : écriture impossible : %2")
                  .arg(QDir::toNativeSeparators(chemin_),
                       raison_echec_ecriture(QFileInfo(chemin_).absolutePath(), raison));
    return false;
}

// Writes the decoded lines after the nb_ecrites already in the file, slipping the t0 line in at
// its position; false at the first failed write, nb_ecrites staying on the line to try again.
bool TJournal_acquisition::ecrit_en_attente(const TProgramme& programme) {
    const TListe_lignes& lignes = programme.lignes.principales;
    for (;;) {
        // After the header at least: the journal opens like a record file.
        if (!t0_ecrit && position_t0 >= 0 &&
            std::max(position_t0, lignes_avant_points(premiere_ligne)) <= nb_ecrites) {
            if (!ecrit(ligne_t0)) return false;
            t0_ecrit = true;
            // The injection cannot be repeated: on the disk at once.
            synchronise();
            continue;
        }
        if (nb_ecrites >= lignes.size()) return true;
        if (!ecrit(lignes.at(nb_ecrites))) return false;
        ++nb_ecrites;
    }
}

// Same acquisition: same generation of decoded lines, same first line, no fewer lines than
// written, and a journal open or about to be created. Any other case starts a new journal.
bool TJournal_acquisition::meme_acquisition(const TProgramme& programme) const {
    const TListe_lignes& lignes = programme.lignes.principales;
    return (nouveau_depart || !chemin_.isEmpty()) && !lignes.isEmpty() &&
           programme.lignes.generation == generation && lignes.size() >= nb_ecrites &&
           lignes.first() == premiere_ligne;
}

// Counters reset to zero so the fallback journal gets every decoded line from the header; the
// point count is taken before, while nb_ecrites still describes the lost file.
void TJournal_acquisition::recommence_en_secours(const TProgramme& programme, TRapport& rapport) {
    const QString ancien = chemin_;
    fichier.close();
    const qsizetype points_avant = points_journalises(programme);
    nb_ecrites = 0;
    taille_sure = 0;
    t0_ecrit = false;
    // On failure the path is cleared and creation is pending again; signale starts the one-second
    // wait, and erreur_signalee is reset so this loss is reported even after an earlier report.
    if (!ouvre_en_secours(programme)) {
        // Nowhere to write: every row stays in memory, tried again in a second.
        chemin_.clear();
        nouveau_depart = true;
        erreur_ = QStringLiteral("le journal <%1> a disparu et aucun dossier de secours ne "
                                 "peut le recevoir (%2)")
                      .arg(QDir::toNativeSeparators(ancien), erreur_);
        erreur_signalee = false;
        signale(programme, rapport);
        rapport.dossier_disparu(QFileInfo(ancien).absolutePath());
        return;
    }
    const QString texte =
        QStringLiteral("le journal <%1> a disparu avec son dossier (%2 points) ; nouveau "
                       "journal avec tous les points : %3")
            .arg(QDir::toNativeSeparators(ancien))
            .arg(points_avant)
            .arg(QDir::toNativeSeparators(chemin_));
    rapport.journal(QStringLiteral("  ") + texte);
    rapport.avertissement(texte);
    rapport.dossier_disparu(QFileInfo(ancien).absolutePath());
}

// Creates the journal if pending, moves a vanished one to a fallback folder, reopens a closed one,
// writes the pending lines, announces a recovery, then syncs when periode_synchro_ms has passed.
// Within periode_reprise_ms of a failure nothing is retried unless sans_attendre.
void TJournal_acquisition::ecrit_suite(const TProgramme& programme, TRapport& rapport,
                                       bool sans_attendre) {
    const bool attendre =
        !sans_attendre && depuis_echec.isValid() && !depuis_echec.hasExpired(periode_reprise_ms);
    if (nouveau_depart) {
        // Not created yet: tried again a second after a failure.
        if (attendre) return;
        // The working folder's journal folder first; its error is kept before ouvre_en_secours
        // overwrites erreur_.
        if (!ouvre(programme, dossier_journaux(programme.reglages.repertoire_travail))) {
            const QString raison = erreur_;
            if (!ouvre_en_secours(programme)) {
                signale(programme, rapport);
                return;
            }
            // The operator must know where the points are kept.
            const QString texte = QStringLiteral("%1 ; journal de l'acquisition dans le dossier "
                                                 "de secours : %2")
                                      .arg(raison, QDir::toNativeSeparators(chemin_));
            rapport.journal(QStringLiteral("  ") + texte);
            rapport.avertissement(texte);
        }
        nouveau_depart = false;
    }
    if (fichier.isOpen() && disparu()) {
        recommence_en_secours(programme, rapport);
        if (!fichier.isOpen()) return;
    }
    if (!fichier.isOpen()) {
        if (attendre) return;
        if (!reprend()) {
            // A file that has gone restarts in a fallback folder; one still there but not
            // reopenable waits another second, with no new report.
            if (!QFileInfo::exists(chemin_) || disparu()) {
                recommence_en_secours(programme, rapport);
                if (!fichier.isOpen()) return;
            } else {
                depuis_echec.start();
                return;
            }
        }
    }
    if (!ecrit_en_attente(programme)) {
        // Closed after a failed write, so the next attempt goes through reprend, which drops the
        // cut row.
        fichier.close();
        signale(programme, rapport);
        return;
    }
    // The recovery is announced only after a failure was reported, with where the points now are.
    if (erreur_signalee && depuis_echec.isValid()) {
        depuis_echec.invalidate();
        erreur_signalee = false;
        const QString texte = QStringLiteral("journal de l'acquisition rétabli : %1 ; %2")
                                  .arg(QDir::toNativeSeparators(chemin_), texte_points(programme));
        rapport.journal(QStringLiteral("  ") + texte);
        rapport.avertissement(texte);
    }
    if (a_synchroniser && depuis_synchro.isValid() && depuis_synchro.hasExpired(periode_synchro_ms))
        synchronise();
}

// Does nothing during a replay or with no decoded line; a new acquisition closes the previous
// journal on disk, resets every counter and lets ecrit_suite create the new file.
void TJournal_acquisition::suit(const TProgramme& programme, TRapport& rapport) {
    const TListe_lignes& lignes = programme.lignes.principales;
    if (lignes.isEmpty() || programme.etat.relecture) return;
    if (!meme_acquisition(programme)) {
        ferme();
        chemin_.clear();
        nb_ecrites = 0;
        taille_sure = 0;
        erreur_signalee = false;
        depuis_echec.invalidate();
        generation = programme.lignes.generation;
        premiere_ligne = lignes.first();
        nouveau_depart = true;
        // A t0 marked before the first line of this acquisition belongs to it.
        if (generation_t0 != programme.lignes.generation) {
            position_t0 = -1;
            ligne_t0.clear();
        }
        t0_ecrit = false;
    }
    ecrit_suite(programme, rapport, false);
}

// Goes through ecrit_suite only when something is pending (rows, the t0 line, a journal to create,
// a vanished file); otherwise it only does the periodic sync.
void TJournal_acquisition::veille(const TProgramme& programme, TRapport& rapport) {
    if (!programme.etat.relecture && meme_acquisition(programme) &&
        (nb_ecrites < programme.lignes.principales.size() || (position_t0 >= 0 && !t0_ecrit) ||
         nouveau_depart || (fichier.isOpen() && disparu()))) {
        ecrit_suite(programme, rapport, false);
        return;
    }
    if (a_synchroniser && depuis_synchro.isValid() && depuis_synchro.hasExpired(periode_synchro_ms))
        synchronise();
}

// The t0 line goes after the lines decoded so far: 12 lines decoded puts it after the 12th. A
// later t0 replaces the line and position and is written again.
void TJournal_acquisition::marque_t0(const TProgramme& programme, TRapport& rapport) {
    if (programme.etat.relecture || !programme.etat.heure_t0.isValid()) return;
    ligne_t0 = ligne_t0_journal(programme.etat.heure_t0);
    position_t0 = programme.lignes.principales.size();
    generation_t0 = programme.lignes.generation;
    t0_ecrit = false;
    // Before the first line of an acquisition, the journal opens with it.
    if (programme.lignes.principales.isEmpty()) return;
    if (!meme_acquisition(programme)) {
        suit(programme, rapport);
        return;
    }
    ecrit_suite(programme, rapport, false);
}

// True also for another acquisition, which has nothing to catch up here.
bool TJournal_acquisition::rattrape(const TProgramme& programme, TRapport& rapport) {
    if (!meme_acquisition(programme)) return true;
    ecrit_suite(programme, rapport, true);
    return points_en_memoire(programme) == 0 && (position_t0 < 0 || t0_ecrit);
}

// The old path and counters are saved so that, when no fallback folder takes the whole
// acquisition, the first journal goes on as it was; the failed fallback file is removed, and the
// closed journal is reopened by reprend at the next attempt.
QString TJournal_acquisition::ecrit_en_secours(const TProgramme& programme, TRapport& rapport) {
    if (!meme_acquisition(programme)) return {};
    const QString ancien = chemin_;
    fichier.close();
    const qsizetype anciennes = nb_ecrites;
    const qint64 ancienne_taille = taille_sure;
    const bool ancien_t0 = t0_ecrit;
    nb_ecrites = 0;
    taille_sure = 0;
    t0_ecrit = false;
    if (ouvre_en_secours(programme) && ecrit_en_attente(programme)) {
        synchronise();
        // The old journal goes only when the new one is a different file, fully written and
        // synced.
        if (!ancien.isEmpty() && QDir::cleanPath(ancien) != QDir::cleanPath(chemin_))
            QFile::remove(ancien);
        nouveau_depart = false;
        rapport.journal(QStringLiteral("  journal de secours : ") +
                        QDir::toNativeSeparators(chemin_));
        return QDir::toNativeSeparators(chemin_);
    }
    // Nothing better: the first journal stays as it was.
    if (fichier.isOpen()) {
        const QString echec = chemin_;
        fichier.close();
        QFile::remove(echec);
    }
    chemin_ = ancien;
    nb_ecrites = anciennes;
    taille_sure = ancienne_taille;
    t0_ecrit = ancien_t0;
    return {};
}

// Zero while the journal is not created; otherwise lines written minus the header lines, never
// negative: 5 lines with one header give 4 points.
qsizetype TJournal_acquisition::points_journalises(const TProgramme& programme) const {
    if (!meme_acquisition(programme) || nouveau_depart) return 0;
    return std::max<qsizetype>(0, nb_ecrites - lignes_avant_points(premiere_ligne));
}

// Points decoded minus points in the journal: 104 lines with one header give 103, and with 71 in
// the journal, 32 are in memory only.
qsizetype TJournal_acquisition::points_en_memoire(const TProgramme& programme) const {
    const TListe_lignes& lignes = programme.lignes.principales;
    if (lignes.isEmpty()) return 0;
    const qsizetype points =
        std::max<qsizetype>(0, lignes.size() - lignes_avant_points(lignes.first()));
    return points - points_journalises(programme);
}

// Three texts: all in the journal, all in memory (nothing written, no file, or a file still to
// create), or split between the two.
QString TJournal_acquisition::texte_points(const TProgramme& programme) const {
    const qsizetype journalises = points_journalises(programme);
    const qsizetype en_memoire = points_en_memoire(programme);
    const QString chemin = QDir::toNativeSeparators(chemin_);
    if (en_memoire == 0)
        return QStringLiteral("les %1 points sont dans le journal %2").arg(journalises).arg(chemin);
    if (journalises == 0 || chemin.isEmpty() || nouveau_depart)
        return QStringLiteral("les %1 points sont en mémoire seulement").arg(en_memoire);
    return QStringLiteral("%1 points dans le journal %2, %3 en mémoire seulement")
        .arg(journalises)
        .arg(chemin)
        .arg(en_memoire);
}

// The flag and timer make veille and ecrit_suite wait another periode_synchro_ms before the next
// sync.
void TJournal_acquisition::synchronise() {
    if (!fichier.isOpen()) return;
    synchronise_fichier(fichier);
    a_synchroniser = false;
    depuis_synchro.start();
}

void TJournal_acquisition::ferme() {
    if (!fichier.isOpen()) return;
    synchronise();
    fichier.close();
}

// The record file counts as complete when its line count and generation match the decoded lines
// and it holds at least what the journal holds. Otherwise a journal with at least one point is
// synced and kept; a header alone is removed anyway.
bool TJournal_acquisition::conclut(const TProgramme& programme) {
    if (chemin_.isEmpty()) return false;
    const TEtat_enregistrement& e = programme.enregistrement;
    const bool tout_dans_le_fichier =
        e.lignes_dans_fichier >= 0 && e.generation_fichier == generation &&
        e.lignes_dans_fichier == programme.lignes.principales.size() &&
        e.lignes_dans_fichier >= nb_ecrites;
    // A journal of a header alone holds nothing to lose.
    if (!tout_dans_le_fichier && nb_ecrites > lignes_avant_points(premiere_ligne)) {
        synchronise();
        return false;
    }
    ferme();
    // When removal fails the path stays, so the journal is still known and false is returned.
    if (!QFile::remove(chemin_)) return false;
    chemin_.clear();
    nb_ecrites = 0;
    position_t0 = -1;
    ligne_t0.clear();
    t0_ecrit = false;
    return true;
}

// Every decoded line came from this file, so all count as written; taille_sure marks where the
// next write's truncation will cut.
void TJournal_acquisition::adopte(const TProgramme& programme, const QString& chemin,
                                  qint64 taille_entiere) {
    ferme();
    chemin_ = chemin;
    generation = programme.lignes.generation;
    premiere_ligne = programme.lignes.principales.value(0);
    nb_ecrites = programme.lignes.principales.size();
    taille_sure = taille_entiere;
    nouveau_depart = false;
    erreur_signalee = false;
    depuis_echec.invalidate();
    // The journal's own t0 line is in the file already.
    position_t0 = -1;
    ligne_t0.clear();
    t0_ecrit = false;
}

// QDir::Time lists the newest first; Reversed makes it the oldest first. Both name forms, plain
// and numbered, are matched; a file that cannot be read is listed with no points and no header.
QList<TJournal_trouve> journaux_interrompus(const QString& dossier, const QString& sauf) {
    QList<TJournal_trouve> trouves;
    const QDir d(dossier);
    const QFileInfoList fichiers = d.entryInfoList(
        {QStringLiteral("*") + fin_nom_journal, QStringLiteral("* en_cours (*).txt")}, QDir::Files,
        QDir::Time | QDir::Reversed);
    for (const QFileInfo& info : fichiers) {
        if (!sauf.isEmpty() && QFileInfo(sauf) == info) continue;
        TJournal_trouve j;
        j.chemin = QDir::toNativeSeparators(info.absoluteFilePath());
        j.modifie = info.lastModified();
        QFile f(info.absoluteFilePath());
        if (f.open(QIODevice::ReadOnly)) {
            const QByteArray contenu = f.readAll();
            // Rows end with CR LF; a row cut by the kill (no line end) is not counted.
            // Rows end with CR LF; a row cut by the kill (no line end) is not counted, nor is a
            // t0 line.
            const QByteArray t0 = QByteArray(nom_ligne_t0_utc) + '\t';
            // Counting only lines ended by CR LF and skipping t0 lines: "H, R1, t0, R2" ended plus
            // a cut "R3" gives 3 lines, so 2 points after the header.
            qsizetype nb_lignes = 0;
            for (qsizetype debut = 0, fin; (fin = contenu.indexOf("\r\n", debut)) >= 0;
                 debut = fin + 2)
                if (!QByteArrayView(contenu).sliced(debut, fin - debut).startsWith(t0)) ++nb_lignes;
            const qsizetype fin_entete = contenu.indexOf("\r\n");
            QByteArray entete = contenu.left(fin_entete < 0 ? contenu.size() : fin_entete);
            // One line is the header; a link test's list has one more before it, whose next line
            // is then taken as the header.
            qsizetype nb_points = nb_lignes - 1;
            // A link test's list begins with one more line before the header.
            if (entete.startsWith(" listes d'enregistrements OK")) {
                --nb_points;
                const qsizetype fin2 = contenu.indexOf("\r\n", fin_entete + 2);
                entete = contenu.mid(fin_entete + 2, fin2 < 0 ? -1 : fin2 - fin_entete - 2);
            }
            j.nb_points = std::max<qsizetype>(0, nb_points);
            // The header's first field, before its first tab, decoded from Windows-1252.
            j.entete = depuis_1252(entete.left(entete.indexOf('\t')));
        }
        trouves.append(j);
    }
    return trouves;
}

QList<TJournal_trouve> journaux_interrompus_partout(const QString& repertoire_travail,
                                                    const QString& sauf) {
    QList<TJournal_trouve> trouves;
    QList<QFileInfo> vus;
    // The journal folder first, then the fallback folders; folders that do not exist or that were
    // already seen, compared as QFileInfo, are skipped.
    for (const QString& dossier :
         QStringList{dossier_journaux(repertoire_travail)} + dossiers_secours()) {
        const QFileInfo info(dossier);
        if (!info.isDir() || vus.contains(info)) continue;
        vus.append(info);
        trouves += journaux_interrompus(dossier, sauf);
    }
    // stable_sort keeps each folder's order among journals changed at the same time.
    std::stable_sort(
        trouves.begin(), trouves.end(),
        [](const TJournal_trouve& a, const TJournal_trouve& b) { return a.modifie < b.modifie; });
    return trouves;
}

QString description_journal(const TJournal_trouve& journal) {
    // A journal whose header could not be read is named by its file name.
    const QString essai =
        journal.entete.isEmpty() ? QFileInfo(journal.chemin).fileName() : journal.entete;
    return QStringLiteral("essai « %1 » interrompu le %2 à %3 : %4 points")
        .arg(essai, journal.modifie.toString(QStringLiteral("dd/MM/yyyy")),
             journal.modifie.toString(QStringLiteral("hh:mm:ss")))
        .arg(journal.nb_points);
}
