// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QColorDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>
#include <gtest/gtest.h>

#include "app/traductions.h"

namespace {

// The program speaks French in Qt's own dialogs too.
TEST(Traductions, BoutonsDesDialoguesDeQtEnFrancais) {
    // installe_traductions_qt returns the translator it installed into the application, or null
    // when Qt's French catalogue cannot be found. The test owns that translator and removes and
    // deletes it at the end, so later tests run without it.
    QTranslator* traduction = installe_traductions_qt(qApp);
    ASSERT_NE(traduction, nullptr) << "traductions de Qt absentes (paquet qt6-translations-l10n)";
    QMessageBox boite(QMessageBox::Question, QStringLiteral("Probelog"), QStringLiteral("?"),
                      QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel | QMessageBox::Ok);
    const struct {
        QMessageBox::StandardButton bouton;
        const char* texte;
    } cas[] = {{QMessageBox::Yes, "Oui"},
               {QMessageBox::No, "Non"},
               {QMessageBox::Cancel, "Annuler"},
               {QMessageBox::Ok, "OK"}};
    // Qt marks keyboard accelerators with '&' in button texts, so the '&' is stripped before the
    // text is compared with the plain French caption.
    for (const auto& c : cas)
        EXPECT_EQ(boite.button(c.bouton)->text().remove(QLatin1Char('&')),
                  QString::fromUtf8(c.texte));
    // The colour dialog's own captions.
    QColorDialog couleurs;
    // A native colour dialog has no QPushButton children for findChildren to see, so Qt's own
    // widget dialog is forced.
    couleurs.setOption(QColorDialog::DontUseNativeDialog);
    bool francais = false;
    for (const QPushButton* b : couleurs.findChildren<QPushButton*>())
        francais |=
            b->text().contains(QStringLiteral("couleurs personnalisées"), Qt::CaseInsensitive);
    EXPECT_TRUE(francais);
    QCoreApplication::removeTranslator(traduction);
    delete traduction;
}

} // namespace
