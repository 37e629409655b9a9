// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

#include "acquisition/programme.h"
#include "acquisition/rapport.h"

// Reading a record file back (or any list of record-file lines, such as a journal of decoded
// lines kept during an acquisition): the rows become the points of a NEW store and the lines
// become the decoded lines. Reading has no effect on the program; the result is swapped in by
// adopte_fichier_enregistrement only once the whole file was read, so a bad number half-way
// leaves the points and the decoded lines of the program as they were.
//
// Typical use:
//     TFichier_enregistrement fichier;
//     if (!lit_fichier_enregistrement(chemin, fichier)) { show fichier.erreur; return; }
//     adopte_fichier_enregistrement(programme, rapport, std::move(fichier), nom);

// The first line of a record file saved after a link test, in front of the header.
extern const QByteArray ligne_liste_test_com; // " listes d'enregistrements OK"

// Lines of a text file as a text list shows them: CR LF, LF or a lone CR ends a line, no empty
// last line for the final line end. A file that is valid UTF-8 with non-ASCII characters (edited
// in a modern editor) is brought back to Windows-1252; any other file is taken as it is.
QList<QByteArray> decoupe_lignes(const QByteArray& contenu);

// Distance between the first two lines holding the end-of-block marker, looked for from line 1
// (line 0, a title, is never examined): the first among lines 1..50, the next among the
// following lines up to line 100 (one past the last line looked at when there is none). 0 when
// no line holds it, when the distance is exactly 50, for fewer than 2 lines and for an empty
// marker. A record file gives 0; an instrument's own log gives the length of its blocks.
int longueur_bloc(const QList<QByteArray>& lignes, const QByteArray& repere);

// A record file read into memory, not yet the program's.
struct TFichier_enregistrement {
    // Points 1..nb_mesures; capacity = number of lines + 10000, so that a continued acquisition
    // stores 10000 more points before the array grows.
    TStock_mesures stock;
    // The file's lines as decoded lines: all of them in the main list, the mirror without the
    // link-test line.
    TLignes_decodees lignes;
    int ligne_entete = 0; // index of the header: 0, or 1 after a link test
    // The header's first column is "<prefix>-heure-<instrument>".
    QByteArray prefixe;
    bool prefixe_lu = false; // false when the header holds no '-'
    QByteArray nom_multimetre;
    QByteArray unite_entete; // what the header's fifth column holds between '[' and ']'
    // Extremes of the two quantities over the points (0 / 1000000 without points).
    double max_lu1 = 0, min_lu1 = 1000000, max_lu2 = 0, min_lu2 = 1000000;
    // First point whose tracing-time column is filled (t0 was marked), 0 when none, and the
    // time of t0 worked out from it (invalid when the time texts could not be read).
    std::int32_t premier_point_tracage = 0;
    QDateTime heure_t0;
    qint64 depuis_t0_premier = 0; // that point's time since t0, whole seconds as written

    QString erreur; // why it could not be read, for the operator (in French); empty when read
};

// Called every few thousand lines with the lines read so far and their number; returning false
// abandons the reading (nothing is loaded).
using TProgression_lecture = std::function<bool(qint64 faites, qint64 total)>;

// Reads record-file lines: line 0 is the header (line 1 after the link-test line), every
// following line one point: tab-separated fields, empty fields keeping their place; field 1
// the time (cut to 80 characters), fields 5 to 8 quantity 1, quantity 2, pH and oxygen, read
// with either decimal sign (empty or not a number: 0). A number that ends in a digit but is
// malformed ('1,2,3') stops the reading: false, and `erreur` names the line counted from 1.
// Blank lines at the end of the file are left out.
bool lit_lignes_enregistrement(QList<QByteArray> lignes, TFichier_enregistrement& resultat,
                               const TProgression_lecture& progression = {});
// The same reading a block of rows at a time, so that a window reads a large file between its
// events:
//     TLecteur_enregistrement lecteur(std::move(lignes));
//     while (!lecteur.avance(4096)) { show lecteur.faites() of lecteur.total(); }
//     if (!lecteur.lu()) { show lecteur.resultat().erreur; return; }
//     adopte_fichier_enregistrement(programme, rapport, std::move(lecteur.resultat()), nom);
// Dropping the reader half-way abandons the reading; the program is left as it was.
class TLecteur_enregistrement {
public:
    explicit TLecteur_enregistrement(QList<QByteArray> lignes);
    ~TLecteur_enregistrement();
    TLecteur_enregistrement(const TLecteur_enregistrement&) = delete;
    TLecteur_enregistrement& operator=(const TLecteur_enregistrement&) = delete;

    // One step: the first one sets the lines apart (t0 lines, blank end, header), each next
    // one reads up to `nb_lignes` rows; the step that reads the last row reads the header and
    // ends. True once the reading has ended, read whole or stopped by an error.
    bool avance(qint64 nb_lignes);
    bool fini() const;
    bool lu() const; // ended and read whole
    // The next line to read and the number of lines, for a progress.
    qint64 faites() const;
    qint64 total() const;
    // What was read once lu(); only `erreur` once it ended without.
    TFichier_enregistrement& resultat();

private:
    struct TEtat;
    std::unique_ptr<TEtat> etat;
};

// The same from a file; "Impossible d'ouvrir le fichier <path>" when it cannot be read.
bool lit_fichier_enregistrement(const QString& chemin, TFichier_enregistrement& resultat,
                                const TProgression_lecture& progression = {});

// t0 to the millisecond from the summary file written beside the record file, when it holds
// one that agrees with the rows (the rows keep whole seconds only).
void precise_t0_par_bilan(const QString& chemin_enregistrement, TFichier_enregistrement& fichier);

// Makes a read file the program's: its store, its decoded lines (counted as saved: they are on
// disk already), the running results of its points (extremes, t0), reprise set so that "Start
// (base)" continues it, the point count, the instrument name and the prefix from its header,
// the unit prefix of quantity 1 when the header names it with the active instrument's unit, the
// plot redrawn over the whole file. `nom` is the file name shown in Label22.
void adopte_fichier_enregistrement(TProgramme& programme, TRapport& rapport,
                                   TFichier_enregistrement&& fichier, const QString& nom);
