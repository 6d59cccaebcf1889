// Records filed by the factory, taken back newest first, and thrown away
// when their document is saved or closed; the controller's start-up and
// unload.
#include <gtest/gtest.h>
#include <string>

#include "Libraries/Pdf/Pdf/CPDFDoc.h"
#include "Libraries/Pdf/Pdf/CPDFElementUndoAdd.h"
#include "Libraries/Pdf/Pdf/PDFElementUndoLifecycle.h"
#include "TestPaths.h"
#include "UndoDocumentFixture.h"
#include "host/notifications.h"
#include "host/view_documents.h"

namespace {

using Kind = CPDFElementUndoAdd::EKind;

// The shell's document-saved notification, as far as undo goes.
void DocSaved(host::PDDoc doc, host::ErrorCode error, void*) { ClearUndoRecordsOfSavedDoc(doc, error); }

// Each test gets a two-page document whose saves reach ClearUndoRecordsOfSavedDoc through
// DocSaved. TearDown unregisters the callback before the base teardown, so no later save calls
// into a finished fixture.
class UndoLifecycle : public UndoDocumentTest {
protected:
    void SetUp() override
    {
        Open(testsupport::PdfBuilder().pages(2));
        host::registerNotification<host::notify::PDDocDidSave>(&DocSaved, host::NullAtom, nullptr);
    }
    void TearDown() override
    {
        host::unregisterNotification<host::notify::PDDocDidSave>(&DocSaved, host::NullAtom, nullptr);
        UndoDocumentTest::TearDown();
    }

    // Adds a content stream after the page's content, as a writer does,
    // and records it.
    host::CosObj AddContent(int page, const std::string& text)
    {
        const host::CosObj stream = NewStream(text);
        const host::CosObj pageDict = PageDict(page);
        host::CosObj contents = host::cosDictGet(pageDict, "Contents");
        // A page whose /Contents is a single stream gets it wrapped in a new array, at index 0, so
        // the added stream can be appended after the existing content.
        if (host::cosType(contents) != host::CosType::Array) {
            const host::CosObj array = host::cosNewArray(mCos, true);
            host::cosArrayInsert(array, 0, contents);
            host::cosDictPut(pageDict, "Contents", array);
            contents = array;
        }
        host::cosArrayInsert(contents, host::cosArrayLength(contents), stream);
        // The record is filed after the stream is in place, so undoing it has something on the
        // page to take out.
        CPDFElementUndoAdd::CreateUndoAction(mAVDoc, page, Kind::kContent, stream, "", "Content");
        return stream;
    }
    int ContentCount(int page) const
    {
        const host::CosObj contents = host::cosDictGet(PageDict(page), "Contents");
        // A single stream counts as one; page 0 here starts at 1 and goes to 3 after two
        // AddContent calls.
        return host::cosType(contents) == host::CosType::Array ? host::cosArrayLength(contents) : 1;
    }
};

TEST_F(UndoLifecycle, RecordsAreTakenBackNewestFirst)
{
    const host::CosObj first = AddContent(0, " q ");
    const host::CosObj second = AddContent(0, " Q ");
    const host::CosObj third = AddContent(1, "0 0 m");
    ASSERT_EQ(CPDFElementUndoController::GetUndoActions(mAVDoc), 3);

    std::vector<host::CosObj> undone;
    CUndoManagerData* popped = nullptr;
    // Each popped record is handed to the test, which undoes it and deletes it; the loop ends when
    // the controller has none left.
    while (CPDFElementUndoController::PopLastAction(mAVDoc, &popped)) {
        auto* record = static_cast<CPDFElementUndoAdd*>(popped);
        EXPECT_STREQ(record->GetActionString(), "Content");
        EXPECT_TRUE(record->Undo());
        undone.push_back(record->GetObject());
        delete record;
    }
    // Three records, two on page 0 and one on page 1, come back in the reverse of their filing.
    // After undo each page is back to its one original stream.
    EXPECT_EQ(undone, (std::vector<host::CosObj>{third, second, first}));
    EXPECT_EQ(ContentCount(0), 1);
    EXPECT_EQ(ContentCount(1), 1);
}

TEST_F(UndoLifecycle, SavingTheShownDocumentThrowsItsRecordsAway)
{
    AddContent(0, " q ");
    AddContent(1, " Q ");
    testsupport::ScratchFolder folder;
    // Saving through the wrapper of the shown window raises PDDocDidSave, which empties that
    // window's records. qpdf then checks that the written file is sound.
    CPDFDoc shown(mAVDoc);
    ASSERT_TRUE(shown.SaveDoc(folder.file("saved.pdf").c_str()));
    EXPECT_EQ(CPDFElementUndoController::GetUndoActions(mAVDoc), 0);
    EXPECT_TRUE(testsupport::qpdfCheck(folder.file("saved.pdf")));
}

TEST_F(UndoLifecycle, AFailedSaveOrAWindowlessDocumentKeepsTheRecords)
{
    AddContent(0, " q ");
    // A save that reports an error clears nothing, and the one record stays.
    EXPECT_FALSE(ClearUndoRecordsOfSavedDoc(mDoc, host::errors::PDDocSave));
    EXPECT_EQ(CPDFElementUndoController::GetUndoActions(mAVDoc), 1);

    testsupport::ScratchFolder folder;
    // A document made without a window: its save clears nothing, and the shown window's record is
    // untouched.
    CPDFDoc windowless;
    ASSERT_TRUE(windowless.CreateNewDoc());
    ASSERT_TRUE(windowless.SaveDoc(folder.file("other.pdf").c_str()));
    EXPECT_FALSE(ClearUndoRecordsOfSavedDoc(windowless, 0));
    EXPECT_EQ(CPDFElementUndoController::GetUndoActions(mAVDoc), 1);
}

TEST_F(UndoLifecycle, ClosingTheWindowThrowsItsRecordsAway)
{
    AddContent(0, " q ");
    // The pointer is kept to ask the controller about the window after it is closed.
    host::AVDoc* closed = mAVDoc;
    host::closeDoc(mAVDoc);
    EXPECT_EQ(mController->GetUndoManager(closed), nullptr);
    EXPECT_EQ(CPDFElementUndoController::GetUndoActions(closed), 0);
}

// The document is opened before any controller exists. The controller made afterwards gives it no
// manager, so neither action, before or after, is kept. closeAllDocs leaves no window for the next
// test.
TEST(UndoFactory, RecordsForDocumentsWithoutManagerAreNotKept)
{
    // Opened before any controller existed: no manager, nothing recorded.
    host::AVDoc* early = host::openDocFromPDDoc(host::openDocumentFromMemory(testsupport::PdfBuilder().pages(1).bytes(), "early"));
    const host::CosObj stream = host::cosNewStream(host::cosDocOf(early->pdDoc()), "q", host::cosNewNull());
    CPDFElementUndoAdd::CreateUndoAction(early, 0, Kind::kContent, stream, "", "Content");
    CPDFElementUndoController controller;
    CPDFElementUndoAdd::CreateUndoAction(early, 0, Kind::kContent, stream, "", "Content");
    EXPECT_EQ(CPDFElementUndoController::GetUndoActions(early), 0);
    EXPECT_FALSE(CPDFElementUndoController::UndoActionAvailable(early));
    host::closeAllDocs();
}

// Start-up sets sgUndoController, and a document opened afterwards gets a manager. Unload clears
// both the global and the accessor, and brings the notification count back to where it was.
TEST(UndoStartup, TheControllerLivesFromStartUpToUnload)
{
    const size_t before = host::notificationCount();
    CreatePDFElementUndoController();
    ASSERT_NE(sgUndoController, nullptr);
    EXPECT_EQ(CPDFElementUndoController::GetPDFElementUndoController(), sgUndoController);
    host::AVDoc* doc = host::openDocFromPDDoc(host::openDocumentFromMemory(testsupport::PdfBuilder().pages(1).bytes(), "doc"));
    EXPECT_NE(sgUndoController->GetUndoManager(doc), nullptr);
    DeletePDFElementUndoController();
    EXPECT_EQ(sgUndoController, nullptr);
    EXPECT_EQ(CPDFElementUndoController::GetPDFElementUndoController(), nullptr);
    EXPECT_EQ(host::notificationCount(), before);
    // Closing a window after unload reaches no deleted controller.
    host::closeAllDocs();
}

} // namespace
