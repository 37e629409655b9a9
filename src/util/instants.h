// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QTimeZone>
#include <cstdint>
#include <limits>

// Instants are milliseconds since 1970-01-01 UTC: durations are differences of instants, never
// of local date-time texts, so a clock change, midnight or a test of several days changes
// nothing. Local texts are made for labels and files, and read back when a file is opened.
namespace instants {

// A point without an instant (its time text cannot be read).
inline constexpr qint64 aucun = std::numeric_limits<qint64>::min();

// The PC's time zone. Its offset is looked up once for each stretch between two clock changes:
// the system's look-up is far too slow to be made at every point of a long file.
class TFuseau {
public:
    TFuseau();
    // Seconds east of UTC at this instant.
    int decalage(qint64 instant);
    // The local date and time of an instant, as the PC's clock showed it.
    QDateTime local(qint64 instant);
    // A local date and time (milliseconds into the day) as an instant. The hour that occurs
    // twice when the clocks go back gives its first instant not earlier than `pas_avant` (the
    // rows of a test never go back in time); a time that does not exist (the hour skipped when
    // the clocks go forward) gives the instant just after the gap.
    qint64 instant_local(const QDate& date, qint64 ms_jour, qint64 pas_avant = aucun);

private:
    void cherche(qint64 instant);

    QTimeZone zone;
    bool changements = false;
    qint64 debut = 1, fin = 0; // stretch [debut, fin) of the cached offset; empty at first
    int decalage_courant = 0;
};

// Elapsed time as hh:mm:ss; hours keep counting beyond 24 ("30:00:00"), a negative duration
// takes a leading '-'.
QByteArray duree_hms(qint64 secondes);

// The instrument's own date-time stamp inside a text ("26.09.2009 04:19:39", "26.09.09
// 04:19:39", "2009-09-26 04:19:39", "26/09/2009 04:19:39"): the date in front of the first
// hh:mm:ss. Dates with '/' follow the order of the PC's short date format (day or month first).
// False when the text holds no complete date with a time to the second.
bool lit_horodatage(QStringView texte, QDate& date, qint64& ms_jour);

// Reads the local time texts of record files back ("<short date> hh:mm:ss"), as the program
// wrote them, with the regional settings of the run. Consecutive rows share their date: its
// reading is kept.
class TLecteur_heures {
public:
    explicit TLecteur_heures(TFuseau& fuseau) : fuseau(fuseau) {}
    // The instant of a text; `precedent` is the instant of the row before (or aucun), which
    // settles the hour that occurs twice. aucun when the text is not a date and time.
    qint64 lit(QByteArrayView texte, qint64 precedent);

private:
    bool lit_jour(QByteArrayView texte, QDate& date);

    TFuseau& fuseau;
    QByteArray texte_jour;
    QDate jour;
    bool jour_valide = false;
};

} // namespace instants
