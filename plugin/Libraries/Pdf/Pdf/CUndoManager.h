// A bounded last-in, first-out stack of undo records. When a push passes the
// limit, the oldest record is deleted. Records on the stack belong to the
// manager; a record taken off belongs to whoever took it.
#pragma once

#include <cstdint>

#include "Libraries/Corvale/CrossPlatform/CStack.h"
#include "Libraries/Pdf/Pdf/CUndoManagerData.h"

class CUndoManager {
public:
    explicit CUndoManager(int32_t maxUndos);
    // Deletes every record.
    virtual ~CUndoManager();
    CUndoManager(const CUndoManager&) = delete;
    CUndoManager& operator=(const CUndoManager&) = delete;

    // Deletes every record, newest first.
    virtual void ClearStack();
    // Deletes the oldest records beyond the new limit. -108 when the stack
    // cannot be made.
    virtual void SetMaxUndos(int32_t maxUndos);
    // Takes the record over.
    virtual void SetUndoAction(CUndoManagerData* record);
    // The newest record, taken off and handed over; false (and *record
    // untouched) when there is none.
    virtual bool GetUndoAction(CUndoManagerData** record);
    // The newest record, left on the stack; false when there is none.
    virtual bool PeekAtLastUndoAction(CUndoManagerData** record);

protected:
    // Records are compared with the limit as unsigned numbers, so a
    // negative limit keeps everything.
    bool OverLimit() const;
    void DeleteOldest();

    CStack* mStack = nullptr;
    int32_t mMaxUndos = 0;
};
