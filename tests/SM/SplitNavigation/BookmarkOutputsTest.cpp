// Bookmarks in split outputs: each output holds the bookmarks that lead
// into it with their ancestors (and the bookmarks that lead to no page),
// every one of them leads to the right page of the right file, and they
// open or close as "BookmarkState" asks.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "NavigationTestSupport.h"
#include "PdfFixtures.h"
#include "SM/Engine/Split/SplitParams.h"

using namespace navtest;

namespace {

// Depth-first, pre-order walk down /First and along /Next. It returns the first bookmark whose
// title matches, or a null handle when none does. The walk stops at the first non-dictionary link
// and, once something is found, every level stops.
Handle FindBookmark(QPDF& pdf, const std::string& title)
{
    Handle found = Handle::newNull();
    std::function<void(Handle)> walk = [&](Handle item) {
        for (; item.isDictionary() && found.isNull(); item = item.getKey("/Next")) {
            if (item.getKey("/Title").getUTF8Value() == title)
                found = item;
            walk(item.getKey("/First"));
        }
    };
    walk(pdf.getRoot().getKey("/Outlines").getKey("/First"));
    return found;
}

// Where each bookmark of the source leads, by title.
const std::map<std::string, std::string>& TargetTexts()
{
    // Built once. Titles missing here, such as "Part A" and "Web", lead to no page, so their
    // landing is not checked. The builder's pages count from 0 and the texts from 1: "1.2" placed
    // at 5 reads "Page6".
    static const std::map<std::string, std::string> texts = {
        {"Chapter 1", "Page1"}, {"1.1", "Page2"},  {"1.2", "Page6"},      {"1.3", "Page9"},
        {"Chapter 2", "Page7"}, {"2.1", "Page8"}, {"Appendix", "Page12"},
    };
    return texts;
}

class BookmarkOutputs : public SplitFolderTest {
protected:
    void SetUp() override
    {
        SplitFolderTest::SetUp();
        // The second argument is the page index and the third the depth, which matches the
        // "@depth" values expected below.
        testsupport::PdfBuilder()
            .pages(12)
            .bookmark("Part A", 0, 0)
            .bookmark("Chapter 1", 0, 1, true)
            .bookmark("1.1", 1, 2)
            .bookmark("1.2", 5, 2, true)
            .bookmark("1.3", 8, 2)
            .bookmark("Chapter 2", 6, 1, true)
            .bookmark("2.1", 7, 2)
            .bookmark("Web", 0, 0)
            .bookmark("Appendix", 11, 0)
            .write(source);
        EditPdf(source, [](QPDF& pdf) {
            // "Part A" loses both destination and action, so it leads nowhere and is kept only as
            // an ancestor.
            Handle part = FindBookmark(pdf, "Part A");
            part.removeKey("/Dest");
            part.removeKey("/A");
            Handle web = FindBookmark(pdf, "Web");
            // "Web" leads to a web address instead of a page.
            web.removeKey("/Dest");
            web.replaceKey("/A", Parse(pdf, "<< /S /URI /URI (https://example.com/) >>"));
            Handle appendix = FindBookmark(pdf, "Appendix");
            // A colour and flags on "Appendix" let the test check that those keys are carried into
            // the output.
            appendix.replaceKey("/C", Parse(pdf, "[1 0 0]"));
            appendix.replaceKey("/F", Parse(pdf, "2"));
            // Open, closed, open: what "Do not change" keeps.
            FindBookmark(pdf, "Part A").replaceKey("/Count", Parse(pdf, "2"));
            FindBookmark(pdf, "Chapter 1").replaceKey("/Count", Parse(pdf, "-3"));
            FindBookmark(pdf, "Chapter 2").replaceKey("/Count", Parse(pdf, "1"));
        });
    }
    void SplitInSixes(int bookmarkState, bool navigation = true)
    {
        // Old outputs are removed first, so that a loop of runs reads only this run's files.
        ClearOutputs();
        auto params = Params(SplitParams::kMethodPageGroups, OutFolder());
        // Twelve pages in groups of six give report_1.pdf with pages 1-6 and report_2.pdf with
        // pages 7-12.
        params->putInteger(SplitParams::kPagesPerFile, 6);
        params->putInteger(SplitParams::kBookmarkState, bookmarkState);
        params->putBoolean(SplitParams::kUpdateNavigationalElements, navigation);
        ASSERT_EQ(RunSplit(source, *params), CSplitEngine::Outcome::Done);
    }
    // "title@depth" of each bookmark of an output, in walk order.
    std::vector<std::string> Outline(Outputs& outputs, const std::string& file)
    {
        std::vector<std::string> shape;
        for (auto& [item, depth] : outputs.Bookmarks(file))
            shape.push_back(outputs.Title(item) + "@" + std::to_string(depth));
        return shape;
    }

};

TEST_F(BookmarkOutputs, EachOutputHoldsItsBookmarksAndEveryOneLeadsToItsPage)
{
    SplitInSixes(SplitParams::kBookmarksUnchanged);
    Outputs outputs;
    // File one holds the bookmarks landing on pages 2 and 6, plus "Part A" as their ancestor and
    // "Web", which lands on no page, in both files.
    EXPECT_EQ(Outline(outputs, Out("report_1.pdf")),
              (std::vector<std::string>{"Part A@0", "Chapter 1@1", "1.1@2", "1.2@2", "Web@0"}));
    // Chapter 1 stays above 1.3, leading back into the first file.
    EXPECT_EQ(Outline(outputs, Out("report_2.pdf")),
              (std::vector<std::string>{"Part A@0", "Chapter 1@1", "1.3@2", "Chapter 2@1", "2.1@2", "Web@0",
                                        "Appendix@0"}));
    for (const char* name : {"report_1.pdf", "report_2.pdf"}) {
        const std::string file = Out(name);
        EXPECT_TRUE(testsupport::qpdfCheck(file));
        for (auto& [item, depth] : outputs.Bookmarks(file)) {
            const std::string title = outputs.Title(item);
            SCOPED_TRACE(std::string(name) + ": " + title);
            const auto expected = TargetTexts().find(title);
            if (expected == TargetTexts().end())
                continue;
            const Landing landing = outputs.Follow(file, item);
            EXPECT_EQ(outputs.TextAt(landing), expected->second);
            // Pages 1 to 6 are in the first file: from there they stay local.
            const bool inFirst = std::stoi(expected->second.substr(4)) <= 6;
            EXPECT_EQ(landing.file, Out(inFirst ? "report_1.pdf" : "report_2.pdf"));
        }
    }
    Handle appendix = FindBookmark(outputs.Open(Out("report_2.pdf")), "Appendix");
    EXPECT_EQ(appendix.getKey("/C").unparse(), "[ 1 0 0 ]");
    EXPECT_EQ(appendix.getKey("/F").getIntValue(), 2);
    // The web action is copied unchanged into the first file.
    Handle web = FindBookmark(outputs.Open(Out("report_1.pdf")), "Web");
    EXPECT_EQ(web.getKey("/A").getKey("/URI").getUTF8Value(), "https://example.com/");
}

TEST_F(BookmarkOutputs, BookmarkStateOpensAndClosesThem)
{
    struct StateCase {
        int state;
        // Open states of Part A, Chapter 1 and Chapter 2 in the second file.
        std::vector<bool> open;
    };
    // Here "expand local" opens all three because each has a child in the second file.
    const std::vector<StateCase> cases = {
        {SplitParams::kBookmarksUnchanged, {true, false, true}},
        {SplitParams::kBookmarksExpandAll, {true, true, true}},
        {SplitParams::kBookmarksCollapseAll, {false, false, false}},
        {SplitParams::kBookmarksExpandLocal, {true, true, true}},
    };
    for (const StateCase& test : cases) {
        SCOPED_TRACE(test.state);
        SplitInSixes(test.state);
        Outputs outputs;
        QPDF& second = outputs.Open(Out("report_2.pdf"));
        std::vector<bool> open;
        for (const char* title : {"Part A", "Chapter 1", "Chapter 2"})
            open.push_back(FindBookmark(second, title).getKey("/Count").getIntValue() > 0);
        EXPECT_EQ(open, test.open);
        // Leaves have no state to keep.
        EXPECT_FALSE(FindBookmark(second, "2.1").hasKey("/Count"));
    }
    // Removing all bookmarks leaves both outputs without any, whatever the source had.
    SplitInSixes(SplitParams::kBookmarksRemoveAll);
    Outputs outputs;
    for (const char* name : {"report_1.pdf", "report_2.pdf"})
        EXPECT_TRUE(outputs.Bookmarks(Out(name)).empty()) << name;
}

TEST_F(BookmarkOutputs, WithNavigationOffTheBookmarksKeepTheirCopiedActions)
{
    SplitInSixes(SplitParams::kBookmarksUnchanged, false);
    Outputs outputs;
    EXPECT_EQ(Outline(outputs, Out("report_1.pdf")),
              (std::vector<std::string>{"Part A@0", "Chapter 1@1", "1.1@2", "1.2@2", "Web@0"}));
    QPDF& second = outputs.Open(Out("report_2.pdf"));
    // "2.1" and its page Page8 are both in the second file, so its copy still works.
    EXPECT_EQ(outputs.TextAt(outputs.Follow(Out("report_2.pdf"), FindBookmark(second, "2.1"))), "Page8");
    // Its page is in the other file: the copy leads nowhere.
    Handle chapter = FindBookmark(second, "Chapter 1");
    EXPECT_EQ(chapter.getKey("/A").getKey("/S").getName(), "/GoTo");
    // An empty landing file means following the copied GoTo reaches no page in any output.
    EXPECT_TRUE(outputs.Follow(Out("report_2.pdf"), chapter).file.empty());
}

} // namespace
