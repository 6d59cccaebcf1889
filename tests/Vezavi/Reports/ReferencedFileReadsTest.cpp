// A document whose many links lead into one companion file: every walk
// that checks them (the link reports, deleting dead links) reads that file
// once for the run, not once a link. strace counts the bytes the runner
// reads from the file.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "PdfFixtures.h"
#include "ReportFixture.h"
#include "TestPaths.h"

namespace {

using reporttest::Read;
using reporttest::Squeezed;
using reporttest::Occurrences;

using testsupport::runBatch;
using testsupport::shellQuoted;

constexpr int kLinks = 100;
constexpr int kTargetPages = 300;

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

class ReferencedFileReads : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::PdfBuilder target;
        for (int i = 0; i < kTargetPages; ++i) {
            target.page().text("A page of the companion volume with a few words on it, number " + std::to_string(i));
            target.namedDestination("p" + std::to_string(i), i);
        }
        target.write(folder.file("target.pdf"));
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
        source = reporttest::WriteDocWithLinks(folder.file("source.pdf"), 5, links);
    }
    testsupport::ScratchFolder folder;
    std::string source;
};

TEST_F(ReferencedFileReads, EveryWalkOverTheLinksReadsTheirFileOnce)
{
    const uint64_t size = std::filesystem::file_size(folder.file("target.pdf"));
    // Large enough that a second reading could not hide in what a header
    // check or a buffer reads.
    ASSERT_GT(size, 100000u);
    struct Case {
        const char* name;
        std::string arguments;
        // What the run writes, and whether it shows every link judged good
        // (so the file was looked into).
        const char* output;
        std::function<bool(const std::string&)> allGood;
    };
    const std::string named = " --set Lnk:GetCheckNamedDestinations:bool=true ";
    const std::vector<Case> cases = {
        {"all links",
         "--command ReportAllLinksCmd --set Lnk:GetUseCsvOutput:bool=true" + named + "--set ReportFile:string=all.csv",
         "all.csv",
         [](const std::string& path) {
             size_t ok = 0, bad = 0;
             for (const auto& row : reporttest::ParseCsv(Read(path))) {
                 ok += row.size() == 7 && row[0] == "OK";
                 bad += row.size() == 7 && row[0] == "X";
             }
             return ok == kLinks && bad == 0;
         }},
        {"bad actions", "--command ReportBadActionsCmd" + named + "--set ReportFile:string=bad.pdf", "bad.pdf",
         [](const std::string& path) {
             return testsupport::pdfText(path).find("No problems found.") != std::string::npos;
         }},
        {"count links",
         "--command ReportCountLinksCmd --set Lnk:GetCheckBadLinks:bool=true" + named +
             "--set ReportFile:string=count.pdf",
         "count.pdf",
         [](const std::string& path) {
             return Squeezed(testsupport::pdfText(path)).find("Links: " + std::to_string(kLinks) + " total / 0 bad") !=
                    std::string::npos;
         }},
        {"delete dead links", "--command DeleteLinksCmd --set kPILDeleteLinkType:bool=true --save-as kept.pdf",
         "kept.pdf",
         [](const std::string& path) {
             std::string qdf;
             testsupport::runCommand("qpdf --qdf --object-streams=disable " + shellQuoted(path) + " -", qdf);
             return Occurrences(qdf, "/Subtype /Link") == kLinks;
         }},
    };
    for (const Case& c : cases) {
        const std::string trace = folder.file(std::string(c.output) + ".trace");
        std::string output;
        ASSERT_EQ(runBatch(folder, c.arguments + " " + shellQuoted(source), output,
                           "strace -f -qq -y -e trace=read,pread64,readv -o " + shellQuoted(trace)),
                  0)
            << c.name << ": " << output;
        const uint64_t read = BytesReadFrom(trace, "target.pdf");
        EXPECT_GE(read, size) << c.name << ": the file was not read whole";
        EXPECT_LT(read, 2 * size) << c.name << ": " << read << " bytes read of a file of " << size;
        EXPECT_TRUE(c.allGood(folder.file(c.output))) << c.name << ": not every link was judged good: " << output;
    }
}

} // namespace
