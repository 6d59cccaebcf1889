#include "SM/Commands/MergeBatchEntry.h"

#include <QString>
#include <memory>
#include <new>

#include "SM/Engine/Merge/CMergeFile.h"
#include "SM/Engine/Merge/MergeHostJob.h"
#include "SM/Engine/Merge/MergeMessages.h"
#include "SM/Engine/Merge/MergeReports.h"
#include "SM/Engine/Merge/MergeRun.h"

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

host::FileResult Failed(const std::string& file, const std::string& reason)
{
    host::FileResult result;
    result.file = file;
    result.outcome = host::FileOutcome::Failed;
    result.reason = reason;
    return result;
}

} // namespace

host::FileResult MergeFiles(const std::vector<BatchFunctionTable::MergeInput>& inputs, const std::string& output)
{
    std::vector<std::unique_ptr<CMergeFile>> entries;
    merge::ListMergeOptions options;
    options.output = output;
    // The merge opens each file once: it asks the permissions as it opens
    // it, and counts the pages as it inserts them.
    options.entriesAccepted = false;
    for (const auto& input : inputs) {
        entries.push_back(std::make_unique<CMergeFile>());
        entries.back()->InitializeUnopened(host::ASPathName(input.path));
        ChoosePages(*entries.back(), input.pages);
        options.entries.push_back(entries.back().get());
    }
    MergeHostJob job;
    const unsigned runOutsBefore = host::memoryRunOuts();
    const merge::ListResult merged = merge::RunListMerge(options, job);
    const run::Result& result = merged.result;
    // Memory that ran out inside the PDF library may have gone by unsaid
    // (an object it had no memory to read taken for null, pages left out):
    // a merge that was not cancelled failed for it, whatever it said.
    if (host::memoryRunOuts() != runOutsBefore && result.outcome != run::Outcome::Cancelled)
        return Failed(output, host::exceptionMessage(std::bad_alloc()));
    if (result.outcome == run::Outcome::Failed || result.outcome == run::Outcome::NothingDone)
        return Failed(output, result.Message());
    host::FileResult file;
    file.file = output;
    if (result.outcome == run::Outcome::Cancelled) {
        file.outcome = host::FileOutcome::Cancelled;
        return file;
    }
    file.changed = true;
    file.savedTo = output;
    file.replaced = merged.replaced;
    if (!merged.inputsWithMissingPages.empty()) {
        file.outcome = host::FileOutcome::Failed;
        file.reason = std::string(MergeMessages::kWrittenIncomplete) + "pages of "
                      + MergeReports::JoinLines(merged.inputsWithMissingPages) + " could not be inserted";
    }
    return file;
}

std::vector<host::FileResult> MergeControlFile(const std::string& controlFile)
{
    MergeHostJob job;
    const merge::ControlFileResult merged = merge::RunControlFileMerge({controlFile}, job);
    if (merged.files.outputs.empty()) {
        host::FileResult file = Failed(controlFile, merged.result.Message());
        if (merged.result.outcome == run::Outcome::Cancelled)
            file = {controlFile, host::FileOutcome::Cancelled};
        return {file};
    }
    std::vector<host::FileResult> outputs = merged.files.outputs;
    // A cancelled line carries no reason: what became of the output (not
    // written, not made) is said in a note after it.
    for (host::FileResult& output : outputs)
        if (output.outcome == host::FileOutcome::Cancelled && !output.reason.empty())
            output.notes.push_back(output.reason);
    return outputs;
}

} // namespace MergeBatchEntry
