// Documents whose many links lead into companion files: every walk that
// checks them (the link reports, deleting dead links, the link audit) reads
// each file once for the run, not once a link, however many files the links
// name and in whatever order, and whether the file is read into memory or
// from disk. strace counts the bytes the runner reads from each file; the
// audit, which runs in this process, is counted by the process's own read
// total.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <QTableWidget>

#include "PdfFixtures.h"
#include "ReportFixture.h"
#include "Services/COrvindalePrefs.h"
#include "TestPaths.h"
#include "Vezavi/Ui/Audit/CLinkAudit.h"

namespace {

using reporttest::Read;
using reporttest::Squeezed;
using reporttest::Occurrences;

using testsupport::runBatch;
using testsupport::shellQuoted;


// The bytes that the traced run read through descriptors of the file
// named `name` (strace -y shows each descriptor's path).
uint64_t BytesReadFrom(const std::string& trace, const std::string& name)
{
    uint64_t bytes = 0;
    std::istringstream lines(Read(trace));
    const std::string descriptor = "/" + name + ">";
    for (std::string line; std::getline(lines, line);) {
        if (line.find(descriptor) == std::string::npos)
            continue;
        const size_t equals = line.rfind(" = ");
        if (equals == std::string::npos)
            continue;
        const long long answered = std::atoll(line.c_str() + equals + 3);
        if (answered > 0)
            bytes += static_cast<uint64_t>(answered);
    }
    return bytes;
}

// The bytes this process has read so far (every read, whatever it read).
uint64_t BytesReadByThisProcess()
{
    std::istringstream lines(Read("/proc/self/io"));
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("rchar:", 0) == 0)
            return std::stoull(line.substr(6));
    return 0;
}

// A batch run over the document with links: its arguments, what it writes,
// and whether that shows all `links` links judged good (so that the files
// were looked into).
struct Walk {
    const char* name;
    std::string arguments;
    const char* output;
    std::function<bool(const std::string&, int)> allGood;
};

// Every batch walk that checks go-to-file and thread links.
std::vector<Walk> Walks()
{
    const std::string named = " --set Lnk:GetCheckNamedDestinations:bool=true ";
    return {
        {"all links",
         "--command ReportAllLinksCmd --set Lnk:GetUseCsvOutput:bool=true" + named + "--set ReportFile:string=all.csv",
         "all.csv",
         [](const std::string& path, int links) {
             int ok = 0, bad = 0;
             for (const auto& row : reporttest::ParseCsv(Read(path))) {
                 ok += row.size() == 7 && row[0] == "OK";
                 bad += row.size() == 7 && row[0] == "X";
             }
             return ok == links && bad == 0;
         }},
        {"bad actions", "--command ReportBadActionsCmd" + named + "--set ReportFile:string=bad.pdf", "bad.pdf",
         [](const std::string& path, int) {
             return testsupport::pdfText(path).find("No problems found.") != std::string::npos;
         }},
        {"count links",
         "--command ReportCountLinksCmd --set Lnk:GetCheckBadLinks:bool=true" + named +
             "--set ReportFile:string=count.pdf",
         "count.pdf",
         [](const std::string& path, int links) {
             return Squeezed(testsupport::pdfText(path)).find("Links: " + std::to_string(links) + " total / 0 bad") !=
                    std::string::npos;
         }},
        {"delete dead links", "--command DeleteLinksCmd --set kPILDeleteLinkType:bool=true --save-as kept.pdf",
         "kept.pdf",
         [](const std::string& path, int links) {
             std::string qdf;
             testsupport::runCommand("qpdf --qdf --object-streams=disable " + shellQuoted(path) + " -", qdf);
             return Occurrences(qdf, "/Subtype /Link") == static_cast<size_t>(links);
         }},
    };
}

// A companion volume of `pages` pages, each a named destination "p<n>",
// with an article thread titled after the file.
void WriteTarget(const std::string& path, const std::string& title, int pages)
{
    testsupport::PdfBuilder target;
    for (int i = 0; i < pages; ++i) {
        target.page().text("A page of the companion volume with a few words on it, number " + std::to_string(i));
        target.namedDestination("p" + std::to_string(i), i);
    }
    target.thread(title, {0, 1});
    target.write(path);
}

class ReferencedFileReads : public ::testing::Test {
protected:
    // Runs every walk over `source` (with `runVia` before strace) and
    // expects each of `targets` read once: whole when it was read into
    // memory (`whole`), and less than twice its size either way.
    void ExpectEachTargetReadOnce(const std::string& source, int links, const std::vector<std::string>& targets,
                                  bool whole, const std::string& runVia = {})
    {
        for (const Walk& walk : Walks()) {
            const std::string trace = folder.file(std::string(walk.output) + ".trace");
            std::string output;
            ASSERT_EQ(runBatch(folder, walk.arguments + " " + shellQuoted(source), output,
                               runVia + " strace -f -qq -y -e trace=read,pread64,readv -o " + shellQuoted(trace)),
                      0)
                << walk.name << ": " << output;
            for (const std::string& target : targets) {
                const uint64_t size = std::filesystem::file_size(folder.file(target));
                const uint64_t read = BytesReadFrom(trace, target);
                if (whole)
                    EXPECT_GE(read, size) << walk.name << ", " << target << ": the file was not read whole";
                EXPECT_GT(read, 0u) << walk.name << ", " << target << ": the file was not read";
                EXPECT_LT(read, 2 * size) << walk.name << ", " << target << ": " << read << " bytes read of a file of "
                                          << size;
            }
            EXPECT_TRUE(walk.allGood(folder.file(walk.output), links))
                << walk.name << ": not every link was judged good: " << output;
        }
    }
    testsupport::ScratchFolder folder;
};

TEST_F(ReferencedFileReads, ManyLinksIntoOneFileReadItOnceInMemoryOrFromDisk)
{
    constexpr int kLinks = 100;
    constexpr int kTargetPages = 300;
    WriteTarget(folder.file("target.pdf"), "target", kTargetPages);
    // Large enough that a second reading could not hide in what a header
    // check or a buffer reads.
    ASSERT_GT(std::filesystem::file_size(folder.file("target.pdf")), 100000u);
    // Half by page, half by named destination, every one good.
    std::vector<reporttest::PlantedLink> links;
    for (int k = 0; k < kLinks; ++k) {
        const int page = (k * 7) % kTargetPages;
        if (k % 2 == 0)
            links.push_back({k % 5, [page](const host::CosDoc& d) {
                                 return reporttest::GoToFile(d, "target.pdf", page);
                             }});
        else
            links.push_back({k % 5, [page](const host::CosDoc& d) {
                                 return reporttest::GoToFileNamed(d, "target.pdf", "p" + std::to_string(page));
                             }});
    }
    const std::string source = reporttest::WriteDocWithLinks(folder.file("source.pdf"), 5, links);
    ExpectEachTargetReadOnce(source, kLinks, {"target.pdf"}, true);
    // Over the in-memory limit the file is read from disk as needed: still
    // about once, not again for every link.
    ExpectEachTargetReadOnce(source, kLinks, {"target.pdf"}, false, "ORVINDALE_MEMORY_READ_LIMIT=4096");
}

// More files than any handful a walk could keep open, each named by several
// links: first in turn (each file named again only after all the others),
// then jumping about. Links by page, by named destination and by thread
// title.
class ManyReferencedFiles : public ReferencedFileReads {
protected:
    static constexpr int kFiles = 24;
    static constexpr int kLinks = 6 * kFiles;
    void SetUp() override
    {
        for (int j = 0; j < kFiles; ++j) {
            targets.push_back("t" + std::to_string(j) + ".pdf");
            WriteTarget(folder.file(targets.back()), "Article " + std::to_string(j), 40);
        }
        std::vector<reporttest::PlantedLink> links;
        for (int k = 0; k < kLinks; ++k) {
            const std::string file = targets[k < 5 * kFiles ? k % kFiles : (k * 7) % kFiles];
            const int page = (k * 11) % 40;
            if (k % 3 == 0)
                links.push_back({k % 5, [=](const host::CosDoc& d) { return reporttest::GoToFile(d, file, page); }});
            else if (k % 3 == 1)
                links.push_back({k % 5, [=](const host::CosDoc& d) {
                                     return reporttest::GoToFileNamed(d, file, "p" + std::to_string(page));
                                 }});
            else
                links.push_back({k % 5, [=](const host::CosDoc& d) {
                                     const std::string title = "Article " + file.substr(1, file.find('.') - 1);
                                     return reporttest::ThreadTitled(d, title, file);
                                 }});
        }
        source = reporttest::WriteDocWithLinks(folder.file("source.pdf"), 5, links);
    }
    std::vector<std::string> targets;
    std::string source;
};

TEST_F(ManyReferencedFiles, EveryBatchWalkReadsEachFileOnce)
{
    // Large enough that a second reading could not hide in a header check.
    ASSERT_GT(std::filesystem::file_size(folder.file(targets[0])), 10000u);
    ExpectEachTargetReadOnce(source, kLinks, targets, true);
}

TEST_F(ManyReferencedFiles, TheAuditReadsEachFileOnce)
{
    COrvindalePrefs prefs;
    COrvindalePrefs* const before = smOrvindalePreferences;
    smOrvindalePreferences = &prefs;
    uint64_t sizes = 0;
    for (const std::string& target : targets)
        sizes += std::filesystem::file_size(folder.file(target));
    const host::PDDoc doc = host::openDocument(host::ASPathName(source));
    QTableWidget table;
    table.setColumnCount(3);
    AuditObjects objects;
    LinkAuditOptions options{LinkReportSettings::FromPreferences(), false};
    options.settings.checkBadLinks = true;
    options.settings.checkNamedDestinations = true;
    const uint64_t readBefore = BytesReadByThisProcess();
    AuditAllLinks(doc, -1, &table, &objects, options);
    const uint64_t read = BytesReadByThisProcess() - readBefore;
    host::closeDocument(doc);
    smOrvindalePreferences = before;
    EXPECT_EQ(table.rowCount(), 0) << "every link leads somewhere";
    EXPECT_GE(read, sizes) << "the files were not read";
    EXPECT_LT(read, 2 * sizes) << read << " bytes read of files of " << sizes << " in all";
}

} // namespace

namespace {

// Delete Links judges every link by the preferences (whether web addresses
// are asked): the run reads them once, as it begins, not once a link.
// strace counts the opens of the preferences file in a run over a few
// links and in one over many.
TEST(PreferencesOfAWalk, DeleteLinksReadsThePreferencesOnceARunNotOnceALink)
{
    testsupport::ScratchFolder folder;
    const std::string settings = folder.file("data/Tolvek/PDF Orvindale/Settings");
    std::filesystem::create_directories(settings);
    std::ofstream(settings + "/OrvindaleSettings.osetf") << "[General]\nLnk%3AGetCheckWebLinks=false\n";
    const auto opensOfThePreferences = [&](int links) {
        std::vector<reporttest::PlantedLink> planted;
        for (int k = 0; k < links; ++k)
            planted.push_back({k % 3, [k](const host::CosDoc& d) { return reporttest::GoToPage(d, (k + 1) % 3); }});
        const std::string name = "links" + std::to_string(links);
        const std::string source = reporttest::WriteDocWithLinks(folder.file(name + ".pdf"), 3, planted);
        const std::string trace = folder.file(name + ".trace");
        std::string output;
        EXPECT_EQ(runBatch(folder,
                           "--command DeleteLinksCmd --set kPILDeleteLinkType:bool=true --save-as " + name +
                               "-kept.pdf " + shellQuoted(source),
                           output,
                           "XDG_DATA_HOME=" + shellQuoted(folder.file("data")) +
                               " strace -f -qq -e trace=open,openat -o " + shellQuoted(trace)),
                  0)
            << output;
        int opens = 0;
        std::istringstream lines(Read(trace));
        for (std::string line; std::getline(lines, line);)
            opens += line.find("/OrvindaleSettings.osetf\"") != std::string::npos;
        return opens;
    };
    EXPECT_EQ(opensOfThePreferences(5), 1);
    EXPECT_EQ(opensOfThePreferences(600), 1) << "the preferences were read again for links";
}

} // namespace
