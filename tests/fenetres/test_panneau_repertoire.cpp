// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileSystemModel>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <gtest/gtest.h>
#include <optional>

#include "app/fenetre_principale.h"
#include "app/panneau_repertoire.h"
#include "outils_tests.h"
#include "parametres/dossier_travail.h"
#include "parametres/fichiers_parametres.h"
#include "pilote_session.h"
#include "util/texte.h"

namespace {

// The main window with its settings in a folder of their own, the demonstration running fast.
// Every message box is answered (Yes when it asks, else OK) and its text kept. The process's
// current folder, which the panel proposes, is a temporary folder too.
class PanneauRepertoire : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(reglages.isValid() && travail.isValid() && courant.isValid());
        // The previous current folder is kept so TearDown can restore it after the window is gone.
        ancien_courant = QDir::currentPath();
        QDir::setCurrent(courant.path());
        programme.dossier_reglages = reglages.path();
    }
    void TearDown() override {
        // The window is destroyed before the current folder is restored, so its teardown still
        // runs in the test's folder.
        form1.reset();
        QDir::setCurrent(ancien_courant);
    }

    QString prm() const { return reglages.filePath(QStringLiteral("Probelog.prm")); }
    // Native separators make the path comparable with the texts the panel and edit show.
    QString dans(const QString& racine, const char* nom) const {
        return QDir::toNativeSeparators(QDir(racine).filePath(QString::fromUtf8(nom)));
    }
    QString proposition() const { return QDir::toNativeSeparators(courant.path()); }

    // The settings loaded as at start-up (line 1 as given, or no settings file at all), then the
    // window.
    void cree(const std::optional<QString>& ligne1) {
        // With nullopt nothing is written, and since CasLimites removes the file first, loading
        // finds no settings file.
        if (ligne1) {
            ASSERT_TRUE(ecrit_ligne(ligne1->toUtf8(), prm(), 1));
        }
        charge_parametres(programme);
        programme.tableau.remplit_exemple();
        programme.tableau.actualise_multimetre(programme.multimetre_actif);
        // Fast demonstration mode stands in for an instrument, so pilote's runs produce measures
        // without hardware.
        programme.reglages.mode_demo = true;
        programme.reglages.demo_rapide = true;
        form1 = std::make_unique<TForm1>(programme);
        // Both hooks are replaced: fin_programme by a lambda that does nothing, and
        // ouverture_fichier by one that only appends the path to ouverts for the tests to check.
        form1->fin_programme = [](int) {};
        form1->ouverture_fichier = [this](const QString& chemin) { ouverts.append(chemin); };
        form1->relie_fenetres(nullptr, nullptr);
        form1->applique_reglages();
        form1->actualise_affichage_multimetre();
        // A fixed size, because the panel placement checked in
        // LePanneauSeTientSousLeChampDuDossier depends on the window's width and height.
        form1->resize(1696, 754);
    }

    // Runs `action`, answering every message box that shows meanwhile.
    void repond(const std::function<void()>& action,
                QMessageBox::StandardButton reponse = QMessageBox::Yes) {
        QTimer veille;
        // The lambda captures by reference, which holds because veille is stopped before repond
        // returns. Each box's text is stored before answering, and when the requested button is
        // absent Ok is tried, then the box is closed.
        QObject::connect(&veille, &QTimer::timeout, [&] {
            auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!boite) return;
            boites.append(boite->text());
            QAbstractButton* b = boite->button(reponse);
            if (!b) b = boite->button(QMessageBox::Ok);
            if (b)
                b->click();
            else
                boite->close();
        });
        veille.start(20);
        // A modal box runs its own event loop, so the timer keeps firing while action is blocked
        // inside it.
        action();
        veille.stop();
    }

    // Shows the window: its first activation opens the panel.
    void montre() {
        repond([&] {
            form1->show();
            (void)QTest::qWaitFor([&] { return form1->Panel_dir->isVisible(); }, 3000);
        });
        // Checked after repond returns, so a failure never leaves the timer running.
        ASSERT_TRUE(form1->Panel_dir->isVisible());
    }

    QTreeView* arbre() const { return form1->Panel_dir->DirectoryListBox1; }

    // A click on a folder of the tree, as the operator makes it, once the tree shows it.
    void clique_dossier(const QString& dossier) {
        // QFileSystemModel fills itself asynchronously, so the folder's index may be invalid at
        // first; the wait retries for up to 3 s.
        auto* modele = qobject_cast<QFileSystemModel*>(arbre()->model());
        ASSERT_NE(modele, nullptr);
        QRect zone;
        const bool visible = QTest::qWaitFor(
            [&] {
                const QModelIndex i = modele->index(QDir::fromNativeSeparators(dossier));
                if (!i.isValid()) return false;
                // The row is scrolled into view before its rectangle is taken, so the click point
                // lies inside the viewport.
                arbre()->scrollTo(i);
                zone = arbre()->visualRect(i);
                return zone.isValid() && arbre()->viewport()->rect().contains(zone.center());
            },
            3000);
        ASSERT_TRUE(visible) << dossier.toStdString();
        QTest::mouseClick(arbre()->viewport(), Qt::LeftButton, {}, zone.center());
    }

    // Runs the acquisition that `depart` starts; `pendant` is called every few milliseconds and
    // returns true once it has stopped it.
    void pilote(const std::function<void()>& depart, const std::function<bool()>& pendant) {
        // The value pilote_session returns must stay under 20000; otherwise the failure says the
        // acquisition did not stop.
        EXPECT_LT(pilote_session(*form1->session, programme, depart, pendant, true), 20000)
            << "l'acquisition ne s'est pas arrêtée";
    }

    // Three separate folders: settings, working folder, and the process's current folder.
    QTemporaryDir reglages, travail, courant;
    QString ancien_courant;
    // boites holds every box text answered by repond; ouverts holds the paths given to
    // ouverture_fichier.
    QStringList boites, ouverts;
    TProgramme programme;
    std::unique_ptr<TForm1> form1;
};

// Builds the expected text of the missing-folder box. With an empty folder it reads "répertoire <>
// inexistant", as in the first start.
QString inexistant(const QString& dossier, const QString& proposition) {
    return QStringLiteral("\nrépertoire <") + dossier +
           QStringLiteral("> inexistant\n\n proposition modifiable <") + proposition +
           QLatin1Char('>');
}

TEST_F(PanneauRepertoire, CasLimites) {
    // t is the working folder in native form passed through avec_antislash, the form the edit and
    // repertoire_travail are expected to hold after a valid start.
    const QString t = avec_antislash(QDir::toNativeSeparators(travail.path()));
    const QString sous = dans(travail.path(), "mesures");
    ASSERT_TRUE(QDir().mkpath(sous));
    const QString efface = dans(travail.path(), "efface");
    const QString nouveau = dans(travail.path(), "nouveau");
    struct Cas {
        const char* nom;
        std::optional<QString> ligne1; // none: no settings file
        std::function<void()> action;  // once the panel is open
        QStringList boites;
        QString edit, dossier; // the edit's text, repertoire_travail
        bool panneau;          // still open
    };
    // Returns a callable that looks up the named tool button only when invoked, after the panel
    // has been created.
    const auto bouton = [&](const char* nom) {
        return [this, nom] {
            form1->Panel_dir->findChild<QToolButton*>(QString::fromLatin1(nom))->click();
        };
    };
    const Cas cas[] = {
        {"premier démarrage sans fichier de réglages",
         std::nullopt,
         {},
         {inexistant(QString(), proposition())},
         QString(),
         QString(),
         true},
        {"ligne 1 nommant un dossier effacé",
         efface,
         {},
         {inexistant(avec_antislash(efface), proposition())},
         avec_antislash(efface),
         avec_antislash(efface),
         true},
        {"le champ tient encore « répertoire »",
         t,
         [&] {
             // After Annuler, the edit is given the literal placeholder word and the panel
             // reopened. Both the edit and the setting are expected to become the proposed current
             // folder, with no box shown.
             bouton("SpeedButton_annuler_repertoire")();
             form1->Edit_repertoire->setText(QStringLiteral("répertoire"));
             form1->SpeedButton_choix_rep->click();
         },
         {},
         avec_antislash(proposition()),
         avec_antislash(proposition()),
         true},
        {"./.. deux fois", t, [&] { form1->SpeedButton_choix_rep->click(); }, {}, t, t, false},
        {"Valider après avoir bougé l'arbre",
         t,
         [&] {
             // A click in the tree copies the folder into the edit in red until it is validated.
             clique_dossier(sous);
             EXPECT_EQ(form1->Edit_repertoire->text(), avec_antislash(sous));
             EXPECT_EQ(form1->Edit_repertoire->styleSheet(),
                       QStringLiteral("color: rgb(255, 0, 0);"));
             bouton("SpeedButton_valider_repertoire")();
         },
         {},
         avec_antislash(sous),
         avec_antislash(sous),
         false},
        {"Annuler après avoir bougé l'arbre",
         t,
         [&] {
             // Annuler brings both the edit and the setting back to t, closing the panel.
             clique_dossier(sous);
             bouton("SpeedButton_annuler_repertoire")();
         },
         {},
         t,
         t,
         false},
        {"X comme Annuler",
         t,
         [&] {
             clique_dossier(sous);
             bouton("SpeedButton_panel_dir_close")();
         },
         {},
         t,
         t,
         false},
        {"clic droit avec 250 points",
         t,
         [&] {
             // programme is shared by every case, so the count is put back to 0 for the later
             // cases. The box text starts with the 250 points.
             programme.stock.nb_mesures = 250;
             repond([&] {
                 QTest::mouseClick(arbre()->viewport(), Qt::RightButton, {}, QPoint(20, 10));
             });
             programme.stock.nb_mesures = 0;
         },
         {QStringLiteral("250  nouveau dossier => saisir le nom et [Entrée]...")},
         t,
         t,
         true},
        {"nom d'un nouveau dossier saisi puis Valider",
         t,
         [&] {
             // A path that does not exist triggers a question; repond answers Yes, so the folder
             // is created, which the line after the loop checks.
             form1->Edit_repertoire->setText(nouveau);
             repond([&] { bouton("SpeedButton_valider_repertoire")(); });
         },
         {QStringLiteral(" Le dossier  <") + avec_antislash(nouveau) +
          QStringLiteral(">    \n\n   n'existe pas, le créer ?,")},
         avec_antislash(nouveau),
         avec_antislash(nouveau),
         false},
        {"Entrée valide le panneau",
         t,
         [&] {
             // Return in the edit acts as Valider.
             clique_dossier(sous);
             QTest::keyClick(form1->Edit_repertoire, Qt::Key_Return);
         },
         {},
         avec_antislash(sous),
         avec_antislash(sous),
         false},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        QFile::remove(prm());
        boites.clear();
        cree(c.ligne1);
        montre();
        if (c.action) c.action();
        EXPECT_EQ(boites, c.boites);
        EXPECT_EQ(form1->Edit_repertoire->text(), c.edit);
        EXPECT_EQ(programme.reglages.repertoire_travail, c.dossier);
        EXPECT_EQ(form1->Panel_dir->isVisible(), c.panneau);
        // Whether a choice is in progress tracks the panel's visibility in every case.
        EXPECT_EQ(form1->choix_repertoire_en_cours(), c.panneau);
        // Line 1 is written when it named no folder; the choice waits for the settings' save.
        EXPECT_TRUE(QFile::exists(prm()));
        EXPECT_EQ(QString::fromUtf8(lit_ligne(prm(), 1)),
                  c.ligne1 ? avec_antislash(*c.ligne1) : QString());
    }
    // Made by the "nouveau" case; no later case removes it.
    EXPECT_TRUE(QDir(nouveau).exists());
}

TEST_F(PanneauRepertoire, LePanneauSeTientSousLeChampDuDossier) {
    cree(travail.path());
    montre();
    const QRect edit = form1->Edit_repertoire->geometry();
    const QRect panneau = form1->Panel_dir->geometry();
    // The panel starts at the edit's left unless it would overflow the window, and is then pushed
    // in from the right: with a width of 1696, edit.left 1500 and panel width 400, left =
    // min(1500, 1296) = 1296.
    EXPECT_EQ(panneau.left(), std::min(edit.left(), form1->width() - panneau.width()));
    EXPECT_LE(panneau.right(), form1->width());
    EXPECT_EQ(panneau.top(), edit.bottom() + 1 + 10);
    EXPECT_EQ(panneau.bottom() + 1, form1->height() - 50);
    EXPECT_EQ(form1->Panel_dir->palette().color(QPalette::Window), QColor(160, 197, 167));
    // Drawn over the plot and the values: its colour shows beside its buttons, at the bottom.
    const QImage image = form1->grab().toImage();
    // A pixel 12 px inside the panel's bottom-right corner of the grabbed window must have the
    // panel's colour, so the panel is painted over what lies beneath.
    EXPECT_EQ(image.pixelColor(panneau.right() - 12, panneau.bottom() - 12), QColor(160, 197, 167));
    EXPECT_EQ(form1->Panel_dir->Label_dir_anc->text(),
              avec_antislash(QDir::toNativeSeparators(travail.path())));
    // The drive selector shows the drive of the folder.
    EXPECT_TRUE(QDir::toNativeSeparators(travail.path())
                    .startsWith(form1->Panel_dir->DriveComboBox1->currentData().toString()));
}

// The focus after closing depends on the Start caption and enabled states: "Start (base)" gives
// Button_test_com, "Restart(base)" with Start enabled gives Button_START, and Start disabled with
// Stop enabled gives Button_stop.
TEST_F(PanneauRepertoire, FocusApresValiderEtAnnuler) {
    const struct {
        const char* nom;
        const char* bouton;
        const char* legende_start;
        bool start_actif, stop_actif;
        const char* focus;
    } cas[] = {
        {"Valider avant tout essai", "SpeedButton_valider_repertoire", "Start (base)", true, false,
         "Button_test_com"},
        {"Valider après un arrêt", "SpeedButton_valider_repertoire", "Restart(base)", true, false,
         "Button_START"},
        {"Valider pendant une acquisition", "SpeedButton_valider_repertoire", "Restart(base)",
         false, true, "Button_stop"},
        {"Annuler", "SpeedButton_annuler_repertoire", "Restart(base)", true, false, "Button_START"},
    };
    cree(travail.path());
    montre();
    form1->activateWindow();
    // The window must be active, or focusWidget would be null.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form1.get()));
    for (const auto& c : cas) {
        // Reopened when the previous case's button closed it.
        if (!form1->Panel_dir->isVisible()) form1->SpeedButton_choix_rep->click();
        form1->Button_START->setText(QString::fromLatin1(c.legende_start));
        form1->Button_START->setEnabled(c.start_actif);
        form1->Button_stop->setEnabled(c.stop_actif);
        form1->Panel_dir->findChild<QToolButton*>(QString::fromLatin1(c.bouton))->click();
        ASSERT_NE(QApplication::focusWidget(), nullptr) << c.nom;
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(c.focus)) << c.nom;
    }
}

TEST_F(PanneauRepertoire, FichiersDuDossierCompteEtEdition) {
    ASSERT_TRUE(ecrit_fichier(QDir(travail.path()).filePath(QStringLiteral("a.txt")), "a"));
    ASSERT_TRUE(ecrit_fichier(QDir(travail.path()).filePath(QStringLiteral("b.txt")), "b"));
    ASSERT_TRUE(QDir(travail.path()).mkdir(QStringLiteral("sous_dossier")));
    cree(travail.path());
    montre();
    QLabel* n = form1->Panel_dir->Label45;
    // Two files and a subfolder give "2": only files are counted.
    EXPECT_EQ(n->text(), QStringLiteral("2"));
    // A file that arrives while the panel is open is counted and listed.
    ASSERT_TRUE(ecrit_fichier(QDir(travail.path()).filePath(QStringLiteral("c.txt")), "c"));
    // File-system notifications arrive asynchronously, hence the waits of up to 5 s.
    EXPECT_TRUE(QTest::qWaitFor([&] { return n->text() == QStringLiteral("3"); }, 5000))
        << n->text().toStdString();
    QListView* liste = form1->Panel_dir->FileListBox1;
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return liste->model()->rowCount(liste->rootIndex()) == 3; }, 5000));
    // Hidden, the panel watches nothing (the journal of an acquisition is written every
    // second); shown again, it lists what came meanwhile.
    form1->Panel_dir->hide();
    ASSERT_TRUE(ecrit_fichier(QDir(travail.path()).filePath(QStringLiteral("d.txt")), "d"));
    form1->Panel_dir->show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return n->text() == QStringLiteral("4"); }, 5000))
        << n->text().toStdString();
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return liste->model()->rowCount(liste->rootIndex()) == 4; }, 5000));
    // The first listed file; its name appears in the expected question.
    const QModelIndex premier = liste->model()->index(0, 0, liste->rootIndex());
    const QString nom = premier.data().toString();
    const QRect zone = liste->visualRect(premier);
    // No: nothing opened. Yes: the editor gets the file.
    for (const auto reponse : {QMessageBox::No, QMessageBox::Yes}) {
        const qsizetype avant = boites.size();
        repond(
            [&] {
                form1->activateWindow();
                QTest::mouseClick(liste->viewport(), Qt::LeftButton, {}, zone.center());
                QTest::mouseDClick(liste->viewport(), Qt::LeftButton, {}, zone.center());
                // Until the question has come and been answered.
                (void)QTest::qWaitFor([&] { return boites.size() > avant; }, 5000);
            },
            reponse);
    }
    // Both answers saw the same question, but only Yes handed a path to ouverture_fichier.
    EXPECT_EQ(boites, QStringList(2, QStringLiteral(" Editer le fichier <") + nom +
                                         QStringLiteral(">  ?  \n\n")));
    ASSERT_EQ(ouverts.size(), 1);
    // Both sides go through cleanPath so separator differences don't matter.
    EXPECT_EQ(QDir::cleanPath(ouverts[0]), QDir::cleanPath(QDir(travail.path()).filePath(nom)));
}

TEST_F(PanneauRepertoire, DossierChoisiPuisDemonstrationEnregistreeDedans) {
    const QString forage = dans(travail.path(), "forage 3");
    ASSERT_TRUE(QDir().mkpath(forage));
    // No settings file and a folder name with a space; va_a brings the tree to the working folder
    // so "forage 3" can be clicked.
    cree(std::nullopt);
    montre();
    form1->Panel_dir->va_a(travail.path());
    clique_dossier(forage);
    form1->Panel_dir->SpeedButton_valider_repertoire->click();
    ASSERT_EQ(programme.reglages.repertoire_travail, avec_antislash(forage));
    int indice_t0 = -1;
    pilote([&] { form1->Button_START->click(); },
           [&] {
               const int n = programme.stock.nb_mesures;
               // Go is pressed after 10 measures, recording the index, and Stop after 10 more.
               if (indice_t0 < 0 && n >= 10) {
                   form1->Button_go->click();
                   indice_t0 = n;
               } else if (indice_t0 >= 0 && n >= indice_t0 + 10) {
                   form1->Button_stop->click();
                   return true;
               }
               return false;
           });
    // The record file, its summary and its field report beside it.
    const QStringList fichiers = QDir(forage).entryList({QStringLiteral("*µS.txt")}, QDir::Files);
    ASSERT_EQ(fichiers.size(), 1);
    EXPECT_EQ(QDir(forage).entryList(QDir::Files).size(), 3);
    EXPECT_TRUE(fichiers[0].endsWith(QStringLiteral("µS.txt")));
    // The record holds one CRLF more than the points stored.
    EXPECT_EQ(lit_fichier(QDir(forage).filePath(fichiers[0])).count("\r\n"),
              programme.stock.nb_mesures + 1);
}

TEST_F(PanneauRepertoire, DossierDisparuPendantLAcquisitionRienNEstPerdu) {
    // The working folder on a stick that is pulled out during the run.
    const QString cle = dans(travail.path(), "cle");
    const QString mesures = dans(cle, "mesures");
    ASSERT_TRUE(QDir().mkpath(mesures));
    cree(mesures);
    montre();
    form1->Panel_dir->SpeedButton_valider_repertoire->click();
    ASSERT_EQ(programme.reglages.repertoire_travail, avec_antislash(mesures));
    int n_arret = 0;
    repond([&] {
        pilote([&] { form1->Button_START->click(); },
               [&] {
                   // At 15 measures, Go is pressed if t0 is not marked, then the folder is removed
                   // before Stop, so the save at stop finds it gone.
                   if (programme.stock.nb_mesures < 15) return false;
                   if (programme.etat.indice_t0 == indice_t0_non_marque) form1->Button_go->click();
                   QDir(cle).removeRecursively();
                   form1->Button_stop->click();
                   n_arret = programme.stock.nb_mesures;
                   return true;
               });
    });
    // The save says why, the panel offers the current folder.
    ASSERT_EQ(boites.size(), 2) << boites.join(QLatin1Char('|')).toStdString();
    // Gone with its stick: never made again on this computer's disk.
    EXPECT_TRUE(boites[0].startsWith(QStringLiteral("Le dossier de travail <") +
                                     avec_antislash(mesures) +
                                     QStringLiteral("> n'existe plus (clé retirée ?)")))
        << boites[0].toStdString();
    EXPECT_FALSE(QFileInfo::exists(cle));
    EXPECT_EQ(boites[1], inexistant(avec_antislash(mesures), proposition()));
    EXPECT_TRUE(form1->Panel_dir->isVisible());
    // Nothing has been saved yet, since the save had no folder.
    EXPECT_EQ(programme.enregistrement.nb_enreg_sauves, 0);
    // Another folder chosen: the lines are saved there, every one of them.
    clique_dossier(QDir::toNativeSeparators(travail.path()));
    form1->Panel_dir->SpeedButton_valider_repertoire->click();
    const QStringList fichiers =
        QDir(travail.path()).entryList({QStringLiteral("*µS.txt")}, QDir::Files);
    ASSERT_EQ(fichiers.size(), 1);
    EXPECT_EQ(lit_fichier(QDir(travail.path()).filePath(fichiers[0])).count("\r\n"), n_arret + 1);
    EXPECT_EQ(programme.enregistrement.nb_enreg_sauves, n_arret);
    EXPECT_FALSE(form1->Panel_dir->isVisible());
}

} // namespace

namespace {

TEST_F(PanneauRepertoire, RaccourcisEtLecteur) {
    // The user's folders in a home of the test's own.
    QTemporaryDir maison;
    ASSERT_TRUE(maison.isValid());
    const QByteArray ancienne = qgetenv("HOME");
    // HOME is redirected and XDG_CONFIG_HOME unset, so Qt's standard locations resolve under
    // maison.
    qputenv("HOME", QFile::encodeName(maison.path()));
    const QByteArray ancienne_config = qgetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_CONFIG_HOME");
    const QString documents = dans(maison.path(), "Documents");
    ASSERT_TRUE(QDir().mkpath(documents));
    const QString t = avec_antislash(QDir::toNativeSeparators(travail.path()));
    cree(travail.path());
    montre();
    TPanneau_repertoire* p = form1->Panel_dir;
    const struct {
        const char* nom;
        std::function<void()> action;
        QString edit; // the edit follows the tree
    } cas[] = {
        // No desktop folder on this system: the tree stays where it is.
        {"Bureau absent", [&] { QTest::mouseClick(p->Panel_rep_desktop, Qt::LeftButton); }, t},
        {"Mes documents", [&] { QTest::mouseClick(p->Panel_mes_documents, Qt::LeftButton); },
         avec_antislash(documents)},
        {"le lecteur du dossier choisi",
         [&] {
             // The combo entry whose data is the working folder's root, activated as a user
             // selection would.
             const int i = p->DriveComboBox1->findData(racine_du_dossier(travail.path()));
             ASSERT_GE(i, 0);
             emit p->DriveComboBox1->activated(i);
         },
         racine_du_dossier(travail.path())},
    };
    for (const auto& c : cas) {
        c.action();
        EXPECT_EQ(form1->Edit_repertoire->text(), c.edit) << c.nom;
        // The tree always keeps a folder after each action.
        EXPECT_EQ(p->dossier_arbre().isEmpty(), false) << c.nom;
    }
    qputenv("HOME", ancienne);
    // XDG_CONFIG_HOME is restored only when it had a value; otherwise it stays unset.
    if (!ancienne_config.isEmpty()) qputenv("XDG_CONFIG_HOME", ancienne_config);
}

} // namespace
