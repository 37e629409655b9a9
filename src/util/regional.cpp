// SPDX-License-Identifier: GPL-3.0-or-later
#include "util/regional.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace regional {

namespace {
TRegional valeurs_courantes{',', QStringLiteral("dd/MM/yyyy")};

// A value that rounds to zero is written without a sign: "-0,0" on screen or in a file reads as
// a fault. True when the printf text of a negative value shows no digit but zeros.
bool zero_negatif(double valeur, const char* texte, const char* fin) {
    if (!std::signbit(valeur) || !std::isfinite(valeur)) return false;
    for (const char* c = texte; c < fin && *c != 'e' && *c != 'E'; ++c)
        if (*c >= '1' && *c <= '9') return false;
    return true;
}

QString ecrit(double valeur, std::chars_format forme, int precision, int largeur) {
    char tampon[512];
    std::to_chars_result r =
        std::to_chars(tampon, tampon + sizeof tampon, valeur, forme, precision);
    if (r.ec == std::errc() && zero_negatif(valeur, tampon, r.ptr))
        r = std::to_chars(tampon, tampon + sizeof tampon, 0.0, forme, precision);
    const qsizetype longueur = r.ec == std::errc() ? r.ptr - tampon : 0;
    const qsizetype blancs = std::max<qsizetype>(0, largeur - longueur);
    QString texte(blancs + longueur, Qt::Uninitialized);
    QChar* sortie = texte.data();
    std::fill(sortie, sortie + blancs, QLatin1Char(' '));
    const QLatin1Char signe(valeurs_courantes.signe_decimal);
    for (qsizetype i = 0; i < longueur; ++i)
        sortie[blancs + i] = tampon[i] == '.' ? signe : QLatin1Char(tampon[i]);
    return texte;
}
} // namespace

QDateTime maintenant() {
    static qint64 prochain_controle = 0;
    static int decalage = 0;
    const QDateTime utc = QDateTime::currentDateTimeUtc();
    const qint64 ms = utc.toMSecsSinceEpoch();
    if (ms >= prochain_controle || ms < prochain_controle - 60000) {
        decalage = QDateTime::currentDateTime().offsetFromUtc();
        prochain_controle = ms + 60000;
    }
    return utc.toOffsetFromUtc(decalage);
}

void initialise(const QLocale& locale) {
    const QString signe = locale.decimalPoint();
    valeurs_courantes.signe_decimal = (signe == QStringLiteral(",")) ? ',' : '.';
    valeurs_courantes.format_date_courte = locale.dateFormat(QLocale::ShortFormat);
}

bool systeme_sans_reglages(const QLocale& systeme) {
    return systeme.language() == QLocale::C;
}

QLocale locale_par_defaut(const QLocale& systeme) {
    return systeme_sans_reglages(systeme) ? QLocale(QLocale::French, QLocale::France) : systeme;
}

void fixe(const TRegional& valeurs) {
    valeurs_courantes = valeurs;
}

const TRegional& courant() {
    return valeurs_courantes;
}

QString texte_date_heure(const QDateTime& instant) {
    return instant.date().toString(valeurs_courantes.format_date_courte) + QLatin1Char(' ') +
           instant.time().toString(QStringLiteral("hh:mm:ss"));
}

bool lit_date_heure(const QString& texte, QDateTime& instant) {
    const QString t = texte.trimmed();
    const qsizetype espace = t.lastIndexOf(QLatin1Char(' '));
    if (espace < 0) return false;
    QDate date = QDate::fromString(t.left(espace).trimmed(), valeurs_courantes.format_date_courte);
    const QTime heure = QTime::fromString(t.mid(espace + 1), QStringLiteral("h:m:s"));
    if (!date.isValid() || !heure.isValid()) return false;
    // A two-digit year reads as 19xx; the instruments of this program never dated before 1950.
    if (!valeurs_courantes.format_date_courte.contains(QStringLiteral("yyyy")) &&
        date.year() < 1950)
        date = date.addYears(100);
    instant = QDateTime(date, heure);
    return true;
}

// printf's "%*.*f" and "%.15g": std::to_chars writes the same digits for a precision, with no
// locale to consult and at a fraction of the cost; its '.' becomes the PC decimal sign. The
// text is right-aligned in `largeur` characters.
QString format_fixe(double valeur, int largeur, int decimales) {
    if (decimales < 0) decimales = 0;
    if (decimales > 30) decimales = 30;
    return ecrit(valeur, std::chars_format::fixed, decimales, largeur);
}

QString format_general(double valeur) {
    return ecrit(valeur, std::chars_format::general, 15, 0);
}

} // namespace regional
