// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/graphes_sans_fenetre.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QPixmap>
#include <QSaveFile>

#include "graphes/fenetre_graphes.h"
#include "trace/paquets_graphes.h"

namespace {

// Rebuilds the chart points from the whole store with the chosen point count and calculation, then
// writes them as text; on failure the message names the file and the QSaveFile error.
bool ecrit_points(const TProgramme& programme, const TOptions& options, QString& erreur) {
    // Opening the window rebuilds the charts from the whole store with its options.
    TPoints_graphes graphes;
    graphes.choisit_points(options.choix_points_graphe);
    graphes.calcul = static_cast<TCalcul_paquet>(options.calcul_graphe);
    graphes.reconstruit(programme.stock);
    QSaveFile fichier(options.graphes_points);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves an earlier file of that name as it was.
    if (fichier.open(QIODevice::WriteOnly)) {
        fichier.write(texte_points_graphes(graphes, programme.stock));
        if (fichier.commit()) return true;
    }
    erreur = QStringLiteral("impossible d'écrire le fichier %1 : %2")
                 .arg(options.graphes_points, fichier.errorString());
    return false;
}

// Builds the charts window off screen, sets it up as the options ask through its own controls, and
// grabs what it draws into a PNG file.
bool ecrit_image(TProgramme& programme, const TOptions& options, QString& erreur) {
    TForm3 fenetre(programme);
    fenetre.setAttribute(Qt::WA_DontShowOnScreen);
    // Without --taille the window keeps the size it gives itself.
    if (options.taille_donnee) fenetre.resize(options.largeur_image, options.hauteur_image);
    fenetre.CheckBox_options->setChecked(true);
    // The indices are those analyse_options stored from the --points-par-graphe and --calcul
    // lists, so each list's order has to match the order of the window's elements.
    fenetre.element_points(options.choix_points_graphe)->click();
    fenetre.element_calcul(options.calcul_graphe)->click();
    fenetre.show();
    fenetre.affiche_maintenant();
    // The charts lay their axes out on the layout requests they post.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::sendPostedEvents();
    // grab renders the widget even though WA_DontShowOnScreen keeps it off the display.
    const QPixmap image = fenetre.grab();
    if (image.save(options.image_graphes, "PNG")) return true;
    erreur = QStringLiteral("impossible d'écrire l'image %1").arg(options.image_graphes);
    return false;
}

} // namespace

bool ecrit_graphes_fin_execution(TProgramme& programme, const TOptions& options, QString& erreur) {
    // An empty name means the output was not asked for; the points come before the image, and the
    // first failure returns with its message in erreur, skipping the image.
    if (!options.graphes_points.isEmpty() && !ecrit_points(programme, options, erreur))
        return false;
    if (!options.image_graphes.isEmpty() && !ecrit_image(programme, options, erreur)) return false;
    return true;
}
