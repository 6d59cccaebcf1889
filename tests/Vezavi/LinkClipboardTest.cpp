// The link selection server and the link clipboard: select all, delete, cut,
// copy and paste on one page, across a page set and into another document,
// also after the source document is closed.
#include <set>

#include "LinkFixture.h"
#include "PlantedLinks.h"
#include "Vezavi/Engine/FindReplace/CFindReplace.h"
#include "Vezavi/Engine/Shared/CLinkStuff.h"
#include "Vezavi/Ui/Tool/CPasteLinksDlg.h"
#include "Vezavi/Engine/Shared/LinkSettingsKeys.h"
#include "host/cabinet.h"

using namespace linktest;

namespace {

class LinkClipboard : public LinkFixture {
protected:
    // Passes the document's current selection to the server's select-all and casts the result back
    // to the link selection type.
    CAnnotSelection* SelectAll(host::AVDoc* doc)
    {
        return static_cast<CAnnotSelection*>(
            CAnnotSelectionServer::SelectAllProc(doc, UAnnotToolUtils::GetSelection(doc)));
    }
    int LinksOn(host::AVDoc* doc, int page) { return static_cast<int>(annotsOn(doc, page).size()); }
};

// The manual tripled, so that it has more than 40 pages; it keeps the
// manual's named destinations.
std::string LongManual(const testsupport::ScratchFolder& folder)
{
    const std::string manual = testsupport::sourceDir() + "/tests/SM/SplitNavigation/data/manual.pdf";
    // The same file is opened a second time to act as the page source. Each of the two loop passes
    // appends all of its pages after the last page, giving three copies, and both documents are
    // closed once the copy is saved.
    host::PDDoc doc = host::openDocument(host::pathFromText(manual));
    host::PDDoc again = host::openDocument(host::pathFromText(manual));
    const int count = host::pageCount(again);
    for (int i = 0; i < 2; ++i)
        host::insertPages(doc, host::pageCount(doc) - 1, again, 0, count, 0);
    const std::string path = folder.file("long-manual.pdf");
    host::saveDocument(doc, host::pathFromText(path), host::saveflags::Full, host::SaveMode::WriteCopy);
    host::closeDocument(again);
    host::closeDocument(doc);
    return path;
}

} // namespace

TEST_F(LinkClipboard, EditCommandsAreOfferedByTheSelectionAndTheClipboard)
{
    host::AVDoc* doc = openWithLinks({{100, 600, 200, 630}, {250, 600, 350, 630}});
    CAnnotSelection* empty = UAnnotToolUtils::StartNewSelection(doc, 0);
    // An empty selection allows only select all. Copying it leaves the clipboard with nothing to
    // paste.
    EXPECT_FALSE(CAnnotSelectionServer::CanCopyProc(doc, empty));
    EXPECT_FALSE(CAnnotSelectionServer::CanCutProc(doc, empty));
    EXPECT_FALSE(CAnnotSelectionServer::CanDeleteProc(doc, empty));
    EXPECT_TRUE(CAnnotSelectionServer::CanSelectAllProc(doc, empty));
    CLinkStuff::CopyAnnots(empty);
    EXPECT_FALSE(CAnnotSelectionServer::CanPasteProc(doc)) << "an empty copy leaves nothing to paste";
    CAnnotSelection* all = SelectAll(doc);
    EXPECT_EQ(all->GetNofAnnots(), 2);
    EXPECT_EQ(SelectAll(doc)->GetNofAnnots(), 2) << "select all again adds nothing";
    EXPECT_TRUE(CAnnotSelectionServer::CanCopyProc(doc, all));
    CAnnotSelectionServer::CopyProc(doc, all);
    EXPECT_TRUE(CAnnotSelectionServer::CanPasteProc(doc));
}

TEST_F(LinkClipboard, CutRemovesTheLinksAndPasteBringsThemBackTwice)
{
    host::AVDoc* doc = openWithLinks({{100, 600, 200, 630}, {250, 500, 350, 560}}, 3);
    // Cut empties page 0 but keeps a selection with no links on that page, which the following
    // pastes rely on.
    CAnnotSelectionServer::CutProc(doc, SelectAll(doc));
    EXPECT_EQ(LinksOn(doc, 0), 0);
    CAnnotSelection* left = UAnnotToolUtils::GetSelection(doc);
    ASSERT_NE(left, nullptr) << "an empty link selection stays on the page";
    EXPECT_EQ(left->GetNofAnnots(), 0);
    EXPECT_EQ(left->GetPageNum(), 0);

    CAnnotSelectionServer::PasteProc(doc);
    CAnnotSelectionServer::PasteProc(doc);
    EXPECT_EQ(UAnnotToolUtils::GetSelection(doc)->GetNofAnnots(), 2) << "the last paste is the selection";
    const auto saved = readLinks(save(doc, "pasted.pdf"));
    ASSERT_EQ(saved[0].size(), 4u);
    for (const ReadLink& link : saved[0])
        EXPECT_EQ(link.targetPage, link.rect[0] == 100 ? 1 : 2) << "each link keeps its own destination";
    std::multiset<double> lefts;
    for (const ReadLink& link : saved[0])
        lefts.insert(link.rect[0]);
    EXPECT_EQ(lefts, (std::multiset<double>{100, 100, 250, 250}));
    EXPECT_DOUBLE_EQ(saved[0][1].rect[1], 500);
    EXPECT_DOUBLE_EQ(saved[0][1].rect[3], 560);
}

TEST_F(LinkClipboard, DeleteRemovesOnlyTheSelectedLinksOfTheSelectionsPage)
{
    host::AVDoc* doc = openWithLinks({{100, 600, 200, 630}, {250, 600, 350, 630}, {400, 600, 500, 630}});
    CAnnotSelection* selection = UAnnotToolUtils::StartNewSelection(doc, 0);
    const auto annots = annotsOn(doc, 0);
    selection->AddAnnot(new CPDFAnnot(annots[0]), 1);
    selection->AddAnnot(new CPDFAnnot(annots[2]), 1);
    // Only links 0 and 2 were added to the selection, so the middle link, the same handle as
    // before, is all that is left.
    CAnnotSelectionServer::DeleteProc(doc, selection);
    const auto left = annotsOn(doc, 0);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0], annots[1]);
}

TEST_F(LinkClipboard, CopiedLinksPasteIntoAnotherDocumentAfterTheSourceIsClosed)
{
    host::AVDoc* source = openWithLinks({{100, 600, 200, 630}}, 3);
    CAnnotSelectionServer::CopyProc(source, SelectAll(source));
    host::closeDoc(source);
    host::AVDoc* target = openWithLinks({}, 5);
    // The clipboard outlives the closed source. Pasting onto page index 3 of a five-page document
    // keeps the rectangle, and target page 1 is resolved in the new document.
    ASSERT_TRUE(CLinkStuff::PasteAnnots(target->pdDoc(), 3));
    const auto saved = readLinks(save(target, "other.pdf"));
    ASSERT_EQ(saved[3].size(), 1u);
    EXPECT_EQ(saved[3][0].rect, (std::vector<double>{100, 600, 200, 630}));
    EXPECT_EQ(saved[3][0].targetPage, 1) << "the destination is bound to the target's page of the same number";
}

TEST_F(LinkClipboard, APastedLinkOwnsItsActionAndAReplacementCountsWhatItWrote)
{
    testsupport::PdfBuilder().pages(2).write(folder.file("plain.pdf"));
    linktest::PlantLinks(folder.file("plain.pdf"), folder.file("web.pdf"),
                         {{0, "/A << /S /URI /URI (http://example.org/a) >>"},
                          {0, "/A << /S /URI /URI (http://example.org/b) >>"}});
    host::AVDoc* doc = open(folder.file("web.pdf"));
    ASSERT_NE(doc, nullptr);
    CAnnotSelectionServer::CopyProc(doc, SelectAll(doc));
    // Both web links are pasted onto page 1, giving four links. The replacement must rewrite all
    // four, and its changed count must equal the four https actions the saved file holds.
    ASSERT_TRUE(CLinkStuff::PasteAnnots(doc->pdDoc(), 1));
    host::ASCab settings;
    settings.putInteger(kPILFindType, kFindWebAddress);
    settings.putBoolean(kPILFindLinks, true);
    settings.putBoolean(kPILFindStr, true);
    settings.putString(kPILStrFind, "http://");
    settings.putString(kPILStrRepl, "https://");
    const run::Result changed = CFindReplace::ChangeAnnotActionCommand(doc->pdDoc(), settings);
    const auto actions = LinkActions(save(doc, "secure.pdf"));
    int secure = 0;
    for (const auto& page : actions)
        for (const std::string& action : page)
            secure += action.find("(https://example.org/") != std::string::npos;
    EXPECT_EQ(secure, 4) << "the pasted links changed with their originals";
    EXPECT_EQ(changed.Count(CFindReplace::kChanged), secure) << "the count is what the file holds";
}

TEST_F(LinkClipboard, APasteOntoAPageThatDoesNotExistChangesNothing)
{
    host::AVDoc* doc = openWithLinks({{100, 600, 200, 630}}, 3);
    CAnnotSelectionServer::CopyProc(doc, SelectAll(doc));
    // The change counter shows that the refused pastes leave the document untouched. Page 3 is one
    // past the last of three pages.
    const uint64_t before = host::documentChangeCount(doc->pdDoc());
    EXPECT_FALSE(CLinkStuff::PasteAnnots(doc->pdDoc(), 3));
    EXPECT_FALSE(CLinkStuff::PasteAnnots(doc->pdDoc(), -1));
    EXPECT_EQ(host::documentChangeCount(doc->pdDoc()), before);

    host::ASCab choice;
    choice.putString(kPILPagesRange, "2-7");
    // Pages 4 to 7 do not exist, so no page of the range is pasted on, not even pages 2 and 3.
    EXPECT_EQ(CPasteLinksDlg::PasteOnPages(doc->pdDoc(), choice), 0) << "a range past the end is refused whole";
    EXPECT_EQ(host::documentChangeCount(doc->pdDoc()), before);
}

TEST_F(LinkClipboard, PageSetsChooseThePagesPastedOn)
{
    host::AVDoc* doc = openWithLinks({{100, 600, 200, 630}}, 5);
    CAnnotSelectionServer::CopyProc(doc, SelectAll(doc));
    struct Case {
        const char* key;
        int code;
        const char* range;
        std::vector<int> added; // links added per page
    } cases[] = {
        {kPILPagesDefined, 1, nullptr, {0, 1, 0, 1, 0}}, // even pages
        {kPILPagesDefined, 2, nullptr, {1, 0, 1, 0, 1}}, // odd pages
        {kPILPagesDefined, 4, nullptr, {0, 0, 0, 0, 1}}, // last page
        {kPILPagesRange, 0, "4-2", {0, 0, 0, 0, 0}},     // a backward range pastes nothing
        {kPILPagesRange, 0, "2-3,5", {0, 1, 1, 0, 1}},
    };
    for (const Case& c : cases) {
        // Pastes pile up across cases, so each case is measured against the counts taken just
        // before it.
        std::vector<int> before;
        for (int page = 0; page < 5; ++page)
            before.push_back(LinksOn(doc, page));
        host::ASCab choice;
        if (c.range)
            choice.putString(c.key, c.range);
        else
            choice.putInteger(c.key, c.code);
        CPasteLinksDlg::PasteOnPages(doc->pdDoc(), choice);
        for (int page = 0; page < 5; ++page)
            EXPECT_EQ(LinksOn(doc, page) - before[page], c.added[page]) << (c.range ? c.range : "code") << c.code
                                                                        << " page " << page + 1;
    }
}

TEST_F(LinkClipboard, CancelStopsThePasteOfTheIntervalInProgress)
{
    host::AVDoc* doc = openWithLinks({{100, 600, 200, 630}}, 6);
    CAnnotSelectionServer::CopyProc(doc, SelectAll(doc));
    host::ASCab choice;
    choice.putString(kPILPagesRange, "1-6");
    // With cancel already requested, the paste returns 0 and pages 2 to 6 gain nothing. Page index
    // 0 is skipped because it holds the original link.
    host::requestCancel();
    EXPECT_EQ(CPasteLinksDlg::PasteOnPages(doc->pdDoc(), choice), 0);
    host::clearCancel();
    for (int page = 1; page < 6; ++page)
        EXPECT_EQ(LinksOn(doc, page), 0);
}

TEST_F(LinkClipboard, TheThreeLinksOfAManualPageGoOnPagesTwoToForty)
{
    host::AVDoc* doc = open(LongManual(folder));
    ASSERT_GE(host::pageCount(doc->pdDoc()), 40);
    // Page index 1 holds the three links copied. The range 2-40 covers indices 1 to 39, its own
    // page included, so 39 pages are pasted on.
    doc->pageView()->goToPage(1);
    CAnnotSelection* selection = SelectAll(doc);
    ASSERT_EQ(selection->GetNofAnnots(), 3);
    CAnnotSelectionServer::CopyProc(doc, selection);
    const auto before = readLinks(save(doc, "before.pdf"));

    host::ASCab choice;
    choice.putString(kPILPagesRange, "2-40");
    EXPECT_EQ(CPasteLinksDlg::PasteOnPages(doc->pdDoc(), choice), 39);
    const auto after = readLinks(save(doc, "after.pdf"));
    const std::vector<ReadLink>& originals = before[1];
    for (int page = 1; page < 40; ++page) {
        ASSERT_EQ(after[page].size(), before[page].size() + 3) << "page " << page + 1;
        for (size_t i = 0; i < 3; ++i) {
            // Each page's new links follow its existing ones. They must match the originals'
            // rectangles within 0.001 and point at the same target page, and that page must
            // resolve.
            const ReadLink& pasted = after[page][before[page].size() + i];
            for (size_t k = 0; k < 4; ++k)
                EXPECT_NEAR(pasted.rect[k], originals[i].rect[k], 0.001) << "page " << page + 1;
            EXPECT_EQ(pasted.targetPage, originals[i].targetPage) << "page " << page + 1;
            EXPECT_GE(pasted.targetPage, 0) << "the destination resolves";
        }
    }
    EXPECT_EQ(after[40].size(), before[40].size()) << "page 41 is left alone";
    EXPECT_EQ(UAnnotToolUtils::GetSelection(doc)->GetPageNum(), 39) << "the last page pasted holds the selection";
}
