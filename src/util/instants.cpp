// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/instants.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "util/regional.h"

namespace instants {

namespace {

constexpr qint64 ms_par_jour = 86400000;
constexpr qint64 jour_1970 = 2440588; // Julian day of 1970-01-01
// Offsets from UTC lie within -12 h and +14 h: around a local time, both offsets that may
// apply are found within this distance.
constexpr qint64 marge = 26 * 3600000LL;

// The local date and time read as though they were UTC: 1970-01-02 at 00:00 gives 86 400 000;
// taking off the offset in milliseconds then gives the real instant.
qint64 naif(const QDate& date, qint64 ms_jour) {
    return (date.toJulianDay() - jour_1970) * ms_par_jour + ms_jour;
}

bool chiffre(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Called only on characters that chiffre has already accepted.
int nombre(QStringView t) {
    int v = 0;
    for (QChar c : t)
        v = v * 10 + (c.unicode() - '0');
    return v;
}

// hh:mm:ss (or h:mm:ss) starting at i; its length, 0 when there is none.
int heure_en(QStringView t, qsizetype i, qint64& ms_jour) {
    // The hour takes one or two digits; minutes and seconds take exactly two each.
    qsizetype j = i;
    while (j < t.size() && j - i < 2 && chiffre(t[j]))
        ++j;
    const qsizetype nh = j - i;
    // j + 5 must be an index inside the text: ":mm:ss" has to be there in full.
    if (nh == 0 || j + 5 >= t.size() || t[j] != QLatin1Char(':') || !chiffre(t[j + 1]) ||
        !chiffre(t[j + 2]) || t[j + 3] != QLatin1Char(':') || !chiffre(t[j + 4]) ||
        !chiffre(t[j + 5]))
        return 0;
    // A third seconds digit, as in "04:19:391", means this is not a time.
    if (j + 6 < t.size() && chiffre(t[j + 6])) return 0;
    const int h = nombre(t.mid(i, nh)), m = nombre(t.mid(j + 1, 2)), s = nombre(t.mid(j + 4, 2));
    if (h > 23 || m > 59 || s > 59) return 0;
    // "9:05:07" gives 32 707 000 ms and a length of 7.
    ms_jour = (h * 3600 + m * 60 + s) * 1000LL;
    return int(nh + 6);
}

} // namespace

TFuseau::TFuseau() : zone(QTimeZone::systemTimeZone()) {
    // A zone without transitions keeps one offset for good, which lets cherche cache it for every
    // instant.
    changements = zone.isValid() && zone.hasTransitions();
}

void TFuseau::cherche(qint64 instant) {
    const QDateTime t = QDateTime::fromMSecsSinceEpoch(instant, Qt::UTC);
    if (!zone.isValid()) {
        // No zone known to Qt: the C library's local time, asked each time.
        decalage_courant = QDateTime::fromMSecsSinceEpoch(instant, Qt::LocalTime).offsetFromUtc();
        // A stretch one millisecond wide makes decalage ask again at any other instant.
        debut = instant;
        fin = instant + 1;
        return;
    }
    decalage_courant = zone.offsetFromUtc(t);
    if (!changements) {
        debut = std::numeric_limits<qint64>::min();
        fin = std::numeric_limits<qint64>::max();
        return;
    }
    // Asking from t + 1 ms makes a transition at exactly t the start of the stretch, so the
    // stretch holds t.
    const QTimeZone::OffsetData avant = zone.previousTransition(t.addMSecs(1));
    const QTimeZone::OffsetData apres = zone.nextTransition(t);
    debut = avant.atUtc.isValid() ? avant.atUtc.toMSecsSinceEpoch()
                                  : std::numeric_limits<qint64>::min();
    fin = apres.atUtc.isValid() ? apres.atUtc.toMSecsSinceEpoch()
                                : std::numeric_limits<qint64>::max();
}

int TFuseau::decalage(qint64 instant) {
    // The initial debut 1 above fin 0 makes the first call always look up.
    if (!(instant >= debut && instant < fin)) cherche(instant);
    return decalage_courant;
}

QDateTime TFuseau::local(qint64 instant) {
    return QDateTime::fromMSecsSinceEpoch(instant, Qt::OffsetFromUTC, decalage(instant));
}

qint64 TFuseau::instant_local(const QDate& date, qint64 ms_jour, qint64 pas_avant) {
    // Beyond ten thousand years from 1970 a date is a garbled text, not a test.
    constexpr qint64 jours_max = 3'650'000;
    // These bounds keep naif within qint64: 3 650 000 days of 86 400 000 ms is about 3.2e17.
    if (!date.isValid() || std::abs(date.toJulianDay() - jour_1970) > jours_max ||
        std::abs(ms_jour) > 10 * ms_par_jour)
        return aucun;
    // At a cached +3600, local 12:00 gives c at 11:00 UTC, returned at once when at least 26 h
    // separate c from both ends of the stretch; debut < fin rules out the empty initial stretch.
    const qint64 n = naif(date, ms_jour);
    // Far from any clock change the offset of the stretch already looked up applies.
    const qint64 c = n - qint64(decalage_courant) * 1000;
    constexpr qint64 min = std::numeric_limits<qint64>::min(),
                     max = std::numeric_limits<qint64>::max();
    const bool loin_du_debut = debut == min || (c >= debut && c - debut >= marge);
    const bool loin_de_la_fin = fin == max || (c < fin && fin - c > marge);
    if (debut < fin && loin_du_debut && loin_de_la_fin) return c;

    // The offsets 26 h before and after n are those on either side of any change near n; a
    // candidate holds only if the zone gives it back the offset it was built from.
    const int o_a = decalage(n - marge);
    const int o_b = decalage(n + marge);
    const qint64 c_a = n - qint64(o_a) * 1000, c_b = n - qint64(o_b) * 1000;
    const bool v_a = decalage(c_a) == o_a, v_b = decalage(c_b) == o_b;
    // Clocks going back at 01:00 UTC from +7200 to +3600: local 02:30 gives c_a 00:30 UTC and c_b
    // 01:30 UTC, both valid; 00:30 is kept unless pas_avant is later, say 01:10, which gives
    // 01:30.
    if (v_a && v_b && c_a != c_b) {
        // The hour that occurs twice: the first one, unless the rows have gone past it.
        const qint64 premier = std::min(c_a, c_b), second = std::max(c_a, c_b);
        return pas_avant == aucun || premier >= pas_avant ? premier : second;
    }
    if (v_a) return c_a;
    if (v_b) return c_b;
    if (!changements) return c_a;
    // In the skipped hour: the instant the clocks moved on.
    const QTimeZone::OffsetData saut =
        zone.nextTransition(QDateTime::fromMSecsSinceEpoch(std::min(c_a, c_b) - 1, Qt::UTC));
    return saut.atUtc.isValid() ? saut.atUtc.toMSecsSinceEpoch() : c_a;
}

QByteArray duree_hms(qint64 secondes) {
    const bool negatif = secondes < 0;
    // No duration of a test comes near the limits; a garbled one is held within them.
    const qint64 a = negatif ? (secondes < -4000000000000LL ? 4000000000000LL : -secondes)
                             : std::min<qint64>(secondes, 4000000000000LL);
    char tampon[40];
    // -3725 gives "-01:02:05"; the clamp above also keeps -secondes from overflowing at the qint64
    // minimum.
    std::snprintf(tampon, sizeof tampon, "%s%02lld:%02lld:%02lld", negatif ? "-" : "",
                  (long long)(a / 3600), (long long)(a / 60 % 60), (long long)(a % 60));
    return QByteArray(tampon);
}

bool lit_horodatage(QStringView t, QDate& date, qint64& ms_jour) {
    for (qsizetype i = 0; i < t.size(); ++i) {
        // Only the start of each digit run is tried, so a time is never found inside a longer
        // number.
        if (!chiffre(t[i]) || (i > 0 && chiffre(t[i - 1]))) continue;
        qint64 ms = 0;
        if (heure_en(t, i, ms) == 0) continue;
        // The date just in front, spaces between.
        qsizetype fin = i;
        while (fin > 0 && t[fin - 1] == QLatin1Char(' '))
            --fin;
        // Only the first time found is used: without a space before it, or with an invalid date,
        // the result is false and no later time is tried.
        if (fin == i) return false;
        qsizetype debut = fin;
        while (debut > 0 && (chiffre(t[debut - 1]) || t[debut - 1] == QLatin1Char('.') ||
                             t[debut - 1] == QLatin1Char('/') || t[debut - 1] == QLatin1Char('-')))
            --debut;
        const QStringView texte_date = t.mid(debut, fin - debut);
        // The first non-digit is the separator; mixed ones such as "2009-09.26" split into two
        // parts and fail.
        QChar sep;
        for (QChar c : texte_date)
            if (!chiffre(c)) {
                sep = c;
                break;
            }
        if (sep.isNull()) return false;
        const QList<QStringView> parties = texte_date.split(sep);
        if (parties.size() != 3) return false;
        for (QStringView p : parties)
            if (p.isEmpty() || p.size() > 4) return false;
        int a = 0, m = 0, j = 0;
        // A four-digit first part means year, month, day.
        if (parties[0].size() == 4) {
            a = nombre(parties[0]);
            m = nombre(parties[1]);
            j = nombre(parties[2]);
        } else {
            const QString& format = regional::courant().format_date_courte;
            const bool mois_d_abord =
                sep == QLatin1Char('/') && format.indexOf(QLatin1Char('M')) >= 0 &&
                format.indexOf(QLatin1Char('M')) < format.indexOf(QLatin1Char('d'));
            j = nombre(parties[mois_d_abord ? 1 : 0]);
            m = nombre(parties[mois_d_abord ? 0 : 1]);
            a = nombre(parties[2]);
            // "26.09.09 04:19:39" gives 2009-09-26 and 15 579 000 ms.
            if (parties[2].size() <= 2) a += 2000;
        }
        date = QDate(a, m, j);
        ms_jour = ms;
        return date.isValid();
    }
    return false;
}

bool TLecteur_heures::lit_jour(QByteArrayView texte, QDate& date) {
    const QString& format = regional::courant().format_date_courte;
    // The last date text and its reading are kept, an invalid reading included, so rows sharing a
    // date parse it only once.
    if (!jour_valide || texte_jour != texte) {
        texte_jour = texte.toByteArray();
        // With the format dd.MM.yy, "26.09.09" reads as 1909 and is moved to 2009 below.
        jour = QDate::fromString(QString::fromLatin1(texte_jour).trimmed(), format);
        // A two-digit year reads as 19xx; the instruments of this program never dated before
        // 1950.
        if (jour.isValid() && !format.contains(QStringLiteral("yyyy")) && jour.year() < 1950)
            jour = jour.addYears(100);
        jour_valide = true;
    }
    date = jour;
    return date.isValid();
}

qint64 TLecteur_heures::lit(QByteArrayView texte, qint64 precedent) {
    while (!texte.isEmpty() && texte.back() == ' ')
        texte.chop(1);
    while (!texte.isEmpty() && texte.front() == ' ')
        texte = texte.sliced(1);
    // "<date> h:m:s": the last space parts the date from the time.
    qsizetype espace = texte.size() - 1;
    while (espace >= 0 && texte[espace] != ' ')
        --espace;
    // No space means there is no date part in front of the time.
    if (espace <= 0) return aucun;
    const QByteArrayView texte_heure = texte.sliced(espace + 1);
    int champs[3] = {0, 0, 0};
    int k = 0, chiffres = 0;
    for (char c : texte_heure) {
        if (c == ':') {
            // Each field needs at least one digit, and a third colon fails.
            if (chiffres == 0 || ++k > 2) return aucun;
            chiffres = 0;
        } else if (c >= '0' && c <= '9' && chiffres < 2) {
            champs[k] = champs[k] * 10 + (c - '0');
            ++chiffres;
        } else {
            return aucun;
        }
    }
    // "4:19:39" gives 4, 19 and 39; a trailing colon leaves chiffres at 0 and fails.
    if (k != 2 || chiffres == 0 || champs[0] > 23 || champs[1] > 59 || champs[2] > 59) return aucun;
    QDate date;
    if (!lit_jour(texte.first(espace), date)) return aucun;
    // precedent is passed on so that instant_local can settle the hour that occurs twice.
    return fuseau.instant_local(date, (champs[0] * 3600 + champs[1] * 60 + champs[2]) * 1000LL,
                                precedent);
}

} // namespace instants
