// SPDX-License-Identifier: GPL-3.0-or-later
#include "parametres/tableau.h"

#include "acquisition/rapport.h"
#include "util/cp1252.h"
#include "util/texte.h"

namespace {

// One column of the grid: its title as stored in row 0, in Windows-1252 bytes, and its width in
// pixels; the position of an entry in `colonnes` is the column's index.
struct TColonne {
    const char* titre; // Windows-1252
    int largeur;
};

// Entry c is column c: initialise_tableau copies the titles into row 0 and largeur_colonne reads
// the widths. Lookups by title go through the text of row 0, not through this array, so a loaded
// file's title row decides where a column is found.
constexpr TColonne colonnes[TTableau_multimetres::nb_colonnes] = {
    {"n", 20},          {"actif", 40},         {"multim\xE8tre", 80}, {"COMx", 60},
    {"vitesse", 60},    {"intervalle", 70},    {"grandeur", 150},     {"max", 60},
    {"min", 60},        {"graduation", 80},    {"couleur", 80},       {"\xE9paisseur", 80},
    {"rep\xE8re", 180}, {"s\xE9parateur", 90}, {"occurence", 80},     {"rep hms", 60},
    {"fin de bloc", 80}};

// cellule() returns this by reference for an index out of range, so it must live as long as the
// program does.
const QByteArray cellule_vide;

// Codes 1 to 32: what the row reader skips between fields.
inline bool est_blanc(unsigned char c) {
    // Tab, carriage return, line feed and space are all in this range; a NUL never reaches it
    // because lit_texte_ligne cuts the text at the first NUL.
    return c >= 1 && c <= 32;
}

// Upper case by the code page's own rules (é -> É, ÿ -> Ÿ), through its 16-bit form.
QString majuscules_1252(const QByteArray& texte) {
    return depuis_1252(texte).toUpper();
}

// Fields 1, 2 and 3 of the cell, split at commas, are the red, green and blue parts; the example
// row's cell "0,100,255" (its quotes removed by lit_texte_ligne) gives rgb(0, 100, 255).
TCouleur lit_couleur_cellule(const QByteArray& texte) {
    return rgb(extrait_entier(texte, 1, ',', 0), extrait_entier(texte, 2, ',', 0),
               extrait_entier(texte, 3, ',', 0));
}

// The message of a number cell that cannot be read: the text as the operator typed it, and
// where it is, so that the cell can be found and mended.
QString message_cellule(bool reel, const QByteArray& brut, int instrument, const QByteArray& nom,
                        const QByteArray& titre_colonne, int grandeur) {
    // Example: a real-number cell "7,5" in the max column of quantity 1 of instrument 2, named
    // WTW3430, gives "'7,5' n'est pas une valeur en virgule flottante correcte (multimètre n° 2 «
    // WTW3430 », grandeur 1, colonne « max »)".
    const QString valeur = reel ? QStringLiteral("'%1' n'est pas une valeur en virgule flottante "
                                                 "correcte")
                                : QStringLiteral("'%1' n'est pas une valeur entière correcte");
    QString ou = QStringLiteral("multimètre n° %1").arg(instrument);
    // The name is added only when the instrument's name cell holds something.
    if (!nom.isEmpty()) ou += QStringLiteral(" « %1 »").arg(depuis_1252(nom));
    return valeur.arg(depuis_1252(brut)) + QStringLiteral(" (%1, grandeur %2, colonne « %3 »)")
                                               .arg(ou)
                                               .arg(grandeur)
                                               .arg(depuis_1252(titre_colonne));
}

// The key words "espace" and "tabulation" name the blank characters, and an empty cell counts as a
// space. Any other text gives its first byte only, so ";x" gives ';'.
char lit_separateur(const QByteArray& texte) {
    if (texte == "espace") return ' ';
    if (texte == "tabulation") return '\t';
    if (texte.isEmpty()) return ' ';
    return texte.at(0);
}

} // namespace

// Fourteen fields, from "multimètre" to "rep hms"; the last column, "fin de bloc", is left empty.
// The space before 750 is skipped by the row reader, and the quoted colour is kept as one cell.
const QByteArray TTableau_multimetres::exemple_ligne1 =
    "WTW3430,COM7,9600,1,conductivit\xE9, 750,700,50,\"0,100,255\",7,Cond,espace,2,:";
// Once texte_exemple has added its prefix, the empty fields stand for the actif, multimètre, COMx,
// vitesse and intervalle cells, so "température" lands in the grandeur column.
const QByteArray TTableau_multimetres::exemple_ligne2 =
    ",,,,temp\xE9rature, 30,10,5,\"200,0,88\",5,Cond,espace,4,:";

TTableau_multimetres::TTableau_multimetres() {
    initialise_tableau();
}

void TTableau_multimetres::initialise_tableau() {
    // Every cell starts empty. Rows 1 to 10 then hold five instruments: (r - 1) % 2 + 1 gives 1
    // for r = 1, 2 for r = 2, 1 for r = 3, and so on.
    cellules = QList<QList<QByteArray>>(nb_lignes_defaut, QList<QByteArray>(nb_colonnes));
    for (int c = 0; c < nb_colonnes; ++c)
        cellules[0][c] = QByteArray(colonnes[c].titre);
    for (int r = 1; r < nb_lignes_defaut; ++r)
        cellules[r][0] = QByteArray::number((r - 1) % 2 + 1);
}

int TTableau_multimetres::largeur_colonne(int colonne) {
    if (colonne < 0 || colonne >= nb_colonnes) return 60;
    return colonnes[colonne].largeur;
}

void TTableau_multimetres::redimensionne(int nombre) {
    if (nombre < 1) nombre = 1;
    // A shorter count drops the rows at the end. Rows that are added are entirely empty, including
    // their "n" cell.
    if (nombre < nb_lignes()) cellules.resize(nombre);
    while (nb_lignes() < nombre)
        cellules.append(QList<QByteArray>(nb_colonnes));
}

const QByteArray& TTableau_multimetres::cellule(int colonne, int ligne) const {
    if (ligne < 0 || ligne >= nb_lignes() || colonne < 0 || colonne >= nb_colonnes)
        return cellule_vide;
    return cellules[ligne][colonne];
}

void TTableau_multimetres::fixe_cellule(int colonne, int ligne, const QByteArray& texte) {
    // A write out of range is ignored without a message.
    if (ligne < 0 || ligne >= nb_lignes() || colonne < 0 || colonne >= nb_colonnes) return;
    cellules[ligne][colonne] = texte;
}

void TTableau_multimetres::lit_texte_ligne(int ligne, const QByteArray& texte) {
    if (ligne < 0 || ligne >= nb_lignes()) return;
    QList<QByteArray>& cases = cellules[ligne];
    // Every cell is cleared first, so columns the text does not reach end up empty rather than
    // keeping their old value.
    for (QByteArray& c : cases)
        c.clear();

    // A NUL byte ends the text, as it ends a C string: nothing after it is read.
    const qsizetype fin_nul = texte.indexOf('\0');
    const qsizetype n = fin_nul < 0 ? texte.size() : fin_nul;
    // The byte is read unsigned so that accented letters such as 0xE9 compare above 32 and count
    // as text, not as blanks.
    const auto car = [&](qsizetype i) { return static_cast<unsigned char>(texte[i]); };

    qsizetype p = 0;
    while (p < n && est_blanc(car(p)))
        ++p;
    int champ = 0;
    while (p < n) {
        QByteArray valeur;
        if (car(p) == '"') {
            // Quoted: up to the closing quote, a doubled quote standing for one; an unclosed
            // quote runs to the end of the text.
            ++p;
            while (p < n) {
                if (car(p) == '"') {
                    if (p + 1 < n && car(p + 1) == '"') {
                        valeur += '"';
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                valeur += texte[p];
                ++p;
            }
        } else {
            const qsizetype debut = p;
            // An unquoted field stops at a blank as well as at a comma. "fin de" without quotes
            // therefore becomes two fields, "fin" and "de", because the loop below starts a new
            // field without needing a comma.
            while (p < n && car(p) > 32 && car(p) != ',')
                ++p;
            valeur = texte.mid(debut, p - debut);
        }
        // An empty field is stored as one space, so a field the text names differs from a column
        // past the text's end, which stays empty. Fields beyond the 17 columns are counted and
        // dropped.
        if (champ < nb_colonnes) cases[champ] = valeur.isEmpty() ? QByteArray(" ") : valeur;
        ++champ;
        // Between fields the reader takes blanks, at most one comma, then blanks again. In "a,,b"
        // the second comma therefore starts an empty field, and a trailing comma adds no field.
        while (p < n && est_blanc(car(p)))
            ++p;
        if (p < n && car(p) == ',') {
            ++p;
            while (p < n && est_blanc(car(p)))
                ++p;
        }
    }
}

// The inverse of lit_texte_ligne: always 17 fields joined by 16 commas. A cell is quoted when it
// holds a blank, a quote or a comma, so 0,100,255 is written as "0,100,255" with quotes, and the
// one-space cell as " ", which reads back as one space.
QByteArray TTableau_multimetres::texte_ligne(int ligne) const {
    if (ligne < 0 || ligne >= nb_lignes()) return {};
    QByteArray texte;
    for (int c = 0; c < nb_colonnes; ++c) {
        if (c > 0) texte += ',';
        const QByteArray& valeur = cellules[ligne][c];
        bool entre_guillemets = false;
        for (char ch : valeur) {
            const unsigned char u = static_cast<unsigned char>(ch);
            if (u <= 32 || u == '"' || u == ',') {
                entre_guillemets = true;
                break;
            }
        }
        if (!entre_guillemets) {
            texte += valeur;
            continue;
        }
        texte += '"';
        for (char ch : valeur) {
            // Each quote inside the cell is doubled, matching the reader's rule that two quotes
            // stand for one.
            if (ch == '"') texte += '"';
            texte += ch;
        }
        texte += '"';
    }
    return texte;
}

QByteArray TTableau_multimetres::texte_exemple(int ligne) {
    // Odd rows are first rows and even rows are second rows. Only row 1 gets the "x" active mark,
    // so row 3 gives "1, ," followed by exemple_ligne1, and row 4 gives "2, ," followed by
    // exemple_ligne2.
    const bool premiere = ligne % 2 != 0;
    QByteArray texte = premiere ? "1" : "2";
    texte += ligne == 1 ? ",x," : ", ,";
    texte += premiere ? exemple_ligne1 : exemple_ligne2;
    return texte;
}

void TTableau_multimetres::remplit_exemple() {
    // Every row below the titles is overwritten. With the 11 default rows this gives five copies
    // of the example instrument, the first one active.
    for (int r = 1; r < nb_lignes(); ++r)
        lit_texte_ligne(r, texte_exemple(r));
}

int TTableau_multimetres::ajoute_multimetre(int ligne) {
    // An even row number is a second row, so its instrument starts one row above. Example with 11
    // rows: row 4 gives premiere = 3, rows 3 and 4 are copied and appended as rows 11 and 12, and
    // the method returns 11.
    const int premiere = ligne % 2 == 0 ? ligne - 1 : ligne;
    QList<QByteArray> rangee1(nb_colonnes), rangee2(nb_colonnes);
    // When the row given is not a whole instrument, the new one starts from two empty rows,
    // holding only "n" and "actif".
    if (premiere >= 1 && premiere + 1 < nb_lignes()) {
        rangee1 = cellules[premiere];
        rangee2 = cellules[premiere + 1];
    }
    // A table file may end on a first row alone: it gets an empty second row, so that the new
    // instrument starts on a first row and nothing of the file is dropped.
    if (nb_lignes() % 2 == 0) {
        cellules.append(QList<QByteArray>(nb_colonnes));
        cellules.last()[0] = "2";
    }
    // The row count is odd here, so the new instrument's first row is odd, as every first row must
    // be.
    const int nouvelle = nb_lignes();
    rangee1[0] = "1";
    rangee2[0] = "2";
    const int c = colonne_par_titre(titre::actif);
    if (c >= 0) {
        // The copy is never marked active, so the mark stays on at most the instrument that
        // already had it.
        rangee1[c] = " ";
        rangee2[c] = " ";
    }
    cellules.append(rangee1);
    cellules.append(rangee2);
    return nouvelle;
}

bool TTableau_multimetres::supprime_multimetre(int ligne) {
    // The last instrument, the title row and rows out of range are refused.
    if (nb_multimetres() <= 1 || ligne < 1 || ligne >= nb_lignes()) return false;
    const int premiere = ligne % 2 == 0 ? ligne - 1 : ligne;
    // A first row whose second row is missing is left alone.
    if (premiere + 1 >= nb_lignes()) return false;
    const int c = colonne_par_titre(titre::actif);
    // The mark is read before the rows go away. It is then moved to row 1, which still exists
    // because at least one instrument remains.
    const bool etait_actif = c >= 0 && supprime_espaces(cellules[premiere][c]) == "x";
    cellules.remove(premiere, 2);
    if (etait_actif) fixe_cellule(c, 1, "x");
    return true;
}

int TTableau_multimetres::colonne_par_titre(const QByteArray& titre_cherche) const {
    const QByteArray cherche = supprime_espaces(titre_cherche);
    // An empty title returns -1 and sends no message.
    if (cherche.isEmpty()) return -1;
    int trouvee = -1;
    for (int c = 0; c < nb_colonnes; ++c)
        if (supprime_espaces(cellule(c, 0)) == cherche) trouvee = c;
    // The message is sent only when a receiver has been set in `signale`.
    if (trouvee < 0 && signale)
        signale(QStringLiteral("La colonne <") + depuis_1252(titre_cherche) +
                QStringLiteral("> n'existe pas"));
    return trouvee;
}

QByteArray TTableau_multimetres::lit_cellule_active(const QByteArray& titre_cherche,
                                                    int decalage) const {
    const int c = colonne_par_titre(titre_cherche);
    if (c < 0) return {};
    // A row out of range reads as empty through cellule().
    return supprime_espaces(cellule(c, ligne_active + decalage));
}

int TTableau_multimetres::entier_cellule_active(const QByteArray& titre_cherche,
                                                int decalage) const {
    // A conversion failure of en_entier is not caught here; it reaches the caller.
    return en_entier(lit_cellule_active(titre_cherche, decalage));
}

void TTableau_multimetres::ecrit_cellule_active(const QByteArray& texte,
                                                const QByteArray& titre_cherche, int decalage) {
    const int c = colonne_par_titre(titre_cherche);
    if (c < 0) return;
    // The text is trimmed before it is stored. An unknown column leaves the table unchanged.
    fixe_cellule(c, ligne_active + decalage, supprime_espaces(texte));
}

int TTableau_multimetres::cherche_ligne_active(int ligne_precedente) const {
    const int c = colonne_par_titre(titre::actif);
    if (c < 0) return ligne_precedente;
    // A first row counts only when its second row exists (r <= row count - 2).
    for (int r = 1; r <= nb_lignes() - 2; r += 2)
        if (supprime_espaces(cellule(c, r)) == "x") return r;
    return ligne_precedente;
}

void TTableau_multimetres::actualise_multimetre(TMultimetre& m, TRapport* rapport) const {
    m.ligne = cherche_ligne_active(m.ligne);
    // Every read below comes from the instrument found just above: q = 1 reads row l1 and q = 2
    // reads row l1 + 1.
    const int l1 = m.ligne;
    // Trimmed cell of the instrument's first (q = 1) or second (q = 2) row.
    const auto lit = [&](const QByteArray& titre_cherche, int q) {
        const int c = colonne_par_titre(titre_cherche);
        return c < 0 ? QByteArray() : supprime_espaces(cellule(c, l1 + q - 1));
    };
    // What is read is shown when this ends, also when a cell stops the rebuild.
    struct TAffichage {
        TRapport* rapport;
        TInstrument_affiche instrument;
        TAxes axes;
        // A destructor shows the report, so it runs both on a normal return and when
        // ErreurConversion leaves the method.
        ~TAffichage() {
            if (!rapport) return;
            rapport->montre(instrument);
            rapport->montre(axes);
        }
    } affichage{rapport, {}, {}};
    TInstrument_affiche& instrument = affichage.instrument;
    TAxe* const axe = affichage.axes.y.data();
    // Number cells: an unreadable one stops the rebuild there, with a message that shows the
    // text as typed and says where it is.
    const auto signale = [&](bool reel, const QByteArray& titre_cherche, int q) {
        // The instrument's number comes from its first row: (3 + 1) / 2 gives instrument 2. The
        // message quotes the raw cell, not the cleaned text handed to reel.
        throw ErreurConversion(message_cellule(reel, lit(titre_cherche, q), (l1 + 1) / 2,
                                               lit(titre::multimetre, 1), titre_cherche, q));
    };
    const auto reel = [&](const QByteArray& titre_cherche, int q, const QByteArray& nettoye) {
        try {
            return en_reel(nettoye);
        } catch (const ErreurConversion&) {
            signale(true, titre_cherche, q);
        }
        // Never reached, because signale always throws.
        return 0.0;
    };
    const auto entier = [&](const QByteArray& titre_cherche, int q) {
        try {
            return en_entier(lit(titre_cherche, q));
        } catch (const ErreurConversion&) {
            signale(false, titre_cherche, q);
        }
        return 0;
    };

    // The colours come first, so a bad thickness cell leaves them already rebuilt and every later
    // field unchanged.
    for (int q = 1; q <= 2; ++q)
        m.couleur[q] = lit_couleur_cellule(lit(titre::couleur, q));
    for (int q = 1; q <= 2; ++q)
        m.epaisseur[q] = entier(titre::epaisseur, q);

    instrument.nom = depuis_1252(lit(titre::multimetre, 1));

    QByteArray dedans;
    // coupe_accolade splits the repère cell of the first row into the part kept as repère and the
    // part held in `exclusion`.
    coupe_accolade(lit(titre::repere, 1), m.repere[1], m.exclusion);
    coupe_accolade(lit(titre::repere, 2), m.repere[2], dedans); // the second row's part is unused

    for (int q = 1; q <= 2; ++q)
        coupe_accolade(lit(titre::grandeur, q), m.grandeur[q], m.unite[q]);
    // The comparison is made in upper case, so "conductivité" from the example row matches
    // whatever its case. The unit applies only when the cell gave none.
    if (m.unite[1].isEmpty() && majuscules_1252(m.grandeur[1]) == QStringLiteral("CONDUCTIVITÉ"))
        m.unite[1] = "S/cm";
    if (m.unite[2].isEmpty() && majuscules_1252(m.grandeur[2]) == QStringLiteral("TEMPÉRATURE"))
        m.unite[2] = "\xB0"
                     "C";

    instrument.couleur_grandeur1 = m.couleur[1];
    instrument.grandeur[1] = depuis_1252(m.grandeur[1]);
    instrument.titre_axe[1] = depuis_1252(m.grandeur[1]);
    instrument.titre_axe[2] = depuis_1252(m.grandeur[2]);

    QByteArray nettoye = lit(titre::maximum, 1);
    // Only the max and min of quantity 1 are cleaned by garde_nombre. The axis field then shows
    // the cleaned text, while the graduation and the row 2 values are converted as typed.
    garde_nombre(nettoye);
    m.y_max[1] = reel(titre::maximum, 1, nettoye);
    axe[1].max = depuis_1252(nettoye);
    nettoye = lit(titre::minimum, 1);
    garde_nombre(nettoye);
    m.y_min[1] = reel(titre::minimum, 1, nettoye);
    axe[1].min = depuis_1252(nettoye);
    m.y_graduation[1] = reel(titre::graduation, 1, lit(titre::graduation, 1));
    axe[1].graduation = depuis_1252(lit(titre::graduation, 1));

    instrument.couleur[1] = m.couleur[1];
    instrument.couleur[2] = m.couleur[2];

    // The whole grandeur cell is shown here, unit part included, unlike titre_axe, which uses the
    // split name.
    instrument.grandeur[2] = depuis_1252(lit(titre::grandeur, 2));

    m.y_max[2] = reel(titre::maximum, 2, lit(titre::maximum, 2));
    m.y_min[2] = reel(titre::minimum, 2, lit(titre::minimum, 2));
    m.y_graduation[2] = reel(titre::graduation, 2, lit(titre::graduation, 2));
    axe[2].max = depuis_1252(lit(titre::maximum, 2));
    axe[2].min = depuis_1252(lit(titre::minimum, 2));
    axe[2].graduation = depuis_1252(lit(titre::graduation, 2));

    instrument.couleur_case_y2 = m.couleur[2];
    instrument.case_y2 = depuis_1252(m.grandeur[2]);

    for (int q = 1; q <= 2; ++q)
        m.separateur[q] = lit_separateur(lit(titre::separateur, q));
    for (int q = 1; q <= 2; ++q)
        m.occurence[q] = entier(titre::occurence, q);

    const QByteArray hms1 = lit(titre::rep_hms, 1);
    // The code page's own character, as the decoded instrument lines carry it.
    m.car_hms = hms1.isEmpty() ? QLatin1Char(':') : depuis_1252(hms1.left(1)).at(0);
    for (int q = 1; q <= 2; ++q) {
        const QByteArray hms = lit(titre::rep_hms, q);
        // The count is the length of the cell: ":" gives 1, "::" gives 2, and an empty cell gives
        // 2.
        m.nb_hms[q] = hms.isEmpty() ? 2 : int(hms.size());
    }

    const QByteArray fin = lit(titre::fin_de_bloc, 1);
    // An empty cell defaults to "__".
    m.fin_de_bloc = fin.isEmpty() ? QByteArray("__") : fin;
}

QByteArray TTableau_multimetres::compose_config_com() const {
    // With the example row this gives "COM7: bauds=9600 parity=N data=8 stop=1", the form
    // lit_config_com reads back.
    return lit_cellule_active(titre::comx, 0) + ": bauds=" + lit_cellule_active(titre::vitesse, 0) +
           " parity=N data=8 stop=1";
}
