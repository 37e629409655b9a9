// SPDX-License-Identifier: GPL-3.0-or-later
// The main window under a real window manager: the program itself on an X server with openbox.

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QRect>
#include <QSize>
#include <QTemporaryDir>
#include <cstdlib>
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

// The window's place and size on the screen, as the X server has it.
QRect geometrie(const Ecran_x& ecran, qulonglong fenetre) {
    const QByteArray sortie = ecran.commande(QStringLiteral("xwininfo"),
                                             {QStringLiteral("-id"), QString::number(fenetre)});
    const auto valeur = [&](const char* cle) {
        const qsizetype i = sortie.indexOf(cle);
        if (i < 0) return -100000;
        const qsizetype fin = sortie.indexOf('\n', i);
        return sortie.mid(i + qstrlen(cle), fin - i - qstrlen(cle)).trimmed().toInt();
    };
    return QRect(valeur("Absolute upper-left X:"), valeur("Absolute upper-left Y:"),
                 valeur("Width:"), valeur("Height:"));
}

// The window as its first activation leaves it when not maximised: at least the screen's width
// less 300 pixels wide, centred across the screen, wholly on it.
bool placee(const Ecran_x& ecran, qulonglong fenetre, const QSize& taille_ecran) {
    const QRect cadre = geometrie(ecran, fenetre);
    return cadre.width() >= taille_ecran.width() - 300 &&
           std::abs(2 * cadre.x() + cadre.width() - taille_ecran.width()) <= 4 &&
           QRect(QPoint(0, 0), taille_ecran).contains(cadre);
}

// The settings line "maximised" of the last run decides how the window opens at the next, on a
// field laptop's screen as on a large one.
TEST(FenetreMaximale, SousUnVraiGestionnaireDeFenetres) {
    const struct {
        int largeur, hauteur;
        bool maximale;
    } cas[] = {{1366, 768, true},
               {1920, 1080, true},
               {1920, 1080, false},
               {1366, 768, false},
               {1280, 720, false}};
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
            // Once the first activation has placed the window, or maximised it by mistake.
            EXPECT_TRUE(Ecran_x::attend(
                [&] {
                    return est_maximale(ecran, fenetre) ||
                           placee(ecran, fenetre, {c.largeur, c.hauteur});
                },
                5000))
                << c.largeur << "x" << c.hauteur;
            EXPECT_FALSE(est_maximale(ecran, fenetre)) << c.largeur << "x" << c.hauteur;
        }
        // Wholly on the screen, whatever its size at the last run.
        const QRect cadre = geometrie(ecran, fenetre);
        EXPECT_TRUE(QRect(0, 0, c.largeur, c.hauteur).contains(cadre))
            << c.largeur << "x" << c.hauteur << " : " << cadre.x() << "," << cadre.y() << " "
            << cadre.width() << "x" << cadre.height();
        probelog.kill();
        probelog.waitForFinished(5000);
    }
}

} // namespace
