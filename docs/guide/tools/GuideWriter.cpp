// Prints the user guide's HTML pages, in the order given, into one PDF: each
// page starts on a new sheet, pictures are found in the folders given, and the
// file gets an outline with one bookmark per page (its h1) and per section
// (h2, h3), nested as the headings are.
//
//   orvindale-guide-writer OUTPUT.pdf PICTURES_FOLDER... -- PAGE.html...
#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QTextDocument>
#include <QTextFrame>
#include <QUrl>
#include <cmath>
#include <cstdio>

#include "GuideOutline.h"

namespace {

constexpr int kResolution = 300;
constexpr double kMarginMillimetres = 20;

// A page break before every page of the guide but the first.
QString joined(const QStringList& pages)
{
    QString html = QStringLiteral("<html><body>");
    for (int i = 0; i < pages.size(); ++i) {
        QFile file(pages[i]);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "orvindale-guide-writer: cannot read %s\n", qPrintable(pages[i]));
            return {};
        }
        const QString style = i == 0 ? QString() : QStringLiteral(" style=\"page-break-before: always\"");
        html += QStringLiteral("<div%1>").arg(style) + QString::fromUtf8(file.readAll()) + QStringLiteral("</div>");
    }
    return html + QStringLiteral("</body></html>");
}

// The top of a block's first or last line in the document: the layout moves
// a line that the end of a sheet would cut, not the block's own top.
double lineTop(const QTextBlock& block, bool lastLine)
{
    const QTextLayout* lines = block.layout();
    const int count = lines->lineCount();
    return lines->position().y() + (count > 0 ? lines->lineAt(lastLine ? count - 1 : 0).y() : 0);
}

int sheetOf(const QTextDocument& document, const QTextBlock& block, bool lastLine)
{
    return int(lineTop(block, lastLine) / document.pageSize().height());
}

bool breaksBefore(const QTextBlock& block)
{
    return block.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
}

bool isHeading(const QTextBlock& block) { return block.blockFormat().headingLevel() > 0; }

// Moves to the next sheet every paragraph that the sheet's end would cut (the
// layout draws the line before a sheet's first one too, clipped but still in
// the file's text) and every heading that would end a sheet; the headings
// just above a moved paragraph go with it.
void keepTogether(QTextDocument& document)
{
    for (bool moved = true; moved;) {
        moved = false;
        for (QTextBlock block = document.begin(); block.isValid() && !moved; block = block.next()) {
            if (breaksBefore(block))
                continue;
            const int sheet = sheetOf(document, block, false);
            const bool cut = sheetOf(document, block, true) != sheet;
            const bool headingLeftBehind =
                isHeading(block) && block.next().isValid() && sheetOf(document, block.next(), false) != sheet;
            if (!cut && !headingLeftBehind)
                continue;
            QTextBlock first = block;
            while (!breaksBefore(first) && first.previous().isValid() && isHeading(first.previous()) &&
                   sheetOf(document, first.previous(), false) == sheet)
                first = first.previous();
            QTextBlockFormat format;
            format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            QTextCursor(first).mergeBlockFormat(format);
            document.pageCount(); // lays the rest out again
            moved = true;
        }
    }
}

// Every h1, h2 and h3 with the sheet it lands on and its top in points from
// the sheet's top edge.
std::vector<guide::Heading> headings(const QTextDocument& document, double sheetTopPoints)
{
    std::vector<guide::Heading> found;
    const double pageHeight = document.pageSize().height();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const int level = block.blockFormat().headingLevel();
        if (level < 1 || level > 3 || block.text().trimmed().isEmpty())
            continue;
        const double top = lineTop(block, false);
        const int sheet = sheetOf(document, block, false);
        found.push_back({level, block.text().simplified().toStdString(), sheet,
                         sheetTopPoints + (top - sheet * pageHeight) * 72.0 / kResolution});
    }
    return found;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    QStringList arguments = application.arguments().mid(1);
    const int separator = arguments.indexOf(QStringLiteral("--"));
    if (arguments.size() < 3 || separator < 1) {
        std::fprintf(stderr, "usage: orvindale-guide-writer OUTPUT.pdf PICTURES_FOLDER... -- PAGE.html...\n");
        return 2;
    }
    const QString output = arguments[0];
    const QStringList pictureFolders = arguments.mid(1, separator - 1);
    const QStringList pages = arguments.mid(separator + 1);

    const QString html = joined(pages);
    if (html.isEmpty())
        return 1;
    const QString printed = output + QStringLiteral(".printing");
    QPdfWriter writer(printed);
    writer.setTitle(QStringLiteral("Tolvek PDF Orvindale 11 User Guide"));
    writer.setCreator(QStringLiteral("Orvindale"));
    writer.setResolution(kResolution);
    const QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                             QMarginsF(kMarginMillimetres, kMarginMillimetres, kMarginMillimetres, kMarginMillimetres),
                             QPageLayout::Millimeter);
    writer.setPageLayout(layout);

    QTextDocument document;
    document.setMetaInformation(QTextDocument::DocumentTitle, writer.title());
    document.setDefaultStyleSheet(QStringLiteral(
        "h1 { font-size: 20pt; color: #1d3c6e; } h2 { font-size: 14pt; color: #1d3c6e; }"
        "h3 { font-size: 12pt; color: #1d3c6e; }"
        "pre { background-color: #f2f2f2; font-size: 9pt; } code { font-family: monospace; }"));
    for (const QString& folder : pictureFolders)
        for (const QFileInfo& picture : QDir(folder).entryInfoList({QStringLiteral("*.png")}, QDir::Files))
            document.addResource(QTextDocument::ImageResource, QUrl(picture.fileName()),
                                 QImage(picture.absoluteFilePath()));
    // Laid out for the printer: fonts and pictures at its resolution, the text
    // inside the page margins, and a band at the foot of each sheet for its number.
    document.documentLayout()->setPaintDevice(&writer);
    document.setDocumentMargin(0);
    document.setHtml(html);
    const QRect paintArea = layout.paintRectPixels(kResolution);
    const QFontMetricsF footMetrics(document.defaultFont(), &writer);
    const double footBand = std::ceil(2 * footMetrics.height()); // whole pixels: the layout breaks pages on them
    const QSizeF body(paintArea.width(), paintArea.height() - footBand);
    document.setPageSize(body);
    document.pageCount();
    keepTogether(document);

    {
        QPainter painter(&writer);
        if (!painter.isActive()) {
            std::fprintf(stderr, "orvindale-guide-writer: cannot write %s\n", qPrintable(printed));
            return 1;
        }
        painter.setFont(document.defaultFont());
        const int sheets = document.pageCount();
        for (int sheet = 0; sheet < sheets; ++sheet) {
            if (sheet > 0)
                writer.newPage();
            const QRectF shown(0, sheet * body.height(), body.width(), body.height());
            painter.save();
            painter.translate(0, -shown.top());
            painter.setClipRect(shown);
            QAbstractTextDocumentLayout::PaintContext context;
            context.clip = shown;
            document.documentLayout()->draw(&painter, context);
            painter.restore();
            painter.setPen(Qt::black);
            painter.drawText(QRectF(0, body.height(), body.width(), footBand), Qt::AlignRight | Qt::AlignBottom,
                             QString::number(sheet + 1));
        }
    }

    const double sheetTop = layout.paintRect(QPageLayout::Point).top();
    const std::string written = guide::writeOutline(printed.toStdString(), output.toStdString(),
                                                    headings(document, sheetTop));
    QFile::remove(printed);
    if (!written.empty()) {
        std::fprintf(stderr, "orvindale-guide-writer: %s\n", written.c_str());
        return 1;
    }
    if (!QFileInfo(output).exists() || QFileInfo(output).size() == 0) {
        std::fprintf(stderr, "orvindale-guide-writer: %s was not written\n", qPrintable(output));
        return 1;
    }
    return 0;
}
