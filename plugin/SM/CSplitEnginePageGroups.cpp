/*
 * Splits the source into outputs of a fixed number of pages each, the last output taking whatever
 * remains.
 */
#include "SM/CSplitEnginePageGroups.h"

#include <algorithm>

CSplitEnginePageGroups::~CSplitEnginePageGroups() { Cleanup(); }

bool CSplitEnginePageGroups::CalculateNumFrags()
{
    // Batch parameters can carry any number; a group holds one page at least.
    if (Options().pagesPerFile < 1) {
        ReportFailure("The number of pages per file must be 1 or more.");
        return false;
    }
    // Rounds up: 25 pages at 10 per file give (25 + 9) / 10 = 3 outputs.
    mNumFrags = (mPlan.numPages + Options().pagesPerFile - 1) / Options().pagesPerFile;
    return true;
}

bool CSplitEnginePageGroups::TransposePages()
{
    for (int page = 0; page < mPlan.numPages; ++page) {
        // Source page 23 at 10 per file goes into output 3 at position 3.
        ThisPageGoesIntoThisFrag(page, page / Options().pagesPerFile + 1);
        ThisPageBecomesThisPageInFrag(page, page % Options().pagesPerFile);
    }
    return true;
}

bool CSplitEnginePageGroups::Fragmentize()
{
    for (mCurrentFrag = 1; mCurrentFrag <= mNumFrags; ++mCurrentFrag) {
        const int n = mCurrentFrag;
        const int firstIndex = (n - 1) * Options().pagesPerFile;
        // The last output is cut short: with 25 pages, output 3 starts at index 20 and holds
        // min(10, 5) = 5 pages, 20 to 24.
        const int count = std::min(Options().pagesPerFile, mPlan.numPages - firstIndex);
        ProgMonSetCurrValue(n, false);
        if (DoCancel())
            break;
        if (!CreateAndSaveFragment(Options().pagesPerFile, firstIndex, firstIndex + count - 1, GetPathNameForThisZBFragNum(n - 1),
                                   nullptr))
            break;
    }
    return true;
}
