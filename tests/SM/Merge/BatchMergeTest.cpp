// orvindale-batch --merge and --merge-control as a user without a screen
// runs them: result lines, alerts, exit codes and the files written.
#include <filesystem>
#include <fstream>
#include <map>

#include <qpdf/QPDFAnnotationObjectHelper.hh>
#include <qpdf/QPDFNameTreeObjectHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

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
    // The output's Title comes from the first input, Alpha, not Beta.
    EXPECT_EQ(mergetest::PdfInfoEntry(file("out.pdf"), "Title"), "Alpha");

    // Page choices and what they give from a ten-page file: a falling range runs backwards, the
    // words first and last ignore case, even takes every second page from 2, and commas join
    // choices.
    const struct {
        const char* pages;
        const char* text;
    } cases[] = {
        {"5-3", "A5 A4 A3"}, {"first", "A1"}, {"LAST", "A10"}, {"even", "A2 A4 A6 A8 A10"}, {"1-2,9", "A1 A2 A9"},
    };
    for (const auto& c : cases) {
        // one.pdf already exists from the second pass on, so each run replaces it.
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
    // An empty user password with an owner password: the file opens without a password but is
    // encrypted, and the merge refuses it.
    testsupport::PdfBuilder().pages(2).encryptWithoutModify("", "owner").write(file("locked.pdf"));
    // Nothing after its header: damaged, not encrypted.
    std::ofstream(file("damaged.pdf")) << "%PDF-1.7\n";
    const std::string out = file("out.pdf");
    // line is a result line that must appear, alert is part of the alert text, and unsaid is text
    // that must not appear when it is given.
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
        {Quoted(file("a.pdf")) + " " + Quoted(file("damaged.pdf")),
         out + ": failed: these files cannot be merged: " + file("damaged.pdf")
             + ": The document is damaged and could not be repaired.",
         "One or more of the selected files cannot be read. Only files that can be read can be merged.\n  "
             + file("damaged.pdf") + ": The document is damaged and could not be repaired.",
         "encrypted"},
        {Quoted(file("a.pdf") + "@even") + " " + Quoted(file("a.pdf")) + " --merge-control x", "one action at a time", ""},
    };
    // The last case's alert is empty, which find matches at position 0, so that case checks only
    // its line.
    for (const auto& c : cases) {
        std::string output;
        const int status = runCommand(Batch() + " --merge " + Quoted(out) + " " + c.arguments, output);
        EXPECT_NE(status, 0) << output;
        EXPECT_NE(output.find(c.line), std::string::npos) << output;
        EXPECT_NE(output.find(c.alert), std::string::npos) << output;
        if (!c.unsaid.empty())
            EXPECT_EQ(output.find(c.unsaid), std::string::npos) << output;
        // No case may leave out.pdf behind, whatever failed.
        EXPECT_FALSE(std::filesystem::exists(out));
    }

    std::string output;
    // The output is also one of the inputs: the run is refused with status 1, and a.pdf keeps its
    // ten pages.
    EXPECT_EQ(runCommand(Batch() + " --merge " + Quoted(file("a.pdf")) + " " + Quoted(file("a.pdf") + "@1"), output), 1);
    EXPECT_NE(output.find("it is one of the files being merged"), std::string::npos) << output;
    EXPECT_EQ(testsupport::pdfInfoPages(file("a.pdf")), 10);
    // Command-line mistakes exit with 2: no input file here, and an unknown option below.
    EXPECT_EQ(runCommand(Batch() + " --merge " + Quoted(out), output), 2) << output;
    EXPECT_NE(output.find("no input file"), std::string::npos) << output;
    EXPECT_EQ(runCommand(Batch() + " --merge " + Quoted(out) + " " + Quoted(file("a.pdf")) + " --save", output), 2);
    EXPECT_EQ(runCommand(Batch() + " --help", output), 0);
    EXPECT_NE(output.find("--merge OUTPUT FILE[@PAGES]..."), std::string::npos);
    EXPECT_NE(output.find("--merge-control CONTROLFILE"), std::string::npos);
}

TEST_F(BatchMergeTest, AnUnreadablePageMakesTheMergeFailNotDone)
{
    // Of the three D pages the output keeps D2 and D3, then B1: the file is written but reported
    // as incomplete, with status 1 and no success alert.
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

// Where each link of a file leads, page by page: the 1-based page of the
// file its go-to names (a named one looked up in the file), or "null"
// when that is no page of the file.
std::vector<std::string> LinkTargets(const std::string& path)
{
    QPDF qpdf;
    qpdf.processFile(path.c_str());
    std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(qpdf).getAllPages();
    // Matches by object and generation number, so only a reference to one of the file's page
    // objects counts; anything else gives "null".
    const auto pageOf = [&](QPDFObjectHandle page) {
        for (size_t index = 0; index < pages.size(); ++index)
            if (page.isIndirect() && pages[index].getObjectHandle().getObjGen() == page.getObjGen())
                return std::to_string(index + 1);
        return std::string("null");
    };
    // The catalog's name tree of destinations, used below only if it is a dictionary.
    QPDFObjectHandle names = qpdf.getRoot().getKey("/Names").getKey("/Dests");
    std::vector<std::string> targets;
    // Every page's /Link annotations are read in order, each reported as its page, then "->" and
    // its target.
    for (size_t index = 0; index < pages.size(); ++index)
        for (QPDFAnnotationObjectHelper& annot : pages[index].getAnnotations("/Link")) {
            QPDFObjectHandle dict = annot.getObjectHandle();
            // A go-to action's /D is taken when there is an /A dictionary, otherwise the link's
            // own /Dest.
            QPDFObjectHandle dest = dict.getKey("/A").isDictionary() ? dict.getKey("/A").getKey("/D") : dict.getKey("/Dest");
            // A string destination is looked up in the name tree; a name, such as one from the
            // older /Dests dictionary, is not looked up and ends as "none".
            if (dest.isString() && names.isDictionary()) {
                QPDFObjectHandle found;
                if (QPDFNameTreeObjectHelper(names, qpdf).findObject(dest.getUTF8Value(), found))
                    dest = found;
            }
            // A named destination may be stored as a dictionary holding the array under /D.
            if (dest.isDictionary())
                dest = dest.getKey("/D");
            // The target is the page in the array's first item; an empty or missing destination
            // gives "none".
            targets.push_back(std::to_string(index + 1) + "->"
                              + (dest.isArray() && dest.getArrayNItems() > 0 ? pageOf(dest.getArrayItem(0)) : "none"));
        }
    return targets;
}

// A merge with page choices leaves out the links that lead to pages it did
// not merge and says how many; links between merged pages still lead to
// their pages. A new output is written straight (the direct way); over an
// earlier output the merged document is built first (the general way).
TEST_F(BatchMergeTest, LinksToPagesNotMergedAreLeftOutAndCounted)
{
    // Four A pages, counted from zero in these calls: page 0 links to page 2 and by action to page
    // 3, page 1 links to page 0 and to "end" on page 3, and page 2 links by action to page 1. B's
    // two pages link to each other.
    testsupport::PdfBuilder()
        .labelPrefix("A")
        .pages(4)
        .namedDestination("end", 3)
        .linkToDest(0, 2)
        .linkToAction(0, 3)
        .linkToDest(1, 0)
        .linkToNamed(1, "end")
        .linkToAction(2, 1)
        .write(file("a.pdf"));
    testsupport::PdfBuilder().labelPrefix("B").pages(2).linkToDest(0, 1).linkToDest(1, 0).write(file("b.pdf"));
    // Picks A1 A2, B2 and A4, with A4 as a separate input of its own.
    const std::string merge = Batch() + " --merge " + Quoted(file("out.pdf")) + " " + Quoted(file("a.pdf") + "@1-2")
                              + " " + Quoted(file("b.pdf") + "@2") + " " + Quoted(file("a.pdf") + "@4");
    // The first pass makes out.pdf; the second finds it there.
    for (const char* road : {"a new output", "over the earlier output"}) {
        SCOPED_TRACE(road);
        std::string output;
        ASSERT_EQ(runCommand(merge, output), 0) << output;
        EXPECT_EQ(testsupport::pdfText(file("out.pdf")), "A1 A2 B2 A4");
        // A1's two links, A2's named one and B2's: four left out; A2's link
        // to A1 stays.
        EXPECT_EQ(LinkTargets(file("out.pdf")), std::vector<std::string>{"2->1"});
        EXPECT_NE(output.find("The files have been successfully merged."), std::string::npos) << output;
        EXPECT_NE(output.find("4 links led to pages that were not merged; they were left out."), std::string::npos)
            << output;
        std::string check;
        EXPECT_TRUE(testsupport::qpdfCheck(file("out.pdf"), &check)) << check;
    }

    // Nothing left out, nothing said.
    std::string output;
    ASSERT_EQ(runCommand(Batch() + " --merge " + Quoted(file("whole.pdf")) + " " + Quoted(file("a.pdf")) + " "
                             + Quoted(file("b.pdf")),
                         output),
              0)
        << output;
    // Merging whole files keeps all seven links, with B's moved up by A's four pages; "2->4" is
    // A2's named one.
    EXPECT_EQ(LinkTargets(file("whole.pdf")),
              (std::vector<std::string>{"1->3", "1->4", "2->1", "2->4", "3->2", "5->6", "6->5"}));
    EXPECT_EQ(output.find("left out"), std::string::npos) << output;

    // A control file's outputs likewise.
    std::ofstream(file("control.txt")) << "-f " << file("c.pdf") << "\n1-2\t" << file("a.pdf") << "\n";
    ASSERT_EQ(runCommand(Batch() + " --merge-control " + Quoted(file("control.txt")), output), 0) << output;
    EXPECT_EQ(LinkTargets(file("c.pdf")), std::vector<std::string>{"2->1"});
    EXPECT_NE(output.find("3 links led to pages that were not merged; they were left out."), std::string::npos)
        << output;
}

// The levels of the outline below each top-level bookmark, read back with
// qpdf, by title.
std::map<std::string, int> OutlineLevels(const std::string& path)
{
    // Follows only /First from each top-level item, so a depth counts the first-child chain: an
    // item with no children has depth 1.
    QPDF pdf;
    pdf.processFile(path.c_str());
    std::map<std::string, int> levels;
    for (QPDFObjectHandle top = pdf.getRoot().getKey("/Outlines").getKey("/First"); top.isDictionary();
         top = top.getKey("/Next")) {
        int depth = 0;
        for (QPDFObjectHandle item = top; item.isDictionary(); item = item.getKey("/First"))
            ++depth;
        levels[top.getKey("/Title").getUTF8Value()] = depth;
    }
    return levels;
}

// An input's outline is carried as deep as the bookmark walks read it; a
// deeper one loses its lowest levels, and the merge's message says so once
// for that input alone, whichever way the merge went.
TEST_F(BatchMergeTest, AnOutlineDeeperThanTheCarriedLevelsIsNamedOnceInTheMessage)
{
    // One bookmark per level, on the first page, each one level below the one before it, so the
    // chain is levels deep.
    const auto chain = [](const std::string& path, const std::string& prefix, int levels) {
        testsupport::PdfBuilder builder;
        builder.pages(2);
        for (int level = 0; level < levels; ++level)
            builder.bookmark(prefix + std::to_string(level + 1), 0, level);
        builder.write(path);
    };
    // exact.pdf fits the 513 carried levels; deep.pdf has one more.
    chain(file("exact.pdf"), "E", 513);
    chain(file("deep.pdf"), "D", 514);
    const std::string sentence = "The outline of " + file("deep.pdf")
                                 + " is more than 513 levels deep: the bookmarks below level 513 were not carried "
                                   "into the merged PDF.";
    for (const char* road : {"a new output", "over the earlier output"}) {
        SCOPED_TRACE(road);
        std::string output;
        // deep.pdf goes in twice, by page, yet the sentence must come only once.
        ASSERT_EQ(runCommand(Batch() + " --merge " + Quoted(file("out.pdf")) + " " + Quoted(file("exact.pdf")) + " "
                                 + Quoted(file("deep.pdf") + "@1") + " " + Quoted(file("deep.pdf") + "@2"),
                             output),
                  0)
            << output;
        const std::string alert = "alert: Orvindale: The files have been successfully merged.\n  " + sentence + " [OK]";
        const size_t said = output.find(alert);
        EXPECT_NE(said, std::string::npos) << output;
        // The search starts at the end of the alert, so any second mention of an outline after it
        // fails the test.
        EXPECT_EQ(output.find("The outline of", said + alert.size()), std::string::npos) << output;
        EXPECT_EQ(output.find("The outline of " + file("exact.pdf")), std::string::npos) << output;
        // exact.pdf's outline first, whole; deep.pdf's beneath its file's
        // bookmark, 513 levels of it.
        EXPECT_EQ(OutlineLevels(file("out.pdf")), (std::map<std::string, int>{{"E1", 513}, {"deep.pdf", 514}}));
    }

    // A control file's output likewise.
    std::ofstream(file("control.txt")) << "-f " << file("c.pdf") << "\n1-2\t" << file("exact.pdf") << "\n1\t"
                                       << file("deep.pdf") << "\n2\t" << file("deep.pdf") << "\n";
    std::string output;
    ASSERT_EQ(runCommand(Batch() + " --merge-control " + Quoted(file("control.txt")), output), 0) << output;
    // Matched from the message on, without the prefix that the --merge run's alert is checked
    // with.
    const std::string alert = "The files have been successfully merged.\n  " + sentence + " [OK]";
    const size_t said = output.find(alert);
    EXPECT_NE(said, std::string::npos) << output;
    EXPECT_EQ(output.find("The outline of", said + alert.size()), std::string::npos) << output;
    EXPECT_EQ(OutlineLevels(file("c.pdf")), (std::map<std::string, int>{{"E1", 513}, {"deep.pdf", 514}}));
}

TEST_F(BatchMergeTest, AControlFileMakesItsOutputsAndSaysWhichAreIncomplete)
{
    testsupport::PdfBuilder().labelPrefix("X").pages(5).write(file("x.pdf"));
    testsupport::PdfBuilder().labelPrefix("Y").pages(2).write(file("y.pdf"));
    testsupport::PdfBuilder().labelPrefix("Z").pages(5).write(file("z.pdf"));
    // a.pdf takes X1 to X3 and all of y; b.pdf takes the odd pages of the five-page z, Z1 Z3 Z5.
    std::ofstream(file("control.txt")) << "-f " << file("a.pdf") << "\n1-3\t" << file("x.pdf") << "\n" << file("y.pdf")
                                       << "\n-f " << file("b.pdf") << "\nodd\t" << file("z.pdf") << "\n";
    std::string output;
    ASSERT_EQ(runCommand(Batch() + " --merge-control " + Quoted(file("control.txt")), output), 0) << output;
    EXPECT_NE(output.find(file("a.pdf") + ": done\n" + file("b.pdf") + ": done\n"), std::string::npos) << output;
    EXPECT_EQ(testsupport::pdfText(file("a.pdf")), "X1 X2 X3 Y1 Y2");
    EXPECT_EQ(testsupport::pdfText(file("b.pdf")), "Z1 Z3 Z5");
    // The control run's output also passes qpdf's linearization check.
    EXPECT_TRUE(testsupport::qpdfCheckLinearization(file("b.pdf")));

    // w.pdf does not exist. c.pdf is still written with x's five pages but is reported incomplete;
    // the run then stops, d.pdf is not made, and the status is 1.
    std::ofstream(file("missing.txt")) << "-f c.pdf\nx.pdf\nw.pdf\n-f d.pdf\ny.pdf\n";
    EXPECT_EQ(runCommand(Batch() + " --merge-control " + Quoted(file("missing.txt")), output), 1) << output;
    EXPECT_NE(output.find(file("c.pdf") + ": failed: written, but incomplete: The file '" + file("w.pdf")
                          + "' doesn't exist."),
              std::string::npos)
        << output;
    EXPECT_EQ(output.find("successfully merged"), std::string::npos) << output;
    EXPECT_EQ(testsupport::pdfText(file("c.pdf")), "X1 X2 X3 X4 X5");
    EXPECT_FALSE(std::filesystem::exists(file("d.pdf")));
    EXPECT_NE(output.find(file("d.pdf") + ": failed: not made: the run stopped at " + file("c.pdf")), std::string::npos)
        << output;

    // A page choice its input does not have stops the run at its output:
    // every output has its line, the refused one naming the range.
    std::ofstream(file("range.txt")) << "-f e.pdf\nx.pdf\n-f f.pdf\n9\ty.pdf\n-f g.pdf\nx.pdf\n";
    EXPECT_EQ(runCommand(Batch() + " --merge-control " + Quoted(file("range.txt")), output), 1) << output;
    EXPECT_NE(output.find(file("e.pdf") + ": done\n" + file("f.pdf")
                          + ": failed: not written: The page range 9 must be well defined.\n" + file("g.pdf")
                          + ": failed: not made: the run stopped at " + file("f.pdf") + "\n"),
              std::string::npos)
        << output;
    EXPECT_TRUE(std::filesystem::exists(file("e.pdf")));
    EXPECT_FALSE(std::filesystem::exists(file("f.pdf")));
    EXPECT_FALSE(std::filesystem::exists(file("g.pdf")));

    // A control file that is missing fails with status 1 under its own name.
    EXPECT_EQ(runCommand(Batch() + " --merge-control " + Quoted(file("nothing.txt")), output), 1);
    EXPECT_NE(output.find(file("nothing.txt") + ": failed: The file '" + file("nothing.txt") + "' doesn't exist."),
              std::string::npos)
        << output;
}

} // namespace
