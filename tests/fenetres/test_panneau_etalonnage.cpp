// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

#include "app/fenetre_principale.h"
#include "outils_tests.h"
#include "parametres/fenetre/fenetre_parametres.h"
#include "parametres/fenetre/panneau_etalonnage.h"
#include "parametres/fichiers_parametres.h"
#include "util/regional.h"

namespace {

class Panneau_etalonnage : public ::testing::Test {
protected:
    void SetUp() override {
        // The first start tells about the table file it creates: acknowledged.
        QObject::connect(&repondeur, &QTimer::timeout, [] {
            // Polled every 5 ms for the fixture's whole life; only a QMessageBox that is the
            // active modal widget gets accepted, and any other modal dialog is left open.
            if (auto* boite = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                boite->accept();
        });
        repondeur.start(5);
        ASSERT_TRUE(dossier.isValid());
        // The settings folder is set before the windows are built from programme, so they are
        // given the temporary folder.
        programme.dossier_reglages = dossier.path();
        form1 = std::make_unique<TForm1>(programme);
        // form2 is built from form1's liens_parametres, and relie_fenetres then links it to form1
        // with no third window.
        form2 = std::make_unique<TForm2>(programme, form1->liens_parametres());
        form1->relie_fenetres(form2.get(), nullptr);
        // The panel and its grid are looked up only after the button click, and SetUp stops if
        // either child is missing.
        QTest::mouseClick(form2->Button_etalonnage, Qt::LeftButton);
        panneau = form2->findChild<TPanneau_etalonnage*>(QStringLiteral("Panel_etalonnage"));
        ASSERT_TRUE(panneau);
        grille = panneau->findChild<QTableWidget*>(QStringLiteral("Grille_etalonnage"));
        ASSERT_TRUE(grille);
    }
    void TearDown() override {
        // Released in reverse order of creation, because form2 was built from links that form1
        // handed out.
        form2.reset();
        form1.reset();
    }
    // Finds a child of the panel by object name. On a miss it records a non-fatal failure naming
    // the control, so the test report shows which name was not found.
    template <typename T> T* controle(const char* nom) const {
        T* w = panneau->findChild<T*>(QString::fromLatin1(nom));
        EXPECT_TRUE(w) << nom;
        return w;
    }
    // Select-all followed by Delete empties the field through the keyboard, so the edit sees the
    // same key events as an operator's typing before the new text arrives one key at a time.
    void tape(const char* nom, const QString& texte) {
        QLineEdit* e = controle<QLineEdit>(nom);
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, texte);
    }
    QString resultat() const { return controle<QLabel>("Label_resultat_etalonnage")->text(); }

    QTimer repondeur;
    QTemporaryDir dossier;
    TProgramme programme;
    std::unique_ptr<TForm1> form1;
    std::unique_ptr<TForm2> form2;
    TPanneau_etalonnage* panneau = nullptr;
    QTableWidget* grille = nullptr;
};

} // namespace

TEST_F(Panneau_etalonnage, AdditionsTapeesPuisValideesDonnentKAuDebit) {
    Locale_temporaire fr(QStringLiteral("fr_FR"));
    EXPECT_TRUE(panneau->isVisible());
    // The water before any addition is the first row, volume 0.
    ASSERT_EQ(grille->rowCount(), 1);
    EXPECT_EQ(grille->item(0, 0)->text(), QStringLiteral("0"));
    tape("Edit_volume_initial", QStringLiteral("2"));
    tape("Edit_concentration", QStringLiteral("10"));
    grille->item(0, 1)->setText(QStringLiteral("600,3"));
    QTest::mouseClick(controle<QPushButton>("Button_ajoute_rangee"), Qt::LeftButton);
    grille->item(1, 0)->setText(QStringLiteral("2"));
    grille->item(1, 1)->setText(QStringLiteral("620,4"));
    // One addition: no k yet.
    EXPECT_TRUE(resultat().contains(QStringLiteral("au moins deux additions")))
        << resultat().toStdString();
    QTest::mouseClick(controle<QPushButton>("Button_ajoute_rangee"), Qt::LeftButton);
    grille->item(2, 0)->setText(QStringLiteral("4"));
    grille->item(2, 1)->setText(QStringLiteral("641,1"));
    // Rows hold cumulative added volumes (0, 2, 4) against the initial volume 2, with each
    // addition counted at a thousandth of the initial's unit, so 2 + 0.002 = 2.002 and c1 =
    // 20/2.002 ≈ 9.990, c2 = 40/2.004 ≈ 19.960. The rises over the volume-0 row are x1 = 20.1 and
    // x2 = 40.8.
    const double c1 = 10 * 2 / 2.002, c2 = 10 * 4 / 2.004, x1 = 620.4 - 600.3, x2 = 641.1 - 600.3;
    // Least-squares slope through the origin: (9.990·20.1 + 19.960·40.8) / (20.1² + 40.8²) ≈
    // 1015.17 / 2068.65 ≈ 0.4907.
    const double k = (c1 * x1 + c2 * x2) / (x1 * x1 + x2 * x2);
    // Only the prefix is checked, with k printed to 4 decimals and a comma under fr_FR, as in "k =
    // 0,4907 ± ". The uncertainty after ± is left unchecked.
    EXPECT_TRUE(resultat().startsWith(QStringLiteral("k = ") +
                                      QString::number(k, 'f', 4).replace('.', ',') +
                                      QStringLiteral(" ± ")))
        << resultat().toStdString();
    // Getting a k does not switch its use on; only the check box does.
    EXPECT_FALSE(programme.reglages.etalonnage_utilise);

    // Validated: the discharge takes it, the typed k is set aside.
    controle<QCheckBox>("CheckBox_etalonnage_utilise")->click();
    EXPECT_TRUE(programme.reglages.etalonnage_utilise);
    EXPECT_FALSE(form2->Edit_facteur_k->isEnabled());
    EXPECT_TRUE(form2->Label_erreur_debit->text().startsWith(QStringLiteral("k étalonné utilisé")))
        << form2->Label_erreur_debit->text().toStdString();
    // A conductivity that falls: the message, no k for the discharge.
    grille->item(2, 1)->setText(QStringLiteral("615"));
    EXPECT_TRUE(resultat().contains(QStringLiteral("la conductivité ne croît pas")));
    EXPECT_TRUE(form2->Label_erreur_debit->text().contains(QStringLiteral("pas calculé")));
    // The valid value is put back before saving, so the stored calibration is the one with three
    // good rows.
    grille->item(2, 1)->setText(QStringLiteral("641,1"));

    // Kept with the settings and read back into the controls.
    form2->enregistre_tout();
    // A fresh TProgramme reading the same folder proves the values came through the file and not
    // through shared memory.
    TProgramme relu;
    relu.dossier_reglages = programme.dossier_reglages;
    charge_parametres(relu);
    EXPECT_EQ(relu.reglages.etalonnage, programme.reglages.etalonnage);
    EXPECT_TRUE(relu.reglages.etalonnage_utilise);
}

TEST_F(Panneau_etalonnage, LireLaDerniereMesure) {
    Locale_temporaire fr(QStringLiteral("fr_FR"));
    // No acquisition: the reason, nothing written.
    EXPECT_FALSE(panneau->Button_lireClick());
    EXPECT_TRUE(resultat().contains(QStringLiteral("aucune acquisition en cours")));
    EXPECT_TRUE(grille->item(0, 1)->text().isEmpty());
    // An instrument writing mS/cm, and one whose latest reading is no value.
    struct Cas {
        const char* prefixe;
        double lu;
        bool lisible;
        const char* cellule;
    } cas[] = {
        {"", 612.44, true, "612,4"}, {"m", 0.61244, true, "612,4"}, {"", std::nan(""), false, ""}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.cellule);
        // The cell is emptied each round, so a value left by a previous case cannot make the NaN
        // case pass.
        grille->item(0, 1)->setText(QString());
        programme.etat.boucle_active = true;
        programme.etat.format.prefixe_initial = c.prefixe;
        programme.stock.nb_mesures = 1;
        programme.stock.point(1).grandeur1 = c.lu;
        programme.stock.point(1).grandeur2 = 22.9;
        // The current cell is row 0, and that row's column 1 is where the reading is expected.
        grille->setCurrentCell(0, 0);
        EXPECT_EQ(panneau->Button_lireClick(), c.lisible);
        EXPECT_EQ(grille->item(0, 1)->text(), QString::fromUtf8(c.cellule));
    }
    // The loop flag is reset so the windows are destroyed with no acquisition marked as running.
    programme.etat.boucle_active = false;
}

TEST_F(Panneau_etalonnage, EntreesDeLInterpretation) {
    QLabel* erreurs = controle<QLabel>("Label_erreur_interpretation");
    tape("Edit_distance", QStringLiteral("0"));
    tape("Edit_debit_connu", QStringLiteral("abc"));
    // Each rejected field gives its own line, distance first, joined by a newline, and each line
    // names what cannot then be computed.
    EXPECT_EQ(erreurs->text(),
              QStringLiteral("distance « 0 » doit être positif : pas de vitesse ni de "
                             "dispersivité\ndébit connu « abc » n'est pas un nombre : pas de taux "
                             "de restitution"));
    // Both "120,5" with a comma and "3.2" with a point are accepted, and the settings keep the
    // text exactly as typed.
    tape("Edit_distance", QStringLiteral("120,5"));
    tape("Edit_debit_connu", QStringLiteral("3.2"));
    EXPECT_TRUE(erreurs->text().isEmpty());
    EXPECT_EQ(programme.reglages.distance, "120,5");
    EXPECT_EQ(programme.reglages.debit_connu, "3.2");
    // The coefficient only counts with the compensation ticked.
    QLineEdit* coefficient = controle<QLineEdit>("Edit_coefficient_temperature");
    // The coefficient edit stays disabled until the compensation box is ticked.
    EXPECT_FALSE(coefficient->isEnabled());
    controle<QCheckBox>("CheckBox_compensation")->click();
    EXPECT_TRUE(programme.reglages.compensation_temperature);
    EXPECT_TRUE(coefficient->isEnabled());
    tape("Edit_coefficient_temperature", QStringLiteral("x"));
    EXPECT_TRUE(erreurs->text().startsWith(QStringLiteral("coefficient de température « x »")))
        << erreurs->text().toStdString();
}
