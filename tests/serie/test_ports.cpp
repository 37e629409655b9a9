// SPDX-License-Identifier: GPL-3.0-or-later
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#ifdef Q_OS_LINUX
#include <unistd.h>
#endif

#include "outils_serie.h"
#include "outils_tests.h"
#include "serie/config_com.h"
#include "serie/lecture_port.h"
#include "serie/liaison_serie.h"

namespace {

TEST(Config_com, NomDuPortEtNumeroCom) {
    struct Cas {
        const char* config;
        const char* nom; // nullptr: refused
        const char* erreur;
    };
    const Cas cas[] = {
        {"COM12: bauds=9600 parity=N data=8 stop=1", "\\\\.\\COM12", ""},
        {"COM7: bauds=9600 parity=N data=8 stop=1", "COM7", ""},
        {"ttyUSB0: bauds=9600 parity=N data=8 stop=1", "ttyUSB0", ""},
        {"/dev/ttyUSB0: bauds=9600 parity=N data=8 stop=1", "/dev/ttyUSB0", ""},
        {"/tmp/pty-a: bauds=9600", "/tmp/pty-a", ""},
        {": bauds=9600 parity=N data=8 stop=1", nullptr,
         "'' n'est pas une valeur entière correcte"},
        {"COMx: bauds=9600 parity=N data=8 stop=1", nullptr,
         "'x' n'est pas une valeur entière correcte"},
    };
    for (const Cas& c : cas) {
        QString nom, erreur;
        EXPECT_EQ(nom_peripherique(c.config, nom, erreur), c.nom != nullptr) << c.config;
        if (c.nom) {
            EXPECT_EQ(nom, QString::fromLatin1(c.nom)) << c.config;
        }
        EXPECT_EQ(erreur, QString::fromUtf8(c.erreur)) << c.config;
    }
}

TEST(Config_com, VitessePariteDonneesEtStop) {
    struct Cas {
        const char* config;
        qint32 vitesse;
        QSerialPort::Parity parite;
        QSerialPort::DataBits donnees;
        QSerialPort::StopBits stop;
    };
    const Cas cas[] = {
        {"COM1: bauds=9600 parity=N data=8 stop=1", 9600, QSerialPort::NoParity, QSerialPort::Data8,
         QSerialPort::OneStop},
        {"COM1: bauds=115200 parity=E data=7 stop=2", 115200, QSerialPort::EvenParity,
         QSerialPort::Data7, QSerialPort::TwoStop},
        {"COM1: bauds=110 parity=O data=5 stop=1.5", 110, QSerialPort::OddParity,
         QSerialPort::Data5, QSerialPort::OneAndHalfStop},
        {"COM1: bauds=56000 parity=M data=6 stop=1", 56000, QSerialPort::MarkParity,
         QSerialPort::Data6, QSerialPort::OneStop},
        {"COM1: bauds=14400 parity=S data=8 stop=1", 14400, QSerialPort::SpaceParity,
         QSerialPort::Data8, QSerialPort::OneStop},
        // Unknown texts fall back each on its own; comparisons are exact.
        {"COM1: bauds=1234 parity=n data=9 stop=3", 4800, QSerialPort::NoParity, QSerialPort::Data8,
         QSerialPort::OneStop},
        {"COM1: bauds= parity=N data=8 stop=1", 4800, QSerialPort::NoParity, QSerialPort::Data8,
         QSerialPort::OneStop},
    };
    for (const Cas& c : cas) {
        TReglage_port r;
        QString erreur;
        ASSERT_TRUE(lit_config_com(c.config, r, erreur)) << c.config;
        EXPECT_EQ(r.vitesse, c.vitesse) << c.config;
        EXPECT_EQ(r.parite, c.parite) << c.config;
        EXPECT_EQ(r.donnees, c.donnees) << c.config;
        EXPECT_EQ(r.bits_stop, c.stop) << c.config;
    }
}

// The reader on the program's end of a pseudo-terminal pair; what it hands over is collected
// as it comes.
class Port_pty : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(paire.demarre()) << "pseudo-terminal";
        QObject::connect(&lecture, &TLecture_port::ligne_recue,
                         [this](const QString& l) { lignes.append(l); });
        QObject::connect(&lecture, &TLecture_port::texte_recu, [this](const QString& t, int n) {
            textes.append(t);
            nombres.append(n);
        });
        QObject::connect(&lecture, &TLecture_port::perdu, [this](const QString& r) { raison = r; });
    }
    // Lets the event loop run until `condition` holds (at most 5 s).
    static bool attend_que(const std::function<bool()>& condition) {
        QDeadlineTimer limite(5000);
        while (!condition() && !limite.hasExpired())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        return condition();
    }
    Paire_pty paire;
    TLecture_port lecture;
    QStringList lignes, textes;
    QList<int> nombres;
    QString raison;
};

TEST_F(Port_pty, LigneJusquAuRetourChariotOuAuSilence) {
    ASSERT_TRUE(lecture.ouvre(paire.config(), TLecture_port::TDecoupage::lignes, 200));
    // A pseudo-terminal has no modem lines: refused without harm.
    lecture.port().dtr(true);
    lecture.port().rts(true);
    paire.envoie("abc\r\ndef\r");
    ASSERT_TRUE(attend_que([this] { return lignes.size() >= 2; }));
    EXPECT_EQ(lignes, (QStringList{QStringLiteral("abc"), QStringLiteral("\ndef")}));
    // A line whose end does not come is handed over once the line has been quiet.
    paire.envoie("gh");
    ASSERT_TRUE(attend_que([this] { return lignes.size() >= 3; }));
    EXPECT_EQ(lignes.at(2), QStringLiteral("gh"));
    // Windows-1252 read.
    paire.envoie(QByteArray("\xe6S\r", 3));
    ASSERT_TRUE(attend_que([this] { return lignes.size() >= 4; }));
    EXPECT_EQ(lignes.at(3), QStringLiteral("\u00e6S"));
    lecture.ferme();
    EXPECT_FALSE(lecture.ouvert());
    EXPECT_TRUE(raison.isEmpty());
}

TEST_F(Port_pty, ToutJusquAuSilence) {
    ASSERT_TRUE(lecture.ouvre(paire.config(), TLecture_port::TDecoupage::caracteres,
                              TLecture_port::silence_caracteres_ms));
    struct Cas {
        QByteArray envoye;
        const char* texte;
        int nombre;
    };
    const Cas cas[] = {
        {"\r\n", "", 2},
        {"AB\r\n", "AB", 4},
        {QByteArray("A\0B\r\n", 5), "AB", 4}, // a zero byte adds nothing
        {"12:00:01\r\n Cond 512 \xb5S/cm\r\nfin\r\n", "12:00:01\r\n Cond 512 \u00b5S/cm\r\nfin",
         32},
    };
    for (const Cas& c : cas) {
        const qsizetype avant = textes.size();
        paire.envoie(c.envoye);
        ASSERT_TRUE(attend_que([&] { return textes.size() > avant; })) << c.texte;
        EXPECT_EQ(textes.last(), QString::fromUtf8(c.texte));
        EXPECT_EQ(nombres.last(), c.nombre);
    }
    // Two records with a quiet line between them come in two pieces.
    textes.clear();
    nombres.clear();
    paire.simule({{0, "R1\r\n"}, {400, "R2\r\n"}});
    ASSERT_TRUE(attend_que([this] { return textes.size() >= 2; }));
    paire.arrete_simulateur();
    EXPECT_EQ(textes, (QStringList{QStringLiteral("R1"), QStringLiteral("R2")}));
    EXPECT_EQ(nombres, (QList<int>{4, 4}));
}

TEST_F(Port_pty, UnFluxSansSilenceVientParMorceaux) {
    ASSERT_TRUE(lecture.ouvre(paire.config(), TLecture_port::TDecoupage::lignes, 200));
    const QByteArray longue(TLecture_port::longueur_max + 10, 'x');
    // Sent from the instrument's thread: a pseudo-terminal holds less than that.
    paire.simule({{0, longue + "\r"}});
    ASSERT_TRUE(attend_que([this] { return lignes.size() >= 2; }));
    paire.arrete_simulateur();
    EXPECT_EQ(lignes.at(0).size(), TLecture_port::longueur_max);
    EXPECT_EQ(lignes.at(1).size(), 10);
}

TEST_F(Port_pty, CablePendantUneLecture) {
    for (auto decoupage :
         {TLecture_port::TDecoupage::caracteres, TLecture_port::TDecoupage::lignes}) {
        SCOPED_TRACE(int(decoupage));
        if (decoupage == TLecture_port::TDecoupage::lignes) {
            ASSERT_TRUE(paire.demarre());
        }
        lignes.clear();
        textes.clear();
        raison.clear();
        ASSERT_TRUE(lecture.ouvre(paire.config(), decoupage, 110));
        paire.simule({{0, "R1\r\n"}, {300, ""}}, [this] { paire.coupe(); });
        ASSERT_TRUE(attend_que([this] { return !raison.isEmpty(); }));
        paire.arrete_simulateur();
        EXPECT_FALSE(lecture.ouvert());
        EXPECT_EQ(lecture.port().panne(), raison);
        // What came before the failure was handed over.
        if (decoupage == TLecture_port::TDecoupage::caracteres) {
            EXPECT_EQ(textes.value(0), QStringLiteral("R1"));
        } else {
            // The line feed after R1's end comes alone once the line fell quiet.
            EXPECT_EQ(lignes, (QStringList{QStringLiteral("R1"), QStringLiteral("\n")}));
        }
    }
}

TEST(Port_absent, OuvertureRefuseeAvecLaRaison) {
    TLecture_port lecture;
    EXPECT_FALSE(lecture.ouvre("/nulle/part/tty: bauds=9600 parity=N data=8 stop=1",
                               TLecture_port::TDecoupage::lignes, 10));
    EXPECT_FALSE(lecture.erreur().isEmpty());
    EXPECT_FALSE(lecture.ouvre("COMx: bauds=9600 parity=N data=8 stop=1",
                               TLecture_port::TDecoupage::caracteres, 110));
    EXPECT_EQ(lecture.erreur(), QStringLiteral("'x' n'est pas une valeur entière correcte"));
    EXPECT_FALSE(lecture.ouvert());
}

// A port the system refuses: on Linux, when the device file is closed to the user, the message
// names the user and the group that owns the port and gives the command that joins them.
TEST(Port_refuse, LeMessageDitPourquoiEtQueFaire) {
    const QString texte = texte_hors_groupe(QStringLiteral("/dev/ttyUSB0"), QStringLiteral("jean"),
                                            QStringLiteral("dialout"));
    for (const char* attendu :
         {"« jean »", "« dialout »", "/dev/ttyUSB0", "sudo adduser jean dialout", "reconnecter"})
        EXPECT_TRUE(texte.contains(QString::fromUtf8(attendu))) << attendu;
    // A port the user may open but that is busy: another program holds it.
    QTemporaryDir dossier;
    const QString libre = dossier.filePath(QStringLiteral("tty_libre"));
    ASSERT_TRUE(ecrit_fichier(libre, "x"));
    EXPECT_TRUE(explique_acces_refuse(libre).contains(QStringLiteral("un autre programme")));
#ifdef Q_OS_LINUX
    // Closed to the user (root opens everything: nothing to see then).
    const QString ferme = dossier.filePath(QStringLiteral("tty_ferme"));
    ASSERT_TRUE(ecrit_fichier(ferme, "x"));
    QFile(ferme).setPermissions(QFileDevice::Permissions());
    if (::geteuid() != 0) {
        const QString refus = explique_acces_refuse(ferme);
        EXPECT_TRUE(refus.contains(QStringLiteral("« %1 »").arg(QFileInfo(ferme).group())))
            << refus.toStdString();
        EXPECT_TRUE(refus.contains(QStringLiteral("sudo adduser "))) << refus.toStdString();
    }
#endif
}

} // namespace
