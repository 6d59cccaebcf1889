// The bounded undo stack: order, limit, peeking, clearing and ownership.
#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "Libraries/Pdf/Pdf/CPDFElementUndoController.h"
#include "Libraries/Pdf/Pdf/CPDFElementUndoManager.h"
#include "UndoTestRecords.h"

namespace {

// A fixed address that stands for a document; these tests only pass it to constructors and never
// read through it.
host::AVDoc* const kSomeDoc = reinterpret_cast<host::AVDoc*>(0x1000);

TEST(UndoManager, RecordsComeBackNewestFirst)
{
    std::vector<int> deleted;
    // The limit of 10 is above the three records pushed below, so none is deleted here.
    CPDFElementUndoManager manager(kSomeDoc, 10);
    for (int id = 1; id <= 3; ++id)
        manager.SetUndoAction(new CountedRecord(id, deleted));
    EXPECT_EQ(manager.UndoActionCount(), 3);

    std::vector<int> popped;
    CUndoManagerData* record = nullptr;
    // Each successful call pops the newest record and hands it to the caller, who must then delete
    // it; the 3, 2, 1 order shows last-in, first-out.
    while (manager.GetUndoAction(&record)) {
        popped.push_back(IdOf(record));
        delete record;
    }
    EXPECT_EQ(popped, (std::vector<int>{3, 2, 1}));
    EXPECT_FALSE(manager.UndoActionAvailable());

    // An empty stack leaves the out-location as it was.
    record = reinterpret_cast<CUndoManagerData*>(0x42);
    EXPECT_FALSE(manager.GetUndoAction(&record));
    EXPECT_EQ(record, reinterpret_cast<CUndoManagerData*>(0x42));
}

TEST(UndoManager, PeekingLeavesTheRecordOnTheStack)
{
    std::vector<int> deleted;
    CPDFElementUndoManager manager(kSomeDoc, 10);
    CUndoManagerData* record = nullptr;
    // With nothing pushed yet, peeking fails.
    EXPECT_FALSE(manager.PeekAtLastUndoAction(&record));
    manager.SetUndoAction(new CountedRecord(1, deleted));
    manager.SetUndoAction(new CountedRecord(2, deleted));
    CUndoManagerData* first = nullptr;
    CUndoManagerData* second = nullptr;
    // Two peeks in a row return the same pointer, so peeking neither pops nor copies, and the
    // count stays at 2.
    ASSERT_TRUE(manager.PeekAtLastUndoAction(&first));
    ASSERT_TRUE(manager.PeekAtLastUndoAction(&second));
    EXPECT_EQ(first, second);
    EXPECT_EQ(IdOf(first), 2);
    EXPECT_EQ(manager.UndoActionCount(), 2);
}

TEST(UndoManager, PushingPastTheLimitDeletesTheOldest)
{
    std::vector<int> deleted;
    // With a limit of 3, pushing id 4 deletes id 1 and pushing id 5 deletes id 2, oldest first.
    CPDFElementUndoManager manager(kSomeDoc, 3);
    for (int id = 1; id <= 5; ++id)
        manager.SetUndoAction(new CountedRecord(id, deleted));
    EXPECT_EQ(manager.UndoActionCount(), 3);
    EXPECT_EQ(deleted, (std::vector<int>{1, 2}));

    // Lowering the limit gives up the oldest records too.
    manager.SetMaxUndos(1);
    // The stack holds 3, 4 and 5, so a limit of 1 deletes 3 and then 4, leaving only 5.
    EXPECT_EQ(deleted, (std::vector<int>{1, 2, 3, 4}));
    CUndoManagerData* record = nullptr;
    ASSERT_TRUE(manager.PeekAtLastUndoAction(&record));
    EXPECT_EQ(IdOf(record), 5);
}

TEST(UndoManager, ADocumentKeepsAMillionRecords)
{
    std::vector<int> deleted;
    CPDFElementUndoController controller;
    // The unique_ptr owns the manager, and destroying it deletes the million records still held.
    std::unique_ptr<CAcroUndoManager> manager(controller.CreateUndoManager(kSomeDoc));
    auto* elementManager = static_cast<CPDFElementUndoManager*>(manager.get());
    // Exactly kMaxUndos pushes fill the stack without deleting anything; the extra push of id 0
    // then evicts id 1, and the count of 1000000 ties kMaxUndos to that value.
    for (int id = 1; id <= CPDFElementUndoController::kMaxUndos; ++id)
        elementManager->SetUndoAction(new CountedRecord(id, deleted));
    EXPECT_TRUE(deleted.empty());
    elementManager->SetUndoAction(new CountedRecord(0, deleted));
    EXPECT_EQ(elementManager->UndoActionCount(), 1000000);
    EXPECT_EQ(deleted, (std::vector<int>{1}));
}

TEST(UndoManager, ClearingAndDestroyingDeleteEveryRecord)
{
    std::vector<int> deleted;
    {
        CPDFElementUndoManager manager(kSomeDoc, 10);
        manager.SetUndoAction(new CountedRecord(1, deleted));
        manager.SetUndoAction(new CountedRecord(2, deleted));
        // Clearing deletes newest first, so the order is 2 and then 1.
        manager.ClearStack();
        EXPECT_EQ(deleted, (std::vector<int>{2, 1}));
        EXPECT_EQ(manager.UndoActionCount(), 0);
        manager.SetUndoAction(new CountedRecord(3, deleted));
        // Taking a record off into no location deletes it.
        manager.SetUndoAction(new CountedRecord(4, deleted));
        // Passing a null location still pops the record, and the manager deletes id 4 itself.
        EXPECT_TRUE(manager.GetUndoAction(nullptr));
        EXPECT_EQ(deleted.back(), 4);
    }
    // Leaving the scope destroys the manager, which deletes the last record, id 3.
    EXPECT_EQ(deleted, (std::vector<int>{2, 1, 4, 3}));
}

} // namespace
