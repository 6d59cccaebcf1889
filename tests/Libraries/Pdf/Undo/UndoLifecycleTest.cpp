// Records filed by the factory, taken back newest first, and thrown away
// when their document is saved or closed, with the controller the plug-in's
// start-up makes.
#include <gtest/gtest.h>
#include <string>

#include "Libraries/Pdf/Pdf/CPDFDoc.h"
#include "Libraries/Pdf/Pdf/CPDFElementUndoAdd.h"
#include "AppDataScope.h"
#include "Libraries/Pdf/Pdf/PDFElementUndoLifecycle.h"
#include "TestPaths.h"
#include "Shell/TolvekOrvindaleInit.h"
#include "UndoDocumentFixture.h"
#include "host/notifications.h"
#include "host/view_documents.h"

namespace {

using Kind = CPDFElementUndoAdd::EKind;

// The plug-in started as the host starts it, with one document window
// opened afterwards.
class UndoLifecycle : public ::testing::Test {
protected:
    // The plug-in's start-up makes the controller before the window opens, so the window's open
    // notification gives it a manager.
    void SetUp() override
    {
        ASSERT_TRUE(PluginInit());
        mAVDoc = host::openDocFromPDDoc(host::openDocumentFromMemory(testsupport::PdfBuilder().pages(2).bytes(), "shown"));
        ASSERT_NE(mAVDoc, nullptr);
        mCos = host::cosDocOf(mAVDoc->pdDoc());
    }
    // Windows close while the controller still exists, so their managers go before unload.
    void TearDown() override
    {
        host::closeAllDocs();
        PluginUnload();
    }

    host::CosObj PageDict(int page) const { return host::acquirePage(mAVDoc->pdDoc(), page).dict(); }
    host::CosObj NewStream(const std::string& data) const
    {
        return host::cosNewStream(mCos, data, host::cosNewNull());
    }

    // Adds a content stream after the page's content, as a writer does,
    // and records it.
    host::CosObj AddContent(int page, const std::string& text)
    {
        const host::CosObj stream = NewStream(text);
        const host::CosObj pageDict = PageDict(page);
        host::CosObj contents = host::cosDictGet(pageDict, "Contents");
        // A lone stream (or anything that is not an array) is wrapped in a new array holding it,
        // so that a second stream can follow it.
        if (host::cosType(contents) != host::CosType::Array) {
            const host::CosObj array = host::cosNewArray(mCos, true);
            host::cosArrayInsert(array, 0, contents);
            host::cosDictPut(pageDict, "Contents", array);
            contents = array;
        }
        // The new stream goes at the end, after the page's existing content, and is then filed by
        // the factory for this window.
        host::cosArrayInsert(contents, host::cosArrayLength(contents), stream);
        CPDFElementUndoAdd::CreateUndoAction(mAVDoc, page, Kind::kContent, stream, "", "Content");
        return stream;
    }
    int ContentCount(int page) const
    {
        const host::CosObj contents = host::cosDictGet(PageDict(page), "Contents");
        // A lone stream counts as one. Page 0 below holds its original stream plus two added ones,
        // 3 in all, and goes back to 1 once both are undone.
        return host::cosType(contents) == host::CosType::Array ? host::cosArrayLength(contents) : 1;
    }

    testsupport::AppDataScope mScope;
    host::AVDoc* mAVDoc = nullptr;
    host::CosDoc mCos;
};

TEST_F(UndoLifecycle, RecordsAreTakenBackNewestFirst)
{
    const host::CosObj first = AddContent(0, " q ");
    const host::CosObj second = AddContent(0, " Q ");
    const host::CosObj third = AddContent(1, "0 0 m");
    ASSERT_EQ(CPDFElementUndoController::GetUndoActions(mAVDoc), 3);

    std::vector<host::CosObj> undone;
    CUndoManagerData* popped = nullptr;
    // Popping gives third, second, first; each popped record is the caller's to undo and delete.
    while (CPDFElementUndoController::PopLastAction(mAVDoc, &popped)) {
        auto* record = static_cast<CPDFElementUndoAdd*>(popped);
        EXPECT_STREQ(record->GetActionString(), "Content");
        EXPECT_TRUE(record->Undo());
        undone.push_back(record->GetObject());
        delete record;
    }
    EXPECT_EQ(undone, (std::vector<host::CosObj>{third, second, first}));
    EXPECT_EQ(ContentCount(0), 1);
    EXPECT_EQ(ContentCount(1), 1);
}

TEST_F(UndoLifecycle, SavingTheShownDocumentThrowsItsRecordsAway)
{
    AddContent(0, " q ");
    AddContent(1, " Q ");
    testsupport::ScratchFolder folder;
    CPDFDoc shown(mAVDoc);
    // Saving through the shown window clears the records of both pages; qpdf then checks the file
    // that was written.
    ASSERT_TRUE(shown.SaveDoc(folder.file("saved.pdf").c_str()));
    EXPECT_EQ(CPDFElementUndoController::GetUndoActions(mAVDoc), 0);
    EXPECT_TRUE(testsupport::qpdfCheck(folder.file("saved.pdf")));
}

TEST_F(UndoLifecycle, SavingAnotherDocumentOrACopyKeepsTheRecords)
{
    AddContent(0, " q ");
    testsupport::ScratchFolder folder;
    CPDFDoc windowless;
    ASSERT_TRUE(windowless.CreateNewDoc());
    // A windowless document's save leaves the shown window's record alone.
    ASSERT_TRUE(windowless.SaveDoc(folder.file("other.pdf").c_str()));
    // A copy written leaves the document where it was, unsaved.
    host::saveDocument(mAVDoc->pdDoc(), host::ASPathName(folder.file("copy.pdf")), host::saveflags::Full,
                       host::SaveMode::WriteCopy);
    EXPECT_EQ(CPDFElementUndoController::GetUndoActions(mAVDoc), 1);
    // A failed save is heard as one and clears nothing either.
    DocDidSaveProc(mAVDoc->pdDoc(), host::errors::PDDocSave, nullptr);
    EXPECT_EQ(CPDFElementUndoController::GetUndoActions(mAVDoc), 1);
}

TEST_F(UndoLifecycle, ClosingTheWindowThrowsItsRecordsAway)
{
    AddContent(0, " q ");
    host::AVDoc* closed = mAVDoc;
    host::closeDoc(mAVDoc);
    // Closing the window removes its manager and its count.
    EXPECT_EQ(sgUndoController->GetUndoManager(closed), nullptr);
    EXPECT_EQ(CPDFElementUndoController::GetUndoActions(closed), 0);
}

TEST(UndoFactory, RecordsForDocumentsWithoutManagerAreNotKept)
{
    // Opened before any controller existed: no manager, nothing recorded.
    host::AVDoc* early = host::openDocFromPDDoc(host::openDocumentFromMemory(testsupport::PdfBuilder().pages(1).bytes(), "early"));
    const host::CosObj stream = host::cosNewStream(host::cosDocOf(early->pdDoc()), "q", host::cosNewNull());
    // No controller exists yet, so this record is not kept.
    CPDFElementUndoAdd::CreateUndoAction(early, 0, Kind::kContent, stream, "", "Content");
    CPDFElementUndoController controller;
    // The controller now exists, but the document's open notification came before it did, so there
    // is still no manager to file the record with.
    CPDFElementUndoAdd::CreateUndoAction(early, 0, Kind::kContent, stream, "", "Content");
    EXPECT_EQ(CPDFElementUndoController::GetUndoActions(early), 0);
    EXPECT_FALSE(CPDFElementUndoController::UndoActionAvailable(early));
    // This test has no fixture, so it closes its own window.
    host::closeAllDocs();
}

TEST(UndoStartup, TheControllerLivesFromStartUpToUnload)
{
    testsupport::AppDataScope scope;
    ASSERT_TRUE(PluginInit());
    ASSERT_NE(sgUndoController, nullptr);
    EXPECT_EQ(CPDFElementUndoController::GetPDFElementUndoController(), sgUndoController);
    host::AVDoc* doc = host::openDocFromPDDoc(host::openDocumentFromMemory(testsupport::PdfBuilder().pages(1).bytes(), "doc"));
    EXPECT_NE(sgUndoController->GetUndoManager(doc), nullptr);
    ASSERT_TRUE(PluginUnload());
    // Unload resets both the global and what the static getter answers.
    EXPECT_EQ(sgUndoController, nullptr);
    EXPECT_EQ(CPDFElementUndoController::GetPDFElementUndoController(), nullptr);
    // Closing a window after unload reaches no deleted controller.
    host::closeAllDocs();
}

} // namespace
