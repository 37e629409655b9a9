// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDateTime>
#include <QTimeZone>

#include "acquisition/import_enregistreur.h"
#include "util/cp1252.h"

namespace {

// Milliseconds since the epoch for a UTC date and time, so expected instants do not depend on the
// PC's zone.
qint64 utc(int a, int mo, int j, int h, int mi, int s) {
    return QDateTime(QDate(a, mo, j), QTime(h, mi, s), QTimeZone::utc()).toMSecsSinceEpoch();
}

// The export layouts met in practice, as the first lines of the file show them.
TEST(Import_enregistreur, LaDispositionProposeeSelonLesPremieresLignes) {
    // Columns count from 1, with 0 where the layout has none (no separate date, for example).
    // entete is the 0-based index of the header line, and -1 means there is none. facteur is 1000
    // for mS/cm. decalage is the offset in seconds read from a "GMT+02:00" heading.
    struct Cas {
        const char* nom;
        QStringList lignes;
        QChar separateur, signe;
        int entete, heure, date, cond, temp;
        double facteur;
        bool depuis_debut;
        TOrdre_date ordre;
        bool douze;
        bool decalage_connu;
        int decalage;
    };
    const Cas cas[] = {
        {"conductimètre enregistreur, 12 h suédois",
         {QStringLiteral("\"Plot Title: essai sel\""),
          QStringLiteral("\"#\",\"Date Time, GMT+02:00\",\"Low Range, \u03BCS/cm (LGR S/N: "
                         "20012345)\",\"Temp, \u00B0C (LGR S/N: 20012345)\""),
          QStringLiteral("1,07/22/16 07:04:19 em,2.3,29.32"),
          QStringLiteral("2,07/22/16 07:04:29 em,2.4,29.30")},
         QLatin1Char(','),
         QLatin1Char('.'),
         1,
         2,
         0,
         3,
         4,
         1,
         false,
         TOrdre_date::mois_jour,
         true,
         true,
         7200},
        {"';', virgule décimale, date et heure séparées, mS/cm",
         {QStringLiteral("Datum;Zeit;Leitf\u00E4higkeit [mS/cm];Temperatur [\u00B0C]"),
          QStringLiteral("22.07.2016;19:04:19;0,523;12,5"),
          QStringLiteral("22.07.2016;19:04:29;0,531;12,5")},
         QLatin1Char(';'),
         QLatin1Char(','),
         0,
         2,
         1,
         3,
         4,
         1000,
         false,
         TOrdre_date::jour_mois,
         false,
         false,
         0},
        {"secondes depuis le début, tabulations",
         {QStringLiteral("temps (s)\tcond \u00B5S/cm\ttemp \u00B0C"),
          QStringLiteral("0\t120.5\t11.2"), QStringLiteral("10\t121.0\t11.2"),
          QStringLiteral("20\t180.7\t11.3")},
         QLatin1Char('\t'),
         QLatin1Char('.'),
         0,
         1,
         0,
         2,
         3,
         1,
         true,
         TOrdre_date::jour_mois,
         false,
         false,
         0},
        {"ISO, 24 h, sans en-tête",
         {QStringLiteral("2016-07-22 19:04:19;523.0;12.5"),
          QStringLiteral("2016-07-22 19:04:29;524.0;12.5")},
         QLatin1Char(';'),
         QLatin1Char('.'),
         -1,
         1,
         0,
         2,
         3,
         1,
         false,
         TOrdre_date::annee_mois_jour,
         false,
         false,
         0},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // Set beforehand, so the check proves that detection clears it on success.
        QString erreur = QStringLiteral("?");
        const TFormat_enregistreur f = detecte_format_enregistreur(c.lignes, &erreur);
        EXPECT_TRUE(erreur.isEmpty()) << erreur.toStdString();
        EXPECT_EQ(f.separateur, c.separateur);
        EXPECT_EQ(f.signe_decimal, c.signe);
        EXPECT_EQ(f.ligne_entete, c.entete);
        EXPECT_EQ(f.premiere_donnee, c.entete + 1);
        EXPECT_EQ(f.col_heure, c.heure);
        EXPECT_EQ(f.col_date, c.date);
        EXPECT_EQ(f.col_cond, c.cond);
        EXPECT_EQ(f.col_temp, c.temp);
        EXPECT_DOUBLE_EQ(f.facteur_cond, c.facteur);
        EXPECT_EQ(f.depuis_debut, c.depuis_debut);
        // The date order is checked only when the column holds clock times, not seconds from the
        // start.
        if (!c.depuis_debut) {
            EXPECT_EQ(f.ordre, c.ordre);
        }
        EXPECT_EQ(f.douze_heures, c.douze);
        EXPECT_EQ(f.decalage_connu, c.decalage_connu);
        EXPECT_EQ(f.decalage_s, c.decalage);
    }

    // Nothing that reads as a time: the operator is told, not given a test of nonsense.
    QString erreur;
    // Fields with no time-like column give this error.
    detecte_format_enregistreur(
        {QStringLiteral("a;b"), QStringLiteral("1;2"), QStringLiteral("3;4")}, &erreur);
    EXPECT_EQ(erreur, QStringLiteral("aucune colonne de dates et d'heures reconnue"));
}

// Times read with a known offset from UTC, so that the PC's time zone plays no part.
TEST(Import_enregistreur, LesHeuresDuFichierEnInstants) {
    struct Cas {
        const char* format; // for applique_format_heure
        const char* texte;
        qint64 attendu; // aucun: refused
    };
    // instants::aucun marks a refused time. It is also passed below where no date or start is
    // given.
    const qint64 aucun = instants::aucun;
    // With an offset of 7200 s, UTC is the local time less 2 h. For example, "07:04:19 em" is
    // 19:04:19 local and so 17:04:19 UTC. "12:30:00 fm" is 00:30 local and so 22:30 UTC the day
    // before. "a.m.", single-digit fields, a four-digit year and missing seconds are all read. A
    // fraction of ".500" adds 500 ms even though the format has no fraction.
    const Cas cas[] = {
        {"MM/dd/yy hh:mm:ss AP", "07/22/16 07:04:19 em", utc(2016, 7, 22, 17, 4, 19)},
        {"MM/dd/yy hh:mm:ss AP", "07/22/16 12:00:00 em", utc(2016, 7, 22, 10, 0, 0)},
        {"MM/dd/yy hh:mm:ss AP", "07/22/16 12:30:00 fm", utc(2016, 7, 21, 22, 30, 0)},
        {"MM/dd/yy hh:mm:ss AP", "07/22/16 11:59:59 PM", utc(2016, 7, 22, 21, 59, 59)},
        {"MM/dd/yy hh:mm:ss AP", "7/22/2016 1:02 a.m.", utc(2016, 7, 21, 23, 2, 0)},
        {"dd/MM/yyyy HH:mm:ss", "22/07/2016 19:04:19.500", utc(2016, 7, 22, 17, 4, 19) + 500},
        {"yyyy-MM-dd HH:mm:ss", "2016-07-22 00:00:00", utc(2016, 7, 21, 22, 0, 0)},
        // A 12-hour time without its marker, a marker in a 24-hour log, hour 13 on 12 hours,
        // a date that does not exist, no time at all.
        {"MM/dd/yy hh:mm:ss AP", "07/22/16 07:04:19", aucun},
        {"dd/MM/yyyy HH:mm:ss", "22/07/2016 07:04:19 pm", aucun},
        {"MM/dd/yy hh:mm:ss AP", "07/22/16 13:04:19 pm", aucun},
        {"dd/MM/yyyy HH:mm:ss", "31/02/2016 07:04:19", aucun},
        {"dd/MM/yyyy HH:mm:ss", "22/07/2016", aucun},
    };
    instants::TFuseau fuseau;
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.texte);
        // A fresh format for each case, with a known offset of 2 h.
        TFormat_enregistreur f;
        f.decalage_connu = true;
        f.decalage_s = 7200;
        ASSERT_TRUE(applique_format_heure(f, QString::fromLatin1(c.format), nullptr));
        EXPECT_EQ(
            lit_instant_enregistreur(f, QString::fromLatin1(c.texte), {}, aucun, aucun, fuseau),
            c.attendu);
    }
    // A separate date column, and seconds counted from a given start.
    TFormat_enregistreur f;
    // No time format is applied, and the offset from a default format adds nothing. The time and
    // the separate day.month date column read as UTC.
    f.decalage_connu = true;
    EXPECT_EQ(lit_instant_enregistreur(f, u"19:04:19", u"22.07.2016", aucun, aucun, fuseau),
              utc(2016, 7, 22, 19, 4, 19));
    // With "secondes", the text counts seconds after the start given in ms: 1000000 + 12.5 × 1000
    // = 1012500.
    ASSERT_TRUE(applique_format_heure(f, QStringLiteral("secondes"), nullptr));
    EXPECT_EQ(lit_instant_enregistreur(f, u"12.5", {}, aucun, 1000000, fuseau), 1012500);
    // An unknown format name is refused.
    EXPECT_FALSE(applique_format_heure(f, QStringLiteral("n'importe"), nullptr));
}

// The rows become an opened test: unreadable times are left out and counted, a value that is
// not a measurement keeps its row with an empty column and is no reading.
TEST(Import_enregistreur, LesLignesDevenuesUnEssaiOuvert) {
    // Rows: one good row, one "OFL" value, one unreadable time, and one empty temperature.
    const QStringList lignes{
        QStringLiteral("Datum;Zeit;Leitf\u00E4higkeit [mS/cm];Temperatur [\u00B0C]"),
        QStringLiteral("22.07.2016;19:04:19;0,523;12,5"),
        QStringLiteral("22.07.2016;19:04:29;OFL;12,5"),
        QStringLiteral("22.07.2016;xx;0,600;12,5"),
        QStringLiteral("22.07.2016;19:04:39;0,531;"),
    };
    QString erreur;
    TFormat_enregistreur f = detecte_format_enregistreur(lignes, &erreur);
    ASSERT_TRUE(erreur.isEmpty()) << erreur.toStdString();
    f.decalage_connu = true; // UTC: the rows' first column is then the PC's own text
    TFichier_enregistrement fichier;
    // Preset to -1 so the check proves the import sets it.
    int rejetees = -1;
    QStringList texte_rejete;
    ASSERT_TRUE(importe_enregistreur(lignes, f, "essai", "WTW", 1, instants::aucun, fichier,
                                     rejetees, &texte_rejete))
        << fichier.erreur.toStdString();
    // Only the row with time "xx" is rejected, and its text comes back as it was.
    EXPECT_EQ(rejetees, 1);
    EXPECT_EQ(texte_rejete, QStringList{lignes.at(3)});
    // The other three rows are kept, the OFL row included. The first and last are 20 s apart.
    ASSERT_EQ(fichier.stock.nb_mesures, 3);
    // 0,523 mS/cm × 1000 = 523 µS/cm.
    EXPECT_DOUBLE_EQ(fichier.stock.point(1).grandeur1, 523);
    EXPECT_DOUBLE_EQ(fichier.stock.point(3).grandeur1, 531);
    EXPECT_DOUBLE_EQ(fichier.stock.point(1).grandeur2, 12.5);
    EXPECT_EQ(fichier.stock.point(3).instant - fichier.stock.point(1).instant, 20000);
    EXPECT_EQ(fichier.stock.point(1).instant, utc(2016, 7, 22, 19, 4, 19));
    EXPECT_EQ(fichier.nom_multimetre, QByteArray("WTW"));
    EXPECT_EQ(fichier.prefixe, QByteArray("essai"));
    const QList<QByteArray> champs = fichier.lignes.principales.at(2).split('\t');
    ASSERT_EQ(champs.size(), 6);
    EXPECT_EQ(champs.at(2), QByteArray("22.07.2016 19:04:29"));
    EXPECT_TRUE(champs.at(4).isEmpty());
    EXPECT_EQ(champs.at(5), QByteArray("12.5"));

    // Nothing readable at all.
    TFichier_enregistrement vide;
    // A header plus one row without a readable time: the import fails and sets an error.
    EXPECT_FALSE(importe_enregistreur(lignes.mid(0, 1) << QStringLiteral("a;b;c;d"), f, "essai",
                                      "WTW", 1, instants::aucun, vide, rejetees));
    EXPECT_FALSE(vide.erreur.isEmpty());
}

TEST(Import_enregistreur, ColonnesDonneesParLOperateur) {
    TFormat_enregistreur f;
    QString erreur;
    // The text is a comma list of name=column pairs, and 0 is accepted.
    EXPECT_TRUE(applique_colonnes(f, QStringLiteral("heure=2,cond=4,temp=0"), &erreur));
    EXPECT_EQ(f.col_heure, 2);
    EXPECT_EQ(f.col_cond, 4);
    EXPECT_EQ(f.col_temp, 0);
    // Refused when cond is missing, when a column is not a number, or when a name is unknown.
    for (const char* faux : {"heure=2", "heure=x,cond=3", "pression=3,heure=1,cond=2"}) {
        TFormat_enregistreur g;
        EXPECT_FALSE(applique_colonnes(g, QString::fromLatin1(faux), &erreur)) << faux;
    }
    // Quotes keep a comma inside a field and a doubled quote becomes one. An unquoted field loses
    // its surrounding spaces.
    EXPECT_EQ(champs_csv(u"\"a, b\",\"c\"\"d\", e ", QLatin1Char(',')),
              QStringList({QStringLiteral("a, b"), QStringLiteral("c\"d"), QStringLiteral("e")}));
}

} // namespace
