// Where the batch reports may write: never over a pipe, a device, a folder
// or anything a link leads to that is not a file; an existing file is kept
// and a free name taken, named or not; a report that cannot be written
// (a missing folder, a full disk) fails the run with the reason.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "PdfFixtures.h"
#include "TestPaths.h"

namespace {

namespace fs = std::filesystem;
using testsupport::runBatch;
using testsupport::shellQuoted;

// Reads the whole file as bytes; when the file cannot be opened, nothing is read and the result is
// an empty string.
std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class ReportOutputSafety : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test starts from a three-page doc.pdf in which page 0 links to page 2 and page 1
        // links to page 0, so the all-links report always has rows to write.
        testsupport::PdfBuilder().pages(3).linkToDest(0, 2).linkToDest(1, 0).write(folder.file("doc.pdf"));
    }
    // Runs the batch tool on doc.pdf in the scratch folder and returns its exit status, leaving
    // the tool's text in `output`. The path is shell-quoted so names with spaces, such as "notes
    // 2.txt", reach the tool whole. `csv` picks CSV or PDF output.
    int Report(const std::string& reportFile, bool csv)
    {
        return runBatch(folder,
                        std::string("--command ReportAllLinksCmd --set Lnk:GetUseCsvOutput:bool=") +
                            (csv ? "true" : "false") + " --set ReportFile:string=" + shellQuoted(reportFile) +
                            " doc.pdf",
                        output);
    }
    // The names in the scratch folder, except the input.
    std::vector<std::string> Entries() const
    {
        // Only direct entries are listed, so anything written inside "folder" does not show here.
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder.path()))
            if (entry.path().filename() != "doc.pdf")
                names.push_back(entry.path().filename().string());
        // Sorted so the comparison with a literal list does not depend on the order the directory
        // returns.
        std::sort(names.begin(), names.end());
        return names;
    }
    testsupport::ScratchFolder folder;
    std::string output;
};

TEST_F(ReportOutputSafety, WhatIsNotAFileIsNeverWrittenOverAndTheRunFails)
{
    // The test stops if the pipe cannot be made, because every later check relies on it.
    ASSERT_EQ(::mkfifo(folder.file("pipe").c_str(), 0600), 0);
    fs::create_symlink("/dev/null", folder.file("device"));
    // A link to a name that is never created.
    fs::create_symlink(folder.file("nowhere"), folder.file("dangling"));
    fs::create_directory(folder.file("folder"));
    // Each target comes with the phrase its failure must contain. "missing/report" lies in a
    // folder that does not exist.
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {
        {"pipe", "not a regular file"},
        {"device", "not a regular file"},
        {"dangling", "leads to no file"},
        {"folder", "is a folder"},
        {"missing/report", "is not a folder"},
    };
    // Each target is tried in both formats, which makes ten runs. Every run must exit 1, print the
    // common failure prefix, and print the target's reason.
    for (const auto& c : cases)
        for (const bool csv : {true, false}) {
            const std::string what = std::string(c.name) + (csv ? " (CSV)" : " (PDF)");
            EXPECT_EQ(Report(folder.file(c.name), csv), 1) << what << "\n" << output;
            EXPECT_NE(output.find("doc.pdf: failed: cannot write the report: "), std::string::npos) << what << "\n"
                                                                                                  << output;
            EXPECT_NE(output.find(c.reason), std::string::npos) << what << "\n" << output;
        }
    // symlink_status does not follow links, so these lines check that each entry keeps its own
    // kind after all ten runs.
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(folder.file("pipe"))));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(folder.file("device"))));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(folder.file("dangling"))));
    // Only the four entries made above remain: no report, no "missing" folder and no copy under
    // another name.
    EXPECT_EQ(Entries(), (std::vector<std::string>{"dangling", "device", "folder", "pipe"})) << "no stray file";
    EXPECT_TRUE(fs::is_empty(folder.file("folder")));
}

TEST_F(ReportOutputSafety, AnExistingFileIsKeptEvenWhenNamed)
{
    // Each temporary stream is closed at the end of its statement, so the file holds its text
    // before the run starts.
    std::ofstream(folder.file("notes.txt")) << "KEEP\n";
    std::ofstream(folder.file("real.csv")) << "REAL\n";
    fs::create_symlink(folder.file("real.csv"), folder.file("link.csv"));

    // Naming an existing file still succeeds. The PDF goes to "notes 2.txt", which is the name
    // with " 2" added before the extension, and the original keeps its bytes.
    ASSERT_EQ(Report(folder.file("notes.txt"), false), 0) << output;
    EXPECT_EQ(Read(folder.file("notes.txt")), "KEEP\n");
    EXPECT_TRUE(testsupport::qpdfCheck(folder.file("notes 2.txt"))) << "the PDF report took the next free name";

    // The free name comes from the link's own name ("link 2.csv"), not from real.csv, and the link
    // itself stays a link.
    ASSERT_EQ(Report(folder.file("link.csv"), true), 0) << output;
    EXPECT_EQ(Read(folder.file("real.csv")), "REAL\n");
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(folder.file("link.csv"))));
    EXPECT_NE(Read(folder.file("link 2.csv")).find("Report created by"), std::string::npos);
}

TEST_F(ReportOutputSafety, AReportThatCannotBeWrittenWholeFailsTheRunAndLeavesNothing)
{
    // A file-size limit stands in for a full disk: every write past it fails
    // (the signal it raises is ignored, so the write answers an error).
    testsupport::PdfBuilder builder;
    // There are 40 pages with five links each, 200 links in all, each to a following page modulo
    // 40. For example, page 38's link 3 goes to page (38+3+1)%40 = 2. This gives a report large
    // enough to pass the size limit.
    builder.pages(40);
    for (int page = 0; page < 40; ++page)
        for (int link = 0; link < 5; ++link)
            builder.linkToDest(page, (page + link + 1) % 40);
    builder.write(folder.file("doc.pdf"));
    for (const bool csv : {true, false}) {
        const std::string name = csv ? "links.csv" : "links.pdf";
        // The run goes through the shell rather than runBatch, so the trap and ulimit apply to the
        // tool. The report name is relative because the shell first changes into the folder.
        const int status = testsupport::runCommand(
            "cd " + shellQuoted(folder.path().string()) + " && trap '' XFSZ && ulimit -f 4 && " +
                testsupport::binDir() + "/orvindale-batch --plugin-dir " + shellQuoted(testsupport::pluginDir()) +
                " --command ReportAllLinksCmd --set Lnk:GetUseCsvOutput:bool=" + (csv ? "true" : "false") +
                " --set ReportFile:string=" + name + " doc.pdf",
            output);
        EXPECT_EQ(status, 1) << name << "\n" << output;
        // Here the failure is reported under the command name, not under doc.pdf as in the first
        // test.
        EXPECT_NE(output.find("ReportAllLinksCmd: failed: cannot "), std::string::npos) << name << "\n" << output;
        // The partly written report must not remain.
        EXPECT_FALSE(fs::exists(folder.file(name))) << name;
    }
    // After both runs, doc.pdf is the only file in the folder.
    EXPECT_EQ(Entries(), std::vector<std::string>{}) << "no half-written file is left";
}

} // namespace
