// Keeps a document that did not need saving from being left marked as
// changed by what a scope does to it (form utilities touch fields to read
// them, for one).
#pragma once

#include <cstdint>

#include "host/pd.h"

class StAcroSaveSaveState {
public:
    explicit StAcroSaveSaveState(const host::PDDoc& doc);
    ~StAcroSaveSaveState();
    StAcroSaveSaveState(const StAcroSaveSaveState&) = delete;
    StAcroSaveSaveState& operator=(const StAcroSaveSaveState&) = delete;

private:
    host::PDDoc mDoc;
    uint32_t mFlags;
};
