// Holds an acquired page for the length of a scope.
#pragma once

#include "host/pd.h"

class StAcroAcquirePage {
public:
    StAcroAcquirePage(const host::PDDoc& doc, long pageNum);
    ~StAcroAcquirePage();
    StAcroAcquirePage(const StAcroAcquirePage&) = delete;
    StAcroAcquirePage& operator=(const StAcroAcquirePage&) = delete;
    operator host::PDPage() const { return mPage; }

private:
    host::PDPage mPage;
};
