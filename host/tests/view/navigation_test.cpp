// Navigation in the viewer: the bookmarks pane's selection and refresh
// requests, actions performed by the viewer, and the hand tool following
// the link it is clicked on.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PdfFixtures.h"
#include "TestPaths.h"
#include "host/annotations.h"
#include "host/cos.h"
#include "host/view_actions.h"
#include "host/view_alerts.h"
#include "host/view_bookmark_pane.h"
#include "host/view_documents.h"
#include "host/view_page_view.h"
#include "host/view_tools.h"

using namespace host;

namespace {

// Owner atom for both pane listeners, so TearDown can drop them in one unregisterNotificationsOf
// call.
const ASAtom kOwner = atomFromString("Test::Navigation");
// Pane notifications in arrival order. SetUp clears it, and tests compare it whole against
// expected sequences.
std::vector<std::string> gEvents;

// Logs "selected <title>", or "selected none" when the selection became null, as when the outline
// root is chosen.
void selectionChanged(AVDoc*, PDBookmark selected, void*)
{
    gEvents.push_back("selected " + (selected.isNull() ? std::string("none") : bookmarkTitle(selected)));
}
// Logs a refresh request with the window title. For example, marked.pdf logs "refresh marked.pdf".
void willRefresh(AVDoc* doc, void*) { gEvents.push_back("refresh " + doc->title()); }

class NavigationTest : public ::testing::Test {
protected:
    // Resets the global test state an earlier test could leave behind, meaning events, alerts,
    // queued answers, opened addresses and the address opener. It then registers the two pane
    // listeners under kOwner.
    void SetUp() override
    {
        gEvents.clear();
        clearRecordedAlerts();
        clearQueuedAlertAnswers();
        clearOpenedWebAddresses();
        setWebAddressOpener(nullptr);
        registerNotification<notify::AVDocBookmarkSelectionDidChange>(selectionChanged, kOwner, nullptr);
        registerNotification<notify::AVDocBookmarkPaneWillRefresh>(willRefresh, kOwner, nullptr);
    }
    void TearDown() override
    {
        unregisterNotificationsOf(kOwner);
        clearQueuedAlertAnswers();
        // Closes every window, so each test opens its documents afresh.
        closeAllDocs();
    }

    // Writes the builder's PDF into this test's scratch folder under name and opens it as a viewer
    // window. Callers check the result for null.
    AVDoc* open(const std::string& name, const testsupport::PdfBuilder& builder)
    {
        const std::string path = scratch.file(name);
        builder.write(path);
        return openDocFromFile(pathFromText(path));
    }
    // Builds a Named action whose N entry holds name as a COS name. For example, "NextPage".
    static PDAction namedAction(const PDDoc& doc, const std::string& name)
    {
        const PDAction action = newAction(doc, atomFromString("Named"));
        cosDictPut(action.cosObj(), "N", cosNewName(cosDocOf(doc), false, atomFromString(name)));
        return action;
    }
    // Builds a URI action whose URI entry is the address as a COS string, exactly as given.
    static PDAction uriAction(const PDDoc& doc, const std::string& address)
    {
        const PDAction action = newAction(doc, atomFromString("URI"));
        cosDictPut(action.cosObj(), "URI", cosNewString(cosDocOf(doc), false, address));
        return action;
    }
    // The centre of the first link of the current page, in device space.
    static AVDevPoint linkCentre(AVDoc* doc)
    {
        AVPageView* view = doc->pageView();
        // Takes annotation 0 on the view's current page, so that page must carry a link.
        const ASFixedRect rect = annotRect(annotAt(acquirePage(doc->pdDoc(), view->pageNumber()), 0));
        const AVDevRect device = view->pageRectToDevice(rect);
        // The midpoint of the link's device rectangle lands inside the link whatever the zoom or
        // rotation.
        return {(device.left + device.right) / 2, (device.top + device.bottom) / 2};
    }

    // Folder for the PDFs written by open(). It lasts for one test.
    testsupport::ScratchFolder scratch;
};

TEST_F(NavigationTest, TheSelectedBookmarkIsOneItemOfTheWindowsOwnOutline)
{
    // The third argument of "Two.1" puts it under the second top-level item. The test checks this
    // by taking the first child of top[1].
    AVDoc* doc = open("marked.pdf", testsupport::PdfBuilder().pages(4).bookmark("One", 0).bookmark("Two", 2).bookmark("Two.1", 3, 1));
    ASSERT_NE(doc, nullptr);
    // A freshly opened window has no selection.
    EXPECT_TRUE(selectedBookmark(doc).isNull());
    const std::vector<PDBookmark> top = bookmarkChildren(outlineRoot(doc->pdDoc()));
    ASSERT_EQ(top.size(), 2u);
    const PDBookmark child = bookmarkFirstChild(top[1]);

    setSelectedBookmark(doc, child);
    // Selecting the same item again sends no second notification, so the log holds one "selected
    // Two.1".
    setSelectedBookmark(doc, child); // no change, no notification
    EXPECT_EQ(selectedBookmark(doc), child);
    // The root is not an item of the pane, so choosing it clears the selection and logs "selected
    // none".
    setSelectedBookmark(doc, outlineRoot(doc->pdDoc()));
    EXPECT_TRUE(selectedBookmark(doc).isNull()) << "the root is no item of the pane";
    setSelectedBookmark(doc, top[0]);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"selected Two.1", "selected none", "selected One"}));

    AVDoc* other = open("other.pdf", testsupport::PdfBuilder().pages(1).bookmark("Elsewhere", 0));
    const PDBookmark foreign = bookmarkFirstChild(outlineRoot(other->pdDoc()));
    // A bookmark from another document's outline is refused with HostError, and the selection
    // stays top[0].
    EXPECT_THROW(setSelectedBookmark(doc, foreign), HostError);
    EXPECT_EQ(selectedBookmark(doc), top[0]);
    EXPECT_TRUE(selectedBookmark(other).isNull()) << "each window has its own selection";

    // Destroying the selected item clears the selection without any setSelectedBookmark call.
    destroyBookmark(top[0]);
    EXPECT_TRUE(selectedBookmark(doc).isNull()) << "a destroyed item is no selection";
    // A null window has a null selection rather than raising an error.
    EXPECT_TRUE(selectedBookmark(nullptr).isNull());
}

TEST_F(NavigationTest, ARefreshRequestCountsAndTellsThePane)
{
    AVDoc* doc = open("marked.pdf", testsupport::PdfBuilder().pages(2).bookmark("One", 0));
    const uint64_t before = bookmarkPaneRevision(doc);
    refreshBookmarkPane(doc);
    // A null window is ignored: no revision and no event.
    refreshBookmarkPane(nullptr);
    // One counted refresh raises the revision by exactly 1.
    EXPECT_EQ(bookmarkPaneRevision(doc), before + 1);
    EXPECT_EQ(gEvents, std::vector<std::string>{"refresh marked.pdf"});

    closeDoc(doc);
    // After closing, the revision query for that window answers 0.
    EXPECT_EQ(bookmarkPaneRevision(doc), 0u) << "a closed window has no pane";
}

TEST_F(NavigationTest, ViewerActionsTurnToTheirPage)
{
    using MakeAction = std::function<PDAction(const PDDoc&)>;
    // named returns a factory, because each case builds its action for the fresh document that
    // case opens.
    const auto named = [](const char* name) { return [name](const PDDoc& doc) { return namedAction(doc, name); }; };
    // Builds a bare action of the given subtype with no other entries.
    const auto ofSubtype = [](const char* subtype) {
        return [subtype](const PDDoc& doc) { return newAction(doc, atomFromString(subtype)); };
    };
    struct Case {
        const char* what;
        MakeAction action;
        int expectedPage; // from page 2 (0-based) of five
        bool performed;
    };
    // Each case starts on page 2 of five. A performed action returns true and lands on
    // expectedPage, for example NextPage goes from 2 to 3 and FirstPage to 0. One that is not
    // performed returns false and stays on 2. A bare string is read as a named destination: "end"
    // is defined on page 4 and "nowhere" is not.
    const std::vector<Case> cases = {
        {"go to an explicit destination",
         [](const PDDoc& doc) {
             // An explicit Fit destination on page 3, counting from 0, so performing it from page
             // 2 lands on 3.
             return newGoToAction(doc, createDestination(doc, acquirePage(doc, 3), atomFromString("Fit"), {}, NoZoom, 0), doc);
         },
         3, true},
        {"go to a named destination",
         [](const PDDoc& doc) { return actionFromCosObj(cosNewString(cosDocOf(doc), false, "end")); },
         4, true},
        {"a name the document does not define",
         [](const PDDoc& doc) { return actionFromCosObj(cosNewString(cosDocOf(doc), false, "nowhere")); },
         2, false},
        {"next page", named("NextPage"), 3, true},
        {"previous page", named("PrevPage"), 1, true},
        {"first page", named("FirstPage"), 0, true},
        {"last page", named("LastPage"), 4, true},
        {"an unknown named action", named("Print"), 2, false},
        {"a program to launch is never run", ofSubtype("Launch"), 2, false},
        {"a script is never run", ofSubtype("JavaScript"), 2, false},
    };
    for (const Case& c : cases) {
        // A fresh document per case, carrying a link on page 0 whose action is replaced below and
        // the name "end" for page 4.
        AVDoc* doc = open("links.pdf", testsupport::PdfBuilder().pages(5).linkToDest(0, 1).namedDestination("end", 4));
        ASSERT_NE(doc, nullptr) << c.what;
        const PDAnnot link = annotAt(acquirePage(doc->pdDoc(), 0), 0);
        setLinkAction(link, c.action(doc->pdDoc()));
        // Starts every case mid-document, so moves both forwards and backwards show.
        doc->pageView()->goToPage(2);
        EXPECT_EQ(performAction(doc, linkAction(link)), c.performed) << c.what;
        EXPECT_EQ(doc->pageView()->pageNumber(), c.expectedPage) << c.what;
        // Closes the window before the next case writes and opens links.pdf again.
        closeAllDocs();
    }
}

TEST_F(NavigationTest, TheHandToolFollowsTheLinkUnderTheClickOnly)
{
    // The link on page 0 leads to page 3, as the last check shows.
    AVDoc* doc = open("links.pdf", testsupport::PdfBuilder().pages(5).linkToDest(0, 3));
    ASSERT_NE(doc, nullptr);
    // Clicks go to the active tool, and the test relies on the hand tool being the default.
    ASSERT_EQ(toolType(activeTool()), atomFromString(HandToolName));
    AVPageView* view = doc->pageView();
    const AVDevPoint onLink = linkCentre(doc);
    EXPECT_FALSE(linkAtPoint(view, onLink).isNull());

    // Device x 2, just above the bottom of page 0, has no link under it. The hand tool declines
    // the click and the page stays 0.
    EXPECT_FALSE(dispatchClick(view, 2, view->pageDeviceRect(0).bottom - 2)) << "no link there: left to the view";
    EXPECT_EQ(view->pageNumber(), 0);
    // A click count of 2 is claimed by the link but does not turn the page.
    EXPECT_TRUE(dispatchClick(view, onLink.x, onLink.y, 0, 2)) << "a double click on a link is the link's";
    EXPECT_EQ(view->pageNumber(), 0) << "but does not follow it twice";
    // A single click on the link follows it to page 3.
    EXPECT_TRUE(dispatchClick(view, onLink.x, onLink.y));
    EXPECT_EQ(view->pageNumber(), 3);
}

TEST_F(NavigationTest, AWebAddressIsHandedOnOnlyWhenThePersonAgrees)
{
    std::vector<std::string> handed;
    // The opener records each address it receives and reports success. The list shows which
    // addresses got past the alert.
    setWebAddressOpener([&](const std::string& address) {
        handed.push_back(address);
        return true;
    });
    struct Case {
        const char* address;
        int answer; // 1 Yes, 2 No
        bool performed;
    };
    // Every case raises exactly one alert. Only the web and mail addresses the person approves are
    // handed on, and the mail scheme is accepted in upper case. The file and script addresses are
    // refused even with a Yes answer.
    const std::vector<Case> cases = {
        {"https://example.org/guide", 1, true},
        {"http://example.org/", 2, false},
        {"MAILTO:someone@example.org", 1, true},
        {"file:///etc/passwd", 1, false},
        {"javascript:alert(1)", 1, false},
    };
    for (const Case& c : cases) {
        AVDoc* doc = open("links.pdf", testsupport::PdfBuilder().pages(1).linkToDest(0, 0));
        const PDAnnot link = annotAt(acquirePage(doc->pdDoc(), 0), 0);
        setLinkAction(link, uriAction(doc->pdDoc(), c.address));
        clearRecordedAlerts();
        // The queued answer is consumed by the alert that performAction raises.
        queueAlertAnswer(c.answer);
        EXPECT_EQ(performAction(doc, linkAction(link)), c.performed) << c.address;
        ASSERT_EQ(recordedAlerts().size(), 1u) << c.address;
        closeAllDocs();
        // Drops any unconsumed answer, so it cannot reach the next case.
        clearQueuedAlertAnswers();
    }
    // Only the two performed addresses reach the opener, unchanged and in order.
    EXPECT_EQ(handed, (std::vector<std::string>{"https://example.org/guide", "MAILTO:someone@example.org"}));
    EXPECT_EQ(openedWebAddresses(), handed);
}

TEST_F(NavigationTest, ARemoteLinkOpensItsFileBesideTheDocumentAtItsPage)
{
    // Written into the same folder as links.pdf, but not opened. It has three pages, with "last"
    // naming page 2.
    testsupport::PdfBuilder().labelPrefix("Other").pages(3).namedDestination("last", 2).write(scratch.file("other.pdf"));
    AVDoc* doc = open("links.pdf", testsupport::PdfBuilder().pages(1).linkToDest(0, 0));
    const PDDoc& pdDoc = doc->pdDoc();
    const PDAnnot link = annotAt(acquirePage(pdDoc, 0), 0);
    // Builds a GoToR action with file as a relative file spec and dest as its D entry, installs it
    // on the link, performs it and returns the result.
    const auto remote = [&](const std::string& file, const CosObj& dest) {
        const PDAction action = newActionFromFileSpec(pdDoc, atomFromString("GoToR"), fileSpecFromCosObj(cosNewString(cosDocOf(link.cosObj()), false, file)));
        cosDictPut(action.cosObj(), "D", dest);
        setLinkAction(link, action);
        return performAction(doc, linkAction(link));
    };
    const CosDoc cos = cosDocOf(link.cosObj());
    // An explicit destination [1 /Fit]. The page is the integer 1, and the view shows page 1 after
    // the jump.
    CosObj pageOne = cosNewArray(cos, false);
    cosArrayPut(pageOne, 0, cosNewInteger(cos, false, 1));
    cosArrayPut(pageOne, 1, cosNewName(cos, false, atomFromString("Fit")));

    ASSERT_TRUE(remote("other.pdf", pageOne));
    // Performing the remote link opens other.pdf in a second window and makes it active.
    AVDoc* other = activeDoc();
    ASSERT_NE(other, doc);
    EXPECT_EQ(other->title(), "other.pdf");
    EXPECT_EQ(other->pageView()->pageNumber(), 1);

    // Brings the first window forward, so the next jump must reuse the open window instead of
    // opening another.
    setActiveDoc(doc);
    // The named destination "last" resolves inside other.pdf to page 2.
    ASSERT_TRUE(remote("other.pdf", cosNewString(cos, false, "last")));
    EXPECT_EQ(activeDoc(), other) << "an open file is not opened twice";
    EXPECT_EQ(openDocs().size(), 2u);
    EXPECT_EQ(other->pageView()->pageNumber(), 2);

    clearRecordedAlerts();
    // A missing file returns false and raises one alert whose message names the file.
    EXPECT_FALSE(remote("missing.pdf", pageOne));
    ASSERT_EQ(recordedAlerts().size(), 1u);
    EXPECT_NE(recordedAlerts()[0].request.message.find("missing.pdf"), std::string::npos);
}

} // namespace
