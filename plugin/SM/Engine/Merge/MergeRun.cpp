#include "SM/Engine/Merge/MergeRun.h"

#include <filesystem>
#include <functional>
#include <utility>

#include "Libraries/Corvale/Run/Job.h"
#include "SM/Engine/Merge/CListMerge.h"
#include "SM/Engine/Merge/CMergeFile.h"
#include "SM/Engine/Merge/DirectListMerge.h"
#include "SM/Engine/Merge/MergeDocuments.h"
#include "SM/Engine/Merge/MergeMessages.h"
#include "SM/Engine/Merge/MergeReports.h"
#include "host/batch_sequence.h"
#include "host/files.h"

namespace merge {
namespace {

bool SameFile(const std::string& a, const std::string& b)
{
    std::error_code error;
    return std::filesystem::equivalent(a, b, error);
}

// The job of the run with its notes and failure held back until the run
// knows that no input is refused: a refused file is reported before
// anything else, as when every input is checked before the merge.
class HeldBackJob : public run::Job {
public:
    explicit HeldBackJob(run::Job& job) : mJob(job) {}

    void Begin(long steps, const std::string& text) override { mJob.Begin(steps, text); }
    void Advance(long steps) override { mJob.Advance(steps); }
    void Reach(long value) override { mJob.Reach(value); }
    void SetText(const std::string& text) override { mJob.SetText(text); }
    void End() override { mJob.End(); }
    bool CancelRequested() override { return mJob.CancelRequested(); }
    bool Ask(const std::string& question, bool otherwise) override { return mJob.Ask(question, otherwise); }
    void Note(const std::string& message) override
    {
        mHeldBack.push_back([this, message] { mJob.Note(message); });
    }
    void Fail(const std::string& message) override
    {
        mHeldBack.push_back([this, message] { mJob.Fail(message); });
    }

    // Tells what was held back, in order.
    void Tell()
    {
        for (const auto& tell : mHeldBack)
            tell();
        mHeldBack.clear();
    }

private:
    run::Job& mJob;
    std::vector<std::function<void()>> mHeldBack;
};

// The inputs that cannot be opened or merged, in order.
std::vector<MergeReports::RefusedFile> RefusedInputs(const std::vector<CMergeFile*>& entries)
{
    std::vector<MergeReports::RefusedFile> refused;
    for (const CMergeFile* entry : entries) {
        const std::string path = entry->GetASPathName().path();
        CMergeFile check;
        if (!check.Initialize(host::ASPathName(path), false))
            refused.push_back({path, check.WhyRefused()});
    }
    return refused;
}

ListResult Failed(const std::string& why)
{
    ListResult failed;
    failed.result = run::Result::Failure(why);
    return failed;
}

// Why nothing may be merged into `output`; empty when the merge may go on.
// The output replaces an earlier PDF, never a folder, a device, a missing
// folder's entry, a file that is not a PDF, nor an input.
std::string OutputRefusal(const ListMergeOptions& options, bool& replaces)
{
    const host::OutputCheck check = host::checkOutput(options.output, host::ExistingOutput::ReplacePdf);
    replaces = check.taken;
    if (!check.refusal.empty())
        return "cannot save: " + check.refusal;
    for (const CMergeFile* entry : options.entries)
        if (SameFile(entry->GetASPathName().path(), options.output))
            return "it is one of the files being merged; not writing over it";
    return {};
}

// A missing input, said as the merge says it; empty when all are there.
std::string MissingInput(const ListMergeOptions& options, run::Job& job)
{
    for (const CMergeFile* entry : options.entries) {
        const std::string path = entry->GetASPathName().path();
        if (!host::fileExists(host::ASPathName(path)))
            return MergeReports::NoteAboutFile(job, MergeMessages::kFileDoesNotExist, path);
    }
    return {};
}

// What a merge that made its document does with it: saves it to the output
// or hands it over, and says how it ended.
ListResult Finish(const ListMergeOptions& options, ::ListMergeOutcome merged, bool replaces, run::Job& job)
{
    ListResult finished;
    finished.inputsWithMissingPages = merged.inputsWithMissingPages;
    const std::string howItEnded = CListMerge::HowItEnded(merged);
    if (!options.output.empty()) {
        if (merged.cancelled) {
            MergeDocuments::CloseQuietly(merged.document);
            finished.result = run::Result::Cancel();
            return finished;
        }
        try {
            // A stop that comes while it is written leaves the output (and
            // an earlier file there) as it was.
            host::saveDocument(merged.document, host::ASPathName(options.output),
                               host::saveflags::Full | host::saveflags::AbandonedOnStop);
        } catch (const host::HostError& error) {
            MergeDocuments::CloseQuietly(merged.document);
            if (error.code() == host::errors::ViewCancelled) {
                finished.result = run::Result::Cancel();
                return finished;
            }
            return Failed(std::string("cannot save: ") + error.what());
        }
        MergeDocuments::CloseQuietly(merged.document);
        finished.result.outputs.push_back(options.output);
        finished.replaced = replaces;
    } else {
        // A cancelled merge in the window offers what it has merged.
        finished.document = merged.document;
        if (merged.cancelled)
            finished.result.outcome = run::Outcome::Cancelled;
    }
    // Only now is the merge done.
    job.Note(howItEnded);
    finished.result.messages.push_back(howItEnded);
    return finished;
}

} // namespace

ListResult RunListMerge(const ListMergeOptions& options, run::Job& job)
{
    if (options.entries.empty()) {
        if (options.output.empty()) {
            ListResult nothing;
            nothing.result.outcome = run::Outcome::NothingDone;
            return nothing;
        }
        return Failed("no input file");
    }
    bool replaces = false;
    if (!options.output.empty()) {
        const std::string refusal = OutputRefusal(options, replaces);
        if (!refusal.empty())
            return Failed(refusal);
    }
    if (!options.entriesAccepted) {
        const std::string missing = MissingInput(options, job);
        if (!missing.empty())
            return Failed(missing);
    }

    // A plain merge into a new file is written straight into it; what it
    // cannot do takes the general way, as if it had not run.
    if (!options.output.empty() && !replaces) {
        int linksLeftOut = 0;
        std::vector<std::string> inputNotes;
        const DirectListMerge::Outcome direct =
            DirectListMerge::Merge(options.entries, options.output, job, &linksLeftOut, &inputNotes);
        if (direct == DirectListMerge::Outcome::Cancelled)
            return {run::Result::Cancel(), {}, false, false, {}};
        if (direct == DirectListMerge::Outcome::Written) {
            ListResult written;
            const std::string merged = MergeReports::WithInputNotes(
                MergeReports::WithLinksLeftOut(MergeMessages::kMergeSucceeded, linksLeftOut), inputNotes);
            job.Note(merged);
            written.result.messages.push_back(merged);
            written.result.outputs.push_back(options.output);
            return written;
        }
    }

    ::ListMergeOutcome merged;
    if (options.entriesAccepted) {
        merged = CListMerge::Merge(options.entries, job);
    } else {
        HeldBackJob heldBack(job);
        merged = CListMerge::Merge(options.entries, heldBack, ListInputs::AskedOnOpening);
        bool mergeAgain = false;
        // A merge that ended early may not have seen every input.
        if (merged.refused || merged.stopped || merged.cancelled) {
            const std::vector<MergeReports::RefusedFile> refused = RefusedInputs(options.entries);
            if (!refused.empty()) {
                MergeDocuments::CloseQuietly(merged.document);
                std::vector<std::string> lines;
                for (const MergeReports::RefusedFile& file : refused)
                    lines.push_back(MergeReports::RefusedFileLine(file));
                job.Note(MergeReports::RefusedFilesHeadline(refused) + "\n" + MergeReports::JoinLines(lines));
                return Failed("these files cannot be merged: " + MergeReports::JoinLines(lines));
            }
            // A file refused a moment ago and accepted now (changed since) is
            // merged as usual.
            mergeAgain = merged.refused;
        }
        if (mergeAgain)
            merged = CListMerge::Merge(options.entries, job);
        else
            heldBack.Tell();
    }
    if (merged.stopped) {
        ListResult stopped = Failed(merged.stopReason);
        stopped.stopped = true;
        return stopped;
    }
    if (merged.document.isNull())
        return Failed(MergeMessages::kMergeFailed);
    return Finish(options, std::move(merged), replaces, job);
}

ControlFileResult RunControlFileMerge(const ControlFileOptions& options, run::Job& job)
{
    ControlFileResult ended;
    if (const std::string refusal = CControlFileMerge::Refusal(options.controlFile); !refusal.empty()) {
        ended.result = run::Result::Failure(MergeReports::FailureText(refusal));
        return ended;
    }
    int inputCount = options.inputCount;
    if (inputCount < 0) {
        if (!host::fileExists(host::ASPathName(options.controlFile))) {
            ended.result = run::Result::Failure(
                MergeReports::NoteAboutFile(job, MergeMessages::kFileDoesNotExist, options.controlFile));
            return ended;
        }
        inputCount = CControlFileMerge::CountLines(options.controlFile).inputs;
    }
    ended.files = CControlFileMerge::Merge(options.controlFile, inputCount, job);
    const ControlFileOutcome& files = ended.files;
    if (!files.ran) {
        ended.result.outcome = run::Outcome::NothingDone;
        ended.result.messages.push_back("the control file names no input file");
        return ended;
    }
    if (files.outputs.empty()) {
        ended.result = files.cancelled ? run::Result::Cancel() : run::Result::Failure(MergeMessages::kMergeFailed);
        return ended;
    }
    bool allDone = true;
    bool cancelled = files.cancelled;
    for (const host::FileResult& output : files.outputs) {
        allDone = allDone && output.outcome == host::FileOutcome::Done;
        cancelled = cancelled || output.outcome == host::FileOutcome::Cancelled;
        if (!output.savedTo.empty())
            ended.result.outputs.push_back(output.savedTo);
    }
    ended.result.messages = CControlFileMerge::DescribeOutputs(files.outputs);
    if (cancelled)
        ended.result.outcome = run::Outcome::Cancelled;
    else if (ended.result.outputs.empty())
        ended.result.outcome = run::Outcome::Failed;
    else if (!allDone)
        ended.result.outcome = run::Outcome::Done;
    return ended;
}

} // namespace merge
