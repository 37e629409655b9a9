// SPDX-License-Identifier: GPL-3.0-or-later
// Turns the help document (Markdown, UTF-8) into the PDF the "?" button opens.
// Usage: genere_aide_pdf aide.md Probelog_help.pdf [DOSSIER_IMAGES]
//
// Beyond Qt's Markdown: a line `![légende](nom.png)` alone is a picture of DOSSIER_IMAGES, as
// wide as the text and two thirds of a page high at most, centred, its caption in italics
// under it; a line `\newpage` starts a new page; every "## " heading starts a new page too; a
// heading is never the last line of a page. Pages are numbered at the foot.
#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextStream>
#include <QUrl>

namespace {

struct TSource {
    QString markdown;
    QStringList titres_nouvelle_page; // headings after a `\newpage`
    QStringList images;               // the picture names used
};

TSource prepare(const QString& texte, const QString& dossier_images, bool& manque) {
    static const QRegularExpression image(
        QStringLiteral("^(\\s*)!\\[([^\\]]*)\\]\\(([^)]+)\\)\\s*$"));
    static const QRegularExpression titre(QStringLiteral("^#+\\s+(.*)$"));
    TSource s;
    QStringList sortie;
    bool nouvelle_page = false;
    for (const QString& ligne : texte.split(QLatin1Char('\n'))) {
        if (ligne.trimmed() == QStringLiteral("\\newpage")) {
            nouvelle_page = true;
            continue;
        }
        if (nouvelle_page) {
            const auto t = titre.match(ligne);
            if (t.hasMatch()) {
                // As the document shows it: without the Markdown's code and emphasis marks.
                s.titres_nouvelle_page
                    << t.captured(1).remove(QLatin1Char('`')).remove(QLatin1Char('*')).trimmed();
                nouvelle_page = false;
            }
        }
        const auto m = image.match(ligne);
        if (!m.hasMatch()) {
            sortie << ligne;
            continue;
        }
        const QString retrait = m.captured(1), legende = m.captured(2).trimmed(),
                      nom = m.captured(3).trimmed();
        if (!QFile::exists(QDir(dossier_images).filePath(nom))) {
            QTextStream(stderr) << "genere_aide_pdf : image absente : " << nom << "\n";
            manque = true;
            sortie << retrait +
                          QStringLiteral("*(image %1 absente de cette construction)*").arg(nom);
            continue;
        }
        s.images << nom;
        sortie << retrait + QStringLiteral("![%1](%2)").arg(legende, nom) << QString();
        if (!legende.isEmpty()) sortie << retrait + QStringLiteral("*%1*").arg(legende);
    }
    s.markdown = sortie.join(QLatin1Char('\n'));
    return s;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    if (arguments.size() != 3 && arguments.size() != 4) {
        QTextStream(stderr) << "usage : genere_aide_pdf aide.md sortie.pdf [DOSSIER_IMAGES]\n";
        return 2;
    }
    QFile source(arguments[1]);
    if (!source.open(QIODevice::ReadOnly)) {
        QTextStream(stderr) << "genere_aide_pdf : impossible d'ouvrir " << arguments[1] << "\n";
        return 1;
    }
    const QString dossier_images = arguments.value(3);
    bool manque = false;
    const TSource s = prepare(QString::fromUtf8(source.readAll()), dossier_images, manque);

    QPdfWriter pdf(arguments[2]);
    pdf.setTitle(QStringLiteral("Probelog — aide"));
    pdf.setCreator(QStringLiteral("Probelog"));
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setPageMargins(QMarginsF(18, 14, 18, 14), QPageLayout::Millimeter);
    pdf.setResolution(300);

    // The document is laid out at 96 pixels an inch, the unit of its pictures' widths, and
    // drawn scaled to the writer's resolution.
    const double echelle = pdf.resolution() / 96.0;
    const QRect zone = pdf.pageLayout().paintRectPixels(pdf.resolution());
    const double pied = 9 * pdf.resolution() / 25.4; // 9 mm for the page number
    const QSizeF page(zone.width() / echelle, (zone.height() - pied) / echelle);

    QTextDocument document;
    QFont police(QStringLiteral("DejaVu Sans"));
    police.setPointSizeF(10);
    document.setDefaultFont(police);
    // Tables readable on paper: thin borders, a little air in the cells.
    document.setDefaultStyleSheet(
        QStringLiteral("table { border-collapse: collapse; } td, th { padding: 3px; }"));
    document.setMarkdown(s.markdown);
    // After the text: setting it clears the resources.
    for (const QString& nom : s.images)
        document.addResource(QTextDocument::ImageResource, QUrl(nom),
                             QImage(QDir(dossier_images).filePath(nom)));
    document.setPageSize(page);
    document.setDocumentMargin(0);

    // Pictures: at most the text's width, centred; headings that start a page.
    for (QTextBlock bloc = document.begin(); bloc.isValid(); bloc = bloc.next()) {
        QTextCursor curseur(bloc);
        QTextBlockFormat format = bloc.blockFormat();
        const bool nouvelle =
            (format.headingLevel() == 2 && bloc != document.begin()) ||
            (format.headingLevel() > 0 && s.titres_nouvelle_page.contains(bloc.text().trimmed()));
        if (nouvelle) {
            format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            curseur.setBlockFormat(format);
        }
        for (auto it = bloc.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat()) continue;
            QTextImageFormat image = fragment.charFormat().toImageFormat();
            const QImage i =
                document.resource(QTextDocument::ImageResource, QUrl(image.name())).value<QImage>();
            // As wide as the text at most, and never more than two thirds of a page high.
            const double largeur =
                std::min({double(i.width()), page.width(),
                          i.width() * page.height() * 2 / 3 / std::max(1, i.height())});
            image.setWidth(largeur);
            image.setHeight(i.height() * largeur / std::max(1, i.width()));
            QTextCursor selection(&document);
            selection.setPosition(fragment.position());
            selection.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            selection.setCharFormat(image);
            format.setAlignment(Qt::AlignHCenter);
            format.setPageBreakPolicy(nouvelle ? QTextFormat::PageBreak_AlwaysBefore
                                               : QTextFormat::PageBreak_Auto);
            curseur.setBlockFormat(format);
        }
    }

    // A heading never ends a page: one whose next block starts on the next page, or with less
    // than four lines of room under it, starts the next page itself. One heading at a time, the
    // whole document laid out again after each.
    QAbstractTextDocumentLayout* mise_en_page = document.documentLayout();
    const double hauteur_page = page.height();
    const double quatre_lignes = 4 * QFontMetricsF(police).lineSpacing();
    for (bool deplace = true; deplace;) {
        deplace = false;
        document.markContentsDirty(0, document.characterCount());
        for (QTextBlock bloc = document.begin(); bloc.isValid() && !deplace; bloc = bloc.next()) {
            QTextBlockFormat format = bloc.blockFormat();
            if (format.headingLevel() == 0 || !bloc.next().isValid() ||
                format.pageBreakPolicy() == QTextFormat::PageBreak_AlwaysBefore)
                continue;
            const QRectF titre = mise_en_page->blockBoundingRect(bloc);
            const QRectF suivant = mise_en_page->blockBoundingRect(bloc.next());
            const int page_titre = int(titre.top() / hauteur_page);
            if (int(suivant.top() / hauteur_page) != page_titre ||
                titre.bottom() + quatre_lignes > (page_titre + 1) * hauteur_page) {
                format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
                QTextCursor(bloc).setBlockFormat(format);
                deplace = true;
            }
        }
    }

    QPainter p(&pdf);
    const int nb_pages = document.pageCount();
    QFont police_pied(QStringLiteral("DejaVu Sans"));
    police_pied.setPointSizeF(8);
    for (int n = 0; n < nb_pages; ++n) {
        if (n > 0) pdf.newPage();
        p.save();
        p.scale(echelle, echelle);
        p.translate(0, -n * page.height());
        document.drawContents(&p, QRectF(0, n * page.height(), page.width(), page.height()));
        p.restore();
        p.setFont(police_pied);
        p.setPen(QColor(90, 90, 90));
        p.drawText(QRectF(0, zone.height() - pied * 0.8, zone.width(), pied * 0.8),
                   Qt::AlignRight | Qt::AlignBottom,
                   QStringLiteral("Probelog — aide   %1 / %2").arg(n + 1).arg(nb_pages));
    }
    p.end();
    // A missing picture leaves a note in its place; the guide's tests name it.
    (void)manque;
    return 0;
}
