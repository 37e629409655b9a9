// SPDX-License-Identifier: GPL-3.0-or-later
#include "dessins.h"

#include <QFontMetrics>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "acquisition/bilan.h"
#include "acquisition/programme.h"
#include "util/instants.h"

// Builds the four examples of the instrument table, each with its output sample and the fields its
// row picks; the occurrences and values written here are checked against the drawn line by
// marque_champs, which throws on any mismatch, so editing a sample means editing its champs too.
QList<TExemple_multimetre> exemples_multimetres() {
    // Both units are inserted with arg, so the sample lines and the assembled line of an example
    // carry the same unit text.
    const QString micro = QStringLiteral("\u00B5S/cm"), degre = QStringLiteral("\u00B0C");
    QList<TExemple_multimetre> e;
    {
        TExemple_multimetre m;
        m.image = "WTW3430";
        m.nom = QStringLiteral("WTW3430");
        m.lecture = QStringLiteral("caractère par caractère");
        // The time line "26.09.2009 04:39" has a single ':', which is why nb_hms is 1 below; the
        // marker line "Cond 512 µS/cm 22.9 °C" splits on spaces into Cond(1), 512(2), µS/cm(3),
        // 22.9(4), °C(5), hence occurrences 2 and 4.
        m.sortie = {QStringLiteral("26.09.2009 04:39"),
                    QStringLiteral("Multi 3430"),
                    QStringLiteral("No.sér.  14451527"),
                    QString(),
                    QStringLiteral("TetraCon 925"),
                    QStringLiteral("Cond 512 %1 22.9 %2").arg(micro, degre),
                    QStringLiteral("C = 0.475 1/cm, Tref25, nLF"),
                    QString(),
                    QStringLiteral("_____________________________")};
        m.champs = {{QStringLiteral("conductivité"), QStringLiteral("Cond"), 2, "512"},
                    {QStringLiteral("température"), QStringLiteral("Cond"), 4, "22.9"}};
        m.nb_hms = 1;
        e << m;
    }
    {
        TExemple_multimetre m;
        m.image = "WTW3430-CSV";
        m.nom = QStringLiteral("WTW3430-CSV");
        m.lecture = QStringLiteral("par chaîne de caractères et CSV");
        // The first line's first ';' section "26.09.2009 04:19:40" has two ':', matching the
        // default nb_hms of 2; the second line holds the marker "Cond" and, since this example is
        // regrouped, only gets the "fields separated by ;" note.
        m.sortie = {QStringLiteral("26.09.2009 04:19:40;Multi 3430;14451527"),
                    QStringLiteral("1234;%1;Cond;22.9;%2;AR").arg(micro, degre)};
        // Fields are counted here instead of in a received line: "Cond1234" is field 1 and holds
        // "1234", "22.9" is field 3, the second quantity using the degree sign as its marker.
        m.ligne_regroupee = QStringLiteral("Cond1234 %1 22.9 %2").arg(micro, degre);
        m.champs = {{QStringLiteral("conductivité"), QStringLiteral("Cond"), 1, "1234"},
                    {QStringLiteral("température"), degre, 3, "22.9"}};
        e << m;
    }
    {
        TExemple_multimetre m;
        m.image = "WTW340i";
        m.nom = QStringLiteral("WTW340i");
        m.lecture = QStringLiteral("caractère par caractère");
        // The double and triple spaces still give Cond(1), 1234(2), µS/cm(3), 22.9(4), because
        // champs_espaces treats a run of spaces as one separator.
        m.sortie = {QStringLiteral("Cond  1234 %1   22.9 %2, Tref25, nLF").arg(micro, degre),
                    QStringLiteral("C = 0.475 1/cm"), QStringLiteral("26.09.2009 04:19:39"),
                    QStringLiteral("____")};
        m.champs = {{QStringLiteral("conductivité"), QStringLiteral("Cond"), 2, "1234"},
                    {QStringLiteral("température"), QStringLiteral("Cond"), 4, "22.9"}};
        // Only lines containing this text get the end-of-block note, here the last line "____".
        m.fin_de_bloc = QStringLiteral("____");
        e << m;
    }
    {
        TExemple_multimetre m;
        m.image = "WTW3430-3sondes";
        m.nom = QStringLiteral("WTW3430-3sondes");
        m.lecture = QStringLiteral("par chaîne de caractères et CSV, « 3 sondes » cochée");
        m.sortie = {QStringLiteral("Cond 512 %1 22.9 %2").arg(micro, degre),
                    QStringLiteral("pH 7.12 22.8"), QStringLiteral("Ox 8.5 93.0"),
                    QStringLiteral("26.09.2009 04:19:39")};
        // A non-empty exclusion also adds a third legend line and makes the picture 22 pixels
        // taller.
        m.exclusion = QStringLiteral("pH/Cond");
        m.champs = {{QStringLiteral("conductivité"), QStringLiteral("Cond"), 2, "512"},
                    {QStringLiteral("température"), QStringLiteral("Cond"), 4, "22.9"}};
        m.fin_de_bloc = QStringLiteral("Multi");
        e << m;
    }
    return e;
}

// Scans left to right, skipping spaces then taking the run up to the next space; for "Cond  1234"
// it returns {0,4} and {6,4}. Only the space character separates, so a tab stays inside a field;
// an empty or all-space line gives an empty list.
QList<QPair<int, int>> champs_espaces(const QString& ligne) {
    QList<QPair<int, int>> champs;
    int i = 0;
    while (i < ligne.size()) {
        while (i < ligne.size() && ligne.at(i) == QLatin1Char(' '))
            ++i;
        if (i >= ligne.size()) break;
        const int debut = i;
        while (i < ligne.size() && ligne.at(i) != QLatin1Char(' '))
            ++i;
        champs.append({debut, i - debut});
    }
    return champs;
}

namespace {

// Chosen fields alternate between these two colours by their index in champs (i % 2).
const QColor couleurs_champs[2] = {QColor(0, 90, 220), QColor(210, 30, 60)};
const QColor couleur_heure(40, 150, 60);
const QColor couleur_fin(120, 120, 120);

// Sizes are in pixels, so the text scales with the fixed pixel layout of the pictures rather than
// with any device resolution.
QFont police(int pixels, bool gras = false, bool chasse_fixe = false) {
    QFont f(chasse_fixe ? QStringLiteral("DejaVu Sans Mono") : QStringLiteral("DejaVu Sans"));
    f.setPixelSize(pixels);
    f.setBold(gras);
    return f;
}

// The time line is recognised by this count compared with nb_hms.
int compte_deux_points(const QString& ligne) {
    return int(ligne.count(QLatin1Char(':')));
}

// A line of mono text at (x, y) (the top of the line), character k at x + k * largeur.
struct TLigne_dessinee {
    QString texte;
    int x = 0, y = 0;
    double largeur = 0; // of one character
    int hauteur = 0;
    // Relies on a fixed-pitch font: character k starts at x + k * largeur, so for largeur 12,
    // debut 5 and longueur 3 the box spans x + 58 to x + 98, padded 2 px left and right and 1 px
    // above and below.
    QRectF morceau(int debut, int longueur) const {
        return QRectF(x + debut * largeur - 2, y - 1, longueur * largeur + 4, hauteur + 2);
    }
};

// A label centred on the height `y`, under a field and joined to it by a line.
void etiquette(QPainter& p, const QRectF& champ, const QString& texte, const QColor& couleur,
               double y) {
    // The box starts 6 px left of the field's centre, so the label extends to the right of its
    // field; the dashed joining line runs from the field's bottom edge straight down to the box's
    // top.
    p.setFont(police(15, true));
    const QFontMetrics fm(p.font());
    const QPointF ancre(champ.center().x(), champ.bottom());
    QRectF boite(ancre.x() - 6, y - fm.height() / 2.0 - 3, fm.horizontalAdvance(texte) + 14,
                 fm.height() + 6);
    p.setPen(QPen(couleur, 1.5, Qt::DashLine));
    p.drawLine(ancre, QPointF(ancre.x(), boite.top()));
    p.setPen(QPen(couleur, 2));
    p.setBrush(Qt::white);
    p.drawRoundedRect(boite, 4, 4);
    p.setPen(couleur);
    p.drawText(boite, Qt::AlignCenter, texte);
}

// The fields of `ligne` numbered, the marker framed, the chosen fields coloured and labelled,
// the labels from the height `y_etiquettes` down, one under the other.
void marque_champs(QPainter& p, const TLigne_dessinee& l, const TExemple_multimetre& e,
                   double y_etiquettes) {
    // Every space-separated field of the line gets its grey number 1, 2, … in a 15 px strip 17 px
    // above it, whether chosen or not.
    const auto champs = champs_espaces(l.texte);
    p.setFont(police(12));
    p.setPen(QColor(110, 110, 110));
    for (int k = 0; k < champs.size(); ++k) {
        const QRectF r = l.morceau(champs[k].first, champs[k].second);
        p.drawText(QRectF(r.left(), r.top() - 17, r.width(), 15), Qt::AlignCenter,
                   QString::number(k + 1));
    }
    // Each chosen field's label sits 34 px under the previous one; dessine_sortie_multimetre
    // reserves exactly 34 px per chosen field for these labels.
    int rang = 0;
    for (int i = 0; i < e.champs.size(); ++i) {
        const TChamp_choisi& c = e.champs[i];
        // An occurrence outside 1..number of fields, or a field whose text does not contain the
        // expected value, stops the drawing with an error naming the example, so a wrong sample
        // cannot yield a misleading picture.
        if (c.occurence < 1 || c.occurence > champs.size())
            throw std::runtime_error(
                QStringLiteral("%1 : pas de champ %2").arg(e.nom).arg(c.occurence).toStdString());
        const auto [debut, longueur] = champs[c.occurence - 1];
        const QString texte = l.texte.mid(debut, longueur);
        if (!texte.contains(c.valeur))
            throw std::runtime_error(QStringLiteral("%1 : le champ %2 est « %3 », pas %4")
                                         .arg(e.nom)
                                         .arg(c.occurence)
                                         .arg(texte, c.valeur)
                                         .toStdString());
        // Colour follows the field's index, not the label's rank, though both advance together
        // here.
        const QColor couleur = couleurs_champs[i % 2];
        const QRectF r = l.morceau(debut, longueur);
        p.setPen(QPen(couleur, 2.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r, 3, 3);
        etiquette(
            p, r,
            QStringLiteral("occurence %1 → %2 = %3").arg(c.occurence).arg(c.grandeur, c.valeur),
            couleur, y_etiquettes + 34 * rang++);
    }
    // The marker of quantity 1 (framed in yellow under the coloured frames' labels).
    const QString repere = e.champs.value(0).repere;
    const int ou = l.texte.indexOf(repere);
    if (ou >= 0) {
        const QRectF r = l.morceau(ou, int(repere.size()));
        p.setPen(QPen(QColor(170, 120, 0), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(r.adjusted(-2, -2, 2, 2));
    }
}

} // namespace

// The picture's height is computed first from fixed steps so everything fits. For the first
// example's nine lines: bas_sortie = 104 + 9 × 40 = 464, y_etiquettes = 490, y_legende = 490 + 2 ×
// 34 + 4 = 562, height = 562 + 2 × 22 + 12 = 618.
QImage dessine_sortie_multimetre(const TExemple_multimetre& e) {
    const int largeur = 1200;
    const QFont mono = police(20, false, true);
    const QFontMetricsF fm(mono);
    // The width of 'M' serves as the width of every character, which holds only because the font
    // is fixed-pitch.
    const double car = fm.horizontalAdvance(QLatin1Char('M'));
    const int pas = 40; // between two lines of the output
    const bool regroupe = !e.ligne_regroupee.isEmpty();
    const int bas_sortie = 104 + int(e.sortie.size()) * pas;
    // An assembled line needs extra room under the output: a 24 + 44 px step to its text plus its
    // own frame, covered by the 84 + pas added here.
    const int bas_comptee = regroupe ? bas_sortie + 84 + pas : bas_sortie;
    const int y_etiquettes = bas_comptee + 26;
    const int y_legende = y_etiquettes + 34 * int(e.champs.size()) + 4;
    const int hauteur = y_legende + 22 * (e.exclusion.isEmpty() ? 2 : 3) + 12;
    QImage image(largeur, hauteur, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    p.setPen(Qt::black);
    p.setFont(police(22, true));
    p.drawText(QRect(20, 12, largeur - 40, 30), Qt::AlignLeft, e.nom);
    p.setFont(police(16));
    p.drawText(QRect(20, 44, largeur - 40, 24), Qt::AlignLeft,
               QStringLiteral("lecture RS232 : %1").arg(e.lecture));
    p.setFont(police(14, false));
    p.setPen(QColor(90, 90, 90));
    p.drawText(QRect(20, 76, 600, 20), Qt::AlignLeft,
               QStringLiteral("ce que le multimètre envoie, ligne par ligne :"));

    const int x0 = 40;
    int y = 104;
    // The output frame has a fixed width of 760 px; the notes are drawn to its right, in the space
    // left up to the 1200 px edge.
    const QRect cadre_sortie(x0 - 16, y - 8, 760, int(e.sortie.size()) * pas + 8);
    p.setPen(QColor(180, 180, 180));
    p.setBrush(QColor(247, 247, 242));
    p.drawRect(cadre_sortie);
    const QString repere = e.champs.value(0).repere;
    bool ligne_repere_vue = false;
    QList<TLigne_dessinee> lignes;
    for (const QString& texte : e.sortie) {
        // Each line's text top sits 10 px under the top of its 40 px step.
        TLigne_dessinee l{texte, x0, y + 10, car, int(fm.height())};
        lignes << l;
        // A line without ';' is its own first ';' section, so both branches then count the same
        // ':'; a CSV line is judged only by its first field, where the time sits.
        const bool heure =
            compte_deux_points(texte) == e.nb_hms && !texte.contains(QLatin1Char(';'))
                ? true
                : (compte_deux_points(texte.section(QLatin1Char(';'), 0, 0)) == e.nb_hms);
        const bool fin = !e.fin_de_bloc.isEmpty() && texte.contains(e.fin_de_bloc);
        QString note;
        QColor couleur_note;
        if (heure) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(220, 245, 220));
            p.drawRect(QRectF(x0 - 8, l.y - 3, texte.size() * car + 16, l.hauteur + 6));
            note = QStringLiteral("l'heure : %1 × « : », rep hms « %2 »")
                       .arg(e.nb_hms)
                       .arg(QString(e.nb_hms, QLatin1Char(':')));
            couleur_note = couleur_heure;
        } else if (fin) {
            note = QStringLiteral("fin de bloc « %1 »").arg(e.fin_de_bloc);
            couleur_note = couleur_fin;
        }
        // Only the first line holding the marker is highlighted, never an excluded line, and never
        // in a regrouped example; drawn after the time line's green, this yellow and its note win
        // if both apply to one line.
        if (!repere.isEmpty() && texte.contains(repere) && !regroupe && !ligne_repere_vue &&
            (e.exclusion.isEmpty() || !texte.contains(e.exclusion))) {
            ligne_repere_vue = true;
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 246, 200));
            p.drawRect(QRectF(x0 - 8, l.y - 3, texte.size() * car + 16, l.hauteur + 6));
            note = QStringLiteral("ligne du repère « %1 »").arg(repere);
            couleur_note = QColor(150, 100, 0);
        } else if (regroupe && texte.contains(repere)) {
            note = QStringLiteral("champs séparés par « ; »");
            couleur_note = QColor(150, 100, 0);
        }
        // The backgrounds above are painted before the text so the characters stay on top.
        p.setPen(Qt::black);
        p.setFont(mono);
        p.drawText(QPointF(x0, l.y + fm.ascent()), texte.isEmpty() ? QStringLiteral("") : texte);
        if (!note.isEmpty()) {
            p.setFont(police(14, true));
            p.setPen(couleur_note);
            p.drawText(QRectF(cadre_sortie.right() + 14, l.y, largeur - cadre_sortie.right() - 20,
                              l.hauteur),
                       Qt::AlignLeft | Qt::AlignVCenter, note);
        }
        y += pas;
    }
    // The fields, counted in the marker's line or in the line assembled from the block.
    TLigne_dessinee comptee;
    bool trouvee = false;
    // The assembled line is drawn in its own frame under the output and becomes the line whose
    // fields are numbered.
    if (regroupe) {
        y += 24;
        p.setFont(police(14));
        p.setPen(QColor(90, 90, 90));
        p.drawText(QRect(20, y - 10, largeur - 40, 20), Qt::AlignLeft,
                   QStringLiteral("les champs du bloc regroupés en une ligne (repère de la "
                                  "grandeur 1 avec sa valeur et son unité, puis la valeur et le "
                                  "repère de la grandeur 2) :"));
        y += 44;
        comptee = TLigne_dessinee{e.ligne_regroupee, x0, y, car, int(fm.height())};
        p.setPen(QColor(180, 180, 180));
        p.setBrush(QColor(247, 247, 242));
        p.drawRect(QRectF(x0 - 16, y - 22, 760, comptee.hauteur + 30));
        p.setPen(Qt::black);
        p.setFont(mono);
        p.drawText(QPointF(x0, y + fm.ascent()), e.ligne_regroupee);
        trouvee = true;
    } else {
        // Same choice as the highlight above: the first line holding the marker and not the
        // exclusion, so the numbered line is the highlighted one.
        for (const TLigne_dessinee& l : lignes)
            if (!repere.isEmpty() && l.texte.contains(repere) &&
                (e.exclusion.isEmpty() || !l.texte.contains(e.exclusion))) {
                comptee = l;
                trouvee = true;
                break;
            }
    }
    // Without a counted line there is nothing to number, so the example is rejected rather than
    // drawn half-labelled.
    if (!trouvee) throw std::runtime_error(e.nom.toStdString() + " : pas de ligne du repère");
    marque_champs(p, comptee, e, y_etiquettes);

    // The legend of what the row's columns say.
    QStringList legende;
    // The legend has two lines, or three with an exclusion, matching the 22 px per line reserved
    // in the height.
    legende << QStringLiteral("séparateur « espace » : les champs sont numérotés en gris au-dessus "
                              "de la ligne (plusieurs espaces comptent pour un)");
    QStringList choix;
    for (const TChamp_choisi& c : e.champs)
        choix << QStringLiteral("%1 : repère « %2 », occurence %3")
                     .arg(c.grandeur, c.repere)
                     .arg(c.occurence);
    legende << choix.join(QStringLiteral(" ; "));
    if (!e.exclusion.isEmpty())
        legende << QStringLiteral(
                       "repère « %1-{%2} » : une ligne qui contient « %2 » n'est pas lue")
                       .arg(repere, e.exclusion);
    p.setFont(police(14));
    p.setPen(QColor(60, 60, 60));
    int yl = y_legende;
    for (const QString& t : legende) {
        p.drawText(QRect(20, yl, largeur - 40, 20), Qt::AlignLeft, t);
        yl += 22;
    }
    return image;
}

namespace {
// A number as the guide's text writes it: French decimal comma, no grouping.
QString nombre(double x, int decimales) {
    // A French locale gives the decimal comma; with grouping off, 1234.56 at one decimal reads
    // "1234,6" and not "1 234,6".
    QLocale francais(QLocale::French);
    francais.setNumberOptions(QLocale::OmitGroupSeparator);
    return francais.toString(x, 'f', decimales);
}
} // namespace

// Needs a marked t0 with a valid time, at least two measures, and results whose arrival, peak and
// transit are all valid; otherwise it throws instead of drawing an incomplete curve.
QImage dessine_courbe_resultats(const TProgramme& programme) {
    const TStock_mesures& stock = programme.stock;
    const TEtat_acquisition& etat = programme.etat;
    if (!etat.t0_marque() || !etat.heure_t0.isValid() || stock.nb_mesures < 2)
        throw std::runtime_error("courbe : pas d'essai avec t0");
    const TResultats_bilan r = resultats_bilan(programme);
    if (!r.pic_valide || !r.transit_valide || !r.arrivee_valide)
        throw std::runtime_error("courbe : résultats incomplets");
    const qint64 t0 = etat.heure_t0.toMSecsSinceEpoch();
    QList<QPointF> points; // minutes after t0, µS/cm
    double ymin = 1e300, ymax = -1e300;
    // Measures are indexed from 1 to nb_mesures inclusive; those without an instant or with a NaN
    // first quantity are left out, and times become minutes from t0, negative before the
    // injection.
    for (std::int32_t i = 1; i <= stock.nb_mesures; ++i) {
        const TMesure& m = stock.point(i);
        if (m.instant == instants::aucun || std::isnan(m.grandeur1)) continue;
        points << QPointF((m.instant - t0) / 60000.0, m.grandeur1);
        ymin = std::min(ymin, m.grandeur1);
        ymax = std::max(ymax, m.grandeur1);
    }
    // The time axis runs from the first to the last kept point, so it follows the order the
    // measures are stored in.
    const double xmin = points.first().x(), xmax = points.last().x();
    // The range gets 20 below and 40 above, snapped to multiples of 50: from 312 to 780 it becomes
    // 250 to 850.
    ymin = std::floor((ymin - 20) / 50) * 50;
    ymax = std::ceil((ymax + 40) / 50) * 50;

    const int L = 1200, H = 620;
    // The plot spans x 90 to 1160 and y 70 to 540, leaving room on the left for values, below for
    // minutes, and above for the instants' labels.
    const QRectF zone(90, 70, L - 130, H - 150);
    QImage image(L, H, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const auto X = [&](double x) {
        return zone.left() + (x - xmin) / (xmax - xmin) * zone.width();
    };
    // Screen y grows downward, so values are measured up from the zone's bottom.
    const auto Y = [&](double y) {
        return zone.bottom() - (y - ymin) / (ymax - ymin) * zone.height();
    };

    // Grid and axes.
    p.setFont(police(14));
    // The tiny tolerance keeps the top gridline at ymax from being lost to rounding of the
    // repeated additions.
    for (double y = ymin; y <= ymax + 1e-9; y += 50) {
        p.setPen(QColor(230, 230, 230));
        p.drawLine(QPointF(zone.left(), Y(y)), QPointF(zone.right(), Y(y)));
        p.setPen(Qt::black);
        p.drawText(QRectF(0, Y(y) - 10, zone.left() - 8, 20), Qt::AlignRight | Qt::AlignVCenter,
                   QString::number(y, 'f', 0));
    }
    // Vertical lines every 10 minutes from the first multiple of 10 not below xmin: for xmin =
    // −12.5 they start at −10.
    for (double x = std::ceil(xmin / 10) * 10; x <= xmax; x += 10) {
        p.setPen(QColor(230, 230, 230));
        p.drawLine(QPointF(X(x), zone.top()), QPointF(X(x), zone.bottom()));
        p.setPen(Qt::black);
        p.drawText(QRectF(X(x) - 30, zone.bottom() + 4, 60, 20), Qt::AlignCenter,
                   QString::number(x, 'f', 0));
    }
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawRect(zone);
    p.drawText(QRectF(zone.left(), zone.bottom() + 26, zone.width(), 22), Qt::AlignCenter,
               QStringLiteral("minutes après t0"));
    // Rotating about a point 20 px from the left edge at the zone's mid-height writes the axis
    // title upward, centred on the plot.
    p.save();
    p.translate(20, zone.center().y());
    p.rotate(-90);
    p.drawText(QRectF(-150, -12, 300, 24), Qt::AlignCenter, QStringLiteral("conductivité (µS/cm)"));
    p.restore();

    // The area above C0 after t0.
    QPainterPath aire;
    // Only points from t0 on are shaded, each clamped to C0 from below so dips under the baseline
    // add no shading; the path returns to C0 under the last point to close.
    aire.moveTo(X(0), Y(r.base));
    for (const QPointF& q : points)
        if (q.x() >= 0) aire.lineTo(X(q.x()), Y(std::max(q.y(), r.base)));
    aire.lineTo(X(points.last().x()), Y(r.base));
    aire.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 170, 255, 90));
    p.drawPath(aire);

    // C0 and C1.
    p.setPen(QPen(QColor(60, 60, 60), 1.5, Qt::DashLine));
    p.drawLine(QPointF(zone.left(), Y(r.base)), QPointF(zone.right(), Y(r.base)));
    p.setPen(QColor(60, 60, 60));
    p.setFont(police(15, true));
    p.drawText(QRectF(zone.left() + 6, Y(r.base) + 2, 320, 22), Qt::AlignLeft,
               QStringLiteral("C0 = %1 µS/cm (ligne de base)").arg(nombre(r.base, 1)));
    if (r.base_finale_valide) {
        p.setPen(QPen(QColor(140, 70, 0), 1.5, Qt::DotLine));
        // C1 is drawn as a slope from C0 at t0 to C1 at the right edge, not as a flat line.
        p.drawLine(QPointF(X(0), Y(r.base)), QPointF(zone.right(), Y(r.base_finale)));
        p.setPen(QColor(140, 70, 0));
        p.drawText(QRectF(zone.right() - 330, Y(r.base_finale) - 26, 320, 22), Qt::AlignRight,
                   QStringLiteral("C1 = %1 µS/cm").arg(nombre(r.base_finale, 1)));
    }

    // The curve.
    QPainterPath courbe;
    // The curve keeps the points before t0, unlike the shaded area.
    courbe.moveTo(X(points.first().x()), Y(points.first().y()));
    for (const QPointF& q : points)
        courbe.lineTo(X(q.x()), Y(q.y()));
    p.setPen(QPen(QColor(0, 70, 200), 2.2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(courbe);

    // The instants.
    struct TInstant {
        double minutes;
        QString texte;
        QColor couleur;
        int ligne;
    };
    // The results' times are divided by 60 to reach the axis's minutes. The line index stacks the
    // four labels 15 px apart above the plot: y = 10, 25, 40 and 55 for a zone top of 70.
    const TInstant marques[] = {
        {0, QStringLiteral("t0 (injection)"), QColor(0, 0, 0), 0},
        {r.temps_arrivee / 60,
         QStringLiteral("première arrivée %1 min").arg(nombre(r.temps_arrivee / 60, 1)),
         QColor(230, 120, 0), 1},
        {r.temps_pic / 60, QStringLiteral("pic %1 min").arg(nombre(r.temps_pic / 60, 1)),
         QColor(200, 0, 40), 2},
        {r.temps_transit / 60,
         QStringLiteral("transit moyen t̄ %1 min").arg(nombre(r.temps_transit / 60, 1)),
         QColor(0, 140, 60), 3},
    };
    p.setFont(police(15, true));
    for (const TInstant& m : marques) {
        p.setPen(QPen(m.couleur, 1.8, Qt::DashDotLine));
        p.drawLine(QPointF(X(m.minutes), zone.top()), QPointF(X(m.minutes), zone.bottom()));
        p.setPen(m.couleur);
        const double yt = zone.top() - 60 + 15 * m.ligne;
        p.drawText(QRectF(X(m.minutes) + 4, yt, 300, 18), Qt::AlignLeft, m.texte);
        // A 3 px tick at mid-label joins each label to its dashed line.
        p.drawLine(QPointF(X(m.minutes), yt + 9), QPointF(X(m.minutes) + 3, yt + 9));
    }
    // The height of the peak: an arrow beside the peak line, its label in the free corner
    // above the baseline's start, joined to it.
    const double xp = X(r.temps_pic / 60);
    // The arrow runs 12 px left of the peak line, from C0 up to C0 plus the peak height, with 12
    // px bars at both ends.
    const double y_pic = Y(r.base + r.hauteur_pic);
    p.setPen(QPen(QColor(200, 0, 40), 2));
    p.drawLine(QPointF(xp - 12, Y(r.base)), QPointF(xp - 12, y_pic));
    p.drawLine(QPointF(xp - 18, y_pic), QPointF(xp - 6, y_pic));
    p.drawLine(QPointF(xp - 18, Y(r.base)), QPointF(xp - 6, Y(r.base)));
    const QString texte_hauteur =
        QStringLiteral("hauteur du pic (C−C0) = %1 µS/cm").arg(nombre(r.hauteur_pic, 1));
    // The box sits in the plot's top-left corner, sized to the text in the current 15 px bold
    // font.
    const QRectF boite_hauteur(zone.left() + 10, zone.top() + 10,
                               QFontMetricsF(p.font()).horizontalAdvance(texte_hauteur) + 12, 24);
    p.setBrush(Qt::white);
    p.drawRect(boite_hauteur);
    p.drawText(boite_hauteur, Qt::AlignCenter, texte_hauteur);
    // The dotted leader ends halfway up the arrow.
    p.setPen(QPen(QColor(200, 0, 40), 1.2, Qt::DotLine));
    p.drawLine(QPointF(boite_hauteur.center().x(), boite_hauteur.bottom()),
               QPointF(xp - 12, (Y(r.base) + y_pic) / 2));
    p.setBrush(Qt::NoBrush);
    // The area's name, inside it, on a light ground over the instants' lines.
    const QString texte_aire =
        QStringLiteral("∫(C−C0)dt =\n%1 µS/cm·s\n(aire bleue)").arg(nombre(r.integrale, 0));
    // The multi-line text's bounding box, padded 8 by 4 px, is shifted 70 px right of the peak
    // line to 30 % of the peak's height above C0, inside the shaded area.
    const QRectF boite_aire =
        QFontMetricsF(p.font())
            .boundingRect(QRectF(), Qt::AlignCenter, texte_aire)
            .adjusted(-8, -4, 8, 4)
            .translated(X(r.temps_pic / 60) + 70, Y(r.base + r.hauteur_pic * 0.3));
    p.setPen(Qt::NoPen);
    // The white ground is partly transparent, so the curve and instant lines stay faintly visible
    // under the text.
    p.setBrush(QColor(255, 255, 255, 215));
    p.drawRoundedRect(boite_aire, 4, 4);
    p.setPen(QColor(0, 50, 150));
    p.drawText(boite_aire, Qt::AlignCenter, texte_aire);
    return image;
}
