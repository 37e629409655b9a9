// SPDX-License-Identifier: GPL-3.0-or-later
#include "serie/config_com.h"

#include "util/cp1252.h"
#include "util/texte.h"

int indice_vitesse(const QByteArray& texte) {
    // The text must equal the decimal form exactly: "9600" gives 6, while " 9600" or "9600.0" fall
    // back to 5, that is 4800.
    for (int i = 0; i < 13; ++i)
        if (texte == QByteArray::number(vitesses_port[i])) return i;
    return 5;
}

bool nom_peripherique(const QByteArray& config, QString& nom, QString& erreur) {
    const qsizetype deux_points = config.indexOf(':');
    const QString avant =
        depuis_1252(deux_points < 0 ? config : config.left(deux_points)).trimmed();
    erreur.clear();
    // A name that does not start with COM, in any case, is used as typed. An empty name takes the
    // COM path and fails there.
    if (!avant.isEmpty() && !avant.startsWith(QLatin1String("COM"), Qt::CaseInsensitive)) {
        nom = avant;
        return true;
    }
    // "COM7" gives "7". An empty or non-numeric rest gives the error message with that rest
    // quoted.
    const QString chiffres = avant.mid(3);
    bool ok = false;
    const int numero = chiffres.toInt(&ok);
    if (!ok) {
        erreur = QStringLiteral("'%1' n'est pas une valeur entière correcte").arg(chiffres);
        return false;
    }
    // Windows reaches COM10 and beyond only through the device namespace.
    nom = numero > 9 ? QStringLiteral("\\\\.\\COM%1").arg(numero) : avant;
    return true;
}

bool lit_config_com(const QByteArray& config, TReglage_port& reglage, QString& erreur) {
    if (!nom_peripherique(config, reglage.nom_peripherique, erreur)) return false;
    QByteArray copie = config;
    // "COM7: bauds=9600 parity=N data=8 stop=1" becomes "COM7:=bauds=9600=parity=N=data=8=stop=1".
    // Its '='-fields 3, 5, 7 and 9 are then 9600, N, 8 and 1.
    remplace_car(' ', '=', copie);
    reglage.vitesse = vitesses_port[indice_vitesse(extrait(copie, 3, '='))];

    const QByteArray parite = extrait(copie, 5, '=');
    reglage.parite = parite == "O"   ? QSerialPort::OddParity
                     : parite == "E" ? QSerialPort::EvenParity
                     : parite == "M" ? QSerialPort::MarkParity
                     : parite == "S" ? QSerialPort::SpaceParity
                                     : QSerialPort::NoParity;
    const QByteArray donnees = extrait(copie, 7, '=');
    reglage.donnees = donnees == "5"   ? QSerialPort::Data5
                      : donnees == "6" ? QSerialPort::Data6
                      : donnees == "7" ? QSerialPort::Data7
                                       : QSerialPort::Data8;
    const QByteArray bits_stop = extrait(copie, 9, '=');
    reglage.bits_stop = bits_stop == "1.5" ? QSerialPort::OneAndHalfStop
                        : bits_stop == "2" ? QSerialPort::TwoStop
                                           : QSerialPort::OneStop;
    return true;
}
