// SPDX-License-Identifier: GPL-3.0-or-later
#include "acquisition/boucle_lignes.h"

#include "acquisition/decodeur.h"
#include "acquisition/journal_acquisition.h"
#include "acquisition/lance_acquisition.h"
#include "util/cp1252.h"
#include "util/texte.h"

namespace {

// An empty marker matches nothing.
bool contient(const QString& texte, const QString& motif) {
    return !motif.isEmpty() && texte.contains(motif);
}

// Control characters, tabs and line ends go; the 'µ' of the instrument's code page (230)
// becomes the Windows 'µ' (181).
QString nettoie(const QString& ligne) {
    QString propre = garde_car_min_w(17, ligne);
    remplace_car_w(QChar(230), QChar(181), propre);
    return propre;
}

} // namespace

// A block left in etat by an earlier loop is taken up again. Its line count is rebuilt from its
// ';' (e.g. "a;b;c" gives 3), so ajoute_au_bloc's limit keeps counting from there.
TLecteur_lignes::TLecteur_lignes(TProgramme& programme, TRapport& rapport)
    : programme(programme), etat(programme.etat), rapport(rapport), en_cours(programme) {
    etat.reprise = false;
    etat.arret = false;
    programme.tableau.actualise_multimetre(programme.multimetre_actif);
    etat.nb_lectures = 0;
    nb_lignes_bloc =
        etat.bloc_en_cours.isEmpty() ? 0 : int(etat.bloc_en_cours.count(QLatin1Char(';'))) + 1;
}

// Called while no line comes: it flushes the journal's pending lines and updates the t0 button's
// countdown.
void TLecteur_lignes::veille() {
    if (programme.journal) programme.journal->veille(programme, rapport);
    decompte_bouton_go(programme, rapport, legende_go);
}

// Each line is cleaned before the diagnostic sees it. It then goes to the CSV path when it holds
// ';' and to the plain path otherwise. Returns false once etat.arret is set, which ends
// boucle_lignes.
bool TLecteur_lignes::pas(QString ligne) {
    rapport.traite_evenements();
    decompte_bouton_go(programme, rapport, legende_go);
    ligne = nettoie(ligne);
    contexte.diagnostic.ligne_recue(ligne, programme.multimetre_actif, programme.horloge(),
                                    rapport);
    if (ligne.contains(QLatin1Char(';')))
        passe_csv(ligne);
    else
        passe_simple(ligne);
    TCompteurs compteurs;
    compteurs.lectures = QString::number(etat.nb_lectures);
    rapport.montre(compteurs);
    // The point this line stored is in the journal before anything else happens: a killed
    // program loses none.
    if (programme.journal) programme.journal->veille(programme, rapport);
    return !etat.arret;
}

void TLecteur_lignes::ajoute_au_bloc(const QString& ligne) {
    QString& bloc = etat.bloc_en_cours;
    // A block emptied elsewhere, as after a decode, restarts the count here, so an old count
    // cannot cut a new block.
    if (bloc.isEmpty()) nb_lignes_bloc = 0;
    // A block that would pass bloc_max_lignes lines or bloc_max_caracteres characters with this
    // line is dropped and journaled, and the line starts a new block. A stream that never sends
    // the closing line therefore cannot grow the block without bound.
    if (!bloc.isEmpty() && (nb_lignes_bloc >= bloc_max_lignes ||
                            bloc.size() + ligne.size() + 1 > bloc_max_caracteres)) {
        rapport.journal(QStringLiteral(" bloc coupé : %1 lignes (%2 caractères) sans fin de bloc, "
                                       "abandonnées")
                            .arg(nb_lignes_bloc)
                            .arg(bloc.size()));
        bloc.clear();
        nb_lignes_bloc = 0;
    }
    if (bloc.isEmpty())
        bloc = ligne;
    else
        bloc += QLatin1Char(';') + ligne;
    ++nb_lignes_bloc;
}

void TLecteur_lignes::decode(const QString& ligne) {
    try {
        decode_enregistrement(programme, rapport, TVariante_decodeur::lignes, ligne, contexte);
    } catch (const ErreurConversion& erreur) {
        // The decoder rejects bad numbers itself; anything that still escapes it costs one
        // line, never the acquisition.
        rapport.journal(QStringLiteral("ligne rejetée : ") + ligne);
        rapport.journal(QStringLiteral("  ") + erreur.message());
        // The rejection is counted over the whole acquisition, and the running total is shown.
        ++etat.nb_lignes_rejetees;
        TCompteurs compteurs;
        compteurs.rejets = QStringLiteral("lignes rejetées : %1").arg(etat.nb_lignes_rejetees);
        rapport.montre(compteurs);
    }
}

// An instrument that sends each record as several ';'-separated lines (WTW Multi 3430). The
// line comes cleaned from the loop.
void TLecteur_lignes::passe_csv(const QString& ligne) {
    const TReglages& reglages = programme.reglages;
    const TMultimetre& m = programme.multimetre_actif;
    rapport.journal(QString());
    rapport.journal(ligne);
    // Every line counts as a reading, even an empty one or one after a stop; a completed block
    // counts once more below.
    ++etat.nb_lectures;
    if (ligne.isEmpty() || etat.arret) return;

    const QString repere1 = depuis_1252(m.repere[1]);
    const QString repere2 = depuis_1252(m.repere[2]);
    const bool trois_sondes = reglages.ph_ox_3sondes;
    // The line holding the end marker closes the record: the cond_ph_ox setting with three probes,
    // otherwise quantity 1's marker. Any other line waits in the block.
    const QString marque_fin = trois_sondes ? texte_reglage(reglages.cond_ph_ox) : repere1;
    if (!contient(ligne, marque_fin)) {
        ajoute_au_bloc(ligne);
        return;
    }
    // The closing line is appended directly, outside ajoute_au_bloc's limits, so the record it
    // closes is never cut.
    etat.bloc_en_cours += QLatin1Char(';');
    etat.bloc_en_cours += ligne;
    const QString& bloc = etat.bloc_en_cours;
    rapport.journal(QStringLiteral("  ===>") + bloc);

    // The block is checked only after more than 3 stored points. When its time stamps differ
    // (controle_dates_bloc not 3), the operator is shown the dates and asked to set the end marker
    // to the last quantity the meter displays.
    if (programme.stock.nb_mesures > 3) {
        QString dates;
        if (controle_dates_bloc(bloc, dates) != 3) {
            TDiagnostic diagnostic;
            diagnostic.dates_bloc =
                QStringLiteral("-> mesures à dates différentes (dt=1pas)  n =") +
                QString::number(programme.stock.nb_mesures) + QStringLiteral("\n\n") + dates +
                QStringLiteral("\n\n") +
                QStringLiteral(" modifier dans les Paramètres la valeur [dernière "
                               "grandeur affichée sur l'écran du WTW] \n") +
                QStringLiteral(" actuellement   => ") + marque_fin +
                QStringLiteral(" parmi (pH, Ox, Cond) ....  click pour fermer "
                               "cette fenêtre");
            rapport.montre(diagnostic);
        }
    }

    const QString texte_ph = texte_reglage(reglages.texte_ph);
    const QString texte_ox = texte_reglage(reglages.texte_ox);
    // The block is cut once; a field before the first one reads as empty.
    champs_w(bloc, QLatin1Char(';'), champs);
    const int nb_champs = int(champs.size());
    // Reads field k, counted from 1, or an empty view outside 1..nb_champs, so a marker among the
    // first fields finds no value before it.
    auto champ = [&](int k) { return k >= 1 && k <= nb_champs ? champs.at(k - 1) : QStringView(); };
    auto contient_vue = [](QStringView texte, const QString& motif) {
        return !motif.isEmpty() && texte.contains(motif);
    };

    QStringView t_heure;
    QString t_1, t_2, t_ph, t_ox;
    // Each marker takes its neighbours. Quantity 1 takes the two fields before it (value, unit),
    // giving marker + value + ' ' + unit; quantity 2 takes the field before it, followed by its
    // marker; pH and oxygen take the field two before. The time is the last field with ':'. Later
    // matches overwrite earlier ones.
    for (int i = 1; i <= nb_champs; ++i) {
        const QStringView f = champs.at(i - 1);
        if (f.contains(QLatin1Char(':'))) t_heure = f;
        if (contient_vue(f, repere1)) {
            t_1 = repere1;
            t_1 += champ(i - 2);
            t_1 += QLatin1Char(' ');
            t_1 += champ(i - 1);
        }
        if (contient_vue(f, repere2)) {
            t_2 = champ(i - 1).toString();
            t_2 += QLatin1Char(' ');
            t_2 += repere2;
        }
        if (trois_sondes) {
            if (contient_vue(f, texte_ph))
                t_ph = texte_ph + QLatin1Char(' ') + champ(i - 2).toString();
            if (contient_vue(f, texte_ox))
                t_ox = texte_ox + QLatin1Char(' ') + champ(i - 2).toString() + QStringLiteral(" %");
        }
    }
    ++etat.nb_lectures;
    // The time is decoded as a line of its own before the values. The block is then emptied, so
    // the next line starts a new record.
    decode(t_heure.toString());
    QString groupe = t_1;
    groupe.reserve(t_1.size() + t_2.size() + t_ph.size() + t_ox.size() + 3);
    groupe += QLatin1Char(' ');
    groupe += t_2;
    groupe += QLatin1Char(' ');
    groupe += t_ph;
    groupe += QLatin1Char(' ');
    groupe += t_ox;
    rapport.journal(QStringLiteral("      =>") + groupe);
    rapport.journal(QStringLiteral("________________"));
    decode(groupe);
    etat.bloc_en_cours.clear();
    nb_lignes_bloc = 0;
}

// An instrument that sends a record as plain lines, one of which carries the time.
void TLecteur_lignes::passe_simple(QString ligne) {
    // An empty line, or any line after a stop, is dropped without counting as a reading.
    if (ligne.isEmpty() || etat.arret) return;
    rapport.journal(ligne);
    // Lines without a time, as contient_hms_w finds it, wait in the block; the line with one
    // closes the record.
    if (!contient_hms_w(ligne)) {
        ajoute_au_bloc(ligne);
        return;
    }
    // The line with the time closes the block and goes first.
    QString& bloc = etat.bloc_en_cours;
    bloc = ligne + QLatin1Char(';') + bloc;
    remplace_car_w(QChar(230), QChar(181), bloc);

    const TReglages& reglages = programme.reglages;
    const QString repere1 = depuis_1252(programme.multimetre_actif.repere[1]);
    const bool trois_sondes = reglages.ph_ox_3sondes;
    const QString texte_ph = trois_sondes ? texte_reglage(reglages.texte_ph) : QString();
    const QString texte_ox = trois_sondes ? texte_reglage(reglages.texte_ox) : QString();
    QString t_heure, t_1, t_ph, t_ox;
    const int nb_champs = int(bloc.count(QLatin1Char(';'))) + 1;
    // '$' is removed from each field. The time field is the one with exactly two ':'. Quantity 1
    // is the text before the first ',' of the marker's field, pH the second space-separated word,
    // and oxygen the second and third.
    for (int i = 1; i <= nb_champs; ++i) {
        QString f = extrait_w(bloc, i, QLatin1Char(';'));
        supprime_car_w(QLatin1Char('$'), f);
        if (f.count(QLatin1Char(':')) == 2) t_heure = f;
        if (contient(f, repere1)) t_1 = extrait_w(f, 1, QLatin1Char(','));
        if (trois_sondes) {
            if (contient(f, texte_ph))
                t_ph = texte_ph + QLatin1Char(' ') + extrait_w(f, 2, QLatin1Char(' '));
            if (contient(f, texte_ox))
                t_ox = texte_ox + QLatin1Char(' ') + extrait_w(f, 2, QLatin1Char(' ')) +
                       QLatin1Char(' ') + extrait_w(f, 3, QLatin1Char(' '));
        }
    }
    // The record's block is emptied before its two decodes, so the next line starts a fresh block
    // whatever the decoder does with these.
    bloc.clear();
    nb_lignes_bloc = 0;
    ++etat.nb_lectures;
    decode(t_heure);
    decode(t_1 + QLatin1Char(' ') + t_ph + QLatin1Char(' ') + t_ox);
}

// When the source has no more lines, pending events, the journal and the countdown are served once
// more before its reason is reported. A false pas (a stop) returns at once.
void boucle_lignes(TProgramme& programme, TRapport& rapport, TSource_lignes& source) {
    TLecteur_lignes lecteur(programme, rapport);
    for (;;) {
        QString ligne;
        if (!source.ligne_suivante(ligne)) {
            rapport.traite_evenements();
            lecteur.veille();
            signale_fin(rapport, source.raison_fin());
            return;
        }
        if (!lecteur.pas(std::move(ligne))) return;
    }
}

// An empty reason is a silent end: nothing is journaled or shown.
void signale_fin(TRapport& rapport, const QString& raison) {
    if (raison.isEmpty()) return;
    rapport.journal(QStringLiteral("  ") + raison);
    rapport.message(raison);
}

// Finds up to three time stamps with position_hms_w, each 19 characters ending two after that
// position, the start clamped at 0. With three stamps it returns 3 when all are equal, 2 when only
// the first two are, 1 when only the last two are, else 0; e.g. A, A, B gives 2 and A, B, B gives
// 1. The stamps also go to `dates`, one per line.
int controle_dates_bloc(const QString& bloc, QString& dates) {
    QStringView reste = bloc;
    QStringView d[3];
    for (QStringView& date : d) {
        const int c = position_hms_w(reste);
        if (c <= 0) break;
        // A stamp such as 26.09.2009 04:19:39 ends with the seconds, two characters after c.
        date = reste.mid(qMax(0, c - 17), 19);
        // The search resumes past the seconds, so the same stamp is not found again.
        reste = reste.mid(c + 2);
    }
    int r = 0;
    if (!d[0].isEmpty() && !d[1].isEmpty() && !d[2].isEmpty())
        r = d[0] == d[1] && d[1] == d[2] ? 3 : d[0] == d[1] ? 2 : d[1] == d[2] ? 1 : 0;
    dates.clear();
    dates.reserve(d[0].size() + d[1].size() + d[2].size() + 4);
    dates += d[0];
    dates += QStringLiteral(" \n");
    dates += d[1];
    dates += QStringLiteral(" \n");
    dates += d[2];
    // Fewer than three stamps: only two that differ are a mismatch. A block with one stamp
    // (each block of a single-probe meter) has nothing to compare.
    if (d[2].isEmpty()) r = d[1].isEmpty() || d[0] == d[1] ? 3 : 0;
    return r;
}

// Groups the digits in threes from the right with spaces, setting the sign aside so it is not
// counted. For example, 1234567 gets spaces inserted at 4 then 1, giving "1 234 567", and -1234
// gives "-1 234".
QString nombre_groupe(std::int32_t n) {
    QString chiffres = QString::number(n);
    const bool negatif = n < 0;
    if (negatif) chiffres.remove(0, 1);
    for (qsizetype i = chiffres.size() - 3; i > 0; i -= 3)
        chiffres.insert(i, QLatin1Char(' '));
    return negatif ? QLatin1Char('-') + chiffres : chiffres;
}

void rejoue_lignes(TProgramme& programme, TRapport& rapport, QStringList lignes) {
    TSource_lignes_relues source(std::move(lignes), programme.etat);
    rejoue(programme, rapport, source);
}

// Starts a replay: the store and the decoded lines are emptied and the view reset before the log's
// lines are decoded as if they were received.
void debut_relecture(TProgramme& programme, TRapport& rapport) {
    TEtat_acquisition& etat = programme.etat;
    etat.relecture = true;
    // Every line: the ones that hold no record (a log's preamble) are ignored by the decoder.
    etat.ligne_relecture = 0;
    programme.stock.nb_mesures = 0;
    programme.lignes.efface();
    rapport.lignes_effacees();
    etat.vue.premier_trace = 2;
    etat.vue.dernier_trace = 1;
    rapport.retrace();
    // The running values and the decoded lines stay hidden while a log is replayed.
    TValeurs_courantes valeurs;
    valeurs.caches = true;
    rapport.montre(valeurs);
}

// Ends a replay: the values are shown again, the axes fitted to the extremes seen while decoding,
// and the point count shown with grouped digits.
void fin_relecture(TProgramme& programme, TRapport& rapport) {
    TEtat_acquisition& etat = programme.etat;
    TValeurs_courantes valeurs;
    valeurs.caches = false;
    rapport.montre(valeurs);
    // The whole log is drawn to fit, as an opened file.
    if (programme.stock.nb_mesures > 0)
        ajuste_axes(programme.multimetre_actif, rapport, etat.resultats.min_lu1,
                    etat.resultats.max_lu1, etat.resultats.min_lu2, etat.resultats.max_lu2);
    const QString n = nombre_groupe(programme.stock.nb_mesures);
    TCompteurs compteurs;
    compteurs.points = QStringLiteral("n = ") + n;
    compteurs.points_parametres = n;
    rapport.montre(compteurs);
    etat.relecture = false;
    rapport.retrace();
    // The replayed acquisition can be saved like a live one.
    TCommandes commandes;
    commandes.stop_actif = true;
    rapport.montre(commandes);
}

// Replay order matters: debut_relecture empties what the loop refills, and fin_relecture runs
// however the loop returned, whether at the end of the lines or at a stop.
void rejoue(TProgramme& programme, TRapport& rapport, TSource_lignes& source) {
    debut_relecture(programme, rapport);
    boucle_lignes(programme, rapport, source);
    fin_relecture(programme, rapport);
}
