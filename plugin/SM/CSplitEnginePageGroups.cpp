#include "SM/CSplitEnginePageGroups.h"

#include <algorithm>

CSplitEnginePageGroups::~CSplitEnginePageGroups() { Cleanup(); }

bool CSplitEnginePageGroups::CalculateNumFrags()
{
    // Batch parameters can carry any number; a group holds one page at least.
    if (mPagesPerFile < 1) {
        ReportFailure("The number of pages per file must be 1 or more.");
        return false;
    }
    mNumFrags = (mNumPages + mPagesPerFile - 1) / mPagesPerFile;
    return true;
}

bool CSplitEnginePageGroups::TransposePages()
{
    for (int page = 0; page < mNumPages; ++page) {
        ThisPageGoesIntoThisFrag(page, page / mPagesPerFile + 1);
        ThisPageBecomesThisPageInFrag(page, page % mPagesPerFile);
    }
    return true;
}

bool CSplitEnginePageGroups::Fragmentize()
{
    for (mCurrentFrag = 1; mCurrentFrag <= mNumFrags; ++mCurrentFrag) {
        const int n = mCurrentFrag;
        const int firstIndex = (n - 1) * mPagesPerFile;
        const int count = std::min(mPagesPerFile, mNumPages - firstIndex);
        ProgMonSetCurrValue(n, false);
        if (DoCancel())
            break;
        if (!CreateAndSaveFragment(mPagesPerFile, firstIndex, firstIndex + count - 1, GetPathNameForThisZBFragNum(n - 1),
                                   nullptr))
            break;
    }
    return true;
}
