// SPDX-License-Identifier: GPL-3.0-or-later
// The instrument goes on sending while the operator reads a box: every record is read when it
// comes, behind any modal dialog of the windows, in both reading modes, and each point keeps
// the time it came at. Nothing sent once the port is open is skipped at the start.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

#include "../serie/outils_serie.h"
#include "acquisition/programme.h"
#include "app/fenetre_principale.h"
#include "app/panneau_repertoire.h"
#include "app/vue_image.h"
#include "parametres/fenetre/fenetre_parametres.h"
#include "parametres/fichiers_parametres.h"
#include "pilote_session.h"
#include "session/session.h"
#include "util/texte.h"

namespace {

// One record every `pas_ms`, each stamped with the PC time it was sent at (in character mode
// the line must fall quiet between two records).
constexpr int pas_ms = 250;

struct Cas {
    const char* nom;
    int lecture_csv;
    // Opens a modal dialog of the windows as the operator would.
    std::function<void(TForm1&)> ouvre;
};

void PrintTo(const Cas& c, std::ostream* os) {
    *os << c.nom;
}

QByteArray enregistrement(int mode, int i) {
    const QByteArray valeur = QByteArray::number(500 + i);
    const QByteArray heure =
        QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")).toLatin1();
    return mode == 0 ? heure + "\r\nMulti 3430\r\nCond " + valeur +
                           " \xB5S/cm 22.9 \xB0"
                           "C\r\n_____\r\n"
                     : "Cond " + valeur + " \xB5S/cm 22.9 \xB0" + "C\r\n" + heure + "\r\n";
}

class Lecture_derriere_boites : public ::testing::TestWithParam<Cas> {
protected:
    void SetUp() override {
        ASSERT_TRUE(paire.demarre()) << "pseudo-terminal";
        programme.dossier_reglages = reglages.path();
        charge_parametres(programme);
        programme.tableau.remplit_exemple();
        programme.tableau.ecrit_cellule_active(QFile::encodeName(paire.programme), "COMx", 0);
        programme.tableau.ecrit_cellule_active("::", "rep hms", 0);
        programme.tableau.actualise_multimetre(programme.multimetre_actif);
        ASSERT_EQ(enregistre_tableau(programme.tableau, chemin_fichier_tableau(programme), {}),
                  TEnregistrement::enregistre);
        form1 = std::make_unique<TForm1>(programme);
        form2 = std::make_unique<TForm2>(programme, form1->liens_parametres());
        // After the parameters window has read its files.
        programme.reglages.mode_demo = false;
        programme.reglages.save_sans_confirmation = true;
        programme.reglages.nom_blocnote = "";
        programme.reglages.repertoire_travail = avec_antislash(travail.path());
        programme.reglages.lecture_csv = GetParam().lecture_csv;
        form1->fin_programme = [](int) {};
        form1->ouverture_fichier = [](const QString&) {};
        form1->relie_fenetres(form2.get(), nullptr);
        form1->applique_reglages();
        form1->actualise_affichage_multimetre();
        form1->resize(1366, 768);
        form1->show();
        if (form1->Panel_dir->isVisible()) form1->SpeedButton_annuler_repertoireClick();
    }
    void TearDown() override { paire.arrete_simulateur(); }

    QTemporaryDir reglages, travail;
    Paire_pty paire;
    TProgramme programme;
    std::unique_ptr<TForm1> form1;
    std::unique_ptr<TForm2> form2;
};

TEST_P(Lecture_derriere_boites, ChaqueEnregistrementArriveAvecSonHeure) {
    const Cas& c = GetParam();
    constexpr int nb = 24;
    constexpr int boite_ouverte_ms = 4000;
    // The instrument sends from the moment the port is open, each record stamped when it goes.
    std::vector<qint64> envoyes;
    std::mutex garde;
    QList<QPair<int, QByteArray>> rien;
    bool boite_vue = false;
    bool boite_ouverte = false;
    QElapsedTimer depuis_boite;
    pilote_session(
        *form1->session, programme,
        [&] {
            form1->Button_START->click();
            ASSERT_TRUE(form1->session->en_cours());
            // No wait at the start: the first record goes as soon as the port is open.
            paire.simule(rien, [&] {
                for (int i = 0; i < nb; ++i) {
                    {
                        const std::lock_guard<std::mutex> verrou(garde);
                        envoyes.push_back(QDateTime::currentMSecsSinceEpoch());
                    }
                    paire.envoie(enregistrement(c.lecture_csv, i));
                    std::this_thread::sleep_for(std::chrono::milliseconds(pas_ms));
                }
            });
        },
        [&] {
            QWidget* boite = QApplication::activeModalWidget();
            if (boite && !boite_vue) {
                boite_vue = true;
                depuis_boite.start();
            }
            if (boite && depuis_boite.hasExpired(boite_ouverte_ms)) {
                // The operator reads, then closes it.
                if (auto* m = qobject_cast<QMessageBox*>(boite)) {
                    if (QAbstractButton* non = m->button(QMessageBox::No))
                        non->click();
                    else
                        m->reject();
                } else if (auto* d = qobject_cast<QDialog*>(boite)) {
                    d->reject();
                } else {
                    boite->close();
                }
                return false;
            }
            if (!boite_ouverte && programme.stock.nb_mesures >= 4) {
                boite_ouverte = true;
                QTimer::singleShot(0, form1.get(), [&] { c.ouvre(*form1); });
            }
            return programme.stock.nb_mesures >= nb;
        },
        false, 30000);
    paire.arrete_simulateur();
    EXPECT_TRUE(boite_vue) << c.nom << " : aucune boîte";
    // Every record, each timed when it came, even behind the box that stayed open 4 s (in line
    // mode the instrument's stamp, of the second, may stand for it).
    ASSERT_EQ(programme.stock.nb_mesures, nb);
    const qint64 tolerance_ms = c.lecture_csv == 0 ? 1500 : 2000;
    for (int n = 1; n <= nb; ++n) {
        EXPECT_DOUBLE_EQ(programme.stock.point(n).grandeur1, 500 + n - 1) << n;
        EXPECT_LE(std::abs(programme.stock.point(n).instant - envoyes[size_t(n - 1)]), tolerance_ms)
            << "point " << n << " : " << programme.stock.point(n).instant - envoyes[size_t(n - 1)]
            << " ms";
    }
    // The record file holds them all.
    form1->Button_stop->click();
    const QStringList fichiers =
        QDir(travail.path()).entryList({QStringLiteral("*µS.txt")}, QDir::Files);
    ASSERT_EQ(fichiers.size(), 1);
    QFile fichier(QDir(travail.path()).filePath(fichiers[0]));
    ASSERT_TRUE(fichier.open(QIODevice::ReadOnly));
    EXPECT_EQ(fichier.readAll().count("\r\n"), nb + 1);
}

// The operator types a limit that is not a number in an axis field: a warning box.
void tape_limite_illisible(TForm1& f) {
    f.activateWindow();
    f.Edit_max_y1->setFocus();
    f.Edit_max_y1->selectAll();
    QTest::keyClicks(f.Edit_max_y1, QStringLiteral("1.2.3"));
    QTest::keyClick(f.Edit_max_y1, Qt::Key_Return);
}

// Real clicks and keys on the controls that open each kind of modal dialog during an
// acquisition.
const Cas cas[] = {
    {"limite d'axe illisible, caractères", 0, [](TForm1& f) { tape_limite_illisible(f); }},
    {"limite d'axe illisible, lignes", 1, [](TForm1& f) { tape_limite_illisible(f); }},
    {"couleur du fond, caractères", 0,
     [](TForm1& f) { QTest::mouseDClick(f.ImageA, Qt::LeftButton, {}, QPoint(200, 100)); }},
    {"message, lignes", 1,
     [](TForm1& f) {
         QMessageBox::information(&f, QStringLiteral("Probelog"), QStringLiteral("lecture"));
     }},
};

INSTANTIATE_TEST_SUITE_P(Boites, Lecture_derriere_boites, ::testing::ValuesIn(cas),
                         [](const ::testing::TestParamInfo<Cas>& info) {
                             return std::to_string(info.index);
                         });

} // namespace
