#include "Stamper/Engine/StampingRun.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <unistd.h>

#include "Libraries/Corvale/Acrobat/BatchCommandCabinets.h"
#include "Libraries/Corvale/Run/DocumentMark.h"
#include "Libraries/Corvale/Run/RunSpan.h"
#include "Libraries/Pdf/Pdf/CPDFDoc.h"
#include "Libraries/Pdf/Pdf/CPDFElementUndoController.h"
#include "Libraries/Pdf/Pdf/ContentBrackets.h"
#include "Services/COrvindalePrefs.h"
#include "Services/UOrvindaleUtilsStampAbort.h"
#include "Stamper/Engine/BatchLogBlocks.h"
#include "Stamper/Engine/CSLogFile.h"
#include "Stamper/Engine/DynamicText.h"
#include "Stamper/Engine/ProfileFile.h"
#include "Stamper/Engine/ProfileRun.h"
#include "Stamper/Engine/StampDocument.h"
#include "Stamper/Engine/StampLogRecords.h"
#include "Stamper/Engine/StampParams.h"
#include "Stamper/Engine/StampRun.h"
#include "host/core.h"
#include "host/files.h"
#include "host/pd.h"
#include "host/view_documents.h"

namespace stamping {
namespace {

using Use = StampingOptions::Use;

StampingOutcome Refused(const std::string& why)
{
    StampingOutcome outcome;
    outcome.result = run::Result::Failure(why);
    outcome.refused = true;
    return outcome;
}

// How the profile's run ended, as the run's result.
run::Result ResultOf(bool applied, const StampRun& run, const host::PDDoc& doc)
{
    run::Result result;
    if (run.cancelled) {
        result = run::Result::Cancel(run.error);
    } else if (run.stopped) {
        result = run::Result::Failure(run.error);
    } else if (!applied) {
        // A lesser failure: every stamp is on its pages all the same.
        result.messages.push_back(run.error);
    }
    if (result.Done())
        result.SetCount("pages", host::pageCount(doc));
    return result;
}

// The pages of the batch's files (PDF only, never converted); the
// document's own when the batch names none. A stop ends the count at the
// next file (the run then ends at its first stamp).
int32_t BatchTotalPages(const StampingOptions& options, run::Job& job)
{
    if (options.batchFiles.empty())
        return host::pageCount(options.document);
    int64_t total = 0;
    for (const std::string& file : options.batchFiles) {
        if (job.CancelRequested())
            break;
        try {
            host::OpenOptions open;
            open.allowRepair = false;
            host::PDDoc other = host::openDocument(host::ASPathName(file), open);
            total += host::pageCount(other);
            host::closeDocument(other);
        } catch (const host::HostError&) {
        }
    }
    return static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX));
}

// Whether a text stamp of the profile asks for the batch total.
bool AsksForBatchTotal(const host::ASCab& profile)
{
    for (int i = 0; i < ProfileFile::StampCount(profile); ++i) {
        const host::ASCab* stamp = ProfileFile::Stamp(profile, i);
        if (stamp && stamp->getInteger(StampParams::kStampType, 0) == StampParams::kTextStamp &&
            DynamicText::ContainsBatchTotal(StampParams::ReadStampText(*stamp)))
            return true;
    }
    return false;
}

StampingOutcome StampFrontDocument(const StampingOptions& options, run::Job& job)
{
    host::AVDoc* front = host::activeDoc();
    if (!front)
        return Refused("There is no document to stamp");
    if (!USUtils::CheckEnabled())
        return Refused(kRefusedBySecurity);
    StampingOutcome outcome;
    host::AVDoc* target = front;
    const bool newFile = smOrvindalePreferences && smOrvindalePreferences->SGetWriteToNewFile();
    if (newFile) {
        try {
            const host::PDDoc copy = host::createDocument();
            host::insertPages(copy, host::BeforeFirstPage, front->pdDoc(), 0, host::pageCount(front->pdDoc()),
                              host::insertflags::Bookmarks | host::insertflags::Threads | host::insertflags::All);
            target = host::openDocFromPDDoc(copy);
        } catch (const host::HostError& error) {
            outcome.result = run::Result::Failure(std::string("Cannot make the new document: ") + error.what());
            return outcome;
        }
        if (!target) {
            outcome.result = run::Result::Failure("Cannot open the new document");
            return outcome;
        }
    }
    const host::PDDoc doc = target->pdDoc();
    if (CSLogFile* log = USAppInfo::StampLog())
        log->RunBegins();
    StampRun run = StampRun::FromPrefs();
    run.StartDocument(doc);
    run.job = &job;
    run.recordAwaitsSave = options.recordAwaitsSave;
    run.tellLater = options.tellLater;
    const int32_t before = CPDFElementUndoController::GetUndoActions(target);
    const run::DocumentMark mark(doc);
    CPDFDoc wrapper(doc);
    ContentBrackets brackets(wrapper);
    try {
        // The stage stands from the first page bracketed, so that a stop is
        // offered and heard there too; the profile's run hears one asked
        // for meanwhile before its first stamp.
        job.Begin(std::max(1, host::pageCount(doc) * std::max(1, ProfileFile::StampCount(*options.profile))));
        brackets.PutOn([&job] { return job.CancelRequested(); });
        const bool applied = ProfileRun::Apply(*options.profile, options.profileName, doc, true, run);
        outcome.result = ResultOf(applied, run, doc);
        outcome.notes = run.notes;
    } catch (const std::exception& error) {
        outcome.result = run::Result::Failure(host::exceptionMessage(error));
    }
    job.End();
    if (outcome.result.outcome != run::Outcome::Cancelled && !outcome.notes.empty()) {
        std::string told;
        for (const std::string& note : outcome.notes)
            told += (told.empty() ? "" : "\n") + note;
        job.Note(told);
    }
    if (outcome.result.outcome == run::Outcome::Cancelled) {
        // A cancelled run leaves no half-stamped document behind, and the
        // document as unmarked as it was.
        USUtils::TakeBackDownTo(target, before);
        brackets.TakeBack();
        if (newFile)
            host::closeDoc(target);
        else
            mark.Restore();
    }
    return outcome;
}

StampingOutcome StampBatchDocument(const StampingOptions& options, run::Job& job)
{
    const host::PDDoc doc = options.document;
    const host::ASCab& profile = *options.profile;
    const int32_t pages = host::pageCount(doc);
    job.Begin(std::max(1, pages * std::max(1, ProfileFile::StampCount(profile))));
    CSLogFile* log = USAppInfo::StampLog();
    // The document's block goes into the stamp log whole, whatever other
    // runs write: held until the stamping and the document's save ended.
    CSLogFile::Record record(log);
    const std::string path = host::documentPath(doc).path();
    stamplog::BatchDocumentBegins(log, path.substr(path.find_last_of('/') + 1), options.batch->run);
    stamplog::BatchBlock block;
    block.run = options.batch->run;
    // A document refused before it is stamped: its block is written now.
    const auto refused = [&](StampingOutcome outcome) {
        block.lines = record.Take();
        stamplog::WriteBatchBlock(block, {}, [&outcome](const std::string& note) { outcome.notes.push_back(note); });
        return outcome;
    };
    StampingOutcome outcome;
    if (const std::string wrong = ProfileFile::Check(profile); !wrong.empty()) {
        outcome.result = run::Result::Failure("The stamp profile cannot be used: " + wrong);
        return refused(std::move(outcome));
    }
    if (ProfileFile::StampCount(profile) == 0) {
        outcome.result = run::Result::Failure("No stamp profile was chosen: the parameters hold no stamps");
        return refused(std::move(outcome));
    }
    if (!batchcommand::DocumentMayChange(doc))
        return refused(Refused(kRefusedBySecurity));
    // A stop heard here ends the run at the profile's first stamp (the
    // runner keeps nothing of a cancelled document).
    CPDFDoc wrapper(doc);
    ContentBrackets(wrapper).PutOn([&job] { return job.CancelRequested(); });
    StampBatchCounters& batch = *options.batch;
    if (batch.continuousCount == 0 && AsksForBatchTotal(profile) && !job.CancelRequested())
        batch.continuousCount = BatchTotalPages(options, job);

    StampRun run = StampRun::FromPrefs();
    run.logRecord = false;
    run.runWideStart = true;
    run.job = &job;
    DynamicTextCounters& counters = run.counters;
    counters.doc = doc;
    counters.pageCount = pages;
    counters.pageNumber = 0;
    counters.continuousNumber = batch.continuousNumber;
    counters.continuousCount = batch.continuousCount;
    counters.startOnPage = batch.startOnPage;
    const bool applied = ProfileRun::Apply(profile, std::string(), doc, false, run);
    if (counters.startOnPage >= 0)
        batch.startOnPage = counters.startOnPage;
    // A stamp stopped by the batch's cancel (between its pages).
    if (run.stopped && job.CancelRequested())
        run.cancelled = true;
    outcome.result = ResultOf(applied, run, doc);
    outcome.notes = run.notes;
    // A lesser failure (an action that cannot be bound) stamps all the same
    // and is in the log; a stamp left out fails the document.
    const bool stamped = outcome.result.Done();
    if (stamped)
        batch.continuousNumber += pages;
    block.lines = record.Take();
    block.stampingRan = true;
    block.stamped = stamped;
    stamplog::WriteWhenDocumentEnds(doc, std::move(block), options.tellLater, outcome.notes);
    return outcome;
}

StampingOutcome StampPreview(const StampingOptions& options, run::Job& job)
{
    StampingOutcome outcome;
    const host::PDDoc preview = options.previewInto;
    int page = std::max(1, options.previewPage);
    int total = 1;
    bool ofDocument = false;
    if (!options.document.isNull()) {
        try {
            total = std::max(host::pageCount(options.document), 1);
            page = std::min(page, total);
            host::insertPages(preview, -1, options.document, page - 1, 1, 0);
            host::deletePages(preview, 1, 1);
            ofDocument = true;
        } catch (const std::exception&) {
            // A page that cannot be copied previews on the blank one.
            total = 1;
        }
    }
    if (!ofDocument)
        page = 1;
    outcome.previewPage = page;
    outcome.previewTotal = total;
    outcome.previewOfDocument = ofDocument;
    try {
        StampRun run = StampRun::FromPrefs();
        run.log = nullptr;
        run.job = &job;
        run.StartDocument(preview);
        run.counters.pageCount = total;
        run.counters.continuousCount = total;
        run.preview = {page, total, ofDocument};
        const bool applied = ProfileRun::Apply(*options.profile, std::string(), preview, false, run);
        outcome.result = ResultOf(applied, run, preview);
    } catch (const std::exception& error) {
        outcome.result = run::Result::Failure(host::exceptionMessage(error));
    }
    return outcome;
}

} // namespace

StampingOutcome RunStamping(const StampingOptions& options, run::Job& job)
{
    // The preferences are read once for the stamping (for a batch document,
    // once for its whole sequence): a record of the stamp log is never
    // begun with the log on and ended with it off.
    const run::Span settingsOnce;
    if (!options.profile)
        return Refused("No stamp profile was chosen");
    switch (options.use) {
    case Use::BatchDocument:
        if (options.document.isNull() || !options.batch)
            return Refused("There is no document to stamp");
        return StampBatchDocument(options, job);
    case Use::Preview:
        if (options.previewInto.isNull())
            return Refused("There is no preview to stamp");
        return StampPreview(options, job);
    case Use::FrontDocument:
        break;
    }
    return StampFrontDocument(options, job);
}

std::unique_ptr<run::HostJob> FrontDocumentJob()
{
    auto job = std::make_unique<run::HostJob>();
    job->LetEventsThrough([] { return UOrvindaleUtils::CheckStampAbort(); });
    return job;
}

std::string BatchSequenceBegins()
{
    static std::atomic<int> sequences{0};
    const std::string run = std::to_string(::getpid()) + "." + std::to_string(++sequences);
    if (CSLogFile* log = USAppInfo::StampLog())
        log->RunBegins();
    stamplog::BatchSequenceBegins(run);
    return run;
}

} // namespace stamping
