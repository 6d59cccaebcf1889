/*
 * Runs one split of a document into output files, as a base that each variant completes with the
 * number of outputs, the page tables and the loop that makes the outputs. Split chains the steps
 * and stops at the first that answers false: the checks, the count, the tables, the page
 * assignment, the names and then MakeOutputs. The shared plan carries the options, the page tables
 * and the path names from one step to the next. Failures pass through ReportFailure, which marks
 * the run failed, keeps the first message and notes every message to the job; the cancel flag is
 * polled from the job on each progress call. MakeOutputs always ends in Cleanup, which empties the
 * tables, the names and the navigation read and zeroes the output count, so a later Split must
 * compute them again.
 */
#include "SM/Engine/Split/CSplitEngine.h"

#include <QFileInfo>
#include <QDir>
#include <algorithm>
#include <filesystem>
#include <tuple>
#include <set>

#include "Libraries/Corvale/Acrobat/HostVersion.h"
#include "SM/Engine/Split/CFragment.h"
#include "SM/Engine/Split/SplitOutputFiles.h"
#include "SM/Engine/Split/SplitParams.h"
#include "Services/OutputNames.h"
#include "host/core.h"
#include "host/layers.h"
#include "host/outline_depth.h"
#include "host/text.h"
#include "host/view_documents.h"
#include "host/view_page_view.h"

namespace {

// The longest progress line, in bytes.
constexpr size_t kProgressLineLimit = 1023;

} // namespace

CSplitEngine::CSplitEngine() = default;

CSplitEngine::~CSplitEngine()
{
    // Cleanup only resets members, so running it here after MakeOutputs has already cleaned up
    // changes nothing.
    host::releaseInDestructor([this] { Cleanup(); });
}

void CSplitEngine::InitParams(const host::ASCab& params, const host::PDDoc& document, run::Job* job)
{
    // Without a caller's job the engine's own HostJob stands in, so mJob is never null after this
    // call.
    mJob = job;
    if (!mJob) {
        mHostJob.LetEventsThrough();
        mJob = &mHostJob;
    }
    mPlan.sourceDoc = document;
    // A null document returns before mInitialized is set, so BeginSplit later refuses with "Engine
    // not initialized".
    if (document.isNull())
        return;
    ORV_REQUIRE_HOST(host::Area::PDModel, 6, 0, "gPDModelVersion >=PDModelHFT_VERSION_6");
    mSourceViewDoc = host::docFromPDDoc(document);
    mPlan.numPages = host::pageCount(document);
    mPlan.options = SplitOptions::FromCabinet(params);

    const SplitOptions& options = mPlan.options;
    const host::ASPathName sourcePath = host::documentPath(document);
    const std::string baseFileName = options.useFileNameAsBase ? sourcePath.fileName() : options.baseFileName;
    mTargetFolderName = options.targetFolderName;
    // Saving beside the source replaces the chosen folder with the source's own; a source without
    // a path leaves it empty, and CheckTargetFolder refuses that.
    if (options.saveAsSource) {
        mTargetFolderName = sourcePath.isNull() ? std::string() : sourcePath.folder().path();
        // The trailing slash turns "/docs" into "/docs/", which the prefix test in
        // InsideTargetFolder depends on.
        if (!mTargetFolderName.empty() && mTargetFolderName.back() != '/')
            mTargetFolderName += '/';
    }
    // This is the one template from which BuildFragPathNames names every output.
    mTargetFileName = SplitFileNames::TargetFileName(mTargetFolderName, baseFileName);
    mInitialized = true;
}

bool CSplitEngine::Split()
{
    // The order matters: CalculateNumFrags sets mNumFrags, which AllocatePathArray needs, and
    // TransposePages fills the tables that page-range naming reads.
    return BeginSplit() && CalculateNumFrags() && SetupSplittingArrays() && TransposePages() && BuildFragPathNames() &&
           MakeOutputs();
}

bool CSplitEngine::BeginSplit()
{
    // The flags and the message are reset so that GetOutcome and FailureMessage describe this run
    // only.
    mCancel = false;
    mFailed = false;
    mFailureMessage.clear();
    if (!mJob)
        mJob = &mHostJob;
    if (!mInitialized) {
        ReportFailure("Engine not initialized");
        return false;
    }
    // The source view is redrawn only when it is open and has a page view.
    if (mSourceViewDoc && host::isDocOpen(mSourceViewDoc) && mSourceViewDoc->pageView()) {
        mSourceViewDoc->pageView()->invalidateRect(nullptr);
        mSourceViewDoc->pageView()->drawNow();
    }
    // The checks short-circuit, so only the first refusal is reported.
    return CheckTargetFolder() && CheckLimits();
}

bool CSplitEngine::CheckLimits()
{
    // More zeros than a file name can hold make no usable name.
    if (Options().zeroesCount > kMostZeroes) {
        // For example, a zeroesCount of 300 is refused, since 300 exceeds 255.
        ReportFailure("ZeroesCount " + std::to_string(Options().zeroesCount) + " is more zeros than a file name can hold (" +
                      std::to_string(kMostZeroes) + " at most).");
        return false;
    }
    return true;
}

bool CSplitEngine::CheckTargetFolder()
{
    // Page marks that hold full paths say themselves where each file goes.
    if (Options().splitOperation == SplitParams::kMethodPageMarks && Options().pageMarkContainsFullPath)
        return true;
    if (mTargetFolderName.empty()) {
        ReportFailure(Options().saveAsSource ? "The document has no folder of its own to hold the split files. Choose a "
                                      "destination folder."
                                    : "No destination folder was chosen for the split files.");
        return false;
    }
    // Cleaning the absolute path catches every spelling of the root: "/", "//" and "/tmp/.." all
    // become "/".
    const QFileInfo folder(QString::fromUtf8(mTargetFolderName.c_str()));
    if (QDir::cleanPath(folder.absoluteFilePath()) == "/") {
        ReportFailure("The split files cannot be written to the root folder. Choose another destination folder.");
        return false;
    }
    // isDir is false both for a missing path and for a path that names a file.
    if (!folder.isDir()) {
        ReportFailure("The destination folder does not exist: " + mTargetFolderName);
        return false;
    }
    return true;
}

CSplitEngine::Outcome CSplitEngine::GetOutcome() const
{
    // A cancel takes precedence, so a run that was cancelled and also failed reports Cancelled.
    if (mCancel)
        return Outcome::Cancelled;
    return mFailed ? Outcome::Failed : Outcome::Done;
}

void CSplitEngine::ReportFailure(const std::string& message)
{
    mFailed = true;
    // Only the first message becomes the run's failure message, but every message still reaches
    // the job.
    if (mFailureMessage.empty())
        mFailureMessage = message;
    mJob->Note(message);
}

// ---- Tables ---------------------------------------------------------------------

bool CSplitEngine::SetupSplittingArrays() { return InstantiatePagesIntoWhichArrays() && AllocatePathArray(); }

bool CSplitEngine::InstantiatePagesIntoWhichArrays()
{
    DestroyPagesIntoWhichArrays();
    // A negative page count fails here without a message of its own.
    if (mPlan.numPages < 0)
        return false;
    // Every page starts at -1, meaning no output and no position, until TransposePages assigns it.
    mPlan.pagesIntoWhichFrag.assign(static_cast<size_t>(mPlan.numPages), -1);
    mPlan.pageInFrag.assign(static_cast<size_t>(mPlan.numPages), -1);
    return true;
}

void CSplitEngine::DestroyPagesIntoWhichArrays()
{
    mPlan.pagesIntoWhichFrag = {};
    mPlan.pageInFrag = {};
}

bool CSplitEngine::AllocatePathArray()
{
    if (mNumFrags == 0) {
        ReportFailure("Number of frags not set");
        return false;
    }
    // A second allocation without DisposePathArray fails the run without a message.
    if (mPathArrayAllocated) {
        MarkFailed();
        return false;
    }
    // There is one null path per output, stored at the output number minus one.
    mPlan.pathNames.assign(static_cast<size_t>(mNumFrags), host::ASPathName());
    mPathArrayAllocated = true;
    return true;
}

void CSplitEngine::DisposePathArray()
{
    mPlan.pathNames = {};
    mPathArrayAllocated = false;
}

void CSplitEngine::ThisPageGoesIntoThisFrag(int page, int fragNum)
{
    // A page outside the table is ignored without notice, and the same holds for
    // ThisPageBecomesThisPageInFrag.
    if (page >= 0 && page < static_cast<int>(mPlan.pagesIntoWhichFrag.size()))
        mPlan.pagesIntoWhichFrag[static_cast<size_t>(page)] = fragNum;
}

void CSplitEngine::ThisPageBecomesThisPageInFrag(int page, int position)
{
    if (page >= 0 && page < static_cast<int>(mPlan.pageInFrag.size()))
        mPlan.pageInFrag[static_cast<size_t>(page)] = position;
}

void CSplitEngine::TakeFragSpansFromTables()
{
    mTableSpans.clear();
    // When the tables are empty but pages exist, the spans stay empty, and FragPageSpan then gives
    // pages 1 to 1 for every output.
    if (mPlan.pagesIntoWhichFrag.empty() && mPlan.numPages > 0)
        return;
    // There is one slot more than there are outputs, so 1-based output numbers index it directly;
    // each slot starts at {page count, 0} so that min and max can narrow it. With 10 pages and
    // output 2 holding pages 3 to 5, slot 2 ends as {3,5}, while an output with no pages keeps
    // {10,0}.
    mTableSpans.assign(static_cast<size_t>(std::max(mNumFrags, 0)) + 1, {mPlan.numPages, 0});
    for (int page = 0; page < static_cast<int>(mPlan.pagesIntoWhichFrag.size()); ++page) {
        const int fragNum = mPlan.pagesIntoWhichFrag[static_cast<size_t>(page)];
        // Unassigned pages (-1) and output numbers past the table are skipped.
        if (fragNum < 0 || fragNum >= static_cast<int>(mTableSpans.size()))
            continue;
        auto& [first, last] = mTableSpans[static_cast<size_t>(fragNum)];
        first = std::min(first, page);
        last = std::max(last, page);
    }
}

void CSplitEngine::SetPathNameForThisZBFragNum(const host::ASPathName& path, int zeroBasedFrag)
{
    if (zeroBasedFrag >= 0 && zeroBasedFrag < static_cast<int>(mPlan.pathNames.size()))
        mPlan.pathNames[static_cast<size_t>(zeroBasedFrag)] = path;
}

host::ASPathName CSplitEngine::GetPathNameForThisZBFragNum(int zeroBasedFrag)
{
    if (!mPathArrayAllocated) {
        ReportFailure("Cannot get path names without initializing array");
        return {};
    }
    // An index out of range gives a null path without failing the run.
    if (zeroBasedFrag < 0 || zeroBasedFrag >= static_cast<int>(mPlan.pathNames.size()))
        return {};
    return mPlan.pathNames[static_cast<size_t>(zeroBasedFrag)];
}

// ---- Naming ---------------------------------------------------------------------

SplitFileNames::Scheme CSplitEngine::NamingScheme() const
{
    return {Options().outputFilenameOptions, Options().firstFileNumber, Options().zeroesCount, mNumFrags};
}

void CSplitEngine::FragPageSpan(int fragNum, int& firstPage, int& lastPage) const
{
    // No spans: the tables were never filled.
    int first = 0;
    int last = 0;
    // With 10 pages, a span of {2,4} gives pages 3 to 5; a number outside non-empty spans gives 11
    // to 1; empty spans give 1 to 1.
    if (fragNum >= 0 && fragNum < static_cast<int>(mTableSpans.size()))
        std::tie(first, last) = mTableSpans[static_cast<size_t>(fragNum)];
    else if (!mTableSpans.empty())
        first = mPlan.numPages;
    firstPage = first + 1;
    lastPage = last + 1;
}

bool CSplitEngine::FormatFragmentPathname(host::ASPathName& path, int fragNum, const std::string& templateText)
{
    int firstPage = 0;
    int lastPage = 0;
    // Only page-range naming looks spans up; every other option passes 0 and 0.
    if (Options().outputFilenameOptions == SplitParams::kNamePageRange)
        FragPageSpan(fragNum, firstPage, lastPage);
    std::string name = SplitFileNames::FragmentFileName(templateText, NamingScheme(), fragNum, firstPage, lastPage);
    // The note quotes the name from just after its last '/'; for a name with no '/', rfind gives
    // npos, and npos plus one wraps to 0, so the whole name is quoted.
    if (SplitOutputFiles::FitFileName(name))
        Note("The name of output " + std::to_string(fragNum) +
             " is longer than a file name may be; it is saved as " +
             outputname::Quoted(name.substr(name.rfind('/') + 1)) + ".");
    try {
        path = host::pathFromText(name);
    } catch (const host::HostError&) {
        return false;
    }
    return !path.isNull();
}

bool CSplitEngine::BuildFragPathNames()
{
    // Every output is given the same template, the target file name, together with its own output
    // number.
    return NameFragmentsFrom([this](int, std::string& text) {
        text = mTargetFileName;
        return true;
    });
}

bool CSplitEngine::NameFragmentsFrom(const std::function<bool(int fragNum, std::string& text)>& templateOf)
{
    // The spans are taken from the tables once, before the loop, and only for page-range naming.
    if (Options().outputFilenameOptions == SplitParams::kNamePageRange)
        TakeFragSpansFromTables();
    for (int n = 1; n <= mNumFrags; ++n) {
        std::string text;
        if (!templateOf(n, text))
            return false;
        host::ASPathName path;
        if (!FormatFragmentPathname(path, n, text)) {
            ReportFailure("No file name can be made from \"" + text + "\".");
            return false;
        }
        // Names outside the folder are refused unless the variant says names are full paths.
        if (!NamesAreFullPaths() && !InsideTargetFolder(path)) {
            ReportFailure("The file name " + path.path() + " lies outside the destination folder " + mTargetFolderName +
                          "; nothing is written there.");
            return false;
        }
        SetPathNameForThisZBFragNum(path, n - 1);
    }
    // Names are made unique only after all of them are set, in output order, so the earlier output
    // keeps a contested name.
    ResolveFreePathNames();
    return true;
}

bool CSplitEngine::InsideTargetFolder(const host::ASPathName& path) const
{
    namespace fs = std::filesystem;
    // A plain name joined to the folder, as names are made, lies in it.
    const std::string& text = path.path();
    // This fast path accepts a plain name directly under the folder: for "/out/" and "/out/a.pdf",
    // the rest is "a.pdf", which has no '/'.
    if (!mTargetFolderName.empty() && mTargetFolderName.back() == '/' && text.size() > mTargetFolderName.size() &&
        text.compare(0, mTargetFolderName.size(), mTargetFolderName) == 0) {
        const std::string_view name = std::string_view(text).substr(mTargetFolderName.size());
        if (name.find('/') == std::string_view::npos && name != "." && name != "..")
            return true;
    }
    // Otherwise normalised absolute paths are compared: "/out/../x.pdf" relative to "/out" is
    // "../x.pdf" and is refused; the folder itself gives "." and is refused, and a path on another
    // root gives an empty result, also refused.
    const fs::path folder = fs::absolute(fs::path(mTargetFolderName)).lexically_normal();
    const fs::path file = fs::absolute(fs::path(path.path())).lexically_normal();
    const fs::path relative = file.lexically_relative(folder);
    return !relative.empty() && *relative.begin() != ".." && *relative.begin() != ".";
}

void CSplitEngine::ResolveFreePathNames()
{
    std::set<std::string> chosen;
    for (host::ASPathName& path : mPlan.pathNames) {
        // A candidate counts as taken if an earlier output in this run chose it or a file already
        // exists under it.
        const std::string name = SplitOutputFiles::FreeFileName(path.path(), [&](const std::string& candidate) {
            return chosen.count(candidate) > 0 || SplitOutputFiles::EntryExists(candidate);
        });
        chosen.insert(name);
        path = host::ASPathName(name);
    }
}

// ---- Working copy -------------------------------------------------------------------

bool CSplitEngine::CreateTempFile()
{
    // Every output is fixed against itself and the document is only read,
    // with navigation updated or not: a temporary copy of it would cost a
    // full save, a second document in memory and its removal, for nothing.
    mPlan.workingCopy = mPlan.sourceDoc;
    return !mPlan.workingCopy.isNull();
}

bool CSplitEngine::PrepareNavigationalElements()
{
    // This fails only when the source document was null.
    if (mPlan.workingCopy.isNull())
        return false;
    ProgMonSetTask("Preparing split file", false);
    try {
        if (const std::string note = host::layersNotKeptNote(mPlan.workingCopy); !note.empty())
            Note(note);
        if (Options().bookmarkState != SplitParams::kBookmarksRemoveAll) {
            mPlan.outline = std::make_unique<SplitOutline>(mPlan.workingCopy);
            if (host::outlineDeeperThanWalks(mPlan.workingCopy))
                Note(host::outlineDeeperThanWalksNote("carried into the split files"));
        }
        if (Options().updateNavigationalElements)
            mPlan.namedDests = std::make_unique<SplitNamedDestinations>(mPlan.sourceDoc);
    } catch (const host::HostError&) {
        // Outputs then go without what could not be read.
    }
    return true;
}

bool CSplitEngine::MakeOutputs()
{
    bool result = false;
    // Progress starts first so that the task texts of the working copy and the navigation reading
    // are shown.
    ProgMonStart();
    try {
        result = CreateTempFile();
        // Only this step gets its message here; a false from the later steps adds none at this
        // point.
        if (!result)
            ReportFailure("A working copy of the document could not be made.");
        result = result && PrepareNavigationalElements();
        result = result && Fragmentize();
    } catch (const std::exception& error) {
        ReportFailure(std::string("The split stopped: ") + host::exceptionMessage(error));
        result = false;
    }
    ProgMonStop();
    Cleanup();
    // A true result is not enough: a failure or cancel recorded while the outputs were made still
    // gives false.
    return result && GetOutcome() == Outcome::Done;
}

bool CSplitEngine::CreateAndSaveFragment(int pagesHint, int firstPage, int lastPage, const host::ASPathName& path,
                                         const markStructType* markRecord)
{
    CFragment fragment(mPlan, *this);
    const CFragment::DirectOutcome direct = fragment.SaveDirect(mCurrentFrag, firstPage, lastPage, path, markRecord);
    // A direct save that was made or that failed ends the output there; only NotDirect builds it
    // page by page.
    if (direct != CFragment::DirectOutcome::NotDirect)
        return FragmentEnded(direct == CFragment::DirectOutcome::Saved);
    bool made = fragment.Create(mCurrentFrag, pagesHint);
    // Each output page index is paired with its source page; for pages 4 to 6 the pairs are (0,4),
    // (1,5) and (2,6).
    for (int page = firstPage; made && page <= lastPage; ++page)
        made = fragment.AddThisPairToMapBackToOriginalPageNumArray(page - firstPage, page);
    // AddPage takes the 1-based first page and a count, here 5 and 3; each step runs only if the
    // one before it succeeded.
    made = made && fragment.AddPage(firstPage + 1, lastPage - firstPage + 1);
    made = made && fragment.UpdateNavigationalElements();
    if (made) {
        if (Options().updateTitle)
            fragment.SetDocTitleFromPath(path);
        fragment.RemoveNameMarks();
        fragment.SetDocInfo(markRecord);
        made = fragment.Save(path);
    }
    // The fragment is closed whether it was saved or not.
    fragment.Close();
    return FragmentEnded(made);
}

bool CSplitEngine::FragmentEnded(bool made)
{
    if (!made) {
        // The message was shown where the output failed; a cancel is no
        // failure.
        if (!DoCancel())
            MarkFailed();
        // The current output moves to the last one, so a loop that stops at mNumFrags goes no
        // further.
        mCurrentFrag = mNumFrags;
    }
    return made;
}

// Only the engine's handle is dropped, since the working copy is the source document itself.
void CSplitEngine::DeleteTempFile() { mPlan.workingCopy = {}; }

bool CSplitEngine::Cleanup()
{
    mPlan.outline.reset();
    mPlan.namedDests.reset();
    DeleteTempFile();
    DestroyPagesIntoWhichArrays();
    DisposePathArray();
    mTableSpans.clear();
    // With the count at zero, AllocatePathArray refuses until CalculateNumFrags runs again.
    mNumFrags = 0;
    return true;
}

// ---- Progress and cancel ---------------------------------------------------------------

void CSplitEngine::ProgMonStart()
{
    // When navigation is updated, one extra step is counted beyond the outputs.
    mJob->Begin(Options().updateNavigationalElements ? mNumFrags + 1 : mNumFrags);
    mProgMonRunning = true;
    mJob->Reach(0);
}

void CSplitEngine::ProgMonStop()
{
    // End is called only after Begin, so a second stop does nothing.
    if (mProgMonRunning)
        mJob->End();
    mProgMonRunning = false;
}

void CSplitEngine::ProgMonUpdate()
{
    if (!mProgMonRunning)
        return;
    std::string text = "Splitting...";
    if (Options().showProgressReport) {
        // A sample line reads "2 of 5 : Preparing split file : 40% pages"; without the progress
        // report the text stays "Splitting...".
        text = std::to_string(mCurrentFrag) + " of " + std::to_string(mNumFrags) + " : " + mTaskText;
        if (mSubDuration > 0) {
            // The percentage is computed in floating point and then truncated; 20 of 50 gives 40.
            const int percent = static_cast<int>(static_cast<float>(mSubCurrValue) / static_cast<float>(mSubDuration) * 100.0f);
            text += " : " + std::to_string(percent) + "% " + mSubTaskText;
        } else if (!mSubTaskText.empty()) {
            text += " : " + mSubTaskText;
        }
        // The line is cut to at most 1023 bytes.
        text = host::utf8Prefix(text, kProgressLineLimit);
    }
    mJob->SetText(text);
    mJob->Reach(mCurrentFrag);
}

void CSplitEngine::ProgMonSetTask(const std::string& text, bool isSubTask)
{
    if (isSubTask) {
        mSubTaskText = text;
    } else {
        // A new main task clears the sub-task text and counters, so the previous task's percentage
        // does not carry over.
        mTaskText = text;
        mSubTaskText.clear();
        mSubDuration = 0;
        mSubCurrValue = 0;
    }
    ProgMonUpdate();
}

void CSplitEngine::SetProgMonValue(int32_t value, bool isSubTask, int32_t& subValue)
{
    // The subValue reference decides whether the duration or the current value is set.
    if (isSubTask) {
        subValue = value;
        ProgMonUpdate();
    } else if (mProgMonRunning) {
        mJob->Reach(value);
    }
    // Every progress value polls for a cancel, whichever branch ran.
    CheckForCancel();
}

void CSplitEngine::ProgMonSetDuration(int32_t value, bool isSubTask)
{
    // The whole split's length is set when it begins.
    if (isSubTask)
        SetProgMonValue(value, isSubTask, mSubDuration);
    else
        CheckForCancel();
}

void CSplitEngine::ProgMonSetCurrValue(int32_t value, bool isSubTask)
{
    SetProgMonValue(value, isSubTask, mSubCurrValue);
}

bool CSplitEngine::CheckForCancel()
{
    // The job is asked only until a cancel is first seen; the flag then stays set until BeginSplit
    // clears it.
    if (!mCancel && mJob->CancelRequested()) {
        mCancel = true;
        // ProgMonUpdate does not poll for a cancel, so this call cannot recurse; SetText then
        // replaces the line it wrote.
        ProgMonSetTask("Cancelling... please wait", false);
        if (mProgMonRunning)
            mJob->SetText("Canceling...");
    }
    return mCancel;
}
