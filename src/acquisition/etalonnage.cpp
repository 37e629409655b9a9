// SPDX-License-Identifier: GPL-3.0-or-later
#include "acquisition/etalonnage.h"

#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <array>
#include <cmath>

#include "acquisition/bilan.h"
#include "util/cp1252.h"

namespace {

// The three outcomes let callers tell a missing entry from a mistyped one.
enum class TLu { vide, illisible, valeur };

// Either decimal sign, spaces around ignored; an infinity or NaN is unreadable.
TLu lit_nombre(const QByteArray& texte, double& valeur) {
    // Trimming first lets " 12,5 " read as 12.5. A text of spaces only is empty, not unreadable.
    QByteArray t = texte.trimmed();
    if (t.isEmpty()) return TLu::vide;
    t.replace(',', '.');
    bool lu = false;
    valeur = t.toDouble(&lu);
    return lu && std::isfinite(valeur) ? TLu::valeur : TLu::illisible;
}

QString cite(const QByteArray& texte) {
    // Messages quote the trimmed text as typed, decoded from Windows-1252.
    return QStringLiteral(" « ") + depuis_1252(texte.trimmed()) + QStringLiteral(" »");
}

// A positive entry, or the reason it is not one.
bool positif(const QByteArray& texte, const QString& nom, double& valeur, QString& message) {
    switch (lit_nombre(texte, valeur)) {
    case TLu::vide:
        message = nom + QStringLiteral(" manquant");
        return false;
    case TLu::illisible:
        message = nom + cite(texte) + QStringLiteral(" n'est pas un nombre");
        return false;
    case TLu::valeur:
        break;
    }
    // Zero is refused along with negative values, so V0 and cs can never divide by or scale to
    // zero.
    if (valeur > 0) return true;
    message = nom + cite(texte) + QStringLiteral(" doit être positif");
    return false;
}

} // namespace

double quantile_student_975(int ddl) {
    static constexpr std::array<double, 30> table = {
        12.7062047, 4.3026527, 3.1824463, 2.7764451, 2.5705818, 2.4469119, 2.3646243, 2.3060041,
        2.2621572,  2.2281389, 2.2009852, 2.1788128, 2.1603687, 2.1447867, 2.1314495, 2.1199053,
        2.1098156,  2.1009220, 2.0930241, 2.0859634, 2.0796138, 2.0738731, 2.0686576, 2.0638986,
        2.0595386,  2.0555294, 2.0518305, 2.0484071, 2.0452296, 2.0422725};
    // calcule_etalonnage calls this with at least 1 degree of freedom. It always has two additions
    // or more.
    if (ddl < 1) return 0;
    // ddl 1 reads table[0], and ddl 30 reads table[29].
    if (ddl <= 30) return table[static_cast<size_t>(ddl - 1)];
    // Cornish-Fisher expansion of Student's quantile about the normal one (Abramowitz and
    // Stegun 26.7.5): under 1e-6 off from 30 degrees of freedom on.
    const double z = 1.959963984540054;
    // The expansion uses only the odd powers of z, up to the ninth.
    const double z3 = z * z * z, z5 = z3 * z * z, z7 = z5 * z * z, z9 = z7 * z * z;
    const double v = ddl;
    // Each term carries one more power of 1/v, so at v = 31 the last one is divided by about
    // 9.2e5.
    return z + (z3 + z) / 4 / v + (5 * z5 + 16 * z3 + 3 * z) / 96 / (v * v) +
           (3 * z7 + 19 * z5 + 17 * z3 - 15 * z) / 384 / (v * v * v) +
           (79 * z9 + 776 * z7 + 1482 * z5 - 1920 * z3 - 945 * z) / 92160 / (v * v * v * v);
}

TResultat_etalonnage calcule_etalonnage(const TEtalonnage& e) {
    TResultat_etalonnage r;
    double v0 = 0, cs = 0;
    // V0 is checked first. When both entries are wrong, only its message is given.
    if (!positif(e.volume_initial, QStringLiteral("volume initial V0"), v0, r.message) ||
        !positif(e.concentration, QStringLiteral("concentration de la solution"), cs, r.message))
        return r;
    // Rows left wholly empty (the last one being typed) are not rows.
    QList<TRangee_etalonnage> rangees;
    for (const TRangee_etalonnage& x : e.rangees)
        if (!x.volume.trimmed().isEmpty() || !x.conductivite.trimmed().isEmpty()) rangees << x;
    // The first kept row is the water before any addition, so three kept rows make the two
    // additions required.
    if (rangees.size() < 3) {
        r.message = QStringLiteral("étalonnage : l'eau avant toute addition et au moins deux "
                                   "additions sont nécessaires");
        return r;
    }
    // volume_avant starts at 0, so the first addition must have a volume above 0.
    double volume_avant = 0, ec0 = 0, ec_avant = 0;
    for (qsizetype i = 0; i < rangees.size(); ++i) {
        const QString ligne = QStringLiteral("étalonnage, ligne %1 : ").arg(i + 1);
        double v = 0, ec = 0;
        // A negative volume is refused on any row. The first row must then be exactly 0.
        if (lit_nombre(rangees[i].volume, v) != TLu::valeur || v < 0) {
            r.message = ligne + QStringLiteral("volume ajouté") + cite(rangees[i].volume) +
                        QStringLiteral(" illisible ou négatif");
            return r;
        }
        if (lit_nombre(rangees[i].conductivite, ec) != TLu::valeur) {
            r.message = ligne + QStringLiteral("conductivité") + cite(rangees[i].conductivite) +
                        QStringLiteral(" illisible");
            return r;
        }
        if (i == 0) {
            if (v != 0) {
                r.message = ligne + QStringLiteral("la première ligne est l'eau avant toute "
                                                   "addition, volume 0");
                return r;
            }
            // ec0 stays the baseline of every difference, while ec_avant follows the latest row.
            ec0 = ec_avant = ec;
            continue;
        }
        if (v <= volume_avant) {
            r.message = ligne + QStringLiteral("le volume cumulé doit croître d'une addition à "
                                               "la suivante");
            return r;
        }
        // Every kept difference ec - ec0 is therefore strictly positive. This keeps sxx above 0.
        if (ec <= ec_avant) {
            r.message = ligne + QStringLiteral("la conductivité ne croît pas : une addition de "
                                               "sel l'augmente toujours");
            return r;
        }
        volume_avant = v;
        ec_avant = ec;
        r.ecarts.push_back(ec - ec0);
        // Here g/L times mL gives mg, and that is divided by the total volume in L, giving mg/L.
        // For example, cs = 10, v = 2 and V0 = 1 give 20 / 1.002, about 19.96 mg/L.
        r.concentrations.push_back(cs * v / (v0 + v / 1000));
    }
    const size_t n = r.ecarts.size();
    // The sums are kept in long double to limit rounding before the division.
    long double sxy = 0, sxx = 0, syy = 0;
    for (size_t i = 0; i < n; ++i) {
        sxy += (long double)r.concentrations[i] * r.ecarts[i];
        sxx += (long double)r.ecarts[i] * r.ecarts[i];
        syy += (long double)r.concentrations[i] * r.concentrations[i];
    }
    // sxx is positive here: at least two additions, each with a positive difference.
    const double k = double(sxy / sxx);
    long double residus = 0;
    for (size_t i = 0; i < n; ++i) {
        const long double ecart = r.concentrations[i] - (long double)k * r.ecarts[i];
        residus += ecart * ecart;
    }
    const double demi_largeur =
        quantile_student_975(int(n) - 1) * double(std::sqrt(residus / (n - 1) / sxx));
    const double r2 = double(1 - residus / syy);
    // !(k > 0) also refuses a NaN k. A non-finite half-width or R² gives the same message.
    if (!std::isfinite(k) || !(k > 0) || !std::isfinite(demi_largeur) || !std::isfinite(r2)) {
        r.message = QStringLiteral("étalonnage : les valeurs ne donnent pas de k");
        return r;
    }
    r.valide = true;
    r.k = k;
    r.demi_largeur = demi_largeur;
    r.r2 = r2;
    r.nb_additions = int(n);
    return r;
}

QByteArray etalonnage_en_ligne(const TEtalonnage& e) {
    // '|' and '/' never occur in a number: the typed texts are kept as they are.
    const auto propre = [](QByteArray t) {
        t.replace('|', ' ');
        t.replace('/', ' ');
        t.replace('\r', ' ');
        t.replace('\n', ' ');
        return t;
    };
    // An empty calibration gives an empty line, and etalonnage_de_ligne reads that back as empty.
    if (e.vide()) return {};
    // For V0 "1", cs "10" and rows 0/150 and 2/190, the line is "1|10|0/150|2/190".
    QByteArray ligne = propre(e.volume_initial) + '|' + propre(e.concentration);
    for (const TRangee_etalonnage& x : e.rangees)
        ligne += '|' + propre(x.volume) + '/' + propre(x.conductivite);
    return ligne;
}

TEtalonnage etalonnage_de_ligne(const QByteArray& ligne) {
    TEtalonnage e;
    // A line of spaces only gives an empty calibration, as an empty line does.
    if (ligne.trimmed().isEmpty()) return e;
    const QList<QByteArray> champs = ligne.split('|');
    // value() gives an empty text for a missing field, so "1" alone gives an empty cs and no rows.
    e.volume_initial = champs.value(0);
    e.concentration = champs.value(1);
    for (qsizetype i = 2; i < champs.size(); ++i) {
        const QList<QByteArray> deux = champs[i].split('/');
        // A field without '/' gives a row with an empty conductivity.
        e.rangees << TRangee_etalonnage{deux.value(0), deux.value(1)};
    }
    return e;
}

bool lit_texte_etalonnage(const QByteArray& octets, TEtalonnage& etalonnage, QString& erreur) {
    TEtalonnage e;
    const QString texte = depuis_fichier_texte(octets);
    int numero = 0, utiles = 0;
    // Any of the three line endings splits the text. numero counts blank lines too, so messages
    // give the line number seen in the file.
    for (QString ligne : texte.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
        ++numero;
        if (ligne.trimmed().isEmpty()) continue;
        ++utiles;
        // ';' becomes a tab so that both separators split alike. Empty fields are then removed, so
        // repeated or trailing separators add no column.
        ligne.replace(QLatin1Char(';'), QLatin1Char('\t'));
        QStringList champs = ligne.split(QLatin1Char('\t'));
        for (QString& c : champs)
            c = c.trimmed();
        champs.removeAll(QString());
        const auto nombre = [](const QString& t) {
            double v = 0;
            return lit_nombre(t.toLatin1(), v) == TLu::valeur;
        };
        if (utiles <= 2) {
            // "volume initial (L)" then V0; "concentration de la solution (g/L)" then cs.
            const QByteArray valeur = vers_1252(champs.value(champs.size() - 1));
            if (champs.isEmpty() || !nombre(champs.last())) {
                erreur = QStringLiteral("ligne %1 : « %2 » n'a pas de valeur lisible")
                             .arg(numero)
                             .arg(ligne.left(60));
                return false;
            }
            (utiles == 1 ? e.volume_initial : e.concentration) = valeur;
            continue;
        }
        // The titles of the two columns.
        if (utiles == 3 && !champs.isEmpty() && !nombre(champs[0])) continue;
        if (champs.size() != 2 || !nombre(champs[0]) || !nombre(champs[1])) {
            erreur = QStringLiteral("ligne %1 : « %2 » n'est pas un volume et une conductivité")
                         .arg(numero)
                         .arg(ligne.left(60));
            return false;
        }
        // The row keeps the trimmed texts, not numbers. Their order and signs are checked by
        // calcule_etalonnage.
        e.rangees << TRangee_etalonnage{vers_1252(champs[0]), vers_1252(champs[1])};
    }
    // V0 and cs with no rows are accepted here. calcule_etalonnage then reports the missing
    // additions.
    if (utiles < 2) {
        erreur = QStringLiteral("fichier d'étalonnage vide ou incomplet");
        return false;
    }
    // The output is written only on success. On any error the caller's calibration is left as it
    // was.
    etalonnage = e;
    return true;
}

bool lit_fichier_etalonnage(const QString& chemin, TEtalonnage& etalonnage, QString& erreur) {
    QFile fichier(chemin);
    // Files over 1 MiB are refused before opening. A missing file has size 0 and fails at open().
    if (fichier.size() > 1024 * 1024 || !fichier.open(QIODevice::ReadOnly)) {
        erreur = QStringLiteral("impossible de lire le fichier %1").arg(chemin);
        return false;
    }
    return lit_texte_etalonnage(fichier.readAll(), etalonnage, erreur);
}

QList<QByteArray> lignes_fichier_etalonnage(const TEtalonnage& e, char signe) {
    const auto nombre = [signe](QByteArray t) {
        t = t.trimmed();
        // The other decimal sign is replaced by signe. With ',', "12.5" becomes "12,5".
        t.replace(signe == '.' ? ',' : '.', signe);
        return t;
    };
    QList<QByteArray> lignes;
    lignes << vers_1252(QStringLiteral("volume initial (L)\t")) + nombre(e.volume_initial)
           << vers_1252(QStringLiteral("concentration de la solution (g/L)\t")) +
                  nombre(e.concentration)
           << vers_1252(QStringLiteral("volume ajouté (mL)\tconductivité (µS/cm)"));
    for (const TRangee_etalonnage& x : e.rangees)
        if (!x.volume.trimmed().isEmpty() || !x.conductivite.trimmed().isEmpty())
            lignes << nombre(x.volume) + '\t' + nombre(x.conductivite);
    return lignes;
}

bool ecrit_fichier_etalonnage(const QString& chemin, const TEtalonnage& e, char signe) {
    QSaveFile fichier(chemin);
    if (!fichier.open(QIODevice::WriteOnly)) return false;
    for (const QByteArray& ligne : lignes_fichier_etalonnage(e, signe)) {
        fichier.write(ligne);
        fichier.write("\r\n", 2);
    }
    // QSaveFile replaces the file only on commit(), so a failed write leaves any earlier file in
    // place.
    return fichier.commit();
}

QString chemin_fichier_etalonnage(const QString& chemin_enregistrement) {
    return chemin_a_cote(chemin_enregistrement, QStringLiteral("_etalonnage.txt"));
}
