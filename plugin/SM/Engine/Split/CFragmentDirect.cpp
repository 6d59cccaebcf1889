// An output written straight from the source's pages (host::writePageFile)
// instead of a new document built and saved: for the plain split, whose
// outputs hold nothing but the pages, their annotations and the
// information it gives them. Whatever the output needs besides (fixed
// navigation, linearising, bookmarks that concern its pages, form fields,
// article threads) takes the general way.
#include "SM/Engine/Split/CFragment.h"

#include "SM/Engine/PageMarks/PageMarkFormat.h"
#include "SM/Engine/Split/SplitOutline.h"
#include "SM/Engine/Split/SplitOutputFiles.h"
#include "SM/Engine/Split/SplitPageMarkRecord.h"
#include "SM/Engine/Split/SplitParams.h"
#include "host/page_files.h"
#include "host/text.h"

namespace {

// Whether some bookmark of the source would be kept in an output of source
// pages firstPage to lastPage (0-based).
bool KeepsBookmarks(const SplitOutline* outline, int firstPage, int lastPage)
{
    if (!outline || outline->Empty())
        return false;
    std::vector<bool> reaches;
    for (bool kept : outline->Kept([&](int page) { return page >= firstPage && page <= lastPage; }, reaches))
        if (kept)
            return true;
    return false;
}

} // namespace

std::string CFragment::TitleFromPath(const host::ASPathName& path)
{
    std::string title = path.fileName();
    const size_t extension = title.find(".pdf");
    if (extension != std::string::npos)
        title.resize(extension);
    return title;
}

CFragment::DirectOutcome CFragment::SaveDirect(int fragNum, int firstPage, int lastPage, const host::ASPathName& path,
                                               const markStructType* markRecord)
{
    const SplitOptions& options = mPlan.options;
    if (options.fastWebView || options.updateNavigationalElements || path.isNull() || firstPage < 0 ||
        lastPage < firstPage || lastPage >= mPlan.numPages || mPlan.workingCopy.isNull())
        return DirectOutcome::NotDirect;
    if (options.bookmarkState != SplitParams::kBookmarksRemoveAll && KeepsBookmarks(mPlan.outline.get(), firstPage, lastPage))
        return DirectOutcome::NotDirect;
    mFragNum = fragNum;
    if (mJob.CheckForCancel())
        return DirectOutcome::NotSaved;

    host::PageFileOptions fileOptions;
    fileOptions.leaveOutAnnotSubtypes = {pagemark::kSubtype};
    if (options.updateTitle)
        fileOptions.info.emplace_back("Title", host::utf8ToPdfText(TitleFromPath(path)));
    if (markRecord) {
        // Empty texts are written too: the mark decides, not the source.
        for (const auto& [key, text] : {std::pair<const char*, const std::string&>{"Title", markRecord->title},
                                        {"Subject", markRecord->subject},
                                        {"Author", markRecord->author},
                                        {"Keywords", markRecord->keywords}})
            fileOptions.info.emplace_back(key, host::utf8ToPdfText(text));
    }
    std::vector<int> pages;
    for (int page = firstPage; page <= lastPage; ++page)
        pages.push_back(page);

    mJob.ProgMonSetTask("Saving file", false);
    // As for a saved output: only ever a name no entry has.
    std::string name;
    try {
        for (;;) {
            name = SplitOutputFiles::FreeFileName(path.path(), SplitOutputFiles::EntryExists);
            const host::PageFileResult result =
                host::writePageFile(mPlan.workingCopy, pages, host::ASPathName(name), fileOptions);
            if (result == host::PageFileResult::NotDirect)
                return DirectOutcome::NotDirect;
            if (result == host::PageFileResult::Written)
                break;
        }
    } catch (const host::HostError& error) {
        mJob.ReportFailure("The file " + name + " could not be saved: " + error.what());
        return DirectOutcome::NotSaved;
    }
    mJob.ProgMonSetTask("Done with file", false);
    mSavedPath = host::ASPathName(name);
    mJob.NoteSavedFile(name);
    return DirectOutcome::Saved;
}
