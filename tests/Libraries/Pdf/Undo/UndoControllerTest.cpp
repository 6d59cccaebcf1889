// The controller: one manager per viewer document, made and deleted by the
// viewer's notifications, and the static operations on them.
#include <gtest/gtest.h>
#include <vector>

#include "Libraries/Pdf/Pdf/CPDFElementUndoController.h"
#include "UndoTestRecords.h"
#include "host/notifications.h"

namespace {

// Two distinct handles made from fixed integers rather than from opened documents; the tests only
// pass them through the notifications and the controller's calls.
host::AVDoc* const kFirstDoc = reinterpret_cast<host::AVDoc*>(0x1000);
host::AVDoc* const kSecondDoc = reinterpret_cast<host::AVDoc*>(0x2000);

// Error code 0 marks the open as successful, which is what makes the controller make a manager for
// the document.
void Opened(host::AVDoc* doc) { host::sendNotification<host::notify::AVDocDidOpen>(doc, host::ErrorCode(0)); }
void Closed(host::AVDoc* doc) { host::sendNotification<host::notify::AVDocDidClose>(doc); }

TEST(UndoController, ManagersFollowTheDocumentsTheViewerOpensAndCloses)
{
    std::vector<int> deleted;
    CPDFElementUndoController controller;
    // Making a controller is enough for the static operations to reach it; no document or
    // notification is needed for that.
    EXPECT_EQ(CPDFElementUndoController::GetPDFElementUndoController(), &controller);
    Opened(kFirstDoc);
    Opened(kSecondDoc);
    ASSERT_NE(controller.GetUndoManager(kFirstDoc), nullptr);
    EXPECT_EQ(controller.GetUndoManager(kSecondDoc)->GetAVDoc(), kSecondDoc);

    // Each new record is handed over to the document's manager, and `true` says it was kept;
    // `deleted` later shows when each one is destroyed.
    EXPECT_TRUE(CPDFElementUndoController::SetUndoAction(kFirstDoc, new CountedRecord(1, deleted)));
    EXPECT_TRUE(CPDFElementUndoController::SetUndoAction(kFirstDoc, new CountedRecord(2, deleted)));
    EXPECT_TRUE(CPDFElementUndoController::SetUndoAction(kSecondDoc, new CountedRecord(3, deleted)));
    // Records are counted per document: the first document holds records 1 and 2, and record 3
    // sits apart with the second document.
    EXPECT_EQ(CPDFElementUndoController::GetUndoActions(kFirstDoc), 2);
    EXPECT_TRUE(CPDFElementUndoController::UndoActionAvailable(kSecondDoc));

    CUndoManagerData* record = nullptr;
    // The newest record (2) comes back and now belongs to the caller, hence the `delete` below,
    // which is the first entry in `deleted`.
    ASSERT_TRUE(CPDFElementUndoController::PopLastAction(kFirstDoc, &record));
    EXPECT_EQ(IdOf(record), 2);
    delete record;

    // Closing deletes the manager and the record still on its stack, so `deleted` becomes {2, 1}.
    Closed(kFirstDoc);
    EXPECT_EQ(controller.GetUndoManager(kFirstDoc), nullptr);
    EXPECT_EQ(CPDFElementUndoController::GetUndoActions(kFirstDoc), 0);
    EXPECT_EQ(deleted, (std::vector<int>{2, 1}));

    // Clearing destroys the second document's only record, 3, and leaves its manager with nothing
    // to undo.
    CPDFElementUndoController::ClearStack(kSecondDoc);
    EXPECT_EQ(deleted.back(), 3);
    EXPECT_FALSE(CPDFElementUndoController::UndoActionAvailable(kSecondDoc));
}

TEST(UndoController, ADocumentWithoutManagerLeavesTheRecordWithTheCaller)
{
    std::vector<int> deleted;
    CPDFElementUndoController controller;
    CountedRecord record(7, deleted);
    // No open notification was sent, so there is no manager; the stack record stays the caller's,
    // and the empty `deleted` shows nothing destroyed it.
    EXPECT_FALSE(CPDFElementUndoController::SetUndoAction(kFirstDoc, &record));
    EXPECT_EQ(CPDFElementUndoController::GetUndoActions(kFirstDoc), 0);
    CUndoManagerData* popped = nullptr;
    EXPECT_FALSE(CPDFElementUndoController::PopLastAction(kFirstDoc, &popped));
    EXPECT_EQ(popped, nullptr);
    CPDFElementUndoController::ClearStack(kFirstDoc);
    EXPECT_TRUE(deleted.empty());
}

TEST(UndoController, WithoutAControllerNothingIsKept)
{
    std::vector<int> deleted;
    // No controller exists in this test, so the static calls answer false and keep nothing.
    ASSERT_EQ(CPDFElementUndoController::GetPDFElementUndoController(), nullptr);
    CountedRecord record(1, deleted);
    EXPECT_FALSE(CPDFElementUndoController::SetUndoAction(kFirstDoc, &record));
    EXPECT_FALSE(CPDFElementUndoController::UndoActionAvailable(kFirstDoc));
}

TEST(UndoController, NotificationsAreRegisteredOnceAndTakenBackWithTheController)
{
    const size_t before = host::notificationCount();
    {
        CPDFElementUndoController first;
        // The first controller registers two notifications, one for open and one for close.
        EXPECT_EQ(host::notificationCount(), before + 2);
        {
            CPDFElementUndoController second;
            // A second controller adds no registrations, yet the static getter now answers it.
            EXPECT_EQ(host::notificationCount(), before + 2);
            EXPECT_EQ(CPDFElementUndoController::GetPDFElementUndoController(), &second);
            // The first controller is the one the viewer tells.
            Opened(kFirstDoc);
            EXPECT_NE(first.GetUndoManager(kFirstDoc), nullptr);
            EXPECT_EQ(second.GetUndoManager(kFirstDoc), nullptr);
        }
    }
    // Once both are gone, the registrations are removed and the getter answers null.
    EXPECT_EQ(host::notificationCount(), before);
    EXPECT_EQ(CPDFElementUndoController::GetPDFElementUndoController(), nullptr);
    // A document opened or closed after unload reaches nobody.
    Opened(kFirstDoc);
    Closed(kFirstDoc);

    // A controller made afterwards registers again and is told.
    CPDFElementUndoController later;
    EXPECT_EQ(host::notificationCount(), before + 2);
    Opened(kSecondDoc);
    EXPECT_NE(later.GetUndoManager(kSecondDoc), nullptr);
}

} // namespace
