// SPDX-License-Identifier: GPL-3.0-or-later
#include "acquisition/import_enregistreur.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTimeZone>
#include <algorithm>

#include "util/cp1252.h"
#include "util/instants.h"
#include "util/regional.h"
#include "util/texte.h"

namespace {

// The numbers of a date or time text and what follows the last one ("07/22/16 07:04:19 em" gives
// 7 22 16 7 4 19 and "em").
struct TNombres {
    int valeurs[7] = {0, 0, 0, 0, 0, 0, 0};
    // Count of digits of each number, even past nine. A four-digit first number marks a year-first
    // date, and a year of one or two digits is completed with a century.
    int chiffres[7] = {0, 0, 0, 0, 0, 0, 0};
    int n = 0;
    double fraction = 0; // a decimal part of the seconds
    QString marque;      // letters after the numbers, lower case, without dots and spaces
    // Set by any ':' in the text; from then on '/', '.' and '-' no longer count as date
    // separators.
    bool deux_points = false;
    bool separateur_date = false; // '/', '.' or '-' between numbers
};

// Reads the text left to right, each run of ASCII digits making one number. After a ':' and three
// numbers, a '.' or ',' followed by digits goes into the fraction instead of starting a new
// number. Example "04:19:39.250": values 4 19 39, n 3, fraction 0.25, deux_points set,
// separateur_date not set.
TNombres nombres(QStringView texte) {
    TNombres r;
    bool dans_nombre = false;
    for (qsizetype i = 0; i < texte.size(); ++i) {
        const QChar c = texte.at(i);
        if (c.isDigit() && c.unicode() < 128) {
            if (!dans_nombre) {
                // An eighth number ends the scan, so everything after it is ignored, marker
                // included.
                if (r.n == 7) return r;
                ++r.n;
                dans_nombre = true;
            }
            // At most nine digits go into a value so it stays within an int; further digits are
            // still counted.
            if (r.chiffres[r.n - 1] < 9)
                r.valeurs[r.n - 1] = r.valeurs[r.n - 1] * 10 + (c.unicode() - '0');
            ++r.chiffres[r.n - 1];
            continue;
        }
        dans_nombre = false;
        if (c == QLatin1Char(':')) r.deux_points = true;
        // A separator counts only after a first number and before any ':'. So "2016-07-22" is a
        // date, but the '.' of "04:19:39.250" is not a date separator.
        if ((c == QLatin1Char('/') || c == QLatin1Char('.') || c == QLatin1Char('-')) && r.n > 0 &&
            !r.deux_points)
            r.separateur_date = true;
        // "04:19:39.250": the decimal part of the seconds.
        if ((c == QLatin1Char('.') || c == QLatin1Char(',')) && r.deux_points && r.n >= 3 &&
            i + 1 < texte.size() && texte.at(i + 1).isDigit()) {
            qsizetype j = i + 1;
            double poids = 0.1;
            while (j < texte.size() && texte.at(j).isDigit()) {
                r.fraction += poids * (texte.at(j).unicode() - '0');
                poids /= 10;
                ++j;
            }
            // Resumes at the last digit of the fraction, which the loop's increment then steps
            // past.
            i = j - 1;
            continue;
        }
        // Letters before the first number, such as a day name, are not part of the marker. "p.m."
        // gives "pm" because dots and spaces are not letters.
        if (c.isLetter() && r.n > 0) r.marque += c.toLower();
    }
    return r;
}

// The afternoon and morning markers of English, French, Swedish, German and Dutch exports.
int moitie_jour(const QString& marque) {
    // The marker must equal one of these as a whole. The result is 1 for afternoon, 0 for morning
    // and -1 for any other text, an empty one included.
    static const char* const apres_midi[] = {"pm", "p", "em", "nm", "nachm", "pmm"};
    static const char* const matin[] = {"am", "a", "fm", "vm", "vorm"};
    for (const char* m : apres_midi)
        if (marque == QLatin1String(m)) return 1;
    for (const char* m : matin)
        if (marque == QLatin1String(m)) return 0;
    return -1;
}

// A date needs a separator before any ':' and at least three numbers: "22/07/16" qualifies,
// "22/07" does not.
bool contient_date(const TNombres& n) {
    return n.separateur_date && n.n >= 3;
}
// A time needs a ':' and at least two numbers, so "07:04" qualifies.
bool contient_heure(const TNombres& n) {
    return n.deux_points && n.n >= 2;
}

// A number in the export's decimal sign; empty or no reading: not a measurement.
TValeur_champ valeur(QString texte, QChar signe) {
    // Decimal commas become dots before the field is read; when the sign is '.', any comma is left
    // as it is.
    if (signe == QLatin1Char(',')) texte.replace(QLatin1Char(','), QLatin1Char('.'));
    return lit_valeur_champ(texte);
}

bool est_nombre_simple(const QString& texte, QChar signe) {
    const TValeur_champ v = valeur(texte.trimmed(), signe);
    return v.est_mesure();
}

QString minuscules_sans_espaces(const QString& texte) {
    QString r = texte.toLower();
    r.remove(QLatin1Char(' '));
    return r;
}

// "GMT+02:00", "UTC-5", "GMT+0530" in a header: seconds east of UTC.
bool lit_decalage(const QString& entete, int& secondes) {
    // GMT is searched before UTC, and the first one present decides, even when the offset after it
    // does not read.
    const QString t = entete.toUpper();
    for (const QLatin1String zone : {QLatin1String("GMT"), QLatin1String("UTC")}) {
        const qsizetype p = t.indexOf(zone);
        if (p < 0) continue;
        qsizetype i = p + 3;
        // A zone name with no sign after it is UTC itself, giving an offset of 0.
        if (i >= t.size() || (t.at(i) != QLatin1Char('+') && t.at(i) != QLatin1Char('-'))) {
            secondes = 0;
            return true;
        }
        const int signe = t.at(i) == QLatin1Char('-') ? -1 : 1;
        ++i;
        int h = 0, m = 0, chiffres = 0;
        // Reads two digits at most for the hours, then an optional ':' and two digits at most for
        // the minutes. "GMT+02:00" gives 7200, "GMT+0530" gives 19800 and "UTC-5" gives -18000.
        while (i < t.size() && t.at(i).isDigit() && chiffres < 2) {
            h = h * 10 + (t.at(i++).unicode() - '0');
            ++chiffres;
        }
        if (chiffres == 0) return false;
        if (i < t.size() && t.at(i) == QLatin1Char(':')) ++i;
        chiffres = 0;
        while (i < t.size() && t.at(i).isDigit() && chiffres < 2) {
            m = m * 10 + (t.at(i++).unicode() - '0');
            ++chiffres;
        }
        // Hours above 14 or minutes above 59 are not taken as an offset.
        if (h > 14 || m > 59) return false;
        secondes = signe * (h * 3600 + m * 60);
        return true;
    }
    return false;
}

} // namespace

// Splits one line at each separator outside double quotes. Inside quotes, "" stands for one quote
// character and the separator is kept. Each field is trimmed, and a line always yields at least
// one field: an empty line gives one empty field, and "a;;b" gives three.
QStringList champs_csv(QStringView ligne, QChar separateur) {
    QStringList champs;
    QString champ;
    bool entre_guillemets = false;
    for (qsizetype i = 0; i < ligne.size(); ++i) {
        const QChar c = ligne.at(i);
        if (entre_guillemets) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < ligne.size() && ligne.at(i + 1) == QLatin1Char('"')) {
                    champ += c;
                    ++i;
                } else {
                    entre_guillemets = false;
                }
            } else {
                champ += c;
            }
        } else if (c == QLatin1Char('"')) {
            entre_guillemets = true;
        } else if (c == separateur) {
            champs.append(champ.trimmed());
            champ.clear();
        } else {
            champ += c;
        }
    }
    champs.append(champ.trimmed());
    return champs;
}

TFormat_enregistreur detecte_format_enregistreur(const QStringList& lignes, QString* erreur) {
    TFormat_enregistreur f;
    // A failure returns the format as filled so far, together with the message; the caller may
    // then complete it with the columns the operator gives.
    auto echec = [&](const QString& texte) {
        if (erreur) *erreur = texte;
        return f;
    };
    // Only the first 40 lines are examined. They are a prefix of the file, so the line indices
    // found here are also indices into lignes.
    const QStringList debut = lignes.mid(0, 40);
    // The separator that cuts the last lines into the same number of fields, at least two; ';'
    // and tab before ',' (a decimal comma would also cut a line).
    int meilleur = 0;
    // The candidate that most of the last ten lines agree on wins, and ties keep the earlier
    // candidate. For example, "1;2,5" lines are cut in two by both ';' and ',', and ';' is kept.
    for (const QChar s : {QLatin1Char(';'), QLatin1Char('\t'), QLatin1Char(',')}) {
        int nb = -1, pareilles = 0;
        // Walks back over at most the last ten positions, skipping blank lines. It stops at the
        // first line whose field count differs from that of the last non-blank line.
        for (qsizetype i = debut.size() - 1; i >= 0 && i >= debut.size() - 10; --i) {
            if (debut.at(i).trimmed().isEmpty()) continue;
            const int k = int(champs_csv(debut.at(i), s).size());
            if (nb < 0) nb = k;
            if (k != nb) break;
            ++pareilles;
        }
        // One field per line is no table, however many lines agree.
        if (nb >= 2 && pareilles > meilleur) {
            meilleur = pareilles;
            f.separateur = s;
        }
    }
    if (meilleur == 0) return echec(QStringLiteral("aucun séparateur de colonnes reconnu"));

    // Data lines: from the end, as long as they have the count of fields of the last line.
    qsizetype derniere = debut.size() - 1;
    // A separator was found, so at least one non-blank line exists and derniere stays at 0 or
    // above.
    while (derniere >= 0 && debut.at(derniere).trimmed().isEmpty())
        --derniere;
    const qsizetype nb_champs = champs_csv(debut.at(derniere), f.separateur).size();
    // A line of data has a number in one of its fields.
    auto ligne_donnees = [&](const QStringList& c) {
        if (c.size() != nb_champs) return false;
        for (const QString& champ : c) {
            const TNombres n = nombres(champ);
            if (n.n > 0 && champ.count(QRegularExpression(QStringLiteral("[A-Za-z]"))) <= 2)
                return true;
        }
        return false;
    };
    qsizetype premiere = derniere;
    while (premiere > 0 && ligne_donnees(champs_csv(debut.at(premiere - 1), f.separateur)))
        --premiere;
    f.premiere_donnee = int(premiere);
    if (premiere > 0) f.ligne_entete = int(premiere - 1);
    QList<QStringList> donnees;
    // Every row kept here has nb_champs fields, so the column loops below index them without
    // checking sizes.
    for (qsizetype i = premiere; i <= derniere; ++i)
        if (!debut.at(i).trimmed().isEmpty()) donnees.append(champs_csv(debut.at(i), f.separateur));
    const QStringList entete =
        f.ligne_entete >= 0 ? champs_csv(debut.at(f.ligne_entete), f.separateur) : QStringList();

    // The decimal sign: ',' between digits in a field without ':' when ',' does not cut fields.
    if (f.separateur != QLatin1Char(',')) {
        for (const QStringList& c : donnees)
            for (const QString& champ : c)
                if (!champ.contains(QLatin1Char(':')) &&
                    champ.contains(QRegularExpression(QStringLiteral("\\d,\\d"))))
                    f.signe_decimal = QLatin1Char(',');
    }

    // Date and time columns.
    for (int col = 1; col <= nb_champs; ++col) {
        // A few unreadable rows do not hide the column: most rows are enough.
        qsizetype nb_dates = 0, nb_heures = 0;
        for (const QStringList& c : donnees) {
            const TNombres n = nombres(c.at(col - 1));
            nb_dates += contient_date(n);
            nb_heures += contient_heure(n);
        }
        // A column qualifies when more than half of the rows match. With 5 rows, 3 dates are
        // enough and 2 are not.
        const bool date = nb_dates * 2 > donnees.size();
        const bool heure = nb_heures * 2 > donnees.size();
        // The first column of times is kept, unless a later column holds both date and time.
        if (heure && f.col_heure == 0) f.col_heure = col;
        if (date && !heure && f.col_date == 0) f.col_date = col;
        // When date and time share one field, the time column carries the date. No separate date
        // column is kept, and the search ends.
        if (date && heure) {
            f.col_heure = col;
            f.col_date = 0;
            break;
        }
    }
    if (f.col_heure == 0) {
        // Seconds since the start: a column of increasing numbers whose title names seconds.
        for (int col = 1; col <= nb_champs && f.col_heure == 0; ++col) {
            // Titles are compared in lower case without spaces. A file without a header has only
            // empty titles here, so this search finds nothing.
            const QString titre = minuscules_sans_espaces(entete.value(col - 1));
            if (!(titre.contains(QLatin1String("sec")) || titre.contains(QLatin1String("(s)")) ||
                  titre.contains(QLatin1String("[s]")) || titre == QLatin1String("s") ||
                  titre.contains(QLatin1String("temps")) ||
                  titre.contains(QLatin1String("elapsed"))))
                continue;
            // Every value must be a number above the previous one; starting from -1e300 lets any
            // first value pass.
            bool croissant = true;
            double avant = -1e300;
            for (const QStringList& c : donnees) {
                const TValeur_champ v = valeur(c.at(col - 1), f.signe_decimal);
                croissant = croissant && v.est_mesure() && v.valeur > avant;
                avant = v.valeur;
            }
            if (croissant) {
                f.col_heure = col;
                f.depuis_debut = true;
            }
        }
    }
    if (f.col_heure == 0)
        return echec(QStringLiteral("aucune colonne de dates et d'heures reconnue"));

    // Elapsed seconds carry no date, so the date order, the 12-hour clock and the UTC offset are
    // left as they are.
    if (!f.depuis_debut) {
        // Day or month first: a part above 12 tells; otherwise the PC's short date format.
        bool premier_grand = false, second_grand = false, annee_devant = false;
        bool douze = false;
        for (const QStringList& c : donnees) {
            // The date parts come from the date column when there is one, otherwise from the front
            // of the time column.
            const TNombres d = nombres(c.at((f.col_date ? f.col_date : f.col_heure) - 1));
            // A first part of four digits in any row puts the year first, ahead of every other
            // test.
            if (d.chiffres[0] == 4) annee_devant = true;
            // "07/22/16" sets only the second flag and gives month first. "22/07/16" sets the
            // first flag and gives day first. "05/06/16" in every row falls back to the PC's short
            // date format.
            if (d.valeurs[0] > 12) premier_grand = true;
            if (d.valeurs[1] > 12) second_grand = true;
            const TNombres h = nombres(c.at(f.col_heure - 1));
            // An am or pm marker in any row turns on the 12-hour clock.
            if (!h.marque.isEmpty() && moitie_jour(h.marque) >= 0) douze = true;
        }
        f.douze_heures = douze;
        if (annee_devant)
            f.ordre = TOrdre_date::annee_mois_jour;
        else if (second_grand && !premier_grand)
            f.ordre = TOrdre_date::mois_jour;
        else if (premier_grand)
            f.ordre = TOrdre_date::jour_mois;
        else
            f.ordre = QLocale().dateFormat(QLocale::ShortFormat).startsWith(QLatin1Char('M'))
                          ? TOrdre_date::mois_jour
                          : TOrdre_date::jour_mois;
        int decalage = 0;
        // The offset is read only from the title of the time column; without one, instants are
        // read as local time.
        if (lit_decalage(entete.value(f.col_heure - 1), decalage)) {
            f.decalage_connu = true;
            f.decalage_s = decalage;
        }
    }

    // Conductivity and temperature by their titles; without titles, the first and second columns
    // of numbers after the time.
    for (int col = 1; col <= nb_champs; ++col) {
        // The time and date columns are never taken as conductivity or temperature.
        if (col == f.col_heure || col == f.col_date) continue;
        const QString titre = minuscules_sans_espaces(entete.value(col - 1));
        // "ms/cm" is tested before "s/cm" because it contains it. Millisiemens are scaled by 1000
        // to match the microsiemens of the written file.
        const bool milli = titre.contains(QLatin1String("ms/cm"));
        const bool cond =
            milli || titre.contains(QLatin1String("s/cm")) || titre.contains(QLatin1String("cond"));
        const bool temp =
            titre.contains(QStringLiteral("\u00B0c")) || titre.contains(QLatin1String("temp"));
        // The first matching column of each kind is kept. A title naming both conductivity and
        // temperature counts as conductivity.
        if (cond && f.col_cond == 0) {
            f.col_cond = col;
            f.facteur_cond = milli ? 1000 : 1;
        } else if (temp && !cond && f.col_temp == 0) {
            f.col_temp = col;
        }
    }
    // When there is no header line, the first field of the first data row that reads as a number
    // gives conductivity and the next gives temperature; any further ones are ignored.
    if (f.col_cond == 0 && entete.isEmpty()) {
        for (int col = 1; col <= nb_champs; ++col) {
            if (col == f.col_heure || col == f.col_date) continue;
            if (!est_nombre_simple(donnees.constFirst().at(col - 1), f.signe_decimal)) continue;
            if (f.col_cond == 0)
                f.col_cond = col;
            else if (f.col_temp == 0)
                f.col_temp = col;
        }
    }
    if (f.col_cond == 0) return echec(QStringLiteral("aucune colonne de conductivité reconnue"));
    if (erreur) erreur->clear();
    return f;
}

// Applies a time format given by the operator. "secondes" or "s" means elapsed seconds. Otherwise
// the date order comes from where 'y', 'M' and 'd' first appear; lowercase 'm' means minutes and
// is not counted. Example "MM/dd/yy hh:mm:ss AP": M at 0, d at 3 and y at 6 give month first, and
// "AP" turns on the 12-hour clock.
bool applique_format_heure(TFormat_enregistreur& format, const QString& texte, QString* erreur) {
    const QString t = texte.trimmed();
    if (t.compare(QLatin1String("secondes"), Qt::CaseInsensitive) == 0 ||
        t.compare(QLatin1String("s"), Qt::CaseInsensitive) == 0) {
        format.depuis_debut = true;
        return true;
    }
    const qsizetype d = t.indexOf(QLatin1Char('d')), m = t.indexOf(QLatin1Char('M')),
                    y = t.indexOf(QLatin1Char('y'));
    const bool heure = t.contains(QLatin1Char('h')) || t.contains(QLatin1Char('H'));
    // A format with no hour letter must at least name the day, the month and the year.
    if (!heure && (d < 0 || m < 0 || y < 0)) {
        if (erreur)
            *erreur = QStringLiteral("format d'heure « %1 » : attendu par ex. « dd/MM/yyyy "
                                     "HH:mm:ss », « MM/dd/yy hh:mm:ss AP » ou « secondes »")
                          .arg(texte);
        return false;
    }
    format.depuis_debut = false;
    // When any of the three date letters is missing, the detected order stays.
    if (d >= 0 && m >= 0 && y >= 0)
        format.ordre = y < m && y < d ? TOrdre_date::annee_mois_jour
                       : m < d        ? TOrdre_date::mois_jour
                                      : TOrdre_date::jour_mois;
    // "ap", in either case, is the only sign of the 12-hour clock. Without it the clock is
    // 24-hour, even if detection found markers.
    format.douze_heures = t.contains(QLatin1String("ap"), Qt::CaseInsensitive);
    return true;
}

// Parses "heure=2,cond=3,temp=4". Each part sets one column, counted from 1, and 0 clears a
// column: date=0 makes the time field carry the date.
bool applique_colonnes(TFormat_enregistreur& format, const QString& texte, QString* erreur) {
    for (const QString& partie : texte.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString nom = partie.section(QLatin1Char('='), 0, 0).trimmed();
        bool ok = false;
        const int n = partie.section(QLatin1Char('='), 1).trimmed().toInt(&ok);
        int* cible = nom == QLatin1String("heure")  ? &format.col_heure
                     : nom == QLatin1String("date") ? &format.col_date
                     : nom == QLatin1String("cond") ? &format.col_cond
                     : nom == QLatin1String("temp") ? &format.col_temp
                                                    : nullptr;
        // An unknown name, a number that does not read or a negative number fails the whole text.
        // Parts before the failing one are already applied.
        if (!cible || !ok || n < 0) {
            if (erreur)
                *erreur = QStringLiteral("colonnes « %1 » : attendu heure=N,cond=N,temp=N "
                                         "(N à partir de 1)")
                              .arg(texte);
            return false;
        }
        *cible = n;
    }
    // Checked on the result, so columns that detection already found need not be given again.
    if (format.col_heure == 0 || format.col_cond == 0) {
        if (erreur) *erreur = QStringLiteral("les colonnes heure et cond sont nécessaires");
        return false;
    }
    return true;
}

// Returns milliseconds since the epoch, or instants::aucun when the fields do not read.
qint64 lit_instant_enregistreur(const TFormat_enregistreur& format, QStringView heure,
                                QStringView date, qint64 precedent, qint64 debut,
                                instants::TFuseau& fuseau) {
    // Elapsed seconds are added to the start, rounded to the millisecond: 12.3456 s gives start +
    // 12346 ms.
    if (format.depuis_debut) {
        const TValeur_champ v = valeur(heure.toString(), format.signe_decimal);
        if (!v.est_mesure() || debut == instants::aucun) return instants::aucun;
        return debut + qRound64(v.valeur * 1000);
    }
    const TNombres h = nombres(heure);
    // Without a date field, the date is the first three numbers of the time field.
    const TNombres d = date.isEmpty() ? h : nombres(date);
    // The time is the last two or three numbers of the time field.
    if (!contient_heure(h) || !contient_date(d)) return instants::aucun;
    const int nb_date = 3;
    // Example "07/22/16 07:04:19 em" in one field: the time starts at the fourth number, giving hh
    // 7, mm 4 and ss 19.
    const int debut_heure = date.isEmpty() ? nb_date : 0;
    const int nb_heure = h.n - debut_heure;
    // Two numbers give hours and minutes with seconds at 0; more than three numbers in the time
    // part cannot be placed.
    if (nb_heure < 2 || nb_heure > 3) return instants::aucun;
    int a = 0, mo = 0, j = 0;
    switch (format.ordre) {
    case TOrdre_date::jour_mois:
        j = d.valeurs[0], mo = d.valeurs[1], a = d.valeurs[2];
        break;
    case TOrdre_date::mois_jour:
        mo = d.valeurs[0], j = d.valeurs[1], a = d.valeurs[2];
        break;
    case TOrdre_date::annee_mois_jour:
        a = d.valeurs[0], mo = d.valeurs[1], j = d.valeurs[2];
        break;
    }
    const int chiffres_annee = d.chiffres[format.ordre == TOrdre_date::annee_mois_jour ? 0 : 2];
    // A year of one or two digits gets a century: 16 gives 2016, 85 gives 1985 and 69 gives 2069.
    if (chiffres_annee <= 2) a += a < 70 ? 2000 : 1900;
    const QDate jour(a, mo, j);
    int hh = h.valeurs[debut_heure];
    const int mm = h.valeurs[debut_heure + 1];
    const int ss = nb_heure == 3 ? h.valeurs[debut_heure + 2] : 0;
    if (format.douze_heures) {
        const int moitie = moitie_jour(h.marque);
        if (moitie < 0 || hh < 1 || hh > 12) return instants::aucun;
        // 12 am becomes 0 and 12 pm stays 12; "07:04:19 em" gives 19.
        hh = hh % 12 + 12 * moitie;
    } else if (!h.marque.isEmpty() && moitie_jour(h.marque) >= 0) {
        return instants::aucun; // a marker in a 24-hour log: the format is wrong
    }
    // A year beyond 9999 is a garbled field, not a date of a test.
    if (!jour.isValid() || jour.year() < 1 || jour.year() > 9999 || hh > 23 || mm > 59 || ss > 59)
        return instants::aucun;
    // The fraction of a second is added rounded to the millisecond, so 19:04:19.25 gives 68659250.
    const qint64 ms_jour = (hh * 3600LL + mm * 60 + ss) * 1000 + qRound64(h.fraction * 1000);
    // A known offset turns the logger's clock straight into UTC: 10:00 at GMT+02:00 becomes 08:00
    // UTC.
    if (format.decalage_connu)
        return QDateTime(jour, QTime(0, 0), QTimeZone::utc()).toMSecsSinceEpoch() + ms_jour -
               format.decalage_s * 1000LL;
    // Otherwise the local time zone converts the time, with the previous accepted instant passed
    // along.
    return fuseau.instant_local(jour, ms_jour, precedent);
}

// Turns the logger's rows into the text of a record file and reads it back with
// lit_lignes_enregistrement. The text has one header line, then one tab-separated line for each
// row whose instant reads. Each line holds the local date and time, the running number n, the
// logger's own date and time text, an empty column, the conductivity and the temperature.
bool importe_enregistreur(const QStringList& lignes, const TFormat_enregistreur& format,
                          const QByteArray& prefixe, const QByteArray& nom, int signe_fichier,
                          qint64 debut, TFichier_enregistrement& fichier, int& rejetees,
                          QStringList* lignes_rejetees) {
    // The count of rejected rows starts from zero on each call; lignes_rejetees is only appended
    // to.
    rejetees = 0;
    QList<QByteArray> sortie;
    QList<qint64> instants_points;
    sortie.reserve(lignes.size() + 1);
    sortie.append(prefixe + "-heure-" + nom +
                  "\tn\theure\theure-tra\xE7"
                  "age\tconductivit\xE9[\xB5S/cm]\ttemp\xE9rature");
    // A signe_fichier of 0 writes a decimal comma; any other value writes a point.
    const char signe = signe_fichier == 0 ? ',' : '.';
    auto nombre = [&](double v) {
        // Writes ten significant digits, then swaps the point for the file's decimal sign: 1234.5
        // gives "1234,5".
        QByteArray t = QByteArray::number(v, 'g', 10);
        t.replace('.', signe);
        return t;
    };
    instants::TFuseau fuseau;
    // Only rows that read successfully become the previous instant for the next conversion.
    qint64 precedent = instants::aucun;
    // A row with fewer fields than the highest column used is rejected without being read.
    const qsizetype nb_colonnes =
        std::max({format.col_heure, format.col_date, format.col_cond, format.col_temp});
    for (qsizetype i = format.premiere_donnee; i < lignes.size(); ++i) {
        if (lignes.at(i).trimmed().isEmpty()) continue;
        const QStringList c = champs_csv(lignes.at(i), format.separateur);
        const qint64 instant =
            c.size() < nb_colonnes
                ? instants::aucun
                : lit_instant_enregistreur(format, c.at(format.col_heure - 1),
                                           format.col_date ? QStringView(c.at(format.col_date - 1))
                                                           : QStringView(),
                                           precedent, debut, fuseau);
        if (instant == instants::aucun) {
            ++rejetees;
            if (lignes_rejetees) lignes_rejetees->append(lignes.at(i));
            continue;
        }
        precedent = instant;
        instants_points.append(instant);
        const TValeur_champ cond = valeur(c.at(format.col_cond - 1), format.signe_decimal);
        const TValeur_champ temp = format.col_temp
                                       ? valeur(c.at(format.col_temp - 1), format.signe_decimal)
                                       : TValeur_champ();
        // The logger's text is cut to 40 bytes and its tabs become spaces, so it cannot shift the
        // columns.
        QByteArray texte_logger =
            vers_1252(format.col_date ? c.at(format.col_date - 1) + QLatin1Char(' ') +
                                            c.at(format.col_heure - 1)
                                      : c.at(format.col_heure - 1))
                .left(40);
        texte_logger.replace('\t', ' ');
        QByteArray ligne = vers_1252(regional::texte_date_heure(fuseau.local(instant)));
        // n counts accepted rows only, so rejected rows leave no gap in the numbering.
        ligne += '\t' + QByteArray::number(instants_points.size()) + '\t' + texte_logger + "\t\t";
        // An unreadable conductivity or temperature leaves its cell empty, and the row is still
        // kept.
        if (cond.est_mesure()) ligne += nombre(cond.valeur * format.facteur_cond);
        ligne += '\t';
        if (temp.est_mesure()) ligne += nombre(temp.valeur);
        sortie.append(ligne);
    }
    if (instants_points.isEmpty()) {
        fichier.erreur = QStringLiteral("aucune ligne dont la date et l'heure se lisent");
        return false;
    }
    // The stored points follow the order of the rows written, so point n gets the n-th accepted
    // instant.
    if (!lit_lignes_enregistrement(std::move(sortie), fichier)) return false;
    // The logger's instants to the millisecond, with its own offset from UTC when it names one.
    for (std::int32_t n = 1; n <= fichier.stock.nb_mesures && n <= instants_points.size(); ++n)
        fichier.stock.point(n).instant = instants_points.at(n - 1);
    return true;
}

// Splits raw bytes into lines. A leading UTF-8 byte order mark is dropped, and bytes that fail as
// UTF-8 are read whole as Windows-1252.
QStringList lignes_fichier_texte(const QByteArray& contenu) {
    QByteArray octets = contenu;
    if (octets.startsWith("\xEF\xBB\xBF")) octets.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString texte = utf8(octets);
    if (utf8.hasError()) texte = depuis_1252(octets);
    // CR LF is replaced before a lone CR; in the other order each CR LF would become two line
    // breaks.
    texte.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    texte.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lignes = texte.split(QLatin1Char('\n'));
    // Trailing blank lines are dropped; blank lines inside the text are kept for the callers to
    // skip.
    while (!lignes.isEmpty() && lignes.constLast().trimmed().isEmpty())
        lignes.removeLast();
    return lignes;
}

// Finds the start of an elapsed-seconds log: the file's modification time cut to whole seconds,
// minus the last row's seconds rounded to a whole number. Example: modified at 10:00:05.700 with a
// last value of 3600.4 gives 09:00:05. Gives instants::aucun for a clock-time format or an empty
// file.
qint64 debut_secondes_enregistreur(const QString& chemin, const QStringList& lignes,
                                   const TFormat_enregistreur& format) {
    if (!format.depuis_debut || lignes.isEmpty()) return instants::aucun;
    // The logger wrote its file at the end of the log.
    const QStringList derniere = champs_csv(lignes.constLast(), format.separateur);
    const TValeur_champ s = valeur(derniere.value(format.col_heure - 1), format.signe_decimal);
    // When the last row's value does not read, the start is the modification time itself.
    return QFileInfo(chemin).lastModified().toMSecsSinceEpoch() / 1000 * 1000 -
           (s.est_mesure() ? qRound64(s.valeur) * 1000 : 0);
}

bool importe_fichier_enregistreur(const QString& chemin, const QString& colonnes,
                                  const QString& format_heure, const QByteArray& nom,
                                  int signe_fichier, TFichier_enregistrement& fichier,
                                  int& rejetees) {
    QFile f(chemin);
    if (!f.open(QIODevice::ReadOnly)) {
        fichier.erreur = QStringLiteral("Impossible d'ouvrir le fichier %1").arg(chemin);
        return false;
    }
    const QStringList lignes = lignes_fichier_texte(f.readAll());
    QString erreur;
    TFormat_enregistreur format = detecte_format_enregistreur(lignes, &erreur);
    // Detection succeeded when it left no message.
    const bool detecte = erreur.isEmpty();
    // Columns given by the operator replace the detected ones, and a given time format then
    // overrides the detected date order and clock.
    if (!colonnes.isEmpty() && !applique_colonnes(format, colonnes, &erreur)) {
        fichier.erreur = erreur;
        return false;
    }
    if (!format_heure.isEmpty() && !applique_format_heure(format, format_heure, &erreur)) {
        fichier.erreur = erreur;
        return false;
    }
    // Only given columns can make up for a failed detection; a time format alone cannot.
    if (!detecte && colonnes.isEmpty()) {
        fichier.erreur = erreur + QStringLiteral(" (--colonnes heure=N,cond=N,temp=N)");
        return false;
    }
    // The file's base name, converted to Windows-1252, becomes the prefix of the header line.
    return importe_enregistreur(
        lignes, format, vers_1252(QFileInfo(chemin).completeBaseName()), nom, signe_fichier,
        debut_secondes_enregistreur(chemin, lignes, format), fichier, rejetees);
}
