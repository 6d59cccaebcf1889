// Undo records that say when they are deleted, for the manager tests.
#pragma once

#include <vector>

#include "Libraries/Pdf/Pdf/CUndoManagerData.h"

class CountedRecord : public CUndoManagerData {
public:
    CountedRecord(int id, std::vector<int>& deleted) : mId(id), mDeleted(deleted) {}
    ~CountedRecord() override { mDeleted.push_back(mId); }
    int Id() const { return mId; }

private:
    int mId;
    std::vector<int>& mDeleted;
};

inline int IdOf(CUndoManagerData* record) { return static_cast<CountedRecord*>(record)->Id(); }
