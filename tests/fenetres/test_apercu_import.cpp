// SPDX-License-Identifier: GPL-3.0-or-later
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTime>
#include <QTimer>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

#include "acquisition/chargement_enregistrement.h"
#include "acquisition/import_enregistreur.h"
#include "app/apercu_import.h"
#include "app/question_3_boutons.h"
#include "form1_fixture.h"

namespace {

// A stream salt-dilution log as the conductivity logger exports it: a title line, quoted titles
// naming the logger's offset from UTC, 12-hour times with the Swedish markers across noon, a
// point every 10 s, a salt peak from `pic` on. `temp` sets the temperatures (the same columns for
// two files of one layout).
QByteArray export_enregistreur(int nb, int pic, double temp = 12.5) {
    QByteArray texte = "\"Plot Title: essai sel\"\r\n\"#\",\"Date Time, GMT+02:00\",\"Low Range, "
                       "\xCE\xBCS/cm (LGR S/N: 20012345)\",\"Temp, \xC2\xB0"
                       "C (LGR S/N: 20012345)\"\r\n";
    const QTime debut(11, 58, 0);
    for (int i = 0; i < nb; ++i) {
        const QTime h = debut.addSecs(10 * i);
        const QByteArray heure =
            QByteArray::number(h.hour() % 12 == 0 ? 12 : h.hour() % 12).rightJustified(2, '0') +
            h.toString(QStringLiteral(":mm:ss")).toLatin1() + (h.hour() < 12 ? " fm" : " em");
        const double c = i < pic ? 100 : 100 + 400 * std::exp(-(i - pic) / 8.0);
        texte += QByteArray::number(i + 1) + ",07/22/16 " + heure + ',' +
                 QByteArray::number(c, 'f', 2) + ',' + QByteArray::number(temp, 'f', 2) + "\r\n";
    }
    return texte;
}

QStringList lignes_de(const QByteArray& texte) {
    return lignes_fichier_texte(texte);
}

// What the preview proposes on the export layouts the loggers write.
TEST(ApercuImport, PropositionSurDesDispositionsDExport) {
    struct Cas {
        const char* nom;
        QByteArray texte;
        int separateur, decimal, entete, genre, heure, date, ordre;
        bool douze;
        int cond, unite, temp;
        const char* lecture; // in the reading of the first data line
    } cas[] = {
        {"virgules_12_heures_gmt", export_enregistreur(12, 5), 0, 0, 2, 0, 2, 0, 1, true, 3, 0, 4,
         "11:58:00"},
        {"points_virgules_virgule_decimale_date_et_heure",
         "Date;Heure;Conductivit\xC3\xA9 (mS/cm);Temp\xC3\xA9rature (\xC2\xB0"
         "C)\r\n22.07.2016;14:00:00;1,234;12,5\r\n22.07.2016;14:00:10;1,250;12,5\r\n"
         "22.07.2016;14:00:20;1,300;12,6\r\n",
         1, 1, 1, 1, 2, 1, 0, false, 3, 1, 4, "14:00:00"},
        {"secondes_depuis_le_debut",
         "Secondes,Cond (\xC2\xB5S/cm),Temp (\xC2\xB0"
         "C)\r\n0,100.5,12.1\r\n10,101.5,12.1\r\n20,180.0,12.2\r\n",
         0, 0, 1, 2, 1, 0, 0, false, 2, 0, 3, "0 s depuis le début"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        const QStringList lignes = lignes_de(c.texte);
        QString erreur;
        const TFormat_enregistreur propose = detecte_format_enregistreur(lignes, &erreur);
        ASSERT_TRUE(erreur.isEmpty()) << erreur.toStdString();
        TApercu_import apercu(QStringLiteral("export.csv"), lignes, propose, QString());
        EXPECT_EQ(apercu.Combo_separateur->currentIndex(), c.separateur);
        EXPECT_EQ(apercu.Combo_decimal->currentIndex(), c.decimal);
        EXPECT_EQ(apercu.Spin_entete->value(), c.entete);
        EXPECT_EQ(apercu.Combo_genre_heure->currentIndex(), c.genre);
        EXPECT_EQ(apercu.Combo_heure->currentData().toInt(), c.heure);
        EXPECT_EQ(apercu.Combo_date->currentData().toInt(), c.date);
        EXPECT_EQ(apercu.Combo_ordre->currentIndex(), c.ordre);
        EXPECT_EQ(apercu.CheckBox_12h->isChecked(), c.douze);
        EXPECT_EQ(apercu.Combo_cond->currentData().toInt(), c.cond);
        EXPECT_EQ(apercu.Combo_unite->currentIndex(), c.unite);
        EXPECT_EQ(apercu.Combo_temp->currentData().toInt(), c.temp);
        // The table shows the lines cut by the separator, the columns named by their use.
        EXPECT_EQ(apercu.Table->rowCount(), lignes.size());
        EXPECT_EQ(apercu.Table->horizontalHeaderItem(c.cond - 1)->text(),
                  QStringLiteral("%1\nconductivité").arg(c.cond));
        EXPECT_TRUE(apercu.Label_lecture->text().contains(QString::fromUtf8(c.lecture)))
            << apercu.Label_lecture->text().toStdString();
        EXPECT_TRUE(apercu.Boutons->button(QDialogButtonBox::Ok)->isEnabled());
        // Unchanged, the preview gives back the proposal.
        const TFormat_enregistreur f = apercu.format();
        EXPECT_EQ(f.separateur, propose.separateur);
        EXPECT_EQ(f.premiere_donnee, propose.premiere_donnee);
        EXPECT_EQ(f.col_heure, propose.col_heure);
        EXPECT_EQ(f.facteur_cond, propose.facteur_cond);
        EXPECT_EQ(f.decalage_connu, propose.decalage_connu);
    }
}

// Each change is taken by the layout, and the table and the reading follow it.
TEST(ApercuImport, UnChoixChangeEstPrisEtLeTableauSuit) {
    const QStringList lignes = lignes_de(export_enregistreur(12, 5));
    TApercu_import apercu(QStringLiteral("export.csv"), lignes,
                          detecte_format_enregistreur(lignes, nullptr), QString());
    QPushButton* ok = apercu.Boutons->button(QDialogButtonBox::Ok);

    // Temperature left out, the unit in mS/cm.
    apercu.Combo_temp->setCurrentIndex(apercu.Combo_temp->findData(0));
    apercu.Combo_unite->setCurrentIndex(1);
    TFormat_enregistreur f = apercu.format();
    EXPECT_EQ(f.col_temp, 0);
    EXPECT_EQ(f.facteur_cond, 1000);
    EXPECT_EQ(apercu.Table->horizontalHeaderItem(3)->text(), QStringLiteral("4"));
    EXPECT_FALSE(apercu.Label_lecture->text().contains(QStringLiteral("température")));
    EXPECT_TRUE(apercu.Label_lecture->text().contains(QStringLiteral("mS/cm")));

    // Day first: "07/22/16" is no date; nothing reads, OK is refused.
    apercu.Combo_ordre->setCurrentIndex(0);
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_TRUE(apercu.Label_lecture->text().startsWith(QStringLiteral("Aucune ligne")));
    apercu.Combo_ordre->setCurrentIndex(1);
    EXPECT_TRUE(ok->isEnabled());
    // 24-hour times: the markers make every time unreadable.
    apercu.CheckBox_12h->setChecked(false);
    EXPECT_FALSE(ok->isEnabled());
    apercu.CheckBox_12h->setChecked(true);

    // Another separator cuts the lines anew: one column, none chosen.
    apercu.Combo_separateur->setCurrentIndex(1);
    EXPECT_EQ(apercu.Table->columnCount(), 1);
    EXPECT_FALSE(ok->isEnabled());
    apercu.Combo_separateur->setCurrentIndex(0);
    EXPECT_EQ(apercu.Table->columnCount(), 4);

    // The conductivity taken from another column, and no header: the titles line is then a
    // line of data the reading counts and cannot read.
    apercu.Combo_cond->setCurrentIndex(apercu.Combo_cond->findData(4));
    apercu.Spin_entete->setValue(0);
    f = apercu.format();
    EXPECT_EQ(f.col_cond, 4);
    EXPECT_EQ(f.ligne_entete, -1);
    EXPECT_EQ(f.premiere_donnee, 0);
    EXPECT_EQ(apercu.Table->horizontalHeaderItem(3)->text(), QStringLiteral("4\nconductivité"));
    EXPECT_TRUE(
        apercu.Label_lecture->text().contains(QStringLiteral("12 lignes de données sur 14")))
        << apercu.Label_lecture->text().toStdString();
}

TEST(ApercuImport, QuestionAQuatreBoutons) {
    TQuestion_3_boutons q(QStringLiteral("?\n"),
                          QStringList{QStringLiteral("un"), QStringLiteral("deux"),
                                      QStringLiteral("trois"), QStringLiteral("Annuler")});
    for (int k = 1; k <= 4; ++k) {
        ASSERT_NE(q.bouton(k), nullptr);
        EXPECT_EQ(q.bouton(k)->width(), TQuestion_3_boutons::largeurs_4[k - 1]);
        EXPECT_EQ(q.bouton(k)->y(), q.height() - 50);
        if (k > 1) {
            EXPECT_GT(q.bouton(k)->x(), q.bouton(k - 1)->x() + q.bouton(k - 1)->width());
        }
    }
    EXPECT_GE(q.width(), 170 + 210 + 210 + 140 + 30);
    // Closing it by the frame answers the last button, "Annuler".
    QTimer::singleShot(0, &q, [&] { q.close(); });
    q.exec();
    EXPECT_EQ(q.reponse(), 4);
}

// The main window: "open", the logger's kind, the preview answered by `geste`.
class ImportFenetre : public Form1Test {
protected:
    // Clicks "open" and answers the question with `genre`, then the preview with `geste` (which
    // may change choices, then accepts or rejects it). Returns the question's captions.
    QStringList ouvre(int genre, const QString& fichier,
                      const std::function<void(TApercu_import&)>& geste) {
        form1->choix_fichier = [fichier](const QString&, const QString&) { return fichier; };
        QStringList legendes;
        QTimer attente;
        QObject::connect(&attente, &QTimer::timeout, [&] {
            QWidget* boite = QApplication::activeModalWidget();
            if (auto* q = qobject_cast<TQuestion_3_boutons*>(boite)) {
                for (int k = 1; k <= 4; ++k)
                    legendes.append(q->bouton(k) ? q->bouton(k)->text() : QString());
                if (genre == 0)
                    q->close();
                else
                    q->bouton(genre)->click();
            } else if (auto* a = qobject_cast<TApercu_import*>(boite)) {
                if (a->isVisible()) geste(*a);
            }
        });
        attente.start(10);
        form1->Button_open_file->click();
        attente.stop();
        return legendes;
    }
    QString chemin(const QString& nom) const { return QDir(travail.path()).filePath(nom); }
    static void accepte(TApercu_import& a) { a.Boutons->button(QDialogButtonBox::Ok)->click(); }
};

TEST_F(ImportFenetre, LesPointsOuvertsSontCeuxDuProgrammeSansFenetre) {
    ASSERT_TRUE(ecrit_fichier(chemin(QStringLiteral("sel.csv")), export_enregistreur(60, 20)));
    // Cancelled at the question, then at the preview: nothing is loaded.
    const QStringList legendes = ouvre(0, chemin(QStringLiteral("sel.csv")), accepte);
    EXPECT_EQ(legendes, (QStringList{QStringLiteral(" fichier ProbeLOG "),
                                     QStringLiteral(" fichier d'acquisition AUTOmatique"),
                                     QStringLiteral(" fichier d'enregistreur (CSV)"),
                                     QStringLiteral("Annuler")}));
    ouvre(3, chemin(QStringLiteral("sel.csv")), [](TApercu_import& a) { a.reject(); });
    EXPECT_EQ(programme.stock.nb_mesures, 0);

    ouvre(3, chemin(QStringLiteral("sel.csv")), accepte);
    ASSERT_EQ(programme.stock.nb_mesures, 60);
    EXPECT_EQ(form1->Label22->text(), QStringLiteral("sel.csv"));
    EXPECT_EQ(form1->Button_START->text(), QStringLiteral("Continue"));

    // The runner's --importer on the same file.
    TFichier_enregistrement attendu;
    int rejetees = -1;
    ASSERT_TRUE(importe_fichier_enregistreur(
        chemin(QStringLiteral("sel.csv")), QString(), QString(), "enregistreur",
        programme.reglages.signe_decimal_fichier, attendu, rejetees));
    EXPECT_EQ(rejetees, 0);
    ASSERT_EQ(attendu.stock.nb_mesures, programme.stock.nb_mesures);
    for (std::int32_t n = 1; n <= attendu.stock.nb_mesures; ++n) {
        SCOPED_TRACE(n);
        const TMesure &a = attendu.stock.point(n), &p = programme.stock.point(n);
        EXPECT_EQ(p.instant, a.instant);
        EXPECT_DOUBLE_EQ(p.grandeur1, a.grandeur1);
        EXPECT_DOUBLE_EQ(p.grandeur2, a.grandeur2);
        EXPECT_EQ(p.texte_heure(), a.texte_heure());
    }
    // Noon as the logger wrote it, 10 s a point.
    EXPECT_EQ(programme.stock.point(13).instant - programme.stock.point(12).instant, 10000);
    EXPECT_EQ(programme.lignes.principales.value(13).split('\t').value(2),
              QByteArray("07/22/16 12:00:00 em"));
}

TEST_F(ImportFenetre, ChoixRetenusPourLeFichierSuivantDeMemeEntete) {
    ASSERT_TRUE(ecrit_fichier(chemin(QStringLiteral("premier.csv")), export_enregistreur(30, 10)));
    ASSERT_TRUE(
        ecrit_fichier(chemin(QStringLiteral("second.csv")), export_enregistreur(40, 15, 9.75)));
    // The first file: the temperature left out, the conductivity in mS/cm.
    ouvre(3, chemin(QStringLiteral("premier.csv")), [](TApercu_import& a) {
        a.Combo_temp->setCurrentIndex(a.Combo_temp->findData(0));
        a.Combo_unite->setCurrentIndex(1);
        accepte(a);
    });
    ASSERT_EQ(programme.stock.nb_mesures, 30);
    EXPECT_DOUBLE_EQ(programme.stock.point(1).grandeur1, 100000);
    EXPECT_TRUE(QFile::exists(
        QDir(programme.dossier_reglages).filePath(QStringLiteral("import_enregistreur.ini"))));

    // The second file of the same layout opens with those choices, said so.
    int temp = -1, unite = -1;
    QString remarque;
    ouvre(3, chemin(QStringLiteral("second.csv")), [&](TApercu_import& a) {
        temp = a.Combo_temp->currentData().toInt();
        unite = a.Combo_unite->currentIndex();
        remarque = a.findChild<QLabel*>(QStringLiteral("Label_remarque"))->text();
        accepte(a);
    });
    EXPECT_EQ(temp, 0);
    EXPECT_EQ(unite, 1);
    EXPECT_TRUE(remarque.startsWith(QStringLiteral("Choix repris"))) << remarque.toStdString();
    ASSERT_EQ(programme.stock.nb_mesures, 40);
    EXPECT_DOUBLE_EQ(programme.stock.point(1).grandeur1, 100000);
    EXPECT_TRUE(programme.lignes.principales.value(1).split('\t').value(5).isEmpty());

    // Another header: the detection's proposal again.
    QByteArray autre = export_enregistreur(20, 5);
    autre.replace("20012345", "20099999");
    ASSERT_TRUE(ecrit_fichier(chemin(QStringLiteral("autre.csv")), autre));
    ouvre(3, chemin(QStringLiteral("autre.csv")), [&](TApercu_import& a) {
        temp = a.Combo_temp->currentData().toInt();
        unite = a.Combo_unite->currentIndex();
        accepte(a);
    });
    EXPECT_EQ(temp, 4);
    EXPECT_EQ(unite, 0);
    EXPECT_DOUBLE_EQ(programme.stock.point(1).grandeur1, 100);
}

} // namespace
