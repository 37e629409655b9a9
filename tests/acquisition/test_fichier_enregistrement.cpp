// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "acquisition/bilan.h"
#include "acquisition/fichier_enregistrement.h"
#include "acquisition/rapport_memoire.h"
#include "outils_tests.h"
#include "util/cp1252.h"
#include "util/nom_fichier.h"

namespace {

// The header row as Windows-1252 bytes, so the saved file can be compared byte for byte. The
// literal is split after \xE7 because a hex escape takes every hex digit that follows, and the "a"
// of "age" would be read as part of it.
const QByteArray entete = "Forage1-heure-Multi 3430\tn\theure\theure-tra\xE7"
                          "age\tconductivit\xE9[\xB5S/cm]\ttemp\xE9rature";

// One tab-separated record row: the seconds digit is n % 10 and the count n is the second field.
// For example, n = 12 gives "14:00:02\t12". The fourth field stays empty and the other values are
// fixed.
QByteArray rangee(int n) {
    return "01/05/2024 14:00:0" + QByteArray::number(n % 10) + '\t' + QByteArray::number(n) +
           "\t04:19:39\t\t 512.000\t22.9";
}

// Lists only regular files, sorted by name, so expected lists must be given in name order.
// Subfolders such as sauvegarde_auto are never listed.
QStringList fichiers(const QString& dossier) {
    return QDir(dossier).entryList(QDir::Files, QDir::Name);
}

} // namespace

// The name is the prefix from prefixe_fichier, then the count, then the rounded gap between the
// displayed max and min. For example, " 618,4" minus " 300,0" is 318.1, which gives "318µS".
// Trailing spaces of the prefix are dropped, and demo mode names the file "demo". A blank prefix
// without a date gives no prefix and so no file.
TEST(NomFichierEnregistrement, PrefixeDateNombreEtEcart) {
    const QDateTime maintenant(QDate(2024, 5, 1), QTime(14, 5, 30));
    struct Cas {
        const char* nom;
        bool demo;
        QByteArray prefixe;
        bool date_heure;
        int nb_mesures;
        const char* max_lu;
        const char* min_lu;
        // When attendu is empty, only prefixe_fichier is checked, and it must return empty.
        // nom_fichier_enregistrement is not called then.
        QString attendu; // empty: no file
    } cas[] = {
        {"complet", false, "Forage1  ", true, 1250, " 618,4", " 300,0",
         QStringLiteral("2024-05-01 14H05'30 Forage1 1250_enreg_318µS.txt")},
        {"sans_date", false, "Forage1", false, 1250, " 618,4", " 300,0",
         QStringLiteral("Forage1 1250_enreg_318µS.txt")},
        {"demonstration", true, "Forage1", false, 12, "max lu", "min lu",
         QStringLiteral("demo 12_enreg_0µS.txt")},
        {"prefixe_vide_avec_date", false, "", true, 12, "max lu", "min lu",
         QStringLiteral("2024-05-01 14H05'30 12_enreg_0µS.txt")},
        {"prefixe_d_espaces_avec_date", false, "   ", true, 0, "max lu", "min lu",
         QStringLiteral("2024-05-01 14H05'30 0_enreg_0µS.txt")},
        {"prefixe_vide_sans_date", false, "", false, 12, "1", "0", QString()},
        // Typed characters that no file name holds become '-'; the name stays in the folder.
        {"barre_oblique", false, "Forage F1/F2", true, 1250, " 618,4", " 300,0",
         QStringLiteral("2024-05-01 14H05'30 Forage F1-F2 1250_enreg_318µS.txt")},
        {"remontee_sans_date", false, "../x", false, 3, "max lu", "min lu",
         QStringLiteral("---x 3_enreg_0µS.txt")},
        {"chemin_windows_sans_date", false, "C:\\P1.", false, 3, "max lu", "min lu",
         QStringLiteral("C--P1. 3_enreg_0µS.txt")},
        {"accents", false,
         "For\xEAt d'Orl\xE9"
         "ans",
         true, 3, "max lu", "min lu",
         QStringLiteral("2024-05-01 14H05'30 Forêt d'Orléans 3_enreg_0µS.txt")},
        // A name too long for the systems' limit is cut, the end of the name kept.
        {"nom_tres_long", false, QByteArray(300, 'a'), true, 3, "max lu", "min lu",
         QStringLiteral("2024-05-01 14H05'30 ") +
             QString(octets_max_partie_tapee - 20, QLatin1Char('a')) +
             QStringLiteral(" 3_enreg_0µS.txt")},
    };
    // In the long-name case, the date and its space take 20 bytes ("2024-05-01 14H05'30 "). These
    // count toward octets_max_partie_tapee, which leaves that many fewer bytes for the typed
    // prefix.
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        TReglages reglages;
        reglages.mode_demo = c.demo;
        reglages.prefixe = c.prefixe;
        reglages.date_heure_nom = c.date_heure;
        // The time is passed in, so the date part of the name is fixed whatever the clock says.
        const QString prefixe = prefixe_fichier(reglages, maintenant);
        if (c.attendu.isEmpty()) {
            EXPECT_TRUE(prefixe.isEmpty());
            continue;
        }
        // The extremes are the displayed texts, with comma decimals or words such as "max lu"
        // where no value is read yet.
        const TExtremes_affiches extremes{QString::fromLatin1(c.max_lu),
                                          QString::fromLatin1(c.min_lu)};
        EXPECT_EQ(nom_fichier_enregistrement(prefixe, c.nb_mesures, ecart_lu(extremes)), c.attendu);
    }
}

// Halves go to the even integer. For example, 2.5 gives 2, 3.5 gives 4, -2.5 gives -2, and 622.5 -
// 100 = 522.5 gives 522. A '.' decimal is read too. When either side is not a plain number,
// including "<0,05" and empty text, the gap is 0.
TEST(NomFichierEnregistrement, EcartArrondiAuPairLePlusProche) {
    struct Cas {
        const char* max_lu;
        const char* min_lu;
        qint64 attendu;
    } cas[] = {
        {"  2,5", "  0,0", 2},   {"  3,5", "  0,0", 4}, {"  0,0", "  2,5", -2},
        {"622,5", "100,0", 522}, {"2.5", "0", 2},       {"max lu", "  0,0", 0},
        {"  5,0", "min lu", 0},  {"<0,05", "0", 0},     {"", "", 0},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(ecart_lu({QString::fromLatin1(c.max_lu), QString::fromLatin1(c.min_lu)}),
                  c.attendu)
            << c.max_lu << " - " << c.min_lu;
}

// Each test saves into its own temporary folder. The clock returns the member maintenant, so a
// test moves time by changing it. The line list starts with the header and two rows.
class Sauvegarde : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dossier.isValid());
        programme.reglages.repertoire_travail = dossier.path() + QLatin1Char('/');
        programme.reglages.mode_demo = false;
        // The lambda reads maintenant at each call, not when SetUp runs.
        programme.horloge = [this] { return maintenant; };
        programme.lignes.ajoute(entete);
        ajoute_points(2);
    }
    // The count is raised before the row is added, so row n carries the count n and the stock
    // count matches the number of data rows.
    void ajoute_points(int nb) {
        for (int i = 0; i < nb; ++i) {
            ++programme.stock.nb_mesures;
            programme.lignes.ajoute(rangee(programme.stock.nb_mesures));
        }
    }
    QString chemin(const QString& nom) const { return dossier.path() + QLatin1Char('/') + nom; }
    // Periodic saves go to this subfolder of the working folder.
    QString auto_dossier() const { return dossier.path() + QStringLiteral("/sauvegarde_auto"); }

    QTemporaryDir dossier;
    TProgramme programme;
    TRapport_memoire rapport;
    // 512,0 - 500,4 = 11.6, which rounds to 12 and gives the "12µS" in the names below.
    TExtremes_affiches extremes{QStringLiteral("512,0"), QStringLiteral("500,4")};
    QDateTime maintenant{QDate(2024, 5, 1), QTime(14, 5, 30)};
};

TEST_F(Sauvegarde, EcritLesLignesEn1252AvecCrLfEtNeRecommencePasSansNouveaute) {
    const TResultat_sauvegarde resultat = sauvegarde_lignes(programme, rapport, extremes);
    // The name uses the clock's date and time, the count 2 and the gap 12.
    const QString nom = QStringLiteral("2024-05-01 14H05'30 Forage1 2_enreg_12µS.txt");
    ASSERT_EQ(resultat.chemin, chemin(nom));
    EXPECT_TRUE(resultat.erreur.isEmpty());
    // Every line, the last included, ends with CR LF, and the bytes are written unchanged.
    EXPECT_EQ(lit_fichier(resultat.chemin),
              entete + "\r\n" + rangee(1) + "\r\n" + rangee(2) + "\r\n");
    // nb_enreg_sauves keeps the count saved, which the next call uses to find whether anything is
    // new.
    EXPECT_EQ(programme.enregistrement.nb_enreg_sauves, 2);
    EXPECT_EQ(texte_montre(rapport.fichier.nom), nom);
    // The report shows the hour and minutes only.
    EXPECT_EQ(texte_montre(rapport.fichier.sauvegarde), QStringLiteral(" sauvegardé à 14H05"));
    EXPECT_EQ(resultat.nom_fichier, nom);
    EXPECT_EQ(resultat.dossier, QDir::toNativeSeparators(programme.reglages.repertoire_travail));
    EXPECT_TRUE(resultat.ouvrir_editeur);
    // The clipboard gets the same lines decoded from Windows-1252, each ended by LF alone.
    EXPECT_EQ(resultat.texte_presse_papier, depuis_1252(entete) + QLatin1Char('\n') +
                                                depuis_1252(rangee(1)) + QLatin1Char('\n') +
                                                depuis_1252(rangee(2)) + QLatin1Char('\n'));
    EXPECT_EQ(texte_compte_rendu_sauvegarde(programme, resultat.chemin),
              QStringLiteral("2 enregistrements effectués dans \n") + resultat.chemin +
                  QStringLiteral("\n  et dans le presse_papier"));

    // Nothing new: nothing written, nothing shown.
    rapport.fichier = {};
    // A second call with no new line writes nothing and leaves both report fields unset.
    const TResultat_sauvegarde rien = sauvegarde_lignes(programme, rapport, extremes);
    EXPECT_FALSE(rien.ecrit());
    EXPECT_TRUE(rien.erreur.isEmpty());
    EXPECT_FALSE(rapport.fichier.nom);
    EXPECT_FALSE(rapport.fichier.sauvegarde);
    const QString nom_bilan = QStringLiteral("2024-05-01 14H05'30 Forage1 2_enreg_12µS_bilan.txt");
    // The first save also wrote a summary whose name adds "_bilan" before ".txt".
    EXPECT_EQ(fichiers(dossier.path()), (QStringList{nom, nom_bilan}));

    // A new line with the same name replaces the file.
    programme.lignes.ajoute("fin");
    const TResultat_sauvegarde encore = sauvegarde_lignes(programme, rapport, extremes);
    ASSERT_EQ(encore.chemin, chemin(nom));
    EXPECT_TRUE(lit_fichier(encore.chemin).endsWith("\r\nfin\r\n"));
}

// Two states in which a save must leave the folder empty and the count at 0.
TEST_F(Sauvegarde, RienNEstEcritNiCompte) {
    struct Cas {
        const char* nom;
        void (*prepare)(TProgramme&);
    } cas[] = {
        {"prefixe_vide_sans_date",
         [](TProgramme& p) {
             // A prefix of spaces with no date gives an empty prefix, as in the name test above.
             p.reglages.prefixe = "  ";
             p.reglages.date_heure_nom = false;
         }},
        {"une_seule_ligne_apres_reinitialisation",
         [](TProgramme& p) {
             // After clearing, the list holds a single line and nothing beyond it to save.
             p.lignes.efface();
             p.lignes.ajoute(" listes d'enregistrements OK");
         }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        // A fresh program copies the settings and lines, so the fixture's programme is left as it
        // was. It still saves into the same temporary folder.
        TProgramme p;
        p.reglages = programme.reglages;
        p.lignes = programme.lignes;
        c.prepare(p);
        const TResultat_sauvegarde resultat = sauvegarde_lignes(p, rapport, extremes);
        EXPECT_FALSE(resultat.ecrit());
        EXPECT_TRUE(resultat.erreur.isEmpty());
        EXPECT_EQ(p.enregistrement.nb_enreg_sauves, 0);
        EXPECT_TRUE(fichiers(dossier.path()).isEmpty());
    }
}

TEST_F(Sauvegarde, SauvegardePeriodiqueNeGardeQueLeDernierFichierDeLAcquisition) {
    QString chemin_precedent;
    for (int i = 0; i < 3; ++i) {
        const TResultat_sauvegarde resultat = sauvegarde_periodique(programme, rapport, extremes);
        ASSERT_TRUE(resultat.ecrit()) << resultat.erreur.toStdString();
        // A periodic save does not open the editor.
        EXPECT_FALSE(resultat.ouvrir_editeur);
        // The in-progress flag is cleared again before each call returns.
        EXPECT_FALSE(programme.enregistrement.sauvegarde_auto_en_cours);
        EXPECT_TRUE(resultat.chemin.startsWith(auto_dossier() + QLatin1Char('/')));
        // dernier_fichier_auto follows the latest periodic path.
        EXPECT_EQ(programme.enregistrement.dernier_fichier_auto, resultat.chemin);
        EXPECT_NE(resultat.chemin, chemin_precedent);
        chemin_precedent = resultat.chemin;
        // One more point and 300 s later change both the count and the time in the next name.
        ajoute_points(1);
        maintenant = maintenant.addSecs(300);
    }
    // The latest periodic file and its summary.
    EXPECT_EQ(fichiers(auto_dossier()),
              (QStringList{QFileInfo(chemin_precedent).fileName(),
                           QFileInfo(chemin_fichier_bilan(chemin_precedent)).fileName()}));
    // Nothing is written to the working folder itself. The sauvegarde_auto subfolder is not
    // counted because fichiers lists files only.
    EXPECT_TRUE(fichiers(dossier.path()).isEmpty());

    // A new acquisition ("Start (base)") starts its own periodic file; the old one stays.
    reinitialise_acquisition(programme.stock, programme.etat);
    programme.enregistrement = TEtat_enregistrement();
    programme.lignes.efface();
    programme.lignes.ajoute(entete);
    ajoute_points(1);
    ASSERT_TRUE(sauvegarde_periodique(programme, rapport, extremes).ecrit());
    EXPECT_EQ(fichiers(auto_dossier()).size(), 4);
}

TEST_F(Sauvegarde, EchecDEcritureNonCompteEtRetenteEnsuite) {
    // A folder standing where the file should go: the file cannot be created.
    const QString nom = QStringLiteral("2024-05-01 14H05'30 Forage1 2_enreg_12µS.txt");
    // A folder with the record file's exact name makes the file impossible to create.
    ASSERT_TRUE(QDir(dossier.path()).mkdir(nom));
    const TResultat_sauvegarde echec = sauvegarde_lignes(programme, rapport, extremes);
    EXPECT_FALSE(echec.ecrit());
    // The system's reason follows the path.
    EXPECT_TRUE(echec.erreur.startsWith(QStringLiteral("Impossible de créer le fichier ") +
                                        chemin(nom) + QStringLiteral(" : ")))
        << echec.erreur.toStdString();
    EXPECT_FALSE(echec.raison.isEmpty());
    // The count does not move, so the next call still sees two rows to save.
    EXPECT_EQ(programme.enregistrement.nb_enreg_sauves, 0);
    // Only files that were written are named.
    EXPECT_FALSE(rapport.fichier.nom);
    EXPECT_FALSE(rapport.fichier.sauvegarde);

    // The exit compares the count with the lines: the lines are still to be saved, and are.
    ASSERT_TRUE(QDir(dossier.path()).rmdir(nom));
    const TResultat_sauvegarde reprise = sauvegarde_lignes(programme, rapport, extremes);
    ASSERT_TRUE(reprise.ecrit()) << reprise.erreur.toStdString();
    EXPECT_EQ(programme.enregistrement.nb_enreg_sauves, 2);
    // Three CR LF: the header and two rows.
    EXPECT_EQ(lit_fichier(reprise.chemin).count("\r\n"), 3);
}

// In the first case the working folder's parent is missing, and the error names the
// sauvegarde_auto folder that a periodic save needs. In the second case a plain file stands where
// the working folder should be, and the working folder is named as given.
TEST_F(Sauvegarde, DossierImpossibleACreer) {
    struct Cas {
        const char* nom;
        QString repertoire;
        bool periodique;
        QString dossier_signale;
    } cas[] = {
        {"parent_absent", dossier.path() + QStringLiteral("/absent/"), true,
         dossier.path() + QStringLiteral("/absent/sauvegarde_auto")},
        {"fichier_a_la_place", dossier.path() + QStringLiteral("/fichier/"), false,
         dossier.path() + QStringLiteral("/fichier/")},
    };
    // The plain file "fichier" is created once, before the cases run.
    ASSERT_TRUE(ecrit_fichier(dossier.path() + QStringLiteral("/fichier"), "x"));
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        programme.reglages.repertoire_travail = c.repertoire;
        const TResultat_sauvegarde resultat =
            c.periodique ? sauvegarde_periodique(programme, rapport, extremes)
                         : sauvegarde_lignes(programme, rapport, extremes);
        EXPECT_FALSE(resultat.ecrit());
        // Folder errors are "Impossible de créer <path>", with no system reason.
        EXPECT_EQ(resultat.erreur,
                  QStringLiteral("Impossible de créer <") + c.dossier_signale + QLatin1Char('>'));
        EXPECT_EQ(programme.enregistrement.nb_enreg_sauves, 0);
        // After a failed periodic save the in-progress flag is left false.
        EXPECT_FALSE(programme.enregistrement.sauvegarde_auto_en_cours);
    }
}

// A working folder missing one level is created, and both the record file and its summary go into
// it.
TEST_F(Sauvegarde, DossierDeTravailManquantCreeSurUnNiveau) {
    programme.reglages.repertoire_travail = dossier.path() + QStringLiteral("/neuf/");
    const TResultat_sauvegarde resultat = sauvegarde_lignes(programme, rapport, extremes);
    ASSERT_TRUE(resultat.ecrit()) << resultat.erreur.toStdString();
    EXPECT_EQ(fichiers(dossier.path() + QStringLiteral("/neuf")).size(), 2);
}

TEST_F(Sauvegarde, BilanEcritACoteDuFichierEtEchecQuiFaitRecommencer) {
    // A folder standing where the summary should go: the save fails whole and is tried again.
    const QString nom = QStringLiteral("2024-05-01 14H05'30 Forage1 2_enreg_12µS.txt");
    // chemin_fichier_bilan derives the summary path from the record path.
    const QString bilan = chemin_fichier_bilan(chemin(nom));
    ASSERT_TRUE(QDir().mkdir(bilan));
    const TResultat_sauvegarde echec = sauvegarde_lignes(programme, rapport, extremes);
    EXPECT_FALSE(echec.ecrit());
    // Unlike the record file, the summary error carries no system reason. The whole save counts as
    // failed.
    EXPECT_EQ(echec.erreur, QStringLiteral("Impossible de créer le fichier ") + bilan);
    EXPECT_EQ(programme.enregistrement.nb_enreg_sauves, 0);

    ASSERT_TRUE(QDir().rmdir(bilan));
    // An empty salt mass gives an empty value in the summary's first line.
    programme.reglages.masse_sel = "";
    const TResultat_sauvegarde reprise = sauvegarde_lignes(programme, rapport, extremes);
    ASSERT_TRUE(reprise.ecrit()) << reprise.erreur.toStdString();
    // The record file does not change; the summary is Windows-1252 with CR LF, every result
    // named, an empty value where there is none yet (no t0, no mass).
    EXPECT_EQ(lit_fichier(reprise.chemin),
              entete + "\r\n" + rangee(1) + "\r\n" + rangee(2) + "\r\n");
    const QByteArray contenu = lit_fichier(bilan);
    // Each summary line is name, value and unit, separated by tabs. The factor is written with a
    // comma decimal.
    EXPECT_TRUE(contenu.startsWith("masse de sel\t\tg\r\nfacteur k\t0,4860\tmg/L par \xB5S/cm\r\n"))
        << contenu.constData();
    // Split because "b" is a hex digit and would join the \xE9 escape.
    EXPECT_TRUE(contenu.contains("\r\nd\xE9"
                                 "bit\t\tL/s\r\n"));
    // The interpretation's lines come after "état"; t0 to the millisecond stays the last line.
    EXPECT_TRUE(contenu.contains("\r\n\xE9tat\t\t\r\nk \xE9talonn\xE9\t\t"));
    // The summary ends with the t0 line, empty while no injection time is set.
    EXPECT_TRUE(contenu.endsWith("\r\nincertitude du d\xE9"
                                 "bit (95 %)\t\tL/s\r\nt0 (injection, UTC)\t\t\r\n"));
}
