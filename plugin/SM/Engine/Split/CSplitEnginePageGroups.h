// Split into consecutive groups of "PagesPerFile" pages: group 1 holds pages
// 1 to N, group 2 pages N+1 to 2N, and the last group what remains.
#pragma once

#include "SM/Engine/Split/CSplitEngine.h"

class CSplitEnginePageGroups : public CSplitEngine {
public:
    ~CSplitEnginePageGroups() override;

    bool CalculateNumFrags() override;
    bool TransposePages() override;
    bool Fragmentize() override;
};
