// Names of split outputs made from parameters and document text: links
// between outputs stay relative to the output's own folder whatever form
// the target folder was given in, and no character of a bookmark title
// stops the split.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "NavigationTestSupport.h"
#include "PdfFixtures.h"
#include "SM/Engine/Split/SplitParams.h"

using namespace navtest;

namespace {

class SplitOutputNames : public SplitFolderTest {};

TEST_F(SplitOutputNames, LinksBetweenOutputsAreRelativeWithARelativeTargetFolder)
{
    // Ten pages with a link from page index 1 to page index 6 and one back; with five pages per
    // file these two pages land in different outputs, so each link must point into the other file.
    testsupport::PdfBuilder().pages(10).linkToDest(1, 6).linkToDest(6, 1).write(source);
    // A file already named report_2.pdf makes the second output take report_2(2).pdf, so the links
    // must name the file actually written.
    std::ofstream(Out("report_2.pdf")) << "not mine";
    const std::filesystem::path before = std::filesystem::current_path();
    // With the working directory moved, "work/out" is relative to the scratch folder; it is
    // restored before the ASSERT, which would otherwise return early and leave the directory
    // changed.
    std::filesystem::current_path(folder.path());
    auto params = Params(SplitParams::kMethodPageGroups, "work/out");
    params->putInteger(SplitParams::kPagesPerFile, 5);
    const CSplitEngine::Outcome outcome = RunSplit(source, *params);
    std::filesystem::current_path(before);
    ASSERT_EQ(outcome, CSplitEngine::Outcome::Done);

    Outputs outputs;
    Handle forward = outputs.Annotations(Out("report_1.pdf"), 1).at(0);
    Handle back = outputs.Annotations(Out("report_2(2).pdf"), 1).at(0);
    // /F holds only the file name, not "work/out/..." nor an absolute path, because the two
    // outputs share a folder.
    EXPECT_EQ(forward.getKey("/A").getKey("/F").getUTF8Value(), "report_2(2).pdf");
    EXPECT_EQ(back.getKey("/A").getKey("/F").getUTF8Value(), "report_1.pdf");
    // Following the remote link opens the named file and resolves its destination: source page
    // index 6 is the second page of report_2(2).pdf, whose text is "Page7".
    EXPECT_EQ(outputs.TextAt(outputs.Follow(Out("report_1.pdf"), forward)), "Page7");
    EXPECT_EQ(outputs.TextAt(outputs.Follow(Out("report_2(2).pdf"), back)), "Page2");
}

TEST_F(SplitOutputNames, ANulInABookmarkTitleEndsTheNameNotTheSplit)
{
    // The explicit length of 7 keeps the bytes after the embedded NUL in the title, so the split
    // sees all of them.
    testsupport::PdfBuilder()
        .pages(6)
        .bookmark("Intro", 0)
        .bookmark(std::string("Sec\0ret", 7), 2)
        .bookmark("End", 4)
        .write(source);
    auto params = Params(SplitParams::kMethodBookmarks, OutFolder(), "Manual");
    // Lower and upper level both 1: only top-level bookmarks start a new output.
    params->putInteger(SplitParams::kBookmarkLowerLevel, 1);
    params->putInteger(SplitParams::kBookmarkUpperLevel, 1);
    // With this option each name is the prefix, an underscore and the bookmark title.
    params->putInteger(SplitParams::kOutputFilenameOptions, SplitParams::kNameNothing);
    ASSERT_EQ(RunSplit(source, *params), CSplitEngine::Outcome::Done) << LastAlert();
    // Names are compared in sorted order; the middle title is cut at its NUL, giving "Sec", and
    // its output is still written.
    EXPECT_EQ(OutputNames(), (std::vector<std::string>{"Manual_End.pdf", "Manual_Intro.pdf", "Manual_Sec.pdf"}));
    // That bookmark starts at page index 2 and runs until the next one at index 4, so it holds the
    // third and fourth pages.
    EXPECT_EQ(testsupport::pdfText(Out("Manual_Sec.pdf")), "Page3 Page4");
}

} // namespace
