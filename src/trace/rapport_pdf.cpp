// SPDX-License-Identifier: GPL-3.0-or-later
#include "trace/rapport_pdf.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QSaveFile>
#include <algorithm>
#include <cmath>
#include <vector>

#include "acquisition/bilan.h"
#include "acquisition/etalonnage.h"
#include "acquisition/programme.h"
#include "util/cp1252.h"
#include "util/regional.h"

namespace {

// The page is drawn in device units of a 300 dpi writer; everything is placed in millimetres.
constexpr int resolution = 300;
// Margins, page size and usable width are in millimetres and go through mm() only when drawn; the
// usable width is 210 - 2 × 15 = 180 mm.
constexpr double marge = 15;       // mm
constexpr double largeur_a4 = 210; // mm
constexpr double hauteur_a4 = 297; // mm
constexpr double largeur_utile = largeur_a4 - 2 * marge;

// The report's font. Without shaping: no "fi" ligatures, so that the text copied or extracted
// from the PDF reads as typed.
QFont police_rapport(double points, bool gras = false) {
    // The layout is measured with QFontMetricsF on whichever font the painter ends up with, so
    // positions follow the font actually used.
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setStyleStrategy(QFont::PreferNoShaping);
    f.setPointSizeF(points);
    f.setBold(gras);
    return f;
}

// Millimetres to device units at 300 dots per 25.4 mm: the 15 mm margin is about 177.2 units.
double mm(double x) {
    return x * resolution / 25.4;
}

QString nombre(double x, int decimales) {
    // Non-finite values print as a dash; a value under half a unit of the last decimal becomes 0,
    // so -0.004 with 2 decimals prints 0.00.
    if (!std::isfinite(x)) return QStringLiteral("—");
    // No "-0" for a value that rounds to zero.
    if (std::fabs(x) < 0.5 * std::pow(10.0, -decimales)) x = 0;
    QString t = QString::number(x, 'f', decimales);
    // QString::number always writes '.', so it is swapped for the PC's decimal sign.
    return t.replace(QLatin1Char('.'), QLatin1Char(regional::signe_decimal()));
}

// The record files' decimal sign turned into the PC's, in a value that is a plain number (a
// date keeps its own text).
QString valeur_pc(const QString& valeur, char signe_fichier) {
    bool nombre_lu = false;
    QString t = valeur;
    QString lu = t;
    // Only a copy is tested: with ',' in the files, "12,5" reads as 12.5 and comes back with the
    // PC's sign; any text that does not parse is returned unchanged.
    lu.replace(QLatin1Char(signe_fichier), QLatin1Char('.'));
    lu.toDouble(&nombre_lu);
    if (!nombre_lu) return valeur;
    return lu.replace(QLatin1Char('.'), QLatin1Char(regional::signe_decimal()));
}

QString texte_instant(qint64 instant) {
    if (instant == instants::aucun) return QStringLiteral("—");
    // Instants are milliseconds since the epoch, shown in local time in the regional format.
    return regional::texte_date_heure(QDateTime::fromMSecsSinceEpoch(instant).toLocalTime());
}

// A "nice" step for an axis spanning `etendue` with about `n` graduations.
double pas_graduation(double etendue, int n) {
    // A zero, negative, NaN or infinite range gives step 1; the negated comparison is what catches
    // NaN.
    if (!(etendue > 0) || !std::isfinite(etendue)) return 1;
    const double brut = etendue / n;
    // The step is the smallest of 1, 2, 5 or 10 times the power of ten under the raw step that
    // covers it: a range of 37 in 8 steps gives a raw 4.625, p = 1 and a step of 5.
    const double p = std::pow(10.0, std::floor(std::log10(brut)));
    for (const double f : {1.0, 2.0, 5.0, 10.0})
        if (f * p >= brut) return f * p;
    return 10 * p;
}

struct TCadre {
    QRectF zone;           // device units
    double x0, x1, y0, y1; // data range
    // Data to device units; y is measured up from the bottom edge because device y grows downward.
    // Both need a nonzero span, which every caller gives: 0 to 1 by default, at least 1/60 min or
    // 1e-6 elsewhere.
    double x(double v) const { return zone.left() + (v - x0) / (x1 - x0) * zone.width(); }
    double y(double v) const { return zone.bottom() - (v - y0) / (y1 - y0) * zone.height(); }
};

// Axes, graduations and their labels around the frame.
void dessine_axes(QPainter& p, const TCadre& c, const QString& titre_x, const QString& titre_y,
                  int decimales_x, int decimales_y) {
    p.setPen(QPen(Qt::black, mm(0.25)));
    p.setBrush(Qt::NoBrush);
    p.drawRect(c.zone);
    const QFontMetricsF fm(p.font());
    const double px = pas_graduation(c.x1 - c.x0, 8);
    const double py = pas_graduation(c.y1 - c.y0, 6);
    QPen grille(QColor(210, 210, 210), mm(0.15));
    // Graduations start at the first multiple of the step at or above x0; the tolerance of 1e-9
    // step keeps a graduation on x1 that summing the step has pushed just past it.
    for (double v = std::ceil(c.x0 / px) * px; v <= c.x1 + px * 1e-9; v += px) {
        const double x = c.x(v);
        // Grid in light grey and label in black: the pen is switched each pass because both share
        // one painter.
        p.setPen(grille);
        p.drawLine(QPointF(x, c.zone.top()), QPointF(x, c.zone.bottom()));
        p.setPen(Qt::black);
        const QString t = nombre(v, decimales_x);
        // Each label is centred under its graduation, one ascent plus 1 mm below the frame.
        p.drawText(QPointF(x - fm.horizontalAdvance(t) / 2, c.zone.bottom() + fm.ascent() + mm(1)),
                   t);
    }
    for (double v = std::ceil(c.y0 / py) * py; v <= c.y1 + py * 1e-9; v += py) {
        const double y = c.y(v);
        p.setPen(grille);
        p.drawLine(QPointF(c.zone.left(), y), QPointF(c.zone.right(), y));
        p.setPen(Qt::black);
        const QString t = nombre(v, decimales_y);
        // Right-aligned 1 mm left of the frame; ascent / 2.5 lowers the baseline so the digits sit
        // about centred on the grid line.
        p.drawText(QPointF(c.zone.left() - fm.horizontalAdvance(t) - mm(1), y + fm.ascent() / 2.5),
                   t);
    }
    // The x title goes under the labels, right-aligned on the frame; the y title goes above the
    // frame's top-left corner.
    p.drawText(QPointF(c.zone.right() - fm.horizontalAdvance(titre_x),
                       c.zone.bottom() + 2 * fm.height() + mm(1)),
               titre_x);
    p.drawText(QPointF(c.zone.left(), c.zone.top() - mm(1.5)), titre_y);
}

// Decimals that show the step of an axis.
int decimales_pour(double etendue, int n) {
    const double pas = pas_graduation(etendue, n);
    // One decimal per power of ten below 1 in the step: 0.5 gives 1, 0.02 gives 2, 5 or 20 give 0;
    // the result is clamped to 0..6.
    return std::clamp(int(-std::floor(std::log10(pas))), 0, 6);
}

struct TStylo {
    QPainter& p;
    // The stylus is only a position over the caller's painter; the fonts it sets stay on that
    // painter.
    double y; // baseline of the next line, device units
    void police(double points, bool gras = false) { p.setFont(police_rapport(points, gras)); }
    double interligne() const { return QFontMetricsF(p.font()).lineSpacing(); }
    void ligne(const QString& texte, double x = marge) {
        // The baseline moves down one line spacing of the current font before drawing, so y holds
        // the baseline of the last line written and callers add extra gaps to it directly.
        y += interligne();
        p.drawText(QPointF(mm(x), y), texte);
    }
    // Label and value in two columns.
    void paire(const QString& nom, const QString& valeur, double colonne = 55) {
        // colonne is millimetres from the margin to the value; the calibration block narrows it to
        // 35.
        y += interligne();
        p.drawText(QPointF(mm(marge), y), nom);
        p.drawText(QPointF(mm(marge + colonne), y), valeur);
    }
};

// The breakthrough curve: quantity 1 (µS/cm, as the results take it) against minutes after t0.
void dessine_courbe(QPainter& p, const QRectF& zone, const TProgramme& programme,
                    const TResultats_bilan& r, qint64 instant_t0) {
    const TStock_mesures& stock = programme.stock;
    // With the "m" prefix the values from conductivite_resultats are multiplied by 1000 so the
    // axis reads in µS/cm.
    const double echelle = programme.etat.format.prefixe_initial == "m" ? 1000.0 : 1.0;
    const double alpha = alpha_compensation(programme);
    std::vector<QPointF> points;
    points.reserve(size_t(std::max(0, stock.nb_mesures)));
    for (std::int32_t n = 1; n <= stock.nb_mesures; ++n) {
        const TMesure& m = stock.point(n);
        const double v = conductivite_resultats(m.grandeur1, m.grandeur2, alpha) * echelle;
        // Points without a time or with a non-finite value are left out; x is minutes after t0 (60
        // 000 ms each), negative for the baseline before it.
        if (m.instant == instants::aucun || !std::isfinite(v)) continue;
        points.emplace_back(double(m.instant - instant_t0) / 60000.0, v);
    }
    // Without plotted points the frame is 0..1 on both axes, so the axes still draw on a nonzero
    // span.
    TCadre c{zone, 0, 1, 0, 1};
    if (!points.empty()) {
        const auto [xmin, xmax] = std::minmax_element(points.begin(), points.end(),
                                                      [](auto a, auto b) { return a.x() < b.x(); });
        const auto [ymin, ymax] = std::minmax_element(points.begin(), points.end(),
                                                      [](auto a, auto b) { return a.y() < b.y(); });
        // x starts at 0 at the latest so t0 is always in the frame, and spans at least 1/60 min,
        // one second.
        c.x0 = std::min(0.0, xmin->x());
        c.x1 = std::max(xmax->x(), c.x0 + 1.0 / 60);
        // 8 % of the span above and below, at least 1e-6 so a flat curve still has height: values
        // from 100 to 350 give a margin of 20 and a frame from 80 to 370.
        const double marge_y = std::max(1e-6, (ymax->y() - ymin->y()) * 0.08);
        c.y0 = ymin->y() - marge_y;
        c.y1 = ymax->y() + marge_y;
    }
    p.setFont(police_rapport(7.5));
    dessine_axes(p, c, QStringLiteral("minutes après t0"), QStringLiteral("conductivité (µS/cm)"),
                 decimales_pour(c.x1 - c.x0, 8), decimales_pour(c.y1 - c.y0, 6));
    p.save();
    // The clip keeps the curve and markers inside the frame; restore() undoes it and the pen and
    // brush changes for what is drawn after.
    p.setClipRect(zone);
    if (points.size() > 1) {
        QPainterPath chemin(QPointF(c.x(points[0].x()), c.y(points[0].y())));
        for (size_t i = 1; i < points.size(); ++i)
            chemin.lineTo(QPointF(c.x(points[i].x()), c.y(points[i].y())));
        p.setPen(QPen(QColor(0, 70, 170), mm(0.35)));
        p.drawPath(chemin);
    }
    const QFontMetricsF fm(p.font());
    const auto etiquette = [&](QPointF ou, const QString& t, const QColor& couleur) {
        p.setPen(couleur);
        p.drawText(ou, t);
    };
    if (r.tracage) {
        // C0 over the whole time axis, the line to C1 from t0 to the latest point.
        const QColor vert(0, 130, 60);
        p.setPen(QPen(vert, mm(0.3), Qt::DashLine));
        // C0 spans the frame's full width whatever the x range.
        p.drawLine(QPointF(c.zone.left(), c.y(r.base)), QPointF(c.zone.right(), c.y(r.base)));
        etiquette(QPointF(c.zone.left() + mm(1), c.y(r.base) - mm(1)),
                  QStringLiteral("C0 = %1 µS/cm").arg(nombre(r.base, 2)), vert);
        if (r.base_finale_valide && !points.empty()) {
            const QColor brun(150, 80, 0);
            p.setPen(QPen(brun, mm(0.3), Qt::DashDotLine));
            // The line goes from C0 at t0 to C1 at the time of the last plotted point.
            p.drawLine(QPointF(c.x(0), c.y(r.base)),
                       QPointF(c.x(points.back().x()), c.y(r.base_finale)));
            const QString t = QStringLiteral("C1 = %1 µS/cm").arg(nombre(r.base_finale, 2));
            etiquette(QPointF(c.zone.right() - fm.horizontalAdvance(t) - mm(1),
                              c.y(r.base_finale) - mm(1.5)),
                      t, brun);
        }
        const QColor rouge(200, 0, 0);
        p.setPen(QPen(rouge, mm(0.3)));
        // x = 0 is t0, since x counts minutes after it.
        p.drawLine(QPointF(c.x(0), c.zone.top()), QPointF(c.x(0), c.zone.bottom()));
        etiquette(QPointF(c.x(0) + mm(1), c.zone.top() + fm.ascent() + mm(1)), QStringLiteral("t0"),
                  rouge);
        if (r.arrivee_valide) {
            const QColor violet(120, 0, 160);
            // temps_arrivee is divided by 60 to land on the minute axis; its label prints the same
            // minutes.
            const double x = c.x(r.temps_arrivee / 60);
            p.setPen(QPen(violet, mm(0.3), Qt::DotLine));
            p.drawLine(QPointF(x, c.zone.top()), QPointF(x, c.zone.bottom()));
            // Left of its line, high in the frame: the baseline before t0 leaves room there,
            // clear of the rising limb, the peak's label and C0's.
            const QString t =
                QStringLiteral("première arrivée (%1 min)").arg(nombre(r.temps_arrivee / 60, 1));
            // The label ends 1 mm left of the arrival line or of t0, whichever is further left,
            // but never starts left of the frame.
            etiquette(QPointF(std::max(c.zone.left() + mm(1),
                                       std::min(x, c.x(0)) - mm(1) - fm.horizontalAdvance(t)),
                              c.zone.top() + 2 * fm.height() + mm(1)),
                      t, violet);
        }
        if (r.pic_valide) {
            // The peak is at base + height on y and temps_pic / 60 minutes on x; its label goes
            // 2.5 mm right and one ascent below the circle.
            const QPointF pic(c.x(r.temps_pic / 60), c.y(r.base + r.hauteur_pic));
            p.setPen(QPen(rouge, mm(0.3)));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(pic, mm(1.2), mm(1.2));
            etiquette(pic + QPointF(mm(2.5), fm.ascent() + mm(1)),
                      QStringLiteral("pic : %1 µS/cm à %2 min")
                          .arg(nombre(r.base + r.hauteur_pic, 2), nombre(r.temps_pic / 60, 1)),
                      rouge);
        }
    }
    p.restore();
}

// The calibration: C_i against EC_i - EC_0 and the line through the origin.
void dessine_etalonnage(QPainter& p, const QRectF& zone, const TResultat_etalonnage& e) {
    double xmax = 0, ymax = 0;
    // Pairs beyond the shorter of the two lists are ignored.
    for (size_t i = 0; i < e.ecarts.size() && i < e.concentrations.size(); ++i) {
        xmax = std::max(xmax, e.ecarts[i]);
        ymax = std::max(ymax, e.concentrations[i]);
    }
    // x runs 10 % past the largest gap and y past both the largest concentration and the fitted
    // line's height there, so every point fits: gaps up to 500, k = 0.5 and concentrations up to
    // 240 give y1 = 250 × 1.1 = 275; the small constants keep a span without data.
    TCadre c{zone, 0, std::max(xmax * 1.1, 1e-6), 0, std::max({ymax, e.k * xmax}) * 1.1 + 1e-9};
    p.setFont(police_rapport(7));
    dessine_axes(p, c, QStringLiteral("EC − EC0 (µS/cm)"), QStringLiteral("C (mg/L)"),
                 decimales_pour(c.x1, 8), decimales_pour(c.y1, 6));
    p.save();
    p.setClipRect(zone);
    p.setPen(QPen(QColor(200, 0, 0), mm(0.3)));
    // The fitted line C = k × (EC − EC0) through the origin, drawn to the frame's right edge.
    p.drawLine(QPointF(c.x(0), c.y(0)), QPointF(c.x(c.x1), c.y(e.k * c.x1)));
    p.setPen(QPen(QColor(0, 70, 170), mm(0.3)));
    p.setBrush(QColor(0, 70, 170));
    for (size_t i = 0; i < e.ecarts.size() && i < e.concentrations.size(); ++i)
        p.drawEllipse(QPointF(c.x(e.ecarts[i]), c.y(e.concentrations[i])), mm(0.8), mm(0.8));
    p.restore();
}

QString saisie(const QByteArray& texte, const QString& unite) {
    // Entries are read through depuis_1252 and may use ',' or '.'; either is made '.' only to test
    // whether the entry is a number.
    const QString t = depuis_1252(texte).trimmed();
    if (t.isEmpty()) return QStringLiteral("non donné");
    QString v = t;
    v.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    v.toDouble(&ok);
    // A number is shown with the PC's decimal sign (" 2,5 " is tested as 2.5, then shown with the
    // regional sign); any other text stays as typed, trimmed.
    if (ok)
        v.replace(QLatin1Char('.'), QLatin1Char(regional::signe_decimal()));
    else
        v = t;
    return unite.isEmpty() ? v : v + QLatin1Char(' ') + unite;
}

void pied_de_page(QPainter& p, int page, const QString& forage) {
    p.setFont(police_rapport(7));
    // The footer is grey; the pen goes back to black afterwards so later text on the page is not
    // grey.
    p.setPen(Qt::darkGray);
    // 8 mm above the page's bottom edge; the page total is fixed at 2, the pages this report
    // writes.
    p.drawText(QPointF(mm(marge), mm(hauteur_a4 - 8)),
               QStringLiteral("Probelog %1 — %2 — page %3/2")
                   .arg(QStringLiteral(PROBELOG_VERSION), forage)
                   .arg(page));
    p.setPen(Qt::black);
}

} // namespace

QString chemin_rapport_pdf(const QString& chemin_enregistrement) {
    return chemin_a_cote(chemin_enregistrement, QStringLiteral("_rapport.pdf"));
}

QList<TLigne_rapport> lignes_rapport(const TProgramme& programme) {
    // Setting 0 means ',' in the record files, any other value '.'.
    const char signe = programme.reglages.signe_decimal_fichier == 0 ? ',' : '.';
    QList<TLigne_rapport> lignes;
    for (const QByteArray& ligne : lignes_fichier_bilan(programme)) {
        // Each summary line is name, value and unit split on tabs; value() gives an empty string
        // for a missing field, so a short line still makes a row.
        const QStringList champs = depuis_1252(ligne).split(QLatin1Char('\t'));
        TLigne_rapport l;
        l.nom = champs.value(0);
        l.valeur = valeur_pc(champs.value(1), signe);
        l.unite = champs.value(2);
        lignes << l;
    }
    return lignes;
}

bool ecrit_rapport_pdf(const QString& chemin, const TProgramme& programme, QString* erreur) {
    // QSaveFile writes aside and replaces the target only on commit(), so any failure leaves an
    // earlier report as it was.
    QSaveFile fichier(chemin);
    if (!fichier.open(QIODevice::WriteOnly)) {
        if (erreur) *erreur = fichier.errorString();
        return false;
    }
    const TReglages& reglages = programme.reglages;
    const TEtat_acquisition& etat = programme.etat;
    const TStock_mesures& stock = programme.stock;
    const TResultats_bilan r = resultats_bilan(programme);
    const QString forage = depuis_1252(reglages.prefixe);
    {
        // The writer and painter live in this block so that they are done with the file before
        // commit() below.
        QPdfWriter pdf(&fichier);
        pdf.setResolution(resolution);
        // No page margins: every position is placed from the A4 page's top-left corner using
        // marge.
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
        pdf.setTitle(QStringLiteral("Rapport de traçage — %1").arg(forage));
        pdf.setCreator(QStringLiteral("Probelog %1").arg(QStringLiteral(PROBELOG_VERSION)));
        QPainter p;
        if (!p.begin(&pdf)) {
            if (erreur) *erreur = QStringLiteral("impossible de dessiner le PDF");
            // cancelWriting() discards what was written so far, leaving the target untouched.
            fichier.cancelWriting();
            return false;
        }
        // Writing starts at the top margin; each ligne or paire moves down before it draws.
        TStylo s{p, mm(marge)};

        // Page 1: what, where, when, and the curve.
        s.police(15, true);
        s.ligne(QStringLiteral("Rapport de traçage au sel — %1").arg(forage));
        s.y += mm(2);
        s.police(9.5);
        // With an empty store both ends are "no instant" and print as a dash.
        const qint64 debut = stock.nb_mesures > 0 ? stock.point(1).instant : instants::aucun;
        const qint64 fin =
            stock.nb_mesures > 0 ? stock.point(stock.nb_mesures).instant : instants::aucun;
        // t0 on the points' own time scale, as the results place it (the t0 button's time held
        // between the last baseline point and the first tracing point).
        qint64 instant_t0 = instants::aucun;
        // The cumulation's origin is in seconds, made milliseconds here; without it, the t0
        // button's time is used if t0 was marked.
        if (etat.resultats.bilan.cumul.commence)
            instant_t0 = qint64(std::llround(etat.resultats.bilan.cumul.origine * 1000));
        else if (etat.t0_marque() && etat.heure_t0.isValid())
            instant_t0 = etat.heure_t0.toMSecsSinceEpoch();
        s.paire(QStringLiteral("Forage (préfixe)"), forage);
        // The instrument name from the settings wins; when it is empty, the active meter's
        // grandeur[1] text is shown instead.
        s.paire(QStringLiteral("Appareil"),
                depuis_1252(reglages.nom_multimetre).isEmpty()
                    ? depuis_1252(programme.multimetre_actif.grandeur[1])
                    : depuis_1252(reglages.nom_multimetre));
        s.paire(QStringLiteral("Première mesure"), texte_instant(debut));
        s.paire(QStringLiteral("Dernière mesure"), texte_instant(fin));
        s.paire(QStringLiteral("Injection (t0)"), instant_t0 == instants::aucun
                                                      ? QStringLiteral("non marqué")
                                                      : texte_instant(instant_t0));
        s.paire(QStringLiteral("Dossier de travail"),
                reglages.repertoire_travail.isEmpty()
                    ? QStringLiteral("—")
                    : QDir::toNativeSeparators(reglages.repertoire_travail));
        s.paire(QStringLiteral("Points mesurés"), QString::number(stock.nb_mesures));
        s.y += mm(6);

        s.police(11, true);
        s.ligne(QStringLiteral("Courbe de restitution"));
        // The frame starts 16 mm right of the margin to leave room for the y labels, is 18 mm
        // narrower than the usable width, and begins 8 mm below the heading to leave room for the
        // y title.
        const QRectF zone_courbe(mm(marge + 16), s.y + mm(8), mm(largeur_utile - 18), mm(105));
        // The curve's time origin is t0, else the first point's time, else 0.
        dessine_courbe(p, zone_courbe, programme, r,
                       instant_t0 == instants::aucun ? (debut == instants::aucun ? 0 : debut)
                                                     : instant_t0);
        // 14 mm below the frame leaves room for the x labels and the x title.
        s.y = zone_courbe.bottom() + mm(14);

        s.police(11, true);
        s.ligne(QStringLiteral("Résultat"));
        s.police(10);
        if (r.debit_valide) {
            QString q = QStringLiteral("Débit Q = %1 L/s").arg(nombre(r.debit, 3));
            // The uncertainty is appended only to a valid flow.
            if (r.incertitude_valide)
                q += QStringLiteral("  ± %1 L/s (%2 %, 95 %)")
                         .arg(nombre(r.incertitude_debit, 3), nombre(r.incertitude_relative, 1));
            s.ligne(q);
        } else {
            s.ligne(QStringLiteral("Débit Q : non calculé"));
        }
        if (r.debit_avant_apres_valide)
            s.ligne(QStringLiteral("Débit avec la ligne de base avant/après : %1 L/s")
                        .arg(nombre(r.debit_avant_apres, 3)));
        // "pas de traçage" without tracing, "provisoire" while the results flag it, otherwise a
        // complete curve.
        s.ligne(QStringLiteral("État de la courbe : %1")
                    .arg(!r.tracage     ? QStringLiteral("pas de traçage")
                         : r.provisoire ? QStringLiteral("provisoire")
                                        : QStringLiteral("courbe complète")));
        s.y += mm(6);
        s.police(11, true);
        s.ligne(QStringLiteral("Réglages utilisés"));
        s.police(9);
        s.paire(QStringLiteral("Masse de sel injectée"),
                saisie(reglages.masse_sel, QStringLiteral("g")));
        s.paire(QStringLiteral("Facteur k saisi"),
                saisie(reglages.facteur_k, QStringLiteral("mg/L par µS/cm")));
        s.paire(QStringLiteral("Étalonnage de k"), reglages.etalonnage_utilise
                                                       ? QStringLiteral("utilisé")
                                                       : QStringLiteral("non utilisé"));
        s.paire(QStringLiteral("Distance injection–mesure"),
                saisie(reglages.distance, QStringLiteral("m")));
        s.paire(QStringLiteral("Débit connu"), saisie(reglages.debit_connu, QStringLiteral("L/s")));
        s.paire(QStringLiteral("Incertitude de la masse"),
                saisie(reglages.incertitude_masse, QStringLiteral("%")));
        pied_de_page(p, 1, forage);

        // Page 2: the summary, the calibration, the settings.
        pdf.newPage();
        // Page 2 starts again at the top margin.
        s.y = mm(marge);
        s.police(12, true);
        s.ligne(QStringLiteral("Résultats (fichier bilan)"));
        s.police(8.5);
        s.y += mm(1);
        for (const TLigne_rapport& l : lignes_rapport(programme)) {
            s.y += s.interligne();
            p.drawText(QPointF(mm(marge), s.y), l.nom);
            const QFontMetricsF fm(p.font());
            const QString v = l.valeur.isEmpty() ? QStringLiteral("—") : l.valeur;
            // Values are right-aligned on a column 110 mm from the margin; units start 3 mm after
            // it.
            p.drawText(QPointF(mm(marge + 110) - fm.horizontalAdvance(v), s.y), v);
            p.drawText(QPointF(mm(marge + 113), s.y), l.unite);
        }
        s.y += mm(6);

        s.police(12, true);
        s.ligne(QStringLiteral("Étalonnage de k"));
        s.police(9);
        const TResultat_etalonnage& e = r.etalonnage;
        if (r.etalonnage_utilise && e.valide) {
            // The top is taken before the pairs so the calibration chart sits beside them, 110 mm
            // from the margin and 55 mm high.
            const double haut = s.y;
            s.paire(QStringLiteral("Volume initial V0"),
                    saisie(reglages.etalonnage.volume_initial, QStringLiteral("L")), 35);
            s.paire(QStringLiteral("Solution cs"),
                    saisie(reglages.etalonnage.concentration, QStringLiteral("g/L")), 35);
            s.paire(QStringLiteral("k"),
                    QStringLiteral("%1 ± %2 mg/L par µS/cm")
                        .arg(nombre(e.k, 5), nombre(e.demi_largeur, 5)),
                    35);
            s.paire(QStringLiteral("R²"), nombre(e.r2, 5), 35);
            s.y += mm(2);
            s.paire(QStringLiteral("Ajouté (mL)"), QStringLiteral("Conductivité (µS/cm)"), 35);
            // One row per entered calibration step, volume and conductivity shown as saisie()
            // shows entries.
            for (const TRangee_etalonnage& rangee : reglages.etalonnage.rangees)
                s.paire(saisie(rangee.volume, QString()), saisie(rangee.conductivite, QString()),
                        35);
            const QRectF zone(mm(marge + 110), haut + mm(8), mm(largeur_utile - 112), mm(55));
            dessine_etalonnage(p, zone, e);
        } else {
            s.ligne(QStringLiteral("Aucun étalonnage utilisé : k saisi."));
        }
        pied_de_page(p, 2, forage);
        // end() finishes drawing the PDF into the save file before the writer goes out of scope.
        p.end();
    }
    // A failed commit leaves the target as it was and reports why.
    if (!fichier.commit()) {
        if (erreur) *erreur = fichier.errorString();
        return false;
    }
    return true;
}
