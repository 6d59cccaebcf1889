/*
 * Splits the source at pages that carry a page mark: each marked page starts an output that runs
 * up to the next marked page. The mark's file name, title, subject, author and keywords name and
 * describe that output. Split counts the marks, stores one record per marked page plus a closing
 * record in a cabinet, and fills the page tables and output paths from those records before making
 * the outputs. The cabinet lives only for the length of Split.
 */
#include "SM/CSplitEnginePageMarks.h"

#include "SM/SplitPageMarks.h"
#include "SM/USMUtils.h"

namespace {

constexpr const char* kRecordType = "markStructType*";

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// An absolute path none of whose parts is empty, "." or "..".
bool IsPlainAbsolutePath(const std::string& path)
{
    // The path must start with '/', must not end with a separator, and every part must be a real
    // name; both '/' and '\' separate. "/out/a.pdf" passes, while "/out//a.pdf", "/out/../a.pdf",
    // "out/a.pdf" and "/out/" fail.
    if (path.empty() || path.front() != '/' || IsSeparator(path.back()))
        return false;
    for (size_t start = 1; start < path.size();) {
        size_t end = start;
        while (end < path.size() && !IsSeparator(path[end]))
            ++end;
        const std::string part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        start = end + 1;
    }
    return true;
}

} // namespace

// The cabinet calls this when it drops a stored record, so a record belongs to the cabinet once
// stored.
void ASCabMarkStructPtrDestroyProc(void* record) { delete static_cast<markStructType*>(record); }

CSplitEnginePageMarks::~CSplitEnginePageMarks()
{
    DisposeMarkListCab();
    Cleanup();
}

// ---- The mark list -------------------------------------------------------------------

void CSplitEnginePageMarks::AllocateMarkListCab()
{
    mMarkList = std::make_unique<host::ASCab>();
    mMarkCount = 0;
}

void CSplitEnginePageMarks::DisposeMarkListCab()
{
    mMarkList.reset();
    mMarkCount = 0;
}

bool CSplitEnginePageMarks::StartFragmentHere(int page, const std::string& fileName, const std::string& title,
                                              const std::string& subject, const std::string& author,
                                              const std::string& keywords)
{
    auto* record = new markStructType{page, fileName, title, subject, author, keywords};
    try {
        mMarkList->putPointer(mMarkList->nextNumberKey(), kRecordType, record, &ASCabMarkStructPtrDestroyProc);
        // Only a stored record is counted. Split needs mMarkCount to equal mNumFrags + 1, so a
        // lost record stops the split before the tables read it.
        ++mMarkCount;
    } catch (const host::HostError&) {
        // A refused pointer is destroyed by the cabinet.
    }
    return true;
}

const markStructType* CSplitEnginePageMarks::MarkRecord(int index) const
{
    if (!mMarkList || index < 0)
        return nullptr;
    // Records sit under consecutive number keys from 0, so index i is the i-th record added; an
    // index past the last gives null.
    return static_cast<const markStructType*>(mMarkList->getPointer(std::to_string(index), kRecordType));
}

bool CSplitEnginePageMarks::BuildMarkListCab()
{
    try {
        for (int page = 0; page < mNumPages; ++page) {
            markStructType record;
            // Only a page's first mark is taken, so a page with several marks still starts one
            // output.
            if (SplitPageMarks::FirstMarkOfPage(mSourceDoc, page, record))
                StartFragmentHere(page, record.fileName, record.title, record.subject, record.author, record.keywords);
        }
    } catch (const host::HostError&) {
        MarkFailed();
        return false;
    }
    // The closing record: the page after the last, so that every output
    // has a next record.
    StartFragmentHere(mNumPages, "", "", "", "", "");
    return true;
}

// ---- The run ----------------------------------------------------------------------------

bool CSplitEnginePageMarks::CalculateNumFrags()
{
    mNumFrags = 0;
    try {
        for (int page = 0; page < mNumPages; ++page) {
            markStructType record;
            if (SplitPageMarks::FirstMarkOfPage(mSourceDoc, page, record))
                ++mNumFrags;
        }
    } catch (const host::HostError&) {
        MarkFailed();
        return false;
    }
    if (mNumFrags == 0) {
        ReportFailure("Document has no page marks, so you cannot split by page marks.");
        return false;
    }
    return true;
}

bool CSplitEnginePageMarks::TransposePages()
{
    for (int frag = 1; frag <= mNumFrags; ++frag) {
        const int first = MarkRecord(frag - 1)->page;
        // Output n runs from its record's page up to, but not including, the next record's page.
        const int next = MarkRecord(frag)->page;
        for (int page = first; page < next; ++page) {
            ThisPageBecomesThisPageInFrag(page, page - first);
            ThisPageGoesIntoThisFrag(page, frag);
        }
    }
    return true;
}

bool CSplitEnginePageMarks::PathFromMarkName(const std::string& name, bool fullPath, const std::string& folder,
                                             std::string& path)
{
    if (fullPath) {
        if (!IsPlainAbsolutePath(name))
            return false;
        path = name;
        return true;
    }
    // Without a full path only the text after the last separator is kept, filtered and placed in
    // the target folder: "sub\part.pdf" becomes folder + "part.pdf". A name ending in a separator
    // fails.
    size_t start = 0;
    for (size_t index = 0; index < name.size(); ++index)
        if (IsSeparator(name[index]))
            start = index + 1;
    std::string last = name.substr(start);
    if (last.empty() || last == "." || last == "..")
        return false;
    USMUtils::FilterIllegalCharactersFromThisFileName(last, false, true);
    path = folder + last;
    return true;
}

bool CSplitEnginePageMarks::BuildFragPathNames()
{
    return NameFragmentsFrom([this](int frag, std::string& text) {
        const markStructType* record = MarkRecord(frag - 1);
        if (PathFromMarkName(record->fileName, mPageMarkContainsFullPath, mTargetFolderName, text))
            return true;
        ReportFailure("The page mark on page " + std::to_string(record->page + 1) + " names \"" + record->fileName +
                      "\", which is not " +
                      (mPageMarkContainsFullPath ? "a full path of a file." : "a file name in the destination folder."));
        return false;
    });
}

bool CSplitEnginePageMarks::Fragmentize()
{
    for (mCurrentFrag = 1; mCurrentFrag <= mNumFrags; ++mCurrentFrag) {
        const markStructType* record = MarkRecord(mCurrentFrag - 1);
        const int first = record->page;
        const int next = MarkRecord(mCurrentFrag)->page;
        ProgMonSetCurrValue(mCurrentFrag, false);
        if (DoCancel())
            break;
        // The hint is the page count plus 2: with first 4 and next 9 the output holds pages 4 to
        // 8, and its page map starts at 7 + 5 = 12 entries.
        if (!CreateAndSaveFragment(next - first + 2, first, next - 1, GetPathNameForThisZBFragNum(mCurrentFrag - 1),
                                   record))
            break;
    }
    return true;
}

bool CSplitEnginePageMarks::Split()
{
    if (!CSplitEngine::Split())
        return false;
    AllocateMarkListCab();
    // The steps stop at the first false. The count check follows the building of the records, so
    // TransposePages and the naming never read a record that is missing.
    const bool prepared = CalculateNumFrags() && BuildMarkListCab() && mMarkCount == mNumFrags + 1 &&
                          SetupSplittingArrays() && TransposePages() && BuildFragPathNames();
    const bool result = prepared && MakeOutputs();
    // The mark list is freed whatever the result.
    DisposeMarkListCab();
    return result;
}
