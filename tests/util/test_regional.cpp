// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdio>

#include "outils_tests.h"
#include "util/regional.h"

// signe_decimal, format_fixe and format_general follow the current locale: 1234.5 in width 8 with
// 3 decimals fills the width exactly, as 1234,500 under fr_FR and 1234.500 under en_US.
TEST(Regional, SigneDecimalEtFormatsSuiventLaLocale) {
    struct Cas {
        const char* locale;
        char signe;
        const char* fixe;
        const char* general;
    } cas[] = {{"fr_FR", ',', "1234,500", "0,3"}, {"en_US", '.', "1234.500", "0.3"}};
    for (const auto& c : cas) {
        Locale_temporaire l(QString::fromLatin1(c.locale));
        EXPECT_EQ(regional::signe_decimal(), c.signe) << c.locale;
        EXPECT_EQ(regional::format_fixe(1234.5, 8, 3), QString::fromLatin1(c.fixe)) << c.locale;
        EXPECT_EQ(regional::format_general(0.3), QString::fromLatin1(c.general)) << c.locale;
    }
}

// The numbers of the labels and the record files are written as printf writes them, halves
// that fall between two decimals, signs, huge and non-finite values included (a negative value
// that rounds to zero aside: see below).
TEST(Regional, NombresEcritsCommePrintf) {
    // en_US gives '.' as the decimal sign, the one the snprintf reference text uses here.
    Locale_temporaire l(QStringLiteral("en_US"));
    struct Cas {
        double valeur;
        int largeur, decimales;
    } cas[] = {{0.125, 8, 2},        {0.375, 5, 2},        {2.5, 5, 0},       {3.5, 5, 0},
               {-0.05, 5, 1},        {-0.51, 5, 0},        {1e-7, 8, 3},      {933.4499999, 5, 1},
               {1234.5, 2, 3},       {1e300, 8, 5},        {-1e22, 5, 1},     {0.1 + 0.2, 8, 30},
               {716.65, 5, 1},       {13718.455045, 8, 5}, {1.0 / 0.0, 8, 1}, {-1.0 / 0.0, 5, 1},
               {123456789.125, 0, 2}};
    for (const Cas& c : cas) {
        char attendu[512];
        // The stars in %*.*f take width and decimals from the arguments, so each case is checked
        // against the C library's own rounding; 1234.5 in width 2 and the width 0 case show the
        // width is only a minimum and never cuts digits.
        std::snprintf(attendu, sizeof attendu, "%*.*f", c.largeur, c.decimales, c.valeur);
        EXPECT_EQ(regional::format_fixe(c.valeur, c.largeur, c.decimales),
                  QString::fromLatin1(attendu));
        // %.15g keeps 15 significant digits, which is why 0.1 + 0.2 comes out as 0.3.
        std::snprintf(attendu, sizeof attendu, "%.15g", c.valeur);
        EXPECT_EQ(regional::format_general(c.valeur), QString::fromLatin1(attendu));
    }
}

// -0.04 to one decimal rounds to 0,0 and is written without a minus, while -0.06 rounds to -0,1
// and keeps it; -0.0 and -1e-17 lose the minus at any width or number of decimals shown.
TEST(Regional, UnNombreArrondiAZeroSEcritSansSigneMoins) {
    Locale_temporaire fr(QStringLiteral("fr_FR"));
    const struct {
        double valeur;
        int largeur, decimales;
        const char* fixe;
    } cas[] = {
        {-0.04, 8, 1, "     0,0"},     {-0.0, 5, 0, "    0"},     {-1e-17, 1, 4, "0,0000"},
        {-0.000004, 8, 5, " 0,00000"}, {-0.06, 8, 1, "    -0,1"}, {-1e-17, 5, 0, "    0"},
        {0.04, 8, 1, "     0,0"},      {-2.5, 5, 1, " -2,5"},
    };
    for (const auto& c : cas)
        EXPECT_EQ(regional::format_fixe(c.valeur, c.largeur, c.decimales),
                  QString::fromLatin1(c.fixe))
            << c.valeur << " " << c.decimales;
    // format_general drops the minus only for a zero: -1e-300 is not zero at 15 significant digits
    // and keeps it.
    EXPECT_EQ(regional::format_general(-0.0), QStringLiteral("0"));
    EXPECT_EQ(regional::format_general(-1e-300), QStringLiteral("-1e-300"));
    EXPECT_EQ(regional::format_general(-0.5), QStringLiteral("-0,5"));
}

// Each locale writes the instant with texte_date_heure and reads it back with lit_date_heure, so
// both must use the same pattern; text that is not a date, or empty text, returns false.
TEST(Regional, DateHeureRelueAvecLesMemesReglages) {
    for (const char* nom : {"fr_FR", "en_US"}) {
        Locale_temporaire l(QString::fromLatin1(nom));
        const QDateTime instant(QDate(2009, 9, 26), QTime(4, 19, 39));
        const QString texte = regional::texte_date_heure(instant);
        QDateTime relu;
        ASSERT_TRUE(regional::lit_date_heure(texte, relu)) << texte.toStdString();
        EXPECT_EQ(relu, instant) << texte.toStdString();
    }
    Locale_temporaire fr(QStringLiteral("fr_FR"));
    EXPECT_EQ(regional::texte_date_heure(QDateTime(QDate(2009, 9, 26), QTime(4, 19, 39))),
              QStringLiteral("26/09/2009 04:19:39"));
    QDateTime relu;
    EXPECT_FALSE(regional::lit_date_heure(QStringLiteral("pas une date"), relu));
    EXPECT_FALSE(regional::lit_date_heure(QString(), relu));
}
