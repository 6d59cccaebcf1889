// The dead-link toolbar's search in the viewer: the next and previous dead
// link from the selected one, page after page without wrapping, and the dead
// links of one page.
#include <gtest/gtest.h>

#include <algorithm>

#include "Services/COrvindalePrefs.h"
#include "LinkFixture.h"
#include "PlantedLinks.h"
#include "Vezavi/Ui/Tool/CAnnotSelection.h"
#include "Vezavi/Engine/FindReplace/CFindReplace.h"
#include "Vezavi/Ui/FindReplace/FindNext.h"
#include "Libraries/Pdf/Pdf/CPDFAnnot.h"

using linktest::Planted;

namespace {

// What the last change run answered.
run::Result gLastChange;

// {page 0} is a placeholder left for PlantLinks to resolve. kDead names missing.pdf, which the
// scratch folder never holds.
const std::string kGood = "/A << /S /GoTo /D [{page 0} /Fit] >>";
const std::string kDead = "/A << /S /GoToR /F (missing.pdf) /D [0 /Fit] >>";

// A four-page document with good and dead links on pages 0, 2 and 3 and none on page 1, opened in
// the viewer for the find commands.
class DeadLinkSearch : public linktest::LinkFixture {
protected:
    void SetUp() override
    {
        LinkFixture::SetUp();
        smOrvindalePreferences = new COrvindalePrefs;
        testsupport::PdfBuilder().pages(4).write(folder.file("base.pdf"));
        // Dead links: page 0 index 1, page 2 index 0, page 2 index 2 (a
        // /Dest without an action entry is no action: dead too).
        linktest::PlantLinks(folder.file("base.pdf"), folder.file("in.pdf"),
                             {{0, kGood}, {0, kDead}, {2, kDead}, {2, kGood}, {2, "/Dest (nowhere)"}, {3, kGood}});
        doc = open(folder.file("in.pdf"));
        // The settings cabinet that every find call here reads asks for bad items among links and
        // fields.
        settings.putBoolean(kPILFindBad, true);
        settings.putBoolean(kPILFindLinks, true);
        settings.putBoolean(kPILFindFields, true);
    }
    void TearDown() override
    {
        delete smOrvindalePreferences;
        smOrvindalePreferences = nullptr;
        LinkFixture::TearDown();
    }
    // The page and annotation index of the selected link.
    std::pair<long, int> Selected()
    {
        // Answers {-1, -1} unless exactly one annotation is selected, and {page, -1} if that
        // annotation is not among the page's annotations. Annotations are matched by their Cos
        // object, not by wrapper identity.
        CAnnotSelection* selection = UAnnotToolUtils::GetSelection(doc);
        if (!selection || selection->GetNofAnnots() != 1)
            return {-1, -1};
        const host::PDAnnot annot = *selection->GetFirstAnnot();
        const auto annots = annotsOn(doc, static_cast<int>(selection->GetPageNum()));
        for (size_t i = 0; i < annots.size(); ++i)
            if (annots[i].cosObj() == annot.cosObj())
                return {selection->GetPageNum(), static_cast<int>(i)};
        return {selection->GetPageNum(), -1};
    }
    host::AVDoc* doc = nullptr;
    host::ASCab settings;
};

TEST_F(DeadLinkSearch, NextAndPreviousStepThroughTheDeadLinksWithoutWrapping)
{
    // The dead links in page order, then annotation order within a page. The view must move to
    // each link's page as it is found.
    const std::vector<std::pair<long, int>> forward = {{0, 1}, {2, 0}, {2, 2}};
    for (const auto& expected : forward) {
        ASSERT_TRUE(CFindNext::FindNextAnnotCommand(settings, true));
        EXPECT_EQ(Selected(), expected);
        EXPECT_EQ(doc->pageView()->pageNumber(), expected.first);
    }
    // After the last dead link, Next answers false and leaves {2, 2} selected, which is why
    // Previous then lands on {2, 0}.
    EXPECT_FALSE(CFindNext::FindNextAnnotCommand(settings, true)) << "no wrap at the end";
    ASSERT_TRUE(CFindNext::FindNextAnnotCommand(settings, false));
    EXPECT_EQ(Selected(), (std::pair<long, int>{2, 0}));
    ASSERT_TRUE(CFindNext::FindNextAnnotCommand(settings, false));
    EXPECT_EQ(Selected(), (std::pair<long, int>{0, 1}));
    EXPECT_FALSE(CFindNext::FindNextAnnotCommand(settings, false)) << "no wrap at the start";
}

TEST_F(DeadLinkSearch, ASearchFromAnotherPageStartsAtThatPage)
{
    // With nothing selected, the search starts from the page being shown. Page 3 holds no dead
    // link and there is no wrap, so it fails. From page 1 it reaches page 2, index 0.
    doc->pageView()->goToPage(3);
    EXPECT_FALSE(CFindNext::FindNextAnnotCommand(settings, true));
    doc->pageView()->goToPage(1);
    ASSERT_TRUE(CFindNext::FindNextAnnotCommand(settings, true));
    EXPECT_EQ(Selected(), (std::pair<long, int>{2, 0}));
}

TEST_F(DeadLinkSearch, PageSearchFitsThePageOnSeveralDeadLinksAndFlashesThem)
{
    host::AVPageView* view = doc->pageView();
    view->goToPage(2);
    std::vector<host::AVDevRect> drawn;
    // Every device rectangle redrawn during the page search is recorded, and flashing shows up as
    // repeated redraws of a link's frame. The hook is cleared right after so later drawing is not
    // captured.
    view->surface().setChangedProc([&drawn](const host::AVDevRect& area) { drawn.push_back(area); });
    CFindNext::FindPageAnnotsCommand(settings);
    view->surface().setChangedProc({});
    EXPECT_EQ(view->pageNumber(), 2);
    // The page holds more than one dead link, so the view is set to fit the whole page.
    EXPECT_EQ(view->zoomType(), host::ZoomFitPage);
    const auto annots = annotsOn(doc, 2);
    ASSERT_EQ(annots.size(), 3u);
    for (size_t i = 0; i < annots.size(); ++i) {
        const host::AVDevRect frame = view->pageRectToDevice(CPDFAnnot(annots[i]).GetBBox());
        // Counts the redraws that match this annotation's device frame exactly. An even count
        // means each inversion was undone.
        const auto inversions = std::count(drawn.begin(), drawn.end(), frame);
        EXPECT_EQ(inversions % 2, 0) << i << ": a flash ends as it began";
        // Index 1 on page 2 is the kGood link.
        if (i == 1)
            EXPECT_EQ(inversions, 0) << "the working link does not flash";
        else
            EXPECT_GT(inversions, 0) << i << ": a dead link flashes";
    }
}

// Records the progress texts; asks to cancel once `stopAt` is shown.
class ProgressRecorder : public host::ProgressPresenter {
public:
    // With an empty stopAt the recorder never asks to cancel.
    explicit ProgressRecorder(std::string stopAt = {}) : mStopAt(std::move(stopAt)) {}
    void changed(const host::ProgressState& state) override
    {
        // Keeps only running, non-empty texts, and skips a text equal to the one recorded just
        // before, so repeated updates of one step count once.
        if (state.running && !state.text.empty() && (texts.empty() || texts.back() != state.text))
            texts.push_back(state.text);
        // The cancel is requested while that text is shown. The expected lists show the search
        // stopping after that link, without going on to the next.
        if (!mStopAt.empty() && state.text == mStopAt)
            host::requestCancel();
    }
    std::vector<std::string> texts;

private:
    std::string mStopAt;
};

TEST_F(DeadLinkSearch, PageSearchTellsWhichLinkItChecksAndStopsOnCancel)
{
    const std::vector<std::string> all = {"Checking link 1 of 3", "Checking link 2 of 3", "Checking link 3 of 3"};
    struct Case {
        std::string stopAt;
        std::vector<std::string> shown;
    };
    // Two cases: with no stop, all three links are announced; stopping at link 2 leaves only the
    // first two texts.
    for (const Case& c : std::vector<Case>{{{}, all}, {"Checking link 2 of 3", {all[0], all[1]}}}) {
        // Clears any cancel left over from the case before, which would otherwise stop this run at
        // once.
        host::clearCancel();
        ProgressRecorder recorder(c.stopAt);
        host::setProgressPresenter(&recorder);
        doc->pageView()->goToPage(2);
        CFindNext::FindPageAnnotsCommand(settings);
        host::setProgressPresenter(nullptr);
        EXPECT_EQ(recorder.texts, c.shown) << c.stopAt;
        EXPECT_FALSE(host::progressState().running) << "the progress ends either way";
        EXPECT_EQ(doc->pageView()->pageNumber(), 2);
    }
    // Clears the pending cancel so the next test does not start with it.
    host::clearCancel();
}

TEST_F(DeadLinkSearch, ReplaceChangesOnlyTheSelectedLink)
{
    // Resetting the last found bookmark leaves nothing to change, which the first call below
    // relies on.
    CFindNext::smLastFoundBmk = {};
    host::ASCab replace;
    // A replace in external file names of links: "missing" becomes "found".
    replace.putInteger(kPILFindType, kFindExternalFile);
    replace.putBoolean(kPILFindLinks, true);
    replace.putBoolean(kPILFindStr, true);
    replace.putString(kPILStrFind, "missing");
    replace.putString(kPILStrRepl, "found");
    gLastChange = CFindNext::ChangeSelectionCommand(replace);
    // With no selection the command neither changes nor fails anything.
    EXPECT_EQ(gLastChange.Count(CFindReplace::kChanged) + gLastChange.Count(CFindReplace::kFailed), 0) << "nothing selected";

    doc->pageView()->goToPage(1);
    // From page 1 the next dead link is page 2, index 0, and it becomes the selection the replace
    // acts on.
    ASSERT_TRUE(CFindNext::FindNextAnnotCommand(settings, true)); // page 2, link 0
    gLastChange = CFindNext::ChangeSelectionCommand(replace);
    EXPECT_EQ(gLastChange.Count(CFindReplace::kChanged), 1);
    const auto actions = linktest::LinkActions(save(doc, "out.pdf"));
    EXPECT_NE(actions[2][0].find("(found.pdf)"), std::string::npos) << actions[2][0];
    // The dead link on page 0 was not selected, so it keeps missing.pdf.
    EXPECT_NE(actions[0][1].find("(missing.pdf)"), std::string::npos) << actions[0][1];
}

} // namespace
