// SPDX-License-Identifier: GPL-3.0-or-later
// The field report in PDF written by the runner, read back with poppler's tools: its text holds
// every line of the summary, in the user's decimal sign, and its first page shows the curve.

#include <QImage>
#include <QStandardPaths>

#include "outils_execution.h"

namespace {

// A tool of poppler-utils, empty when it is not installed.
QString outil_poppler(const char* nom) {
    return QStandardPaths::findExecutable(QString::fromLatin1(nom));
}

QString texte_pdf(const QString& pdf) {
    QProcess p;
    p.start(outil_poppler("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The summary lines the runner printed after its six first lines: name, value, unit.
QList<QStringList> lignes_bilan(const QString& sortie) {
    QList<QStringList> lignes;
    const QStringList toutes = sortie.split(QLatin1Char('\n'));
    for (qsizetype i = 6; i < toutes.size(); ++i) {
        const QStringList champs = toutes[i].split(QLatin1Char('\t'));
        if (champs.size() == 3) lignes << champs;
    }
    return lignes;
}

} // namespace

TEST_F(Execution, RapportPdfReprendLeBilanAvecLeSigneDecimalDuPoste) {
    if (outil_poppler("pdftotext").isEmpty() || outil_poppler("pdftoppm").isEmpty())
        GTEST_SKIP() << "pdftotext ou pdftoppm absent (paquet poppler-utils) : rapport non relu";
    ASSERT_TRUE(ecrit_fichier(chemin("etalonnage.txt"),
                              "volume initial (L)\t2\nconcentration de la solution (g/L)\t10\n"
                              "volume ajout\xE9 (mL)\tconductivit\xE9 (\xB5S/cm)\n0\t180\n"
                              "2\t200,5\n4\t221,2\n6\t241\n"));
    // The record files keep a decimal comma (the settings' "virgule"); the report follows the
    // PC: a comma in French, a point in English.
    struct Cas {
        QStringList arguments;
        const char* locale;
        QChar signe;
        bool etalonnage;
    } cas[] = {
        {{"--demo", "400", "--t0", "100", "--masse", "1000"}, "fr_FR", QLatin1Char(','), false},
        {{"--demo", "700", "--t0", "100", "--masse", "2000", "--etalonnage",
          chemin("etalonnage.txt"), "--distance", "150", "--debit-connu", "40"},
         "en_US",
         QLatin1Char('.'),
         true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.locale);
        const QString pdf = chemin("r.pdf");
        QFile::remove(pdf);
        const Resultat r = lance(c.arguments + QStringList{QStringLiteral("--rapport"), pdf},
                                 QString::fromLatin1(c.locale));
        ASSERT_EQ(r.code, 0) << r.erreurs.toStdString();
        ASSERT_TRUE(lit_fichier(pdf).startsWith("%PDF-"));

        const QStringList texte = texte_pdf(pdf).split(QLatin1Char('\n'));
        const QList<QStringList> bilan = lignes_bilan(r.sortie);
        ASSERT_FALSE(bilan.isEmpty());
        for (const QStringList& l : bilan) {
            // The runner prints the record files' comma; a number turns into the PC's sign.
            QString valeur = l[1];
            bool nombre = false;
            QString(valeur).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&nombre);
            if (nombre) valeur.replace(QLatin1Char(','), c.signe);
            const bool trouve = std::any_of(texte.begin(), texte.end(), [&](const QString& t) {
                return t.contains(l[0]) &&
                       t.contains(valeur.isEmpty() ? QStringLiteral("—") : valeur) &&
                       t.contains(l[2]);
            });
            EXPECT_TRUE(trouve) << l.join(QLatin1Char('|')).toStdString();
        }
        // Not a report of empty values: the discharge is there.
        EXPECT_TRUE(std::any_of(bilan.begin(), bilan.end(), [](const QStringList& l) {
            return l[0] == QStringLiteral("débit") && l[2] == QStringLiteral("L/s") &&
                   !l[1].isEmpty();
        }));
        const QString tout = texte.join(QLatin1Char('\n'));
        EXPECT_TRUE(tout.contains(QStringLiteral("Forage1")));
        EXPECT_TRUE(tout.contains(QStringLiteral("minutes après t0")));
        EXPECT_EQ(tout.contains(QStringLiteral("Aucun étalonnage utilisé")), !c.etalonnage);
        if (c.etalonnage) {
            // The calibration's rows, in the PC's sign.
            EXPECT_TRUE(tout.contains(QStringLiteral("200") + c.signe + QStringLiteral("5")));
        }

        // Page 1 drawn: the curve is there, in its blue, inside the page.
        QProcess rendu;
        rendu.start(outil_poppler("pdftoppm"),
                    {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("60"),
                     QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                     QStringLiteral("1"), QStringLiteral("-singlefile"), pdf, chemin("page")});
        ASSERT_TRUE(rendu.waitForFinished(60000));
        ASSERT_EQ(rendu.exitCode(), 0);
        const QImage page(chemin("page.png"));
        ASSERT_FALSE(page.isNull());
        EXPECT_NEAR(double(page.height()) / page.width(), 297.0 / 210, 0.01); // A4 portrait
        int bleus = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x) {
                const QColor p = page.pixelColor(x, y);
                if (p.blue() > 120 && p.red() < 80 && p.green() < 120) ++bleus;
            }
        EXPECT_GT(bleus, 100);
    }

    // A report that cannot be written ends the run with the reason.
    const Resultat e = lance({"--demo", "3", "--rapport", QStringLiteral("/nulle/part/r.pdf")});
    EXPECT_EQ(e.code, 1);
    EXPECT_TRUE(e.erreurs.contains(QStringLiteral("impossible d'écrire le rapport")))
        << e.erreurs.toStdString();
}
