// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

#include "acquisition/bilan.h"
#include "app/fenetre_principale.h"
#include "app/question_3_boutons.h"
#include "attente_chargement.h"
#include "outils_tests.h"
#include "parametres/fichiers_parametres.h"
#include "pilote_session.h"
#include "trace/rapport_pdf.h"
#include "util/cp1252.h"

namespace {

// "yyyy-MM-dd hh'H'mm''ss" in front of a file name.
const QRegularExpression
    date_heure_de_nom(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\dH\\d\\d'\\d\\d$"));

TEST(Question3Boutons, DispositionDesBoutons) {
    const QString court = QStringLiteral("\n2 options \n\n");
    struct Cas {
        const char* nom;
        QString message;
        QString textes[3];
        int largeur;
        int gauches[3]; // 0: no such button
    } cas[] = {
        {"trois", court, {"un", "deux", "trois"}, 550, {7, 184, 401}},
        {"deux", court, {"un", "deux", ""}, 410, {10, 190, 0}},
        {"un_centre", court, {"un", "", ""}, 200, {15, 0, 0}},
        {"deux_sans_le_second", court, {"un", "", "trois"}, 340, {10, 0, 190}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        TQuestion_3_boutons q(c.message, c.textes[0], c.textes[1], c.textes[2]);
        EXPECT_EQ(q.windowTitle(), QStringLiteral(" P r o b e L O G "));
        EXPECT_TRUE(q.isModal());
        EXPECT_EQ(q.width(), c.largeur);
        for (int k = 1; k <= 3; ++k) {
            if (c.gauches[k - 1] == 0) {
                EXPECT_EQ(q.bouton(k), nullptr) << k;
                continue;
            }
            ASSERT_NE(q.bouton(k), nullptr) << k;
            EXPECT_EQ(q.bouton(k)->x(), c.gauches[k - 1]) << k;
            EXPECT_EQ(q.bouton(k)->width(), TQuestion_3_boutons::largeurs[k - 1]) << k;
            EXPECT_EQ(q.bouton(k)->y(), q.height() - 50) << k;
            EXPECT_EQ(q.bouton(k)->text(), c.textes[k - 1]);
        }
    }
    // A long line widens the dialog to its width + 100; a last piece without a line feed is not
    // measured.
    const QString ligne(120, QLatin1Char('_'));
    TQuestion_3_boutons large(QStringLiteral("\n") + ligne + QStringLiteral("\n"), "a", "b", "c");
    const int attendu =
        QFontMetrics(large.findChild<QLabel*>("message")->font()).horizontalAdvance(ligne) + 100;
    EXPECT_EQ(large.width(), std::max(550, attendu));
    EXPECT_EQ(large.bouton(1)->x(), (large.width() - 520) / 4);
    TQuestion_3_boutons sans_fin(QStringLiteral("\n") + ligne, "a", "b", "c");
    EXPECT_EQ(sans_fin.width(), 550);
}

TEST(Question3Boutons, ReponsesEtFermetureParLeCadre) {
    struct Cas {
        const char* nom;
        std::function<void(TQuestion_3_boutons&)> geste;
        int reponse;
    } cas[] = {
        {"premier", [](TQuestion_3_boutons& q) { q.bouton(1)->click(); }, 1},
        {"second", [](TQuestion_3_boutons& q) { q.bouton(2)->click(); }, 2},
        {"troisieme", [](TQuestion_3_boutons& q) { q.bouton(3)->click(); }, 3},
        // Closing by the frame or Esc cancels (it used to answer the second button).
        {"cadre", [](TQuestion_3_boutons& q) { q.close(); }, 3},
        {"echap", [](TQuestion_3_boutons& q) { QTest::keyClick(&q, Qt::Key_Escape); }, 3},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        TQuestion_3_boutons q(QStringLiteral("?\n"), "un", "deux", "trois");
        QTimer::singleShot(0, &q, [&] { c.geste(q); });
        q.exec();
        EXPECT_EQ(q.reponse(), c.reponse);
    }
}

// The main window with the example instrument (one time of day per line), files in a temporary
// folder, the file dialog replaced by a chosen path.
class Ouverture : public ::testing::Test {
protected:
    void SetUp() override {
        programme.dossier_reglages = dossier.path();
        charge_parametres(programme);
        programme.tableau.remplit_exemple();
        programme.tableau.ecrit_cellule_active("::", "rep hms", 0);
        programme.tableau.actualise_multimetre(programme.multimetre_actif);
        programme.reglages.mode_demo = false;
        programme.reglages.demo_rapide = true;
        programme.reglages.nom_blocnote = "";
        programme.reglages.repertoire_travail = avec_antislash(dossier.path());
        form1 = std::make_unique<TForm1>(programme);
        form1->fin_programme = [](int) {};
        form1->ouverture_fichier = [](const QString&) {};
        form1->relie_fenetres(nullptr, nullptr);
        form1->applique_reglages();
        form1->actualise_affichage_multimetre();
        form1->resize(1696, 754);
        form1->choix_fichier = [this](const QString& titre, const QString& filtre) {
            titres.append(titre);
            EXPECT_TRUE(filtre.endsWith(QStringLiteral(" (*.txt);;Tous les fichiers (*)")))
                << filtre.toStdString();
            return fichier_choisi;
        };

        // A record file of 70 lines and an instrument log of 12-line blocks.
        enregistrement = {"Forage-2-heure-WTW3430\tn\theure\theure-tra\xE7"
                          "age\tconductivit\xE9[\xB5S/cm]\ttemp\xE9rature"};
        for (int n = 1; n <= 69; ++n)
            enregistrement.append("01/05/2024 14:01:" + QByteArray::number(n % 60) + '\t' +
                                  QByteArray::number(n) + "\t04:19:39\t\t " +
                                  QByteArray::number(600 + n) + ",000\t22,9");
        ASSERT_TRUE(ecrit_fichier(chemin("essai.txt"), enregistrement.join("\r\n") + "\r\n"));
        QByteArray journal = "Multi 3430\r\nfichier auto\r\n\r\nentete\r\n";
        for (int i = 0; i < 5; ++i) {
            journal += "Cond " + QByteArray::number(500 + i) + " \xB5S/cm 22.9 \xB0" + "C\r\n";
            for (int k = 0; k < 9; ++k)
                journal += "ligne " + QByteArray::number(k) + "\r\n";
            journal += "26.09.2009 04:19:" + QByteArray::number(40 + i) + "\r\n" +
                       programme.multimetre_actif.fin_de_bloc + "____\r\n";
        }
        ASSERT_TRUE(ecrit_fichier(chemin("auto.txt"), journal));
    }

    QString chemin(const char* nom) const { return dossier.filePath(QString::fromLatin1(nom)); }

    // Clicks "open", answers the three-button question with `genre` (0: closes it by its frame),
    // then the cross-check question, if one comes, with `reponse`; returns that question's text
    // and whether the file's lines were shown beside it.
    QString ouvre(int genre, const QString& fichier, QMessageBox::StandardButton reponse,
                  bool* memo3_visible = nullptr) {
        fichier_choisi = fichier;
        QString question;
        QTimer attente;
        QObject::connect(&attente, &QTimer::timeout, [&] {
            QWidget* boite = QApplication::activeModalWidget();
            if (auto* q = qobject_cast<TQuestion_3_boutons*>(boite)) {
                if (genre == 0)
                    q->close();
                else
                    q->bouton(genre)->click();
            } else if (auto* m = qobject_cast<QMessageBox*>(boite)) {
                question = m->text();
                if (memo3_visible) *memo3_visible = !form1->Memo3->isHidden();
                m->button(reponse)->click();
            }
        });
        attente.start(10);
        form1->Button_open_file->click();
        // The file is read and loaded on the event loop's turns, the questions answered
        // meanwhile; an instrument's log is then replayed by the session on its own events.
        EXPECT_TRUE(attend_fin_chargement(*form1));
        attend_fin_session(*form1->session);
        attente.stop();
        return question;
    }

    QTemporaryDir dossier;
    TProgramme programme;
    std::unique_ptr<TForm1> form1;
    QList<QByteArray> enregistrement;
    QString fichier_choisi;
    QStringList titres;
};

TEST_F(Ouverture, FichierProbelogChargePuisContinue) {
    EXPECT_TRUE(form1->Button_open_file->isEnabled());
    EXPECT_EQ(form1->Button_open_file->toolTip(),
              QStringLiteral(" permet de visualiser un fichier existant ou de le  compléter   "));
    EXPECT_TRUE(ouvre(1, chemin("essai.txt"), QMessageBox::No).isEmpty());
    EXPECT_EQ(titres, QStringList{QStringLiteral("Ouverture d'un fichier ProbeLOG")});
    EXPECT_EQ(programme.stock.nb_mesures, 69);
    EXPECT_EQ(programme.stock.capacite_mesures, 10070);
    EXPECT_EQ(form1->Button_START->text(), QStringLiteral("Continue"));
    EXPECT_EQ(form1->Label_n->text(), QStringLiteral("69"));
    EXPECT_EQ(form1->Label22->text(), QStringLiteral("essai.txt"));
    EXPECT_EQ(form1->Edit_Prefixe->text(), QStringLiteral("Forage-2"));
    EXPECT_EQ(form1->Label_multimetre->text(), QStringLiteral("WTW3430"));
    EXPECT_TRUE(form1->Memo3->isHidden());
    EXPECT_EQ(programme.lignes.principales, enregistrement);

    // "Continue" with the demonstration: the loaded rows, then the new ones, one header.
    form1->CheckBox_demo->setChecked(true);
    bool ouvrir_pendant = true;
    pilote_session(
        *form1->session, programme, [this] { form1->Button_START->click(); },
        [&] {
            if (programme.stock.nb_mesures > 69)
                ouvrir_pendant = form1->Button_open_file->isEnabled();
            return programme.stock.nb_mesures >= 72;
        });
    const QList<QByteArray>& lignes = programme.lignes.principales;
    ASSERT_GE(lignes.size(), 73);
    EXPECT_EQ(lignes.mid(0, 70), enregistrement);
    EXPECT_EQ(lignes.at(70).split('\t').value(1), "70");
    EXPECT_EQ(programme.stock.capacite_mesures, 10070);
    // No file can be opened while an acquisition runs.
    EXPECT_FALSE(ouvrir_pendant);
}

// A test whose t0 was marked goes on tracing when continued: no t0 button, the tracing time of
// the new rows follows on from the file's.
TEST_F(Ouverture, ContinuerUnTracageSansNouveauT0) {
    Locale_temporaire regional(QStringLiteral("fr_FR"));
    for (int n = 30; n <= 69; ++n) {
        QList<QByteArray> colonnes = enregistrement[n].split('\t');
        colonnes[0] = "01/05/2024 14:" + QByteArray::number(n / 60).rightJustified(2, '0') + ':' +
                      QByteArray::number(n % 60).rightJustified(2, '0');
        colonnes[3] = "00:00:" + QByteArray::number(n - 30).rightJustified(2, '0');
        enregistrement[n] = colonnes.join('\t');
    }
    ASSERT_TRUE(ecrit_fichier(chemin("tracage.txt"), enregistrement.join("\r\n") + "\r\n"));
    ouvre(1, chemin("tracage.txt"), QMessageBox::No);
    ASSERT_EQ(programme.etat.indice_t0, 30);
    EXPECT_EQ(programme.etat.heure_t0, QDateTime(QDate(2024, 5, 1), QTime(14, 0, 30)));

    form1->CheckBox_demo->setChecked(true);
    bool question_vue = false;
    pilote_session(
        *form1->session, programme, [this] { form1->Button_START->click(); },
        [&] {
            if (!form1->Panel_question->isHidden()) question_vue = true;
            return programme.stock.nb_mesures >= 71;
        });
    EXPECT_FALSE(question_vue);
    EXPECT_EQ(programme.etat.indice_t0, 30);
    ASSERT_GE(programme.lignes.principales.size(), 72);
    EXPECT_FALSE(programme.lignes.principales.at(70).split('\t').value(3).isEmpty());
}

TEST_F(Ouverture, QuestionsDeControleEtAnnulations) {
    // Cancelled by the frame: no file dialog, nothing loaded.
    ouvre(0, chemin("essai.txt"), QMessageBox::No);
    EXPECT_TRUE(titres.isEmpty());
    EXPECT_EQ(programme.stock.nb_mesures, 0);
    // File dialog cancelled.
    ouvre(1, QString(), QMessageBox::No);
    EXPECT_EQ(programme.stock.nb_mesures, 0);

    // A record file asked for as an automatic file: the question, the lines beside it; No loads
    // nothing.
    bool memo3 = false;
    QString q = ouvre(2, chemin("essai.txt"), QMessageBox::No, &memo3);
    EXPECT_EQ(titres.last(), QStringLiteral("Ouverture d'un fichier d'acquisition AUTOmatique"));
    EXPECT_TRUE(q.startsWith(QStringLiteral(" Aucun bloc détecté avec le repère fin de bloc <") +
                             depuis_1252(programme.multimetre_actif.fin_de_bloc) +
                             QStringLiteral("> dans le fichier <essai.txt>")))
        << q.toStdString();
    EXPECT_TRUE(memo3);
    EXPECT_TRUE(form1->Memo3->isHidden());
    EXPECT_EQ(programme.stock.nb_mesures, 0);
    // Yes: loaded as a record file.
    ouvre(2, chemin("essai.txt"), QMessageBox::Yes);
    EXPECT_EQ(programme.stock.nb_mesures, 69);

    // An automatic file asked for as a record file: its block length; Yes replays it.
    q = ouvre(1, chemin("auto.txt"), QMessageBox::Yes, &memo3);
    EXPECT_TRUE(q.startsWith(QStringLiteral(" problème avec le fichier <auto.txt>")));
    EXPECT_TRUE(q.endsWith(QStringLiteral(" longueur d'un bloc = 12"))) << q.toStdString();
    EXPECT_TRUE(memo3);
    EXPECT_EQ(programme.stock.nb_mesures, 5);
    EXPECT_DOUBLE_EQ(programme.stock.point(5).grandeur1, 504);
    EXPECT_FALSE(programme.etat.relecture);
    EXPECT_TRUE(form1->Label_nmax_nf->isHidden());
    EXPECT_TRUE(form1->Button_stop->isEnabled());
    // The replayed points are not saved yet: opening another file offers to save them first;
    // Cancel keeps them.
    q = ouvre(1, chemin("essai.txt"), QMessageBox::Cancel);
    EXPECT_EQ(q, QStringLiteral(" Les 5 mesures en mémoire ne sont pas enregistrées.\n\n Les "
                                "enregistrer avant d'ouvrir <essai.txt> ?"));
    EXPECT_EQ(programme.stock.nb_mesures, 5);
    ouvre(1, chemin("essai.txt"), QMessageBox::No);
    EXPECT_EQ(programme.stock.nb_mesures, 69);
}

// A borehole name typed with characters that no file name holds: the replayed test is saved by
// the period and by "Stop + save" in the working folder, under a name every system accepts; the
// header keeps the name as typed and Label22 shows the file's name.
// The text of the box "rapport" opened, which is closed.
QString boite_rapport(QWidget* fenetre) {
    auto* boite = fenetre->findChild<QMessageBox*>(QStringLiteral("boite_rapport"));
    if (!boite) return QStringLiteral("<pas de boîte>");
    const QString texte = boite->text();
    delete boite;
    return texte;
}

TEST_F(Ouverture, NomTapeAvecDesCaracteresInterditsEnregistreDansLeDossierDeTravail) {
    programme.reglages.save_sans_confirmation = true;
    struct Cas {
        QString tape;
        bool date_heure;
        QString nom; // in the file's name, after the date when there is one
    };
    const Cas cas[] = {
        {QStringLiteral("Forage F1/F2"), true, QStringLiteral("Forage F1-F2")},
        {QStringLiteral("P1:P2\\P3"), true, QStringLiteral("P1-P2-P3")},
        {QStringLiteral("../x"), false, QStringLiteral("---x")},
        {QStringLiteral(".."), false, QStringLiteral("--")},
        {QStringLiteral("/tmp/x"), false, QStringLiteral("-tmp-x")},
        {QStringLiteral("F3."), false, QStringLiteral("F3.")},
        {QStringLiteral("Forêt d'Orléans"), false, QStringLiteral("Forêt d'Orléans")},
    };
    // Nothing saved yet: "rapport" asks for a save first.
    form1->Button_rapport->click();
    EXPECT_TRUE(boite_rapport(form1.get()).contains(QStringLiteral("Enregistrez d'abord")));
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.tape.toStdString());
        QTemporaryDir racine;
        const QString travail = QDir(racine.path()).filePath(QStringLiteral("travail"));
        ASSERT_TRUE(QDir().mkdir(travail));
        programme.reglages.repertoire_travail = avec_antislash(travail);
        // Each case a test of its own: a replay as long as the saved one counts as saved.
        programme.enregistrement = TEtat_enregistrement();
        form1->Edit_Prefixe->clear();
        // Typed key by key; keyClicks knows no key for 'ê'.
        for (const QChar lettre : c.tape)
            QTest::sendKeyEvent(QTest::Click, form1->Edit_Prefixe, Qt::Key_unknown, QString(lettre),
                                Qt::NoModifier);
        ASSERT_EQ(form1->Edit_Prefixe->text(), c.tape);
        form1->CheckBox_date_heure->setChecked(c.date_heure);

        ouvre(2, chemin("auto.txt"), QMessageBox::No);
        ASSERT_EQ(programme.stock.nb_mesures, 5);
        ASSERT_FALSE(programme.lignes.principales.isEmpty());
        EXPECT_TRUE(programme.lignes.principales[0].startsWith(vers_1252(c.tape) + "-heure-"))
            << programme.lignes.principales[0].constData();
        const QString fin = c.nom + QStringLiteral(" 5_enreg_4µS.txt");
        const auto nom_attendu = [&](const QString& nom) {
            if (!c.date_heure) return nom == fin;
            return date_heure_de_nom.match(nom.left(19)).hasMatch() &&
                   nom.mid(19) == QLatin1Char(' ') + fin;
        };

        // A failed save would wait for its message box: closed and told instead.
        QString message;
        QTimer veille;
        QObject::connect(&veille, &QTimer::timeout, [&] {
            if (auto* m = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                message += m->text();
                m->reject();
            }
        });
        veille.start(20);
        form1->Button_stop->click();
        veille.stop();
        EXPECT_TRUE(message.isEmpty()) << message.toStdString();
        EXPECT_TRUE(form1->Label_echec_sauvegarde->isHidden())
            << form1->Label_echec_sauvegarde->text().toStdString();
        const QStringList liste = QDir(travail).entryList({QStringLiteral("*µS.txt")});
        ASSERT_EQ(liste.size(), 1);
        EXPECT_TRUE(nom_attendu(liste[0])) << liste[0].toStdString();
        EXPECT_EQ(form1->Label22->text(), liste[0]);
        EXPECT_TRUE(QFile::exists(chemin_fichier_bilan(QDir(travail).filePath(liste[0]))));
        // The field report beside it, under the same accepted name.
        const QString pdf = chemin_rapport_pdf(QDir(travail).filePath(liste[0]));
        EXPECT_TRUE(lit_fichier(pdf).startsWith("%PDF-"));
        // "rapport" writes it again on demand and says where.
        ASSERT_TRUE(QFile::remove(pdf));
        form1->Button_rapport->click();
        EXPECT_TRUE(lit_fichier(pdf).startsWith("%PDF-"));
        EXPECT_TRUE(boite_rapport(form1.get()).contains(QDir::toNativeSeparators(pdf)));
        const QByteArray contenu = lit_fichier(QDir(travail).filePath(liste[0]));
        EXPECT_TRUE(contenu.startsWith(vers_1252(c.tape) + "-heure-"))
            << contenu.left(80).constData();
        EXPECT_EQ(contenu.count("\r\n"), 6);

        // The same lines counted as unsaved again, saved by the period into its subfolder.
        programme.enregistrement.nb_enreg_sauves = 0;
        form1->Timer1Timer();
        const QDir dossier_auto(QDir(travail).filePath(QStringLiteral("sauvegarde_auto")));
        const QStringList periodiques = dossier_auto.entryList({QStringLiteral("*µS.txt")});
        ASSERT_EQ(periodiques.size(), 1) << form1->Label_echec_sauvegarde->text().toStdString();
        EXPECT_TRUE(nom_attendu(periodiques[0])) << periodiques[0].toStdString();
        EXPECT_TRUE(lit_fichier(dossier_auto.filePath(periodiques[0]))
                        .startsWith(vers_1252(c.tape) + "-heure-"));
        // Nothing beside the working folder.
        EXPECT_EQ(QDir(racine.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("travail")});
    }
}

TEST_F(Ouverture, FichierIllisibleOuMalForme) {
    ouvre(1, chemin("essai.txt"), QMessageBox::No);
    ASSERT_EQ(programme.stock.nb_mesures, 69);
    QList<QByteArray> mauvais = enregistrement;
    mauvais[7] = "01/05/2024 14:01:07\t7\t04:19:39\t\t1,2,3\t22,9";
    ASSERT_TRUE(ecrit_fichier(chemin("mauvais.txt"), mauvais.join("\r\n")));
    struct Cas {
        const char* fichier;
        QString message;
    } cas[] = {
        {"mauvais.txt", QStringLiteral("Fichier <mauvais.txt> : ligne 8 : '1,2,3' n'est pas une "
                                       "valeur en virgule flottante correcte\n\nrien n'a été "
                                       "chargé.")},
        {"absent.txt", QStringLiteral("Impossible d'ouvrir le fichier ") + chemin("absent.txt")},
    };
    for (const Cas& c : cas) {
        Locale_temporaire regional(QStringLiteral("fr_FR"));
        EXPECT_EQ(ouvre(1, chemin(c.fichier), QMessageBox::Ok), c.message);
        // The earlier file stays whole.
        EXPECT_EQ(programme.stock.nb_mesures, 69);
        EXPECT_EQ(programme.lignes.principales, enregistrement);
    }
}

// A long file is loaded on the event loop's turns: the window answers meanwhile but holds back
// the operator's clicks, Start and open wait; "Annuler" abandons it and the program keeps what
// it held.
TEST_F(Ouverture, ChargementLongAbandonneSansRienChanger) {
    ouvre(1, chemin("essai.txt"), QMessageBox::No);
    ASSERT_EQ(programme.stock.nb_mesures, 69);
    QByteArray gros = enregistrement[0] + "\r\n";
    for (int n = 1; n <= 300000; ++n)
        gros += "01/05/2024 14:" + QByteArray::number(n / 60 % 60).rightJustified(2, '0') + ':' +
                QByteArray::number(n % 60).rightJustified(2, '0') + '\t' + QByteArray::number(n) +
                "\t04:19:39\t\t " + QByteArray::number(600 + n % 7) + ",000\t22,9\r\n";
    ASSERT_TRUE(ecrit_fichier(chemin("gros.txt"), gros));

    fichier_choisi = chemin("gros.txt");
    QString boites;
    QTimer reponses;
    QObject::connect(&reponses, &QTimer::timeout, [&] {
        QWidget* boite = QApplication::activeModalWidget();
        if (auto* q = qobject_cast<TQuestion_3_boutons*>(boite)) q->bouton(1)->click();
        if (auto* m = qobject_cast<QMessageBox*>(boite)) {
            boites += m->text();
            m->reject();
        }
    });
    reponses.start(10);
    form1->Button_open_file->click();
    reponses.stop();
    ASSERT_TRUE(form1->chargement_en_cours());
    EXPECT_FALSE(form1->Button_START->isEnabled());
    EXPECT_FALSE(form1->Button_open_file->isEnabled());
    auto* progression = form1->findChild<QProgressDialog*>(QStringLiteral("progression_ouverture"));
    ASSERT_NE(progression, nullptr);
    EXPECT_FALSE(progression->isModal());
    EXPECT_EQ(progression->labelText(), QStringLiteral("Lecture de gros.txt"));
    // Shown at once rather than after a second.
    progression->setMinimumDuration(0);

    // Once the rows are being loaded: a click on the window changes nothing, then "Annuler".
    bool vu_pendant_le_chargement = false;
    const bool demo = form1->CheckBox_demo->isChecked();
    QTimer annule;
    QObject::connect(&annule, &QTimer::timeout, [&] {
        if (!form1->chargement_en_cours() || !progression->isVisible() ||
            progression->value() <= 1000)
            return;
        annule.stop();
        vu_pendant_le_chargement = true;
        QTest::mouseClick(form1->CheckBox_demo, Qt::LeftButton);
        auto* annuler = progression->findChild<QPushButton*>();
        ASSERT_NE(annuler, nullptr);
        EXPECT_EQ(annuler->text(), QStringLiteral("Annuler"));
        annuler->click();
    });
    annule.start(5);
    reponses.start(10);
    ASSERT_TRUE(attend_fin_chargement(*form1));
    reponses.stop();
    annule.stop();
    EXPECT_TRUE(vu_pendant_le_chargement);
    EXPECT_EQ(form1->CheckBox_demo->isChecked(), demo);
    EXPECT_TRUE(boites.isEmpty()) << boites.toStdString();
    EXPECT_EQ(form1->findChild<QProgressDialog*>(QStringLiteral("progression_ouverture")), nullptr);
    // Nothing of the program changed.
    EXPECT_EQ(programme.stock.nb_mesures, 69);
    EXPECT_EQ(programme.lignes.principales, enregistrement);
    EXPECT_EQ(form1->Label_n->text(), QStringLiteral("69"));
    EXPECT_EQ(form1->Label22->palette().color(QPalette::WindowText),
              form1->Label19->palette().color(QPalette::WindowText));
    EXPECT_TRUE(form1->Button_START->isEnabled());
    EXPECT_EQ(form1->Button_START->text(), QStringLiteral("Continue"));
    EXPECT_TRUE(form1->Button_open_file->isEnabled());
    // The window opens files again.
    ouvre(1, chemin("essai.txt"), QMessageBox::No);
    EXPECT_EQ(programme.stock.nb_mesures, 69);
}

TEST_F(Ouverture, FichierDeposeSurLaFenetre) {
    QMimeData donnees;
    donnees.setUrls({QUrl::fromLocalFile(chemin("essai.txt"))});
    QDragEnterEvent entree(QPoint(10, 10), Qt::CopyAction, &donnees, Qt::LeftButton,
                           Qt::NoModifier);
    QApplication::sendEvent(form1.get(), &entree);
    EXPECT_TRUE(entree.isAccepted());
    QDropEvent depot(QPointF(10, 10), Qt::CopyAction, &donnees, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form1.get(), &depot);
    QElapsedTimer chrono;
    chrono.start();
    while (programme.stock.nb_mesures == 0 && chrono.elapsed() < 5000)
        QApplication::processEvents();
    EXPECT_EQ(programme.stock.nb_mesures, 69);
    EXPECT_EQ(form1->Button_START->text(), QStringLiteral("Continue"));
}

} // namespace
