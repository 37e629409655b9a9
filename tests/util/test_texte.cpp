// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <limits>

#include "outils_tests.h"
#include "util/texte.h"

namespace {

// One locale with ',' and one with '.' as decimal sign, so the number tests run under both.
const char* const locales[] = {"fr_FR", "en_US"};

// QByteArray(const char*) stops at the first NUL, so cases with zero bytes inside build their
// arrays with an explicit size instead.
QByteArray octets(const char* t) {
    return QByteArray(t);
}
QString large(const char* t) {
    return QString::fromLatin1(t);
}

// ---------------------------------------------------------------- fields

TEST(Extrait, ChampsParSeparateur) {
    // extrait counts fields from 1 and skips empty ones: runs of separators count as one and a
    // leading separator is ignored, so 'a;;b' has 'b' as field 2. A field of spaces is not empty;
    // it is trimmed of spaces only and gives ''. Field 0, a negative number or one past the end
    // gives ''.
    struct Cas {
        const char* texte;
        int n;
        char sep;
        const char* attendu;
    } cas[] = {
        {"12;25,3;\xB5S", 2, ';', "25,3"},
        {"12;25,3;\xB5S", 3, ';', "\xB5S"},
        {"  7.5   mS/cm ", 2, ' ', "mS/cm"},
        {"  7.5   mS/cm ", 1, ' ', "7.5"},
        {"a;b", 3, ';', ""},
        {"a;b", 0, ';', ""},
        {"a;b", -1, ';', ""},
        {";;;", 1, ';', ""},
        {";", 1, ';', ""},
        {"a;;b", 2, ';', "b"},
        {";a", 1, ';', "a"},
        {"a;", 1, ';', "a"},
        {"a;", 2, ';', ""},
        {" x  ;  y ", 2, ';', "y"},
        {"a; ;b", 2, ';', ""}, // a field of spaces is a field, trimmed to nothing
        {"a; ;b", 3, ';', "b"},
        {"\"a;b\"", 2, ';', "b\""}, // no quoting
        {"\t1\t", 1, ';', "\t1\t"}, // only spaces are trimmed
    };
    for (const auto& c : cas)
        EXPECT_EQ(extrait(octets(c.texte), c.n, c.sep), octets(c.attendu))
            << c.texte << " champ " << c.n;
    // An empty input returns the text _extraitUTIL<> whatever n is, not an empty array, so a
    // caller cannot take it for an empty field.
    EXPECT_EQ(extrait(QByteArray(), 1, ';'), octets("_extraitUTIL<>"));
    EXPECT_EQ(extrait(QByteArray(), 0, ';'), octets("_extraitUTIL<>"));
}

// extrait_w keeps empty fields between separators, except with a space as separator where runs
// collapse; a single leading separator is dropped, so ';;a' gives '', 'a' and '' as fields 1 to 3
// while ';a;' gives 'a' as field 1. Empty input gives an empty string, unlike extrait's marker.
TEST(Extrait, LargeGardeLesChampsVidesSaufPourLEspace) {
    struct Cas {
        const char* texte;
        int n;
        char sep;
        const char* attendu;
    } cas[] = {
        {"a;;b", 2, ';', ""},
        {"a;;b", 3, ';', "b"},
        {";;a", 1, ';', ""},
        {";;a", 2, ';', "a"},
        {";;a", 3, ';', ""},
        {"a  b", 2, ' ', "b"},
        {"  a  b ", 1, ' ', "a"},
        {";", 1, ';', ""},
        {"a;", 1, ';', "a"},
        {"a;", 2, ';', ""},
        {";a;", 1, ';', "a"},
        {"x| 3,5 |y", 2, '|', "3,5"},
        {"12;25,3;\xB5S", 3, ';', "\xB5S"},
        {"a;b", 0, ';', ""},
    };
    for (const auto& c : cas)
        EXPECT_EQ(extrait_w(large(c.texte), c.n, QLatin1Char(c.sep)), large(c.attendu))
            << c.texte << " champ " << c.n;
    EXPECT_EQ(extrait_w(QString(), 1, QLatin1Char(';')), QString());
    // The separator is compared as a whole wide character.
    EXPECT_EQ(extrait_w(QStringLiteral("a\u203Bb;c"), 2, QChar(0x203B)), QStringLiteral("b;c"));
}

// champs_w splits the line once; each field k, up to one past the last, must equal extrait_w's
// field k. QList::value gives an empty view out of range, matching extrait_w's empty result, and
// champs is reused for every text, so champs_w must replace its contents rather than append.
TEST(Extrait, TousLesChampsDUnCoupCommeChampParChamp) {
    const char* const textes[] = {"a;;b",
                                  ";;a",
                                  ";",
                                  ";;",
                                  "a;",
                                  ";a;",
                                  " x  ;  y ",
                                  "a; ;b",
                                  "12;25,3;\xB5S",
                                  "",
                                  "sans separateur",
                                  "26.09.2009 04:19:39;1"};
    QList<QStringView> champs;
    for (const char* texte : textes) {
        const QString t = large(texte);
        champs_w(t, QLatin1Char(';'), champs);
        for (int k = 1; k <= int(t.count(QLatin1Char(';'))) + 2; ++k)
            EXPECT_EQ(champs.value(k - 1).toString(), extrait_w(t, k, QLatin1Char(';')))
                << texte << " champ " << k;
    }
}

TEST(Extrait, TexteLongBinaireEtNul) {
    // Lines longer than 255 characters are taken whole.
    const QByteArray champ(100000, 'x');
    // The 100000-byte field sits between spaces, and left(size - 4) below drops ';fin', so
    // trimming is checked at that length too.
    const QByteArray ligne = "  " + champ + "  ;" + "fin";
    EXPECT_EQ(extrait(ligne, 1, ';'), champ);
    EXPECT_EQ(extrait_w(QString::fromLatin1(ligne), 1, QLatin1Char(';')),
              QString::fromLatin1(champ));
    EXPECT_EQ(supprime_espaces(ligne.left(ligne.size() - 4)), champ);

    const QByteArray binaire("\x00\xFF;\x01\x00\x80", 6);
    EXPECT_EQ(extrait(binaire, 1, ';'), QByteArray("\x00\xFF", 2));
    EXPECT_EQ(extrait(binaire, 2, ';'), QByteArray("\x01\x00\x80", 3));
    // 0x00 as the separator: the leading one is invisible.
    EXPECT_EQ(extrait(binaire, 1, '\0'), QByteArray("\xFF;\x01", 3));
    EXPECT_EQ(extrait(binaire, 2, '\0'), QByteArray("\x80", 1));
    const QString large_binaire = QString::fromLatin1(binaire);
    EXPECT_EQ(extrait_w(large_binaire, 1, QChar(0)), QStringLiteral("\u00FF;\u0001"));
    EXPECT_EQ(extrait_w(large_binaire, 2, QChar(0)), QStringLiteral("\u0080"));
    // Only separators.
    EXPECT_EQ(extrait(QByteArray(5000, ';'), 1, ';'), QByteArray());
    EXPECT_EQ(extrait_w(QString(5000, QLatin1Char(' ')), 1, QLatin1Char(' ')), QString());
}

// extrait_entier reads field n as an int and returns defaut when it is not a whole integer within
// int: a fraction, trailing letters, a lone sign, 2147483648, twenty digits, or a missing field.
// The field's spaces are trimmed first and a leading '+' is allowed, so ' -12 ' gives -12.
TEST(Extrait, EntierDuChamp) {
    struct Cas {
        const char* texte;
        int n;
        char sep;
        int defaut;
        int attendu;
    } cas[] = {
        {"0,100,255", 2, ',', 0, 100},
        {"0,100,255", 3, ',', 0, 255},
        {"a,b", 1, ',', 7, 7},
        {"", 1, ',', 7, 7},
        {"x; -12 ;y", 2, ';', 7, -12},
        {"x;+12;y", 2, ';', 7, 12},
        {"1.5;2", 1, ';', 7, 7},
        {"12a;2", 1, ';', 7, 7},
        {"-;2", 1, ';', 7, 7},
        {"2147483647", 1, ';', 7, 2147483647},
        {"2147483648", 1, ';', 7, 7},
        {"-2147483648", 1, ';', 7, INT_MIN},
        {"99999999999999999999", 1, ';', 7, 7},
        {"0,100", 5, ',', -1, -1},
    };
    for (const auto& c : cas)
        EXPECT_EQ(extrait_entier(octets(c.texte), c.n, c.sep, c.defaut), c.attendu) << c.texte;
}

// compte_car and compte_car_w count every match, NUL included when the array's size keeps it;
// remplace_car and remplace_car_w change each match in place, and supprime_car_w removes each one.
TEST(Caracteres, CompteRemplaceSupprime) {
    EXPECT_EQ(compte_car(';', "a;b;;c"), 3);
    EXPECT_EQ(compte_car('\0', QByteArray("\0a\0", 3)), 2);
    EXPECT_EQ(compte_car_w(QLatin1Char(';'), QStringLiteral("a;b;;c")), 3);
    EXPECT_EQ(compte_car_w(QLatin1Char(';'), QString()), 0);

    QByteArray t = "1.2.3";
    remplace_car('.', ',', t);
    EXPECT_EQ(t, octets("1,2,3"));
    QString w = QStringLiteral("1.2.3");
    remplace_car_w(QLatin1Char('.'), QLatin1Char(','), w);
    EXPECT_EQ(w, QStringLiteral("1,2,3"));
    QString d = QStringLiteral("$12$;$");
    supprime_car_w(QLatin1Char('$'), d);
    EXPECT_EQ(d, QStringLiteral("12;"));
}

// garde_car_min keeps only characters whose code is at least the threshold, the byte taken as
// unsigned: with 17, NUL, CR, LF, TAB and 0x10 go while 0x11 and 0xB5 stay.
TEST(Caracteres, FiltresDeCaracteres) {
    EXPECT_EQ(garde_car_min(17, QByteArray("a\x00\r\n\t\x10\x11\xB5z", 9)),
              QByteArray("a\x11\xB5z"));
    // With 30, U+001D goes and U+001E stays; the euro sign and accented letters are above any such
    // threshold.
    EXPECT_EQ(garde_car_min_w(30, QStringLiteral("a\r\n\t\u001D\u001E\u20ACz")),
              QStringLiteral("a\u001E\u20ACz"));
    EXPECT_EQ(garde_car_min_w(17, QStringLiteral("rien \u00E0 \u00F4ter")),
              QStringLiteral("rien \u00E0 \u00F4ter"));
    EXPECT_EQ(garde_car_min_w(17, QStringLiteral("\r\n")), QString());
    EXPECT_EQ(garde_car_min_w(17, QStringLiteral("\u0001fin")), QStringLiteral("fin"));

    // garde_heure keeps digits, '/', ':', '.', '-' and spaces, so the letters and byte 0xB0 go
    // while the space after 'le' stays.
    QByteArray h = "le 26/09/2009 04:19:39.5 -x\xB0";
    garde_heure(h);
    EXPECT_EQ(h, octets(" 26/09/2009 04:19:39.5 -"));

    // garde_car_nombre keeps digits, '+', '-', both decimal signs and upper-case E: lower-case e,
    // byte 0xB5, 'S' and the space go, joining the 3 and the 7 to what precedes them.
    QByteArray n = "+1,2.5e-3E\xB5S 7";
    garde_car_nombre(n);
    EXPECT_EQ(n, octets("+1,2.5-3E7")); // decimal signs left as they are, 'e' dropped
    QByteArray vide;
    garde_car_nombre(vide);
    EXPECT_TRUE(vide.isEmpty());
}

// coupe_accolade splits at the first '-{': what comes before goes to avant, the rest less a final
// '}' to dedans, so 'a-{b-{c}' gives 'a' and 'b-{c'. With no '-{' the whole text goes to avant and
// dedans is emptied, since both start as 'reste'.
TEST(Caracteres, CoupeAccolade) {
    struct Cas {
        const char* texte;
        const char* avant;
        const char* dedans;
    } cas[] = {
        {"Cond-{\xB5S/cm}", "Cond", "\xB5S/cm"},
        {"Cond", "Cond", ""},
        {"x-{", "x", ""},
        {"x-{}", "x", ""},
        {"-{a}", "", "a"},
        {"a-{b-{c}", "a", "b-{c"},
        {"", "", ""},
        {"a{b}", "a{b}", ""},
    };
    for (const auto& c : cas) {
        QByteArray avant = "reste", dedans = "reste";
        coupe_accolade(octets(c.texte), avant, dedans);
        EXPECT_EQ(avant, octets(c.avant)) << c.texte;
        EXPECT_EQ(dedans, octets(c.dedans)) << c.texte;
    }
    // The same variable as text and result.
    QByteArray t = "Cond-{mS}";
    QByteArray d;
    coupe_accolade(t, t, d);
    EXPECT_EQ(t, octets("Cond"));
    EXPECT_EQ(d, octets("mS"));
}

// position_hms_w returns the 1-based position of the second colon of the first pair of colons
// exactly three characters apart, or 0: in 'le 12:34:56 ok' they sit at 6 and 9, giving 9;
// 'a::b::c' pairs the colons at 2 and 5, giving 5; '1:2:3' has them two apart, so 0.
// contient_hms_w is true exactly when that position is not 0.
TEST(Caracteres, PositionHeure) {
    struct Cas {
        const char* texte;
        int position;
    } cas[] = {
        {"12:34:56", 6}, {"le 12:34:56 ok", 9}, {"1:2:3", 0},   {":::", 0},     {":  :", 4},
        {"", 0},         {"12:34", 0},          {"a::b::c", 5}, {"12:34:5", 6},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(position_hms_w(large(c.texte)), c.position) << c.texte;
        EXPECT_EQ(contient_hms_w(large(c.texte)), c.position != 0) << c.texte;
    }
}

// ---------------------------------------------------------------- trimming and paths

TEST(Espaces, Suppression) {
    // Only spaces are trimmed, never tabs. supprime_espaces_debut leaves one space of a text made
    // only of spaces, while supprime_espaces_fin and supprime_espaces leave nothing; the byte and
    // wide supprime_espaces agree.
    struct Cas {
        const char* texte;
        const char* fin;
        const char* debut;
        const char* les_deux;
    } cas[] = {
        {"   ", "", " ", ""},
        {"", "", "", ""},
        {" a b ", " a b", "a b ", "a b"},
        {"x", "x", "x", "x"},
        {"\ta\t", "\ta\t", "\ta\t", "\ta\t"},
        {" ", "", " ", ""},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(supprime_espaces_fin(octets(c.texte)), octets(c.fin)) << '"' << c.texte << '"';
        EXPECT_EQ(supprime_espaces_debut(octets(c.texte)), octets(c.debut))
            << '"' << c.texte << '"';
        EXPECT_EQ(supprime_espaces(octets(c.texte)), octets(c.les_deux)) << '"' << c.texte << '"';
        EXPECT_EQ(supprime_espaces(large(c.texte)), large(c.les_deux)) << '"' << c.texte << '"';
    }
    EXPECT_EQ(supprime_espaces(QByteArray(" \0 ", 3)), QByteArray("\0", 1));
}

// avec_antislash leaves an empty path empty, appends QDir::separator() otherwise, and adds nothing
// when the path already ends in '/' or a backslash.
TEST(Chemins, AvecSeparateur) {
    const QString sep = QDir::separator();
    EXPECT_EQ(avec_antislash(QString()), QString());
    EXPECT_EQ(avec_antislash(QStringLiteral("/tmp/essai")), QStringLiteral("/tmp/essai") + sep);
    EXPECT_EQ(avec_antislash(QStringLiteral("/tmp/essai/")), QStringLiteral("/tmp/essai/"));
    EXPECT_EQ(avec_antislash(QStringLiteral("C:\\mesures\\")), QStringLiteral("C:\\mesures\\"));
}

// ---------------------------------------------------------------- numbers

TEST(Nombres, SigneDecimalEtNettoyage) {
    // car_signe_decimal turns '.' or ',' into the locale's decimal sign and leaves other
    // characters as they are.
    for (const char* nom : locales) {
        Locale_temporaire l(QString::fromLatin1(nom));
        const char s = regional::signe_decimal();
        for (char c : {'.', ','}) {
            char x = c;
            car_signe_decimal(x);
            EXPECT_EQ(x, s) << nom;
        }
        char autre = 'a';
        car_signe_decimal(autre);
        EXPECT_EQ(autre, 'a');

        const auto avec_signe = [s](const char* t) {
            QByteArray r(t);
            r.replace('#', s);
            return r;
        };
        // garde_nombre keeps digits, signs, upper-case E and decimal signs, each '.' or ',' turned
        // into the PC sign; spaces, units and lower-case e are dropped, so '1.5e3' gives '1#53'
        // and '1 234.5' gives '1234#5'.
        struct Cas {
            const char* texte;
            const char* attendu; // '#' stands for the PC decimal sign
        } cas[] = {
            {"12.5 \xB0"
             "C",
             "12#5"},
            {"1 234.5", "1234#5"},
            {"1.5e3", "1#53"},
            {"-0,5 mS", "-0#5"},
            {"+1E-3x", "+1E-3"},
            {"abc", ""},
            {"", ""},
            {"1,2.3", "1#2#3"},
        };
        for (const auto& c : cas) {
            QByteArray t = c.texte;
            garde_nombre(t);
            EXPECT_EQ(t, avec_signe(c.attendu)) << nom << ' ' << c.texte;
            QString w = QString::fromLatin1(c.texte);
            garde_nombre_w(w);
            EXPECT_EQ(w, QString::fromLatin1(avec_signe(c.attendu))) << nom << ' ' << c.texte;
        }
    }
}

TEST(Nombres, LargeTesteLOctetBas) {
    Locale_temporaire l(QStringLiteral("fr_FR"));
    // U+2030 has the low byte '0', U+012E the low byte '.': wide characters are tested on
    // their low byte.
    QString w = QStringLiteral("1\u2030\u012E5\u0141");
    // The trace: '1' stays, U+2030 stays as a digit, U+012E becomes ',' like a '.', '5' stays, and
    // U+0141, whose low byte is 'A', is dropped.
    garde_nombre_w(w);
    EXPECT_EQ(w, QStringLiteral("1\u2030,5"));
    // Such a character never reads as a digit.
    EXPECT_EQ(en_reel(QStringLiteral("12\u2030")), 0.0);
    EXPECT_THROW(en_reel(QStringLiteral("\u20305")), ErreurConversion);
}

// en_reel cleans the text like garde_nombre, then converts, with the same result under both
// locales: '1e3' becomes '13' and reads 13, '<0,05' loses its '<', and '1 234,5' its space. '5E',
// '3.', '-', 'abc' and '' all read as 0 without an exception.
TEST(Nombres, EnReelSousLesDeuxSignes) {
    struct Cas {
        const char* texte;
        double attendu;
    } cas[] = {
        {"12.5", 12.5},
        {"-0,5 mS", -0.5},
        {"abc", 0},
        {"5E", 0},
        {"1e3", 13},
        {"", 0},
        {"1,5E3", 1500},
        {"+7", 7},
        {"1E-2", 0.01},
        {",5", 0.5},
        {"12,5 \xB5S/cm", 12.5},
        {"-", 0},
        {"3.", 0},
        {"0", 0},
        {"1 234,5", 1234.5},
        {"1E+2", 100},
        {"<0,05", 0.05},
    };
    for (const char* nom : locales) {
        Locale_temporaire l(QString::fromLatin1(nom));
        for (const auto& c : cas) {
            EXPECT_DOUBLE_EQ(en_reel(octets(c.texte)), c.attendu) << nom << ' ' << c.texte;
            EXPECT_DOUBLE_EQ(en_reel(large(c.texte)), c.attendu) << nom << ' ' << c.texte;
        }
    }
}

// Each text throws ErreurConversion, whose message quotes the cleaned text with the PC sign, so
// '1.5E3.2' is quoted as '1,5E3,2' under fr_FR; what() carries the same text as message().
TEST(Nombres, ErreursDeConversion) {
    struct Cas {
        const char* texte;
        const char* nettoye; // '#' stands for the PC decimal sign
    } cas[] = {{"1.2.3", "1#2#3"}, {"1,2,3", "1#2#3"}, {"1-2", "1-2"}, {"--1", "--1"},
               {"1E2E3", "1E2E3"}, {"E5", "E5"},       {"+-5", "+-5"}, {"1.5E3.2", "1#5E3#2"}};
    for (const char* nom : locales) {
        Locale_temporaire l(QString::fromLatin1(nom));
        for (const auto& c : cas) {
            QString nettoye = QString::fromLatin1(c.nettoye);
            nettoye.replace(QLatin1Char('#'), QLatin1Char(regional::signe_decimal()));
            const QString attendu =
                QStringLiteral("'%1' n'est pas une valeur en virgule flottante correcte")
                    .arg(nettoye);
            try {
                en_reel(octets(c.texte));
                ADD_FAILURE() << nom << ' ' << c.texte << " lu sans erreur";
            } catch (const ErreurConversion& e) {
                EXPECT_EQ(e.message(), attendu) << nom;
                EXPECT_STREQ(e.what(), attendu.toStdString().c_str());
            }
            EXPECT_THROW(en_reel(large(c.texte)), ErreurConversion) << nom << ' ' << c.texte;
        }
    }
}

// en_entier cleans like en_reel and reads an int: a trailing unit is dropped, so '12 s' gives 12,
// and '5E', 'abc' and '' give 0. A decimal sign, an exponent, an inner minus or a value outside
// int throws ErreurConversion under either locale; the message quotes the cleaned text, '12,5'
// under fr_FR.
TEST(Nombres, EnEntier) {
    struct Cas {
        const char* texte;
        int attendu;
    } cas[] = {{"12", 12},
               {" -7 ", -7},
               {"abc", 0},
               {"", 0},
               {"12 s", 12},
               {"+3", 3},
               {"5E", 0},
               {"2147483647", INT_MAX},
               {"-2147483648", INT_MIN}};
    for (const char* nom : locales) {
        Locale_temporaire l(QString::fromLatin1(nom));
        for (const auto& c : cas) {
            EXPECT_EQ(en_entier(octets(c.texte)), c.attendu) << nom << ' ' << c.texte;
            EXPECT_EQ(en_entier(large(c.texte)), c.attendu) << nom << ' ' << c.texte;
        }
        for (const char* faux : {"12,5", "12.5", "1E3", "1-2", "2147483648", "-2147483649",
                                 "99999999999999999999999"}) {
            EXPECT_THROW(en_entier(octets(faux)), ErreurConversion) << nom << ' ' << faux;
            EXPECT_THROW(en_entier(large(faux)), ErreurConversion) << nom << ' ' << faux;
        }
    }
    Locale_temporaire fr(QStringLiteral("fr_FR"));
    try {
        en_entier(octets("12.5"));
        ADD_FAILURE();
    } catch (const ErreurConversion& e) {
        EXPECT_EQ(e.message(), QStringLiteral("'12,5' n'est pas une valeur entière correcte"));
    }
}

// Overflow reads as an infinity of the right sign and underflow as 0, never an exception from
// en_reel, even with huge exponents or 100000 digits, on which en_entier throws. NUL and 0xFF are
// dropped by the cleaning, so the five bytes 00 '4' 00 '2' FF read as 42.
TEST(Nombres, ValeursExtremesSansPlantage) {
    for (const char* nom : locales) {
        Locale_temporaire l(QString::fromLatin1(nom));
        EXPECT_EQ(en_reel(octets("1E999999999999999999")), std::numeric_limits<double>::infinity());
        EXPECT_EQ(en_reel(octets("-1E400")), -std::numeric_limits<double>::infinity());
        EXPECT_EQ(en_reel(octets("1E-999999999999")), 0.0);
        EXPECT_EQ(en_reel(octets("0,0000001E-400")), 0.0);
        EXPECT_EQ(en_reel(octets("0E999999")), 0.0);
        // 400 ones times 10^-399 is 1.111… with 400 digits, so the long mantissa must be read
        // without losing its scale.
        EXPECT_DOUBLE_EQ(en_reel(QByteArray(400, '1') + "E-399"), 1.1111111111111111);

        const QByteArray chiffres(100000, '7');
        EXPECT_EQ(en_reel(chiffres), std::numeric_limits<double>::infinity());
        EXPECT_THROW(en_entier(chiffres), ErreurConversion);
        EXPECT_EQ(en_reel(QByteArray(100000, 'x')), 0.0);
        EXPECT_DOUBLE_EQ(en_reel(QByteArray("\x00"
                                            "4\x00"
                                            "2\xFF",
                                            5)),
                         42.0);
        EXPECT_EQ(en_entier(QByteArray("\x00"
                                       "4\x00"
                                       "2\xFF",
                                       5)),
                  42);
    }
}

// est_nombre accepts a leading sign, one decimal sign of either kind, an exponent of either case
// with its sign, spaces around, and one '<' placed right before the number. Units, a tab, hex, '<
// 1', a lone sign or point, a second decimal sign or a bare 'E' make it false.
TEST(Nombres, EstNombre) {
    struct Cas {
        const char* texte;
        bool nombre;
    } cas[] = {
        {"<0,05", true}, {" 3.5 ", true},  {"1.5e3", true},   {"12 mS", false}, {"", false},
        {"   ", false},  {"<", false},     {"<<1", false},    {"-1", true},     {"+1E-3", true},
        {"1E", false},   {"1.2.3", false}, {"1,2", true},     {".5", true},     {"5.", true},
        {".", false},    {"-", false},     {"max lu", false}, {"< 1", false},   {"\t1", false},
        {"1e+5", true},  {"0x10", false},
    };
    for (const char* nom : locales) {
        Locale_temporaire l(QString::fromLatin1(nom));
        for (const auto& c : cas) {
            EXPECT_EQ(est_nombre(octets(c.texte)), c.nombre) << nom << " '" << c.texte << "'";
            EXPECT_EQ(est_nombre(large(c.texte)), c.nombre) << nom << " '" << c.texte << "'";
        }
    }
    // A trailing NUL makes the text not a number, while 100000 nines are still one.
    EXPECT_FALSE(est_nombre(QByteArray("1\0", 2)));
    EXPECT_TRUE(est_nombre(QByteArray(100000, '9')));
    EXPECT_FALSE(est_nombre(QStringLiteral("\u0661"))); // a digit of another script
}

// nettoie_saisie_nombre maps the French top-row keys to their digits, '&' to 1 through 'à' to 0,
// keeps '-' as a minus, then cleans like garde_nombre, so the e of '1.5e3' is dropped.
TEST(Nombres, NettoieSaisie) {
    struct Cas {
        const char* texte;
        const char* attendu; // '#' stands for the PC decimal sign
    } cas[] = {
        {"&\xE9\"'(-\xE8_\xE7\xE0", "12345-7890"}, // top row of a French keyboard
        {"1.5e3", "1#53"},
        {"+1,5E3 \xB5S", "+1#5E3"},
        {"abc", ""},
    };
    for (const char* nom : locales) {
        Locale_temporaire l(QString::fromLatin1(nom));
        for (const auto& c : cas) {
            QByteArray t = c.texte;
            nettoie_saisie_nombre(t);
            QByteArray attendu = c.attendu;
            attendu.replace('#', regional::signe_decimal());
            EXPECT_EQ(t, attendu) << nom << ' ' << c.texte;
        }
    }
}

// maxi returns a only when a > b, and mini returns b only when b < a; any comparison with NaN is
// false, which decides the NaN cases below.
TEST(Nombres, MaxiMini) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(maxi(1, 2), 2);
    EXPECT_EQ(maxi(2, 1), 2);
    EXPECT_EQ(mini(1, 2), 1);
    EXPECT_EQ(mini(2, 1), 1);
    // Equal or unordered: maxi gives b, mini gives a.
    EXPECT_TRUE(std::signbit(maxi(0.0, -0.0)));
    EXPECT_FALSE(std::signbit(mini(0.0, -0.0)));
    EXPECT_TRUE(std::isnan(maxi(1, nan)));
    EXPECT_EQ(maxi(nan, 1), 1);
    EXPECT_EQ(mini(1, nan), 1);
    EXPECT_TRUE(std::isnan(mini(nan, 1)));
}

TEST(Nombres, ArrondiSignificatif) {
    struct Cas {
        int direction;
        int chiffres;
        double x;
        double attendu;
    } cas[] = {
        {1, 2, 1234.5, 1300},
        {2, 2, 1234.5, 1200},
        {1, 1, 0.30000000000000004, 0.3},
        {2, 1, 0.30000000000000004, 0.3},
        {1, 2, 1.1, 1.1}, // 1.1 x 10 is 11.000000000000002 in doubles
        {1, 2, 0, 0},
        {2, 2, 0, 0},
        {1, 2, -1.23, -1.2},
        {2, 2, -1.23, -1.3},
        {1, 1, 0.037, 0.04},
        {1, 1, 75, 80},
        {1, 1, 5, 5},
        {7, 2, 1234.5, 1200}, // any direction but 1 rounds down
        {1, 3, 0.1 + 0.2, 0.3},
        {1, 2, 1e-5, 1e-5},
        {1, 1, 9.5, 10},
        {1, 1, 1e300, 1e300},
        {2, 3, 123456789, 123000000},
        {1, 0, 1234.5, 2000}, // fewer than one digit counts as one
        {1, 40, 1.5, 1.5},
    };
    for (const char* nom : locales) {
        Locale_temporaire l(QString::fromLatin1(nom));
        for (const auto& c : cas)
            EXPECT_EQ(arrondi_significatif(c.direction, c.chiffres, c.x), c.attendu)
                << nom << ' ' << c.direction << ' ' << c.chiffres << ' ' << c.x;
    }
    // Infinities and NaN pass through; 1.79e308 rounded up to 2 digits would be 1.8e308, above the
    // largest double, so it becomes infinity, while the largest double rounded down gives 1.7e308
    // and the smallest subnormal comes back as is.
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(arrondi_significatif(1, 2, inf), inf);
    EXPECT_EQ(arrondi_significatif(2, 2, -inf), -inf);
    EXPECT_TRUE(std::isnan(arrondi_significatif(1, 2, std::nan(""))));
    EXPECT_EQ(arrondi_significatif(1, 2, 1.79e308), inf);
    EXPECT_EQ(arrondi_significatif(1, 1, 5e-324), 5e-324);
    EXPECT_EQ(arrondi_significatif(2, 2, std::numeric_limits<double>::max()), 1.7e308);
}

// pas_graduation gives the tick step between two bounds, its sign that of maxi - mini, so 750 down
// to 0 gives -70; equal bounds give 1 and a NaN bound gives NaN, under either locale.
TEST(Nombres, PasDeGraduation) {
    struct Cas {
        double mini, maxi, pas;
    } cas[] = {{0, 750, 80}, {700, 750, 5}, {0, 0.37, 0.04},
               {5, 5, 1},    {750, 0, -70}, {-1, 1, 0.2}};
    for (const char* nom : locales) {
        Locale_temporaire l(QString::fromLatin1(nom));
        for (const auto& c : cas)
            EXPECT_EQ(pas_graduation(c.mini, c.maxi), c.pas)
                << nom << ' ' << c.mini << ' ' << c.maxi;
    }
    EXPECT_TRUE(std::isnan(pas_graduation(0, std::nan(""))));
}

// ---------------------------------------------------------------- keys, colours, text

TEST(Touches, FiltreChiffre) {
    // filtre_touche_chiffre returns the character a key is accepted as, or 0: digits, '-', ',',
    // '.', backspace (8) and tab (9) pass, the French top-row keys become digits, and letters,
    // 'E', '+', ';' and CR are refused. U+0130 and U+2030 are refused, so here the whole character
    // is compared, not its low byte.
    struct Cas {
        char16_t touche;
        char16_t attendu;
    } cas[] = {
        {0xE9, '2'}, {'-', '-'},  {'a', 0},   {';', 0},    {8, 8},      {9, 9},
        {',', ','},  {'.', '.'},  {'5', '5'}, {'&', '1'},  {'"', '3'},  {'\'', '4'},
        {'(', '5'},  {0xE8, '7'}, {'_', '8'}, {0xE7, '9'}, {0xE0, '0'}, {0, 0},
        {13, 0},     {'E', 0},    {'+', 0},   {0x0130, 0}, {0x2030, 0},
    };
    for (const auto& c : cas)
        EXPECT_EQ(filtre_touche_chiffre(QChar(c.touche)), QChar(c.attendu)) << int(c.touche);
}

// couleur_inverse gives 255 minus each channel, as (0,100,255) to (255,155,0) and grey 128 to 127,
// but black and white both give grey 128 instead of each other.
TEST(Couleurs, Inverse) {
    struct Cas {
        TCouleur couleur, inverse;
    } cas[] = {{rgb(0, 0, 0), rgb(128, 128, 128)},
               {rgb(255, 255, 255), rgb(128, 128, 128)},
               {rgb(0, 100, 255), rgb(255, 155, 0)},
               {rgb(128, 128, 128), rgb(127, 127, 127)}};
    for (const auto& c : cas)
        EXPECT_EQ(couleur_inverse(c.couleur), c.inverse) << c.couleur;
    EXPECT_EQ(rouge(rgb(1, 2, 3)), 1);
    EXPECT_EQ(vert(rgb(1, 2, 3)), 2);
    EXPECT_EQ(bleu(rgb(1, 2, 3)), 3);
}

// largeur_texte gives 13 units per character of the longest line, cut only at line feeds and
// trimmed of spaces, and at least minimum: 'abcdef' gives 13 × 6 = 78, '   ab   ' counts as 'ab'
// for 26, and 'ab' with its CR counts 3 for 39.
TEST(TexteEcran, Largeur) {
    struct Cas {
        QString texte;
        int minimum, largeur;
    } cas[] = {
        {QStringLiteral("abc\n\nabcdef"), 50, 78},
        {QStringLiteral("ab"), 50, 50},
        {QStringLiteral("   ab   \n a "), 0, 26},
        {QString(), 641, 641},
        {QStringLiteral("\n\n\n"), 0, 0},
        {QString(100000, QLatin1Char('x')), 641, 1300000},
        {QStringLiteral("ab\r\ncd"), 0, 39}, // only the line feed cuts
    };
    for (const auto& c : cas)
        EXPECT_EQ(largeur_texte(c.texte, c.minimum), c.largeur);
}

TEST(TexteEcran, Booleens) {
    // texte_en_bool is true only for exactly 'true': another case, surrounding spaces, '1' or a
    // trailing NUL all give false.
    EXPECT_EQ(bool_en_texte(true), octets("true"));
    EXPECT_EQ(bool_en_texte(false), octets("false"));
    for (const char* t : {"True", "TRUE", " true", "true ", "", "1", "false"})
        EXPECT_FALSE(texte_en_bool(octets(t))) << t;
    EXPECT_TRUE(texte_en_bool(octets("true")));
    EXPECT_FALSE(texte_en_bool(QByteArray("true\0", 5)));
}

// ---------------------------------------------------------------- line files

class FichiersLignes : public ::testing::Test {
protected:
    // QTemporaryDir makes a fresh folder for each test and removes it with the fixture; chemin
    // builds a file path inside it.
    QTemporaryDir dossier;
    QString chemin(const char* nom) const { return dossier.filePath(QString::fromLatin1(nom)); }
};

// lit_ligne reads line n counted from 1, ending in CR LF or LF, and returns empty for n 0 or
// below, past the end, a missing file or an empty path. lit_ligne_defaut returns its default when
// that result is empty, a present but empty line included.
TEST_F(FichiersLignes, LectureParNumero) {
    ASSERT_TRUE(dossier.isValid());
    QByteArray vingt;
    for (int i = 1; i <= 20; ++i)
        vingt += "ligne " + QByteArray::number(i) + "\r\n";
    const QString f20 = chemin("vingt.prm");
    ASSERT_TRUE(ecrit_fichier(f20, vingt));
    EXPECT_EQ(lit_ligne(f20, 1), octets("ligne 1"));
    EXPECT_EQ(lit_ligne(f20, 20), octets("ligne 20"));
    // Past the end: nothing, so a short file does not feed its last line to later settings.
    EXPECT_EQ(lit_ligne(f20, 25), QByteArray());
    EXPECT_EQ(lit_ligne_defaut(f20, 25, "defaut"), octets("defaut"));
    EXPECT_EQ(lit_ligne_defaut(f20, 3, "defaut"), octets("ligne 3"));
    EXPECT_EQ(lit_ligne(f20, 0), QByteArray());
    EXPECT_EQ(lit_ligne(f20, -3), QByteArray());

    const QString lf = chemin("lf.prm");
    ASSERT_TRUE(ecrit_fichier(lf, "un\n\ntrois\r\n\xE9t\xE9"));
    struct Cas {
        int n;
        const char* ligne;
    } cas[] = {{1, "un"}, {2, ""}, {3, "trois"}, {4, "\xE9t\xE9"}, {5, ""}};
    for (const auto& c : cas)
        EXPECT_EQ(lit_ligne(lf, c.n), octets(c.ligne)) << c.n;
    EXPECT_EQ(lit_ligne_defaut(lf, 2, "d"), octets("d"));

    const QString vide = chemin("vide.prm");
    ASSERT_TRUE(ecrit_fichier(vide, ""));
    EXPECT_EQ(lit_ligne(vide, 1), QByteArray());
    EXPECT_EQ(lit_ligne(chemin("absent.prm"), 1), QByteArray());
    EXPECT_EQ(lit_ligne_defaut(chemin("absent.prm"), 1, "d"), octets("d"));
    EXPECT_EQ(lit_ligne(QString(), 1), QByteArray());

    // A file that a modern editor saved as UTF-8 comes back as Windows-1252.
    const QString utf8 = chemin("utf8.prm");
    ASSERT_TRUE(ecrit_fichier(utf8, "a\r\n\xC3\xA9t\xC3\xA9 \xC2\xB5S\r\n"));
    EXPECT_EQ(lit_ligne(utf8, 2), octets("\xE9t\xE9 \xB5S"));
    ASSERT_TRUE(ecrit_fichier(utf8, "\xEF\xBB\xBF"
                                    "\xC3\xA9\r\nb"));
    EXPECT_EQ(lit_ligne(utf8, 1), octets("\xE9"));
    EXPECT_EQ(lit_ligne(utf8, 2), octets("b"));

    const QString binaire = chemin("binaire.prm");
    ASSERT_TRUE(ecrit_fichier(binaire, QByteArray("\x00\xFF\r\n\x00", 5)));
    EXPECT_EQ(lit_ligne(binaire, 1), QByteArray("\x00\xFF", 2));
    EXPECT_EQ(lit_ligne(binaire, 2), QByteArray("\x00", 1));
}

// ecrit_ligne sets line n of a file it keeps at exactly 30 CR LF lines: a missing file is created
// with 30 lines, empty but for n, and later calls keep the other lines; n outside 1 to 30 returns
// false and leaves the file as it was.
TEST_F(FichiersLignes, EcritureGardeTrenteLignes) {
    ASSERT_TRUE(dossier.isValid());
    const QString f = chemin("Probelog.prm");
    ASSERT_TRUE(ecrit_ligne("\xE9t\xE9", f, 3));
    QByteArray attendu;
    for (int i = 1; i <= 30; ++i)
        attendu += (i == 3 ? QByteArray("\xE9t\xE9") : QByteArray()) + "\r\n";
    EXPECT_EQ(lit_fichier(f), attendu);

    ASSERT_TRUE(ecrit_ligne("trente", f, 30));
    ASSERT_TRUE(ecrit_ligne("un", f, 1));
    EXPECT_EQ(lit_ligne(f, 1), octets("un"));
    EXPECT_EQ(lit_ligne(f, 3), octets("\xE9t\xE9"));
    EXPECT_EQ(lit_ligne(f, 30), octets("trente"));
    EXPECT_EQ(lit_fichier(f).count("\r\n"), 30);

    for (int n : {0, 31, -1})
        EXPECT_FALSE(ecrit_ligne("x", f, n)) << n;
    EXPECT_EQ(lit_ligne(f, 1), octets("un"));

    // A longer file loses its lines after the 30th; LF lines become CR LF.
    QByteArray long_;
    for (int i = 1; i <= 40; ++i)
        long_ += QByteArray::number(i) + "\n";
    ASSERT_TRUE(ecrit_fichier(f, long_));
    ASSERT_TRUE(ecrit_ligne("deux", f, 2));
    QByteArray trente;
    for (int i = 1; i <= 30; ++i)
        trente += (i == 2 ? QByteArray("deux") : QByteArray::number(i)) + "\r\n";
    EXPECT_EQ(lit_fichier(f), trente);

    // A line end inside the value would shift the lines after it.
    ASSERT_TRUE(ecrit_ligne("a\r\nb", f, 5));
    EXPECT_EQ(lit_ligne(f, 5), octets("a  b"));
    EXPECT_EQ(lit_ligne(f, 6), octets("6"));
    EXPECT_EQ(lit_fichier(f).count("\r\n"), 30);
}

// ecrit_ligne returns false for an empty path, for a folder that does not exist, which it does not
// create, and when a folder has the file's name.
TEST_F(FichiersLignes, EcritureImpossible) {
    ASSERT_TRUE(dossier.isValid());
    EXPECT_FALSE(ecrit_ligne("x", QString(), 1));
    EXPECT_FALSE(ecrit_ligne("x", chemin("absent/Probelog.prm"), 1));
    EXPECT_FALSE(QFile::exists(chemin("absent")));
    // A folder where the file should be.
    ASSERT_TRUE(QDir(dossier.path()).mkdir(QStringLiteral("dossier.prm")));
    EXPECT_FALSE(ecrit_ligne("x", chemin("dossier.prm"), 1));
}

// An instrument's value field: a number, the instrument's "no reading", or a malformed number.
// The cleaned text is the one the record file gets, as garde_nombre always cleaned it.
TEST(ValeurChamp, NombresEtCeQuiNEnEstPas) {
    using N = TNature_valeur;
    // lit_valeur_champ sorts a field into a nature and, for a reading, gives its value and the
    // cleaned text with the PC sign. Unlike garde_nombre, a lower-case e is written as E, so '1e3'
    // reads 1000 with text '1E3'; '5E' and '5.' give 5. A value that overflows a double, like
    // 1e400, is malformed rather than infinite.
    const struct {
        const char* champ; // UTF-8
        N nature;
        double valeur;
        const char* texte; // cleaned, '.' standing for the PC sign
    } cas[] = {
        // Readings, as before.
        {"1234", N::mesure, 1234, "1234"},
        {" -12.5 ", N::mesure, -12.5, "-12.5"},
        {"+22,9", N::mesure, 22.9, "+22.9"},
        {"1234µS/cm", N::mesure, 1234, "1234"},
        {"22.9°C", N::mesure, 22.9, "22.9"},
        {"T=22.9", N::mesure, 22.9, "22.9"},
        {"1 234", N::mesure, 1234, "1234"},
        {"\"2.3\"", N::mesure, 2.3, "2.3"},
        {".5", N::mesure, 0.5, ".5"},
        {"5.", N::mesure, 5, "5"},
        {"5E", N::mesure, 5, "5"},
        // Scientific notation, lower case too.
        {"1e3", N::mesure, 1000, "1E3"},
        {"1.5E-2", N::mesure, 0.015, "1.5E-2"},
        {"2,5e+2 mS", N::mesure, 250, "2.5E+2"},
        // Not measurements.
        {"", N::vide, 0, ""},
        {"   ", N::vide, 0, ""},
        {"µS/cm", N::vide, 0, ""},
        {"OFL", N::hors_gamme, 0, ""},
        {"-OFL-", N::hors_gamme, 0, ""},
        {"ufl", N::hors_gamme, 0, ""},
        {"OL", N::hors_gamme, 0, ""},
        {"----", N::pas_de_mesure, 0, ""},
        {"- - -", N::pas_de_mesure, 0, ""},
        {"-", N::pas_de_mesure, 0, ""},
        {"Err", N::pas_de_mesure, 0, ""},
        {"Error", N::pas_de_mesure, 0, ""},
        {"nan", N::pas_de_mesure, 0, ""},
        {"NaN", N::pas_de_mesure, 0, ""},
        // Malformed: digits split by letters, or no number at all.
        {"12a34", N::malformee, 0, ""},
        {"0x10", N::malformee, 0, ""},
        {"1-2", N::malformee, 0, ""},
        {"22.9 °C, Tref25", N::malformee, 0, ""},
        {"1.2.3", N::malformee, 0, ""},
        {"1e400", N::malformee, 0, ""},
        {"-1e400", N::malformee, 0, ""},
    };
    for (const char* nom : {"fr_FR", "en_US"}) {
        Locale_temporaire l(QString::fromLatin1(nom));
        // The expected text uses '.', turned into this sign: ',' for fr_FR and '.' for en_US, as
        // regional::signe_decimal gives them.
        const char signe = std::string(nom) == "fr_FR" ? ',' : '.';
        for (const auto& c : cas) {
            SCOPED_TRACE(std::string(nom) + " « " + c.champ + " »");
            const TValeur_champ v = lit_valeur_champ(QString::fromUtf8(c.champ));
            EXPECT_EQ(int(v.nature), int(c.nature));
            QByteArray texte(c.texte);
            texte.replace('.', signe);
            EXPECT_EQ(v.texte, texte);
            if (c.nature == N::mesure) {
                EXPECT_DOUBLE_EQ(v.valeur, c.valeur);
                // The cleaned text reads back as the same number.
                EXPECT_DOUBLE_EQ(en_reel(v.texte), c.valeur);
            }
            // erreur is filled only for a malformed field, empty for readings and for every other
            // nature.
            EXPECT_EQ(v.erreur.isEmpty(), c.nature != N::malformee);
        }
    }
    // The message quotes the number as written where letters split it.
    EXPECT_EQ(lit_valeur_champ(u"x 12a34 µS").erreur,
              QStringLiteral("'12a34' n'est pas une valeur en virgule flottante correcte"));
}

} // namespace
