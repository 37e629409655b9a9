// SPDX-License-Identifier: GPL-3.0-or-later
#include "acquisition/journal_acquisition.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#ifdef Q_OS_WIN
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include "acquisition/fichier_enregistrement.h"
#include "acquisition/programme.h"
#include "acquisition/rapport.h"
#include "util/cp1252.h"
#include "util/ecriture_sure.h"
#include "util/nom_fichier.h"
#include "util/texte.h"

const QString fin_nom_journal = QStringLiteral(" en_cours.txt");

QString dossier_journaux(const QString& repertoire_travail) {
    QString travail = repertoire_travail;
    if (travail.trimmed().isEmpty() || !QFileInfo(travail).isDir())
        travail = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return dossier_enregistrement(travail, true);
}

QString nom_journal(const QDateTime& debut, const QString& prefixe) {
    QString nom = debut.toString(QStringLiteral("yyyy-MM-dd hh'H'mm''ss"));
    if (!prefixe.isEmpty()) nom += QLatin1Char(' ') + partie_tapee_du_nom(prefixe);
    return nom_fichier_sur(nom + fin_nom_journal);
}

namespace {

// The folder entry of a new file reaches the disk too: after a power cut the journal is found.
void synchronise_dossier(const QString& dossier) {
#ifndef Q_OS_WIN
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
    const int fd = _wopen(reinterpret_cast<const wchar_t*>(chemin.utf16()),
                          _O_WRONLY | _O_CREAT | _O_APPEND | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (fd < 0) return false;
    if (!fichier.open(fd, QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered,
                      QFileDevice::AutoCloseHandle)) {
        _close(fd);
        return false;
    }
    return true;
#else
    fichier.setFileName(chemin);
    return fichier.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered);
#endif
}

} // namespace

TJournal_acquisition::~TJournal_acquisition() {
    ferme();
}

bool TJournal_acquisition::ouvre(const TProgramme& programme) {
    const QDateTime debut = programme.horloge();
    const QString dossier = dossier_journaux(programme.reglages.repertoire_travail);
    if (!QFileInfo(dossier).isDir() && !QDir().mkpath(dossier)) {
        erreur_ = QStringLiteral("Impossible de créer <%1> : %2")
                      .arg(dossier, raison_echec_ecriture(dossier, QString()));
        return false;
    }
    // The date-time in front always: two tests with the same prefix never share a journal.
    TReglages sans_date = programme.reglages;
    sans_date.date_heure_nom = false;
    const QString prefixe = prefixe_fichier(sans_date, debut);
    for (const QString& p : {prefixe, QString()}) {
        const QString base = nom_journal(debut, p);
        QString nom = base;
        for (int k = 2; QFileInfo::exists(QDir(dossier).filePath(nom)); ++k)
            nom = base.chopped(4) + QStringLiteral(" (%1).txt").arg(k);
        const QString chemin = QDir(dossier).filePath(nom);
        if (ouvre_en_ajout(fichier, chemin)) {
            chemin_ = chemin;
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

bool TJournal_acquisition::reprend() {
    if (chemin_.isEmpty() ||
        (depuis_echec.isValid() && !depuis_echec.hasExpired(periode_reprise_ms)))
        return false;
    if (!ouvre_en_ajout(fichier, chemin_)) {
        depuis_echec.start();
        return false;
    }
    // A line cut by the failure goes: the journal holds whole lines only.
    if (fichier.size() != taille_sure && !fichier.resize(taille_sure)) {
        fichier.close();
        depuis_echec.start();
        return false;
    }
    depuis_synchro.start();
    return true;
}

void TJournal_acquisition::signale(TRapport& rapport) {
    depuis_echec.start();
    if (erreur_signalee) return;
    erreur_signalee = true;
    rapport.journal(QStringLiteral("  ") + erreur_);
    rapport.avertissement(erreur_ + QStringLiteral(" ; l'acquisition continue, nouvel essai "
                                                   "dans une seconde"));
}

bool TJournal_acquisition::ecrit(const QByteArray& ligne) {
    QByteArray octets = ligne;
    octets.append("\r\n", 2);
    if (fichier.write(octets) != octets.size()) {
        erreur_ = QStringLiteral("journal de l'acquisition <%1> : écriture impossible : %2")
                      .arg(QDir::toNativeSeparators(chemin_),
                           raison_echec_ecriture(QFileInfo(chemin_).absolutePath(),
                                                 fichier.errorString()));
        return false;
    }
    taille_sure += octets.size();
    a_synchroniser = true;
    return true;
}

void TJournal_acquisition::suit(const TProgramme& programme, TRapport& rapport) {
    const TListe_lignes& lignes = programme.lignes.principales;
    if (lignes.isEmpty() || programme.etat.relecture) return;
    const bool meme_acquisition = (nouveau_depart || !chemin_.isEmpty()) &&
                                  programme.lignes.generation == generation &&
                                  lignes.size() >= nb_ecrites && lignes.first() == premiere_ligne;
    if (!meme_acquisition) {
        ferme();
        chemin_.clear();
        nb_ecrites = 0;
        taille_sure = 0;
        erreur_signalee = false;
        depuis_echec.invalidate();
        generation = programme.lignes.generation;
        premiere_ligne = lignes.first();
        nouveau_depart = true;
    }
    if (nouveau_depart) {
        // Not created yet: tried again a second after a failure.
        if (depuis_echec.isValid() && !depuis_echec.hasExpired(periode_reprise_ms)) return;
        if (!ouvre(programme)) {
            signale(rapport);
            return;
        }
        nouveau_depart = false;
    }
    if (!fichier.isOpen() && !reprend()) return;
    while (nb_ecrites < lignes.size()) {
        if (!ecrit(lignes.at(nb_ecrites))) {
            fichier.close();
            signale(rapport);
            return;
        }
        ++nb_ecrites;
    }
    if (erreur_signalee && depuis_echec.isValid()) {
        depuis_echec.invalidate();
        erreur_signalee = false;
        rapport.journal(QStringLiteral("  journal de l'acquisition rétabli : ") +
                        QDir::toNativeSeparators(chemin_));
    }
    veille();
}

void TJournal_acquisition::veille() {
    if (a_synchroniser && depuis_synchro.isValid() && depuis_synchro.hasExpired(periode_synchro_ms))
        synchronise();
}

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

bool TJournal_acquisition::conclut(const TProgramme& programme) {
    if (chemin_.isEmpty()) return false;
    const TEtat_enregistrement& e = programme.enregistrement;
    const bool tout_dans_le_fichier =
        e.lignes_dans_fichier >= 0 && e.generation_fichier == generation &&
        e.lignes_dans_fichier == programme.lignes.principales.size() &&
        e.lignes_dans_fichier >= nb_ecrites;
    // A journal of a header alone holds nothing to lose.
    const qsizetype lignes_avant_points =
        premiere_ligne.startsWith(" listes d'enregistrements OK") ? 2 : 1;
    if (!tout_dans_le_fichier && nb_ecrites > lignes_avant_points) {
        synchronise();
        return false;
    }
    ferme();
    if (!QFile::remove(chemin_)) return false;
    chemin_.clear();
    nb_ecrites = 0;
    return true;
}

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
}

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
            const qsizetype nb_lignes = contenu.count("\r\n");
            const qsizetype fin_entete = contenu.indexOf("\r\n");
            QByteArray entete = contenu.left(fin_entete < 0 ? contenu.size() : fin_entete);
            qsizetype nb_points = nb_lignes - 1;
            // A link test's list begins with one more line before the header.
            if (entete.startsWith(" listes d'enregistrements OK")) {
                --nb_points;
                const qsizetype fin2 = contenu.indexOf("\r\n", fin_entete + 2);
                entete = contenu.mid(fin_entete + 2, fin2 < 0 ? -1 : fin2 - fin_entete - 2);
            }
            j.nb_points = std::max<qsizetype>(0, nb_points);
            j.entete = depuis_1252(entete.left(entete.indexOf('\t')));
        }
        trouves.append(j);
    }
    return trouves;
}

QString description_journal(const TJournal_trouve& journal) {
    const QString essai =
        journal.entete.isEmpty() ? QFileInfo(journal.chemin).fileName() : journal.entete;
    return QStringLiteral("essai « %1 » interrompu le %2 à %3 : %4 points")
        .arg(essai, journal.modifie.toString(QStringLiteral("dd/MM/yyyy")),
             journal.modifie.toString(QStringLiteral("hh:mm:ss")))
        .arg(journal.nb_points);
}
