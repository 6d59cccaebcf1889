#include "SM/CSplitEnginePageGroups.h"

#include "SM/CFragment.h"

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

bool CSplitEnginePageGroups::BuildFragPathNames() { return CSplitEngine::BuildFragPathNames(); }

bool CSplitEnginePageGroups::Fragmentize()
{
    for (mCurrentFrag = 1; mCurrentFrag <= mNumFrags; ++mCurrentFrag) {
        const int n = mCurrentFrag;
        const int firstIndex = (n - 1) * mPagesPerFile;
        const int count = std::min(mPagesPerFile, mNumPages - firstIndex);
        ProgMonSetCurrValue(n, false);
        if (DoCancel())
            break;
        const host::ASPathName path = GetPathNameForThisZBFragNum(n - 1);
        CFragment fragment(this);
        bool saved = fragment.Create(n, mPagesPerFile);
        if (saved && !mUpdateNavigationalElements)
            for (int i = 0; i < count && saved; ++i)
                saved = fragment.AddThisPairToMapBackToOriginalPageNumArray(i, firstIndex + i);
        saved = saved && fragment.AddPage(firstIndex + 1, count);
        saved = saved && fragment.UpdateNavigationalElements();
        if (saved && mUpdateTitle)
            fragment.SetDocTitleFromPath(path);
        saved = saved && fragment.Save(path);
        fragment.Close();
        if (DoCancel())
            break;
        if (!saved) {
            // The message was shown where the output failed.
            MarkFailed();
            break;
        }
    }
    return true;
}

bool CSplitEnginePageGroups::Split()
{
    if (!CSplitEngine::Split() || !CalculateNumFrags() || !SetupSplittingArrays() || !TransposePages() ||
        !BuildFragPathNames())
        return false;
    bool result = false;
    ProgMonStart();
    try {
        result = CreateTempFile();
        if (!result)
            ReportFailure("A working copy of the document could not be made.");
        result = result && UpdateNavigationalElementsInTempFile();
        result = result && Fragmentize();
    } catch (const std::exception& error) {
        ReportFailure(std::string("The split stopped: ") + error.what());
        result = false;
    }
    ProgMonStop();
    Cleanup();
    return result && GetOutcome() == Outcome::Done;
}
