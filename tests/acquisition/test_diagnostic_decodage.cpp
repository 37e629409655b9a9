// SPDX-License-Identifier: GPL-3.0-or-later
// Why nothing decodes: what the operator reads in the main window when lines come without
// points, and that it goes when points come.
#include "test_boucle_outils.h"

#include "acquisition/boucle_caracteres.h"
#include "acquisition/boucle_lignes.h"
#include "acquisition/diagnostic_decodage.h"

namespace {

// Fixture that feeds ready-made lines to the line loop and reads the decoding diagnostic the loop
// leaves in the report.
class Diagnostic_essai : public Boucle_essai {
protected:
    // Plain lines of a conductivity meter: a value line, then the time line that ends the
    // record.
    static QStringList enregistrements(int nombre,
                                       const QString& valeur = QStringLiteral("Cond "
                                                                              "512 "
                                                                              "\u00B5S/"
                                                                              "cm"),
                                       const QString& heure = QStringLiteral("04:19:%1")) {
        // Two lines per record, so nombre = 2 gives the value line, "26.09.2009 04:19:10", the
        // value line again, then "26.09.2009 04:19:11".
        QStringList l;
        for (int i = 0; i < nombre; ++i)
            l << valeur << QStringLiteral("26.09.2009 ") + heure.arg(10 + i);
        return l;
    }
    void lance(const QStringList& lignes) {
        // Turns on the line-reading setting before the line loop is run.
        programme.reglages.lecture_csv = 1;
        Source_liste source(lignes);
        boucle_lignes(programme, rapport, source);
    }
    // A visibility the loop never set counts as hidden.
    bool montre() const { return rapport.diagnostic.decodage_visible.value_or(false); }
    QString texte() const { return texte_montre(rapport.diagnostic.decodage); }
    Rapport_boucle rapport;
};

// Each case changes at most one cell and checks that the text names the failing check and quotes a
// received line.
TEST_F(Diagnostic_essai, DitQuelleVerificationEchoue) {
    // Ten copies of this line make the speed case, where no check is named and the text only says
    // the characters are unreadable.
    const QString illisibles = QString::fromLatin1("\xF8\x8C\x9E\xFE\xE3\x80\x9A\x12\xF1\xAD\x83");
    const struct {
        const char* cas;
        const char* titre; // the cell the operator got wrong (none: the speed)
        const char* valeur;
        QStringList lignes;
        const char* attendu;
    } cas[] = {
        {"rep hms : pour hh:mm:ss", "rep hms", ":", enregistrements(5),
         "aucune ligne d'heure reconnue. « rep hms » = « : » cherche une ligne qui contient "
         "exactement 1 fois « : » ; une heure écrite hh:mm:ss demande « :: », hh:mm demande "
         "« : ». Exemple de ligne reçue : « 26.09.2009 04:19:1"},
        {"repère absent", "repère", "Kond", enregistrements(5),
         "le repère de la grandeur 1 « Kond » n'est dans aucune ligne reçue (colonne « repère », "
         "majuscules comprises). Exemple de ligne reçue : « Cond 512 µS/cm »"},
        {"champ vide", "occurence", "6", enregistrements(5),
         "dans la ligne du repère « Cond », le champ n° 6 séparé par « espace » ne contient pas de "
         "nombre (colonnes « séparateur » et « occurence »). Ligne reçue : « Cond 512 µS/cm »"},
        {"exclusion", "repère", "Cond-{S/cm}", enregistrements(5),
         "les lignes qui contiennent le repère « Cond » contiennent aussi le texte exclu « S/cm » "
         "(colonne « repère », partie -{...}). Ligne reçue : « Cond 512 µS/cm »"},
        {"vitesse", nullptr, nullptr, QStringList(10, illisibles),
         "les caractères reçus sont illisibles"},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.cas);
        // The fixture's programme is reused across cases, so the stored count is cleared and SetUp
        // runs again before the next case.
        programme.stock.nb_mesures = 0;
        SetUp();
        rapport = Rapport_boucle();
        if (c.titre) cellule(c.titre, vers_1252(QString::fromUtf8(c.valeur)));
        // Copies the table into the active instrument; without it the edited cell would not reach
        // the decoder.
        programme.tableau.actualise_multimetre(programme.multimetre_actif);
        lance(c.lignes);
        EXPECT_TRUE(montre());
        EXPECT_TRUE(texte().startsWith(QStringLiteral("Rien n'est décodé (")))
            << texte().toStdString();
        // Only a substring is matched, so an example cut at "04:19:1" accepts whichever of the
        // times 04:19:10 to 04:19:14 the diagnostic quotes.
        EXPECT_TRUE(texte().contains(QString::fromUtf8(c.attendu))) << texte().toStdString();
        // Nothing stops: a field without a number still gives its points (at 0).
        EXPECT_EQ(programme.stock.nb_mesures, c.cas == std::string("champ vide") ? 5 : 0);
    }
}

// Checks that the diagnostic waits before it shows and that it is cleared once a point is stored.
TEST_F(Diagnostic_essai, AttendQuelquesLignesOuTrenteSecondesEtPartAvecLesPoints) {
    cellule("repère", "Kond");
    programme.tableau.actualise_multimetre(programme.multimetre_actif);
    // A record or two without a point is no alarm yet.
    lance(enregistrements(2));
    EXPECT_FALSE(montre());
    // 30 s of lines without points: told, however few the lines.
    programme.horloge = [this] {
        maintenant = maintenant.addSecs(20);
        return maintenant;
    };
    lance(enregistrements(1));
    EXPECT_TRUE(montre());
    // The marker mended: the first point (with both quantities) takes the text away.
    cellule("repère", "Cond");
    programme.tableau.actualise_multimetre(programme.multimetre_actif);
    // This value line has a number in both field 2 (conductivity) and field 4 (temperature), so
    // the record gives a complete point.
    lance(enregistrements(1, QStringLiteral("Cond 512 \u00B5S/cm 22.9 \u00B0C")));
    EXPECT_EQ(programme.stock.nb_mesures, 1);
    EXPECT_FALSE(montre());
    // Clearing hides the text and also empties it.
    EXPECT_TRUE(texte().isEmpty());
}

// Sends whole records with CR LF endings in chunks to the character loop, which must give the same
// "no time line" message as the line loop.
TEST_F(Diagnostic_essai, CaractereParCaractereAussi) {
    programme.reglages.lecture_csv = 0;
    // A single ":" matches hh:mm, but every time line here is written hh:mm:ss, so no time line is
    // found.
    cellule("rep hms", ":");
    programme.tableau.actualise_multimetre(programme.multimetre_actif);
    QStringList morceaux;
    for (int i = 0; i < 6; ++i)
        morceaux << QStringLiteral("26.09.2009 04:19:%1\r\nCond 512 \u00B5S/cm 22.9 \u00B0C\r\n"
                                   "_____________\r\n")
                        .arg(10 + i);
    Source_morceaux source(morceaux);
    boucle_caracteres(programme, rapport, source);
    EXPECT_TRUE(montre());
    EXPECT_TRUE(texte().contains(QStringLiteral("aucune ligne d'heure reconnue")))
        << texte().toStdString();
}

// The check runs on single Latin-1 lines: accented text and an empty line count as readable, while
// byte runs like the received noise do not.
TEST(Diagnostic, LignesIllisibles) {
    const struct {
        const char* ligne; // Latin-1
        bool illisible;
    } cas[] = {
        {"Cond 512 \xB5S/cm 22.9 \xB0"
         "C",
         false},
        {"26.09.2009 04:19:39", false},
        {"No.s\xE9r.  14451527", false},
        {"", false},
        {"\xF8\x8C\x9E\xFE\xE3\x80\x9A\xF1\xAD\x83", true},
        {"x\xFE\x9E\x8C", true},
    };
    for (const auto& c : cas)
        EXPECT_EQ(TDiagnostic_decodage::illisible(QString::fromLatin1(c.ligne)), c.illisible)
            << c.ligne;
}

} // namespace
