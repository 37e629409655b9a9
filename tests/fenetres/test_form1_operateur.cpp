// SPDX-License-Identifier: GPL-3.0-or-later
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
#include "parametres/fenetre/fenetre_parametres.h"
#include "parametres/tableau.h"

namespace {

// Every released key reaches the window's key handler once, whatever control has the focus and
// however many times in a row.
TEST_F(Form1Test, ToucheRelacheeTraiteeUneFoisDepuisChaqueControle) {
    // The window must be active before focus is given and keys are sent, so the focus check below
    // is only made once the window is confirmed active.
    form1->show();
    form1->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form1.get()));
    // Each case names a child by its objectName. The list mixes line edits, buttons and a check
    // box, so the key path is tried from each kind of control.
    const struct {
        const char* controle;
    } cas[] = {{"Edit_max_y1"},     {"Edit_y1_graduation"}, {"Button_zoom"},   {"Button_contraste"},
               {"Edit_repertoire"}, {"Button_START"},       {"CheckBox_demo"}, {"Button_exit_"}};
    for (const auto& c : cas) {
        // findChild looks the control up by object name. A renamed control gives null, and the
        // ASSERT stops the test with the name shown.
        auto* controle = form1->findChild<QWidget*>(QLatin1String(c.controle));
        ASSERT_NE(controle, nullptr) << c.controle;
        controle->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), controle) << c.controle;
        // The mode is read before the presses so the check is relative. With avant = 2, four
        // presses must give 0, 1, 2, 0. A press handled twice or not at all breaks the sequence at
        // once.
        const int avant = form1->mode_contraste();
        for (int fois = 1; fois <= 4; ++fois) {
            // keyClick sends a press and a release to the focused control itself, not to the
            // window, so the expected change depends on the key getting from that control to the
            // window.
            QTest::keyClick(controle, Qt::Key_F5);
            EXPECT_EQ(form1->mode_contraste(), (avant + fois) % 3)
                << c.controle << " F5 n°" << fois;
        }
    }
}

TEST_F(Form1Test, EchapFermeLaListeDesValeursProposees) {
    form1->show();
    form1->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form1.get()));
    for (int fois = 1; fois <= 3; ++fois) {
        // A double click in the field opens the list of proposed values. It is done on each of the
        // three rounds, so a list closed by Esc must open again.
        QTest::mouseDClick(form1->Edit_max_y1, Qt::LeftButton);
        ASSERT_TRUE(form1->ListBox1->isVisible()) << fois;
        // From the field, then from the list itself.
        QWidget* depuis = fois == 2 ? static_cast<QWidget*>(form1->ListBox1) : form1->Edit_max_y1;
        // On the second round Esc comes from the list, on the first and third from the field. Both
        // origins are tried, and the field is tried again after a close from the list.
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
    // The click alone is expected to bring the zoom to level 1.
    EXPECT_EQ(form1->niveau_zoom(), 1);
    // Focus is also set explicitly, so the key clicks come from the button whatever the click did
    // with the focus.
    form1->Button_zoom->setFocus();
    // From level 1, F4 is expected to give 2, 0, 1, 2. The level wraps modulo 3, so four presses
    // cover the wrap and what follows it.
    for (int fois = 1; fois <= 4; ++fois) {
        QTest::keyClick(form1->Button_zoom, Qt::Key_F4);
        EXPECT_EQ(form1->niveau_zoom(), (1 + fois) % 3) << fois;
    }
}

} // namespace

namespace {

// A question asked during the baseline and cancelled gives the t0 button back, whichever
// question and however it is cancelled.
TEST_F(Form1Test, QuestionAnnuleePendantLaLigneDeBaseRendLeBoutonT0) {
    // With confirmation required, exit, F12 and stop each raise a question, as the checks on
    // SpeedButton_question expect.
    programme.reglages.save_sans_confirmation = false;
    form1->show();
    // The three ways to raise a question are crossed with the three ways to cancel it, giving 3 ×
    // 3 = 9 attempts, the count checked at the end.
    const std::function<void()> questions[] = {
        [&] { form1->Button_exit_->click(); },
        [&] { QTest::keyClick(form1.get(), Qt::Key_F12); },
        [&] { form1->Button_stop->click(); },
    };
    const std::function<void()> annulations[] = {
        [&] { form1->SpeedButton_annuler->click(); },
        [&] { form1->SpeedButton_croix_close->click(); },
        [&] { QTest::keyClick(form1.get(), Qt::Key_Escape); },
    };
    // essais counts the attempts and also marks the first call of the callback. t0_marque carries
    // the t0 state out of the callback for the final check.
    int essais = 0;
    bool t0_marque = false;
    pilote([&] { form1->Button_START->click(); },
           [&] {
               // The callback returns false while fewer than three measurements are stored, so its
               // checks only run once the baseline has points.
               if (programme.stock.nb_mesures < 3) return false;
               // On the first call only, the t0 button is expected to be shown with no close
               // cross, and a lone Esc must leave it in place.
               if (essais == 0) {
                   EXPECT_TRUE(form1->Button_go->isVisible());
                   EXPECT_FALSE(form1->SpeedButton_croix_close->isVisible());
                   // Esc alone does not take the t0 button away.
                   QTest::keyClick(form1.get(), Qt::Key_Escape);
                   EXPECT_TRUE(form1->Button_go->isVisible());
               }
               // The baseline message is kept before any question, so each cancel can be checked
               // to bring it back exactly.
               const QString attendu = form1->Label_mess->text();
               for (const auto& question : questions)
                   for (const auto& annule : annulations) {
                       ++essais;
                       question();
                       // While a question is up, the t0 button is hidden and the question's
                       // confirm button is shown.
                       EXPECT_FALSE(form1->Button_go->isVisible()) << essais;
                       EXPECT_TRUE(form1->SpeedButton_question->isVisible()) << essais;
                       annule();
                       // After the cancel the panel stays open with the kept message, the t0
                       // button and a fixed background colour, and the confirm button is gone.
                       EXPECT_TRUE(form1->Panel_question->isVisible()) << essais;
                       EXPECT_TRUE(form1->Button_go->isVisible()) << essais;
                       EXPECT_FALSE(form1->SpeedButton_question->isVisible()) << essais;
                       EXPECT_EQ(form1->Label_mess->text(), attendu) << essais;
                       EXPECT_EQ(form1->Panel_question->palette().color(QPalette::Window),
                                 QColor(85, 240, 182))
                           << essais;
                   }
               // Checked once after the nine attempts: what was brought back was the baseline
               // prompt, and no cancel set the stop flag.
               EXPECT_TRUE(attendu.startsWith(QStringLiteral("acquisition de la ligne de base")));
               EXPECT_TRUE(programme.etat.arret == false);
               // Pressing go is expected to mark t0 and close the panel. From then on, a cancelled
               // exit question just closes.
               form1->Button_go->click();
               t0_marque = programme.etat.t0_marque();
               EXPECT_FALSE(form1->Panel_question->isVisible());
               // After t0 a cancelled question simply closes.
               form1->Button_exit_->click();
               form1->SpeedButton_annuler->click();
               EXPECT_FALSE(form1->Panel_question->isVisible());
               // The stop is confirmed with the question button before the callback returns true.
               // The final checks expect no question panel left.
               form1->Button_stop->click();
               form1->SpeedButton_question->click();
               return true;
           });
    EXPECT_EQ(essais, 9);
    EXPECT_TRUE(t0_marque);
    EXPECT_FALSE(form1->Panel_question->isVisible());
}

// A port that cannot be opened: after the message the window is ready again, in both reading
// modes and from both starting buttons.
TEST_F(Form1Test, PortImpossibleAOuvrirLaisseLaFenetrePrete) {
    form1->show();
    // Demo mode is turned off both in the settings and on its check box, so the start buttons go
    // for the port.
    programme.reglages.mode_demo = false;
    form1->CheckBox_demo->setChecked(false);
    // The port cell of row 0 is set, through vers_1252, to a name in the work folder that no file
    // or port has. The message is expected to quote it.
    programme.tableau.ecrit_cellule_active(
        vers_1252(QDir(travail.path()).filePath(QStringLiteral("pas_de_port"))), titre::comx, 0);
    // Each of the two buttons is tried with both values of lecture_csv, four cases in all.
    const struct {
        int lecture_csv;
        const char* bouton;
    } cas[] = {
        {0, "Button_START"}, {1, "Button_START"}, {0, "Button_test_com"}, {1, "Button_test_com"}};
    for (const auto& c : cas) {
        programme.reglages.lecture_csv = c.lecture_csv;
        auto* bouton = form1->findChild<QPushButton*>(QLatin1String(c.bouton));
        // START's caption is kept before the attempt so it can be checked unchanged after the
        // failure.
        const QString legende_start = form1->Button_START->text();
        // The click is made, the box it raises is closed, and the returned text is expected to
        // name pas_de_port.
        const QString message =
            repond_a_la_boite([&] { bouton->click(); }, [](QWidget* boite) { boite->close(); });
        EXPECT_TRUE(message.contains(QStringLiteral("pas_de_port"))) << message.toStdString();
        EXPECT_FALSE(form1->Panel_question->isVisible()) << c.bouton << c.lecture_csv;
        // After the failure the window must be idle again: START enabled with its old caption,
        // stop disabled, Timer1 stopped, and the COM test button showing "test COM".
        EXPECT_TRUE(form1->Button_START->isEnabled()) << c.bouton << c.lecture_csv;
        EXPECT_EQ(form1->Button_START->text(), legende_start) << c.bouton << c.lecture_csv;
        EXPECT_FALSE(form1->Button_stop->isEnabled()) << c.bouton << c.lecture_csv;
        EXPECT_FALSE(form1->Timer1->isActive()) << c.bouton << c.lecture_csv;
        EXPECT_EQ(form1->Button_test_com->text(), QStringLiteral("test COM"));
    }
}

} // namespace

namespace {

// Stop or exit after a periodic save that holds every line: nothing is written again and the
// operator reads which file holds them, its folder included.
TEST_F(Form1Test, RienDeNouveauAEnregistrerNommeLeFichierQuiLesContient) {
    programme.reglages.save_sans_confirmation = true;
    for (const bool sortie : {false, true}) {
        // One header line and two data lines, with nb_mesures = 2 and nothing saved yet, so the
        // periodic save holds both lines. These are the "2 enregistrements" of the expected
        // message.
        programme.lignes.efface();
        programme.lignes.ajoute("entete");
        programme.lignes.ajoute("ligne 1");
        programme.lignes.ajoute("ligne 2");
        programme.stock.nb_mesures = 2;
        programme.enregistrement.nb_enreg_sauves = 0;
        form1->show();
        // Calling Timer1Timer directly does one periodic save, and exactly one file is expected in
        // sauvegarde_auto.
        form1->Timer1Timer();
        const QStringList periodiques = fichiers(QStringLiteral("sauvegarde_auto"));
        ASSERT_EQ(periodiques.size(), 1);
        // The expected path uses native separators, as Label22 and the final message show it.
        const QString chemin = QDir::toNativeSeparators(
            QDir(QDir(travail.path()).filePath(QStringLiteral("sauvegarde_auto")))
                .filePath(periodiques[0]));
        EXPECT_EQ(form1->Label22->text(), chemin);
        if (sortie) {
            form1->Button_exit_->click();
            form1->SpeedButton_question->click();
            EXPECT_TRUE(form1->sortie_demandee());
        } else {
            // Stop is enabled by hand because no run was started here.
            form1->Button_stop->setEnabled(true);
            form1->Button_stop->click();
        }
        // The listing without a folder name must be empty: neither stop nor exit wrote another
        // file.
        EXPECT_TRUE(fichiers().isEmpty()) << sortie;
        EXPECT_EQ(form1->Label_mess->text(),
                  QStringLiteral("rien de nouveau à enregistrer : les 2 enregistrements sont "
                                 "déjà dans \n") +
                      chemin)
            << sortie;
        // The save folder is removed so the second round again finds exactly one periodic file.
        QDir(QDir(travail.path()).filePath(QStringLiteral("sauvegarde_auto"))).removeRecursively();
    }
}

} // namespace

namespace {

// The heartbeat: the last point's time and its age, in red once nothing has come for three of
// the instrument's intervals (never under 10 s).
TEST_F(Form1Test, PoulsDeLAcquisitionEtSilenceEnRouge) {
    form1->show();
    // For "10", three intervals are 30 s, so 29 is normal and 30 is silence. For "1", "2,5" and
    // "", three intervals come to under 10 s or to nothing, so the 10 s floor holds.
    const struct {
        const char* intervalle;
        int ecart_normal, ecart_silence;
    } cas[] = {{"1", 9, 10}, {"10", 29, 30}, {"2,5", 9, 10}, {"", 9, 10}};
    for (const auto& c : cas) {
        programme.tableau.ecrit_cellule_active(c.intervalle, titre::intervalle, 0);
        // With nb_mesures at zero there is no point yet, so the update must show the waiting text.
        programme.stock.nb_mesures = 0;
        form1->surveille_acquisition(true);
        EXPECT_TRUE(form1->Label_pouls->isVisible());
        const QDateTime debut = QDateTime::currentDateTime();
        form1->actualise_pouls(debut.addSecs(3));
        EXPECT_TRUE(form1->Label_pouls->text().startsWith(
            QStringLiteral("en attente de la première mesure")))
            << form1->Label_pouls->text().toStdString();
        // Raising nb_mesures makes the update at point count as the new point. The expected texts
        // measure their gaps from point and show its time.
        programme.stock.nb_mesures = 4;
        const QDateTime point = debut.addSecs(5);
        const QString heure = point.toString(QStringLiteral("hh:mm:ss"));
        form1->actualise_pouls(point);
        form1->actualise_pouls(point.addSecs(c.ecart_normal));
        EXPECT_EQ(form1->Label_pouls->text(),
                  QStringLiteral("dernière mesure %1 (il y a %2 s)").arg(heure).arg(c.ecart_normal))
            << c.intervalle;
        EXPECT_FALSE(form1->Label_pouls->styleSheet().contains(QStringLiteral("color")));
        // At ecart_silence the wording changes and the stylesheet is expected to carry the red.
        form1->actualise_pouls(point.addSecs(c.ecart_silence));
        EXPECT_EQ(form1->Label_pouls->text(),
                  QStringLiteral("aucune mesure depuis %1 s (dernière à %2)")
                      .arg(c.ecart_silence)
                      .arg(heure))
            << c.intervalle;
        EXPECT_TRUE(form1->Label_pouls->styleSheet().contains(QStringLiteral("rgb(220, 0, 0)")));
        // A new point: black again.
        programme.stock.nb_mesures = 5;
        // One more measurement at a later time must bring the normal wording back.
        form1->actualise_pouls(point.addSecs(c.ecart_silence + 1));
        EXPECT_TRUE(form1->Label_pouls->text().startsWith(QStringLiteral("dernière mesure")));
        form1->surveille_acquisition(false);
        EXPECT_FALSE(form1->Label_pouls->isVisible());
    }
    // During a real run it shows, after it it goes.
    bool vu = false;
    // The callback ends after five measurements and reports whether the label was then visible
    // with the normal wording. After pilote the label is expected hidden.
    pilote([&] { form1->Button_START->click(); },
           [&] {
               if (programme.stock.nb_mesures < 5) return false;
               vu = form1->Label_pouls->isVisible() &&
                    form1->Label_pouls->text().startsWith(QStringLiteral("dernière mesure"));
               return vu;
           });
    EXPECT_TRUE(vu);
    EXPECT_FALSE(form1->Label_pouls->isVisible());
}

} // namespace

namespace {

// The parameters window closed by its "X" while a demonstration runs: the points keep coming.
TEST_F(Form1Test, FermerLesParametresPendantLaDemoNeLaFigePas) {
    // Both saves must succeed before the parameters window is built on the same programme and
    // handed to form1.
    ASSERT_TRUE(enregistre_parametres(programme));
    ASSERT_EQ(enregistre_tableau(programme.tableau, chemin_fichier_tableau(programme), TDemande()),
              TEnregistrement::enregistre);
    TForm2 form2(programme, form1->liens_parametres());
    form1->relie_fenetres(&form2, nullptr);
    form1->show();
    int fermetures = 0;
    pilote([&] { form1->Button_START->click(); },
           [&] {
               const int n = programme.stock.nb_mesures;
               // The parameters window is shown and closed by its cross twice, at 5 and at 15
               // measurements. fermetures makes each close happen once.
               if ((fermetures == 0 && n >= 5) || (fermetures == 1 && n >= 15)) {
                   form2.show();
                   form2.SpeedButton_question_close->click();
                   ++fermetures;
               }
               // Reaching 30 measurements after both closes shows the demo kept producing points.
               // Stop then ends the run, and the multimeter label must still read DEMO.
               if (n < 30) return false;
               form1->Button_stop->click();
               return true;
           });
    EXPECT_EQ(fermetures, 2);
    EXPECT_GE(programme.stock.nb_mesures, 30);
    EXPECT_EQ(form1->Label_multimetre->text(), QStringLiteral("DEMO"));
}

} // namespace
