// orvindale-batch --merge and --merge-control as a user without a screen
// runs them: result lines, alerts, exit codes and the files written.
#include <filesystem>
#include <fstream>

#include "MergeTestSupport.h"

namespace {

using mergetest::MergeTest;
using testsupport::runCommand;

std::string Batch() { return testsupport::binDir() + "/orvindale-batch"; }
std::string Quoted(const std::string& text) { return "'" + text + "'"; }

class BatchMergeTest : public MergeTest {};

TEST_F(BatchMergeTest, MergesFilesWithTheirPageChoices)
{
    testsupport::PdfBuilder().labelPrefix("A").pages(10).info("Title", "Alpha").write(file("a.pdf"));
    testsupport::PdfBuilder().labelPrefix("B").pages(5).info("Title", "Beta").write(file("b@home.pdf"));
    std::string output;
    ASSERT_EQ(runCommand(Batch() + " --merge " + Quoted(file("out.pdf")) + " " + Quoted(file("a.pdf") + "@1-3") + " "
                             + Quoted(file("b@home.pdf")),
                         output),
              0)
        << output;
    EXPECT_NE(output.find(file("out.pdf") + ": done\n"), std::string::npos) << output;
    EXPECT_NE(output.find("alert: Orvindale: The files have been successfully merged."), std::string::npos) << output;
    EXPECT_EQ(testsupport::pdfText(file("out.pdf")), "A1 A2 A3 B1 B2 B3 B4 B5");
    EXPECT_EQ(mergetest::PdfInfoEntry(file("out.pdf"), "Title"), "Alpha");

    const struct {
        const char* pages;
        const char* text;
    } cases[] = {
        {"5-3", "A5 A4 A3"}, {"first", "A1"}, {"LAST", "A10"}, {"even", "A2 A4 A6 A8 A10"}, {"1-2,9", "A1 A2 A9"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(runCommand(Batch() + " --merge " + Quoted(file("one.pdf")) + " " + Quoted(file("a.pdf") + "@" + c.pages),
                             output),
                  0)
            << output;
        EXPECT_EQ(testsupport::pdfText(file("one.pdf")), c.text) << c.pages;
    }
}

TEST_F(BatchMergeTest, FailuresAreResultLinesAndNothingIsWrittenOverAnInput)
{
    testsupport::PdfBuilder().labelPrefix("A").pages(10).write(file("a.pdf"));
    testsupport::PdfBuilder().pages(2).encryptWithoutModify("", "owner").write(file("locked.pdf"));
    const std::string out = file("out.pdf");
    const struct {
        std::string arguments;
        std::string line;
        std::string alert;
        // Not said: a refused file is reported before anything else.
        std::string unsaid = {};
    } cases[] = {
        {Quoted(file("a.pdf") + "@12"), out + ": failed: The page range 12 must be well defined.",
         "The page range 12 must be well defined."},
        {Quoted(file("gone.pdf")), out + ": failed: The file '" + file("gone.pdf") + "' doesn't exist.", "doesn't exist."},
        {Quoted(file("a.pdf")) + " " + Quoted(file("locked.pdf")),
         out + ": failed: these files cannot be merged: " + file("locked.pdf"),
         "One or more of the selected files is encrypted. Only files that are not encrypted can be merged.\n  "
             + file("locked.pdf")},
        {Quoted(file("a.pdf") + "@12") + " " + Quoted(file("locked.pdf")) + " " + Quoted(file("a.pdf")),
         out + ": failed: these files cannot be merged: " + file("locked.pdf"), "Only files that are not encrypted",
         "must be well defined"},
        {Quoted(file("a.pdf") + "@even") + " " + Quoted(file("a.pdf")) + " --merge-control x", "one action at a time", ""},
    };
    for (const auto& c : cases) {
        std::string output;
        const int status = runCommand(Batch() + " --merge " + Quoted(out) + " " + c.arguments, output);
        EXPECT_NE(status, 0) << output;
        EXPECT_NE(output.find(c.line), std::string::npos) << output;
        EXPECT_NE(output.find(c.alert), std::string::npos) << output;
        if (!c.unsaid.empty())
            EXPECT_EQ(output.find(c.unsaid), std::string::npos) << output;
        EXPECT_FALSE(std::filesystem::exists(out));
    }

    std::string output;
    EXPECT_EQ(runCommand(Batch() + " --merge " + Quoted(file("a.pdf")) + " " + Quoted(file("a.pdf") + "@1"), output), 1);
    EXPECT_NE(output.find("it is one of the files being merged"), std::string::npos) << output;
    EXPECT_EQ(testsupport::pdfInfoPages(file("a.pdf")), 10);
    EXPECT_EQ(runCommand(Batch() + " --merge " + Quoted(out), output), 2) << output;
    EXPECT_NE(output.find("no input file"), std::string::npos) << output;
    EXPECT_EQ(runCommand(Batch() + " --merge " + Quoted(out) + " " + Quoted(file("a.pdf")) + " --save", output), 2);
    EXPECT_EQ(runCommand(Batch() + " --help", output), 0);
    EXPECT_NE(output.find("--merge OUTPUT FILE[@PAGES]..."), std::string::npos);
    EXPECT_NE(output.find("--merge-control CONTROLFILE"), std::string::npos);
}

TEST_F(BatchMergeTest, AnUnreadablePageMakesTheMergeFailNotDone)
{
    mergetest::WriteWithUnreadablePage(file("damaged.pdf"), "D", 3, 0);
    testsupport::PdfBuilder().labelPrefix("B").pages(1).write(file("b.pdf"));
    std::string output;
    EXPECT_EQ(runCommand(Batch() + " --merge " + Quoted(file("out.pdf")) + " " + Quoted(file("damaged.pdf")) + " "
                             + Quoted(file("b.pdf")),
                         output),
              1)
        << output;
    EXPECT_NE(output.find(file("out.pdf") + ": failed: written, but incomplete: pages of " + file("damaged.pdf")
                          + " could not be inserted"),
              std::string::npos)
        << output;
    EXPECT_EQ(output.find("successfully merged"), std::string::npos) << output;
    EXPECT_EQ(testsupport::pdfText(file("out.pdf")), "D2 D3 B1");
}

TEST_F(BatchMergeTest, AControlFileMakesItsOutputsAndSaysWhichAreIncomplete)
{
    testsupport::PdfBuilder().labelPrefix("X").pages(5).write(file("x.pdf"));
    testsupport::PdfBuilder().labelPrefix("Y").pages(2).write(file("y.pdf"));
    testsupport::PdfBuilder().labelPrefix("Z").pages(5).write(file("z.pdf"));
    std::ofstream(file("control.txt")) << "-f " << file("a.pdf") << "\n1-3\t" << file("x.pdf") << "\n" << file("y.pdf")
                                       << "\n-f " << file("b.pdf") << "\nodd\t" << file("z.pdf") << "\n";
    std::string output;
    ASSERT_EQ(runCommand(Batch() + " --merge-control " + Quoted(file("control.txt")), output), 0) << output;
    EXPECT_NE(output.find(file("a.pdf") + ": done\n" + file("b.pdf") + ": done\n"), std::string::npos) << output;
    EXPECT_EQ(testsupport::pdfText(file("a.pdf")), "X1 X2 X3 Y1 Y2");
    EXPECT_EQ(testsupport::pdfText(file("b.pdf")), "Z1 Z3 Z5");
    EXPECT_TRUE(testsupport::qpdfCheckLinearization(file("b.pdf")));

    std::ofstream(file("missing.txt")) << "-f c.pdf\nx.pdf\nw.pdf\n-f d.pdf\ny.pdf\n";
    EXPECT_EQ(runCommand(Batch() + " --merge-control " + Quoted(file("missing.txt")), output), 1) << output;
    EXPECT_NE(output.find(file("c.pdf") + ": failed: written, but incomplete: The file '" + file("w.pdf")
                          + "' doesn't exist."),
              std::string::npos)
        << output;
    EXPECT_EQ(output.find("successfully merged"), std::string::npos) << output;
    EXPECT_EQ(testsupport::pdfText(file("c.pdf")), "X1 X2 X3 X4 X5");
    EXPECT_FALSE(std::filesystem::exists(file("d.pdf")));

    EXPECT_EQ(runCommand(Batch() + " --merge-control " + Quoted(file("nothing.txt")), output), 1);
    EXPECT_NE(output.find(file("nothing.txt") + ": failed: The file '" + file("nothing.txt") + "' doesn't exist."),
              std::string::npos)
        << output;
}

} // namespace
