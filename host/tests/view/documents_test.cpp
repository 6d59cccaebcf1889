/*
 * Drives document windows end to end. Each test writes small PDFs into a scratch folder, opens
 * them as AVDoc windows, and checks titles, the window list, the active document and the
 * notifications the host sends. The free callbacks are registered under one owner atom and each
 * appends a line to gEvents, so a test can compare a whole sequence at once. Failed opens are
 * checked through the recorded alerts. The annotation tests draw through a registered handler that
 * logs to gDrawn.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DamagedPdf.h"
#include "PdfFixtures.h"
#include "TestPaths.h"
#include "host/notifications.h"
#include "host/view_alerts.h"
#include "host/view_annot_handlers.h"
#include "host/view_documents.h"
#include "host/viewer_open.h"

using namespace host;

namespace {

// Shared log of notification lines in arrival order; cleared in SetUp.
std::vector<std::string> gEvents;
const ASAtom kOwner = atomFromString("Test::Documents");

// Callbacks may receive a null AVDoc, which is logged as "none".
std::string titleOf(AVDoc* doc) { return doc ? doc->title() : std::string("none"); }
void didOpen(AVDoc* doc, ErrorCode error, void*) { gEvents.push_back("open " + titleOf(doc) + " " + std::to_string(error)); }
void willClose(AVDoc* doc, void*) { gEvents.push_back("will close " + titleOf(doc)); }
void didClose(AVDoc*, void*) { gEvents.push_back("did close"); }
void activated(AVDoc* doc, void*) { gEvents.push_back("activate " + titleOf(doc)); }
void deactivated(AVDoc* doc, void*) { gEvents.push_back("deactivate " + titleOf(doc)); }
void frontChanged(AVDoc* doc, void*) { gEvents.push_back("front " + titleOf(doc)); }
void saved(PDDoc, ErrorCode error, void*) { gEvents.push_back("saved " + std::to_string(error)); }
void contentsChanged(PDPage page, void*) { gEvents.push_back("contents " + std::to_string(pageNumber(page))); }

class DocumentsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gEvents.clear();
        clearRecordedAlerts();
        // Each test registers these and TearDown removes them by kOwner. Without that removal,
        // registrations would pile up and every event would be logged once per earlier test.
        registerNotification<notify::AVDocDidOpen>(didOpen, kOwner, nullptr);
        registerNotification<notify::AVDocWillClose>(willClose, kOwner, nullptr);
        registerNotification<notify::AVDocDidClose>(didClose, kOwner, nullptr);
        registerNotification<notify::AVDocDidActivate>(activated, kOwner, nullptr);
        registerNotification<notify::AVDocDidDeactivate>(deactivated, kOwner, nullptr);
        registerNotification<notify::AVAppFrontDocDidChange>(frontChanged, kOwner, nullptr);
        registerNotification<notify::PDDocDidSave>(saved, kOwner, nullptr);
        registerNotification<notify::PDPageContentsDidChange>(contentsChanged, kOwner, nullptr);
    }
    void TearDown() override
    {
        unregisterNotificationsOf(kOwner);
        // Unregistering before closing keeps the close events of leftover windows out of the log.
        closeAllDocs();
    }
    // Writes a PDF with the given page count under name in the scratch folder and returns its
    // path.
    std::string pdf(const std::string& name, int pages)
    {
        const std::string path = folder.file(name);
        testsupport::PdfBuilder().pages(pages).write(path);
        return path;
    }
    testsupport::ScratchFolder folder;
};

TEST_F(DocumentsTest, OpenedFilesComeToTheFrontAndClosingBringsTheOtherBack)
{
    AVDoc* first = openDocFromFile(ASPathName(pdf("first.pdf", 3)));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->title(), "first.pdf");
    EXPECT_EQ(first->pageView()->pageCount(), 3);
    // A freshly opened view shows page index 0.
    EXPECT_EQ(first->pageView()->pageNumber(), 0);
    // The second argument overrides the title that would come from the file name.
    AVDoc* second = openDocFromFile(ASPathName(pdf("second.pdf", 1)), "Temporary");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->title(), "Temporary");
    EXPECT_EQ(activeDoc(), second);
    EXPECT_EQ(openDocs(), (std::vector<AVDoc*>{first, second}));
    EXPECT_EQ(docFromPDDoc(first->pdDoc()), first);

    const PDDoc secondPd = second->pdDoc();
    closeDoc(second);
    // Closing the window also closed its PDDoc, which the window had opened.
    EXPECT_FALSE(isDocumentOpen(secondPd)) << "the window owned its document";
    EXPECT_FALSE(isDocOpen(second));
    EXPECT_EQ(activeDoc(), first);
    // Opening the second document deactivates the first before activating the new one. Closing it
    // sends will-close, then hands activation back to the first, and only then sends did-close.
    EXPECT_EQ(gEvents, (std::vector<std::string>{
                           "open first.pdf 0", "activate first.pdf", "front first.pdf",
                           "open Temporary 0", "deactivate first.pdf", "activate Temporary", "front Temporary",
                           "will close Temporary", "deactivate Temporary", "activate first.pdf", "front first.pdf",
                           "did close",
                       }));
    closeDoc(first);
    EXPECT_EQ(activeDoc(), nullptr);
    EXPECT_EQ(gEvents.back(), "did close");
    // Closes a window that is already closed.
    closeDoc(first);
}

TEST_F(DocumentsTest, AFileThatCannotBeOpenedIsReportedWithAnAlertAndNoWindow)
{
    const std::string damaged = folder.file("damaged.pdf");
    testsupport::writeUnrepairablePdf(damaged);
    const std::string text = folder.file("notes.txt");
    FILE* out = fopen(text.c_str(), "w");
    fputs("just some text\n", out);
    fclose(out);
    // A missing file, an unrepairable PDF and a plain text file each return null and raise exactly
    // one alert that names the file.
    for (const std::string& path : {folder.file("missing.pdf"), damaged, text}) {
        clearRecordedAlerts();
        EXPECT_EQ(openDocFromFile(ASPathName(path)), nullptr) << path;
        ASSERT_EQ(recordedAlerts().size(), 1u) << path;
        EXPECT_NE(recordedAlerts()[0].request.message.find(ASPathName(path).fileName()), std::string::npos);
    }
    EXPECT_TRUE(openDocs().empty());
    // viewerOpenDocument reports the same kind of failure as false and success as true, leaving
    // the opened file active.
    EXPECT_FALSE(viewerOpenDocument(ASPathName(folder.file("missing.pdf"))));
    EXPECT_TRUE(viewerOpenDocument(ASPathName(pdf("ok.pdf", 1))));
    ASSERT_NE(activeDoc(), nullptr);
    EXPECT_EQ(activeDoc()->title(), "ok.pdf");
}

TEST_F(DocumentsTest, ADocumentHasOneWindowAndThatWindowComesToTheFront)
{
    const PDDoc doc = createDocument();
    AVDoc* window = openDocFromPDDoc(doc);
    ASSERT_NE(window, nullptr);
    // A document with no file gets the title "Untitled".
    EXPECT_EQ(window->title(), "Untitled");
    openDocFromFile(ASPathName(pdf("other.pdf", 1)));
    // Opening the same PDDoc again returns its existing window and brings it to the front, without
    // adding a second window.
    EXPECT_EQ(openDocFromPDDoc(doc), window);
    EXPECT_EQ(activeDoc(), window);
    EXPECT_EQ(openDocs().size(), 2u);
    // A default-constructed PDDoc gets no window.
    EXPECT_EQ(openDocFromPDDoc(PDDoc()), nullptr);
}

TEST_F(DocumentsTest, WindowsOfNewDocumentsCanBeToldApart)
{
    std::vector<AVDoc*> windows;
    for (int index = 0; index < 3; ++index)
        windows.push_back(openDocFromPDDoc(createDocument()));
    // An explicit title takes no number, so the numbering of unnamed windows is unaffected.
    AVDoc* named = openDocFromPDDoc(createDocument(), "New Imposition");
    std::vector<std::string> titles;
    for (AVDoc* window : windows)
        titles.push_back(window->title());
    EXPECT_EQ(titles, (std::vector<std::string>{"Untitled", "Untitled 2", "Untitled 3"}));
    EXPECT_EQ(named->title(), "New Imposition");

    // The first free number is taken again; a saved document is named by
    // its file.
    closeDoc(windows[1]);
    EXPECT_EQ(openDocFromPDDoc(createDocument())->title(), "Untitled 2");
    // After the save, windows[0] is named by its file, which frees "Untitled" for the next new
    // document.
    saveDocument(windows[0]->pdDoc(), ASPathName(folder.file("kept.pdf")), saveflags::Full);
    EXPECT_EQ(windows[0]->title(), "kept.pdf");
    EXPECT_EQ(openDocFromPDDoc(createDocument())->title(), "Untitled");
}

TEST_F(DocumentsTest, SavesAndPageChangesOfAWindowsDocumentAreNotified)
{
    AVDoc* window = openDocFromFile(ASPathName(pdf("changes.pdf", 2)));
    ASSERT_NE(window, nullptr);
    AVPageView* view = window->pageView();
    // Drawing first leaves nothing invalid, so the invalid area checked below can only come from
    // the contents change.
    view->drawNow();
    gEvents.clear();
    notifyPageContentsChanged(acquirePage(window->pdDoc(), 1));
    EXPECT_TRUE(view->hasInvalidArea());
    saveDocument(window->pdDoc(), ASPathName(folder.file("copy.pdf")), saveflags::Full, SaveMode::WriteCopy);
    saveDocument(window->pdDoc(), ASPathName(folder.file("renamed.pdf")), saveflags::Full, SaveMode::SaveAs);
    // The two saves produce a single saved event, logged after the contents event.
    EXPECT_EQ(gEvents, (std::vector<std::string>{"contents 1", "saved 0"}));
    EXPECT_EQ(window->title(), "renamed.pdf") << "a window named by its file follows a save-as";

    // Deleting page 0 of two leaves one page, and the view's last visible page follows.
    deletePages(window->pdDoc(), 0, 0);
    EXPECT_EQ(view->pageCount(), 1);
    EXPECT_EQ(view->lastVisiblePage(), 0);
}

// ---- Annotation handlers ---------------------------------------------------

std::vector<std::string> gDrawn;

// The handler's type matches the subtype that addAnnot uses below.
ASAtom markType(AVAnnotHandler) { return atomFromString("Test:Mark"); }
// The layer is read from the annotation's own Layer entry, and it decides the drawing order.
ASFixed markLayer(AVAnnotHandler, const CosObj& annot) { return cosFixedValue(cosDictGet(annot, "Layer")); }
void drawMark(AVAnnotHandler, const CosObj& annot, AVPageView* view)
{
    // Logs the title and the page being drawn, so tests can check both order and page.
    gDrawn.push_back(cosStringValue(cosDictGet(annot, "T")) + " on " + std::to_string(view->drawingPage()));
}

// Appends an annotation dictionary with the given subtype, title T and Layer to a page, creating
// the page's Annots array if it has none. The Rect spans 100 to 388 horizontally, which is 288
// points wide; the bounding-box checks below rely on this.
void addAnnot(const PDDoc& doc, int page, const char* subtype, const char* title, double layer)
{
    const CosDoc cos = cosDocOf(doc);
    const CosObj pageDict = acquirePage(doc, page).dict();
    CosObj annots = cosDictGet(pageDict, "Annots");
    if (annots.isNull()) {
        annots = cosNewArray(cos, false);
        cosDictPut(pageDict, "Annots", annots);
    }
    const CosObj annot = cosNewDict(cos, true);
    cosDictPut(annot, "Type", cosNewName(cos, false, atomFromString("Annot")));
    cosDictPut(annot, "Subtype", cosNewName(cos, false, atomFromString(subtype)));
    cosDictPut(annot, "T", cosNewString(cos, false, title));
    cosDictPut(annot, "Layer", cosNewReal(cos, false, layer));
    const CosObj rect = cosNewArray(cos, false);
    for (double v : {100.0, 100.0, 388.0, 210.0})
        cosArrayInsert(rect, cosArrayLength(rect), cosNewReal(cos, false, v));
    cosDictPut(annot, "Rect", rect);
    cosDictPut(annot, "P", pageDict);
    cosArrayInsert(annots, cosArrayLength(annots), annot);
}

TEST_F(DocumentsTest, AnnotationsOfARegisteredSubtypeAreDrawnByTheirHandlerLowerLayersFirst)
{
    AVDoc* window = openDocFromFile(ASPathName(pdf("annots.pdf", 2)));
    ASSERT_NE(window, nullptr);
    // Annotations are added out of layer order, with a Text annotation among them. This lets the
    // draw log show the sorting and show that other subtypes never reach this handler.
    addAnnot(window->pdDoc(), 0, "Test:Mark", "upper", 2);
    addAnnot(window->pdDoc(), 0, "Text", "foreign", 0);
    addAnnot(window->pdDoc(), 0, "Test:Mark", "lower", 1);
    addAnnot(window->pdDoc(), 1, "Test:Mark", "second page", 0);

    static AVAnnotHandlerRec handler;
    handler.getType = markType;
    handler.getLayer = markLayer;
    handler.draw = drawMark;
    ASSERT_TRUE(registerAnnotHandler(&handler));
    EXPECT_EQ(annotHandlerByType(atomFromString("Test:Mark")), &handler);

    AVPageView* view = window->pageView();
    gDrawn.clear();
    view->invalidateRect(nullptr);
    view->drawNow();
    // Only page 0 is drawn in the default layout, with the lower layer first.
    EXPECT_EQ(gDrawn, (std::vector<std::string>{"lower on 0", "upper on 0"}));

    gDrawn.clear();
    // One column at half zoom brings page 1 into view, so its annotation is drawn too.
    view->setLayoutMode(LayoutOneColumn);
    view->zoomTo(ZoomNoVary, 0.5);
    view->invalidateRect(nullptr);
    view->drawNow();
    EXPECT_EQ(gDrawn, (std::vector<std::string>{"lower on 0", "upper on 0", "second page on 1"}));

    gDrawn.clear();
    const AVDevRect corner{0, 0, 5, 5};
    view->invalidateRect(&corner);
    view->drawNow();
    EXPECT_TRUE(gDrawn.empty()) << "no annotation meets the redrawn area";

    const CosObj annot = cosArrayGet(cosDictGet(acquirePage(window->pdDoc(), 1).dict(), "Annots"), 0);
    const AVDevRect onScreen = annotViewBBox(view, annot);
    const AVDevRect page1 = view->pageDeviceRect(1);
    // The left edge sits 100 points from the page edge, which at zoom 0.5 is 50 device units.
    EXPECT_EQ(onScreen.left - page1.left, 50);
    EXPECT_EQ(onScreen.right - onScreen.left, 144) << "288 points at zoom 0.5";

    // Once the handler is unregistered, no annotation reaches drawMark.
    unregisterAnnotHandler(&handler);
    gDrawn.clear();
    view->invalidateRect(nullptr);
    view->drawNow();
    EXPECT_TRUE(gDrawn.empty());
}

} // namespace
