// Where orvindale-batch --merge and --merge-control may write: the output
// named on the command line replaces an earlier PDF (and says so), never a
// pipe, a device, a file that is not a PDF or anything in a missing folder;
// a control file only makes new files.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "MergeTestSupport.h"

namespace {

using mergetest::MergeTest;
using testsupport::runCommand;
namespace fs = std::filesystem;

std::string Batch() { return testsupport::binDir() + "/orvindale-batch"; }
// Single quotes keep the shell from splitting or expanding the test's paths.
std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// Reads the whole file as bytes; a file that cannot be opened gives an empty string.
std::string Contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class BatchMergeOutputSafety : public MergeTest {
protected:
    void SetUp() override
    {
        MergeTest::SetUp();
        testsupport::PdfBuilder().labelPrefix("A").pages(3).write(file("a.pdf"));
    }
    // Merges a.pdf alone into output, returns the exit status and leaves everything the run
    // printed in printed.
    int Merge(const std::string& output, std::string& printed)
    {
        return runCommand(Batch() + " --merge " + Quoted(output) + " " + Quoted(file("a.pdf")), printed);
    }
};

TEST_F(BatchMergeOutputSafety, WhatIsNotAnEarlierPdfIsNeverReplaced)
{
    // Five outputs that are not an earlier PDF: a named pipe, a link to it, a text file with a PDF
    // name, a folder, and a file in a folder that does not exist.
    ASSERT_EQ(::mkfifo(file("pipe.pdf").c_str(), 0600), 0);
    std::ofstream(file("notes.pdf")) << "KEEP\n";
    fs::create_symlink(file("pipe.pdf"), file("link-to-pipe.pdf"));
    fs::create_directory(file("folder.pdf"));
    const struct {
        std::string output;
        std::string reason;
    } cases[] = {
        {file("pipe.pdf"), "not a regular file"},
        {file("link-to-pipe.pdf"), "not a regular file"},
        {file("notes.pdf"), "is not a PDF document; not writing over it"},
        {file("folder.pdf"), "is a folder"},
        {file("missing/out.pdf"), "is not a folder"},
    };
    // Each output is refused with exit status 1 and a failed line for that output naming the
    // reason, and no success alert is printed.
    for (const auto& c : cases) {
        std::string printed;
        EXPECT_EQ(Merge(c.output, printed), 1) << c.output;
        EXPECT_NE(printed.find(c.output + ": failed: "), std::string::npos) << printed;
        EXPECT_NE(printed.find(c.reason), std::string::npos) << printed;
        EXPECT_EQ(printed.find("successfully merged"), std::string::npos) << printed;
    }
    // symlink_status does not follow links, so these checks see that the pipe and the link
    // themselves are as they were; the missing folder was not made either.
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(file("pipe.pdf"))));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(file("link-to-pipe.pdf"))));
    EXPECT_EQ(Contents(file("notes.pdf")), "KEEP\n");
    EXPECT_FALSE(fs::exists(file("missing")));
}

TEST_F(BatchMergeOutputSafety, AnEarlierPdfIsReplacedAndTheRunSaysSo)
{
    // The link points to an earlier PDF: the merge writes through it, the link stays a link, and
    // out.pdf gets the three A pages.
    testsupport::PdfBuilder().labelPrefix("Old").pages(1).write(file("out.pdf"));
    fs::create_symlink(file("out.pdf"), file("link.pdf"));
    std::string printed;
    ASSERT_EQ(Merge(file("link.pdf"), printed), 0) << printed;
    EXPECT_NE(printed.find(file("link.pdf") + ": done"), std::string::npos) << printed;
    EXPECT_NE(printed.find(file("link.pdf") + ": replaced the existing file"), std::string::npos) << printed;
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(file("link.pdf"))));
    EXPECT_EQ(testsupport::pdfText(file("out.pdf")), "A1 A2 A3");

    // A new output gets its done line with no note of replacing.
    ASSERT_EQ(Merge(file("new.pdf"), printed), 0) << printed;
    EXPECT_EQ(printed.find("replaced"), std::string::npos) << printed;
}

TEST_F(BatchMergeOutputSafety, AMergeThatCannotBeSavedNeverSaysItSucceeded)
{
    // A file-size limit stands in for a full disk: every write past it fails
    // (the signal it raises is ignored, so the write answers an error).
    testsupport::PdfBuilder().labelPrefix("Big").pages(60).write(file("big.pdf"));
    std::string printed;
    // ulimit -f 8 caps how large a file the run may write, below what the sixty-page output needs,
    // so the save fails partway; the output must then not exist at all.
    EXPECT_EQ(runCommand("trap '' XFSZ; ulimit -f 8; " + Batch() + " --merge " + Quoted(file("out.pdf")) + " " +
                             Quoted(file("big.pdf")),
                         printed),
              1)
        << printed;
    EXPECT_NE(printed.find(file("out.pdf") + ": failed: cannot save: "), std::string::npos) << printed;
    EXPECT_EQ(printed.find("successfully merged"), std::string::npos) << printed;
    EXPECT_FALSE(fs::exists(file("out.pdf")));
}

TEST_F(BatchMergeOutputSafety, AControlFileNeverWritesOverAFile)
{
    testsupport::PdfBuilder().labelPrefix("B").pages(2).write(file("b.pdf"));
    std::ofstream(file("taken.pdf")) << "KEEP\n";
    // one.pdf is named twice and taken.pdf already holds text: the first one.pdf is made, the
    // second one.pdf and taken.pdf are refused as existing, so the run exits 1 while taken.pdf
    // keeps its bytes.
    std::ofstream(file("control.txt")) << "-f " << file("one.pdf") << "\n" << file("a.pdf") << "\n"
                                       << "-f " << file("one.pdf") << "\n" << file("b.pdf") << "\n"
                                       << "-f " << file("taken.pdf") << "\n" << file("b.pdf") << "\n";
    std::string printed;
    EXPECT_EQ(runCommand(Batch() + " --merge-control " + Quoted(file("control.txt")), printed), 1) << printed;
    EXPECT_NE(printed.find(file("one.pdf") + ": done"), std::string::npos) << printed;
    EXPECT_NE(printed.find(file("one.pdf") + ": failed: not written: the file already exists"), std::string::npos)
        << printed;
    EXPECT_NE(printed.find(file("taken.pdf") + ": failed: not written: the file already exists"), std::string::npos)
        << printed;
    EXPECT_EQ(testsupport::pdfText(file("one.pdf")), "A1 A2 A3");
    EXPECT_EQ(Contents(file("taken.pdf")), "KEEP\n");
}

} // namespace
