// SPDX-License-Identifier: GPL-3.0-or-later
// Prints a digest of the windows' pictures in a few fixed states (at rest, a record file opened,
// the parameters window, the four-chart window), drawn offscreen at 1366 x 768: a change of the
// program's structure that must not change what the operator sees prints the same lines.
//   QT_QPA_PLATFORM=offscreen empreintes_ecrans
#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include "app/fenetre_principale.h"
#include "app/question_3_boutons.h"
#include "attente_chargement.h"
#include "graphes/fenetre_graphes.h"
#include "parametres/fenetre/fenetre_parametres.h"
#include "programme_demo.h"
#include "util/ecriture_sure.h"

namespace {
void empreinte(QWidget* fenetre, const char* nom) {
    const QImage image = fenetre->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(
        QByteArrayView(reinterpret_cast<const char*>(image.constBits()), image.sizeInBytes()));
    QTextStream(stdout) << h.result().toHex() << ' ' << nom << '\n';
    // EMPREINTES_IMAGES=FOLDER keeps the pictures, to see what changed.
    const QString dossier = qEnvironmentVariable("EMPREINTES_IMAGES");
    if (!dossier.isEmpty()) image.save(dossier + QLatin1Char('/') + QLatin1String(nom) + ".png");
}
} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QTemporaryDir reglages, travail;
    // The folder panel lists the current folder: one that holds nothing but the test's file.
    QDir::setCurrent(travail.path());
    TProgramme programme;
    prepare_demo_rapide(programme, reglages.path(), travail.path());
    programme.reglages.mode_demo = false;
    programme.reglages.nom_blocnote = "";
    enregistre_tableau(programme.tableau, chemin_fichier_tableau(programme), {});
    TForm1 form1(programme);
    TForm2 form2(programme, form1.liens_parametres());
    TForm3 form3(programme, &form1);
    form1.fin_programme = [](int) {};
    form1.ouverture_fichier = [](const QString&) {};
    form1.relie_fenetres(&form2, &form3);
    form1.applique_reglages();
    form1.actualise_affichage_multimetre();
    form1.resize(1366, 768);
    form1.show();
    empreinte(&form1, "principale_au_repos");
    form2.resize(1366, 768);
    empreinte(&form2, "parametres_au_repos");
    form3.resize(1366, 768);
    empreinte(&form3, "graphes_au_repos");

    QByteArray texte = "Forage-2-heure-WTW3430\tn\theure\theure-tra\xE7"
                       "age\tconductivit\xE9[\xB5S/cm]\ttemp\xE9rature\r\n";
    for (int n = 1; n <= 300; ++n)
        texte += "01/05/2024 14:" + QByteArray::number(10 + n / 60) + ':' +
                 QByteArray::number(n % 60) + '\t' + QByteArray::number(n) + "\t04:19:39\t\t " +
                 QByteArray::number(600 + (n > 100 && n < 200 ? (n - 100) * 3 : 0)) +
                 ",000\t22,9\r\n";
    const QString chemin = travail.filePath(QStringLiteral("essai.txt"));
    ecrit_fichier_entier(chemin, 1, [&texte](qsizetype) { return QByteArrayView(texte); });
    form1.choix_fichier = [&chemin](const QString&, const QString&) { return chemin; };
    QTimer reponses;
    QObject::connect(&reponses, &QTimer::timeout, [] {
        QWidget* boite = QApplication::activeModalWidget();
        if (auto* q = qobject_cast<TQuestion_3_boutons*>(boite))
            q->bouton(1)->click();
        else if (auto* m = qobject_cast<QMessageBox*>(boite)) {
            QTextStream(stderr) << m->text() << '\n';
            if (QAbstractButton* non = m->button(QMessageBox::No))
                non->click();
            else
                m->accept();
        }
    });
    reponses.start(10);
    form1.Button_open_file->click();
    attend_fin_chargement(form1);
    reponses.stop();
    empreinte(&form1, "principale_fichier_ouvert");
    empreinte(&form3, "graphes_fichier_ouvert");
    return 0;
}
