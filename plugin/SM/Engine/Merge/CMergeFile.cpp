/*
 * Holds one list entry: its path, its page count and its page choice, plus the two list texts
 * built from them. Initialize opens the file only to test it and, optionally, count its pages, and
 * a refusal keeps the host's reason except for security refusals. Describe resets an accepted
 * entry to all pages. The display getters rebuild both texts on every call, so they follow any
 * setter called in between.
 */
#include "SM/Engine/Merge/CMergeFile.h"

#include "Platform/CString.h"
#include "SM/Engine/Merge/MergeDocuments.h"
#include "SM/Engine/Merge/MergeMessages.h"
#include "SM/Engine/USMUtils.h"

CMergeFile::CMergeFile() = default;

// The path name is a value: releasing it is its destruction.
CMergeFile::~CMergeFile() = default;

uint16_t CMergeFile::Initialize(const host::ASPathName& path, bool countPages)
{
    mPathName = path;
    // Cleared first so that a permission refusal, which sets no reason, leaves the reason empty.
    mWhyRefused.clear();
    try {
        MergeDocuments::OpenedInput input(MergeDocuments::OpenInput(path));
        if (!MergeDocuments::MayBeMerged(input.Get()))
            return false;
        mTotalPages = countPages ? host::pageCount(input.Get()) : 0;
    } catch (const host::HostError& error) {
        // A password error is a security refusal, so, like a permission refusal, it leaves no
        // reason.
        if (error.code() != host::errors::PDDocPassword)
            mWhyRefused = error.what();
        return false;
    }
    Describe();
    return true;
}

void CMergeFile::InitializeUnopened(const host::ASPathName& path)
{
    mPathName = path;
    mTotalPages = 0;
    Describe();
}

void CMergeFile::Describe()
{
    mStartPage = 0;
    // The last page, 0-based: a 10-page file ends at 9, and an uncounted file ends at 0.
    mEndPage = mTotalPages < 1 ? 0 : mTotalPages - 1;
    mPathText = mPathName.path();
    mMergeMode = kAllPages;
    UpdateDisplayData();
}

int CMergeFile::UpdateDisplayData()
{
    mDisplayPath = mPathText;
    CString suffix;
    // The suffix appears only with a known count: 12 pages gives "/12", so all pages shows
    // "[ALL/12]".
    if (mTotalPages > 0)
        suffix.Format("/%d", mTotalPages);
    // The options texts of the predefined page sets, by mode.
    static constexpr const char* kPageSetFormats[] = {"[ALL%s]", "[EVEN%s]", "[ODD%s]", "[FIRST%s]", "[LAST%s]"};
    CString options;
    // The mode indexes the table directly, which is why only 0 to 4 are used there.
    if (mMergeMode >= kAllPages && mMergeMode <= kLastPage)
        options.Format(kPageSetFormats[mMergeMode], static_cast<const char*>(suffix));
    else if (mMergeMode == kPageText)
        options.Format("[%s%s]", mPageText.c_str(), static_cast<const char*>(suffix));
    else if (mMergeMode == kStartToEnd)
        options.Format("[%d - %d%s]", mStartPage + 1, mEndPage + 1, static_cast<const char*>(suffix));
    else
        return 1; // mode 5 and unknown modes leave the text as it was
    mDisplayOptions = static_cast<const char*>(options);
    return 1;
}

const char* CMergeFile::GetDisplayPath()
{
    // The pointer is to a member string that the next rebuild reassigns, so a caller should not
    // keep it across calls.
    UpdateDisplayData();
    return mDisplayPath.c_str();
}

const char* CMergeFile::GetDisplayOptions()
{
    UpdateDisplayData();
    return mDisplayOptions.c_str();
}

uint16_t CMergeFile::IsPDFFile() const { return USMUtils::IsPDFFile(mPathName); }

bool CMergeFile::SetPage(int32_t page, int32_t& field, const char* belowOne, const char* beyondDocument)
{
    if (page < 0) {
        SetLastError(belowOne);
        return false;
    }
    // The upper bound holds only once the count is known. With a count of 0, any page of 0 or more
    // is accepted, while with 10 pages, page 10 is refused.
    if (mTotalPages > 0 && page >= mTotalPages) {
        SetLastError(beyondDocument);
        return false;
    }
    field = page;
    return true;
}

bool CMergeFile::SetStartPage(int32_t page)
{
    return SetPage(page, mStartPage, MergeMessages::kStartPageBelowOne, MergeMessages::kStartPageBeyondDocument);
}

bool CMergeFile::SetEndPage(int32_t page)
{
    return SetPage(page, mEndPage, MergeMessages::kEndPageBelowOne, MergeMessages::kEndPageBeyondDocument);
}

int CMergeFile::SetPages(const char* text)
{
    // A null text is kept as an empty one.
    mPageText = text ? text : "";
    return 1;
}

int CMergeFile::SetTotalPages(int32_t pages)
{
    // Start and end pages are not checked against the new count.
    mTotalPages = pages;
    return 1;
}

int CMergeFile::SetValidate(uint16_t validate)
{
    mValidate = validate;
    return 1;
}

void CMergeFile::SetLastError(const char* text) { mLastError = text ? text : ""; }
