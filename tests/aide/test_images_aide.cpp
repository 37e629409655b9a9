// SPDX-License-Identifier: GPL-3.0-or-later
// The guide's pictures, as the build drew them: each one made, of its size, not blank; every
// picture the guide names is one the build makes; the PDF made with them.
#include <QFile>
#include <QHash>
#include <QImage>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

#include "images_aide.h"
#include "outils_tests.h"

#ifdef PROBELOG_AVEC_QTPDF
#include <QPdfDocument>
#endif

namespace {

QString chemin_image(const char* nom) {
    return chemin_binaire(QStringLiteral("images_aide/") + QString::fromLatin1(nom));
}

TEST(ImagesAide, ChaqueImageEstFaiteASaTailleEtNonVide) {
    for (const TImage_aide& i : images_aide) {
        SCOPED_TRACE(i.nom);
        const QImage image(chemin_image(i.nom));
        ASSERT_FALSE(image.isNull()) << "image absente ou illisible";
        EXPECT_GE(image.width(), i.largeur_min);
        EXPECT_LE(image.width(), i.largeur_max);
        EXPECT_GE(image.height(), i.hauteur_min);
        EXPECT_LE(image.height(), i.hauteur_max);
        // A picture of a window or a drawing has text and lines in several colours; a blank or
        // single-colour picture (a window drawn before it was laid out) has a handful.
        QHash<QRgb, qsizetype> couleurs;
        const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < rgb.height(); ++y) {
            const auto* ligne = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
            for (int x = 0; x < rgb.width(); ++x)
                ++couleurs[ligne[x]];
        }
        EXPECT_GT(couleurs.size(), 30);
        qsizetype plus_frequente = 0;
        for (const qsizetype n : couleurs)
            plus_frequente = std::max(plus_frequente, n);
        EXPECT_LT(double(plus_frequente) / (qsizetype(rgb.width()) * rgb.height()), 0.97);
    }
}

TEST(ImagesAide, LeGuideNeNommeQueDesImagesFaites) {
    QSet<QString> faites;
    for (const TImage_aide& i : images_aide)
        faites.insert(QString::fromLatin1(i.nom));
    const QString texte = QString::fromUtf8(lit_fichier(chemin_source("doc/aide_probelog.md")));
    static const QRegularExpression image(QStringLiteral("(?m)^\\s*!\\[[^\\]]*\\]\\(([^)]+)\\)"));
    QSet<QString> nommees;
    for (auto m = image.globalMatch(texte); m.hasNext();)
        nommees.insert(m.next().captured(1).trimmed());
#ifndef PROBELOG_AVEC_QTPDF
    // Without Qt's PDF module the report's page cannot be read back: the guide says it is missing.
    nommees.remove(QStringLiteral("rapport_page1.png"));
#endif
    EXPECT_EQ(nommees, faites);
}

TEST(ImagesAide, LePdfEstFaitAvecSesImages) {
    const QString chemin = chemin_binaire(QStringLiteral("Probelog_help.pdf"));
    const QByteArray pdf = lit_fichier(chemin);
    ASSERT_TRUE(pdf.startsWith("%PDF")) << qPrintable(chemin);
    // The text alone makes some 200 kB; the pictures several times that.
    EXPECT_GT(pdf.size(), 1000 * 1000);
#ifdef PROBELOG_AVEC_QTPDF
    QPdfDocument document;
    ASSERT_EQ(document.load(chemin), QPdfDocument::Error::None);
    EXPECT_GE(document.pageCount(), 20);
    // The first page of the walkthrough holds its first picture: the page drawn is not blank.
    const QString premier = document.getAllText(1).text();
    EXPECT_TRUE(premier.contains(QStringLiteral("Un premier essai"))) << qPrintable(premier);
#endif
}

} // namespace
