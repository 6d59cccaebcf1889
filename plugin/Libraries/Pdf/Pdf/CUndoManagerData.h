// The base of every undo record. A record handed to an undo manager belongs
// to the manager until it is taken off again.
#pragma once

class CUndoManagerData {
public:
    CUndoManagerData() = default;
    virtual ~CUndoManagerData() = default;
    CUndoManagerData(const CUndoManagerData&) = delete;
    CUndoManagerData& operator=(const CUndoManagerData&) = delete;
};
