// SPDX-License-Identifier: GPL-3.0-or-later
#include "acquisition/diagnostic_decodage.h"

#include "acquisition/rapport.h"
#include "util/cp1252.h"

namespace {

// Long received lines are shown by their beginning.
QString apercu(const QString& ligne) {
    // simplified() trims the line and turns every run of whitespace, tabs and CR included, into
    // one space. A longer result is cut at 90 characters and gets an ellipsis.
    const QString t = ligne.simplified();
    return t.size() > 90 ? t.left(90) + QStringLiteral("…") : t;
}

QString separateur_lisible(char c) {
    if (c == ' ') return QStringLiteral("espace");
    if (c == '\t') return QStringLiteral("tabulation");
    // The cast through unsigned char makes a byte above 127 its Latin-1 character rather than a
    // negative value.
    return QString(QChar(static_cast<unsigned char>(c)));
}

// Characters an instrument's text holds besides printable ASCII.
bool caractere_de_texte(QChar c) {
    const char16_t u = c.unicode();
    // Only 0x20 to 0x7E count here. DEL and control codes go on to the list of accented and unit
    // signs.
    if (u >= 0x20 && u < 0x7F) return true;
    static const QString accentues = QStringLiteral("°µæéèêàâçùûôîïÉÈÀÇ²³±§");
    return accentues.contains(c);
}

} // namespace

bool TDiagnostic_decodage::illisible(const QString& ligne) {
    int n = 0, etrangers = 0;
    for (QChar c : ligne) {
        // Spaces are neither readable nor foreign, so padding does not dilute the ratio.
        if (c == QLatin1Char(' ')) continue;
        ++n;
        // With 9 non-space characters, 3 foreign ones give 9 >= 9, so the line is unreadable. A
        // line of spaces only has n = 0 and never is.
        if (!caractere_de_texte(c)) ++etrangers;
    }
    // Noise at a wrong speed is mostly bytes above 127 and control codes.
    return n > 0 && etrangers * 3 >= n;
}

void TDiagnostic_decodage::ligne_recue(const QString& ligne, const TMultimetre& m,
                                       const QDateTime& maintenant, TRapport& rapport) {
    // Blank lines neither start the clock nor count.
    if (ligne.trimmed().isEmpty()) return;
    // The clock starts at the first line after a reset. A point resets the whole object, so
    // nb_lignes is 0 again.
    if (nb_lignes == 0) depuis = maintenant;
    ++nb_lignes;
    if (illisible(ligne)) ++nb_illisibles;
    const QString repere = depuis_1252(m.repere[1]);
    // An empty marker would be found in every line, so lines are counted as holding it only when
    // one is set.
    if (!repere.isEmpty() && ligne.contains(repere)) {
        ++nb_avec_repere;
        exemple_repere = ligne;
        if (!m.exclusion.isEmpty() && ligne.contains(depuis_1252(m.exclusion))) ++nb_avec_exclusion;
    }
    // A line holding the time character is kept as the time example, any other as the plain
    // example. explique picks between them by the failing check.
    if (ligne.contains(m.car_hms))
        exemple_heure = ligne;
    else
        exemple = ligne;
    evalue(m, maintenant, rapport);
}

void TDiagnostic_decodage::note(TIssue issue, const QString& ligne, const TMultimetre& m,
                                const QDateTime& maintenant, TRapport& rapport,
                                const QString& absentes) {
    if (issue == TIssue::point) {
        // The usual path: nothing to count, nothing new to show.
        if (nb_lignes == 0 && affiche == absentes) return;
        *this = TDiagnostic_decodage();
        affiche = absentes;
        TDiagnostic diagnostic;
        // The label is hidden when every quantity was found. Otherwise it shows the missing ones.
        diagnostic.decodage_visible = !affiche.isEmpty();
        diagnostic.decodage = affiche;
        rapport.montre(diagnostic);
        return;
    }
    switch (issue) {
    case TIssue::sans_heure:
        ++nb_sans_heure;
        break;
    case TIssue::sans_repere:
        ++nb_sans_repere;
        break;
    case TIssue::exclue:
        ++nb_exclues;
        break;
    case TIssue::champ_vide:
        ++nb_champ_vide;
        exemple_repere = ligne;
        break;
    default:
        // rejetee, or any other issue, returns without evaluation, so it can neither raise nor
        // change the text.
        return; // a rejected line is told by the count of rejected lines
    }
    evalue(m, maintenant, rapport);
}

void TDiagnostic_decodage::evalue(const TMultimetre& m, const QDateTime& maintenant,
                                  TRapport& rapport) {
    // Either threshold is enough. For example, 3 lines whose first came 31 s ago are enough, and 8
    // lines within a second are too.
    const bool assez =
        nb_lignes >= nb_lignes_avant_alerte ||
        (nb_lignes > 0 && depuis.isValid() && depuis.secsTo(maintenant) >= secondes_avant_alerte);
    if (!assez) return;
    const QString texte = explique(m);
    // An unchanged text is not sent again.
    if (texte == affiche) return;
    affiche = texte;
    TDiagnostic diagnostic;
    diagnostic.decodage = affiche;
    diagnostic.decodage_visible = true;
    rapport.montre(diagnostic);
}

QString TDiagnostic_decodage::explique(const TMultimetre& m) const {
    const QString debut =
        QStringLiteral("Rien n'est décodé (%1 lignes reçues sans point) : ").arg(nb_lignes);
    // The checks are tried in order, and the first that holds is the one told. With 10 lines, 6
    // unreadable give 12 > 10 and the speed message. Five give 10 > 10, which fails, and the next
    // check is tried.
    if (nb_illisibles * 2 > nb_lignes)
        return debut +
               QStringLiteral("les caractères reçus sont illisibles (« %1 »). Vérifier la "
                              "vitesse : celle de la colonne « vitesse » doit être celle réglée "
                              "sur le multimètre.")
                   .arg(apercu(exemple.isEmpty() ? exemple_heure : exemple));
    const QString repere = depuis_1252(m.repere[1]);
    if (repere.isEmpty())
        return debut + QStringLiteral("la colonne « repère » de la grandeur 1 est vide.");
    if (nb_champ_vide > 0)
        return debut + QStringLiteral("dans la ligne du repère « %1 », le champ n° %2 séparé par "
                                      "« %3 » ne contient pas de nombre (colonnes « séparateur » "
                                      "et « occurence »). Ligne reçue : « %4 »")
                           .arg(repere)
                           .arg(m.occurence[1])
                           .arg(separateur_lisible(m.separateur[1]), apercu(exemple_repere));
    if (nb_avec_repere == 0)
        return debut + QStringLiteral("le repère de la grandeur 1 « %1 » n'est dans aucune ligne "
                                      "reçue (colonne « repère », majuscules comprises). Exemple "
                                      "de ligne reçue : « %2 »")
                           .arg(repere, apercu(exemple.isEmpty() ? exemple_heure : exemple));
    // This check is reached only with nb_avec_repere > 0. Equality then means every line holding
    // the marker also held the exclusion.
    if (nb_exclues > 0 || nb_avec_exclusion == nb_avec_repere)
        return debut + QStringLiteral("les lignes qui contiennent le repère « %1 » contiennent "
                                      "aussi le texte exclu « %2 » (colonne « repère », partie "
                                      "-{...}). Ligne reçue : « %3 »")
                           .arg(repere, depuis_1252(m.exclusion), apercu(exemple_repere));
    // This is the last case, when every earlier check passed. QString(n, c) repeats the time
    // character, so 2 and ':' give "::".
    return debut +
           QStringLiteral("aucune ligne d'heure reconnue. « rep hms » = « %1 » cherche une ligne "
                          "qui contient exactement %2 fois « %3 » ; une heure écrite hh:mm:ss "
                          "demande « :: », hh:mm demande « : ». Exemple de ligne reçue : « %4 »")
               .arg(QString(m.nb_hms[1], m.car_hms))
               .arg(m.nb_hms[1])
               .arg(QString(m.car_hms), apercu(exemple_heure.isEmpty() ? exemple : exemple_heure));
}
