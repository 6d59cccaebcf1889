#include "SM/Engine/Split/CFragment.h"

#include <algorithm>
#include <climits>

#include <cstdio>

#include "SM/Engine/Split/SplitMessages.h"
#include "SM/Engine/Split/SplitOutputFiles.h"
#include "SM/Engine/Split/SplitPageMarkRecord.h"
#include "SM/Engine/PageMarks/USMPageMarkUtils.h"
#include "SM/Engine/Split/SplitParams.h"
#include "SM/Engine/USMUtils.h"
#include "host/cos.h"
#include "host/text.h"

namespace {

// Page maps of a page-range output start at this size; others at the page
// count they expect plus this margin.
constexpr int kDefaultMapSize = 2000;
constexpr int kMapMargin = 5;

} // namespace

CFragment::CFragment(const SplitPlan& plan, SplitJob& job) : mPlan(plan), mJob(job) { Reset(); }

void CFragment::Reset()
{
    mDoc = {};
    mCosDoc = {};
    mExists = false;
    mMapBackToOriginalPageNum.clear();
    mFragNum = 0;
    mPagesInserted = false;
    mSavedPath = {};
    mOutputPageOfSourcePage.clear();
    mCurrentOrigPage = 0;
    mUnfixedPages = 0;
    mNumBookmarks = 0;
    mBookmarksDone = 0;
    mNumNames = 0;
    mNamesDone = 0;
}

void CFragment::InitialisePageMap(int size)
{
    mMapBackToOriginalPageNum.resize(static_cast<size_t>(size));
    for (int i = 0; i < size; ++i)
        mMapBackToOriginalPageNum[static_cast<size_t>(i)] = i;
}

bool CFragment::Create(int fragNum, int pagesHint)
{
    mFragNum = fragNum;
    mExists = false;
    mPagesInserted = false;
    mJob.ProgMonSetTask("Starting new file", false);
    try {
        mDoc = host::createDocument();
        mCosDoc = host::cosDocOf(mDoc);
        // The hint comes from parameters: an output never has more pages
        // than the document.
        const int hint = std::clamp(pagesHint, 0, mPlan.numPages);
        InitialisePageMap(hint == 0 ? kDefaultMapSize : hint + kMapMargin);
    } catch (const host::HostError& error) {
        mJob.ReportFailure(std::string("A new file could not be made: ") + error.what());
        return false;
    }
    mExists = true;
    return true;
}

host::CosObj CFragment::InfoDict()
{
    host::CosObj info = host::documentInfoDict(mDoc);
    if (info.isNull()) {
        // A new document has none until an entry is set.
        host::setInfoEntry(mDoc, "Title", "-");
        info = host::documentInfoDict(mDoc);
        host::cosDictRemove(info, "Title");
    }
    return info;
}

bool CFragment::AddThisPairToMapBackToOriginalPageNumArray(int outputPage, int copyPage)
{
    if (outputPage < 0)
        return false;
    if (outputPage >= static_cast<int>(mMapBackToOriginalPageNum.size()))
        mMapBackToOriginalPageNum.resize(static_cast<size_t>(outputPage) + 2050, -1);
    mMapBackToOriginalPageNum[static_cast<size_t>(outputPage)] = copyPage;
    return true;
}

bool CFragment::AddPage(int firstPage, int pageCount)
{
    if (mJob.DoCancel())
        return true;
    mJob.ProgMonSetTask("Adding pages to file", false);
    const int numPages = mPlan.numPages;
    const long long lastPageNumber = static_cast<long long>(firstPage) + pageCount - 1;
    const long long outside = firstPage < 1 || firstPage > numPages                 ? firstPage
                              : lastPageNumber < 0 || lastPageNumber > numPages ? lastPageNumber
                                                                                : 0;
    if (outside != 0) {
        mJob.ReportFailure(SplitMessages::PageOutOfRange(static_cast<int>(std::clamp<long long>(outside, INT_MIN, INT_MAX)), numPages));
        return false;
    }
    if (pageCount <= 0)
        return true;
    const int lastPage = static_cast<int>(lastPageNumber);

    // Bookmarks never come with the pages: each output builds the outline
    // that concerns it when it is saved. Article threads are rebuilt per
    // output when navigation is updated, and otherwise come as the host
    // copies them.
    const uint32_t flags = mPlan.options.updateNavigationalElements ? 0 : host::insertflags::Threads;
    mPagesInserted = true;
    try {
        if (mPlan.options.pageByPageCopy) {
            for (int page = firstPage; page <= lastPage; ++page)
                host::insertPages(mDoc, host::AfterLastPage, mPlan.workingCopy, page - 1, 1, flags);
        } else {
            host::insertPages(mDoc, host::AfterLastPage, mPlan.workingCopy, firstPage - 1, pageCount, flags);
        }
    } catch (const host::HostError& error) {
        // An output missing pages must not be saved as if it were whole.
        mJob.ReportFailure(std::string("Pages could not be added to the file: ") + error.what());
        return false;
    }
    return true;
}

void CFragment::SetDocTitleFromPath(const host::ASPathName& path)
{
    if (path.isNull())
        return;
    try {
        host::setInfoText(mDoc, "Title", TitleFromPath(path));
    } catch (const host::HostError&) {
    }
}

void CFragment::SetDocInfo(const markStructType* markRecord)
{
    if (!markRecord)
        return;
    // Empty texts are written too: the mark decides, not the source.
    try {
        const host::CosObj info = InfoDict();
        const auto put = [&](const char* key, const std::string& text) {
            host::cosDictPut(info, key, host::cosNewString(mCosDoc, false, host::utf8ToPdfText(text)));
        };
        put("Title", markRecord->title);
        put("Subject", markRecord->subject);
        put("Author", markRecord->author);
        put("Keywords", markRecord->keywords);
    } catch (const host::HostError&) {
    }
}

void CFragment::RemoveNameMarks()
{
    try {
        const int pages = host::pageCount(mDoc);
        // A stop heard here leaves the output unsaved (Save asks first).
        for (int index = 0; index < pages && !mJob.CheckForCancel(); ++index)
            USMPageMarkUtils::RemoveNameMarksFromThisPage(host::acquirePage(mDoc, index));
    } catch (const host::HostError&) {
        // The output keeps the marks that could not be taken off.
    }
}

bool CFragment::Save(const host::ASPathName& path)
{
    if (mJob.CheckForCancel())
        return false;
    if (mPlan.options.bookmarkState != SplitParams::kBookmarksRemoveAll)
        FixBookmarks();
    // A cancel while the bookmarks were built leaves them unfinished.
    if (mJob.DoCancel())
        return false;
    mJob.ProgMonSetTask("Saving file", false);
    uint32_t flags = host::saveflags::Full | host::saveflags::RemoveUnreferenced;
    if (mPlan.options.fastWebView)
        flags |= host::saveflags::Linearized;
    if (mDoc.isNull())
        return true;
    if (path.isNull()) {
        mJob.ReportFailure("The split file has no name.");
        return false;
    }
    // The output only ever gets a name no entry has, so that a file that
    // appeared since the names were chosen is never replaced: it takes the
    // next free name.
    std::string name;
    try {
        do {
            name = SplitOutputFiles::FreeFileName(path.path(), SplitOutputFiles::EntryExists);
        } while (!host::saveDocumentAsNewFile(mDoc, host::ASPathName(name), flags, host::SaveMode::SaveAs));
    } catch (const host::HostError& error) {
        mJob.ReportFailure("The file " + name + " could not be saved: " + error.what());
        return false;
    }
    mSavedPath = host::ASPathName(name);
    mJob.NoteSavedFile(name);
    return true;
}

bool CFragment::Close()
{
    mJob.ProgMonSetTask("Done with file", false);
    if (!mDoc.isNull()) {
        try {
            host::closeDocument(mDoc);
        } catch (const host::HostError&) {
        }
        mDoc = {};
        mCosDoc = {};
    }
    mMapBackToOriginalPageNum.clear();
    mMapBackToOriginalPageNum.shrink_to_fit();
    mExists = false;
    return true;
}
