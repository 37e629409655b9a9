// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "acquisition/programme.h"
#include "outils_tests.h"
#include "parametres/dossier_travail.h"
#include "parametres/fichiers_parametres.h"
#include "util/cp1252.h"
#include "util/texte.h"

namespace {

// A path written with '/' in the platform's own separators.
QString natif(const char* chemin) {
    // Expected paths are written with '/' in the tables and converted here, so one table serves
    // every platform.
    return QDir::toNativeSeparators(QString::fromUtf8(chemin));
}

} // namespace

// dossier_stocke is expected to end the path with exactly one native separator. An empty path
// stays empty, a path already ending in one is unchanged, spaces and accented letters pass
// through, and the root "/" stays "/".
TEST(DossierTravail, UnDossierGardeFinitParLeSeparateur) {
    const struct {
        const char* chemin;
        const char* attendu;
    } cas[] = {
        {"", ""},
        {"/mesures", "/mesures/"},
        {"/mesures/", "/mesures/"},
        {"/forage 3/essai é", "/forage 3/essai é/"},
        {"/", "/"},
    };
    for (const auto& c : cas)
        EXPECT_EQ(dossier_stocke(QString::fromUtf8(c.chemin)), natif(c.attendu)) << c.chemin;
#if defined(Q_OS_WIN)
    // On Windows, both separator styles come out as backslashes with a single trailing backslash.
    EXPECT_EQ(dossier_stocke(QStringLiteral("D:/mesures")), QStringLiteral("D:\\mesures\\"));
    EXPECT_EQ(dossier_stocke(QStringLiteral("D:\\mesures\\")), QStringLiteral("D:\\mesures\\"));
#endif
}

// depart_panneau gives the folder the panel opens on and a message. An existing folder is kept as
// given, with or without its separator; anything else falls back to courant. The message is empty
// for an existing folder and for the literal text "répertoire". Otherwise it quotes the request
// between < > (even when empty or blank) and proposes courant.
TEST(DossierTravail, DepartDuPanneauEtProposition) {
    QTemporaryDir existant;
    ASSERT_TRUE(existant.isValid());
    const QString la = existant.path();
    // disparu is a path inside the temporary folder that is never created.
    const QString disparu = QDir(la).filePath(QStringLiteral("disparu"));
    const QString courant = natif("/courant");
    const struct {
        const char* nom;
        QString demande;
        QString dossier;
        QString message;
    } cas[] = {
        {"dossier présent", la, la, QString()},
        {"dossier présent avec séparateur", avec_antislash(la), avec_antislash(la), QString()},
        {"premier démarrage : rien dans la ligne 1", QString(), courant,
         QStringLiteral("\nrépertoire <> inexistant\n\n proposition modifiable <") + courant +
             QLatin1Char('>')},
        {"dossier effacé", disparu, courant,
         QStringLiteral("\nrépertoire <") + disparu +
             QStringLiteral("> inexistant\n\n proposition modifiable <") + courant +
             QLatin1Char('>')},
        {"texte initial : rien à dire", QStringLiteral("répertoire"), courant, QString()},
        {"des espaces seuls", QStringLiteral("   "), courant,
         QStringLiteral("\nrépertoire <   > inexistant\n\n proposition modifiable <") + courant +
             QLatin1Char('>')},
    };
    for (const auto& c : cas) {
        const TDepart_panneau d = depart_panneau(c.demande, courant);
        EXPECT_EQ(d.dossier, c.dossier) << c.nom;
        EXPECT_EQ(d.message, c.message) << c.nom;
    }
}

// The TVolume fields are given by position. Read from the cases, a volume is proposed when its
// fourth field is true, its fifth false, its type is neither tmpfs nor proc, and its sixth or
// seventh field is true. For example, /srv with both last fields false is refused, and an overlay
// root counts like ext4.
TEST(DossierTravail, LecteursProposes) {
    const struct {
        const char* nom;
        TVolume volume;
        bool propose;
    } cas[] = {
        {"disque du système, dossier de l'utilisateur",
         {"/", "", "ext4", true, false, false, true},
         true},
        {"clé USB", {"/media/u/CLE/", "CLE", "vfat", true, false, true, false}, true},
        {"clé en lecture seule", {"/media/u/CD/", "CD", "iso9660", true, true, true, false}, false},
        {"clé retirée", {"/media/u/CLE/", "CLE", "vfat", false, false, true, false}, false},
        {"disque d'un autre", {"/srv/", "", "ext4", true, false, false, false}, false},
        {"mémoire du système", {"/dev/shm/", "", "tmpfs", true, false, true, false}, false},
        {"processus", {"/proc/", "", "proc", true, false, false, false}, false},
        {"conteneur", {"/", "", "overlay", true, false, false, true}, true},
    };
    for (const auto& c : cas)
        EXPECT_EQ(volume_propose(c.volume), c.propose) << c.nom;
#if !defined(Q_OS_WIN)
    // The drive label is the mount point, two spaces and the volume name in parentheses, or the
    // mount point alone when the name is empty.
    EXPECT_EQ(texte_lecteur(cas[1].volume), QStringLiteral("/media/u/CLE/  (CLE)"));
    EXPECT_EQ(texte_lecteur(cas[0].volume), QStringLiteral("/"));
#endif
    // The volume of the user's folder is always there to go back to.
    const QString maison = racine_du_dossier(QDir::homePath());
    ASSERT_FALSE(maison.isEmpty());
    EXPECT_TRUE(maison.endsWith(QDir::separator()));
}

// HOME points to an empty temporary folder and XDG_CONFIG_HOME is removed, so the documents folder
// is looked for only in this home; HOME is put back at the end.
TEST(DossierTravail, DossiersSpeciauxAbsentsDonnentUnCheminVide) {
    QTemporaryDir maison;
    ASSERT_TRUE(maison.isValid());
    const QByteArray ancienne = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(maison.path()));
    qunsetenv("XDG_CONFIG_HOME");
    // No desktop, no documents folder yet: nothing to go to.
    EXPECT_EQ(dossier_special(TDossier_special::documents), QString());
    // Once the Documents folder exists, the same call returns its full path in native separators.
    ASSERT_TRUE(QDir(maison.path()).mkpath(QStringLiteral("Documents")));
    EXPECT_EQ(dossier_special(TDossier_special::documents),
              QDir::toNativeSeparators(QDir(maison.path()).filePath(QStringLiteral("Documents"))));
    qputenv("HOME", ancienne);
}

// The folder in line 1 of the settings: written alone, read back with its separator.
class LigneDossier : public ::testing::Test {
protected:
    // charge_parametres on an empty folder gives each setting its default and names the settings
    // file; sauve_repertoire needs that name (see the last test of this file).
    void SetUp() override {
        ASSERT_TRUE(reglages.isValid());
        p.dossier_reglages = reglages.path();
        charge_parametres(p);
    }
    QString prm() const { return reglages.filePath(QStringLiteral("Probelog.prm")); }
    QTemporaryDir reglages;
    TProgramme p;
};

// The first line written at a first start comes with every other setting's default, not with
// empty lines: read back, the settings are those of a start without any file.
TEST_F(LigneDossier, PremierDemarrageEcritLesReglagesParDefaut) {
    // No file exists yet, so sauve_repertoire has to create it whole.
    ASSERT_FALSE(QFile::exists(prm()));
    p.reglages.repertoire_travail = QStringLiteral("/mesures/");
    ASSERT_TRUE(sauve_repertoire(p));
    const QList<QByteArray> lignes = lit_fichier(prm()).split('\n');
    EXPECT_EQ(lignes.value(0), "/mesures/\r");
    EXPECT_EQ(lignes.value(11), p.reglages.prefixe + '\r');
    EXPECT_FALSE(p.reglages.prefixe.isEmpty());
    // Reloading the written file must give the same values as a start without any file.
    TProgramme relu;
    relu.dossier_reglages = reglages.path();
    charge_parametres(relu);
    EXPECT_EQ(relu.reglages.repertoire_travail, natif("/mesures/"));
    EXPECT_EQ(relu.reglages.prefixe, p.reglages.prefixe);
    EXPECT_EQ(relu.reglages.mode_demo, p.reglages.mode_demo);
    EXPECT_EQ(relu.reglages.timeouts, p.reglages.timeouts);
    EXPECT_EQ(relu.reglages.nb_decimale_1, p.reglages.nb_decimale_1);
    EXPECT_EQ(relu.reglages.start_inject, p.reglages.start_inject);
    EXPECT_EQ(relu.reglages.masse_sel, p.reglages.masse_sel);
    EXPECT_EQ(relu.reglages.facteur_k, p.reglages.facteur_k);
}

TEST_F(LigneDossier, SeuleLaLigneUnChangeEtRevientAvecSonSeparateur) {
    ASSERT_TRUE(ecrit_ligne("Forage7", prm(), 12));
    // Plain and spaced paths are written as they are. "é" is written as the single Windows-1252
    // byte 0xE9, while Cyrillic, outside that code page, is written in UTF-8. A path without a
    // trailing separator gets one only when read back, and an empty folder stays empty.
    const struct {
        const char* dossier; // as the panel stores it
        QByteArray ligne;    // line 1 in the file
        const char* relu;    // as the next start reads it
    } cas[] = {
        {"/mesures/forage 3/", "/mesures/forage 3/", "/mesures/forage 3/"},
        {"/mesures/été/", "/mesures/\xE9t\xE9/", "/mesures/été/"},
        {"/проба/", "/\xD0\xBF\xD1\x80\xD0\xBE\xD0\xB1\xD0\xB0/", "/проба/"},
        {"/sans/separateur", "/sans/separateur", "/sans/separateur/"},
        {"", "", ""},
    };
    for (const auto& c : cas) {
        p.reglages.repertoire_travail = QString::fromUtf8(c.dossier);
        ASSERT_TRUE(sauve_repertoire(p)) << c.dossier;
        EXPECT_EQ(lit_fichier(prm()).split('\n').value(0), c.ligne + '\r') << c.dossier;
        EXPECT_EQ(lit_ligne(prm(), 12), "Forage7") << c.dossier;
        TProgramme q;
        q.dossier_reglages = reglages.path();
        charge_parametres(q);
        EXPECT_EQ(q.reglages.repertoire_travail, natif(c.relu)) << c.dossier;
    }
}

// Without a prior charge_parametres the program has no settings file name, so sauve_repertoire
// returns false.
TEST(DossierTravail, SansFichierDeReglagesRienNEstEcrit) {
    TProgramme p; // settings never loaded: no file named yet
    p.reglages.repertoire_travail = QStringLiteral("/mesures/");
    EXPECT_FALSE(sauve_repertoire(p));
}
