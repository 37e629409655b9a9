// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "app/options.h"

namespace {
// Puts a program name first, as on a real command line, so each test lists only the options; the
// arguments are read as UTF-8 so accented values such as "médiane" reach the parser intact.
TOptions analyse(std::initializer_list<const char*> arguments) {
    QStringList liste{QStringLiteral("probelog")};
    for (const char* a : arguments)
        liste << QString::fromUtf8(a);
    return analyse_options(liste);
}
} // namespace

// Each accepted command line must leave `erreur` empty; the message is printed on failure so a
// wrongly refused combination shows why.
TEST(Options, LignesCorrectes) {
    const TOptions a = analyse({"--reglages", "/tmp/r", "--locale", "en_US"});
    EXPECT_TRUE(a.erreur.isEmpty()) << a.erreur.toStdString();
    EXPECT_EQ(a.dossier_reglages, QStringLiteral("/tmp/r"));
    EXPECT_EQ(a.locale, QStringLiteral("en_US"));
    EXPECT_FALSE(a.sans_fenetre);

    // "--taille 800x300" is split on the 'x' into a width of 800 and a height of 300.
    const TOptions b = analyse({"--sans-fenetre", "--demo", "400", "--t0", "100", "--sortie",
                                "x.txt", "--image", "c.png", "--taille", "800x300"});
    EXPECT_TRUE(b.erreur.isEmpty()) << b.erreur.toStdString();
    EXPECT_EQ(b.demo, 400);
    EXPECT_EQ(b.t0, 100);
    EXPECT_EQ(b.largeur_image, 800);
    EXPECT_EQ(b.hauteur_image, 300);

    // A port run with neither --taille nor graph options: `taille_donnee` stays false and both
    // graph choices keep their first value.
    const TOptions c =
        analyse({"--sans-fenetre", "--port", "/dev/ttyUSB0", "--points", "10", "--duree", "2.5"});
    EXPECT_TRUE(c.erreur.isEmpty()) << c.erreur.toStdString();
    EXPECT_EQ(c.points, 10);
    EXPECT_DOUBLE_EQ(c.duree, 2.5);
    EXPECT_FALSE(c.taille_donnee);
    EXPECT_EQ(c.choix_points_graphe, 0); // tous
    EXPECT_EQ(c.calcul_graphe, 0);       // dernier

    // The values map to their place in the lists the error messages give: "38400" is fifth in
    // tous, 100, 2000, 5000, 38400, so index 4; "minimum" is third in dernier, moyenne, minimum,
    // maximum, so index 2.
    const TOptions d = analyse({"--sans-fenetre", "--demo", "9", "--graphes-points", "g.txt",
                                "--points-par-graphe", "38400", "--calcul", "minimum",
                                "--image-graphes", "g.png"});
    EXPECT_TRUE(d.erreur.isEmpty()) << d.erreur.toStdString();
    EXPECT_EQ(d.graphes_points, QStringLiteral("g.txt"));
    EXPECT_EQ(d.image_graphes, QStringLiteral("g.png"));
    EXPECT_EQ(d.choix_points_graphe, 4);
    EXPECT_EQ(d.calcul_graphe, 2);

    // "--comme probelog" lets --demo continue the opened file, whereas "--comme auto" with --demo
    // is refused in the error table below.
    const TOptions f =
        analyse({"--sans-fenetre", "--ouvrir", "f.txt", "--comme", "probelog", "--demo", "5"});
    EXPECT_TRUE(f.erreur.isEmpty()) << f.erreur.toStdString();
    EXPECT_EQ(f.ouvrir, QStringLiteral("f.txt"));
    EXPECT_EQ(f.comme, QStringLiteral("probelog"));
    EXPECT_EQ(f.demo, 5);

    // A file named with the window: opened at start-up.
    const TOptions e = analyse({"--locale", "fr_FR", "/tmp/essai 1.txt"});
    EXPECT_TRUE(e.erreur.isEmpty()) << e.erreur.toStdString();
    EXPECT_EQ(e.fichier, QStringLiteral("/tmp/essai 1.txt"));

    // Mass and k with either decimal sign.
    const TOptions g =
        analyse({"--sans-fenetre", "--demo", "3", "--masse", "2500,5", "--k", "0.52"});
    EXPECT_TRUE(g.erreur.isEmpty()) << g.erreur.toStdString();
    EXPECT_EQ(g.masse, QStringLiteral("2500,5"));
    EXPECT_EQ(g.facteur_k, QStringLiteral("0.52"));
}

// Each row is a command line that must be refused; only the start of the message is compared, so
// details after it may change freely.
TEST(Options, ErreursDUtilisationEnFrancais) {
    // `debut_message` is UTF-8 text, since several prefixes hold accented letters or French
    // quotes.
    const struct {
        std::initializer_list<const char*> arguments;
        const char* debut_message;
    } cas[] = {
        {{"--inconnue"}, "option inconnue"},
        {{"--sans-fenetre"}, "--sans-fenetre demande un seul mode"},
        {{"--sans-fenetre", "--demo", "3", "--rejouer", "f"},
         "--sans-fenetre demande un seul mode"},
        {{"--demo", "3"}, "--demo, --rejouer"},
        {{"--sans-fenetre", "--demo", "beaucoup"}, "--demo attend un nombre entier positif"},
        {{"--sans-fenetre", "--demo", "-4"}, "--demo attend un nombre entier positif"},
        {{"--sans-fenetre", "--port", "p", "--duree", "x"}, "--duree attend un nombre de secondes"},
        {{"--sans-fenetre", "--demo", "3", "--taille", "10x10"}, "--taille attend"},
        {{"--sans-fenetre", "--demo", "3", "--taille", "grand"}, "--taille attend"},
        {{"--locale", "xx_YY_nimporte"}, "--locale : réglages régionaux inconnus"},
        {{"reste", "encore"}, "argument inattendu"},
        {{"--sans-fenetre", "--demo", "3", "reste"}, "argument inattendu"},
        {{"--sans-fenetre", "--ouvrir", "f", "--rejouer", "g"},
         "--sans-fenetre demande un seul mode"},
        {{"--sans-fenetre", "--ouvrir", "f", "--demo", "3", "--port", "p"},
         "--sans-fenetre demande un seul mode"},
        {{"--sans-fenetre", "--ouvrir", "f", "--comme", "texte"},
         "--comme attend probelog ou auto"},
        {{"--sans-fenetre", "--demo", "3", "--comme", "auto"}, "--comme va avec --ouvrir"},
        {{"--sans-fenetre", "--ouvrir", "f", "--comme", "auto", "--demo", "3"},
         "--demo et --port continuent un fichier ProbeLOG"},
        {{"--ouvrir", "f"}, "--demo, --rejouer, --ouvrir"},
        {{"--reglages"}, "valeur manquante"},
        {{"--masse", "10"}, "--masse et --k vont avec --sans-fenetre"},
        {{"--distance", "10"}, "--etalonnage, --distance et --debit-connu vont avec"},
        {{"--etalonnage", "e.txt"}, "--etalonnage, --distance et --debit-connu vont avec"},
        {{"--rapport", "r.pdf"}, "--rapport va avec --sans-fenetre"},
        {{"--sans-fenetre", "--demo", "3", "--distance", "-2"},
         "--distance attend un nombre positif"},
        {{"--sans-fenetre", "--demo", "3", "--debit-connu", "0"},
         "--debit-connu attend un nombre positif"},
        {{"--sans-fenetre", "--demo", "3", "--masse", "0"}, "--masse attend un nombre positif"},
        {{"--sans-fenetre", "--demo", "3", "--masse", "-5"}, "--masse attend un nombre positif"},
        {{"--sans-fenetre", "--demo", "3", "--masse", "beaucoup"},
         "--masse attend un nombre positif"},
        {{"--sans-fenetre", "--demo", "3", "--k", "inf"}, "--k attend un nombre positif"},
        {{"--sans-fenetre", "--demo", "3", "--k", "1,2,3"}, "--k attend un nombre positif"},
        {{"--sans-fenetre", "--demo", "3", "--points-par-graphe", "200"},
         "--points-par-graphe attend tous, 100, 2000, 5000, 38400, 100000, pas « 200 »"},
        {{"--sans-fenetre", "--demo", "3", "--calcul", "médiane"},
         "--calcul attend dernier, moyenne, minimum, maximum, pas « médiane »"},
        {{"--graphes-points", "g.txt"}, "--graphes-points et --image-graphes vont avec"},
        {{"--image-graphes", "g.png"}, "--graphes-points et --image-graphes vont avec"},
    };
    // Every prefix is non-empty, so a line the parser accepts by mistake, with an empty `erreur`,
    // fails `startsWith` and is reported with the message it did give.
    for (const auto& c : cas) {
        const TOptions o = analyse(c.arguments);
        EXPECT_TRUE(o.erreur.startsWith(QString::fromUtf8(c.debut_message)))
            << "message : " << o.erreur.toStdString();
    }
}

// The help text must carry French headings and the French form of an option's placeholder, and
// must not carry the English "Usage:" heading.
TEST(Options, AideEnFrancais) {
    const TOptions o = analyse({"--help"});
    EXPECT_TRUE(o.aide);
    EXPECT_TRUE(o.texte_aide.contains(QStringLiteral("Utilisation :")));
    EXPECT_TRUE(o.texte_aide.contains(QStringLiteral("--reglages <DOSSIER>")));
    EXPECT_FALSE(o.texte_aide.contains(QStringLiteral("Usage:")));
    EXPECT_TRUE(o.texte_aide.contains(QStringLiteral("Arguments :")));
}
