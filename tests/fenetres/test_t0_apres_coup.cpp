// SPDX-License-Identifier: GPL-3.0-or-later
// t0 marked afterwards in the main window: a right click on the plot at the injection, or a date
// and time typed in, on a record file opened or an instrument's log replayed. The window must give
// what the command-line runner gives with --ouvrir F --t0 K (or --t0-heure) on the same file, and
// the rows of the same points acquired with t0 pressed live.

#include <QApplication>
#include <QDateTimeEdit>
#include <QDialog>
#include <QDir>
#include <QHelpEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTime>
#include <QTimer>
#include <QToolTip>
#include <cmath>
#include <gtest/gtest.h>

#include "acquisition/bilan.h"
#include "app/fenetre_principale.h"
#include "app/panneau_repertoire.h"
#include "app/vue_image.h"
#include "attente_chargement.h"
#include "form1_fixture.h"
#include "outils_tests.h"
#include "parametres/fichiers_parametres.h"
#include "pilote_session.h"
#include "trace/rapport_pdf.h"
#include "trace/rendu_courbes.h"
#include "util/cp1252.h"
#include "util/instants.h"

namespace {

constexpr QRgb couleur_barre = qRgb(160, 250, 245);

// A right click at a position of the plot, given to the window as the platform gives it: the
// window turns it into the context-menu event of the widget under the pointer.
void clic_droit_fenetre(TForm1& form1, const QPoint& position_courbes) {
    QTest::mouseClick(form1.windowHandle(), Qt::RightButton, {},
                      form1.ImageA->mapTo(&form1, position_courbes));
}

// What the runner prints: points, rejected lines, file, Label_zero, Label_hauteur, the result
// line, then the summary file's lines.
struct Sortie_execution {
    int code = -1;
    QStringList lignes;
    QString erreurs;
};

QList<QByteArray> lignes_crlf(const QByteArray& contenu) {
    QList<QByteArray> lignes = contenu.split('\n');
    if (!lignes.isEmpty() && lignes.last().isEmpty()) lignes.removeLast();
    for (QByteArray& l : lignes)
        if (l.endsWith('\r')) l.chop(1);
    return lignes;
}

QByteArray en_fichier(const QList<QByteArray>& lignes) {
    QByteArray contenu;
    for (const QByteArray& l : lignes)
        contenu += l + "\r\n";
    return contenu;
}

// Equal lists, or the first line where they differ.
::testing::AssertionResult memes_lignes(const QList<QByteArray>& a, const QList<QByteArray>& b) {
    for (qsizetype i = 0; i < std::min(a.size(), b.size()); ++i)
        if (a[i] != b[i])
            return ::testing::AssertionFailure() << "ligne " << i << " : « " << a[i].constData()
                                                 << " » au lieu de « " << b[i].constData() << " »";
    if (a.size() != b.size())
        return ::testing::AssertionFailure() << a.size() << " lignes au lieu de " << b.size();
    return ::testing::AssertionSuccess();
}

// Column 4 (time since t0) of a record row.
QByteArray colonne4(const QByteArray& ligne) {
    return ligne.split('\t').value(3);
}

// The settings and the table written where both the runner and the window read them (the
// example instrument, one time of day per line, file sign "virgule"); the inputs in their own
// folder, the window's saves in the working folder.
class T0ApresCoup : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(reglages.isValid() && travail.isValid() && entrees.isValid() &&
                    maison.isValid());
        QList<QByteArray> prm(30);
        prm[0] = QFile::encodeName(avec_antislash(travail.path()));
        prm[6] = "0";
        prm[10] = "0";
        prm[11] = "Forage1";
        prm[19] = "\xB5=0;m=3;k=1;F=3";
        ASSERT_TRUE(ecrit_fichier(QDir(reglages.path()).filePath(QStringLiteral("Probelog.prm")),
                                  en_fichier(prm)));
        TTableau_multimetres tableau;
        tableau.remplit_exemple();
        tableau.ecrit_cellule_active("::", "rep hms", 0);
        // The table file is named after the program that reads it.
        for (const QString& nom : {QStringLiteral("probelog.ini"),
                                   QFileInfo(chemin_fichier_tableau(reglages.path())).fileName()})
            ASSERT_EQ(enregistre_tableau(tableau, QDir(reglages.path()).filePath(nom), TDemande()),
                      TEnregistrement::enregistre);
    }

    // A fresh program and main window on those settings, shown (the clicks go through the
    // window system).
    void ouvre_fenetre() {
        form1.reset();
        programme = std::make_unique<TProgramme>();
        programme->dossier_reglages = reglages.path();
        charge_parametres(*programme);
        charge_tableau(*programme, chemin_fichier_tableau(*programme), TDemande(), TSignale());
        programme->tableau.actualise_multimetre(programme->multimetre_actif);
        // The instrument's name heads the record files, as the parameters window sets it.
        programme->reglages.nom_multimetre =
            programme->tableau.lit_cellule_active("multim\xE8tre", 0);
        programme->reglages.mode_demo = false;
        programme->reglages.nom_blocnote = "";
        form1 = std::make_unique<TForm1>(*programme);
        form1->fin_programme = [](int) {};
        form1->ouverture_fichier = [](const QString&) {};
        form1->relie_fenetres(nullptr, nullptr);
        form1->applique_reglages();
        form1->actualise_affichage_multimetre();
        form1->resize(1366, 740);
        form1->show();
        // The folder panel of the first activation would stand over the plot.
        EXPECT_TRUE(QTest::qWaitFor([&] { return form1->Panel_dir->isVisible(); }, 5000));
        form1->SpeedButton_annuler_repertoireClick();
    }

    Sortie_execution execute(const QStringList& arguments) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), maison.path());
        p.setProcessEnvironment(env);
        p.start(chemin_binaire(QStringLiteral("probelog")),
                QStringList{QStringLiteral("--sans-fenetre"), QStringLiteral("--reglages"),
                            reglages.path(), QStringLiteral("--locale"), QStringLiteral("fr_FR")} +
                    arguments);
        Sortie_execution s;
        if (!p.waitForFinished(60000)) return s;
        s.code = p.exitCode();
        s.lignes = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'));
        s.erreurs = QString::fromUtf8(p.readAllStandardError());
        return s;
    }

    QString entree(const char* nom) const {
        return QDir(entrees.path()).filePath(QString::fromLatin1(nom));
    }

    // A record file of 400 points acquired with t0 pressed after point 100 (live.txt), and the
    // same rows without their tracing times (essai.txt): a test whose t0 was not marked.
    void prepare_enregistrement() {
        const Sortie_execution live =
            execute({QStringLiteral("--demo"), QStringLiteral("400"), QStringLiteral("--t0"),
                     QStringLiteral("100"), QStringLiteral("--sortie"), entree("live.txt")});
        ASSERT_EQ(live.code, 0) << live.erreurs.toStdString();
        lignes_live = lignes_crlf(lit_fichier(entree("live.txt")));
        ASSERT_EQ(lignes_live.size(), 401);
        QList<QByteArray> sans_t0 = lignes_live;
        for (qsizetype i = 1; i < sans_t0.size(); ++i) {
            QList<QByteArray> champs = sans_t0[i].split('\t');
            champs[3].clear();
            sans_t0[i] = champs.join('\t');
        }
        ASSERT_TRUE(ecrit_fichier(entree("essai.txt"), en_fichier(sans_t0)));
    }

    // An instrument's printout log of 250 records a second apart: a baseline of 500, then a
    // wave from record 110 on.
    void prepare_journal() {
        QByteArray journal = "Multi 3430\r\nfichier auto\r\n\r\nentete\r\n";
        const QTime debut(4, 19, 40);
        for (int i = 0; i < 250; ++i) {
            const double x = (i - 150) / 30.0;
            const int valeur = 500 + (i < 110 ? 0 : int(std::lround(250 * std::exp(-x * x))));
            journal += "Cond " + QByteArray::number(valeur) + " \xB5S/cm 22.9 \xB0" + "C\r\n";
            for (int k = 0; k < 9; ++k)
                journal += "ligne " + QByteArray::number(k) + "\r\n";
            journal += "26.09.2009 " +
                       debut.addSecs(i).toString(QStringLiteral("hh:mm:ss")).toLatin1() + "\r\n" +
                       programme->multimetre_actif.fin_de_bloc + "____\r\n";
        }
        ASSERT_TRUE(ecrit_fichier(entree("auto.txt"), journal));
    }

    // Right-clicks the plot at the column of point k and answers the dialogs that follow, in
    // order; returns their texts (a question's text, the typed-time dialog's point label).
    QStringList clic_droit(int k, const std::vector<std::function<void(QWidget*)>>& reponses) {
        QStringList textes;
        size_t suivante = 0;
        QTimer attente;
        QObject::connect(&attente, &QTimer::timeout, [&] {
            QWidget* boite = QApplication::activeModalWidget();
            if (!boite || suivante >= reponses.size() || boite->property("repondue").toBool())
                return;
            boite->setProperty("repondue", true);
            if (auto* m = qobject_cast<QMessageBox*>(boite))
                textes.append(m->text());
            else if (auto* l = boite->findChild<QLabel*>(QStringLiteral("Label_point_t0")))
                textes.append(l->text());
            reponses[suivante++](boite);
        });
        attente.start(10);
        clic_droit_fenetre(*form1, position(k));
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return suivante == reponses.size() && !QApplication::activeModalWidget(); },
            10000))
            << "point " << k << " : " << suivante << " réponses sur " << reponses.size();
        return textes;
    }

    QPoint position(int k) const {
        const TEtat_acquisition& etat = programme->etat;
        return QPoint(x_indice(form1->ImageA->image.width(), etat.vue.premier_trace,
                               etat.vue.dernier_trace, k),
                      form1->ImageA->height() / 2);
    }

    // The window shows what the runner printed and holds the rows it wrote.
    void compare_a_l_execution(const Sortie_execution& attendu, const QString& sortie) {
        ASSERT_EQ(attendu.code, 0) << attendu.erreurs.toStdString();
        ASSERT_GE(attendu.lignes.size(), 6);
        EXPECT_EQ(form1->Label_zero->text(), attendu.lignes[3]);
        EXPECT_EQ(form1->Label_hauteur->text(), attendu.lignes[4]);
        // The window adds the discharge over the baseline before/after when the two differ by
        // more than 1 %; the rest is the runner's line.
        QString bilan =
            form1->Label_bilan->text().replace(QLatin1Char('\n'), QStringLiteral("   "));
        bilan.remove(QRegularExpression(QStringLiteral(" \\(base avant/après : [^)]*\\)")));
        EXPECT_EQ(bilan, attendu.lignes[5]);
        const QList<QByteArray> lignes = lignes_crlf(lit_fichier(sortie));
        EXPECT_TRUE(memes_lignes(programme->lignes.principales.en_liste(), lignes));
        ASSERT_FALSE(lignes.isEmpty());
        // The latest point's tracing time, and the rows shown written again.
        const QByteArray depuis_t0 = colonne4(lignes.last());
        EXPECT_EQ(form1->Label_tracage->text(),
                  depuis_t0.isEmpty() ? QStringLiteral("---") : QString::fromLatin1(depuis_t0));
        EXPECT_EQ(form1->Memo2->document()->lastBlock().text(), depuis_1252(lignes.last()));
        EXPECT_EQ(programme->enregistrement.nb_enreg_sauves, -1);
        EXPECT_TRUE(form1->Button_stop->isEnabled());
    }

    static std::function<void(QWidget*)> bouton(QMessageBox::StandardButton b) {
        return [b](QWidget* boite) { static_cast<QMessageBox*>(boite)->button(b)->click(); };
    }

    QTemporaryDir reglages, travail, entrees, maison;
    std::unique_ptr<TProgramme> programme;
    std::unique_ptr<TForm1> form1;
    QList<QByteArray> lignes_live;
};

TEST_F(T0ApresCoup, ClicDroitSurLaCourbeCommeLExecutionSansFenetre) {
    prepare_enregistrement();
    ouvre_fenetre();
    prepare_journal();
    struct Source {
        const char* nom;
        const char* fichier;
        int genre; // 1: record file, 2: instrument log
    } sources[] = {{"fichier ProbeLOG", "essai.txt", 1}, {"journal du multimètre", "auto.txt", 2}};
    // Marked, a refusal that changes nothing, then moved.
    struct Etape {
        int point;
        QMessageBox::StandardButton reponse;
        int t0_attendu; // the last baseline point once answered
    } etapes[] = {
        {100, QMessageBox::Yes, 100}, {150, QMessageBox::No, 100}, {150, QMessageBox::Yes, 150}};
    for (const Source& source : sources) {
        SCOPED_TRACE(source.nom);
        ouvre_fenetre();
        form1->ouvre_fichier(entree(source.fichier), source.genre);
        ASSERT_TRUE(attend_fin_chargement(*form1));
        ASSERT_TRUE(attend_fin_session(*form1->session));
        ASSERT_GT(programme->stock.nb_mesures, 200);
        ASSERT_FALSE(programme->etat.t0_marque());
        EXPECT_TRUE(form1->Label_bilan->text().isEmpty());

        for (const Etape& e : etapes) {
            SCOPED_TRACE(e.point);
            // Hovering names the point the click will take.
            QHelpEvent survol(QEvent::ToolTip, position(e.point),
                              form1->ImageA->mapToGlobal(position(e.point)));
            QApplication::sendEvent(form1->ImageA, &survol);
            EXPECT_TRUE(QToolTip::text().startsWith(QStringLiteral("point %1 : ").arg(e.point)))
                << QToolTip::text().toStdString();
            EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("clic droit")));
            QToolTip::hideText();

            const QStringList textes = clic_droit(e.point, {bouton(e.reponse)});
            ASSERT_EQ(textes.size(), 1);
            // The question names the point, its time as column 1 shows it and how far into the
            // test it is (one record a second).
            const QByteArray heure = programme->stock.point(e.point).texte_heure();
            EXPECT_TRUE(textes[0].contains(QStringLiteral("point n° %1 ?").arg(e.point)))
                << textes[0].toStdString();
            EXPECT_TRUE(textes[0].contains(
                QStringLiteral("point %1 : %2").arg(e.point).arg(depuis_1252(heure))))
                << textes[0].toStdString();
            EXPECT_TRUE(
                textes[0].contains(QStringLiteral("(%1 après le premier point)")
                                       .arg(QString::fromLatin1(instants::duree_hms(e.point - 1)))))
                << textes[0].toStdString();
            EXPECT_EQ(textes[0].contains(QStringLiteral("il sera déplacé")), e.point != 100);
            ASSERT_EQ(programme->etat.indice_t0, e.t0_attendu + 1);

            const QString sortie = QDir(entrees.path()).filePath(QStringLiteral("ref.txt"));
            compare_a_l_execution(
                execute({QStringLiteral("--ouvrir"), entree(source.fichier), QStringLiteral("--t0"),
                         QString::number(e.t0_attendu), QStringLiteral("--sortie"), sortie}),
                sortie);
            if (e.t0_attendu == 100 && source.genre == 1) {
                // The same points acquired with t0 pressed after point 100.
                EXPECT_TRUE(memes_lignes(programme->lignes.principales.en_liste(), lignes_live));
            }
            // The plot follows: the integral's bars stand from t0 on.
            int barres_avant = 0, barres_apres = 0;
            const QImage& image = form1->image_courbes();
            const int x_t0 = position(e.t0_attendu).x();
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    (x < x_t0 - 10 ? barres_avant : barres_apres) +=
                        image.pixel(x, y) == couleur_barre;
            EXPECT_EQ(barres_avant, 0);
            EXPECT_GT(barres_apres, 0);
        }

        // "Stop + save" writes the rows again, with their summary (the runner's files) and the
        // field report.
        const QString sortie = QDir(entrees.path()).filePath(QStringLiteral("ref.txt"));
        const QStringList avant = QDir(travail.path()).entryList(QDir::Files);
        form1->Button_stop->click();
        QStringList ecrits = QDir(travail.path()).entryList(QDir::Files);
        for (const QString& nom : avant)
            ecrits.removeAll(nom);
        ecrits.sort();
        ASSERT_EQ(ecrits.size(), 3) << ecrits.join(QLatin1Char(' ')).toStdString();
        const QString fichier = QDir(travail.path()).filePath(ecrits[0]);
        EXPECT_EQ(QDir(travail.path()).filePath(ecrits[2]), chemin_rapport_pdf(fichier));
        EXPECT_TRUE(lit_fichier(chemin_rapport_pdf(fichier)).startsWith("%PDF-"));
        EXPECT_TRUE(
            memes_lignes(lit_fichier(fichier).split('\n'), lit_fichier(sortie).split('\n')));
        EXPECT_TRUE(memes_lignes(lit_fichier(chemin_fichier_bilan(fichier)).split('\n'),
                                 lit_fichier(chemin_fichier_bilan(sortie)).split('\n')));
        EXPECT_EQ(programme->enregistrement.nb_enreg_sauves, programme->stock.nb_mesures);
        EXPECT_FALSE(form1->Button_stop->isEnabled());
        // A file opened is still continued by Start once saved.
        if (source.genre == 1) {
            EXPECT_EQ(form1->Button_START->text(), QStringLiteral("Continue"));
        }
    }
}

TEST_F(T0ApresCoup, DateEtHeureTapeesCommeLExecutionSansFenetre) {
    prepare_enregistrement();
    const QList<QByteArray> lignes = lignes_crlf(lit_fichier(entree("essai.txt")));
    const auto heure = [&](int n) { return QString::fromLatin1(lignes[n].split('\t')[0]); };
    const auto decale = [&](int n, int secondes) {
        const QString format = QStringLiteral("dd/MM/yyyy hh:mm:ss");
        return QDateTime::fromString(heure(n), format).addSecs(secondes).toString(format);
    };
    struct Cas {
        const char* nom;
        QString tape;
        QString point_annonce; // what the dialog says of the typed time
        int indice_t0;         // first tracing point
    } cas[] = {
        {"à l'heure d'un point", heure(130), QStringLiteral("ligne de base : point 130 : "), 131},
        {"avant le premier point", decale(1, -3600), QStringLiteral("avant le premier point"), 1},
        {"après le dernier point", decale(400, 3600),
         QStringLiteral("après le dernier point (n° 400)"), 401},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        ouvre_fenetre();
        form1->ouvre_fichier(entree("essai.txt"), 1);
        ASSERT_TRUE(attend_fin_chargement(*form1));
        ASSERT_EQ(programme->stock.nb_mesures, 400);
        QString propose;
        const QStringList textes = clic_droit(
            200,
            {[](QWidget* boite) {
                 boite->findChild<QAbstractButton*>(QStringLiteral("bouton_heure_t0"))->click();
             },
             [&](QWidget* dialogue) {
                 auto* champ =
                     dialogue->findChild<QDateTimeEdit*>(QStringLiteral("DateTimeEdit_t0"));
                 propose = champ->text();
                 champ->setDateTime(
                     QDateTime::fromString(c.tape, QStringLiteral("dd/MM/yyyy hh:mm:ss")));
                 const QString annonce =
                     dialogue->findChild<QLabel*>(QStringLiteral("Label_point_t0"))->text();
                 EXPECT_TRUE(annonce.contains(c.point_annonce)) << annonce.toStdString();
                 static_cast<QDialog*>(dialogue)->accept();
             }});
        // The field starts at the time of the point clicked.
        EXPECT_EQ(propose, heure(200));
        EXPECT_EQ(programme->etat.indice_t0, c.indice_t0);
        const QString sortie = QDir(entrees.path()).filePath(QStringLiteral("ref.txt"));
        compare_a_l_execution(
            execute({QStringLiteral("--ouvrir"), entree("essai.txt"), QStringLiteral("--t0-heure"),
                     c.tape, QStringLiteral("--sortie"), sortie}),
            sortie);
    }
}

// While the points come, a right click marks nothing and asks nothing (a box would hold the
// acquisition up); it says why where the operator clicked.
TEST_F(Form1Test, ClicDroitSurLaCourbePendantLAcquisitionRefuse) {
    form1->show();
    EXPECT_TRUE(QTest::qWaitFor([&] { return form1->Panel_dir->isVisible(); }, 5000));
    form1->SpeedButton_annuler_repertoireClick();
    bool clique = false;
    bool boite_vue = false;
    QString bulle;
    pilote([&] { form1->Button_STARTClick(); },
           [&] {
               if (QApplication::activeModalWidget()) {
                   boite_vue = true;
                   QApplication::activeModalWidget()->close();
               }
               if (!clique && programme.stock.nb_mesures >= 40) {
                   clique = true;
                   const TEtat_acquisition& etat = programme.etat;
                   const int x = x_indice(form1->ImageA->image.width(), etat.vue.premier_trace,
                                          etat.vue.dernier_trace, 20);
                   clic_droit_fenetre(*form1, QPoint(x, form1->ImageA->height() / 2));
                   return false;
               }
               if (clique && bulle.isEmpty()) bulle = QToolTip::text();
               // Points still come after the click, and no question came up meanwhile.
               return clique && programme.stock.nb_mesures >= 80;
           });
    EXPECT_TRUE(clique);
    EXPECT_FALSE(boite_vue);
    EXPECT_TRUE(bulle.contains(QStringLiteral("pendant une acquisition"))) << bulle.toStdString();
    EXPECT_FALSE(programme.etat.t0_marque());
}

} // namespace
