#include "SM/Commands/MergeBatchEntry.h"

#include <QString>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>

#include "SM/Engine/Merge/CControlFileMerge.h"
#include "SM/Engine/Merge/CListMerge.h"
#include "SM/Engine/Merge/CMergeFile.h"
#include "SM/Engine/Merge/DirectListMerge.h"
#include "SM/Engine/Merge/HostMergeProgress.h"
#include "SM/Engine/Merge/MergeDocuments.h"
#include "SM/Engine/Merge/MergeMessages.h"
#include "SM/Engine/Merge/MergeReports.h"

namespace MergeBatchEntry {
namespace {

// The words of the predefined page sets, by merge mode.
struct PageSetWord {
    const char* word;
    int mode;
};
constexpr PageSetWord kPageSetWords[] = {
    {"", CMergeFile::kAllPages},       {"all", CMergeFile::kAllPages},    {"even", CMergeFile::kEvenPages},
    {"odd", CMergeFile::kOddPages},    {"first", CMergeFile::kFirstPage}, {"last", CMergeFile::kLastPage},
};

void ChoosePages(CMergeFile& entry, const std::string& pages)
{
    const QString word = QString::fromStdString(pages).trimmed();
    for (const auto& known : kPageSetWords) {
        if (word.compare(QLatin1String(known.word), Qt::CaseInsensitive) == 0) {
            entry.SetMergeMode(known.mode);
            return;
        }
    }
    entry.SetMergeMode(CMergeFile::kPageText);
    entry.SetPages(pages.c_str());
}

bool SameFile(const std::string& a, const std::string& b)
{
    std::error_code error;
    return std::filesystem::equivalent(a, b, error);
}

host::FileResult Failed(const std::string& file, const std::string& reason)
{
    host::FileResult result;
    result.file = file;
    result.outcome = host::FileOutcome::Failed;
    result.reason = reason;
    return result;
}

// Why the merge may not write at `output`; empty when it may. The output
// named on the command line replaces an earlier PDF there, never a folder,
// a device, a missing folder's entry or a file that is not a PDF.
std::string OutputRefusal(const std::string& output, bool& replaces)
{
    const host::OutputCheck check = host::checkOutput(output, host::ExistingOutput::ReplacePdf);
    replaces = check.taken;
    return check.refusal.empty() ? std::string() : "cannot save: " + check.refusal;
}

// The host's progress, with each input's permissions asked as the merge
// opens it: a file that cannot be opened or merged stops the merge quietly.
// What the merge tells is held back until the caller knows that no input is
// refused: a refused file is reported before anything else, as when every
// input is checked before the merge.
class CheckingMergeProgress : public HostMergeProgress {
public:
    host::PDDoc OpenInputOrTell(const std::string& path, std::string* said) override
    {
        if (said)
            said->clear();
        host::PDDoc doc;
        try {
            doc = MergeDocuments::OpenInput(host::ASPathName(path));
            if (MergeDocuments::MayBeMerged(doc))
                return doc;
        } catch (const host::HostError&) {
        }
        MergeDocuments::CloseQuietly(doc);
        mRefused = true;
        return {};
    }
    void Tell(const std::string& message) override
    {
        mHeldBack.push_back([this, message] { HostMergeProgress::Tell(message); });
    }
    void TellFailed(const std::string& details) override
    {
        mHeldBack.push_back([this, details] { HostMergeProgress::TellFailed(details); });
    }

    bool Refused() const { return mRefused; }
    // Tells what was held back, in order.
    void TellHeldBack()
    {
        for (const auto& tell : mHeldBack)
            tell();
        mHeldBack.clear();
    }

private:
    bool mRefused = false;
    std::vector<std::function<void()>> mHeldBack;
};

// The inputs that cannot be opened or merged, in order.
std::vector<std::string> RefusedInputs(const std::vector<BatchFunctionTable::MergeInput>& inputs)
{
    std::vector<std::string> refused;
    for (const auto& input : inputs) {
        CMergeFile entry;
        if (!entry.Initialize(host::ASPathName(input.path), false))
            refused.push_back(input.path);
    }
    return refused;
}

} // namespace

host::FileResult MergeFiles(const std::vector<BatchFunctionTable::MergeInput>& inputs, const std::string& output)
{
    if (inputs.empty())
        return Failed(output, "no input file");
    bool replaces = false;
    const std::string refusal = OutputRefusal(output, replaces);
    if (!refusal.empty())
        return Failed(output, refusal);
    std::vector<std::unique_ptr<CMergeFile>> entries;
    for (const auto& input : inputs) {
        if (!host::fileExists(host::ASPathName(input.path)))
            return Failed(output, MergeReports::NoteAboutFile(MergeMessages::kFileDoesNotExist, input.path));
        if (SameFile(input.path, output))
            return Failed(output, "it is one of the files being merged; not writing over it");
        auto entry = std::make_unique<CMergeFile>();
        // The merge opens each file once: it asks the permissions as it
        // opens it, and counts the pages as it inserts them.
        entry->InitializeUnopened(host::ASPathName(input.path));
        ChoosePages(*entry, input.pages);
        entries.push_back(std::move(entry));
    }

    std::vector<CMergeFile*> list;
    for (auto& entry : entries)
        list.push_back(entry.get());
    ListMergeOutcome outcome;
    bool mergeAgain = false;
    DirectListMerge::Outcome direct = DirectListMerge::Outcome::NotDirect;
    {
        CheckingMergeProgress progress;
        // A plain merge into a new file is written straight into it; what
        // it cannot do takes the general way, as if it had not run.
        if (!replaces)
            direct = DirectListMerge::Merge(list, output, progress);
        if (direct == DirectListMerge::Outcome::NotDirect) {
            outcome = CListMerge::Merge(list, progress);
            // A merge that ended early may not have seen every input.
            if (progress.Refused() || outcome.stopped || outcome.cancelled) {
                const std::vector<std::string> refused = RefusedInputs(inputs);
                if (!refused.empty()) {
                    MergeDocuments::CloseQuietly(outcome.document);
                    MergeReports::Note(MergeMessages::kEncryptedFiles + std::string("\n")
                                       + MergeReports::JoinLines(refused));
                    return Failed(output, "these files cannot be merged: " + MergeReports::JoinLines(refused));
                }
                // A file refused a moment ago and accepted now (changed since)
                // is merged as usual.
                mergeAgain = progress.Refused();
            }
            if (!mergeAgain)
                progress.TellHeldBack();
        }
    }
    if (direct != DirectListMerge::Outcome::NotDirect) {
        host::FileResult result;
        result.file = output;
        if (direct == DirectListMerge::Outcome::Cancelled) {
            result.outcome = host::FileOutcome::Cancelled;
            return result;
        }
        // Only now is the merge done.
        MergeReports::Note(MergeMessages::kMergeSucceeded);
        result.changed = true;
        result.savedTo = output;
        return result;
    }
    if (mergeAgain) {
        HostMergeProgress progress;
        outcome = CListMerge::Merge(list, progress);
    }
    if (outcome.stopped)
        return Failed(output, outcome.stopReason);
    if (outcome.document.isNull())
        return Failed(output, MergeMessages::kMergeFailed);
    host::FileResult result;
    result.file = output;
    if (outcome.cancelled) {
        MergeDocuments::CloseQuietly(outcome.document);
        result.outcome = host::FileOutcome::Cancelled;
        return result;
    }
    try {
        host::saveDocument(outcome.document, host::ASPathName(output), host::saveflags::Full);
    } catch (const host::HostError& error) {
        MergeDocuments::CloseQuietly(outcome.document);
        return Failed(output, std::string("cannot save: ") + error.what());
    }
    MergeDocuments::CloseQuietly(outcome.document);
    // Only now is the merge done.
    CListMerge::SayHowItEnded(outcome);
    result.changed = true;
    result.savedTo = output;
    result.replaced = replaces;
    if (!outcome.inputsWithMissingPages.empty()) {
        result.outcome = host::FileOutcome::Failed;
        result.reason = std::string(MergeMessages::kWrittenIncomplete) + "pages of "
                        + MergeReports::JoinLines(outcome.inputsWithMissingPages) + " could not be inserted";
    }
    return result;
}

std::vector<host::FileResult> MergeControlFile(const std::string& controlFile)
{
    if (!host::fileExists(host::ASPathName(controlFile)))
        return {Failed(controlFile, MergeReports::NoteAboutFile(MergeMessages::kFileDoesNotExist, controlFile))};
    const ControlFileCounts counts = CControlFileMerge::CountLines(controlFile);
    ControlFileOutcome outcome;
    {
        HostMergeProgress progress;
        outcome = CControlFileMerge::Merge(controlFile, counts.inputs, progress);
    }
    if (!outcome.ran)
        return {Failed(controlFile, "the control file names no input file")};
    if (outcome.outputs.empty())
        return {Failed(controlFile, MergeMessages::kMergeFailed)};
    return outcome.outputs;
}

} // namespace MergeBatchEntry
