// SPDX-License-Identifier: GPL-3.0-or-later
#include "acquisition/fichier_enregistrement.h"

#include <QDir>
#include <QFile>
#include <cmath>

#include "acquisition/bilan.h"
#include "util/cp1252.h"
#include "util/ecriture_sure.h"
#include "util/nom_fichier.h"
#include "util/texte.h"

QString prefixe_fichier(const TReglages& reglages, const QDateTime& maintenant) {
    // In demonstration mode the name never uses the typed prefix. Otherwise the prefix loses its
    // trailing spaces.
    QString prefixe = reglages.mode_demo ? QStringLiteral("demo")
                                         : depuis_1252(supprime_espaces_fin(reglages.prefixe));
    if (reglages.date_heure_nom) {
        // No character of this pattern is forbidden in file names.
        const QString date = maintenant.toString(QStringLiteral("yyyy-MM-dd hh'H'mm''ss"));
        // An empty prefix leaves the date and time alone.
        prefixe = prefixe.isEmpty() ? date : date + QLatin1Char(' ') + prefixe;
    }
    return prefixe;
}

qint64 ecart_lu(const TExtremes_affiches& extremes) {
    if (!est_nombre(extremes.max_lu) || !est_nombre(extremes.min_lu)) return 0;
    try {
        // nearbyint rounds halves to the even neighbour.
        const double ecart = std::nearbyint(en_reel(extremes.max_lu) - en_reel(extremes.min_lu));
        // The bound keeps the value inside qint64 before the conversion.
        if (!std::isfinite(ecart) || std::fabs(ecart) > 1e18) return 0;
        return qint64(ecart);
    } catch (const ErreurConversion&) {
        return 0;
    }
}

QString nom_fichier_enregistrement(const QString& prefixe, std::int32_t nb_mesures, qint64 ecart) {
    // The name is the typed part of the prefix, a space, the count of measures, "_enreg_", the
    // spread and "µS.txt". For 120 measures and a spread of 212, the tail is
    // "120_enreg_212µS.txt".
    return nom_fichier_sur(partie_tapee_du_nom(prefixe) + QLatin1Char(' ') +
                           QString::number(nb_mesures) + QStringLiteral("_enreg_") +
                           QString::number(ecart) + QStringLiteral("µS.txt"));
}

QString dossier_enregistrement(const QString& repertoire_travail, bool sauvegarde_auto) {
    const QString dossier = QDir::toNativeSeparators(repertoire_travail);
    // Manual saves go to the working folder itself, periodic ones to its "sauvegarde_auto"
    // subfolder.
    if (!sauvegarde_auto) return dossier;
    return avec_antislash(dossier) + QStringLiteral("sauvegarde_auto");
}

QString texte_lignes(const TLignes_decodees& lignes) {
    QString texte;
    // Each line is decoded from Windows-1252 and ended by '\n'. This is the clipboard's text.
    for (const QByteArray& ligne : lignes.principales) {
        texte += depuis_1252(ligne);
        texte += QLatin1Char('\n');
    }
    return texte;
}

TResultat_sauvegarde sauvegarde_lignes(TProgramme& programme, TRapport& rapport,
                                       const TExtremes_affiches& extremes) {
    TResultat_sauvegarde resultat;
    TEtat_enregistrement& enregistrement = programme.enregistrement;
    // When nothing new has come since the last save, the result stays empty and nothing is
    // written.
    if (programme.lignes.principales.size() - 1 == enregistrement.nb_enreg_sauves) return resultat;

    const QDateTime maintenant = programme.horloge();
    const QString prefixe = prefixe_fichier(programme.reglages, maintenant);
    // Without a prefix there is no name, so nothing is written and no error is given.
    if (prefixe.isEmpty()) return resultat;
    const int nb_lignes_sauvees = int(programme.lignes.parametres.size() - 1);

    const bool periodique = enregistrement.sauvegarde_auto_en_cours;
    QString dossier = dossier_enregistrement(programme.reglages.repertoire_travail, periodique);
    // One level only: the working folder itself must exist.
    if (!dossier.isEmpty() && !QDir(dossier).exists() && !QDir().mkdir(dossier)) {
        resultat.erreur = QStringLiteral("Impossible de créer <") + dossier + QLatin1Char('>');
        resultat.raison = raison_echec_ecriture(dossier, QString());
        if (!resultat.raison.isEmpty()) resultat.erreur += QStringLiteral(" : ") + resultat.raison;
        return resultat;
    }

    const QString nom =
        nom_fichier_enregistrement(prefixe, programme.stock.nb_mesures, ecart_lu(extremes));
    const QString chemin = avec_antislash(dossier) + nom;
    resultat.nom_fichier = nom;

    const TListe_lignes& lignes = programme.lignes.principales;
    // The file is written whole from the line views. A non-empty return is the text of the
    // failure.
    const QString echec = ecrit_fichier_entier(chemin, lignes.size(),
                                               [&lignes](qsizetype i) { return lignes.vue(i); });
    if (!echec.isEmpty()) {
        // Label22 keeps the name of the latest file that was written.
        resultat.raison = raison_echec_ecriture(dossier, echec);
        resultat.erreur =
            QStringLiteral("Impossible de créer le fichier %1 : %2").arg(chemin, resultat.raison);
        return resultat;
    }
    // The test's result beside it; a save that cannot write it is tried again whole.
    const QString chemin_bilan = chemin_fichier_bilan(chemin);
    // The result file and the calibration file are written after the record. If either fails, the
    // counters below stay as they were, and the next save writes all three again.
    if (!ecrit_fichier_bilan(chemin_bilan, programme)) {
        resultat.erreur = QStringLiteral("Impossible de créer le fichier %1").arg(chemin_bilan);
        return resultat;
    }
    if (!ecrit_etalonnage_utilise(chemin, programme)) {
        resultat.erreur = QStringLiteral("Impossible de créer le fichier %1")
                              .arg(chemin_fichier_etalonnage(chemin));
        return resultat;
    }
    // Counted only now that the file is whole: a failed save is tried again by the next one.
    enregistrement.nb_enreg_sauves = nb_lignes_sauvees;
    // These say which lines and which generation the file now holds.
    enregistrement.lignes_dans_fichier = programme.lignes.principales.size();
    enregistrement.generation_fichier = programme.lignes.generation;
    TFichier_affiche affiche;
    affiche.nom = nom;
    affiche.sauvegarde =
        QStringLiteral(" sauvegardé à ") + maintenant.toString(QStringLiteral("hh'H'mm"));
    rapport.montre(affiche);
    resultat.chemin = chemin;
    resultat.dossier = dossier;
    resultat.texte_presse_papier = texte_lignes(programme.lignes);

    if (periodique) {
        // Only the latest periodic file of the acquisition stays.
        const QString ancien = enregistrement.dernier_fichier_auto;
        // The previous periodic file and its two companions are removed. A file with the same path
        // was just overwritten and stays.
        if (!ancien.isEmpty() && ancien != chemin && QFile::exists(ancien)) {
            QFile::remove(ancien);
            QFile::remove(chemin_fichier_bilan(ancien));
            QFile::remove(chemin_fichier_etalonnage(ancien));
        }
        enregistrement.dernier_fichier_auto = chemin;
    } else {
        // Only a manual save asks for the editor to open.
        resultat.ouvrir_editeur = true;
    }
    return resultat;
}

TResultat_sauvegarde sauvegarde_periodique(TProgramme& programme, TRapport& rapport,
                                           const TExtremes_affiches& extremes) {
    // The flag is set only for the duration of this call. It selects the subfolder and the removal
    // of the previous periodic file.
    programme.enregistrement.sauvegarde_auto_en_cours = true;
    TResultat_sauvegarde resultat = sauvegarde_lignes(programme, rapport, extremes);
    programme.enregistrement.sauvegarde_auto_en_cours = false;
    return resultat;
}

QString texte_compte_rendu_sauvegarde(const TProgramme& programme, const QString& chemin) {
    // The count is the parameter lines less one, the same figure saved in nb_enreg_sauves.
    return QString::number(programme.lignes.parametres.size() - 1) +
           QStringLiteral(" enregistrements effectués dans \n") + chemin +
           QStringLiteral("\n  et dans le presse_papier");
}
