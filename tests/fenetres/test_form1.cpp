// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <gtest/gtest.h>
#include <iostream>

#include "acquisition/journal_acquisition.h"
#include "app/fenetre_principale.h"
#include "app/panneau_repertoire.h"
#include "form1_fixture.h"
#include "outils_disque.h"
#include "outils_tests.h"
#include "parametres/fichiers_parametres.h"
#include "util/cp1252.h"

namespace {

// The window starts with no acquisition running. Every button is looked up by object name, so a
// renamed control fails the ASSERT with its name instead of dereferencing null. The table also
// shows that Stop is the only button disabled at start.
TEST_F(Form1Test, FenetreAuDemarrage) {
    EXPECT_EQ(form1->windowTitle(), QStringLiteral("Probelog  4.11"));
    struct Cas {
        const char* nom;
        const char* texte;
        bool actif;
    } cas[] = {
        {"Button_test_com", "test COM", true},     {"Button_START", "Start (base)", true},
        {"Button_stop", "Stop + save", false},     {"Button_exit_", "exit + save", true},
        {"Button_parametres", "Paramètres", true}, {"Button_enreg_param", "save paramètres", true},
        {"Button1", "Graphiques associés", true},  {"Button_rapport", "rapport", true}};
    // Each case checks both the caption and the enabled state. The messages carry the object name,
    // so a failure points at the right button.
    for (const auto& c : cas) {
        auto* b = form1->findChild<QPushButton*>(QString::fromLatin1(c.nom));
        ASSERT_NE(b, nullptr) << c.nom;
        EXPECT_EQ(b->text(), QString::fromUtf8(c.texte)) << c.nom;
        EXPECT_EQ(b->isEnabled(), c.actif) << c.nom;
    }
    EXPECT_TRUE(form1->CheckBox_demo->isChecked());
    EXPECT_FALSE(form1->Panel_question->isVisibleTo(form1.get()));
    EXPECT_EQ(form1->Label20->text(),
              QStringLiteral("n   heurePC  durée traçage  G1  G2   multimètre          "));
    // No t0 is marked yet, and the measure store's capacity is expected to be 10000 before
    // anything runs.
    EXPECT_EQ(programme.etat.indice_t0, indice_t0_non_marque);
    EXPECT_EQ(programme.stock.capacite_mesures, 10000);
    // A working folder is set: no reminder. Without one, the reminder to check the folder and
    // the name stands beside the folder button.
    EXPECT_FALSE(form1->Panel2->isVisibleTo(form1.get()));
    // The folder is cleared before the settings are re-applied. Reversing the two lines would
    // apply the old folder and leave the reminder hidden.
    programme.reglages.repertoire_travail.clear();
    form1->applique_reglages();
    EXPECT_TRUE(form1->Panel2->isVisibleTo(form1.get()));
    EXPECT_EQ(form1->Label18->text(),
              QStringLiteral(" \n vérifier le \n répertoire \n\n et le nom \n"));
    // The reminder sits flush against the folder button's right edge. For example, a button at x
    // 100 that is 25 wide puts the panel at x 125.
    EXPECT_EQ(form1->Panel2->x(),
              form1->SpeedButton_choix_rep->x() + form1->SpeedButton_choix_rep->width());
    EXPECT_EQ(form1->Label11->toolTip(), QStringLiteral("fichier"));
}

// The cases pin down the codes from the question texts. signe_decimal_fichier 0 is a comma file
// and 1 is a point file. fr_FR uses a comma and en_US a point. A question is asked only on a
// mismatch; Yes switches the file and No keeps it.
TEST_F(Form1Test, PremiereActivationCompareLeSigneDecimalDesFichiers) {
    const struct {
        const char* locale;
        int signe_fichier;
        const char* question; // empty: none asked
        QMessageBox::StandardButton reponse;
        int signe_apres;
    } cas[] = {
        {"fr_FR", 0, "", QMessageBox::Yes, 0},
        {"en_US", 1, "", QMessageBox::Yes, 1},
        {"en_US", 0,
         " Le signe décimal du fichier de sortie (virgule)\n\n n'est pas en phase avec celui de "
         "l'ordinateur (point)\n\n mettre le fichier en phase avec l'ordinateur (.)    ?",
         QMessageBox::Yes, 1},
        {"fr_FR", 1,
         " Le signe décimal du fichier de sortie (point)\n\n n'est pas en phase avec celui de "
         "l'ordinateur (virgule)\n\n mettre le fichier en phase avec l'ordinateur (,)    ?",
         QMessageBox::No, 1},
    };
    for (const auto& c : cas) {
        // The locale object lives to the end of the iteration, so both activations below run under
        // the case's locale.
        Locale_temporaire locale(QLatin1String(c.locale));
        programme.reglages.signe_decimal_fichier = c.signe_fichier;
        // A new window: the check belongs to its first activation only.
        form1 = std::make_unique<TForm1>(programme);
        form1->relie_fenetres(nullptr, nullptr);
        // The first callback provokes the activation. The second answers whatever box appears, and
        // the returned question text is compared with the case's expectation.
        const QString question = repond_a_la_boite(
            [&] {
                form1->show();
                // The wait gives the first activation time to run and raise its box before the
                // callback returns.
                QTest::qWait(150);
            },
            [&](QWidget* boite) {
                // Only message boxes are answered with the case's button. For example, en_US with
                // a comma file answered Yes should leave signe_decimal_fichier at 1.
                if (auto* m = qobject_cast<QMessageBox*>(boite)) m->button(c.reponse)->click();
            });
        EXPECT_EQ(question, QString::fromUtf8(c.question)) << c.locale << c.signe_fichier;
        // In the fr_FR point-file case, No keeps 1, so signe_apres equals the starting value
        // there.
        EXPECT_EQ(programme.reglages.signe_decimal_fichier, c.signe_apres) << c.locale;
        // Later activations ask nothing.
        programme.reglages.signe_decimal_fichier = c.signe_fichier;
        // Hiding and showing again, then activating, gives a new activation rather than the first
        // one.
        form1->hide();
        const QString encore = repond_a_la_boite(
            [&] {
                form1->show();
                form1->activateWindow();
                QTest::qWait(50);
            },
            [](QWidget* boite) { boite->close(); });
        EXPECT_TRUE(encore.isEmpty()) << c.locale;
    }
}

// The reminder panel must go whenever the folder panel closes, even when the folder choice was
// cancelled.
TEST_F(Form1Test, RappelDuDossierCacheParLeChoixDuDossier) {
    programme.reglages.repertoire_travail.clear();
    form1->applique_reglages();
    // The first activation opens the folder panel, saying that no folder is set.
    repond_a_la_boite(
        [&] {
            form1->show();
            QTest::qWait(150);
        },
        [](QWidget* boite) { boite->close(); });
    // ASSERT rather than EXPECT: if either panel is hidden, the cancel click below would test
    // nothing.
    ASSERT_TRUE(form1->Panel2->isVisible());
    ASSERT_TRUE(form1->Panel_dir->isVisible());
    // The folder value after the activation is kept, so cancelling can be shown to leave it
    // untouched.
    const QString avant = programme.reglages.repertoire_travail;
    // The panel cancelled: the folder stays, the reminder goes all the same.
    form1->Panel_dir->SpeedButton_annuler_repertoire->click();
    EXPECT_FALSE(form1->Panel2->isVisible());
    EXPECT_EQ(programme.reglages.repertoire_travail, avant);
}

// The setting turns on exactly when the outer width equals the screen width, and off one pixel
// below it.
TEST_F(Form1Test, FenetreMaximaleSuitLaLargeurDeLEcran) {
    form1->show();
    // The setting follows the window from its first activation on.
    QTest::qWait(20);
    // The outer width (frame included) is compared with the screen's.
    const int ecran = form1->screen()->geometry().width();
    const QMargins marges = form1->windowHandle()->frameMargins();
    const int cadre = marges.left() + marges.right();
    // The platform delivers the new size asynchronously.
    form1->resize(ecran - cadre, 600);
    // The frame geometry is polled for up to 2000 ms until the window manager reports the
    // requested width.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form1->frameGeometry().width() == ecran; }, 2000));
    // Pending resize events are handled here, so the window's own reaction updates
    // fenetre_maximale before it is read.
    QApplication::processEvents();
    EXPECT_TRUE(programme.reglages.fenetre_maximale)
        << form1->frameGeometry().width() << " " << ecran << " " << cadre;
    // Reaching full width must leave the title as it was.
    EXPECT_EQ(form1->windowTitle(), QStringLiteral("Probelog  4.11"));
    // One pixel narrower than the screen must turn the setting back off.
    form1->resize(ecran - cadre - 1, 600);
    EXPECT_TRUE(QTest::qWaitFor([&] { return form1->frameGeometry().width() == ecran - 1; }, 2000));
    QApplication::processEvents();
    EXPECT_FALSE(programme.reglages.fenetre_maximale);
}

// pilote starts with the first action and ends once the polled callback returns true. This test
// drives a baseline, a t0 mark, then Stop.
TEST_F(Form1Test, LigneDeBaseT0PuisStopEnregistre) {
    form1->show();
    // -1 means Go has not been clicked yet, which selects the first branch.
    int indice_t0 = -1;
    pilote([&] { form1->Button_START->click(); },
           [&] {
               const int n = programme.stock.nb_mesures;
               // The baseline runs for 20 measures before t0 is marked, so the mark lands at index
               // 20 or later.
               if (indice_t0 < 0 && n >= 20) {
                   // The baseline phase shows the t0 button in the question panel.
                   EXPECT_TRUE(form1->Panel_question->isVisible());
                   EXPECT_TRUE(form1->Button_go->isVisible());
                   EXPECT_FALSE(form1->Button_START->isEnabled());
                   EXPECT_EQ(form1->Button_START->text(), QStringLiteral("Restart(base)"));
                   form1->Button_go->click();
                   // The index recorded by the program after Go becomes the reference for how long
                   // to keep acquiring.
                   indice_t0 = programme.etat.indice_t0;
               } else if (indice_t0 >= 0 && n >= indice_t0 + 40) {
                   form1->Button_stop->click();
                   return true;
               }
               return false;
           });
    EXPECT_GE(indice_t0, 20);
    // After Stop, the loop is flagged stopped and the buttons are back to their idle states.
    EXPECT_TRUE(programme.etat.arret);
    EXPECT_TRUE(form1->Button_START->isEnabled());
    EXPECT_FALSE(form1->Button_stop->isEnabled());
    EXPECT_TRUE(form1->Label_zero->text().contains(QStringLiteral("dhMAX")));
    // One record file in the working folder: header and one row per point.
    const QStringList liste = fichiers();
    ASSERT_EQ(liste.size(), 1) << liste.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(liste[0].contains(QStringLiteral(" demo ")));
    EXPECT_TRUE(liste[0].endsWith(QStringLiteral("µS.txt")));
    const QByteArray contenu = lit_fichier(QDir(travail.path()).filePath(liste[0]));
    // One CRLF per measure plus the header. For example, 62 measures give 63 line ends.
    EXPECT_EQ(contenu.count("\r\n"), programme.stock.nb_mesures + 1);
    // Every stored measure was counted as saved.
    EXPECT_EQ(programme.enregistrement.nb_enreg_sauves, programme.stock.nb_mesures);
    // The summary beside it, and the result line beside the tracer labels.
    const QString bilan = QDir(travail.path())
                              .filePath(liste[0])
                              .replace(QStringLiteral("µS.txt"), QStringLiteral("µS_bilan.txt"));
    // The literal is split after the hex escape because the next letter is a hex digit. Without
    // the split, the compiler would read it as part of the escape.
    EXPECT_TRUE(lit_fichier(bilan).contains("\r\nd\xE9"
                                            "bit\t"))
        << bilan.toStdString();
    // The result line starts with the integral text. The message prints the actual label if it
    // does not.
    EXPECT_TRUE(form1->Label_bilan->text().startsWith(QStringLiteral("∫(C−C0)dt = ")))
        << form1->Label_bilan->text().toStdString();
    EXPECT_TRUE(
        form1->Label_mess->text().contains(QStringLiteral(" enregistrements effectués dans \n")));
    // Label22 shows the bare file name, while Label11's tooltip (below) carries the full path.
    EXPECT_EQ(form1->Label22->text(), liste[0]);
    // The save time carries the full path; the clipboard holds the whole decoded text.
    EXPECT_EQ(QDir::cleanPath(form1->Label11->toolTip()),
              QDir::cleanPath(QDir(travail.path()).filePath(liste[0])));
    // The clipboard holds the file decoded with depuis_1252, with Windows line ends turned into
    // plain newlines.
    EXPECT_EQ(QApplication::clipboard()->text(),
              depuis_1252(contenu).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // A successful save leaves no reminder showing.
    EXPECT_FALSE(form1->Panel2->isVisible());
}

// With confirmation on, Stop only opens the question panel. Cancelling it must leave the
// acquisition running with no file written.
TEST_F(Form1Test, StopSansConfirmationPuisAnnulerContinue) {
    programme.reglages.save_sans_confirmation = false;
    int etape = 0;
    int n_annule = 0;
    pilote([&] { form1->Button_START->click(); },
           [&] {
               const int n = programme.stock.nb_mesures;
               // Stop is clicked after 5 measures. It is expected to show the question with the
               // "Stop + save" caption instead of stopping.
               if (etape == 0 && n >= 5) {
                   form1->Button_stop->click();
                   EXPECT_EQ(form1->SpeedButton_question->text(), QStringLiteral("Stop + save"));
                   EXPECT_TRUE(form1->Panel_question->isVisibleTo(form1.get()));
                   form1->SpeedButton_annuler->click();
                   // The count at cancel is remembered so the next step can wait for 10 more
                   // measures. That proves acquisition continued.
                   n_annule = n;
                   etape = 1;
               } else if (etape == 1 && n >= n_annule + 10) {
                   // Still acquiring, nothing written.
                   EXPECT_TRUE(fichiers().isEmpty());
                   // The second Stop is confirmed through the question button, which writes the
                   // single file checked below.
                   form1->Button_stop->click();
                   form1->SpeedButton_question->click();
                   return true;
               }
               return false;
           });
    // etape 1 shows both steps ran, so the file count is not from a run that ended early.
    EXPECT_EQ(etape, 1);
    EXPECT_EQ(fichiers().size(), 1);
}

// Closing from the title bar must be refused and turned into the exit question, leaving the window
// open.
TEST_F(Form1Test, FermetureParLaBarreDeTitreAttendLaQuestion) {
    form1->show();
    QCloseEvent fermeture;
    QApplication::sendEvent(form1.get(), &fermeture);
    // A Qt event starts out accepted. isAccepted false therefore means the window's close handler
    // ignored it.
    EXPECT_FALSE(fermeture.isAccepted());
    EXPECT_TRUE(form1->isVisible());
    EXPECT_TRUE(form1->Panel_question->isVisible());
    EXPECT_EQ(form1->SpeedButton_question->text(), QStringLiteral("exit"));
    // The question panel takes the colour (192, 192, 192) while the exit question is up.
    EXPECT_EQ(form1->Panel_question->palette().color(QPalette::Window), QColor(192, 192, 192));
    // Esc keeps the program running.
    QTest::keyClick(form1.get(), Qt::Key_Escape);
    EXPECT_FALSE(form1->Panel_question->isVisible());
    // Esc only closed the panel; no exit was recorded.
    EXPECT_FALSE(form1->sortie_demandee());
}

// Each caption is tried in turn on a panel opened by exit. Clicking it must close the panel,
// restore the colour (85, 240, 182) and request nothing.
TEST_F(Form1Test, QuestionSansObjetFermeLePanneau) {
    form1->show();
    // "EXIT AUTO..." clicked again while the program ends, or the form's caption "question".
    for (const char* legende : {"EXIT AUTO...", "question"}) {
        // Opening the panel through exit first, then overwriting the caption, makes the click
        // reach a caption with no action behind it.
        form1->Button_exit_Click();
        ASSERT_TRUE(form1->Panel_question->isVisible());
        form1->SpeedButton_question->setText(QLatin1String(legende));
        form1->SpeedButton_question->click();
        EXPECT_FALSE(form1->Panel_question->isVisible()) << legende;
        EXPECT_EQ(form1->Panel_question->palette().color(QPalette::Window), QColor(85, 240, 182))
            << legende;
        EXPECT_FALSE(form1->sortie_demandee());
    }
}

// Esc with the colour-cancel button visible must both close the panel and ask about the colours,
// on a single key press.
TEST_F(Form1Test, EchapFermeLepanneauPuisProposeDAnnulerLesCouleurs) {
    form1->show();
    form1->Button_exit_Click();
    // The colour-cancel button is shown by hand so the Esc path has a colour change to offer
    // undoing.
    form1->SpeedButton_annuler_couleur->show();
    // One key release: the panel closes and the colour question is asked.
    const QString question =
        repond_a_la_boite([&] { QTest::keyClick(form1.get(), Qt::Key_Escape); },
                          [](QWidget* boite) {
                              // No is clicked, so the colours stay and the button remains visible,
                              // as the last EXPECT checks.
                              if (auto* m = qobject_cast<QMessageBox*>(boite))
                                  m->button(QMessageBox::No)->click();
                          });
    EXPECT_EQ(question, QStringLiteral("annuler les couleurs ?"));
    EXPECT_FALSE(form1->Panel_question->isVisible());
    EXPECT_TRUE(form1->SpeedButton_annuler_couleur->isVisible());
}

// The message panel must close on a click on its text as well as on its own area.
TEST_F(Form1Test, ClicSurLePanneauDeMessageLeFerme) {
    form1->show();
    // On the message text and on the panel's own edge.
    form1->Panel_message->show();
    QTest::mouseClick(form1->Label21, Qt::LeftButton);
    EXPECT_FALSE(form1->Panel_message->isVisible());
    form1->Panel_message->show();
    // The click lands just inside the bottom-right corner. For example, a 300 by 80 panel is
    // clicked at (297, 78), outside the label.
    QTest::mouseClick(
        form1->Panel_message, Qt::LeftButton, {},
        QPoint(form1->Panel_message->width() - 3, form1->Panel_message->height() - 2));
    EXPECT_FALSE(form1->Panel_message->isVisible());
}

// F12 then "exit" during an acquisition must end the program with every pending line saved and the
// settings file written.
TEST_F(Form1Test, SortieConfirmeeEnregistreLesLignesNonSauvees) {
    form1->show();
    pilote([&] { form1->Button_START->click(); },
           [&] {
               // The test waits for 8 measures so there are unsaved lines when exit is asked.
               if (programme.stock.nb_mesures < 8) return false;
               // F12 asks, "exit" confirms: the acquisition ends and the lines are saved.
               QTest::keyClick(form1.get(), Qt::Key_F12);
               EXPECT_EQ(form1->SpeedButton_question->text(), QStringLiteral("exit"));
               form1->SpeedButton_question->click();
               return true;
           });
    EXPECT_TRUE(form1->sortie_demandee());
    // The program ends once the operator had time to read where the lines went.
    EXPECT_TRUE(QTest::qWaitFor([&] { return code_de_fin == 0; }, 7000));
    // While ending, the caption changes to the automatic-exit text.
    EXPECT_EQ(form1->SpeedButton_question->text(), QStringLiteral("EXIT AUTO..."));
    ASSERT_EQ(fichiers().size(), 1);
    // Saved records equal the lines minus the header. For example, 9 lines give 8 records.
    EXPECT_EQ(programme.enregistrement.nb_enreg_sauves, programme.lignes.parametres.size() - 1);
    // The settings file was written on the way out.
    EXPECT_TRUE(QFile::exists(QDir(reglages.path()).filePath(QStringLiteral("Probelog.prm"))));
}

// Periodic saves during one acquisition must reuse one file. Each new acquisition adds exactly one
// more.
TEST_F(Form1Test, SauvegardePeriodiqueUnSeulFichierParAcquisition) {
    programme.reglages.sauve_auto = true;
    programme.reglages.save_sans_confirmation = true;
    // Two acquisitions, so the final count of 2 shows one file per run and not one per save.
    for (int acquisition = 1; acquisition <= 2; ++acquisition) {
        // File names carry the time to the second: the second acquisition starts in another one.
        if (acquisition == 2) {
            // The seconds field is sampled, then polled for up to 2000 ms until it changes. This
            // makes the second run's file name differ from the first.
            const QString seconde = QDateTime::currentDateTime().toString(QStringLiteral("ss"));
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    return QDateTime::currentDateTime().toString(QStringLiteral("ss")) != seconde;
                },
                2000));
        }
        // A short period: several periodic saves during each acquisition.
        QTimer::singleShot(0, [this] { form1->Timer1->setInterval(40); });
        int sauvegardes = 0;
        QString precedent;
        pilote([&] { form1->Button_START->click(); },
               [&] {
                   // Saves are only counted once the periodic timer runs.
                   if (!form1->Timer1->isActive()) return false;
                   const QString dernier = programme.enregistrement.dernier_fichier_auto;
                   // A new non-empty file name counts as one periodic save; an unchanged name is
                   // not counted twice.
                   if (dernier != precedent && !dernier.isEmpty()) {
                       ++sauvegardes;
                       precedent = dernier;
                   }
                   // Three distinct saves are required before Stop, so the one-file rule is tested
                   // across several writes.
                   if (sauvegardes < 3) return false;
                   form1->Button_stop->click();
                   return true;
               });
        EXPECT_GE(sauvegardes, 3);
        // Stop must also halt the periodic timer.
        EXPECT_FALSE(form1->Timer1->isActive());
        // One periodic file per acquisition: the latest of this one, the last of the previous.
        EXPECT_EQ(fichiers(QStringLiteral("sauvegarde_auto")).size(), acquisition)
            << fichiers(QStringLiteral("sauvegarde_auto")).join(QLatin1Char(',')).toStdString();
    }
}

// A cell that cannot be parsed as a number must not stop the exit path from writing the pending
// lines.
TEST_F(Form1Test, SortieAvecUnTableauIllisibleEnregistreQuandMeme) {
    // A table that was edited into an unreadable number must not stop the exit from saving.
    programme.lignes.ajoute("entete");
    programme.lignes.ajoute("ligne 1");
    // One measure and a header line give the exit something to save.
    programme.stock.nb_mesures = 1;
    // "1.2.3" is put in the "max" cell at index 0. It does not parse as a number.
    programme.tableau.ecrit_cellule_active("1.2.3", "max", 0);
    // The table is marked changed so the exit path handles it too.
    programme.tableau_modifie = true;
    form1->Button_exit_->click();
    form1->SpeedButton_question->click();
    EXPECT_TRUE(form1->sortie_demandee());
    EXPECT_TRUE(QTest::qWaitFor([&] { return code_de_fin == 0; }, 7000));
    // The record file still appears and the program ends with code 0.
    EXPECT_EQ(fichiers().size(), 1);
}

// The axis fields accept only number characters while typing. Pasted text is cleaned on Enter and
// then written into the multimeter limits and the table.
TEST_F(Form1Test, ChampsDAxeFiltrentEtEcriventDansLeTableau) {
    form1->show();
    QLineEdit* max1 = form1->Edit_max_y1;
    max1->setFocus();
    max1->selectAll();
    for (const QString& touche :
         {QStringLiteral("\u00E9"), QStringLiteral("a"), QStringLiteral("5")}) {
        // Raw key events carry the character as text, so the field's own filtering sees each one.
        QKeyEvent appui(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, touche);
        QApplication::sendEvent(max1, &appui);
    }
    // Neither letter appears in the result; only the digit was added.
    EXPECT_EQ(max1->text(), QStringLiteral("25"));
    // Pasted text is cleaned on Enter.
    max1->setText(QString::fromUtf8("1 2 0 0 \xC2\xB5S"));
    QTest::keyClick(max1, Qt::Key_Return);
    EXPECT_EQ(max1->text(), QStringLiteral("1200"));
    // Edit_max_y1 writes index 1 of y_max, and the table's "max" cell at index 0 gets the same
    // value as text.
    EXPECT_EQ(programme.multimetre_actif.y_max[1], 1200.0);
    EXPECT_EQ(programme.tableau.lit_cellule_active("max", 0), QByteArray("1200"));
    EXPECT_TRUE(programme.tableau_modifie);
    // A number that is not one leaves the limit as it was.
    max1->setText(QStringLiteral("1,2,3"));
    // Any modal box raised by applique_axe is closed after 50 ms. Otherwise the direct call below
    // would block the test.
    QTimer::singleShot(50, [] {
        if (QWidget* boite = QApplication::activeModalWidget()) boite->close();
    });
    // applique_axe is called directly, without Enter, so the rejected text goes straight to the
    // validation.
    form1->applique_axe(max1);
    EXPECT_EQ(programme.multimetre_actif.y_max[1], 1200.0);
}

// The list offers values centred on the current maximum in graduation steps. A second double click
// closes it unchanged.
TEST_F(Form1Test, ListeDesValeursProposees) {
    // With 750 and step 50, the 21 entries run from 750 + 10×50 = 1250 down to 750 − 10×50 = 250.
    // The current value is item 10.
    programme.multimetre_actif.y_max[1] = 750;
    programme.multimetre_actif.y_graduation[1] = 50;
    form1->show();
    QTest::mouseDClick(form1->Edit_max_y1, Qt::LeftButton);
    ASSERT_TRUE(form1->ListBox1->isVisible());
    ASSERT_EQ(form1->ListBox1->count(), 21);
    EXPECT_EQ(form1->ListBox1->item(0)->text(), QStringLiteral("1250"));
    EXPECT_EQ(form1->ListBox1->item(10)->text(), QStringLiteral("750"));
    EXPECT_EQ(form1->ListBox1->item(20)->text(), QStringLiteral("250"));
    // A second double click closes it without changing anything.
    QTest::mouseDClick(form1->Edit_max_y1, Qt::LeftButton);
    EXPECT_FALSE(form1->ListBox1->isVisible());
    // Closing the list must not touch the limit.
    EXPECT_EQ(programme.multimetre_actif.y_max[1], 750.0);
}

// F4 steps through zoom levels around the read range 700 to 760. The third press returns to level
// 0 with wider limits.
TEST_F(Form1Test, ZoomSurLesValeursLues) {
    form1->show();
    programme.etat.resultats.max_lu1 = 760;
    programme.etat.resultats.min_lu1 = 700;
    programme.etat.format.prefixe_initial = "\xB5";
    programme.reglages.nb_decimale_1 = "\xB5=0;m=3;k=1;F=3";
    // The read values are also shown on the labels, as the zoom expects to find them.
    form1->Label_y1_max_lu->setText(QStringLiteral(" 760,0"));
    form1->Label_y1_min_lu->setText(QStringLiteral(" 700,0"));
    const struct {
        const char* max;
        const char* min;
    } attendus[] = {{"770", "690"}, {"760", "700"}, {"1100", "400"}};
    for (const auto& a : attendus) {
        // First press: 770/690, which is 10 outside each read value. Second: exactly 760/700.
        // Third: 1100/400.
        QTest::keyClick(form1.get(), Qt::Key_F4);
        EXPECT_EQ(form1->Edit_max_y1->text(), QLatin1String(a.max));
        EXPECT_EQ(form1->Edit_min_y1->text(), QLatin1String(a.min));
    }
    EXPECT_EQ(form1->niveau_zoom(), 0);
}

// F5 cycles white, black, then normal, restoring the saved background and palette.
TEST_F(Form1Test, ContrasteRevientAuxCouleursNormales) {
    form1->show();
    // The palette and background are captured before any F5, so the third press can be checked
    // against them.
    const QColor normale = form1->palette().color(QPalette::Window);
    const TCouleur fond = programme.reglages.couleur_fond;
    QTest::keyClick(form1.get(), Qt::Key_F5);
    EXPECT_EQ(form1->mode_contraste(), 1);
    // The first press sets a white background. The second sets black in both the settings and the
    // palette.
    EXPECT_EQ(programme.reglages.couleur_fond, rgb(255, 255, 255));
    QTest::keyClick(form1.get(), Qt::Key_F5);
    EXPECT_EQ(programme.reglages.couleur_fond, rgb(0, 0, 0));
    EXPECT_EQ(form1->palette().color(QPalette::Window), QColor(0, 0, 0));
    QTest::keyClick(form1.get(), Qt::Key_F5);
    EXPECT_EQ(form1->mode_contraste(), 0);
    // The third press returns to mode 0 and restores the original background.
    EXPECT_EQ(programme.reglages.couleur_fond, fond);
    EXPECT_EQ(form1->palette().color(QPalette::Window), normale);
}

// Exit confirmed while saves fail must end only when a save succeeds or the operator agrees to
// quit without saving. It must stay running otherwise.
TEST_F(Form1Test, SortieApresUnEnregistrementEchoueNeQuittePasSansAccord) {
    using Suite = TForm1::TSuite_echec;
    struct Cas {
        Disque_de_test::Panne panne;
        const char* raison;
        QList<Suite> reponses; // the operator's answers, one per failed save
        bool place_revenue;    // space or write access back before the last answer
        bool fin;              // the program ended
        bool fichier;          // the record file was written
    };
    // Example: disk full, answers "retry" then "stay", space never back. That gives two questions,
    // no end and no file. The second disk-full case retries once with space back and ends with a
    // file.
    const Cas cas[] = {
        {Disque_de_test::Panne::plein,
         "disque plein",
         {Suite::reessayer, Suite::rester},
         false,
         false,
         false},
        {Disque_de_test::Panne::plein, "disque plein", {Suite::reessayer}, true, true, true},
        {Disque_de_test::Panne::lecture_seule,
         "lecture seule",
         {Suite::rester},
         false,
         false,
         false},
        {Disque_de_test::Panne::lecture_seule,
         "lecture seule",
         {Suite::reessayer},
         true,
         true,
         true},
        {Disque_de_test::Panne::lecture_seule,
         "lecture seule",
         {Suite::quitter_sans_enregistrer},
         false,
         true,
         false},
    };
    for (const Cas& c : cas) {
        // Each case's trace names the disk failure and the number of answers.
        SCOPED_TRACE(testing::Message() << c.raison << ", " << c.reponses.size() << " réponses");
        Disque_de_test disque(c.panne);
        // Unsupported cases are printed and skipped with continue. GTEST_SKIP would end the whole
        // test and drop the remaining cases.
        if (!disque.saut().isEmpty()) {
            std::cout << "[ SAUTÉ   ] " << disque.saut().toStdString() << std::endl;
            continue;
        }
        programme.reglages.repertoire_travail = avec_antislash(disque.chemin());
        // A new window per case, with hooks that record the end code and open no file.
        form1 = std::make_unique<TForm1>(programme);
        form1->fin_programme = [this](int code) { code_de_fin = code; };
        form1->ouverture_fichier = [](const QString&) {};
        // One measure line under a header gives exactly one record to save, matching "Les 1
        // enregistrements" below.
        programme.lignes.efface();
        programme.lignes.ajoute("entete");
        programme.lignes.ajoute("ligne 1");
        programme.stock.nb_mesures = 1;
        // -1 is "not ended", distinguishing a still-running program from end code 0.
        code_de_fin = -1;
        // The disk failure is switched on after setup, so only the exit's save meets it.
        ASSERT_TRUE(disque.declenche());
        QStringList questions;
        int reponse = 0;
        // Each question is recorded. Space comes back just before the last scripted answer when
        // the case says so. Questions beyond the script get "rester".
        form1->question_echec_sauvegarde = [&](const QString& texte) {
            questions.append(texte);
            if (reponse == c.reponses.size() - 1 && c.place_revenue) disque.retablit();
            return c.reponses.value(reponse++, Suite::rester);
        };
        form1->Button_exit_->click();
        form1->SpeedButton_question->click();
        // Asked once a failed save, with the system's reason.
        ASSERT_EQ(questions.size(), c.reponses.size());
        EXPECT_TRUE(questions[0].contains(QString::fromUtf8(c.raison)))
            << questions[0].toStdString();
        EXPECT_TRUE(questions[0].startsWith(QStringLiteral("Les 1 enregistrements n'ont pas pu")));
        // Ending is awaited for up to 7000 ms. Otherwise the end code must still be -1.
        if (c.fin) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return code_de_fin == 0; }, 7000));
        } else {
            EXPECT_EQ(code_de_fin, -1);
        }
        EXPECT_EQ(form1->sortie_demandee(), c.fin);
        // Record files (their summaries beside them are not counted).
        const QStringList liste = QDir(disque.chemin()).entryList({QStringLiteral("*µS.txt")});
        EXPECT_EQ(liste.size(), c.fichier ? 1 : 0) << liste.join(' ').toStdString();
        if (!c.fin) {
            // The program goes on: the lines wait, the failure shows in red, exit can be asked
            // again and Stop saves.
            EXPECT_EQ(programme.enregistrement.nb_enreg_sauves, 0);
            // Nothing counts as saved while the program goes on, and the red failure label names
            // the system's reason.
            EXPECT_FALSE(form1->Label_echec_sauvegarde->isHidden());
            EXPECT_TRUE(
                form1->Label_echec_sauvegarde->text().contains(QString::fromUtf8(c.raison)));
            EXPECT_EQ(form1->SpeedButton_question->text(), QStringLiteral("exit"));
            EXPECT_FALSE(form1->Panel_question->isVisibleTo(form1.get()));
            EXPECT_TRUE(form1->Button_stop->isEnabled());
        }
    }
}

// Journal and disk together: while the disk is full the points stay in memory. The test checks
// that refusing the loss keeps the acquisition going until space returns.
TEST_F(Form1Test, DisquePleinPendantLaCourseNePasQuitterContinueEtRienNEstPerdu) {
    // The disk fills during a run: the journal falls behind. "exit + save" fails, "Quitter sans
    // enregistrer" asks again naming the points that would be lost, "Ne pas quitter" returns to
    // the acquisition still running; space comes back, the journal catches up and "Stop + save"
    // writes every point into the working folder.
    using Suite = TForm1::TSuite_echec;
    Disque_de_test disque(Disque_de_test::Panne::plein);
    if (!disque.saut().isEmpty()) GTEST_SKIP() << disque.saut().toStdString();
    programme.reglages.repertoire_travail = avec_antislash(disque.chemin());
    programme.reglages.save_sans_confirmation = true;
    // A shared journal is installed before the window is built, so the window writes through it
    // during the run.
    programme.journal = std::make_shared<TJournal_acquisition>();
    form1 = std::make_unique<TForm1>(programme);
    form1->fin_programme = [this](int code) { code_de_fin = code; };
    form1->ouverture_fichier = [](const QString&) {};
    form1->relie_fenetres(nullptr, nullptr);
    QStringList questions, confirmations;
    // First answer "quit without saving"; after the loss is refused, the second answer stays.
    QList<Suite> reponses{Suite::quitter_sans_enregistrer, Suite::rester};
    form1->question_echec_sauvegarde = [&](const QString& texte) {
        questions.append(texte);
        return reponses.value(questions.size() - 1, Suite::rester);
    };
    // Returning false refuses to lose the in-memory points, which sends the window back to the
    // question.
    form1->confirmation_perte = [&](const QString& texte) {
        confirmations.append(texte);
        return false;
    };
    // Each stage advances on a count or on the journal's state, so the steps happen in this order
    // whatever the timing.
    enum { remplir, attendre_retard, sortie, lecture_continue, rattrapage } etape = remplir;
    std::int32_t n_sortie = 0;
    bool toujours_en_cours = false;
    pilote([&] { form1->Button_START->click(); },
           [&] {
               TJournal_acquisition& journal = *programme.journal;
               switch (etape) {
               // Once 5 measures exist, the disk is filled.
               case remplir:
                   if (programme.stock.nb_mesures < 5) return false;
                   EXPECT_TRUE(disque.declenche());
                   etape = attendre_retard;
                   return false;
               // The test waits until the journal holds points only in memory, so exit meets
               // unsaved points.
               case attendre_retard:
                   if (journal.points_en_memoire(programme) == 0) return false;
                   etape = sortie;
                   return false;
               // Exit and confirm. If the acquisition stopped behind the questions, the callback
               // ends the run at once and the EXPECT below reports it.
               case sortie:
                   form1->Button_exit_->click();
                   form1->SpeedButton_question->click();
                   n_sortie = programme.stock.nb_mesures;
                   toujours_en_cours = programme.etat.boucle_active && !programme.etat.arret;
                   etape = lecture_continue;
                   return !toujours_en_cours;
               // Twenty more points after exit show the acquisition kept going. Then space is
               // restored.
               case lecture_continue:
                   if (programme.stock.nb_mesures < n_sortie + 20) return false;
                   disque.retablit();
                   etape = rattrapage;
                   return false;
               // Stop is clicked only once the journal has flushed every held point.
               case rattrapage:
                   if (journal.points_en_memoire(programme) > 0) return false;
                   form1->Button_stop->click();
                   return true;
               }
               // The switch returns in every stage, so this line ends the run only if etape holds
               // no known stage.
               return true;
           });
    EXPECT_TRUE(toujours_en_cours) << "the acquisition stopped behind the question";
    EXPECT_EQ(code_de_fin, -1);
    ASSERT_EQ(questions.size(), 2);
    EXPECT_TRUE(questions[0].contains(QStringLiteral(" en mémoire seulement")))
        << questions[0].toStdString();
    ASSERT_EQ(confirmations.size(), 1);
    EXPECT_TRUE(confirmations[0].contains(QStringLiteral("points ne sont que dans la mémoire")))
        << confirmations[0].toStdString();
    // Every point in the working folder's record file.
    const QStringList liste = QDir(disque.chemin()).entryList({QStringLiteral("*µS.txt")});
    ASSERT_EQ(liste.size(), 1) << liste.join(' ').toStdString();
    const std::int32_t n = programme.stock.nb_mesures;
    // The file has n + 1 line ends, one per decoded point plus the header, so no point was lost.
    EXPECT_EQ(lit_fichier(QDir(disque.chemin()).filePath(liste[0])).count("\r\n"), n + 1);
    EXPECT_GT(n, n_sortie);
    // The counts are printed for the log. The assertions above already require the loss to be
    // zero.
    const qsizetype dans_fichier =
        lit_fichier(QDir(disque.chemin()).filePath(liste[0])).count("\r\n") - 1;
    std::cout << "[ MESURE   ] fenêtre, disque plein : décodés " << n << ", dans le fichier "
              << dans_fichier << ", perdus " << n - dans_fichier << std::endl;
}

// A periodic save that fails must show in red, retry at each period, and leave the last good
// save's labels unchanged. When the disk recovers, the next period writes everything pending.
TEST_F(Form1Test, SauvegardePeriodiqueEnEchecEnRougePuisReprise) {
    for (const auto panne : {Disque_de_test::Panne::plein, Disque_de_test::Panne::lecture_seule}) {
        Disque_de_test disque(panne);
        if (!disque.saut().isEmpty()) {
            std::cout << "[ SAUTÉ   ] " << disque.saut().toStdString() << std::endl;
            continue;
        }
        programme.reglages.repertoire_travail = avec_antislash(disque.chemin());
        // Lines and save state are reset so this failure's file holds only its own lines.
        programme.lignes.efface();
        programme.lignes.ajoute("entete");
        programme.enregistrement = TEtat_enregistrement();
        // The placeholder "-/-" tells whether a failed save wrote a file name into Label22.
        form1->Label22->setText(QStringLiteral("-/-"));
        const QString derniere_sauvegarde = form1->Label11->text();
        ASSERT_TRUE(disque.declenche());
        for (int n = 1; n <= 2; ++n) {
            // Retried at every period; the name of a file that was not written is never shown.
            programme.lignes.ajoute("ligne " + QByteArray::number(n));
            // The timer handler is called directly, standing for one period.
            form1->Timer1Timer();
            EXPECT_FALSE(form1->Label_echec_sauvegarde->isHidden());
            EXPECT_TRUE(form1->Label_echec_sauvegarde->text().startsWith(
                QStringLiteral("sauvegarde automatique impossible à ")));
            EXPECT_TRUE(form1->Label_echec_sauvegarde->text().contains(
                panne == Disque_de_test::Panne::plein ? QStringLiteral("disque plein")
                                                      : QStringLiteral("lecture seule")))
                << form1->Label_echec_sauvegarde->text().toStdString();
            // Neither label changes while saves fail.
            EXPECT_EQ(form1->Label22->text(), QStringLiteral("-/-"));
            EXPECT_EQ(form1->Label11->text(), derniere_sauvegarde);
        }
        disque.retablit();
        // One period after recovery clears the red label and writes the file.
        form1->Timer1Timer();
        EXPECT_TRUE(form1->Label_echec_sauvegarde->isHidden());
        const QString dossier_auto =
            QDir(disque.chemin()).filePath(QStringLiteral("sauvegarde_auto"));
        const QStringList liste = QDir(dossier_auto).entryList({QStringLiteral("*µS.txt")});
        ASSERT_EQ(liste.size(), 1);
        EXPECT_EQ(form1->Label22->text(),
                  QDir::toNativeSeparators(QDir(dossier_auto).filePath(liste[0])));
        // Both lines added during the failure are in the recovered file, after the header.
        EXPECT_EQ(lit_fichier(QDir(dossier_auto).filePath(liste[0])),
                  QByteArray("entete\r\nligne 1\r\nligne 2\r\n"));
    }
}

// An "en_cours" journal left in sauvegarde_auto is offered at start, and each choice is checked.
// Later keeps it offered, setting aside renames it, reopening loads its whole rows and continues.
TEST_F(Form1Test, EssaiInterrompuProposeAuDemarrage) {
    using Reprise = TForm1::TReprise;
    const QByteArray entete = "Forage1-heure-DEMO\tn\theure\theure-tra\xE7"
                              "age\tconductivit\xE9[\xB5S/cm]\ttemp\xE9rature";
    QByteArray lignes = entete + "\r\n";
    // Three whole rows, n 1 to 3, each with the value 61n,000. For example, the second row carries
    // 612,000.
    for (int n = 1; n <= 3; ++n)
        lignes += "01/05/2024 14:00:0" + QByteArray::number(n) + "\t" + QByteArray::number(n) +
                  "\t\t\t 61" + QByteArray::number(n) + ",000\t22,9\r\n";
    // The row being written when the program was killed.
    const QByteArray journal = lignes + "01/05/2024 14:00:04\t4\t\t\t 6";
    const QString dossier_auto = QDir(travail.path()).filePath(QStringLiteral("sauvegarde_auto"));
    const QString nom = QStringLiteral("2024-05-01 14H00'00 Forage1 en_cours.txt");
    const QString chemin = QDir(dossier_auto).filePath(nom);
    // Each choice gets a new folder, journal and window, so one choice's renaming or loading
    // cannot leak into the next.
    for (const Reprise choix : {Reprise::plus_tard, Reprise::mettre_de_cote, Reprise::rouvrir}) {
        SCOPED_TRACE(int(choix));
        QDir(dossier_auto).removeRecursively();
        QDir().mkpath(dossier_auto);
        ASSERT_TRUE(ecrit_fichier(chemin, journal));
        programme.journal = std::make_shared<TJournal_acquisition>();
        form1 = std::make_unique<TForm1>(programme);
        form1->fin_programme = [this](int code) { code_de_fin = code; };
        form1->ouverture_fichier = [](const QString&) {};
        form1->relie_fenetres(nullptr, nullptr);
        QStringList questions;
        // The hook records the question and returns the choice under test instead of showing a
        // box.
        form1->question_reprise = [&](const QString& texte) {
            questions.append(texte);
            return choix;
        };
        // Asked once the window shows, with the test, the time and the points it holds.
        form1->show();
        form1->activateWindow();
        (void)QTest::qWaitFor([&] { return !questions.isEmpty(); }, 3000);
        ASSERT_EQ(questions.size(), 1);
        EXPECT_TRUE(questions[0].startsWith(QStringLiteral(
            "Un essai ne s'est pas terminé normalement :\n\nessai « Forage1-heure-DEMO » "
            "interrompu le ")))
            << questions[0].toStdString();
        // "3 points" counts only the whole rows, so the cut fourth row is not counted.
        EXPECT_TRUE(questions[0].contains(QStringLiteral(" : 3 points\n\njournal : ") +
                                          QDir::toNativeSeparators(chemin)));
        questions.clear();
        // Offering again shows whether the journal is still pending after the first answer.
        form1->propose_reprise_journaux();
        const QStringList restants = QDir(dossier_auto).entryList(QDir::Files);
        if (choix == Reprise::plus_tard) {
            // Offered again; nothing loaded, nothing moved.
            EXPECT_EQ(questions.size(), 1);
            EXPECT_EQ(restants, QStringList{nom});
            EXPECT_EQ(programme.stock.nb_mesures, 0);
        } else if (choix == Reprise::mettre_de_cote) {
            // Renamed, never deleted, and no longer offered.
            EXPECT_TRUE(questions.isEmpty());
            // The only file left is the same name with "interrompu" in place of "en_cours".
            EXPECT_EQ(restants,
                      QStringList{QStringLiteral("2024-05-01 14H00'00 Forage1 interrompu.txt")});
            // The set-aside file is byte for byte the journal, cut row included.
            EXPECT_EQ(lit_fichier(QDir(dossier_auto).filePath(restants.value(0))), journal);
        } else {
            // Loaded as a record file without the cut row, ready to be continued.
            EXPECT_TRUE(questions.isEmpty());
            // The cut row is dropped on loading, and START becomes "Continue".
            ASSERT_EQ(programme.stock.nb_mesures, 3);
            EXPECT_EQ(form1->Button_START->text(), QStringLiteral("Continue"));
            // "Continue" with the demonstration, then "Stop + save": one record file with the
            // three rows and the new ones, and the journal is gone.
            pilote([&] { form1->Button_START->click(); },
                   [&] {
                       // The test waits for 3 new points on top of the 3 loaded.
                       if (programme.stock.nb_mesures < 6) return false;
                       // The new rows went on in the same journal, after its whole lines.
                       QByteArray attendu;
                       // The journal must equal the in-memory lines, each followed by CRLF, so the
                       // cut row is gone and new rows follow the whole ones.
                       for (const QByteArray& l : programme.lignes.principales)
                           attendu += l + "\r\n";
                       EXPECT_EQ(lit_fichier(chemin), attendu);
                       form1->Button_stop->click();
                       return true;
                   });
            const QStringList liste = fichiers();
            ASSERT_EQ(liste.size(), 1);
            const QByteArray fichier = lit_fichier(QDir(travail.path()).filePath(liste[0]));
            // The saved file begins with the header and the three original rows, with one line end
            // per point plus the header.
            EXPECT_TRUE(fichier.startsWith(lignes)) << fichier.left(400).constData();
            EXPECT_EQ(fichier.count("\r\n"), programme.stock.nb_mesures + 1);
            // The "en_cours" journal is gone after Stop.
            EXPECT_TRUE(QDir(dossier_auto).entryList({QStringLiteral("*en_cours*")}).isEmpty());
        }
        // The window and journal are reset between choices, and the measure count and reprise flag
        // are cleared, so each choice starts from an empty state.
        form1.reset();
        programme.journal.reset();
        programme.stock.nb_mesures = 0;
        programme.etat.reprise = false;
    }
}

} // namespace

namespace {

// A long date warning must show whole under the plot, shrinking the plot, and give the plot back
// its height when clicked away.
TEST_F(Form1Test, AvertissementDesDatesEntierSousLaCourbe) {
    form1->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form1.get()));
    auto* panneau = form1->findChild<QWidget*>(QStringLiteral("Panel_message"));
    auto* texte = form1->findChild<QLabel*>(QStringLiteral("Label21"));
    auto* image = form1->findChild<QWidget*>(QStringLiteral("ImageA"));
    auto* bas = form1->findChild<QWidget*>(QStringLiteral("Panel1"));
    ASSERT_TRUE(panneau && texte && image && bas);
    // The plot's height is taken before any message, as the reference for both shrinking and
    // restoring.
    const int hauteur_pleine = image->height();
    TDiagnostic diagnostic;
    diagnostic.dates_bloc =
        QStringLiteral("-> mesures à dates différentes (dt=1pas)  n =12\n\n26.09.2009 "
                       "04:19:39 \n26.09.2009 04:19:40 \n\n\n modifier dans les "
                       "Paramètres la valeur [dernière grandeur affichée sur l'écran "
                       "du WTW] \n actuellement   => Cond parmi (pH, Ox, Cond) ....  "
                       "click pour fermer cette fenêtre");
    form1->rapport().montre(diagnostic);
    // Pending events are handled so the layout places the panel before geometries are read.
    QApplication::processEvents();
    // The whole text shows, first line to the closing hint, under the plot and not over it.
    EXPECT_GE(texte->height(), texte->heightForWidth(texte->width()));
    EXPECT_LE(texte->geometry().bottom(), panneau->height());
    // QRect::bottom is y + height − 1, so the panel sits flush with the bottom of Panel1.
    EXPECT_EQ(panneau->geometry().bottom(), bas->height() - 1);
    // Plot and panel share Panel1's height with nothing left over.
    EXPECT_EQ(image->height(), bas->height() - panneau->height());
    EXPECT_LT(image->height(), hauteur_pleine);
    // Closed by a click: the plot has its whole height again.
    QTest::mouseClick(texte, Qt::LeftButton);
    EXPECT_TRUE(panneau->isHidden());
    EXPECT_EQ(image->height(), hauteur_pleine);
}

} // namespace

namespace {

// Pixels of the red of "test COM" and "Start (base)" in a picture of a control.
int pixels_rouges(QWidget* w) {
    // Every pixel of a picture of the control is scanned. A pixel counts when red is above 150 and
    // green and blue are both below 90. For example, (200, 40, 40) counts and (150, 40, 40) does
    // not.
    const QImage image = w->grab().toImage();
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 150 && c.green() < 90 && c.blue() < 90) ++n;
        }
    return n;
}

// The red "test COM" and "Start (base)" buttons must lose all their red pixels when disabled.
TEST_F(Form1Test, BoutonRougeDesactiveParaitDesactive) {
    form1->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form1.get()));
    for (const char* nom : {"Button_START", "Button_test_com"}) {
        auto* bouton = form1->findChild<QPushButton*>(QString::fromLatin1(nom));
        ASSERT_NE(bouton, nullptr);
        // The button is grabbed enabled and then disabled. It is enabled again afterwards so the
        // fixture's window is left as it was.
        bouton->setEnabled(true);
        EXPECT_GT(pixels_rouges(bouton), 0) << nom;
        bouton->setEnabled(false);
        EXPECT_EQ(pixels_rouges(bouton), 0) << nom;
        bouton->setEnabled(true);
    }
}

} // namespace
