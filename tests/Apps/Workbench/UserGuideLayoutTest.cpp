// The printed user guide read back as a reader meets it: its outline (one
// bookmark per page of the guide and per section, nested as the headings of
// the HTML pages) and its sheets (every word inside the page margins).
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QString>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

#include "PdfWordBoxes.h"
#include "TestPaths.h"

namespace {

std::string guide() { return testsupport::pluginDir() + "/AppData/Tolvek/PDF Orvindale/TolvekPDFOrvindaleUserGuide.pdf"; }

std::string run(const std::string& command)
{
    std::string output;
    EXPECT_EQ(testsupport::runCommand(command, output), 0) << command << "\n" << output;
    return output;
}

// Without ligatures (pdftotext gives "ﬁ" for "fi") and runs of white space.
QString simplified(const QString& text) { return text.normalized(QString::NormalizationForm_KC).simplified(); }

struct Entry {
    int depth;
    QString title;
    int page; // 1-based; 0 when not known
};

// The headings of the guide's HTML pages, in the order they are printed,
// nested as the guide nests them: h1 at the top, h2 below it, h3 below h2.
std::vector<Entry> headingsOfThePages()
{
    std::vector<std::filesystem::path> pages;
    for (const auto& item : std::filesystem::directory_iterator(testsupport::sourceDir() + "/docs/guide"))
        if (item.path().extension() == ".html")
            pages.push_back(item.path());
    std::sort(pages.begin(), pages.end());
    const QRegularExpression heading(QStringLiteral("<h([1-3])[^>]*>(.*?)</h\\1>"),
                                     QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpression markup(QStringLiteral("<[^>]*>"));
    std::vector<Entry> entries;
    for (const auto& page : pages) {
        std::ifstream in(page);
        std::stringstream html;
        html << in.rdbuf();
        auto found = heading.globalMatch(QString::fromStdString(html.str()));
        while (found.hasNext()) {
            const auto match = found.next();
            QString title = match.captured(2).remove(markup);
            title.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
            entries.push_back({match.captured(1).toInt() - 1, simplified(title), 0});
        }
    }
    return entries;
}

void flatten(const QJsonArray& items, int depth, std::vector<Entry>& into)
{
    for (const QJsonValue& value : items) {
        const QJsonObject item = value.toObject();
        into.push_back({depth, simplified(item[QStringLiteral("title")].toString()),
                         item[QStringLiteral("destpageposfrom1")].toInt()});
        flatten(item[QStringLiteral("kids")].toArray(), depth + 1, into);
    }
}

std::vector<Entry> outlineOfThePdf()
{
    const std::string json = run("qpdf --json=2 --json-key=outlines " + testsupport::shellQuoted(guide()));
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(json));
    std::vector<Entry> entries;
    flatten(document.object()[QStringLiteral("outlines")].toArray(), 0, entries);
    return entries;
}

std::string shown(const std::vector<Entry>& entries)
{
    std::string tree;
    for (const Entry& entry : entries)
        tree += std::string(size_t(2 * entry.depth), ' ') + entry.title.toStdString() + "\n";
    return tree;
}

int pageCount()
{
    const std::string info = run("pdfinfo " + testsupport::shellQuoted(guide()));
    const auto at = info.find("Pages:");
    return at == std::string::npos ? 0 : std::stoi(info.substr(at + 6));
}

TEST(UserGuideLayout, TheOutlineHasABookmarkPerPageAndSectionNestedAsTheHeadingsAndGoingToThem)
{
    const std::vector<Entry> expected = headingsOfThePages();
    const std::vector<Entry> outline = outlineOfThePdf();
    ASSERT_GE(expected.size(), 20u) << "the guide's pages have lost their headings";
    EXPECT_EQ(shown(outline), shown(expected));
    EXPECT_GT(std::count_if(outline.begin(), outline.end(), [](const Entry& e) { return e.depth == 0; }), 8);

    // Each bookmark opens the sheet that carries its heading, and the
    // pages of the guide follow each other.
    int previous = 1;
    for (const Entry& entry : outline) {
        ASSERT_GE(entry.page, previous) << entry.title.toStdString();
        previous = entry.page;
        const std::string text = run("pdftotext -f " + std::to_string(entry.page) + " -l " + std::to_string(entry.page) +
                                     " " + testsupport::shellQuoted(guide()) + " -");
        EXPECT_TRUE(simplified(QString::fromStdString(text)).contains(entry.title))
            << entry.title.toStdString() << " is not on page " << entry.page;
    }
}

TEST(UserGuideLayout, TheIntroductionNamesEveryFamilyOfTheGuide)
{
    const std::vector<Entry> outline = outlineOfThePdf();
    ASSERT_FALSE(outline.empty());
    int introductionEnds = pageCount();
    for (const Entry& entry : outline)
        if (entry.depth == 0 && entry.page > outline.front().page) {
            introductionEnds = entry.page - 1;
            break;
        }
    const QString introduction = simplified(QString::fromStdString(
        run("pdftotext -f 1 -l " + std::to_string(introductionEnds) + " " + testsupport::shellQuoted(guide()) + " -")));
    for (const Entry& entry : outline)
        if (entry.depth == 0 && entry.page > introductionEnds)
            EXPECT_TRUE(introduction.contains(entry.title + QStringLiteral(":"))) << entry.title.toStdString();
}

// Also: no sheet holds only a picture or a heading left behind, nor
// nothing but its number.
TEST(UserGuideLayout, EveryWordLiesInsideThePageMarginsAndEverySheetCarriesText)
{
    constexpr double kMargin = 20 / 25.4 * 72; // 20 mm, in points
    constexpr double kSlack = 1;               // glyph boxes reach a little past the line
    const int pages = pageCount();
    ASSERT_GT(pages, 8);
    for (int page = 1; page <= pages; ++page) {
        const testsupport::PageWords words = testsupport::pdfWordBoxes(guide(), page);
        ASSERT_GT(words.width, 0) << "page " << page;
        EXPECT_GE(words.words.size(), 12u) << "page " << page << " holds no more than a picture or a heading";
        for (const testsupport::WordBox& word : words.words) {
            const bool inside = word.xMin >= kMargin - kSlack && word.xMax <= words.width - kMargin + kSlack &&
                                word.yMin >= kMargin - kSlack && word.yMax <= words.height - kMargin + kSlack;
            EXPECT_TRUE(inside) << "page " << page << ": \"" << word.text << "\" at " << word.xMin << "," << word.yMin
                                << " - " << word.xMax << "," << word.yMax;
        }
    }
}

} // namespace
