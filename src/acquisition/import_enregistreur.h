// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include "acquisition/chargement_enregistrement.h"
#include "util/instants.h"

// A data logger's CSV export opened as a test: one reading a line, timed by the logger's own
// date-times, with a conductivity column and often a temperature column. The layout is
// proposed from the first lines (detecte_format_enregistreur) and may be changed by the
// operator; the rows then become record-file lines read as an opened record file.

enum class TOrdre_date { jour_mois, mois_jour, annee_mois_jour };

struct TFormat_enregistreur {
    QChar separateur = QLatin1Char(',');
    QChar signe_decimal = QLatin1Char('.');
    int ligne_entete = -1;   // index of the header line, -1 without one
    int premiere_donnee = 0; // index of the first data line
    // Columns counted from 1; 0 when absent.
    int col_heure = 0; // the date and time, the time alone (with col_date), or seconds
    int col_date = 0;  // a separate date column
    int col_cond = 0;
    int col_temp = 0;
    bool depuis_debut = false; // col_heure holds seconds since the start of the log
    TOrdre_date ordre = TOrdre_date::jour_mois;
    bool douze_heures = false; // 12-hour times with an am/pm marker
    double facteur_cond = 1;   // 1000 when the header gives mS/cm: the points are in µS/cm
    // The header names the logger's offset from UTC ("GMT+02:00"): its times are read with it,
    // not with the PC's time zone.
    bool decalage_connu = false;
    int decalage_s = 0;
};

// The fields of one CSV line: quotes group a field that holds the separator ("a, b") and are
// taken off; "" inside quotes is one quote.
QStringList champs_csv(QStringView ligne, QChar separateur);

// The layout the first lines of an export suggest (about 40 lines are enough). `erreur` says
// why none was found (no column of dates or times, no conductivity column).
TFormat_enregistreur detecte_format_enregistreur(const QStringList& lignes, QString* erreur);

// Changes the detection by a format text: "MM/dd/yy hh:mm:ss AP" style (the order of d, M and y
// gives the date order, 'AP' or 'ap' a 12-hour time, "yyyy" first the ISO order) or "secondes"
// for seconds since the start. False, with `erreur`, when the text names neither.
bool applique_format_heure(TFormat_enregistreur& format, const QString& texte, QString* erreur);

// Changes the columns by "heure=N,cond=N,temp=N[,date=N]" (N from 1; 0 leaves the column out).
bool applique_colonnes(TFormat_enregistreur& format, const QString& texte, QString* erreur);

// One date-time field (and the date field when separate) as an instant; `precedent` settles the
// hour that occurs twice in the PC's time zone. instants::aucun when it cannot be read.
qint64 lit_instant_enregistreur(const TFormat_enregistreur& format, QStringView heure,
                                QStringView date, qint64 precedent, qint64 debut,
                                instants::TFuseau& fuseau);

// The export's rows as a record file read into memory: the header names the prefix `prefixe`
// (the export's name), the instrument `nom` and quantity 1 in µS/cm, each row's first column is the
// local date and time of its instant, its third the logger's own text, the values with the record
// files' decimal sign
// (`signe_fichier`, 0 ',' 1 '.'). Points hold the logger's instants. A row whose time cannot be
// read is left out and counted in `rejetees` (with its line in `lignes_rejetees`); a value
// that is not a measurement keeps its row with an empty column. `debut` is the instant of
// second 0 for a log timed in seconds since its start. False with fichier.erreur when no row
// could be read.
bool importe_enregistreur(const QStringList& lignes, const TFormat_enregistreur& format,
                          const QByteArray& prefixe, const QByteArray& nom, int signe_fichier,
                          qint64 debut, TFichier_enregistrement& fichier, int& rejetees,
                          QStringList* lignes_rejetees = nullptr);

// The instant of second 0 of an export timed in seconds since its start: the file's last change
// minus its last second. instants::aucun for an export timed by date-times.
qint64 debut_secondes_enregistreur(const QString& chemin, const QStringList& lignes,
                                   const TFormat_enregistreur& format);

// The same from a file (Windows-1252, or UTF-8 when valid), the layout detected then changed
// by the two texts when not empty. `debut` for seconds since start: the file's last change
// minus its last second.
bool importe_fichier_enregistreur(const QString& chemin, const QString& colonnes,
                                  const QString& format_heure, const QByteArray& nom,
                                  int signe_fichier, TFichier_enregistrement& fichier,
                                  int& rejetees);

// The text lines of an export file (UTF-8 when valid, Windows-1252 otherwise), BOM taken off.
QStringList lignes_fichier_texte(const QByteArray& contenu);
