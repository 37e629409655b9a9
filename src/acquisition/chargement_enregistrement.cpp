// SPDX-License-Identifier: GPL-3.0-or-later
#include "acquisition/chargement_enregistrement.h"

#include <QFile>
#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>

#include "acquisition/bilan.h"
#include "acquisition/decodeur.h"
#include "acquisition/traceur.h"
#include "util/cp1252.h"
#include "util/regional.h"
#include "util/texte.h"

const QByteArray ligne_liste_test_com = " listes d'enregistrements OK";

namespace {

// The decoded-line memos show the latest lines only (the whole list stays in the core).
constexpr int nb_lignes_montrees = 3000;
// Lines between two calls of the progress function.
constexpr int pas_progression = 16384;

// True when the bytes are valid UTF-8 holding at least one non-ASCII character. Stops at the
// first byte that cannot be UTF-8: a Windows-1252 record file ("heure-traçage" in its header)
// is told at once, without a pass over the whole file.
bool est_utf8_non_ascii(const QByteArray& octets) {
    const auto* p = reinterpret_cast<const unsigned char*>(octets.constData());
    const auto* fin = p + octets.size();
    bool non_ascii = false;
    while (p < fin) {
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        non_ascii = true;
        int suite = 0;
        if (c >= 0xC2 && c <= 0xDF)
            suite = 1;
        else if (c >= 0xE0 && c <= 0xEF)
            suite = 2;
        else if (c >= 0xF0 && c <= 0xF4)
            suite = 3;
        else
            return false;
        if (fin - p <= suite) return false;
        for (int k = 1; k <= suite; ++k)
            if ((p[k] & 0xC0) != 0x80) return false;
        p += suite + 1;
    }
    return non_ascii;
}

// Field bounds by tab as extrait_w finds them: every tab counts (empty fields keep their place),
// one tab is supposed in front and one at the end unless the line already has them there;
// spaces at both ends of a field are not part of it. Up to 8 fields; missing ones are empty.
struct TChamps {
    const char* debut[9] = {};
    const char* fin[9] = {};
};

void decoupe_champs(const char* d, const char* f, TChamps& champs) {
    for (int k = 1; k <= 8; ++k)
        champs.debut[k] = champs.fin[k] = d;
    if (d == f) return;
    if (*d == '\t') ++d;
    if (f > d && f[-1] == '\t') --f;
    for (int k = 1; k <= 8 && d <= f; ++k) {
        const char* tab = static_cast<const char*>(std::memchr(d, '\t', size_t(f - d)));
        const char* e = tab ? tab : f;
        const char* a = d;
        const char* b = e;
        while (a < b && *a == ' ')
            ++a;
        while (b > a && b[-1] == ' ')
            --b;
        champs.debut[k] = a;
        champs.fin[k] = b;
        if (!tab) break;
        d = tab + 1;
    }
}

// en_reel of a field. The plain forms the program writes ('-12.5', ' 512,000') are converted
// straight away; anything else goes through en_reel, which gives the same value for those. A
// field without any digit (empty: a point without a reading; "----" from an older file) is no
// reading: NaN, not 0.
double lit_nombre(const char* d, const char* f) {
    const size_t n = size_t(f - d);
    if (std::find_if(d, f, [](char c) { return c >= '0' && c <= '9'; }) == f)
        return std::numeric_limits<double>::quiet_NaN();
    char tampon[32];
    if (n < sizeof tampon && d[n - 1] >= '0' && d[n - 1] <= '9') {
        bool simple = true;
        int signes = 0;
        for (size_t i = 0; i < n && simple; ++i) {
            const char c = d[i];
            if (c >= '0' && c <= '9')
                tampon[i] = c;
            else if ((c == '.' || c == ',') && ++signes == 1)
                tampon[i] = '.';
            else if (c == '-' && i == 0)
                tampon[i] = c;
            else
                simple = false;
        }
        double v = 0;
        if (simple) {
            const auto r = std::from_chars(tampon, tampon + n, v);
            if (r.ec == std::errc() && r.ptr == tampon + n) return v;
        }
    }
    return en_reel(QByteArray::fromRawData(d, qsizetype(n)));
}

// "hh:mm:ss" (hours possibly beyond 24) in seconds; -1 when it is not that.
qint64 secondes_hms(const char* d, const char* f) {
    qint64 parties[3] = {0, 0, 0};
    int k = 0;
    bool chiffre = false;
    for (const char* p = d; p < f; ++p) {
        if (*p >= '0' && *p <= '9') {
            parties[k] = parties[k] * 10 + (*p - '0');
            chiffre = true;
            if (parties[k] > 10000000) return -1;
        } else if (*p == ':' && chiffre && k < 2) {
            ++k;
            chiffre = false;
        } else {
            return -1;
        }
    }
    if (k != 2 || !chiffre) return -1;
    return parties[0] * 3600 + parties[1] * 60 + parties[2];
}

// The time since t0 of a row: "hh:mm:ss", or "-hh:mm:ss" for a point stamped before t0.
bool lit_depuis_t0(const char* d, const char* f, qint64& secondes) {
    const bool negatif = d < f && *d == '-';
    secondes = secondes_hms(negatif ? d + 1 : d, f);
    if (secondes < 0) return false;
    if (negatif) secondes = -secondes;
    return true;
}

} // namespace

QList<QByteArray> decoupe_lignes(const QByteArray& brut) {
    const QByteArray contenu = est_utf8_non_ascii(brut) ? vers_1252(QString::fromUtf8(brut)) : brut;
    QList<QByteArray> lignes;
    lignes.reserve(contenu.size() / 48 + 1);
    const char* p = contenu.constData();
    const char* const fin = p + contenu.size();
    while (p < fin) {
        const char* lf = static_cast<const char*>(std::memchr(p, '\n', size_t(fin - p)));
        const char* e = lf ? lf : fin;
        // A lone CR ends a line too (a text list shows it so).
        const char* cr = static_cast<const char*>(std::memchr(p, '\r', size_t(e - p)));
        if (cr && cr + 1 < e) {
            lignes.append(QByteArray(p, cr - p));
            p = cr + 1;
            continue;
        }
        lignes.append(QByteArray(p, (cr ? cr : e) - p));
        p = lf ? lf + 1 : fin;
        if (!lf && cr) break;
    }
    return lignes;
}

int longueur_bloc(const QList<QByteArray>& lignes, const QByteArray& repere) {
    const int c = int(lignes.size());
    if (c < 2 || repere.isEmpty()) return 0;
    const auto contient = [&](int k) { return lignes.at(k).contains(repere); };
    int i = -1;
    for (int k = 1; k <= std::min(c - 1, 50); ++k)
        if (contient(k)) {
            i = k;
            break;
        }
    if (i < 0) return 0;
    const int dernier = std::min(c - 1, 100);
    int j = dernier + 1;
    for (int k = i + 1; k <= dernier; ++k)
        if (contient(k)) {
            j = k;
            break;
        }
    return j - i == 50 ? 0 : j - i;
}

struct TLecteur_enregistrement::TEtat {
    explicit TEtat(QList<QByteArray> lignes) : lignes(std::move(lignes)), heures(fuseau) {}

    // What is left once a step stopped the reading: nothing of the rows, the reason.
    void echoue(const QString& erreur) {
        resultat = TFichier_enregistrement();
        resultat.erreur = erreur;
        phase = TPhase::finie;
    }
    void prepare();
    void lit_rangees(qint64 nombre);
    void termine();

    enum class TPhase { preparation, rangees, finie };
    TPhase phase = TPhase::preparation;
    bool lu = false;
    QList<QByteArray> lignes;
    TFichier_enregistrement resultat;
    qsizetype c = 0;    // lines once the t0 lines and the blank end are left out
    int entete = 0;     // index of the header
    qsizetype k = 0;    // next line to read as a row
    std::int32_t n = 0; // rows read
    TChamps champs;
    // The rows' local times become instants with the time-zone rules of the PC, in order.
    instants::TFuseau fuseau;
    instants::TLecteur_heures heures;
    qint64 precedent = instants::aucun;
    qint64 t0_journal = instants::aucun;
    qsizetype lignes_avant_t0 = 0;
};

void TLecteur_enregistrement::TEtat::prepare() {
    // A journal's t0 line is no row: taken out, it gives t0 to the millisecond and the rows in
    // front of it. The latest one counts (t0 pressed again).
    const QByteArray nom_t0 = QByteArray(nom_ligne_t0_utc) + '\t';
    for (qsizetype i = 0; i < lignes.size();) {
        const QByteArray& ligne = lignes.at(i);
        if (ligne.isEmpty() || ligne.at(0) != 't' || !ligne.startsWith(nom_t0)) {
            ++i;
            continue;
        }
        const QDateTime t0 = QDateTime::fromString(
            QString::fromLatin1(ligne.mid(nom_t0.size()).split('\t').value(0)), Qt::ISODateWithMs);
        if (t0.isValid()) {
            t0_journal = t0.toMSecsSinceEpoch();
            lignes_avant_t0 = i;
        }
        lignes.removeAt(i);
    }
    // Blank lines left at the end by an editor are no points (they would be drawn at 0).
    while (!lignes.isEmpty() && lignes.last().trimmed().isEmpty())
        lignes.removeLast();
    c = lignes.size();
    if (c == 0) return echoue(QStringLiteral("le fichier est vide"));
    // A link test's file: the list's first line, then the header; neither is a point.
    entete = (c >= 1 && lignes.at(0) == ligne_liste_test_com) ? 1 : 0;
    resultat.ligne_entete = entete;
    if (c + TStock_mesures::pas_croissance > std::numeric_limits<std::int32_t>::max())
        return echoue(QStringLiteral("le fichier a trop de lignes"));

    TStock_mesures& stock = resultat.stock;
    stock.capacite_mesures = std::int32_t(c + TStock_mesures::pas_croissance);
    stock.mesures.assign(size_t(stock.capacite_mesures), TMesure{});
    k = entete + 1;
    phase = TPhase::rangees;
}

void TLecteur_enregistrement::TEtat::lit_rangees(qint64 nombre) {
    TStock_mesures& stock = resultat.stock;
    const qsizetype fin = std::min<qsizetype>(c, k + std::max<qint64>(nombre, 0));
    for (; k < fin; ++k) {
        const QByteArray& ligne = lignes.at(k);
        decoupe_champs(ligne.constData(), ligne.constData() + ligne.size(), champs);
        TMesure& point = stock.mesures[size_t(++n)];
        const QByteArrayView heure(champs.debut[1], champs.fin[1] - champs.debut[1]);
        point.fixe_heure(heure);
        point.instant = heures.lit(heure, precedent);
        if (point.instant != instants::aucun) precedent = point.instant;
        try {
            point.grandeur1 = lit_nombre(champs.debut[5], champs.fin[5]);
            point.grandeur2 = lit_nombre(champs.debut[6], champs.fin[6]);
            point.ph = lit_nombre(champs.debut[7], champs.fin[7]);
            point.ox = lit_nombre(champs.debut[8], champs.fin[8]);
        } catch (const ErreurConversion& erreur) {
            return echoue(QStringLiteral("ligne %1 : %2").arg(k + 1).arg(erreur.message()));
        }
        resultat.max_lu1 = std::max(resultat.max_lu1, point.grandeur1);
        resultat.min_lu1 = std::min(resultat.min_lu1, point.grandeur1);
        resultat.max_lu2 = std::max(resultat.max_lu2, point.grandeur2);
        resultat.min_lu2 = std::min(resultat.min_lu2, point.grandeur2);
        if (resultat.premier_point_tracage == 0 && champs.fin[4] > champs.debut[4]) {
            // t0 was marked: the time of this point minus its time since t0.
            resultat.premier_point_tracage = n;
            qint64 depuis_t0 = 0;
            if (lit_depuis_t0(champs.debut[4], champs.fin[4], depuis_t0) &&
                point.instant != instants::aucun) {
                resultat.depuis_t0_premier = depuis_t0;
                resultat.heure_t0 =
                    QDateTime::fromMSecsSinceEpoch(point.instant - depuis_t0 * 1000);
            }
        }
    }
    if (k >= c) termine();
}

void TLecteur_enregistrement::TEtat::termine() {
    const qsizetype nb_points = std::max<qsizetype>(0, c - 1 - entete);
    resultat.stock.nb_mesures = n;
    Q_ASSERT(n == nb_points);
    if (t0_journal != instants::aucun) {
        // The rows written before t0 was pressed are baseline; the next one traces.
        const std::int32_t suivant =
            std::int32_t(std::clamp<qsizetype>(lignes_avant_t0 - entete - 1, 0, n)) + 1;
        // Written when the button was pressed, to the millisecond: it is t0.
        if (resultat.premier_point_tracage == 0) resultat.premier_point_tracage = suivant;
        resultat.heure_t0 = QDateTime::fromMSecsSinceEpoch(t0_journal);
    }

    // The header: "<prefix>-heure-<instrument>\tn\theure...".
    if (entete < c) {
        const QString premier = extrait_w(depuis_1252(lignes.at(entete)), 1, QLatin1Char('\t'));
        // "-heure-" parts the prefix from the instrument, so a prefix or an instrument name
        // holding a '-' ("Forage-2", "WTW-340i") comes back whole. A header without it: the
        // text in front of the first '-', and the third '-' field.
        const qsizetype heure = premier.indexOf(QLatin1String("-heure-"));
        if (heure >= 0) {
            resultat.prefixe = vers_1252(premier.left(heure));
            resultat.nom_multimetre = vers_1252(premier.mid(heure + 7));
            resultat.prefixe_lu = true;
        } else {
            resultat.nom_multimetre = vers_1252(extrait_w(premier, 3, QLatin1Char('-')));
            const qsizetype tiret = lignes.at(entete).indexOf('-');
            resultat.prefixe_lu = tiret >= 0;
            if (tiret >= 0) resultat.prefixe = lignes.at(entete).left(tiret);
        }
        const QList<QByteArray> colonnes = lignes.at(entete).split('\t');
        const QByteArray colonne5 = colonnes.value(4);
        const qsizetype ouvre = colonne5.indexOf('['), ferme = colonne5.lastIndexOf(']');
        if (ouvre >= 0 && ferme > ouvre)
            resultat.unite_entete = colonne5.mid(ouvre + 1, ferme - ouvre - 1);
    }

    TLignes_decodees& decodees = resultat.lignes;
    if (nb_points == 0 && entete < c) {
        // No row: the header goes, the first new point writes a fresh one (a file holds one).
        lignes.removeAt(entete);
    }
    decodees.principales = std::move(lignes);
    // The mirror leaves out a link test's first line; otherwise both lists share one storage,
    // as during an acquisition.
    decodees.parametres = decodees.principales;
    if (entete == 1) decodees.parametres.removeFirst();
    phase = TPhase::finie;
    lu = true;
}

TLecteur_enregistrement::TLecteur_enregistrement(QList<QByteArray> lignes)
    : etat(std::make_unique<TEtat>(std::move(lignes))) {}

TLecteur_enregistrement::~TLecteur_enregistrement() = default;

bool TLecteur_enregistrement::avance(qint64 nb_lignes) {
    switch (etat->phase) {
    case TEtat::TPhase::preparation:
        etat->prepare();
        break;
    case TEtat::TPhase::rangees:
        etat->lit_rangees(nb_lignes);
        break;
    case TEtat::TPhase::finie:
        break;
    }
    return fini();
}

bool TLecteur_enregistrement::fini() const {
    return etat->phase == TEtat::TPhase::finie;
}

bool TLecteur_enregistrement::lu() const {
    return etat->lu;
}

qint64 TLecteur_enregistrement::faites() const {
    return etat->k;
}

qint64 TLecteur_enregistrement::total() const {
    return etat->c;
}

TFichier_enregistrement& TLecteur_enregistrement::resultat() {
    return etat->resultat;
}

bool lit_lignes_enregistrement(QList<QByteArray> lignes, TFichier_enregistrement& resultat,
                               const TProgression_lecture& progression) {
    TLecteur_enregistrement lecteur(std::move(lignes));
    lecteur.avance(0);
    while (!lecteur.fini()) {
        const qint64 k = lecteur.faites();
        if (progression && (k % pas_progression) == 0 && !progression(k, lecteur.total())) {
            resultat = TFichier_enregistrement();
            resultat.erreur = QStringLiteral("lecture abandonnée");
            return false;
        }
        lecteur.avance(pas_progression - k % pas_progression);
    }
    resultat = std::move(lecteur.resultat());
    return lecteur.lu();
}

bool lit_fichier_enregistrement(const QString& chemin, TFichier_enregistrement& resultat,
                                const TProgression_lecture& progression) {
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadOnly)) {
        resultat = TFichier_enregistrement();
        resultat.erreur = QStringLiteral("Impossible d'ouvrir le fichier %1").arg(chemin);
        return false;
    }
    if (!lit_lignes_enregistrement(decoupe_lignes(fichier.readAll()), resultat, progression))
        return false;
    precise_t0_par_bilan(chemin, resultat);
    return true;
}

void precise_t0_par_bilan(const QString& chemin_enregistrement, TFichier_enregistrement& fichier) {
    if (fichier.premier_point_tracage <= 0 || !fichier.heure_t0.isValid()) return;
    QFile bilan(chemin_fichier_bilan(chemin_enregistrement));
    if (bilan.size() > 65536 || !bilan.open(QIODevice::ReadOnly)) return;
    const QByteArray nom = QByteArray(nom_ligne_t0_utc) + '\t';
    for (const QByteArray& ligne : decoupe_lignes(bilan.readAll())) {
        if (!ligne.startsWith(nom)) continue;
        const QByteArray valeur = ligne.mid(nom.size()).split('\t').value(0);
        const QDateTime t0 = QDateTime::fromString(QString::fromLatin1(valeur), Qt::ISODateWithMs);
        if (!t0.isValid()) return;
        // The row's time and its time since t0 were both written in whole seconds, cut: within
        // a second of each other for this t0, a summary of another test does not agree.
        const qint64 ecart = fichier.stock.point(fichier.premier_point_tracage).instant -
                             t0.toMSecsSinceEpoch() - fichier.depuis_t0_premier * 1000;
        if (ecart > -1000 && ecart < 1000) fichier.heure_t0 = t0.toLocalTime();
        return;
    }
}

void adopte_fichier_enregistrement(TProgramme& programme, TRapport& rapport,
                                   TFichier_enregistrement&& fichier, const QString& nom) {
    TFichier_affiche affiche;
    affiche.nom = nom;
    rapport.montre(affiche);
    TEtat_acquisition& etat = programme.etat;
    // The running results are those of the file, not of an earlier acquisition.
    reinitialise_acquisition(programme.stock, etat);
    programme.stock = std::move(fichier.stock);
    programme.lignes = std::move(fichier.lignes);
    // Already on disk: leaving the program after looking at a file writes no copy of it.
    programme.enregistrement.nb_enreg_sauves = int(programme.lignes.parametres.size() - 1);
    programme.enregistrement.dernier_fichier_auto.clear();

    const std::int32_t n = programme.stock.nb_mesures;
    etat.resultats.max_lu1 = fichier.max_lu1;
    etat.resultats.min_lu1 = fichier.min_lu1;
    etat.resultats.max_lu2 = fichier.max_lu2;
    etat.resultats.min_lu2 = fichier.min_lu2;
    if (n > 0) {
        // The whole test is drawn to fit: a small wave is not a flat line on the table's axes.
        ajuste_axes(programme.multimetre_actif, rapport, etat.resultats.min_lu1,
                    etat.resultats.max_lu1, etat.resultats.min_lu2, etat.resultats.max_lu2);
        TAxes lus;
        lus.y[1].max_lu = regional::format_fixe(etat.resultats.max_lu1, 5, 1);
        lus.y[1].min_lu = regional::format_fixe(etat.resultats.min_lu1, 5, 1);
        lus.y[2].max_lu = regional::format_fixe(etat.resultats.max_lu2, 5, 1);
        lus.y[2].min_lu = regional::format_fixe(etat.resultats.min_lu2, 5, 1);
        rapport.montre(lus);
    }
    if (fichier.premier_point_tracage > 0 && fichier.heure_t0.isValid()) {
        etat.indice_t0 = fichier.premier_point_tracage;
        etat.heure_t0 = fichier.heure_t0;
    }

    // New points are converted to the unit prefix of the loaded ones.
    const QByteArray& unite = programme.multimetre_actif.unite[1];
    const QByteArray& entre_crochets = fichier.unite_entete;
    if (n > 0 && entre_crochets.endsWith(unite) && entre_crochets.size() - unite.size() <= 1) {
        etat.format.prefixe_initial = entre_crochets.left(entre_crochets.size() - unite.size());
        etat.format.prefixe_courant = etat.format.prefixe_initial;
        etat.format.nb_decimales =
            cherche_decimales(programme.reglages.nb_decimale_1, etat.format.prefixe_initial, "0");
    }

    recalcule_traceur(programme, rapport);
    // The tracing time of the latest row, as the decoder showed it when its point came.
    {
        const QByteArray colonne4 =
            n > 0 ? programme.lignes.principales.last().split('\t').value(3) : QByteArray();
        TResultats_traceur resultats;
        resultats.tracage =
            colonne4.isEmpty() ? QStringLiteral("---") : QString::fromLatin1(colonne4);
        rapport.montre(resultats);
    }

    etat.reprise = true;
    TCommandes commandes;
    commandes.legende_start = QStringLiteral("Continue");
    rapport.montre(commandes);
    TCompteurs compteurs;
    compteurs.points = QString::number(n);
    compteurs.points_graphes = QString::number(n);
    rapport.montre(compteurs);
    TInstrument_affiche instrument;
    instrument.nom = depuis_1252(fichier.nom_multimetre);
    rapport.montre(instrument);
    if (fichier.prefixe_lu) {
        programme.reglages.prefixe = fichier.prefixe;
        TFichier_affiche prefixe;
        prefixe.prefixe = depuis_1252(fichier.prefixe);
        rapport.montre(prefixe);
    }

    rapport.lignes_effacees();
    const TListe_lignes& lignes = programme.lignes.principales;
    for (qsizetype k = std::max<qsizetype>(0, lignes.size() - nb_lignes_montrees);
         k < lignes.size(); ++k)
        rapport.ligne_decodee(lignes.at(k));

    etat.vue.premier_trace = 1;
    etat.vue.dernier_trace = n;
    rapport.retrace();
}
