/*
 * Loads and saves the heading-finder settings in a cabinet and drives the page-by-page search.
 * BuildHeadings resets the numbering state and builds a finder from the five level criteria. For
 * each page it inverts the page's default matrix into mInvPageMatrix, reads the page's words and
 * hands them to the finder, which passes each heading found to ProcessOneHeading. Pages whose
 * words could not be read, and pages whose words were all turned, are recorded for the caller.
 */
#include "TOC/Engine/CHeadingsBuilder.h"

#include "host/core.h"

CHeadingsBuilder::CHeadingsBuilder() = default;
CHeadingsBuilder::~CHeadingsBuilder() = default;

bool CHeadingsBuilder::LoadFromASCab(const host::ASCab* cabinet)
{
    if (!cabinet)
        return false;
    mLevels[0].mType = -1;
    mTextOnly = cabinet->getBoolean("mbuilderTextOnly", false);
    mMagnification = static_cast<uint16_t>(cabinet->getInteger("mmagnification", 0));
    // The percentage is stored as a double and truncated on load, so 150.7 becomes 150.
    mMagPercent = static_cast<int32_t>(cabinet->getDouble("mmagPercent", 100.0));
    for (int i = 0; i < kLevelCount; ++i)
        mLevels[i].LoadFromASCab(i, cabinet);
    return true;
}

bool CHeadingsBuilder::SaveToASCab(host::ASCab* cabinet) const
{
    if (!cabinet)
        return false;
    cabinet->putBoolean("mbuilderTextOnly", mTextOnly);
    cabinet->putInteger("mmagnification", mMagnification);
    cabinet->putDouble("mmagPercent", mMagPercent);
    for (int i = 0; i < kLevelCount; ++i)
        mLevels[i].SaveToASCab(i, cabinet);
    return true;
}

int CHeadingsBuilder::GetNumberOfLevels()
{
    for (int i = 0; i < kLevelCount; ++i) {
        // Each level is compared with every level above it. A repeated caption marks the level
        // undefined, and counting stops at the first undefined level. For example, captions A, B,
        // A, C give 2, and the third level's type is set to -1 as a side effect.
        for (int j = 0; j < i; ++j)
            if (mLevels[i].mType != -1 && mLevels[j].GetCaption() == mLevels[i].GetCaption())
                mLevels[i].mType = -1;
        if (mLevels[i].mType == -1)
            return i;
    }
    return kLevelCount;
}

std::vector<HeadingCriteria> CHeadingsBuilder::Criteria() const
{
    std::vector<HeadingCriteria> criteria;
    for (const CLevelEntry& level : mLevels)
        criteria.push_back(level.ToCriteria());
    return criteria;
}

std::string CHeadingsBuilder::KeywordListRefusal() const
{
    for (const CLevelEntry& level : mLevels)
        if (level.mType != -1 && level.mIsKeywordList && !level.mKeywordListRefusal.empty())
            return level.mKeywordListRefusal;
    return {};
}

// The base accepts every heading and keeps none of them.
bool CHeadingsBuilder::ProcessOneHeading(HeadingLine&&) { return true; }

int CHeadingsBuilder::BuildHeadings(const host::PDDoc& doc)
{
    const int pages = host::pageCount(doc);
    mLastLevel = -1;
    mNumbers.Reset();
    mUnreadPages.clear();
    mTurnedPages.clear();
    HeadingFinder finder(Criteria(), kRules, mTextOnly);
    const HeadingFinder::Take take = [this](HeadingLine&& heading) { return ProcessOneHeading(std::move(heading)); };
    try {
        const std::shared_ptr<const host::WordFinder> words = host::wordFinderFor(doc);
        for (int page = 0; page < pages; ++page) {
            host::PDPage pdPage = host::acquirePage(doc, page);
            const host::ASFixedMatrix pageMatrix = host::pageDefaultMatrix(pdPage);
            // The page is acquired only to get its matrix; the inverse is kept in mInvPageMatrix,
            // where it is still available after the page is released.
            host::fixedMatrixInvert(pageMatrix, mInvPageMatrix);
            host::releasePage(pdPage);
            host::PageWords pageWords;
            try {
                pageWords = words->pageWords(page);
            } catch (const host::HostError& error) {
                mUnreadPages.push_back("Page " + std::to_string(page + 1) + ": " + error.what());
            }
            finder.ReadPage(page, pageMatrix, pageWords, take);
            if (finder.AllWordsTurned())
                mTurnedPages.push_back(page + 1);
            PageRead();
        }
    } catch (const host::HostError&) {
        return -1;
    }
    return pages;
}

bool CHeadingsBuilder::AddLeadingNumbers(HeadingLine& heading)
{
    // Prefix relies on mLastLevel, which BuildHeadings resets to -1 together with the numbers.
    mNumbers.Prefix(heading.text, heading.level, mLastLevel);
    return true;
}
