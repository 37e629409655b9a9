// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the pictures of the operator's guide from the program's own windows, started offscreen
// with known settings: the main window at rest, during the baseline, with a traced test and its
// results, the parameters window, the folder panel, the four-chart window, the first page of the
// field report, the orange frame of a decoding that finds nothing, the output of each instrument
// of the example table with the fields its row picks, and a curve with its results marked.
// Usage: QT_QPA_PLATFORM=offscreen genere_images_aide DOSSIER probelog.ini0
#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTextStream>
#include <QTimer>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "acquisition/bilan.h"
#include "acquisition/diagnostic_decodage.h"
#include "acquisition/journal_acquisition.h"
#include "app/execution_sans_fenetre.h"
#include "app/fenetre_principale.h"
#include "app/options.h"
#include "app/question_3_boutons.h"
#include "attente_chargement.h"
#include "dessins.h"
#include "graphes/fenetre_graphes.h"
#include "images_aide.h"
#include "parametres/fenetre/fenetre_parametres.h"
#include "parametres/fichiers_parametres.h"
#include "programme_demo.h"
#include "reperes.h"
#include "trace/rapport_pdf.h"
#include "util/cp1252.h"
#include "util/ecriture_sure.h"
#include "util/regional.h"

#ifdef PROBELOG_AVEC_QTPDF
#include <QPdfDocument>
#endif
#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

// A logger's export of a tracer test, 10 s a reading: 10 minutes of baseline at about
// 412 µS/cm, the salt injected after reading 60, a cloud whose peak passes some 15 minutes
// later, a baseline that ends 2 µS/cm higher. The small wobble is fixed: the pictures are the
// same at every build.
QByteArray export_enregistreur(int nb_lectures) {
    QByteArray texte = "Date/heure;Conductivit\xC3\xA9 (\xC2\xB5S/cm);Temp\xC3\xA9rature "
                       "(\xC2\xB0"
                       "C)\r\n";
    const QDateTime debut(QDate(2024, 5, 14), QTime(10, 20, 0));
    for (int i = 0; i < nb_lectures; ++i) {
        const double minutes = (i - 60) / 6.0; // after t0
        double c = 412.0 + 0.6 * std::sin(i * 1.7) + 0.3 * std::cos(i * 0.61);
        if (minutes > 0) {
            c += 260.0 * std::exp(-(minutes - 15) * (minutes - 15) / (8 * minutes + 20));
            c += 2.0 * std::min(1.0, minutes / 40);
        }
        const double t = 11.4 + 0.002 * i;
        texte += debut.addSecs(10 * i).toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")).toLatin1() +
                 ';' + QByteArray::number(c, 'f', 1).replace('.', ',') + ';' +
                 QByteArray::number(t, 'f', 2).replace('.', ',') + "\r\n";
    }
    return texte;
}

void ecrit(const QString& chemin, const QByteArray& texte) {
    const QString erreur =
        ecrit_fichier_entier(chemin, 1, [&texte](qsizetype) { return QByteArrayView(texte); });
    if (!erreur.isEmpty()) throw std::runtime_error(erreur.toStdString());
}

// While it lives, the standard output goes nowhere: the runner's lines (those of its summary
// file) stay out of the build's log.
class TSortie_muette {
public:
    TSortie_muette() {
#ifdef Q_OS_UNIX
        std::fflush(stdout);
        sauvee = ::dup(1);
        const int nulle = ::open("/dev/null", O_WRONLY);
        if (nulle >= 0) {
            ::dup2(nulle, 1);
            ::close(nulle);
        }
#endif
    }
    ~TSortie_muette() {
#ifdef Q_OS_UNIX
        std::fflush(stdout);
        if (sauvee >= 0) {
            ::dup2(sauvee, 1);
            ::close(sauvee);
        }
#endif
    }
    TSortie_muette(const TSortie_muette&) = delete;
    TSortie_muette& operator=(const TSortie_muette&) = delete;

private:
    int sauvee = -1;
};

// The command-line runner of the program, as `probelog --sans-fenetre ...` runs it.
void execute(const QString& reglages, QStringList arguments) {
    arguments.prepend(QStringLiteral("--reglages"));
    arguments.insert(1, reglages);
    arguments.prepend(QStringLiteral("--sans-fenetre"));
    arguments.prepend(QStringLiteral("probelog"));
    const TOptions options = analyse_options(arguments);
    if (!options.erreur.isEmpty()) throw std::runtime_error(options.erreur.toStdString());
    TProgramme programme;
    programme.dossier_reglages = reglages;
    programme.journal = std::make_shared<TJournal_acquisition>();
    int resultat = 0;
    {
        const TSortie_muette muette;
        resultat = execute_sans_fenetre(programme, options);
    }
    if (resultat != 0)
        throw std::runtime_error(
            QStringLiteral("échec de : %1").arg(arguments.join(QLatin1Char(' '))).toStdString());
}

// The three windows of the program on a settings folder of their own, the example instrument
// active, files going to `travail`.
struct TFenetres {
    TProgramme programme;
    std::unique_ptr<TForm1> form1;
    std::unique_ptr<TForm2> form2;
    std::unique_ptr<TForm3> form3;

    TFenetres(const QString& reglages, const QString& travail, const QString& tableau_exemple) {
        prepare_demo_rapide(programme, reglages, travail);
        // The example table shipped with the program, its first instrument active.
        if (charge_tableau(programme.tableau, tableau_exemple, {}, {}) != TChargement::charge)
            throw std::runtime_error("tableau d'exemple illisible");
        programme.tableau.actualise_multimetre(programme.multimetre_actif);
        programme.config_com = programme.tableau.compose_config_com();
        // The settings of a field laptop rather than those of a first start.
        programme.reglages.prefixe = "Forage1";
        programme.reglages.nom_multimetre = "WTW3430";
        programme.reglages.start_inject = vers_1252(QStringLiteral("traçage => t0"));
        programme.reglages.facteur = "1.02";
        programme.reglages.mode_demo = false;
        programme.reglages.nom_blocnote = "";
        programme.reglages.souris = 0;
        programme.reglages.masse_sel = "2000";
        programme.reglages.distance = "150";
        programme.journal = std::make_shared<TJournal_acquisition>();
        // The table and settings files are there first: without them the parameters window
        // asks about them and reads its defaults.
        enregistre_tableau(programme.tableau, chemin_fichier_tableau(programme), {});
        enregistre_parametres(programme);
        form1 = std::make_unique<TForm1>(programme);
        form2 = std::make_unique<TForm2>(programme, form1->liens_parametres());
        form3 = std::make_unique<TForm3>(programme, form1.get());
        form1->fin_programme = [](int) {};
        form1->ouverture_fichier = [](const QString&) {};
        form1->relie_fenetres(form2.get(), form3.get());
        form1->applique_reglages();
        form1->actualise_affichage_multimetre();
        form1->show();
        // The first activation: it fits the window to the screen and opens the folder panel,
        // which is closed again; the window then takes the size of a field laptop's screen.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        if (form1->choix_repertoire_en_cours()) form1->SpeedButton_annuler_repertoireClick();
        form1->resize(1366, 768);
        QApplication::processEvents();
    }

    // "open", a ProbeLOG file chosen by path (the question of its kind is answered by
    // repond_aux_questions).
    void ouvre(const QString& chemin) {
        form1->choix_fichier = [chemin](const QString&, const QString&) { return chemin; };
        form1->Button_open_file->click();
        attend_fin_chargement(*form1);
    }
};

// The picture of the next question of three buttons, taken before it is answered.
QImage* question_a_dessiner = nullptr;

// The questions the windows ask on the way are answered as an operator would: the first
// button of a three-button question (a ProbeLOG file), "No" to a yes-or-no question, "OK"
// otherwise. Their texts go to the error output, for whoever reads the build's log.
void repond_aux_questions() {
    QWidget* boite = QApplication::activeModalWidget();
    if (auto* q = qobject_cast<TQuestion_3_boutons*>(boite)) {
        if (question_a_dessiner) {
            *question_a_dessiner = capture(q);
            question_a_dessiner = nullptr;
        }
        q->bouton(1)->click();
    } else if (auto* m = qobject_cast<QMessageBox*>(boite)) {
        QTextStream(stderr) << "genere_images_aide : question « " << m->text() << " »\n";
        if (QAbstractButton* non = m->button(QMessageBox::No))
            non->click();
        else
            m->accept();
    }
}

void genere(const QString& sortie, const QString& tableau_exemple) {
    // Fixed names in the temporary folder (the build gives the program a fresh one): the
    // working folder shows as it is in the pictures.
    const QDir temporaire(QDir::tempPath());
    const QString dossier_reglages = temporaire.filePath(QStringLiteral("Probelog/reglages"));
    const QString dossier_reglages_essai =
        temporaire.filePath(QStringLiteral("Probelog/reglages_essai"));
    const QString travail = temporaire.filePath(QStringLiteral("Terrain/Essais"));
    const QDir racine(temporaire.filePath(QStringLiteral("Terrain/exports")));
    for (const QString& d : {dossier_reglages, dossier_reglages_essai, travail, racine.path()})
        if (!QDir().mkpath(d)) throw std::runtime_error("pas de dossier temporaire");

    // The test: a logger's export opened as a test by the runner, t0 marked after reading 60,
    // saved with its summary and its field report; its first 60 readings alone are the baseline.
    // The logger's name in the files' header becomes the instrument's the guide follows.
    racine.mkpath(QStringLiteral("base"));
    const QString csv = racine.filePath(QStringLiteral("Forage1.csv"));
    const QString csv_base = racine.filePath(QStringLiteral("base/Forage1.csv"));
    const QString essai =
        QDir(travail).filePath(QStringLiteral("2024-05-14 11H50'00 Forage1 600_enreg_266µS.txt"));
    const QString base = racine.filePath(QStringLiteral("base/Forage1 60_enreg_1µS.txt"));
    const QString rapport = chemin_rapport_pdf(essai);
    ecrit(csv, export_enregistreur(600));
    ecrit(csv_base, export_enregistreur(60));
    execute(dossier_reglages_essai,
            {QStringLiteral("--importer"), csv, QStringLiteral("--t0"), QStringLiteral("60"),
             QStringLiteral("--masse"), QStringLiteral("2000"), QStringLiteral("--distance"),
             QStringLiteral("150"), QStringLiteral("--sortie"), essai, QStringLiteral("--rapport"),
             rapport});
    execute(dossier_reglages_essai,
            {QStringLiteral("--importer"), csv_base, QStringLiteral("--sortie"), base});
    for (const QString& chemin : {essai, base}) {
        QFile f(chemin);
        if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("essai illisible");
        QByteArray texte = f.readAll();
        f.close();
        const qsizetype fin_entete = texte.indexOf('\t');
        texte.replace(0, fin_entete, "Forage1-heure-WTW3430");
        ecrit(chemin, texte);
    }

    TFenetres f(dossier_reglages, travail, tableau_exemple);
    TForm1& form1 = *f.form1;
    // Margins of the pictures where the discs of the left column's buttons go.
    const QMargins marge_gauche(44, 0, 0, 0);

    // 1. At rest.
    enregistre_png(image_annotee(&form1,
                                 {{"Button_parametres", 1, 'g', 26},
                                  {"CheckBox_demo", 2, 'd', 26},
                                  {"Button_test_com", 3, 'g', 26},
                                  {"Button_START", 4, 'g', 26},
                                  {"Button_stop", 5, 'g', 26},
                                  {"Button_exit_", 6, 'g', 26},
                                  {"Button_open_file", 7, 'd', 26},
                                  {"Edit_repertoire", 8, 'b', 40},
                                  {"SpeedButton_choix_rep", 9, 'b', 40},
                                  {"Edit_Prefixe", 10, 'b', 40},
                                  {"Button_aide", 11, 'g', 26},
                                  {"Button1", 12, 'g', 26},
                                  {"Button_rapport", 13, 'b', 24}},
                                 QRect(0, 0, 1366, 350), marge_gauche),
                   sortie, QStringLiteral("principale_repos.png"));

    // 2. The orange frame: lines come, none holds the row's marker.
    {
        TDiagnostic_decodage diagnostic;
        QDateTime maintenant(QDate(2024, 5, 14), QTime(10, 20, 0));
        for (int i = 0; i < 40; ++i)
            diagnostic.ligne_recue(QStringLiteral("LF %1 \u00B5S/cm 22.9 \u00B0C").arg(412 + i % 3),
                                   f.programme.multimetre_actif, maintenant.addSecs(i),
                                   form1.rapport());
        enregistre_png(image_annotee(&form1, {{"Label_diagnostic", 1, 'g', 26}},
                                     cadre_controles(&form1, {"Label_diagnostic"}, 16),
                                     marge_gauche),
                       sortie, QStringLiteral("cadre_orange.png"));
        diagnostic.note(TDiagnostic_decodage::TIssue::point, {}, f.programme.multimetre_actif,
                        maintenant, form1.rapport());
    }

    // 3. The folder panel.
    form1.ouvre_panneau_repertoire();
    QApplication::processEvents();
    enregistre_png(image_annotee(&form1,
                                 {{"DriveComboBox1", 1, 'g', 26},
                                  {"DirectoryListBox1", 2, 'g', 26},
                                  {"FileListBox1", 3, 'g', 26},
                                  {"Panel_rep_desktop", 4, 'h', 24},
                                  {"SpeedButton_valider_repertoire", 5, 'b', 26},
                                  {"SpeedButton_annuler_repertoire", 6, 'b', 26},
                                  {"SpeedButton_panel_dir_close", 7, 'd', 26}},
                                 cadre_controles(&form1, {"Panel_dir", "Edit_repertoire"}, 8),
                                 QMargins(44, 0, 44, 30)),
                   sortie, QStringLiteral("panneau_dossiers.png"));
    form1.SpeedButton_annuler_repertoireClick();

    // 4. The parameters window.
    f.form2->show();
    QApplication::processEvents();
    enregistre_png(image_annotee(f.form2.get(),
                                 {{"Button1", 1, 'g', 26},
                                  {"Memo1", 2, 'g', 26},
                                  {"GroupBox_lectureRS232", 3, 'g', 26},
                                  {"CheckBox_demo", 4, 'h', 20},
                                  {"Edit_start_inject", 5, 'g', 24},
                                  {"Edit_facteur", 6, 'd', 30},
                                  {"Edit_masse_sel", 7, 'd', 26},
                                  {"Edit_facteur_k", 8, 'b', 22},
                                  {"Panel_3sondes", 9, 'd', 24},
                                  {"Button_exemple", 10, 'h', 24},
                                  {"Panel_aide", 11, 'g', 26},
                                  {"stringgrid1", 12, 'g', 26}},
                                 {}, marge_gauche),
                   sortie, QStringLiteral("parametres.png"));
    // Its settings larger: the part above the table.
    enregistre_png(
        image_annotee(
            f.form2.get(),
            {{"Button1", 1, 'g', 26},
             {"Memo1", 2, 'g', 26},
             {"GroupBox_lectureRS232", 3, 'g', 26},
             {"CheckBox_demo", 4, 'h', 20},
             {"Edit_start_inject", 5, 'g', 24},
             {"Edit_facteur", 6, 'd', 30},
             {"Edit_masse_sel", 7, 'd', 26},
             {"Edit_facteur_k", 8, 'b', 22},
             {"Button_exemple", 10, 'h', 24}},
            cadre_controles(f.form2.get(),
                            {"Button1", "Edit_facteur_k", "Button_exemple", "Edit_sos_mn"}, 12),
            QMargins(44, 0, 20, 0)),
        sortie, QStringLiteral("parametres_reglages.png"));
    f.form2->hide();

    // 5. The traced test, opened again: the question of the kind of file, then its curve and
    // results.
    QImage question;
    question_a_dessiner = &question;
    f.ouvre(essai);
    if (question.isNull())
        throw std::runtime_error("la question du genre de fichier n'est pas venue");
    enregistre_png(question, sortie, QStringLiteral("ouverture_genre.png"));
    enregistre_png(image_annotee(&form1,
                                 {{"Label_tracage", 1, 'g', 30},
                                  {"Label_zero", 2, 'g', 26},
                                  {"Label_hauteur", 3, 'b', 44},
                                  {"Label_bilan", 4, 'd', 26},
                                  {"Label_n", 5, 'd', 28},
                                  {"ImageA", 6, 'i', 120}},
                                 {}, marge_gauche),
                   sortie, QStringLiteral("tracage.png"));
    enregistre_png(
        image_annotee(&form1,
                      {{"Label_zero", 1, 'g', 26},
                       {"Label_hauteur", 2, 'g', 26},
                       {"Label_bilan", 3, 'b', 24}},
                      cadre_controles(&form1, {"Label_zero", "Label_hauteur", "Label_bilan"}, 6),
                      QMargins(44, 0, 0, 40)),
        sortie, QStringLiteral("resultats.png"));
    enregistre_png(image_annotee(&form1,
                                 {{"Button_START", 1, 'g', 26},
                                  {"Button_stop", 2, 'g', 26},
                                  {"Button_open_file", 3, 'h', 20},
                                  {"Button_rapport", 4, 'b', 22},
                                  {"Label22", 5, 'b', 22}},
                                 cadre_controles(&form1, {"Button_parametres", "Label22"}, 6),
                                 QMargins(44, 0, 0, 36)),
                   sortie, QStringLiteral("fin_enregistrement.png"));

    // 6. The four charts of the opened test.
    f.form3->resize(1366, 768);
    f.form3->show();
    QApplication::processEvents();
    f.form3->dispose_graphes();
    QApplication::processEvents();
    enregistre_png(image_annotee(f.form3.get(), {{"Chart1", 1, 'i', 60},
                                                 {"Button2", 2, 'd', 24},
                                                 {"CheckBox_options", 3, 'd', 24}}),
                   sortie, QStringLiteral("graphiques.png"));
    f.form3->hide();

    // 7. The results drawn on the curve, from the program's own results of the test.
    enregistre_png(dessine_courbe_resultats(f.programme), sortie,
                   QStringLiteral("courbe_resultats.png"));

    // 8. Each instrument of the example table: its output and the fields its row picks.
    for (const TExemple_multimetre& e : exemples_multimetres())
        enregistre_png(dessine_sortie_multimetre(e), sortie,
                       QStringLiteral("multimetre_%1.png").arg(QString::fromLatin1(e.image)));

    // 9. The baseline, last (the window is left as during an acquisition): a test of 60
    // readings without t0, the t0 button offered as Start offers it.
    f.ouvre(base);
    form1._Button_go_tracage_Click_simule();
    TCommandes injection;
    injection.legende_go = depuis_1252(f.programme.reglages.start_inject);
    form1.rapport().montre(injection);
    form1.Button_START->setText(QStringLiteral("Restart(base)"));
    form1.Button_START->setEnabled(false);
    form1.Button_stop->setEnabled(true);
    enregistre_png(image_annotee(&form1,
                                 {{"Button_go", 1, 'g', 30},
                                  {"Label_mess", 2, 'd', 30},
                                  {"Label_n", 3, 'd', 28},
                                  {"Button_stop", 4, 'g', 26}},
                                 QRect(0, 0, 1366, 318), marge_gauche),
                   sortie, QStringLiteral("ligne_de_base.png"));

    // 10. The field report's first page.
#ifdef PROBELOG_AVEC_QTPDF
    QPdfDocument pdf;
    if (pdf.load(rapport) != QPdfDocument::Error::None || pdf.pageCount() < 1)
        throw std::runtime_error("rapport de terrain illisible");
    const QSizeF points = pdf.pagePointSize(0);
    const QSize taille(900, int(900 * points.height() / points.width()));
    QImage page(taille, QImage::Format_ARGB32);
    page = pdf.render(0, taille);
    QImage fond(taille, QImage::Format_RGB32);
    fond.fill(Qt::white);
    {
        QPainter p(&fond);
        p.drawImage(0, 0, page);
        p.setPen(QColor(150, 150, 150));
        p.drawRect(fond.rect().adjusted(0, 0, -1, -1));
    }
    enregistre_png(fond, sortie, QStringLiteral("rapport_page1.png"));
#endif
}

} // namespace

int main(int argc, char** argv) {
    // An offscreen screen of 1920 x 1080 (the parameters window fits itself to the screen; the
    // platform's own is 800 x 600), unless a platform is asked for by name.
    const QString ecran = QDir(QDir::tempPath()).filePath(QStringLiteral("ecran_aide.json"));
    if (qEnvironmentVariable("QT_QPA_PLATFORM") == QStringLiteral("offscreen")) {
        QFile configuration(ecran);
        if (configuration.open(QIODevice::WriteOnly))
            configuration.write("{\"screens\": [{\"name\": \"ecran\", \"x\": 0, \"y\": 0, "
                                "\"width\": 1920, \"height\": 1080, \"logicalDpi\": 96, "
                                "\"logicalBaseDpi\": 96, \"dpr\": 1}]}");
        configuration.close();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(ecran));
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Probelog"));
    std::setlocale(LC_NUMERIC, "C");
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 3) {
        QTextStream(stderr) << "usage : genere_images_aide DOSSIER probelog.ini0\n";
        return 2;
    }
    // French settings whatever the machine that builds: the dates and decimal signs of the
    // pictures are those of the guide's text.
    regional::initialise(QLocale(QStringLiteral("fr_FR")));
    QTimer reponses;
    QObject::connect(&reponses, &QTimer::timeout, &repond_aux_questions);
    reponses.start(10);
    try {
        genere(arguments[1], arguments[2]);
    } catch (const std::exception& e) {
        QTextStream(stderr) << "genere_images_aide : " << e.what() << "\n";
        return 1;
    }
    return 0;
}
