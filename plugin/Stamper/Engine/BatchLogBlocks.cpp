/*
 * Holds one process-wide list of log blocks whose documents are still open. The list registers for
 * save and will-close notifications only while it holds a block. Either notification removes and
 * writes every block of that document. WriteBatchBlock builds the record in order: held lines, any
 * not-saved line, the end line when stamping ran, then RecordEnds. A record written with no notes
 * marks the run's sequence written.
 */
#include "Stamper/Engine/BatchLogBlocks.h"

#include "Libraries/Corvale/Acrobat/ExtensionName.h"
#include "Stamper/Engine/CSLogFile.h"
#include "Stamper/Engine/StampLogRecords.h"
#include "host/notifications.h"
#include "host/view_documents.h"

namespace stamplog {
namespace {

struct Waiting {
    host::PDDoc doc;
    BatchBlock block;
    Tell tell;
};

// The blocks whose documents the sequence has not done with, in the order
// they were stamped.
std::vector<Waiting>& WaitingBlocks()
{
    // One list shared by both notification procedures and WriteWaitingBlocks.
    static std::vector<Waiting> waiting;
    return waiting;
}

void DocDidSave(host::PDDoc doc, host::ErrorCode error, void*);
void DocWillClose(host::AVDoc* doc, void*);

// Listens to the windows while a block waits, and only then.
void Listen(bool on)
{
    if (on) {
        host::registerNotification<host::notify::PDDocDidSave>(&DocDidSave, GetExtensionName(), nullptr);
        host::registerNotification<host::notify::AVDocWillClose>(&DocWillClose, GetExtensionName(), nullptr);
    } else {
        host::unregisterNotification<host::notify::PDDocDidSave>(&DocDidSave, GetExtensionName(), nullptr);
        host::unregisterNotification<host::notify::AVDocWillClose>(&DocWillClose, GetExtensionName(), nullptr);
    }
}

// Writes the blocks waiting for the document, `notSaved` in each.
void EndBlocksOf(const host::PDDoc& doc, const std::string& notSaved)
{
    std::vector<Waiting>& waiting = WaitingBlocks();
    std::vector<Waiting> ended;
    // Every block of the document is taken out, and the rest keep their order; a document stamped
    // twice gets both blocks, in stamping order.
    for (auto it = waiting.begin(); it != waiting.end();) {
        if (it->doc == doc) {
            ended.push_back(std::move(*it));
            it = waiting.erase(it);
        } else {
            ++it;
        }
    }
    if (ended.empty())
        return;
    // Unregisters when the last block leaves, pairing with the registration when the first
    // arrives.
    if (waiting.empty())
        Listen(false);
    for (const Waiting& block : ended)
        WriteBatchBlock(block.block, notSaved, block.tell);
}

void DocDidSave(host::PDDoc doc, host::ErrorCode error, void*)
{
    // A save with error 0 passes an empty line, so the block can end "Processed OK".
    EndBlocksOf(doc, error == 0 ? std::string() : NotSavedLine(error));
}

void DocWillClose(host::AVDoc* doc, void*)
{
    // Closing after a save finds no blocks left for the document, so nothing is written twice.
    if (doc)
        EndBlocksOf(doc->pdDoc(), {});
}

} // namespace

std::string NotSavedLine(host::ErrorCode error)
{
    constexpr const char* kNotSaved = "The stamped document was not saved";
    // The plain save error gets a bare full stop; any other error appends the host's message after
    // a colon.
    return error == host::errors::PDDocSave ? std::string(kNotSaved) + "."
                                            : std::string(kNotSaved) + ": " + host::errorMessage(error);
}

void WriteBatchBlock(const BatchBlock& block, const std::string& notSaved, const Tell& tell)
{
    CSLogFile* log = USAppInfo::StampLog();
    // Without a stamp log the block is dropped and nobody is told.
    if (!log)
        return;
    CSLogFile::Record record(log);
    log->LogHeld(block.lines);
    if (!notSaved.empty())
        log->Log(notSaved);
    if (block.stampingRan)
        (block.profileRun ? ProfileRunEnds : BatchDocumentEnds)(log, block.stamped && notSaved.empty());
    std::vector<std::string> notes;
    RecordEnds(log, record, notes);
    if (notes.empty())
        BatchSequenceWritten(block.run);
    else if (tell)
        for (const std::string& note : notes)
            tell(note);
}

void WriteWhenDocumentEnds(const host::PDDoc& doc, BatchBlock block, Tell later, std::vector<std::string>& now)
{
    // With no window no notification would arrive, so the block is written now, its notes go to
    // `now`, and `later` is unused.
    if (!host::docFromPDDoc(doc)) {
        WriteBatchBlock(block, {}, [&now](const std::string& note) { now.push_back(note); });
        return;
    }
    std::vector<Waiting>& waiting = WaitingBlocks();
    if (waiting.empty())
        Listen(true);
    waiting.push_back({doc, std::move(block), std::move(later)});
}

void WriteWaitingBlocks()
{
    std::vector<Waiting> waiting;
    // Swapping empties the shared list before anything is written.
    waiting.swap(WaitingBlocks());
    if (!waiting.empty())
        Listen(false);
    // The commands that would tell the user may be gone by now.
    for (const Waiting& block : waiting)
        WriteBatchBlock(block.block, {}, {});
}

} // namespace stamplog
