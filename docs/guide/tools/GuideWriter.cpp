// Prints the user guide's HTML pages, in the order given, into one PDF: each
// page starts on a new sheet, and pictures are found in the folders given.
//
//   orvindale-guide-writer OUTPUT.pdf PICTURES_FOLDER... -- PAGE.html...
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
#include <QTextDocument>
#include <QUrl>
#include <cstdio>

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
    QTextDocument document;
    document.setMetaInformation(QTextDocument::DocumentTitle, QStringLiteral("Tolvek PDF Orvindale 11 User Guide"));
    document.setDefaultStyleSheet(QStringLiteral(
        "h1 { font-size: 20pt; color: #1d3c6e; } h2 { font-size: 14pt; color: #1d3c6e; }"
        "pre { background-color: #f2f2f2; } code { font-family: monospace; }"));
    for (const QString& folder : pictureFolders)
        for (const QFileInfo& picture : QDir(folder).entryInfoList({QStringLiteral("*.png")}, QDir::Files))
            document.addResource(QTextDocument::ImageResource, QUrl(picture.fileName()),
                                 QImage(picture.absoluteFilePath()));
    document.setHtml(html);

    QPdfWriter writer(output);
    writer.setTitle(document.metaInformation(QTextDocument::DocumentTitle));
    writer.setCreator(QStringLiteral("Orvindale"));
    writer.setResolution(kResolution);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(kMarginMillimetres, kMarginMillimetres, kMarginMillimetres, kMarginMillimetres),
                                     QPageLayout::Millimeter));
    document.print(&writer);
    if (!QFileInfo(output).exists() || QFileInfo(output).size() == 0) {
        std::fprintf(stderr, "orvindale-guide-writer: %s was not written\n", qPrintable(output));
        return 1;
    }
    return 0;
}
