// The report batch commands through orvindale-batch: the ten commands are
// offered, reports of real documents come out as valid PDFs and CSV files
// that list what an independent reading of the input finds, and no existing
// file is written over.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>
#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "PdfFixtures.h"
#include "PdfWordBoxes.h"
#include "ReportFixture.h"
#include "TestPaths.h"
#include "host/actions.h"
#include "host/files.h"
#include "host/outlines.h"
#include "host/pd.h"

namespace {

using reporttest::Read;
using reporttest::Squeezed;

using testsupport::runBatch;
using testsupport::shellQuoted;

std::string Manual() { return testsupport::sourceDir() + "/tests/SM/SplitNavigation/data/manual.pdf"; }

// The number of link annotations on each page (1-based), as qpdf reads them.
std::map<int, int> LinksPerPage(const std::string& path)
{
    std::string output;
    EXPECT_EQ(testsupport::runCommand("qpdf --json --json-key=pages --json-key=qpdf " + shellQuoted(path), output), 0);
    const QJsonObject json = QJsonDocument::fromJson(QByteArray::fromStdString(output)).object();
    const QJsonObject objects = json["qpdf"].toArray()[1].toObject();
    const auto value = [&](const QString& reference) -> QJsonValue { return objects["obj:" + reference].toObject()["value"]; };
    std::map<int, int> counts;
    const QJsonArray pages = json["pages"].toArray();
    for (int i = 0; i < pages.size(); ++i)
        for (const QJsonValue ref : value(pages[i].toObject()["object"].toString()).toObject()["/Annots"].toArray())
            if (value(ref.toString()).toObject()["/Subtype"].toString() == "/Link")
                ++counts[i + 1];
    return counts;
}

void CollectRemoteDestinations(const QJsonValue& value, std::vector<std::string>& found)
{
    if (value.isArray()) {
        for (const QJsonValue item : value.toArray())
            CollectRemoteDestinations(item, found);
        return;
    }
    if (!value.isObject())
        return;
    const QJsonObject object = value.toObject();
    if (object["/S"].toString() == "/GoToR" && object["/D"].isArray()) {
        std::string dest;
        for (const QJsonValue item : object["/D"].toArray())
            dest += (dest.empty() ? "" : " ") +
                    (item.isString() ? item.toString().toStdString() : QString::number(item.toDouble()).toStdString());
        found.push_back(dest);
    }
    for (const QJsonValue item : object)
        CollectRemoteDestinations(item, found);
}

// The destinations of the go-to-remote actions in a file, as qpdf reads
// them ("0 /FitH 692"), sorted.
std::vector<std::string> RemoteDestinations(const std::string& path)
{
    std::string output;
    EXPECT_EQ(testsupport::runCommand("qpdf --json=2 --json-key=qpdf " + shellQuoted(path), output), 0);
    const QJsonObject json = QJsonDocument::fromJson(QByteArray::fromStdString(output)).object();
    std::vector<std::string> dests;
    CollectRemoteDestinations(json["qpdf"].toArray()[1], dests);
    std::sort(dests.begin(), dests.end());
    return dests;
}

TEST(BatchReports, TheTenCommandsAreOffered)
{
    testsupport::ScratchFolder folder;
    std::string output;
    ASSERT_EQ(runBatch(folder, "--list-commands", output), 0) << output;
    for (const char* name : {"ReportBadActionsCmd", "ReportBadBookmarksCmd", "ReportAllLinksCmd",
                             "ReportExtDependciesCmd", "ReportCountLinksCmd", "ReportBadActionsBtnCmd",
                             "ReportBadBookmarksBtnCmd", "ReportAllLinksBtnCmd", "ReportExtDependciesBtnCmd",
                             "ReportCountLinksBtnCmd"})
        EXPECT_NE(output.find(name), std::string::npos) << name;
}

TEST(BatchReports, AllLinksCsvOfTheManualListsEveryLinkWithPageAndTarget)
{
    testsupport::ScratchFolder folder;
    const std::string csv = folder.file("links.csv");
    std::string output;
    ASSERT_EQ(runBatch(folder,
                       "--command ReportAllLinksCmd --set Lnk:GetUseCsvOutput:bool=true "
                       "--set Lnk:GetReportOnWeblinks:bool=true --set ReportFile:string=" +
                           shellQuoted(csv) + " " + shellQuoted(Manual()),
                       output),
              0)
        << output;
    const auto rows = reporttest::ParseCsv(Read(csv));
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows[0][0], "Report created by Tolvek PDF Orvindale");
    // The header names the seven fields every link row has, the OK/X first.
    ASSERT_EQ(rows[1].size(), 7u);
    EXPECT_EQ(rows[1][0], "error");
    EXPECT_EQ(rows[1][6], "link");
    std::map<int, int> listed;
    for (const auto& row : rows) {
        if (row.size() != 7 || (row[0] != "OK" && row[0] != "X"))
            continue;
        EXPECT_EQ(row[1], Manual());
        const std::string& link = row[6];
        ASSERT_EQ(link.rfind("page ", 0), 0u) << link;
        ++listed[std::stoi(link.substr(5))];
        const size_t target = link.find("- ");
        ASSERT_NE(target, std::string::npos) << link;
        EXPECT_GT(link.size(), target + 2) << "a link without its target: " << link;
    }
    const std::map<int, int> expected = LinksPerPage(Manual());
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(listed, expected);
}

TEST(BatchReports, BadActionsReportListsExactlyThePlantedFaults)
{
    testsupport::ScratchFolder folder;
    testsupport::PdfBuilder().pages(2).write(folder.file("two.pdf"));
    using reporttest::PlantedLink;
    const std::string doc = reporttest::WriteDocWithLinks(
        folder.file("planted.pdf"), 3,
        {
            {0, [](const host::CosDoc& d) { return reporttest::GoToPage(d, 1); }},
            {0, [](const host::CosDoc& d) { return reporttest::GoToFile(d, "missing, \"quoted\".pdf", 0); }},
            {1, [](const host::CosDoc& d) { return reporttest::GoToFile(d, "two.pdf", 1); }},
            {1, [](const host::CosDoc& d) { return reporttest::Launch(d, "absent.exe"); }},
            {2, [](const host::CosDoc& d) { return reporttest::GoToFile(d, "two.pdf", 9); }},
            {2, nullptr},
        });
    const std::vector<std::string> faults = reporttest::BadActionCsvReasons(folder, doc);
    // The link cell holds the reason alone, without the page label.
    const std::vector<std::string> expected = {
        "Dest file couldn't be found or couldn't be opened: missing, \"quoted\".pdf",
        "Launch action - file is missing: absent.exe",
        "Page number in this file is out of range. two.pdf",
        // The report's own line break in the message is a blank: a row is
        // one line.
        "A link must contain at least a Destination or Action or Additional Action. All of "
        "these are missing from this link.",
    };
    EXPECT_EQ(faults, expected);

    // The same report as a PDF: valid, readable, beside the document.
    std::string output;
    ASSERT_EQ(runBatch(folder, "--command ReportBadActionsCmd " + shellQuoted(doc), output), 0) << output;
    const std::string pdf = folder.file("report.pdf");
    std::string check;
    ASSERT_TRUE(std::filesystem::exists(pdf)) << output;
    EXPECT_TRUE(testsupport::qpdfCheck(pdf, &check)) << check;
    const std::string text = testsupport::pdfText(pdf);
    EXPECT_NE(text.find("Bad Actions Report"), std::string::npos);
    EXPECT_NE(text.find("Launch action - file is missing: absent.exe"), std::string::npos);
    EXPECT_NE(text.find("page 2 Launch action"), std::string::npos) << "the PDF line keeps its page label: " << text;
    // Each line of a bad link leads back to it: its page, fit to the width
    // at the link's top edge (the planted links' tops are 692, 652, 632, 612).
    const std::vector<std::string> backLinks = {"0 /FitH 692", "1 /FitH 652", "2 /FitH 612", "2 /FitH 632"};
    EXPECT_EQ(RemoteDestinations(pdf), backLinks);
}

TEST(BatchReports, ASequenceOfDocumentsGoesIntoOneReportAndKeepsExistingFiles)
{
    testsupport::ScratchFolder folder;
    testsupport::PdfBuilder().pages(3).linkToDest(0, 2).linkToDest(1, 0).write(folder.file("a.pdf"));
    testsupport::PdfBuilder().pages(2).linkToDest(1, 0).write(folder.file("b.pdf"));
    {
        std::ofstream keep(folder.file("report.csv"));
        keep << "mine\n";
    }
    std::string output;
    ASSERT_EQ(runBatch(folder,
                       "--command ReportAllLinksCmd --set Lnk:GetUseCsvOutput:bool=true " +
                           shellQuoted(folder.file("a.pdf")) + " " + shellQuoted(folder.file("b.pdf")),
                       output),
              0)
        << output;
    EXPECT_EQ(Read(folder.file("report.csv")), "mine\n");
    const auto rows = reporttest::ParseCsv(Read(folder.file("report 2.csv")));
    int links = 0, headers = 0;
    for (const auto& row : rows) {
        links += row.size() == 7 && row[0] == "OK";
        headers += row.size() == 1 && (row[0] == folder.file("a.pdf") || row[0] == folder.file("b.pdf"));
    }
    EXPECT_EQ(links, 3);
    EXPECT_EQ(headers, 2);

    // Count links writes a PDF report whatever the CSV setting says.
    ASSERT_EQ(runBatch(folder, "--command ReportCountLinksCmd --set ReportFile:string=counts.pdf " +
                                   shellQuoted(folder.file("a.pdf")) + " " + shellQuoted(folder.file("b.pdf")),
                       output),
              0)
        << output;
    std::string check;
    EXPECT_TRUE(testsupport::qpdfCheck(folder.file("counts.pdf"), &check)) << check;
    const std::string text = Squeezed(testsupport::pdfText(folder.file("counts.pdf")));
    EXPECT_NE(text.find("Links: 2 total"), std::string::npos) << text;
    EXPECT_NE(text.find("Links: 1 total"), std::string::npos) << text;
}

// A sequence of report steps writes one PDF report, the first step's; a
// later step's ReportFile is not used, and the result says so and where
// the report went.
TEST(BatchReports, ASequencesReportsGoIntoTheFirstStepsReportAndTheLaterNamesAreSaidUnused)
{
    testsupport::ScratchFolder folder;
    testsupport::PdfBuilder().pages(3).linkToDest(0, 2).write(folder.file("a.pdf"));
    testsupport::PdfBuilder().pages(2).linkToDest(1, 0).write(folder.file("b.pdf"));
    std::ofstream(folder.file("reports.seq")) << "orvindale-sequence 1\n"
                                                 "command ReportCountLinksCmd\n"
                                                 "  set ReportFile:string=" << folder.file("first.pdf") << "\n"
                                                 "command ReportAllLinksCmd\n"
                                                 "  set ReportFile:string=" << folder.file("second.pdf") << "\n";
    std::string output;
    ASSERT_EQ(runBatch(folder,
                       "--sequence " + shellQuoted(folder.file("reports.seq")) + " " + shellQuoted(folder.file("a.pdf"))
                           + " " + shellQuoted(folder.file("b.pdf")),
                       output),
              0)
        << output;
    EXPECT_FALSE(std::filesystem::exists(folder.file("second.pdf")));
    const std::string text = Squeezed(testsupport::pdfText(folder.file("first.pdf")));
    EXPECT_NE(text.find("Links: 1 total"), std::string::npos) << "the count step's lines: " << text;
    EXPECT_NE(text.find(folder.file("b.pdf")), std::string::npos) << text;
    const std::string said = "ReportAllLinksCmd: the PDF reports of a sequence go into one report, "
                             + folder.file("first.pdf") + ", begun by the first step that reported; ReportFile "
                             + folder.file("second.pdf") + " of this step was not used";
    const size_t at = output.find(said);
    EXPECT_NE(at, std::string::npos) << output;
    EXPECT_EQ(output.find(said, at + 1), std::string::npos) << "said once: " << output;
}

} // namespace

namespace {

TEST(BatchReports, DependenciesListEveryFileAndWebAddressTheActionsName)
{
    testsupport::ScratchFolder folder;
    const std::string path = reporttest::WriteDocWithLinks(
        folder.file("deps.pdf"), 2,
        {
            {0, [](const host::CosDoc& d) { return reporttest::GoToFile(d, "other.pdf", 0); }},
            {0, [](const host::CosDoc& d) { return reporttest::GoToPage(d, 1); }},
            {1, [](const host::CosDoc& d) {
                 // A web address whose Next launches a program.
                 const host::CosObj uri = reporttest::Uri(d, "https://example.org/guide");
                 host::cosDictPut(uri, "Next", reporttest::Launch(d, "tool.exe"));
                 return uri;
             }},
        });
    {
        host::PDDoc doc = host::openDocument(host::ASPathName(path));
        const host::CosDoc cos = host::cosDocOf(doc);
        host::cosDictPut(host::documentCatalog(doc), "OpenAction", reporttest::Launch(cos, "setup.exe"));
        const host::PDBookmark mark = host::addNewChild(host::outlineRoot(doc), "Appendix");
        host::setBookmarkAction(mark, host::actionFromCosObj(reporttest::GoToFile(cos, "appendix.pdf", 0)));
        host::saveDocument(doc, host::ASPathName(folder.file("deps2.pdf")), host::saveflags::Full);
        host::closeDocument(doc);
    }
    std::string output;
    ASSERT_EQ(runBatch(folder,
                       "--command ReportExtDependciesCmd --set Lnk:GetReportOnWeblinks:bool=true "
                       "--set ReportFile:string=deps.pdf.report.pdf " +
                           shellQuoted(folder.file("deps2.pdf")),
                       output),
              0)
        << output;
    const std::string report = folder.file("deps.pdf.report.pdf");
    std::string check;
    ASSERT_TRUE(testsupport::qpdfCheck(report, &check)) << check;
    const std::string text = Squeezed(testsupport::pdfText(report));
    for (const char* expected : {"Open Action- File: setup.exe", "Appendix - File: appendix.pdf",
                                 "page 1 - File: other.pdf", "page 2 - URL:https://example.org/guide"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    // The web address ends the look along its chain: tool.exe is not named.
    EXPECT_EQ(text.find("tool.exe"), std::string::npos) << text;
    EXPECT_EQ(text.find("No external dependencies"), std::string::npos) << text;
}

// A link report of `doc` as orvindale-batch writes it with web links
// reported, read as a person would: in CSV, the last cell of each row about
// the document, one a line, from a file that must be UTF-8; as a PDF, its
// text, from a file qpdf finds sound. `output` gets what the run said.
std::string LinkReportText(const testsupport::ScratchFolder& folder, const std::string& command, bool csv,
                           const std::string& doc, std::string& output)
{
    const std::string report = folder.file(command + (csv ? ".csv" : ".pdf"));
    std::filesystem::remove(report);
    EXPECT_EQ(runBatch(folder,
                       "--command " + command + " --set Lnk:GetReportOnWeblinks:bool=true " +
                           "--set Lnk:GetUseCsvOutput:bool=" + (csv ? "true" : "false") +
                           " --set ReportFile:string=" + shellQuoted(report) + " " + shellQuoted(doc),
                       output),
              0)
        << output;
    if (!csv) {
        std::string check;
        EXPECT_TRUE(testsupport::qpdfCheck(report, &check)) << check;
        return testsupport::pdfText(report);
    }
    const std::string bytes = Read(report);
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString decoded = utf8.decode(QByteArray::fromStdString(bytes));
    EXPECT_FALSE(utf8.hasError()) << "the CSV file is not UTF-8";
    std::string text;
    for (const auto& row : reporttest::ParseCsv(bytes))
        if (row.size() >= 6 && (row[0] == doc || row[1] == doc))
            text += row.back() + "\n";
    return text;
}

// The note of a report run that cut `count` values.
std::string CutNote(int count)
{
    if (count == 1)
        return "1 target (a web address or a file) is longer than a report line holds: its line ends with \"\u2026\" "
               "where it is cut.";
    return std::to_string(count) +
           " targets (web addresses or files) are longer than a report line holds: their lines end with \"\u2026\" "
           "where they are cut.";
}

// A web address longer than a report line holds is cut with an ellipsis,
// in the report document and in the CSV file alike, and the file's notes
// say so; a short one stays whole.
TEST(BatchReports, ALongWebAddressEndsWithAnEllipsisWhereItIsCutAndTheNotesSaySo)
{
    testsupport::ScratchFolder folder;
    const std::string longAddress = "https://example.org/" + std::string(2000, 'q') + "/TAILEND";
    const std::string path = reporttest::WriteDocWithLinks(
        folder.file("long.pdf"), 1,
        {
            {0, [&](const host::CosDoc& d) { return reporttest::Uri(d, longAddress); }},
            {0, [](const host::CosDoc& d) { return reporttest::Uri(d, "https://example.org/short"); }},
        });
    const struct {
        const char* command;
        bool csv;
    } cases[] = {
        {"ReportAllLinksCmd", true},
        {"ReportAllLinksCmd", false},
        {"ReportExtDependciesCmd", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.command) + (c.csv ? " (CSV)" : ""));
        std::string output;
        std::string text = LinkReportText(folder, c.command, c.csv, path, output);
        EXPECT_NE(output.find(path + ": " + CutNote(1)), std::string::npos) << output;
        if (c.csv) {
            // Only the web links' cells.
            std::string links;
            for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
                if (text.find("https://", at) < end)
                    links += text.substr(at, end + 1 - at);
            text = links;
        }
        EXPECT_NE(text.find("https://example.org/short"), std::string::npos) << text;
        EXPECT_EQ(text.find("TAILEND"), std::string::npos) << text;
        const size_t ellipsis = text.find("q\u2026");
        ASSERT_NE(ellipsis, std::string::npos) << text;
        EXPECT_EQ(text.find("\u2026", ellipsis + 4), std::string::npos) << "one value is cut\n" << text;
        if (c.csv)
            EXPECT_EQ(text.substr(0, text.find('\n')), "page 1   - URL - " + longAddress.substr(0, 994 - 3) + "\u2026")
                << "at most 1000 bytes of the target, the ellipsis with them";
    }
}

// A file name longer than a failure's text holds ("Dest file couldn't be
// found or couldn't be opened: NAME"), or an article thread's title longer
// than its room in a target ("Article - TITLE"), is cut the same way:
// between whole characters, with an ellipsis, in the CSV file and the
// report document of each report that shows it, and counted in the notes.
// The names: Japanese in a file specification string, and accented Latin
// under /UF of a file specification dictionary (2,044 bytes of UTF-16);
// their 699th byte falls inside a character. The titles, of threads the
// actions name by title: 400 Japanese characters in UTF-16 and 400 accented
// letters in PDFDocEncoding; their 299th byte, as written or as text, falls
// inside a character.
TEST(BatchReports, ALongFileNameOrThreadTitleEndsWithAnEllipsisWhereItIsCutAndTheNotesSaySo)
{
    testsupport::ScratchFolder folder;
    std::string japanese = "\xE3\x83\x95\xE3\x82\xA9\xE3\x83\xAB\xE3\x83\x80/";
    for (int i = 0; i < 100; ++i)
        japanese += "\xE9\x95\xB7\xE3\x81\x84\xE3\x83\x95\xE3\x82\xA1\xE3\x82\xA4\xE3\x83\xAB\xE5\x90\x8D";
    std::string latin = "dossier/";
    std::string latinUtf16 = "\xFE\xFF";
    for (const char c : latin)
        latinUtf16 += std::string{'\0', c};
    for (int i = 0; i < 1013; ++i) {
        latin += "\xC3\xA9";
        latinUtf16 += std::string("\x00\xE9", 2);
    }
    ASSERT_EQ(latinUtf16.size(), 2044u);
    // "長いスレッド" ... in UTF-16 with its byte-order mark, and "é" ... in
    // PDFDocEncoding.
    std::string japaneseTitle, japaneseTitleUtf16 = "\xFE\xFF";
    for (int i = 0; i < 400; ++i) {
        static const char* const kCharacters[][2] = {{"\xE9\x95\xB7", "\x95\x77"}, {"\xE3\x81\x84", "\x30\x44"},
                                                     {"\xE3\x82\xB9", "\x30\xB9"}, {"\xE3\x83\xAC", "\x30\xEC"},
                                                     {"\xE3\x83\x83", "\x30\xC3"}, {"\xE3\x83\x89", "\x30\xC9"}};
        japaneseTitle += kCharacters[i % 6][0];
        japaneseTitleUtf16 += std::string(kCharacters[i % 6][1], 2);
    }
    std::string latinTitle;
    for (int i = 0; i < 400; ++i)
        latinTitle += "\xC3\xA9";
    const std::string path = reporttest::WriteDocWithLinks(
        folder.file("names.pdf"), 1,
        {
            {0, [&](const host::CosDoc& d) { return reporttest::GoToFile(d, japanese, 0); }},
            {0,
             [&](const host::CosDoc& d) {
                 const host::CosObj spec = host::cosNewDict(d, false);
                 host::cosDictPut(spec, "Type", host::cosNewName(d, false, host::atomFromString("Filespec")));
                 host::cosDictPut(spec, "F", host::cosNewString(d, false, "dossier/e.pdf"));
                 host::cosDictPut(spec, "UF", host::cosNewString(d, false, latinUtf16));
                 const host::CosObj action = reporttest::GoToFile(d, "", 0);
                 host::cosDictPut(action, "F", spec);
                 return action;
             }},
            {0, [](const host::CosDoc& d) { return reporttest::GoToFile(d, "gone.pdf", 0); }},
            {0, [&](const host::CosDoc& d) { return reporttest::ThreadByTitle(d, japaneseTitleUtf16); }},
            {0, [](const host::CosDoc& d) { return reporttest::ThreadByTitle(d, std::string(400, '\xE9')); }},
        });
    // The long values in the order of their links, where they are shown and
    // how many bytes they are shown in. The titles lead to good threads:
    // only the all-links report shows them.
    const struct {
        const std::string* text;
        std::string before;
        size_t room;
        bool title;
    } values[] = {
        {&japanese, "couldn't be opened: ", 699, false},
        {&latin, "couldn't be opened: ", 699, false},
        {&japaneseTitle, "Article - ", 299, true},
        {&latinTitle, "Article - ", 299, true},
    };
    const struct {
        const char* command;
        bool csv;
        bool titles;
    } cases[] = {
        {"ReportAllLinksCmd", true, true},
        {"ReportAllLinksCmd", false, true},
        {"ReportBadActionsCmd", true, false},
        {"ReportBadActionsCmd", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.command) + (c.csv ? " (CSV)" : ""));
        std::vector<const std::string*> shownValues;
        for (const auto& value : values)
            if (c.titles || !value.title)
                shownValues.push_back(value.text);
        std::string output;
        const std::string text = LinkReportText(folder, c.command, c.csv, path, output);
        EXPECT_NE(output.find(path + ": " + CutNote(int(shownValues.size()))), std::string::npos) << output;
        EXPECT_EQ(text.find("\xEF\xBF\xBD"), std::string::npos) << "a character cut in two\n" << text;
        EXPECT_NE(text.find("couldn't be opened: gone.pdf"), std::string::npos) << text;
        EXPECT_EQ(text.find("gone.pdf\u2026"), std::string::npos) << text;
        if (!c.csv) {
            // The PDF wraps the long values: each ends in the ellipsis after
            // a whole character of its own.
            std::vector<std::string> before;
            for (size_t at = text.find("\u2026"); at != std::string::npos; at = text.find("\u2026", at + 1))
                before.push_back(at >= 3 ? text.substr(at - 3, 3) : std::string());
            ASSERT_EQ(before.size(), shownValues.size()) << text;
            for (size_t i = 0; i < before.size(); ++i)
                EXPECT_NE(shownValues[i]->find(before[i]), std::string::npos) << before[i];
            continue;
        }
        // Each cell holds the value up to the ellipsis: whole characters of
        // its beginning, its room at most with the ellipsis.
        for (const auto& value : values) {
            const size_t at = text.find(value.before + value.text->substr(0, 8));
            if (!c.titles && value.title) {
                EXPECT_EQ(at, std::string::npos) << text;
                continue;
            }
            ASSERT_NE(at, std::string::npos) << text;
            const size_t from = at + value.before.size();
            const std::string shown = text.substr(from, text.find('\n', from) - from);
            ASSERT_GE(shown.size(), 3u);
            EXPECT_EQ(shown.substr(shown.size() - 3), "\u2026") << shown;
            EXPECT_LE(shown.size(), value.room);
            EXPECT_GT(shown.size(), value.room - 6) << "as much of the value as fits";
            EXPECT_EQ(value.text->rfind(shown.substr(0, shown.size() - 3), 0), 0u) << shown;
        }
    }
}

// File names stored as PDF text, in PDFDocEncoding (a file specification's
// /F, an action's /F string) or in UTF-16 with its byte-order mark, are
// shown as the text they are: the dependencies report names them as the
// all-links report does, never as their bytes.
TEST(BatchReports, FileNamesStoredAsPdfTextAreShownAsTheirText)
{
    testsupport::ScratchFolder folder;
    auto inSpecification = [](const host::CosDoc& d, const std::string& bytes) {
        const host::CosObj spec = host::cosNewDict(d, false);
        host::cosDictPut(spec, "Type", host::cosNewName(d, false, host::atomFromString("Filespec")));
        host::cosDictPut(spec, "F", host::cosNewString(d, false, bytes));
        const host::CosObj action = reporttest::GoToFile(d, "", 0);
        host::cosDictPut(action, "F", spec);
        return action;
    };
    // "Übung.pdf" in UTF-16.
    std::string uebung("\xFE\xFF\x00\xDC", 4);
    for (const char c : std::string("bung.pdf"))
        uebung += std::string{'\0', c};
    reporttest::WriteDocWithLinks(
        folder.file("links.pdf"), 1,
        {
            {0, [&](const host::CosDoc& d) { return inSpecification(d, "R\xE9sum\xE9.pdf"); }},
            {0, [](const host::CosDoc& d) { return reporttest::Launch(d, "Caf\xE9.pdf"); }},
            {0, [&](const host::CosDoc& d) { return inSpecification(d, uebung); }},
        });
    // A bookmark that leads to one of them too.
    const std::string path = folder.file("encoded.pdf");
    {
        host::PDDoc doc = host::openDocument(host::ASPathName(folder.file("links.pdf")));
        const host::PDBookmark mark = host::addNewChild(host::outlineRoot(doc), "Exercises");
        host::setBookmarkAction(mark, host::actionFromCosObj(inSpecification(host::cosDocOf(doc), uebung)));
        host::saveDocument(doc, host::ASPathName(path), host::saveflags::Full);
        host::closeDocument(doc);
    }
    const struct {
        const char* command;
        bool csv;
        std::vector<std::string> shown;
    } cases[] = {
        {"ReportExtDependciesCmd", false,
         {"page 1 - File: R\xC3\xA9sum\xC3\xA9.pdf", "page 1 - File: Caf\xC3\xA9.pdf",
          "page 1 - File: \xC3\x9C" "bung.pdf", "Exercises - File: \xC3\x9C" "bung.pdf"}},
        {"ReportAllLinksCmd", false,
         {"R\xC3\xA9sum\xC3\xA9.pdf", "Caf\xC3\xA9.pdf", "\xC3\x9C" "bung.pdf"}},
        {"ReportAllLinksCmd", true, {"R\xC3\xA9sum\xC3\xA9.pdf", "Caf\xC3\xA9.pdf", "\xC3\x9C" "bung.pdf"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.command) + (c.csv ? " (CSV)" : ""));
        std::string output;
        const std::string text = Squeezed(LinkReportText(folder, c.command, c.csv, path, output));
        for (const std::string& shown : c.shown)
            EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
        EXPECT_EQ(text.find("\xEF\xBF\xBD"), std::string::npos) << "bytes shown as replacement glyphs\n" << text;
    }
}

// A bookmark title longer than its report line holds (about 500 bytes in
// the bookmarks' lines, 1,000 in the dependencies report) ends with "…"
// where it is cut, in the report and the CSV file alike, and the notes
// count it as a title.
TEST(BatchReports, ALongBookmarkTitleEndsWithAnEllipsisAndIsCounted)
{
    testsupport::ScratchFolder folder;
    std::string title = "Long title ";
    for (int i = 0; i < 700; ++i)
        title += "\xC3\xA9";
    title += " TAILEND";
    testsupport::PdfBuilder().pages(1).write(folder.file("plain.pdf"));
    const std::string path = folder.file("long-title.pdf");
    {
        host::PDDoc doc = host::openDocument(host::ASPathName(folder.file("plain.pdf")));
        const host::PDBookmark mark = host::addNewChild(host::outlineRoot(doc), title);
        host::setBookmarkAction(mark, host::actionFromCosObj(reporttest::GoToFile(host::cosDocOf(doc), "gone.pdf", 0)));
        host::saveDocument(doc, host::ASPathName(path), host::saveflags::Full);
        host::closeDocument(doc);
    }
    const std::string note =
        "1 bookmark title is longer than a report line holds: its line ends with \"\u2026\" where it is cut.";
    const struct {
        const char* command;
        bool csv;
        size_t room;
    } cases[] = {
        {"ReportBadBookmarksCmd", true, 495},
        {"ReportBadBookmarksCmd", false, 495},
        {"ReportBadActionsCmd", true, 495},
        {"ReportExtDependciesCmd", false, 1019},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.command) + (c.csv ? " (CSV)" : ""));
        std::string output;
        const std::string report = folder.file(std::string(c.command) + (c.csv ? ".csv" : ".pdf"));
        std::filesystem::remove(report);
        ASSERT_EQ(runBatch(folder,
                           "--command " + std::string(c.command) + " --set Lnk:GetUseCsvOutput:bool=" +
                               (c.csv ? "true" : "false") + " --set ReportFile:string=" + shellQuoted(report) + " " +
                               shellQuoted(path),
                           output),
                  0)
            << output;
        EXPECT_NE(output.find(path + ": " + note), std::string::npos) << output;
        EXPECT_EQ(output.find("target (a web address or a file)"), std::string::npos) << output;
        std::string text;
        if (c.csv) {
            for (const auto& row : reporttest::ParseCsv(Read(report)))
                for (const std::string& cell : row)
                    if (cell.find("Long title") != std::string::npos)
                        text = cell;
            // The cell: the title, cut with its ellipsis, and the reason.
            const size_t ellipsis = text.find("\xC3\xA9\u2026 -> ");
            ASSERT_NE(ellipsis, std::string::npos) << text;
            EXPECT_EQ(text.substr(0, ellipsis + 5), title.substr(0, ellipsis + 2) + "\u2026");
            EXPECT_LE(ellipsis + 5, c.room) << "the title with its ellipsis in its room";
            EXPECT_GT(ellipsis + 5, c.room - 2) << "as much of the title as fits";
        } else {
            text = testsupport::pdfText(report);
            EXPECT_NE(text.find("\xC3\xA9\u2026"), std::string::npos) << text;
        }
        EXPECT_EQ(text.find("TAILEND"), std::string::npos) << text;
        EXPECT_NE(text.find("gone.pdf"), std::string::npos) << text;
    }
}

} // namespace

namespace {

// The bookmarks report of titles in Arabic and with a character no font
// has: the lines read left to right, the title before the arrow and the
// reason after it, and the character is named under the file's result line.
TEST(BatchReports, BookmarkTitlesOfAnyScriptStandInTheirLines)
{
    testsupport::ScratchFolder folder;
    const std::string arabic = "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7 \xD8\xA8\xD8\xA7\xD9\x84\xD8\xB9\xD8\xA7\xD9\x84\xD9\x85";
    testsupport::PdfBuilder().pages(2).write(folder.file("plain.pdf"));
    {
        host::PDDoc doc = host::openDocument(host::ASPathName(folder.file("plain.pdf")));
        const host::CosDoc cos = host::cosDocOf(doc);
        for (const std::string& title : {arabic, std::string("Odd \xCD\xB8 sign")}) {
            const host::PDBookmark mark = host::addNewChild(host::outlineRoot(doc), title);
            host::setBookmarkAction(mark, host::actionFromCosObj(reporttest::GoToFile(cos, "missing.pdf", 0)));
        }
        host::saveDocument(doc, host::ASPathName(folder.file("titles.pdf")), host::saveflags::Full);
        host::closeDocument(doc);
    }
    std::string output;
    ASSERT_EQ(runBatch(folder, "--command ReportBadBookmarksCmd --set ReportFile:string=titles-report.pdf " +
                                   shellQuoted(folder.file("titles.pdf")),
                       output),
              0)
        << output;
    EXPECT_NE(output.find(folder.file("titles.pdf") + ": Report page 1, line "), std::string::npos) << output;
    EXPECT_NE(output.find(": no installed font has U+0378 '\xCD\xB8'; drawn as the missing-glyph box"),
              std::string::npos)
        << output;

    // The Arabic title's line: the title, then the arrow pointing right,
    // then the reason ending in its full stop.
    const std::vector<testsupport::WordBox> words = testsupport::pdfWordBoxes(folder.file("titles-report.pdf"), 1).words;
    std::vector<testsupport::WordBox> line;
    for (const testsupport::WordBox& word : words)
        if (word.text.find("\xD8") != std::string::npos || word.text.find("\xD9") != std::string::npos)
            for (const testsupport::WordBox& same : words)
                if (std::abs(same.yMax - word.yMax) < 2 &&
                    std::none_of(line.begin(), line.end(), [&](const auto& known) { return known.xMin == same.xMin; }))
                    line.push_back(same);
    std::sort(line.begin(), line.end(), [](const auto& a, const auto& b) { return a.xMin < b.xMin; });
    std::string shown;
    for (const auto& word : line)
        shown += "[" + word.text + "]";
    const auto arrow = std::find_if(line.begin(), line.end(), [](const auto& word) { return word.text == "->"; });
    ASSERT_NE(arrow, line.end()) << shown;
    for (auto word = line.begin(); word != arrow; ++word)
        EXPECT_TRUE(std::none_of(word->text.begin(), word->text.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); }))
            << shown;
    ASSERT_GT(line.end() - arrow, 1) << shown;
    for (auto word = arrow + 1; word != line.end(); ++word)
        EXPECT_TRUE(std::all_of(word->text.begin(), word->text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
            << shown;
}

} // namespace
