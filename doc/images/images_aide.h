// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The pictures of the operator's guide, as genere_images_aide writes them, and the size each
// must have (pixels): a picture outside its range was cut or drawn wrong.
struct TImage_aide {
    const char* nom;
    int largeur_min, largeur_max, hauteur_min, hauteur_max;
};

inline constexpr TImage_aide images_aide[] = {
    {"principale_repos.png", 1400, 1420, 350, 350},
    {"cadre_orange.png", 1000, 1420, 80, 300},
    {"panneau_dossiers.png", 400, 800, 500, 800},
    {"parametres.png", 1400, 1600, 700, 800},
    {"parametres_reglages.png", 800, 1000, 400, 550},
    {"ligne_de_base.png", 1400, 1420, 318, 318},
    {"ouverture_genre.png", 500, 1000, 100, 300},
    {"tracage.png", 1400, 1420, 768, 768},
    {"resultats.png", 1000, 1420, 80, 200},
    {"fin_enregistrement.png", 1000, 1420, 250, 450},
    {"graphiques.png", 1366, 1366, 768, 768},
    {"courbe_resultats.png", 1200, 1200, 620, 620},
    {"multimetre_WTW3430.png", 1200, 1200, 300, 700},
    {"multimetre_WTW3430-CSV.png", 1200, 1200, 300, 700},
    {"multimetre_WTW340i.png", 1200, 1200, 300, 700},
    {"multimetre_WTW3430-3sondes.png", 1200, 1200, 300, 700},
#ifdef PROBELOG_AVEC_QTPDF
    {"rapport_page1.png", 900, 900, 1200, 1300},
#endif
};
