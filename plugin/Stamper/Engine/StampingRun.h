// The stamping run: the one way a stamp profile goes onto a document,
// whoever asks for it. The faces only fill the options and say the
// outcome: the "Stamp Document" items and the manager's Stamp button
// (FrontDocument), the batch command "StamperCmd" (BatchDocument) and the
// manager's preview (Preview). Its pieces are ProfileRun::Apply and the
// stamps, handed the same job.
//
// - FrontDocument: the host's front document, or a new document with a copy
//   of its pages when "S:WriteToNewFile" is on; the stamps are recorded for
//   Undo and the profile's record is written to the stamp log. A document
//   whose security forbids changes is refused. A cancelled run takes back
//   what it added (a new document is closed again); a failed one leaves the
//   stamps already put on, recorded for Undo.
// - BatchDocument: one document of a batch sequence, with page and Bates
//   numbers going on from the documents before it and the batch's record in
//   the log. Parameters that are no profile, or hold no stamp, and a
//   document whose security forbids changes are refused before anything
//   changes.
// - Preview: the chosen page of a document (a blank page without one)
//   copied into the preview's one-page document and stamped there as the
//   other uses stamp it; nothing is logged and nothing else changes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Libraries/Corvale/Run/HostJob.h"
#include "Libraries/Corvale/Run/Job.h"
#include "Libraries/Corvale/Run/RunResult.h"
#include "host/cabinet.h"
#include "host/pd.h"

// What a batch carries from one document to the next.
struct StampBatchCounters {
    // Pages of the documents stamped before.
    int32_t continuousNumber = 0;
    // The batch total of "$BatchTotalPages" and "$BatesTotalPages": counted
    // at the first document whose profile asks for it; 0 until then.
    int32_t continuousCount = 0;
    // The 0-based first page the batch stamped; -1 before.
    int32_t startOnPage = -1;
    // The sequence's name in the stamp log, which each document's block
    // repeats, so that runs side by side are told apart; empty names none.
    std::string run;
};

struct StampingOptions {
    enum class Use { FrontDocument, BatchDocument, Preview };
    Use use = Use::FrontDocument;
    // The profile: "kNumberOfStamps" and the stamps (ProfileFile.h).
    const host::ASCab* profile = nullptr;
    // Its name in the log's record of a front document.
    std::string profileName;
    // BatchDocument: the document to stamp. Preview: the document whose
    // page is shown; none shows a blank page.
    host::PDDoc document;

    // BatchDocument: the sequence's files, whose pages make the batch
    // total (none: the document's own pages), and the counters going on
    // from document to document, which the run reads and updates.
    std::vector<std::string> batchFiles;
    StampBatchCounters* batch = nullptr;
    // FrontDocument: the run's record in the stamp log waits until the
    // document's save ended or its window closed, as a batch document's
    // block does (BatchLogBlocks.h): a run whose runner saves the document
    // next (unattended), so that "Processed OK" is said only of a stamped
    // copy that was kept.
    bool recordAwaitsSave = false;
    // BatchDocument, and FrontDocument with recordAwaitsSave: told what the
    // user should know once the run has done with a document that has a
    // window (its stamp-log record is written then: BatchLogBlocks.h).
    std::function<void(const std::string&)> tellLater;

    // Preview: the one-page document the preview draws, whose page becomes
    // the previewed one, and the 1-based page of `document` to show.
    host::PDDoc previewInto;
    int previewPage = 1;
};

struct StampingOutcome {
    // Done: every stamp is on its pages; a lesser failure (a link action
    // that cannot be made) is among the messages all the same. Failed: a
    // stamp could not be put on (the stamps after it were left out), or
    // nothing was stamped; Message() says why. Cancelled: the user stopped
    // it. Counts "pages": the pages of the document stamped.
    run::Result result;
    // Nothing was tried: no front document, or its security forbids
    // changes.
    bool refused = false;
    // Preview: the page shown, the page count it counts with, and whether
    // the page is the document's (not the blank page).
    int previewPage = 1;
    int previewTotal = 1;
    bool previewOfDocument = false;
    // What the user should know of a run that went on: characters no
    // installed font has, a system font that is missing, a stamp log that
    // could not be written. A front document's run also tells them to its
    // job in one note.
    std::vector<std::string> notes;

    // Every stamp on its pages, without a lesser failure.
    bool Flawless() const { return result.Done() && result.messages.empty(); }
};

namespace stamping {

// Why a document whose security forbids changes is not stamped.
inline constexpr const char* kRefusedBySecurity = "Document cannot be modified. Please review security settings";

StampingOutcome RunStamping(const StampingOptions& options, run::Job& job);

// The job of a run on the front document: the host's progress and cancel,
// pending events let through before each cancel poll (so that a window's
// Cancel reaches the run), and the stamp-abort flag (the profile manager's
// Cancel) stops it too.
std::unique_ptr<run::HostJob> FrontDocumentJob();

// A batch sequence begins: its lines in the stamp log ("Batch sequence"
// and the line naming the run) are due with its first document's block,
// and a stamp log another run holds is waited on in full again
// (CSLogFile::RunBegins); answers the run's name, unique among the runs of this machine while they
// last (the process and its count of sequences).
std::string BatchSequenceBegins();

} // namespace stamping
