/*
 * Keeps undo records on one CStack bounded by mMaxUndos. A push takes the record over, and when
 * the count then passes the limit the record at index 0 is deleted. Pops hand records back to the
 * caller, and ClearStack and the destructor delete whatever is left.
 */
#include "Libraries/Pdf/Pdf/CUndoManager.h"

#include <new>

#include "Libraries/Corvale/Headers/CorvaleErrors.h"
#include "host/core.h"

CUndoManager::CUndoManager(int32_t maxUndos) { SetMaxUndos(maxUndos); }

CUndoManager::~CUndoManager()
{
    // ClearStack pops through mStack, so it must run before the stack itself is deleted.
    ClearStack();
    delete mStack;
}

void CUndoManager::ClearStack()
{
    CUndoManagerData* record = nullptr;
    while (GetUndoAction(&record))
        delete record;
}

bool CUndoManager::OverLimit() const { return mStack->GetCount() > static_cast<uint32_t>(mMaxUndos); }

void CUndoManager::DeleteOldest()
{
    CUndoManagerData* oldest = nullptr;
    if (mStack->FetchItemAt(0, &oldest)) {
        mStack->RemoveItemAt(0);
        delete oldest;
    }
}

void CUndoManager::SetMaxUndos(int32_t maxUndos)
{
    mMaxUndos = maxUndos;
    if (!mStack) {
        // The stack is made only on the first call; later calls just change the limit and trim.
        mStack = new (std::nothrow) CStack(static_cast<uint32_t>(maxUndos));
        if (!mStack)
            throw host::PluginError(kMemoryFullError, "cannot make an undo stack");
    }
    // Lowering the limit from 5 to 3 with 5 records deletes the 2 oldest.
    while (OverLimit())
        DeleteOldest();
}

void CUndoManager::SetUndoAction(CUndoManagerData* record)
{
    mStack->Push(&record);
    // The count was within the limit before this push, so one deletion is enough.
    if (OverLimit())
        DeleteOldest();
}

bool CUndoManager::GetUndoAction(CUndoManagerData** record) { return mStack->Pop(record); }

bool CUndoManager::PeekAtLastUndoAction(CUndoManagerData** record)
{
    return mStack->FetchItemAt(CBridgeArray::kIndexLast, record);
}
