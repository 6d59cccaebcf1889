/*
 * Splits into runs of a fixed page count. CalculateNumFrags checks the count and finds the number
 * of groups, TransposePages maps each page to its group and place, and Fragmentize saves each
 * group in turn.
 */
#include "SM/Engine/Split/CSplitEnginePageGroups.h"

#include "host/core.h"

#include <algorithm>

CSplitEnginePageGroups::~CSplitEnginePageGroups()
{
    host::releaseInDestructor([this] { Cleanup(); });
}

bool CSplitEnginePageGroups::CalculateNumFrags()
{
    // Batch parameters can carry any number; a group holds one page at least.
    if (Options().pagesPerFile < 1) {
        ReportFailure("The number of pages per file must be 1 or more.");
        return false;
    }
    const int perFile = Options().pagesPerFile;
    // Ceiling division: 10 pages at 3 per file give 3 + 1 = 4 groups.
    mNumFrags = mPlan.numPages / perFile + (mPlan.numPages % perFile != 0 ? 1 : 0);
    return true;
}

bool CSplitEnginePageGroups::TransposePages()
{
    for (int page = 0; page < mPlan.numPages; ++page) {
        // With 3 per file, 0-based page 7 goes into group 3 at place 1.
        ThisPageGoesIntoThisFrag(page, page / Options().pagesPerFile + 1);
        ThisPageBecomesThisPageInFrag(page, page % Options().pagesPerFile);
    }
    return true;
}

bool CSplitEnginePageGroups::Fragmentize()
{
    for (mCurrentFrag = 1; mCurrentFrag <= mNumFrags; ++mCurrentFrag) {
        const int n = mCurrentFrag;
        // Below the page count: n - 1 groups lie before this one.
        const int firstIndex = static_cast<int>(static_cast<long long>(n - 1) * Options().pagesPerFile);
        // The last group holds what remains: 10 pages at 3 per file give group 4 a single page,
        // page 9.
        const int count = std::min(Options().pagesPerFile, mPlan.numPages - firstIndex);
        ProgMonSetCurrValue(n, false);
        if (DoCancel())
            break;
        if (!CreateAndSaveFragment(count, firstIndex, firstIndex + count - 1, GetPathNameForThisZBFragNum(n - 1),
                                   nullptr))
            break;
    }
    return true;
}
