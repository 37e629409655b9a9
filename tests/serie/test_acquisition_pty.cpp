// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSerialPort>

#include "acquisition/rapport_memoire.h"
#include "outils_serie.h"
#include "outils_session.h"
#include "serie/liaison_serie.h"
#include "serie/ouverture_com.h"
#include "util/cp1252.h"

namespace {

// The example instrument on the program's end of the pseudo-terminal pair; the loop stops once
// `points_voulus` points are stored.
class Acquisition_pty : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(paire.demarre()) << "pseudo-terminal";
        TTableau_multimetres& t = programme.tableau;
        t.remplit_exemple();
        t.actualise_multimetre(programme.multimetre_actif);
        t.ecrit_cellule_active(QFile::encodeName(paire.programme), "COMx", 0);
        t.ecrit_cellule_active("::", "rep hms", 0);
        programme.reglages.mode_demo = false;
        programme.reglages.nb_decimale_1 = "\xB5=0;m=3;k=1;F=3";
        programme.attente = [](int) {};
        rapport.a_chaque_passage = [this] {
            // The instrument starts once the port is open, and sends each record once the one
            // before is stored (in character mode a silence ends a record).
            if (envoyes < a_envoyer.size() && programme.stock.nb_mesures >= envoyes) {
                if (!chrono.isValid()) chrono.start();
                paire.envoie(a_envoyer[envoyes++]);
                if (envoyes == a_envoyer.size() && ensuite) ensuite();
            }
            if (programme.stock.nb_mesures >= points_voulus) programme.etat.arret = true;
            // A record that never arrives fails the test instead of blocking it.
            if (chrono.isValid() && chrono.hasExpired(30000)) {
                ADD_FAILURE() << programme.stock.nb_mesures << " points after 30 s";
                programme.etat.arret = true;
            }
        };
    }
    // The records the instrument sends during the loop, then what it does after the last.
    void envoie_pendant_la_boucle(QList<QByteArray> enregistrements,
                                  std::function<void()> puis = {}) {
        a_envoyer = std::move(enregistrements);
        envoyes = 0;
        ensuite = std::move(puis);
        chrono.invalidate();
    }
    double g1(int n) const { return programme.stock.point(n).grandeur1; }
    bool journal(const QString& ligne) const { return rapport.tout_le_journal.contains(ligne); }
    QString ouverture(const char* debut) const {
        return QString::fromLatin1(debut) + paire.programme +
               QStringLiteral(": bauds=9600 parity=N data=8 stop=1");
    }

    Paire_pty paire;
    TProgramme programme;
    TRapport_memoire rapport;
    int points_voulus = 3;
    QList<QByteArray> a_envoyer; // by the instrument once the loop reads
    qsizetype envoyes = 0;
    std::function<void()> ensuite;
    QElapsedTimer chrono;
};

QByteArray impression(int seconde, int cond) {
    return QStringLiteral("26.09.2009 04:19:%1\r\nMulti 3430\r\nNo.s\u00E9r.  14451527\r\n\r\n"
                          "TetraCon 925\r\nCond %2 \u00B5S/cm 22.9 \u00B0C\r\n"
                          "C = 0.475 1/cm, Tref25, nLF\r\n\r\n_____________________________\r\n")
        .arg(seconde, 2, 10, QLatin1Char('0'))
        .arg(cond)
        .toLatin1();
}

TEST_F(Acquisition_pty, LignesCsvEtLignesSimples) {
    programme.reglages.lecture_csv = 1;
    programme.tableau.ecrit_cellule_active("Temp", "rep\xE8re", 1);
    programme.tableau.ecrit_cellule_active("1", "occurence", 0);
    programme.tableau.ecrit_cellule_active("3", "occurence", 1);
    // Two ';' blocks of two lines, then plain lines closed by their time line.
    QList<QByteArray> envois;
    for (int i = 0; i < 2; ++i)
        envois.append(QStringLiteral("26.09.2009 04:19:%1;\u00B0C;22.9;Temp\r\n"
                                     "26.09.2009 04:19:%1;%2;\u00B5S/cm;Cond\r\n")
                          .arg(40 + i)
                          .arg(1200 + i)
                          .toLatin1());
    envois.append("Cond777 \xe6S/cm 23.0 \xb0"
                  "C\r\nMulti 3430\r\n26.09.2009 04:19:42\r\n");
    envoie_pendant_la_boucle(envois);
    EXPECT_TRUE(ouvre_com_et_acquiert(programme, rapport));
    ASSERT_EQ(programme.stock.nb_mesures, 3);
    EXPECT_DOUBLE_EQ(g1(1), 1200);
    EXPECT_DOUBLE_EQ(g1(2), 1201);
    EXPECT_DOUBLE_EQ(g1(3), 777);
    EXPECT_TRUE(journal(ouverture(" Open ") + QStringLiteral(" timeouts = 500")));
}

TEST_F(Acquisition_pty, CaractereParCaractereImpressionsFinissantParDesSoulignes) {
    programme.reglages.lecture_csv = 0;
    programme.reglages.prefixe = "Forage1";
    programme.reglages.nom_multimetre = "DEMO"; // left by an earlier demonstration
    envoie_pendant_la_boucle({impression(39, 512), impression(40, 515), impression(41, 530)});
    EXPECT_TRUE(ouvre_com_et_acquiert(programme, rapport));
    ASSERT_EQ(programme.stock.nb_mesures, 3);
    EXPECT_DOUBLE_EQ(g1(1), 512);
    EXPECT_DOUBLE_EQ(g1(3), 530);
    EXPECT_TRUE(journal(ouverture(" _Open ")));
    EXPECT_TRUE(journal(QStringLiteral("_heure =<26.09.2009 04:19:40>")));
    // The header names the instrument the opening has just made active.
    EXPECT_TRUE(programme.lignes.principales.value(0).startsWith("Forage1-heure-WTW3430\tn\t"))
        << programme.lignes.principales.value(0).constData();
}

// What the instrument sends for record i, in the reading mode's layout.
QByteArray enregistrement(int mode, int i) {
    return mode == 0 ? impression(39 + i, 500 + i)
                     : "Cond " + QByteArray::number(500 + i) + " \xb5S/cm 22.9 \xb0" +
                           "C\r\n26.09.2009 04:19:" + QByteArray::number(39 + i) + "\r\n";
}

TEST_F(Acquisition_pty, SansReconnexionLeCableArracheTermineLAcquisition) {
    programme.reconnexion = false;
    for (int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        if (mode == 1) {
            ASSERT_TRUE(paire.demarre());
            programme.stock.nb_mesures = 0;
            programme.lignes.efface();
            rapport.messages.clear();
        }
        programme.reglages.lecture_csv = mode;
        points_voulus = 1000;
        // The cable pulled once the third record is stored (the empty piece waits for it).
        QList<QByteArray> envois;
        for (int i = 0; i < 3; ++i)
            envois.append(enregistrement(mode, i));
        envois.append(QByteArray());
        envoie_pendant_la_boucle(envois, [this] { paire.coupe(); });
        EXPECT_TRUE(ouvre_com_et_acquiert(programme, rapport));
        paire.coupe();
        // The loop ended by itself, the points are kept, the operator was told.
        EXPECT_EQ(programme.stock.nb_mesures, 3);
        EXPECT_EQ(programme.lignes.principales.size(), 4);
        ASSERT_EQ(rapport.messages.size(), 1);
        EXPECT_TRUE(
            rapport.messages.at(0).startsWith(QStringLiteral("liaison perdue avec le multimètre")))
            << rapport.messages.at(0).toStdString();
        EXPECT_TRUE(journal(QStringLiteral("  ") + rapport.messages.at(0)));
    }
}

// Three records, the cable pulled: the window shows the wait; then either the cable comes back
// and three more records follow, or the operator stops during the wait. The cases run at once,
// each in its own process (tests/CMakeLists.txt): their waits overlap.
struct Cable_arrache {
    int mode; // reading mode
    bool stop;
};

void PrintTo(const Cable_arrache& c, std::ostream* os) {
    *os << "mode " << c.mode << (c.stop ? ", stop" : ", retour");
}

class Acquisition_pty_cable : public Acquisition_pty,
                              public testing::WithParamInterface<Cable_arrache> {};

TEST_P(Acquisition_pty_cable, CableArracheAttenteVisiblePuisRepriseOuStop) {
    const int mode = GetParam().mode;
    const bool stop = GetParam().stop;
    const auto commun = rapport.a_chaque_passage; // the fixture's: stops, times out
    programme.reglages.lecture_csv = mode;
    points_voulus = stop ? 1000 : 6;
    // The instrument sends a record once the one before is stored (in character mode a record
    // ends with a silence), and the cable is pulled once the third is.
    int envoyes = 0;
    QElapsedTimer attente;
    QStringList textes_attente;
    enum { avant, attend, rebranche, reprise } etape = avant;
    rapport.a_chaque_passage = [&] {
        if (!chrono.isValid()) chrono.start();
        commun();
        const int stockes = programme.stock.nb_mesures;
        if ((etape == avant && envoyes < 3) || (etape == reprise && envoyes < 6)) {
            if (stockes == envoyes) paire.envoie(enregistrement(mode, envoyes++));
        } else if (etape == avant && stockes == 3 && paire.branche()) {
            paire.coupe();
        }
        const bool attente_visible = rapport.liaison.visible.value_or(false);
        if (attente_visible) {
            const QString texte = texte_montre(rapport.liaison.attente);
            if (!textes_attente.contains(texte)) textes_attente.append(texte);
        }
        if (etape == avant && attente_visible) {
            etape = attend;
            attente.start();
        } else if (etape == attend && attente.hasExpired(2200)) {
            if (stop) {
                programme.etat.arret = true;
                return;
            }
            // Plugged back: the port is opened again within a second.
            etape = rebranche;
            ASSERT_TRUE(paire.retablit());
        } else if (etape == rebranche && !attente_visible) {
            // The rest follows once the program reads again.
            etape = reprise;
        }
    };
    EXPECT_TRUE(ouvre_com_et_acquiert(programme, rapport));
    // The wait was shown second by second, then taken away.
    ASSERT_GE(textes_attente.size(), 2);
    EXPECT_EQ(textes_attente[0],
              QStringLiteral("liaison perdue : attente du multimètre depuis 0 s"));
    EXPECT_EQ(textes_attente[2],
              QStringLiteral("liaison perdue : attente du multimètre depuis 2 s"));
    EXPECT_FALSE(rapport.liaison.visible.value_or(false));
    EXPECT_TRUE(rapport.messages.isEmpty());
    const QStringList perte =
        rapport.tout_le_journal.filter(QStringLiteral("  liaison perdue avec le multimètre : "));
    ASSERT_EQ(perte.size(), 1);
    EXPECT_TRUE(perte[0].endsWith(
        QStringLiteral(" ; attente de son retour (le port est rouvert chaque seconde)")));
    // Same acquisition: the numbering goes on without a gap.
    const int attendus = stop ? 3 : 6;
    ASSERT_EQ(programme.stock.nb_mesures, attendus);
    for (int n = 1; n <= attendus; ++n) {
        EXPECT_EQ(g1(n), 500 + n - 1);
        EXPECT_EQ(programme.lignes.principales[n].split('\t').value(1), QByteArray::number(n));
    }
    EXPECT_EQ(rapport.tout_le_journal
                  .filter(stop ? QStringLiteral("  acquisition arrêtée pendant l'attente")
                               : QStringLiteral("  liaison rétablie après "))
                  .size(),
              1);
}

INSTANTIATE_TEST_SUITE_P(Cas, Acquisition_pty_cable,
                         testing::Values(Cable_arrache{0, false}, Cable_arrache{0, true},
                                         Cable_arrache{1, false}, Cable_arrache{1, true}),
                         [](const testing::TestParamInfo<Cable_arrache>& cas) {
                             return "mode" + std::to_string(cas.param.mode) +
                                    (cas.param.stop ? "_stop" : "_retour");
                         });

TEST_F(Acquisition_pty, PortImpossibleAOuvrirDansLesDeuxModes) {
    programme.tableau.ecrit_cellule_active("/nulle/part/tty", "COMx", 0);
    bool boucle = false;
    rapport.a_chaque_passage = [&] { boucle = true; };
    for (int mode : {1, 0}) {
        programme.reglages.lecture_csv = mode;
        rapport.messages.clear();
        EXPECT_FALSE(ouvre_com_et_acquiert(programme, rapport));
        const QString config = QStringLiteral("/nulle/part/tty: bauds=9600 parity=N data=8 stop=1");
        EXPECT_TRUE(journal(
            mode ? QStringLiteral(" Open ") + config + QStringLiteral(" timeouts = 500  erreur")
                 : QStringLiteral(" _Open ") + config + QStringLiteral("  erreur")));
        ASSERT_EQ(rapport.messages.size(), 1);
        EXPECT_TRUE(rapport.messages.at(0).startsWith(
            QStringLiteral("Impossible d'ouvrir le port </nulle/part/tty>")));
    }
    EXPECT_FALSE(boucle);
    // A port number that is not a number is told in the words of the conversion.
    programme.tableau.ecrit_cellule_active("COMx", "COMx", 0);
    rapport.messages.clear();
    EXPECT_FALSE(ouvre_com_et_acquiert(programme, rapport));
    EXPECT_EQ(rapport.messages, QStringList({"'x' n'est pas une valeur entière correcte"}));
}

TEST_F(Acquisition_pty, CloseComPendantLaLectureArreteEtFermeLePort) {
    for (int mode : {1, 0}) {
        programme.reglages.lecture_csv = mode;
        int passages = 0;
        rapport.a_chaque_passage = [&] {
            if (++passages == 5) ferme_com_acquisition(programme, rapport);
        };
        EXPECT_TRUE(ouvre_com_et_acquiert(programme, rapport));
        EXPECT_TRUE(programme.etat.arret);
        EXPECT_TRUE(journal(QStringLiteral(" Close")));
    }
    // Closed: another program can take the port at once.
    QSerialPort autre(paire.programme);
    EXPECT_TRUE(autre.open(QIODevice::ReadWrite));
}

TEST_F(Acquisition_pty, UnModeLibereLePortDeLAutre) {
    // A run ends without closing its port; the next one, in the other reading mode, finds the
    // port free instead of "accès refusé". Then "Close COM" in either mode lets both go.
    const struct {
        int premier, second;
        int ferme_dans; // reading mode at "Close COM"
    } cas[] = {{1, 0, 0}, {0, 1, 1}, {1, 1, 0}};
    for (const auto& c : cas) {
        SCOPED_TRACE(QStringLiteral("%1 -> %2").arg(c.premier).arg(c.second).toStdString());
        for (int mode : {c.premier, c.second}) {
            programme.reglages.lecture_csv = mode;
            rapport.messages.clear();
            int passages = 0;
            rapport.a_chaque_passage = [&] {
                if (++passages == 3) programme.etat.arret = true; // "Stop + save"
            };
            EXPECT_TRUE(ouvre_com_et_acquiert(programme, rapport));
            EXPECT_TRUE(rapport.messages.isEmpty()) << rapport.messages.join(' ').toStdString();
        }
        programme.reglages.lecture_csv = c.ferme_dans;
        ferme_com_acquisition(programme, rapport);
        QSerialPort autre(paire.programme);
        EXPECT_TRUE(autre.open(QIODevice::ReadWrite));
    }
}

TEST_F(Acquisition_pty, PortOccupeDitSiProbelogLeTient) {
    // Held by this program's running acquisition, then by another program. An acquisition
    // that has ended lets its port go.
    for (int mode : {0, 1}) {
        programme.reglages.lecture_csv = mode;
        QString erreur;
        bool ouvert_pendant = true;
        rapport.a_chaque_passage = [&] {
            TLiaison_serie essai;
            ouvert_pendant = essai.ouvre(programme.config_com);
            erreur = essai.erreur();
            ferme_com_acquisition(programme, rapport);
        };
        ASSERT_TRUE(ouvre_com_et_acquiert(programme, rapport));
        EXPECT_FALSE(ouvert_pendant);
        EXPECT_TRUE(erreur.startsWith(QStringLiteral("port déjà ouvert par Probelog lui-même")))
            << erreur.toStdString();
        EXPECT_FALSE(port_tenu_par_probelog(nom_systeme_port(paire.programme)));
    }
    rapport.a_chaque_passage = nullptr;
    QSerialPort autre_programme(paire.programme);
    ASSERT_TRUE(autre_programme.open(QIODevice::ReadWrite));
    for (int mode : {0, 1}) {
        programme.reglages.lecture_csv = mode;
        rapport.messages.clear();
        EXPECT_FALSE(ouvre_com_et_acquiert(programme, rapport));
        ASSERT_EQ(rapport.messages.size(), 1);
        EXPECT_TRUE(
            rapport.messages.at(0).contains(QStringLiteral("Probelog ne tient pas ce port")))
            << rapport.messages.at(0).toStdString();
    }
}

TEST_F(Acquisition_pty, ListeDesPorts) {
    programme.reglages.mode_demo = true;
    liste_ports_com(programme, rapport);
    ASSERT_GE(rapport.tout_le_journal.size(), 2);
    EXPECT_EQ(rapport.tout_le_journal.at(0), QString());
    EXPECT_EQ(rapport.tout_le_journal.at(1), QStringLiteral("--------------------------"));
    for (const QString& l : rapport.tout_le_journal.mid(2)) {
        EXPECT_TRUE(
            l.startsWith(QStringLiteral("TEST Open ")) &&
            l.endsWith(QStringLiteral(": bauds=9600 parity=N data=8 stop=1 non disponible")))
            << l.toStdString();
    }
}

} // namespace
