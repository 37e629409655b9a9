// SPDX-License-Identifier: GPL-3.0-or-later
#include "acquisition/boucle_caracteres.h"

#include "acquisition/decodeur.h"
#include "acquisition/demo.h"
#include "acquisition/journal_acquisition.h"
#include "acquisition/lance_acquisition.h"
#include "util/cp1252.h"
#include "util/texte.h"

namespace {

// An empty marker matches nothing, so a setting left empty (pH, oxygen, exclusion) neither picks
// nor excludes a field.
bool contient(const QString& texte, const QString& motif) {
    return !motif.isEmpty() && texte.contains(motif);
}

// Decodes one rebuilt line with the character variant. A conversion error that escapes the decoder
// costs only that line: it is journaled with its message, counted in nb_lignes_rejetees, and the
// new count is shown.
void decode(TProgramme& programme, TRapport& rapport, const QString& ligne,
            TContexte_decodage& contexte) {
    try {
        decode_enregistrement(programme, rapport, TVariante_decodeur::caracteres, ligne, contexte);
    } catch (const ErreurConversion& erreur) {
        rapport.journal(QStringLiteral("ligne rejetée : ") + ligne);
        rapport.journal(QStringLiteral("  ") + erreur.message());
        ++programme.etat.nb_lignes_rejetees;
        TCompteurs compteurs;
        compteurs.rejets =
            QStringLiteral("lignes rejetées : %1").arg(programme.etat.nb_lignes_rejetees);
        rapport.montre(compteurs);
    }
}

} // namespace

bool decrit_blocs_csv(const TMultimetre& m, const QString& texte) {
    const QString repere1 = depuis_1252(m.repere[1]);
    // Without a marker for quantity 1 no field can be recognised, so the records never count as
    // described.
    if (repere1.isEmpty()) return false;
    // The received lines that hold ';' make one block, as the line loop joins them.
    QString bloc;
    // The '|' are the received line ends, since pas turns CR into '|'. Lines without ';' are left
    // out of the block.
    for (const QString& ligne : texte.split(QLatin1Char('|'))) {
        if (!ligne.contains(QLatin1Char(';'))) continue;
        if (!bloc.isEmpty()) bloc += QLatin1Char(';');
        bloc += ligne.trimmed();
    }
    const QStringList champs = bloc.split(QLatin1Char(';'));
    const QChar separateur(static_cast<unsigned char>(m.separateur[1]));
    for (qsizetype i = 0; i < champs.size(); ++i) {
        if (!champs.at(i).contains(repere1)) continue;
        // The marker followed by the value and the unit before it: the line loop's regrouping.
        const QString groupe = repere1 + (i >= 2 ? champs.at(i - 2) : QString()) +
                               QLatin1Char(' ') + (i >= 1 ? champs.at(i - 1) : QString());
        const TNature_valeur nature =
            lit_valeur_champ(extrait_w(groupe, m.occurence[1], separateur)).nature;
        // "OFL" or "----" in the value's place still says the row fits the layout.
        if (nature != TNature_valeur::vide && nature != TNature_valeur::malformee) return true;
    }
    return false;
}

// Starts the acquisition's counters afresh (reprise, arret, nb_lectures) and gives the table the
// active instrument. The demonstration's instrument is applied before demo_en_cours is set.
TLecteur_caracteres::TLecteur_caracteres(TProgramme& programme, TRapport& rapport)
    : programme(programme), rapport(rapport), en_cours(programme),
      est_demo(programme.reglages.mode_demo) {
    TEtat_acquisition& etat = programme.etat;
    etat.reprise = false;
    etat.arret = false;
    programme.tableau.actualise_multimetre(programme.multimetre_actif);
    etat.nb_lectures = 0;
    if (est_demo) applique_demo(programme, &rapport);
    // Until the reading ends, however it ends, a new reading of the table keeps the
    // demonstration's description: the synthetic record stays decodable.
    etat.demo.demo_en_cours = est_demo;
}

// Runs however the loop is left, by return or by exception.
TLecteur_caracteres::~TLecteur_caracteres() {
    programme.etat.demo.demo_en_cours = false;
}

void TLecteur_caracteres::veille() {
    if (programme.journal) programme.journal->veille(programme, rapport);
    decompte_bouton_go(programme, rapport, legende_go);
}

// The counter advances before texte_demo is read, so each beat yields the next synthetic record.
TSuite_caracteres TLecteur_caracteres::pas_demo() {
    rapport.traite_evenements();
    ++programme.etat.demo.compteur_demo;
    return traite(texte_demo(programme));
}

TSuite_caracteres TLecteur_caracteres::pas(QString texte_recu, int nombre) {
    TEtat_acquisition& etat = programme.etat;
    rapport.traite_evenements();
    // Only a pass that received characters counts as a reading. A pass with nothing received still
    // runs traite, so the t0 countdown and etat.arret are still checked.
    if (nombre > 0) {
        ++etat.nb_lectures;
        rapport.journal(QString::number(nombre) + QStringLiteral(" caractères "));
        rapport.journal(texte_recu);
        // The replacements come before garde_car_min_w, which would otherwise drop the line ends.
        // CR becomes the '|' field separator, LF becomes a space, and the instrument's 'µ' (230)
        // becomes the Windows one (181).
        remplace_car_w(QChar(13), QLatin1Char('|'), texte_recu);
        remplace_car_w(QChar(10), QLatin1Char(' '), texte_recu);
        remplace_car_w(QChar(230), QChar(181), texte_recu);
        texte_recu = garde_car_min_w(30, texte_recu);
        rapport.journal(texte_recu);
    }
    return traite(std::move(texte_recu));
}

TSuite_caracteres TLecteur_caracteres::traite(QString texte_recu) {
    const TSuite_caracteres suite = decode_texte(std::move(texte_recu));
    // The point this pass stored is in the journal before anything else happens: a killed
    // program loses none.
    if (programme.journal) programme.journal->veille(programme, rapport);
    return suite;
}

TSuite_caracteres TLecteur_caracteres::decode_texte(QString texte_recu) {
    TEtat_acquisition& etat = programme.etat;
    decompte_bouton_go(programme, rapport, legende_go);

    // A ';' anywhere in the pass ends this mode. The demonstration never switches to the line
    // mode.
    if (texte_recu.contains(QLatin1Char(';'))) {
        if (!est_demo && decrit_blocs_csv(programme.multimetre_actif, texte_recu)) {
            // The instrument row describes these records: its reading mode takes over.
            rapport.journal(QStringLiteral("CSV détecté, lecture <par chaîne de caractères et "
                                           "CSV> et RTS activé"));
            return TSuite_caracteres::passe_aux_lignes;
        }
        rapport.journal(
            QStringLiteral("CSV détecté, changer l'option vers <par chaîne de caractères et CSV>"));
        rapport.message(QStringLiteral("CSV détecté, changer l'option vers <par chaîne de "
                                       "caractères et CSV> ET RTS activé!"));
        return TSuite_caracteres::fin;
    }

    // Fields 1 to m; the text after the last '|' is not a complete line yet.
    const TMultimetre& m = programme.multimetre_actif;
    const QString repere1 = depuis_1252(m.repere[1]);
    const QString exclusion = depuis_1252(m.exclusion);
    const QString texte_ph = texte_reglage(programme.reglages.texte_ph);
    const QString texte_ox = texte_reglage(programme.reglages.texte_ox);
    const int nb_champs = int(texte_recu.count(QLatin1Char('|')));
    bool heure_trouvee = false;
    QString t_1, t_ph, t_ox;
    // The clock is read once per pass, and only when a complete line came, so every field of the
    // pass is diagnosed with the same time.
    const QDateTime maintenant = nb_champs > 0 ? programme.horloge() : QDateTime();
    for (int i = 1; i <= nb_champs; ++i) {
        const QString champ = extrait_w(texte_recu, i, QLatin1Char('|'));
        contexte.diagnostic.ligne_recue(champ, m, maintenant, rapport);
        // The time is the first field with exactly nb_hms[1] of the row's time characters. Later
        // such fields in the same pass are ignored.
        if (!heure_trouvee && compte_car_w(m.car_hms, champ) == m.nb_hms[1]) {
            champ_heure = champ;
            heure_trouvee = true;
        }
        // Quantity 1 is the text before the first ',' of a field that holds the marker and not the
        // exclusion text. When several fields match, the last one wins, as for pH and oxygen.
        if (contient(champ, repere1) && !contient(champ, exclusion))
            t_1 = extrait_w(champ, 1, QLatin1Char(','));
        if (contient(champ, texte_ph))
            t_ph = texte_ph + QLatin1Char(' ') + extrait_w(champ, 2, QLatin1Char(' '));
        if (contient(champ, texte_ox))
            t_ox = texte_ox + QLatin1Char(' ') + extrait_w(champ, 2, QLatin1Char(' ')) +
                   QStringLiteral(" %");
    }
    const QString groupe = t_1 + QLatin1Char(' ') + t_ph + QLatin1Char(' ') + t_ox;
    // A line is decoded only once a time was received and no stop is pending. The quantity texts
    // are local, so those of a pass without a time are not carried to the next pass.
    if (!champ_heure.isEmpty() && !etat.arret) {
        rapport.journal(QStringLiteral("_heure =<") + champ_heure + QLatin1Char('>'));
        rapport.journal(QStringLiteral("_grand1=<") + groupe + QLatin1Char('>'));
        // The time reaches the decoder through the context, as Windows-1252 bytes. It is cleared
        // after the decode so it is used once.
        contexte.texte_heure = vers_1252(champ_heure);
        decode(programme, rapport, groupe, contexte);
        champ_heure.clear();
    }
    TCompteurs compteurs;
    compteurs.lectures = QString::number(etat.nb_lectures);
    rapport.montre(compteurs);
    return etat.arret ? TSuite_caracteres::fin : TSuite_caracteres::lecture;
}

// Each pass first waits through attend (10). A demonstration beat adds 960 unless demo_rapide is
// set, which paces the synthetic records.
bool boucle_caracteres(TProgramme& programme, TRapport& rapport, TSource_caracteres& source) {
    TLecteur_caracteres lecteur(programme, rapport);
    for (;;) {
        TSuite_caracteres suite;
        attend(programme, 10);
        if (lecteur.demo()) {
            suite = lecteur.pas_demo();
            if (!programme.reglages.demo_rapide) attend(programme, 960);
        } else {
            QString texte;
            int nombre = 0;
            // When the source ends the loop returns false; its reason, if it gives one, is
            // journaled and shown to the operator.
            if (!source.lit(texte, nombre)) {
                const QString raison = source.raison_fin();
                if (!raison.isEmpty()) {
                    rapport.journal(QStringLiteral("  ") + raison);
                    rapport.message(raison);
                }
                return false;
            }
            suite = lecteur.pas(std::move(texte), nombre);
        }
        if (suite == TSuite_caracteres::passe_aux_lignes) return true;
        if (suite == TSuite_caracteres::fin) return false;
    }
}
