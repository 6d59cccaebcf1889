// The driver of one split. The split's run (SplitRun.h) makes the variant
// of the chosen method, hands it the parameters, the document and the job
// (InitParams) and runs Split.
//
// InitParams reads the options once from the cabinet into a value
// (SplitOptions) that nothing changes afterwards. The base keeps what the
// variants share in one plan (SplitPlan): the options, the document the
// pages come from, the tables of which source page goes into which output
// and the output file names. Each output (CFragment) reads that plan and
// reports through the engine's job (SplitJob, a run::Job: progress,
// cancel, notes, failure); it never sees the engine itself. The engine
// tells its caller's job, and the user learns nothing but through it.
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

#include "SM/Engine/Split/SplitFileNames.h"
#include "SM/Engine/Split/SplitJob.h"
#include "SM/Engine/Split/SplitOptions.h"
#include "SM/Engine/Split/SplitPageMarkRecord.h"
#include "SM/Engine/Split/SplitPlan.h"
#include "host/batch.h"
#include "host/cabinet.h"
#include "host/files.h"
#include "host/pd.h"
#include "Libraries/Corvale/Run/HostJob.h"
#include "host/text.h"

class CSplitEngine : public SplitJob {
public:
    enum class Outcome { Done, Failed, Cancelled };

    CSplitEngine();
    virtual ~CSplitEngine();
    CSplitEngine(const CSplitEngine&) = delete;
    CSplitEngine& operator=(const CSplitEngine&) = delete;

    // Reads every option from `params`, once. With a null document the
    // engine stays uninitialised. The engine reports to `job`; without one,
    // to the host (run::HostJob, letting events through).
    void InitParams(const host::ASCab& params, const host::PDDoc& document, run::Job* job = nullptr);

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
    const SplitOptions& Options() const { return mPlan.options; }
    // The files the last Split wrote, in the order written.
    const std::vector<std::string>& SavedFiles() const { return mSavedFiles; }
    void NoteSavedFile(const std::string& path) override { mSavedFiles.push_back(path); }

    // The job the engine reports to, as a run::Job.
    void Begin(long steps, const std::string& text = {}) override { mJob->Begin(steps, text); }
    void Advance(long steps = 1) override { mJob->Advance(steps); }
    void Reach(long value) override { mJob->Reach(value); }
    void SetText(const std::string& text) override { mJob->SetText(text); }
    void End() override { mJob->End(); }
    void Note(const std::string& message) override { mJob->Note(message); }
    bool Ask(const std::string& question, bool otherwise) override { return mJob->Ask(question, otherwise); }

protected:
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
    const SplitOutline* Outline() const { return mPlan.outline.get(); }
    const SplitNamedDestinations* NamedDestinations() const { return mPlan.namedDests.get(); }

    // One output of pages firstPage to lastPage (0-based) under `path`, with
    // the information of a page mark when one is given: made, fixed, saved
    // and closed. False when it was not saved; the caller's loop then ends.
    bool CreateAndSaveFragment(int pagesHint, int firstPage, int lastPage, const host::ASPathName& path,
                               const markStructType* markRecord);
    // What follows an output, made or not: a failure that was no cancel
    // fails the run and ends the loop. Answers `made`.
    bool FragmentEnded(bool made);

    // ---- Progress and cancel -------------------------------------------------
    void ProgMonStart();
    void ProgMonStop();
    void ProgMonUpdate();
    void ProgMonSetTask(const std::string& text, bool isSubTask) override;
    void ProgMonSetDuration(int32_t value, bool isSubTask) override;
    void ProgMonSetCurrValue(int32_t value, bool isSubTask) override;
    // Polls the job's cancel and answers the cancel flag.
    bool CheckForCancel() override;
    bool DoCancel() const override { return mCancel; }

    // The job's note that also becomes the failure of the run.
    void ReportFailure(const std::string& message) override;

    // What the variants and the outputs read. The options are set once by
    // InitParams; the tables and names are filled by the split.
    SplitPlan mPlan;
    run::Job* mJob = nullptr;
    host::AVDoc* mSourceViewDoc = nullptr;
    // Where the outputs go and the name they are made from, once the
    // source's own folder and name are applied.
    std::string mTargetFolderName;
    std::string mTargetFileName;
    int mNumFrags = 0;
    int mCurrentFrag = 1;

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
    // Whether output names may lie outside the target folder: only where
    // the user gives whole paths (page marks holding full paths).
    virtual bool NamesAreFullPaths() const { return false; }
    // Refuses, with a message, parameters whose values no document can
    // need and that would make names or tables without bound.
    bool CheckLimits();
    static constexpr int kMostZeroes = 255;
    // Marks the run failed without a message of its own (one was shown).
    void MarkFailed() { mFailed = true; }

private:
    void ResolveFreePathNames();
    bool InsideTargetFolder(const host::ASPathName& path) const;
    // Every output's lowest and highest source page from the page tables,
    // in one pass; an output with no page gets the page count and 0.
    void TakeFragSpansFromTables();
    void SetProgMonValue(int32_t value, bool isSubTask, int32_t& subValue);
    SplitFileNames::Scheme NamingScheme() const;

    bool mInitialized = false;
    bool mCancel = false;
    bool mPathArrayAllocated = false;
    run::HostJob mHostJob;
    bool mProgMonRunning = false;
    std::string mTaskText;
    std::string mSubTaskText;
    int32_t mSubDuration = 0;
    int32_t mSubCurrValue = 0;
    bool mFailed = false;
    std::string mFailureMessage;
    std::vector<std::string> mSavedFiles;
    std::vector<std::pair<int, int>> mTableSpans;
};
