// The main window under a real window manager: the program itself on an X server with openbox.

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "acquisition/programme.h"
#include "ecran_x.h"
#include "outils_tests.h"
#include "parametres/fichiers_parametres.h"

namespace {

// The X window of the main window ("Probelog  4.11"), 0 while it has not appeared.
qulonglong fenetre_principale(const Ecran_x& ecran) {
    const QByteArray sortie = ecran.commande(
        QStringLiteral("xdotool"),
        {QStringLiteral("search"), QStringLiteral("--name"), QStringLiteral("^Probelog  4\\.11$")});
    return sortie.trimmed().split('\n').first().toULongLong();
}

bool est_maximale(const Ecran_x& ecran, qulonglong fenetre) {
    const QByteArray etat =
        ecran.commande(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(fenetre),
                                                 QStringLiteral("_NET_WM_STATE")});
    return etat.contains("_NET_WM_STATE_MAXIMIZED_HORZ") &&
           etat.contains("_NET_WM_STATE_MAXIMIZED_VERT");
}

// The settings line "maximised" of the last run decides how the window opens at the next, on a
// field laptop's screen as on a large one.
TEST(FenetreMaximale, SousUnVraiGestionnaireDeFenetres) {
    const struct {
        int largeur, hauteur;
        bool maximale;
    } cas[] = {{1366, 768, true}, {1920, 1080, true}, {1920, 1080, false}};
    for (const auto& c : cas) {
        Ecran_x ecran(c.largeur, c.hauteur);
        if (!ecran.manque.isEmpty())
            GTEST_SKIP() << "pas d'essai sous un gestionnaire de fenêtres : "
                         << ecran.manque.toStdString();
        QTemporaryDir reglages;
        TProgramme programme;
        programme.dossier_reglages = reglages.path();
        charge_parametres(programme);
        programme.reglages.fenetre_maximale = c.maximale;
        programme.reglages.repertoire_travail = reglages.path() + QDir::separator();
        programme.tableau.remplit_exemple();
        ASSERT_TRUE(enregistre_parametres(programme));
        ASSERT_EQ(enregistre_tableau(programme.tableau,
                                     QDir(reglages.path()).filePath(QStringLiteral("probelog.ini")),
                                     TDemande()),
                  TEnregistrement::enregistre);

        QProcess probelog;
        probelog.setProcessEnvironment(ecran.environnement());
        probelog.start(chemin_binaire(QStringLiteral("probelog")),
                       {QStringLiteral("--reglages"), reglages.path(), QStringLiteral("--locale"),
                        QStringLiteral("fr_FR")});
        qulonglong fenetre = 0;
        EXPECT_TRUE(Ecran_x::attend([&] { return (fenetre = fenetre_principale(ecran)) != 0; }))
            << "la fenêtre principale n'apparaît pas";
        if (c.maximale) {
            EXPECT_TRUE(Ecran_x::attend([&] { return est_maximale(ecran, fenetre); }, 5000))
                << c.largeur << "x" << c.hauteur;
        } else {
            // Time for a wrong maximisation to show.
            Ecran_x::attend([&] { return est_maximale(ecran, fenetre); }, 1500);
            EXPECT_FALSE(est_maximale(ecran, fenetre)) << c.largeur << "x" << c.hauteur;
        }
        probelog.kill();
        probelog.waitForFinished(5000);
    }
}

} // namespace
