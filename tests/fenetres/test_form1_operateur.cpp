// What an operator meets at the keyboard and in the question panel of the main window.

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "form1_fixture.h"

namespace {

// Every released key reaches the window's key handler once, whatever control has the focus and
// however many times in a row.
TEST_F(Form1Test, ToucheRelacheeTraiteeUneFoisDepuisChaqueControle) {
    form1->show();
    form1->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form1.get()));
    const struct {
        const char* controle;
    } cas[] = {{"Edit_max_y1"}, {"Edit_y1_graduation"}, {"Button_zoom"},   {"Button_contraste"},
               {"Edit_repertoire"}, {"Button_START"},      {"CheckBox_demo"}, {"Button_exit_"}};
    for (const auto& c : cas) {
        auto* controle = form1->findChild<QWidget*>(QLatin1String(c.controle));
        ASSERT_NE(controle, nullptr) << c.controle;
        controle->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), controle) << c.controle;
        const int avant = form1->mode_contraste();
        for (int fois = 1; fois <= 4; ++fois) {
            QTest::keyClick(controle, Qt::Key_F5);
            EXPECT_EQ(form1->mode_contraste(), (avant + fois) % 3) << c.controle << " F5 n°" << fois;
        }
    }
}

TEST_F(Form1Test, EchapFermeLaListeDesValeursProposees) {
    form1->show();
    form1->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form1.get()));
    for (int fois = 1; fois <= 3; ++fois) {
        QTest::mouseDClick(form1->Edit_max_y1, Qt::LeftButton);
        ASSERT_TRUE(form1->ListBox1->isVisible()) << fois;
        // From the field, then from the list itself.
        QWidget* depuis = fois == 2 ? static_cast<QWidget*>(form1->ListBox1) : form1->Edit_max_y1;
        depuis->setFocus();
        QTest::keyClick(depuis, Qt::Key_Escape);
        EXPECT_FALSE(form1->ListBox1->isVisible()) << fois;
    }
}

TEST_F(Form1Test, F4ApresZoomParLeBouton) {
    form1->show();
    form1->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form1.get()));
    // The button takes the focus when clicked; F4 then comes from it.
    QTest::mouseClick(form1->Button_zoom, Qt::LeftButton);
    EXPECT_EQ(form1->niveau_zoom(), 1);
    form1->Button_zoom->setFocus();
    for (int fois = 1; fois <= 4; ++fois) {
        QTest::keyClick(form1->Button_zoom, Qt::Key_F4);
        EXPECT_EQ(form1->niveau_zoom(), (1 + fois) % 3) << fois;
    }
}

} // namespace
