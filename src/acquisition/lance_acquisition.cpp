// SPDX-License-Identifier: GPL-3.0-or-later
#include "acquisition/lance_acquisition.h"

#include <QTime>

#include "acquisition/boucle_caracteres.h"
#include "acquisition/boucle_lignes.h"
#include "acquisition/journal_acquisition.h"
#include "util/cp1252.h"
#include "util/instants.h"

bool lance_acquisition(TProgramme& programme, TRapport& rapport, TSource_lignes& lignes,
                       TSource_caracteres& caracteres) {
    // A diagnosis of an earlier run is no longer true.
    TDiagnostic diagnostic;
    diagnostic.decodage_visible = false;
    rapport.montre(diagnostic);
    bool change_de_mode = false;
    if (programme.reglages.lecture_csv != 0)
        boucle_lignes(programme, rapport, lignes);
    else if (boucle_caracteres(programme, rapport, caracteres)) {
        passe_en_lecture_csv(programme, rapport);
        change_de_mode = true;
    }
    // Every stop puts the journal on the disk.
    if (programme.journal) programme.journal->synchronise();
    return change_de_mode;
}

void passe_en_lecture_csv(TProgramme& programme, TRapport& rapport) {
    // The character mode's port holds RTS on; the line mode keeps it so that the instrument
    // goes on sending.
    programme.reglages.lecture_csv = 1;
    programme.reglages.rts = true;
    TMode_lecture mode;
    mode.par_chaine = true;
    mode.rts = true;
    rapport.montre(mode);
}

void attend(TProgramme& programme, int millisecondes) {
    if (programme.attente) programme.attente(millisecondes);
}

void decompte_bouton_go(const TProgramme& programme, TRapport& rapport, TDecompte_go& decompte) {
    const QDateTime& depart = programme.etat.heure_depart;
    const QByteArray& injection = programme.reglages.start_inject;
    // Once a count is over, nothing changes until a new start or a new injection text.
    if (depart == decompte.depart_fini && injection == decompte.texte_injection &&
        !decompte.legende.isEmpty())
        return;
    QString nouvelle;
    const qint64 e = depart.isValid() ? depart.msecsTo(programme.horloge()) : -1;
    if (e >= 0 && e <= 5000) {
        nouvelle = QTime(0, 0).addMSecs(int(6000 - e)).toString(QStringLiteral("hh:mm:ss"));
    } else {
        nouvelle = texte_reglage(injection);
        if (e > 5000 || !depart.isValid()) {
            decompte.depart_fini = depart;
            decompte.texte_injection = injection;
        }
    }
    if (nouvelle != decompte.legende) {
        decompte.legende = nouvelle;
        TCommandes commandes;
        commandes.legende_go = decompte.legende;
        rapport.montre(commandes);
    }
}

void marque_t0(TProgramme& programme, TRapport* rapport) {
    programme.etat.demo.compteur_demo = 0;
    const std::int32_t n = programme.stock.nb_mesures;
    programme.etat.indice_t0 = n;
    // The demonstration's rows run on its own clock, one second a point: its t0 is the latest
    // point's instant, so that the time since t0, the summary and the rows tell the same time.
    const TReglages& reglages = programme.reglages;
    const bool horloge_demo = reglages.mode_demo && reglages.lecture_csv == 0 && n >= 1 &&
                              programme.stock.point(n).instant != instants::aucun;
    programme.etat.heure_t0 = horloge_demo
                                  ? QDateTime::fromMSecsSinceEpoch(programme.stock.point(n).instant)
                                  : programme.horloge();
    if (!programme.journal) return;
    TRapport muet;
    programme.journal->marque_t0(programme, rapport ? *rapport : muet);
}

QString texte_reglage(const QByteArray& texte) {
    return depuis_fichier_texte(texte);
}

TBoucle_en_cours::TBoucle_en_cours(TProgramme& programme) : etat(programme.etat) {
    etat.boucle_active = true;
    etat.format.signe_decimal_fichier = programme.reglages.signe_decimal_fichier;
}

TBoucle_en_cours::~TBoucle_en_cours() {
    etat.boucle_active = false;
}
