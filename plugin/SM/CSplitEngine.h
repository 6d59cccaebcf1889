// The driver of one split. The batch command's work procedure makes the
// variant of the chosen method, hands it the parameters, the document and
// the command (InitParams) and runs Split. The base keeps what the variants
// share: the options, the working copy the pages come from, the tables of
// which source page goes into which output, the output file names, progress
// and cancel.
//
// A variant supplies how many outputs there are (CalculateNumFrags), which
// pages go where (TransposePages) and the loop that makes them
// (Fragmentize). Output numbers are 1-based (ZB: 0-based); source pages are
// 0-based here.
//
// Unlike a bare success flag, the engine keeps how the run ended: an output
// that failed, or a cancel, is never reported as done (Outcome).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "SM/SplitFileNames.h"
#include "SM/SplitNamedDestinations.h"
#include "SM/SplitOutline.h"
#include "SM/SplitPageMarkRecord.h"
#include "host/batch.h"
#include "host/cabinet.h"
#include "host/files.h"
#include "host/pd.h"
#include "host/view_progress.h"

class CFragment;

class CSplitEngine {
public:
    enum class Outcome { Done, Failed, Cancelled };

    CSplitEngine();
    virtual ~CSplitEngine();
    CSplitEngine(const CSplitEngine&) = delete;
    CSplitEngine& operator=(const CSplitEngine&) = delete;

    // Reads every option from a copy of `params`. With a null document the
    // engine stays uninitialised.
    void InitParams(const host::ASCab& params, const host::PDDoc& document, host::AVCommand command);

    // The whole split: the checks before it (BeginSplit), then
    // CalculateNumFrags, the tables, TransposePages, the names and the
    // outputs (MakeOutputs); the first step that fails ends it.
    virtual bool Split();
    virtual bool CalculateNumFrags() = 0;
    virtual bool BuildFragPathNames();
    virtual bool TransposePages() = 0;
    // Releases the working copy, the outline and names read, the tables and
    // the path names; a second call does nothing.
    virtual bool Cleanup();
    virtual bool Fragmentize() = 0;

    // How the last Split ended, and the message of a failure (what the user
    // was told), for the command's status and report.
    Outcome GetOutcome() const;
    const std::string& FailureMessage() const { return mFailureMessage; }
    // The files the last Split wrote, in the order written.
    const std::vector<std::string>& SavedFiles() const { return mSavedFiles; }
    void NoteSavedFile(const std::string& path) { mSavedFiles.push_back(path); }

    // ---- Tables ------------------------------------------------------------
    bool SetupSplittingArrays();
    bool InstantiatePagesIntoWhichArrays();
    void DestroyPagesIntoWhichArrays();
    bool AllocatePathArray();
    void DisposePathArray();
    void ThisPageGoesIntoThisFrag(int page, int fragNum);
    void ThisPageBecomesThisPageInFrag(int page, int position);
    void SetPathNameForThisZBFragNum(const host::ASPathName& path, int zeroBasedFrag);
    host::ASPathName GetPathNameForThisZBFragNum(int zeroBasedFrag);

    // ---- Naming ------------------------------------------------------------
    bool FormatFragmentPathname(host::ASPathName& path, int fragNum, const std::string& templateText);
    const std::string& GetTargetFileName() const { return mTargetFileName; }

    // ---- Working copy ------------------------------------------------------
    // The document the pages are taken from: the document being split
    // itself, which the split only reads.
    bool CreateTempFile();
    // Reads once what every output's navigation is fixed from: the working
    // copy's outline (unless bookmarks are removed) and, when navigation is
    // updated, the source's named destinations. Each output is then fixed
    // against itself (CFragment::UpdateNavigationalElements); the working
    // copy is never changed.
    bool PrepareNavigationalElements();
    void DeleteTempFile();
    const SplitOutline* Outline() const { return mOutline.get(); }
    const SplitNamedDestinations* NamedDestinations() const { return mNamedDests.get(); }

    // One output of pages firstPage to lastPage (0-based) under `path`, with
    // the information of a page mark when one is given: made, fixed, saved
    // and closed. False when it was not saved; the caller's loop then ends.
    bool CreateAndSaveFragment(int pagesHint, int firstPage, int lastPage, const host::ASPathName& path,
                               const markStructType* markRecord);

    // ---- Progress and cancel -------------------------------------------------
    void ProgMonStart();
    void ProgMonStop();
    void ProgMonUpdate();
    void ProgMonSetTask(const std::string& text, bool isSubTask);
    void ProgMonSetDuration(int32_t value, bool isSubTask);
    void ProgMonSetCurrValue(int32_t value, bool isSubTask);
    // Polls the host's cancel procedure (after processing pending Qt events)
    // and answers the cancel flag.
    bool CheckForCancel();
    bool DoCancel() const { return mCancel; }

    // A note alert that also becomes the failure of the run.
    void ReportFailure(const std::string& message);

    // ---- State read by the variants and the outputs ----------------------------
    bool mInitialized = false;
    std::unique_ptr<host::ASCab> mParams;
    host::AVCommand mCommand = nullptr;
    int32_t mSplitOperation = -1;
    host::PDDoc mSourceDoc;
    host::AVDoc* mSourceViewDoc = nullptr;
    host::CosDoc mSourceCosDoc;
    int mNumPages = 0;
    bool mPageMarkContainsFullPath = false;
    std::string mPageRange;
    int32_t mBookmarkLowerLevel = 0;
    int32_t mBookmarkUpperLevel = 0;
    int32_t mPagesPerFile = 0;
    bool mFastWebView = true;
    bool mUpdateNavigationalElements = false;
    bool mUpdateTitle = false;
    bool mShowProgressReport = false;
    bool mPageByPageCopy = false;
    int32_t mBookmarkState = -1;
    bool mUseFileNameAsBase = false;
    std::string mBaseFileName;
    // Always ends in "/" once read (a folder given without it names the
    // same folder).
    std::string mTargetFolderName;
    std::string mTargetFileName;
    bool mSaveAsSource = false;
    int32_t mOutputFilenameOptions = -1;
    int32_t mFirstFileNumber = 1;
    int32_t mZeroesCount = 0;
    int mNumFrags = 0;
    std::vector<int> mPagesIntoWhichFrag;
    std::vector<int> mPageInFrag;
    int mPagesInCurrentFrag = 0;
    bool mCancel = false;
    int mCurrentFrag = 1;
    host::PDDoc mTempDoc;

protected:
    // Clears the outcome of an earlier run and refuses an engine that was
    // not initialised or a target folder that cannot be used.
    bool BeginSplit();
    // What follows a successful set-up in every variant: the progress
    // monitor, the working copy, the navigation read once, Fragmentize, and
    // the clean-up, whatever happened. True when every output was made.
    bool MakeOutputs();
    // Names every output from the template text `templateOf` gives it
    // (false: the naming fails, told by `templateOf`), then makes the
    // names unique, in output order, among themselves and against files
    // already in their folders ("name(2).pdf").
    bool NameFragmentsFrom(const std::function<bool(int fragNum, std::string& text)>& templateOf);
    // Refuses, with a message, a split that would write outside a usable
    // folder: no folder at all, the file-system root, or a source without a
    // folder when the outputs go beside it.
    bool CheckTargetFolder();
    // The first and last 1-based source page of output n, for naming option
    // 1 (the spans are taken from the page tables once, by
    // NameFragmentsFrom). A variant that knows better than the page tables
    // overrides it.
    virtual void FragPageSpan(int fragNum, int& firstPage, int& lastPage) const;
    // Marks the run failed without a message of its own (one was shown).
    void MarkFailed() { mFailed = true; }

private:
    void ResolveFreePathNames();
    // Every output's lowest and highest source page from the page tables,
    // in one pass; an output with no page gets mNumPages and 0.
    void TakeFragSpansFromTables();
    void SetProgMonValue(int32_t value, bool isSubTask, int32_t& subValue,
                         void (*setOnMonitor)(int32_t value, void* clientData));
    SplitFileNames::Scheme NamingScheme() const;

    std::vector<host::ASPathName> mPathNames;
    bool mPathArrayAllocated = false;
    host::ASProgressMonitor mProgMon = nullptr;
    void* mProgMonData = nullptr;
    bool mProgMonRunning = false;
    std::string mTaskText;
    std::string mSubTaskText;
    int32_t mSubDuration = 0;
    int32_t mSubCurrValue = 0;
    bool mFailed = false;
    std::string mFailureMessage;
    std::vector<std::string> mSavedFiles;
    std::vector<std::pair<int, int>> mTableSpans;
    std::unique_ptr<SplitOutline> mOutline;
    std::unique_ptr<SplitNamedDestinations> mNamedDests;
};
