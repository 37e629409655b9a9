// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "outils_tests.h"
#include "util/instants.h"

namespace {

// duree_hms writes a signed count of seconds as hours, minutes and seconds, with hours never
// wrapped at 24 and a minus in front of negatives: 3725 = 1×3600 + 2×60 + 5 gives 01:02:05, and
// 616500 = 171×3600 + 15×60 gives 171:15:00.
TEST(Instants, DureeDepuisT0EnHeuresMinutesSecondes) {
    const struct {
        qint64 secondes;
        const char* attendu;
    } cas[] = {{0, "00:00:00"},     {3725, "01:02:05"},   {86399, "23:59:59"},
               {90000, "25:00:00"}, {108000, "30:00:00"}, {616500, "171:15:00"},
               {-5, "-00:00:05"},   {-90000, "-25:00:00"}};
    for (const auto& c : cas)
        EXPECT_EQ(instants::duree_hms(c.secondes), QByteArray(c.attendu)) << c.secondes;
}

TEST(Instants, HorodatageDuMultimetre) {
    // Under fr_FR a slash date reads day first, so 26/09/2009 is the 26th of September.
    Locale_temporaire fr(QStringLiteral("fr_FR"));
    const struct {
        const char* texte;
        bool lu;
        QDate date;
        int h, m, s;
    } cas[] = {
        {"26.09.2009 04:19:39", true, QDate(2009, 9, 26), 4, 19, 39},
        {"Multi 3620 IDS; 12345678;1;09.05.2093 14:28:32;342;", true, QDate(2093, 5, 9), 14, 28,
         32},
        {"26.09.09 4:19:39", true, QDate(2009, 9, 26), 4, 19, 39},
        {"2009-09-26 04:19:39", true, QDate(2009, 9, 26), 4, 19, 39},
        {"26/09/2009 04:19:39", true, QDate(2009, 9, 26), 4, 19, 39},
        // No date, no seconds, or an impossible one: no stamp.
        {"t=04:19:40h", false, {}, 0, 0, 0},
        {"26.09.2009 04:19", false, {}, 0, 0, 0},
        {"31.02.2009 04:19:39", false, {}, 0, 0, 0},
        {"26.09.2009 24:19:39", false, {}, 0, 0, 0},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.texte);
        QDate date;
        qint64 ms = 0;
        // ASSERT stops the case so date and ms are never compared after a wrong verdict; ms counts
        // from midnight, so 04:19:39 gives (4×3600 + 19×60 + 39)×1000 = 15579000.
        ASSERT_EQ(instants::lit_horodatage(QString::fromLatin1(c.texte), date, ms), c.lu);
        if (c.lu) {
            EXPECT_EQ(date, c.date);
            EXPECT_EQ(ms, (c.h * 3600 + c.m * 60 + c.s) * 1000LL);
        }
    }
    // Dates with '/' follow the order of the PC's short date.
    Locale_temporaire us(QStringLiteral("en_US"));
    QDate date;
    qint64 ms = 0;
    ASSERT_TRUE(instants::lit_horodatage(u"09/26/2009 04:19:39", date, ms));
    EXPECT_EQ(date, QDate(2009, 9, 26));
}

// instant_local returns instants::aucun for an invalid date or one whose instant cannot be
// represented, while a normal date plus 3600000 ms, one hour, still yields an instant.
TEST(Instants, DateAberranteSansInstant) {
    // Found by fuzzing: a garbled year made the instant overflow.
    instants::TFuseau fuseau;
    EXPECT_EQ(fuseau.instant_local(QDate(555'000'000, 1, 1), 0), instants::aucun);
    EXPECT_EQ(fuseau.instant_local(QDate(), 0), instants::aucun);
    EXPECT_NE(fuseau.instant_local(QDate(2026, 12, 13), 3600000), instants::aucun);
}

} // namespace
