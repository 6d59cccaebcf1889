// The word-pick tool: a drag on the page hands the first word it touches to
// the open level dialogs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Services/RectangleSelectionTool.h"
#include "TestPaths.h"
#include "TextPdf.h"
#include "host/pd.h"
#include "host/view_cursors.h"
#include "host/view_documents.h"
#include "host/view_page_view.h"
#include "host/words.h"

namespace {

// Stands in for a level dialog: notes the words it is handed.
class RecordingDialog : public CWordPickListener {
public:
    // Holds a reference to the log, so the log must outlive the dialog. Every recording dialog in
    // a test appends to the same vector, which lets a test check the order in which the dialogs
    // are called.
    RecordingDialog(std::vector<std::string>& log, std::string name) : m_log(log), m_name(std::move(name)) {}
    // Appends "name:text" to the shared log and keeps the style of the word's first character, so
    // a test can check the font afterwards.
    void OnSelectWord(const host::WordFinder&, const host::Word& word) override
    {
        m_log.push_back(m_name + ":" + word.text());
        style = word.charStyle(0);
    }
    host::TextStyle style;

private:
    std::vector<std::string>& m_log;
    std::string m_name;
};

// SetUp writes a one-page PDF holding "Hello world" and "Second line", opens it, makes the
// rectangle-selection tool active and keeps its page view. TearDown clears both global dialog
// pointers, because they would otherwise point at dialogs destroyed with the test body. It then
// restores the hand tool and closes every document.
class WordPick : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitializeRectangleSelectionTool();
        testsupport::TextPdfPage page = testsupport::pageWithLine("Hello world");
        // The second line sits at (72, 600) in page space in font F1 at size 12, so its first word
        // becomes word index 2 for the click test.
        page.content += testsupport::showText("F1", 12, 72, 600, "Second line");
        testsupport::writeBytes(folder.file("hello.pdf"), testsupport::buildTextPdf({page}));
        doc = host::openDocFromFile(host::pathFromText(folder.file("hello.pdf")));
        // An ASSERT in SetUp stops the test before its body runs if the document fails to open.
        ASSERT_NE(doc, nullptr);
        ASSERT_TRUE(host::setActiveTool(RectangleSelectionTool(), true));
        view = doc->pageView();
    }
    void TearDown() override
    {
        lBookmarkAttributesDlg = nullptr;
        lSelLevelAtribDlg = nullptr;
        host::setActiveTool(host::toolByName(host::atomFromString(host::HandToolName)), true);
        host::closeAllDocs();
    }

    // Where a word of the first page lies in device space.
    host::AVDevRect DeviceRectOf(size_t wordIndex)
    {
        // Word indices follow the word finder's order on page 0: 0 is "Hello", 1 is "world" and 2
        // is "Second".
        const host::PageWords words = host::wordFinderFor(doc->pdDoc())->pageWords(0);
        // The word's quad is reduced to its page-space bounding box, then mapped to device space
        // through the view. The rectangle therefore follows the view's current zoom and rotation.
        return view->pageRectToDevice(host::quadBoundingBox(words.at(wordIndex).quad()));
    }

    bool Drag(host::AVDevPoint from, host::AVDevPoint to)
    {
        // Sends a press, one move through the midpoint (integer division) and a release. It
        // answers whether the view handled the drag.
        const host::AVDevPoint middle{(from.x + to.x) / 2, (from.y + to.y) / 2};
        return host::dispatchDrag(view, {from, middle, to});
    }

    testsupport::ScratchFolder folder;
    host::AVDoc* doc = nullptr;
    host::AVPageView* view = nullptr;
    std::vector<std::string> log;
};

} // namespace

TEST_F(WordPick, ADragOverHelloHandsHelloOnInEitherDirection)
{
    RecordingDialog builder(log, "bookmarks");
    lBookmarkAttributesDlg = &builder;
    const host::AVDevRect hello = DeviceRectOf(0);
    // Across the end of "Hello" and the start of "world": the first in the
    // page's order is picked.
    const host::AVDevRect world = DeviceRectOf(1);
    // The band starts 3 pixels into "Hello" and 4 above it, and ends 3 pixels into "world" and 4
    // below "Hello", so it touches both words. The second drag runs the same band backwards, and
    // both must pick "Hello".
    const host::AVDevPoint topLeft{hello.left + 3, hello.top - 4};
    const host::AVDevPoint bottomRight{world.left + 3, hello.bottom + 4};
    EXPECT_TRUE(Drag(topLeft, bottomRight));
    EXPECT_TRUE(Drag(bottomRight, topLeft));
    EXPECT_EQ(log, (std::vector<std::string>{"bookmarks:Hello", "bookmarks:Hello"}));
    EXPECT_EQ(builder.style.fontName, "Helvetica");
    EXPECT_NEAR(host::fixedToDouble(builder.style.fontSize), 12.0, 0.01);
    // The rubber band is gone once the button is up.
    EXPECT_TRUE(view->invertedOutlines().empty());
}

TEST_F(WordPick, ThePickedBoxIsTheDraggedRectangleThroughThePagesDisplayMatrix)
{
    RecordingDialog builder(log, "bookmarks");
    lBookmarkAttributesDlg = &builder;
    const host::AVDevRect hello = DeviceRectOf(0);
    const host::AVDevRect dragged{hello.left, hello.top, hello.right, hello.bottom};
    ASSERT_TRUE(Drag({dragged.left, dragged.top}, {dragged.right, dragged.bottom}));
    host::PDPage page = host::acquirePage(doc->pdDoc(), 0);
    // The expected box is the dragged device rectangle mapped back to page space and then through
    // the page's default matrix. selectedBox must match it exactly.
    const host::ASFixedRect expected =
        host::fixedMatrixTransformRect(host::pageDefaultMatrix(page), view->deviceRectToPage(dragged));
    EXPECT_EQ(selectedBox, expected);
}

TEST_F(WordPick, AClickOnTheEdgeOfAWordPicksItAndAClickBesideTheTextPicksNothing)
{
    RecordingDialog contents(log, "contents");
    lSelLevelAtribDlg = &contents;
    const host::AVDevRect second = DeviceRectOf(2);
    // Clicks the left edge of "Second" at its vertical middle. The click 5 pixels further left
    // misses the text: it must log nothing, yet still report the click as handled.
    EXPECT_TRUE(host::dispatchClick(view, second.left, (second.top + second.bottom) / 2));
    EXPECT_EQ(log, (std::vector<std::string>{"contents:Second"}));
    log.clear();
    EXPECT_TRUE(host::dispatchClick(view, second.left - 5, (second.top + second.bottom) / 2));
    EXPECT_TRUE(log.empty());
}

TEST_F(WordPick, BothOpenDialogsGetTheWordTheBookmarkBuilderFirst)
{
    RecordingDialog contents(log, "contents");
    RecordingDialog builder(log, "bookmarks");
    lSelLevelAtribDlg = &contents;
    lBookmarkAttributesDlg = &builder;
    const host::AVDevRect hello = DeviceRectOf(0);
    // A 3-pixel drag inside "Hello". The log shows the bookmark dialog is called before the
    // contents dialog, even though the contents pointer was set first.
    EXPECT_TRUE(Drag({hello.left + 1, hello.top + 1}, {hello.left + 4, hello.top + 4}));
    EXPECT_EQ(log, (std::vector<std::string>{"bookmarks:Hello", "contents:Hello"}));
}

TEST_F(WordPick, WithNoDialogOpenTheClickIsStillHandled)
{
    const host::AVDevRect hello = DeviceRectOf(0);
    // With both dialog pointers null, the tool still reports the click as handled.
    EXPECT_TRUE(host::dispatchClick(view, hello.left + 2, hello.top + 2));
}

TEST_F(WordPick, WithNoActiveDocumentTheClickAnswersFalseAndKeepsThePageSpaceBox)
{
    RecordingDialog builder(log, "bookmarks");
    lBookmarkAttributesDlg = &builder;
    const host::AVDevRect hello = DeviceRectOf(0);
    // A view of the same page geometry that outlives its document.
    host::PDPage page = host::acquirePage(doc->pdDoc(), 0);
    const host::PageGeometry geometry{host::pageBox(page, host::PageBox::Crop), host::pageRotation(page)};
    // The orphan view has no document. Its first callback answers 1 and its second returns the
    // copied geometry for any index, so its device-to-page mapping still works after all documents
    // close.
    host::AVPageView orphan(nullptr, {[] { return 1; }, [geometry](int) { return geometry; }});
    host::closeAllDocs();
    ASSERT_EQ(host::activeDoc(), nullptr);
    const host::AVDevRect dragged{hello.left, hello.top, hello.right, hello.bottom};
    // With no active document the drag answers false. selectedBox still holds the plain page-space
    // box, without the default-matrix step of the earlier test, and no dialog is called.
    EXPECT_FALSE(host::dispatchDrag(&orphan, {{dragged.left, dragged.top}, {dragged.right, dragged.bottom}}));
    EXPECT_EQ(selectedBox, orphan.deviceRectToPage(dragged));
    EXPECT_TRUE(log.empty());
}

TEST_F(WordPick, TheToolIsRegisteredByItsTypeAndSetsTheArrowCursor)
{
    // The tool is found again under the name registered for its type.
    EXPECT_EQ(host::toolByName(host::atomFromString("VEDA_RectangleSelection")), RectangleSelectionTool());
    // Sets the busy cursor first, so the later check shows that the adjust-cursor handler replaced
    // it.
    host::setCursor(host::standardCursor(host::cursors::Busy));
    EXPECT_TRUE(host::dispatchAdjustCursor(view, 10, 10));
    EXPECT_EQ(host::currentCursor(), host::standardCursor(1000));
}
