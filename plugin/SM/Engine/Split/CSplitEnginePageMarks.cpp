/*
 * Splits at page marks by keeping a cabinet of mark records under the keys "0", "1", and so on.
 * CalculateNumFrags reads the marks and keeps the first mark of each page. It stores one record
 * per marked page, then a closing record at the page count. TransposePages, BuildFragPathNames and
 * Fragmentize read records n-1 and n for output n, so output n runs from its mark's page to the
 * page before the next record's page. The cabinet owns the records through
 * ASCabMarkStructPtrDestroyProc, and Split frees it once the run is over.
 */
#include "SM/Engine/Split/CSplitEnginePageMarks.h"

#include <algorithm>

#include "SM/Engine/PageMarks/PageMarkDocument.h"
#include "SM/Engine/PageMarks/PageMarkFileName.h"
#include "host/core.h"

namespace {

// The type tag is used both to store and to fetch records, so a fetch under another tag finds
// nothing.
constexpr const char* kRecordType = "markStructType*";

// The marks that start outputs: of several marks on one page, the first.
std::vector<pagemark::Record> FirstMarkOfEachPage(const host::PDDoc& doc)
{
    std::vector<pagemark::Record> marks = pagemark::CollectMarks(doc);
    // std::unique merges only neighbouring marks of one page, keeping the first of each run.
    marks.erase(std::unique(marks.begin(), marks.end(),
                            [](const pagemark::Record& a, const pagemark::Record& b) { return a.page == b.page; }),
                marks.end());
    return marks;
}

} // namespace

// Registered with every record put into the cabinet; it deletes the record as markStructType.
void ASCabMarkStructPtrDestroyProc(void* record) { delete static_cast<markStructType*>(record); }

CSplitEnginePageMarks::~CSplitEnginePageMarks()
{
    host::releaseInDestructor([this] {
        // The mark list goes before the base cleanup.
        DisposeMarkListCab();
        Cleanup();
    });
}

// ---- The mark list -------------------------------------------------------------------

void CSplitEnginePageMarks::AllocateMarkListCab()
{
    // A new cabinet replaces any earlier one, and the count starts again.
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
    // Ownership passes to the cabinet together with the destroy proc.
    auto* record = new markStructType{page, fileName, title, subject, author, keywords};
    try {
        // MarkRecord looks records up by std::to_string(index), so records must be put in order
        // starting at "0".
        mMarkList->putPointer(mMarkList->nextNumberKey(), kRecordType, record, &ASCabMarkStructPtrDestroyProc);
        // The count rises only when the put succeeds, so CalculateNumFrags finds a lost record by
        // comparing the count with mNumFrags + 1.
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
    return static_cast<const markStructType*>(mMarkList->getPointer(std::to_string(index), kRecordType));
}

bool CSplitEnginePageMarks::BuildMarkListCab(const std::vector<pagemark::Record>& marks)
{
    try {
        for (const pagemark::Record& mark : marks) {
            auto value = [&](pagemark::Value which) { return pagemark::KeptValue(mark.values[which]); };
            // Mark pages count from 1; the record stores them from 0.
            StartFragmentHere(mark.page - 1, value(pagemark::FileName), value(pagemark::Title),
                              value(pagemark::Subject), value(pagemark::Author), value(pagemark::Keywords));
        }
    } catch (const host::HostError&) {
        MarkFailed();
        return false;
    }
    // The closing record: the page after the last, so that every output
    // has a next record.
    StartFragmentHere(mPlan.numPages, "", "", "", "", "");
    return true;
}

// ---- The run ----------------------------------------------------------------------------

bool CSplitEnginePageMarks::CalculateNumFrags()
{
    AllocateMarkListCab();
    std::vector<pagemark::Record> marks;
    try {
        marks = FirstMarkOfEachPage(mPlan.sourceDoc);
    } catch (const host::HostError&) {
        MarkFailed();
        return false;
    }
    mNumFrags = static_cast<int>(marks.size());
    if (mNumFrags == 0) {
        ReportFailure("Document has no page marks, so you cannot split by page marks.");
        return false;
    }
    // N marks plus the closing record make N + 1 records.
    if (!BuildMarkListCab(marks) || mMarkCount != mNumFrags + 1)
        return false;
    // Pages before the first mark go into no output: the user hears which.
    const int firstMarked = MarkRecord(0)->page;
    if (firstMarked > 0)
        Note(firstMarked == 1 ? std::string("Page 1 comes before the first page mark and is in no file.")
                                         : "Pages 1 to " + std::to_string(firstMarked) +
                                               " come before the first page mark and are in no file.");
    return true;
}

bool CSplitEnginePageMarks::TransposePages()
{
    for (int frag = 1; frag <= mNumFrags; ++frag) {
        const int first = MarkRecord(frag - 1)->page;
        const int next = MarkRecord(frag)->page;
        // From the mark's page up to the page before the next record's page.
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
        // Only an absolute path whose folders are plain names keeps them.
        std::string cleaned = name;
        // A full path is kept only when it starts with '/' after cleaning.
        if (!pagemark::CleanFileName(cleaned) || cleaned.front() != '/')
            return false;
        path = cleaned;
        return true;
    }
    const size_t separator = name.rfind('/');
    // Only the text after the last '/' is kept: "sub/x.pdf" gives "x.pdf".
    std::string last = separator == std::string::npos ? name : name.substr(separator + 1);
    if (!pagemark::CleanFileName(last))
        return false;
    // The folder is put in front as given, with no separator added.
    path = folder + last;
    return true;
}

bool CSplitEnginePageMarks::BuildFragPathNames()
{
    return NameFragmentsFrom([this](int frag, std::string& text) {
        const markStructType* record = MarkRecord(frag - 1);
        if (PathFromMarkName(record->fileName, Options().pageMarkContainsFullPath, mTargetFolderName, text))
            return true;
        // The page is shown counting from 1.
        ReportFailure("The page mark on page " + std::to_string(record->page + 1) + " names \"" + record->fileName +
                      "\", which is not " +
                      (Options().pageMarkContainsFullPath ? "a full path of a file." : "a file name in the destination folder."));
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
        if (!CreateAndSaveFragment(next - first + 2, first, next - 1, GetPathNameForThisZBFragNum(mCurrentFrag - 1),
                                   record))
            break;
    }
    return true;
}

bool CSplitEnginePageMarks::Split()
{
    const bool result = CSplitEngine::Split();
    // Freed whatever the split returned.
    DisposeMarkListCab();
    return result;
}
