/*
 * Thin layer over CAcroUndoManager that adds a record count and a way to drop the newest record.
 */
#include "Libraries/Pdf/Pdf/CPDFElementUndoManager.h"

CPDFElementUndoManager::CPDFElementUndoManager(host::AVDoc* avDoc, int32_t maxUndos) : CAcroUndoManager(avDoc, maxUndos)
{
}

void CPDFElementUndoManager::SetUndoAction(CUndoManagerData* record) { CAcroUndoManager::SetUndoAction(record); }

bool CPDFElementUndoManager::GetUndoAction(CUndoManagerData** record)
{
    if (record)
        return CAcroUndoManager::GetUndoAction(record);
    // Without an out-pointer the newest record is still taken off, into a local, and deleted here;
    // false when the stack gave none.
    CUndoManagerData* dropped = nullptr;
    if (!CAcroUndoManager::GetUndoAction(&dropped))
        return false;
    delete dropped;
    return true;
}

int32_t CPDFElementUndoManager::UndoActionCount() const
{
    // A manager whose stack is not set counts as empty.
    return mStack ? static_cast<int32_t>(mStack->GetCount()) : 0;
}

bool CPDFElementUndoManager::UndoActionAvailable() const { return UndoActionCount() > 0; }
