// A stamped document's record in the stamp log, written once the run that
// saves the document has done with it: a batch document's block, and the
// record of a profile run that the runner saves next (the Stamp Document
// items run unattended). "Processed OK" says that every stamp is on it and
// that the stamped document was written where the run writes it (or that
// the run writes nothing). The document's window hears how its save ended
// (PDDocDidSave, with an error when its output was refused or taken or
// could not be written, or the file failed before it was saved): the
// record is written then, or when the window closes unsaved. A document
// without a window has its record written at once.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/pd.h"

class CSLogFile;

namespace stamplog {

struct BatchBlock {
    // The block's lines so far, each with its line end
    // (CSLogFile::Record::Take).
    std::string lines;
    // The run whose sequence lines may lead them.
    std::string run;
    // Whether the stamping ran: a document refused before it ends after
    // its first lines.
    bool stampingRan = false;
    // Every stamp is on the document.
    bool stamped = false;
    // The record of a profile run on the document (StampLogRecords.h),
    // which ends as such a record does, rather than a batch document's
    // block.
    bool profileRun = false;
};

// Hears what the user should know of the document (a stamp log that could
// not be written).
using Tell = std::function<void(const std::string&)>;

// The line of a stamped document that was not saved, for the host's error.
std::string NotSavedLine(host::ErrorCode error);

// Ends the block and writes it into the module's stamp log as one record;
// `notSaved`, when not empty, is the line that says the stamped document
// was not kept (and the block then ends "Processed Error"). A stop asked
// for (host::cancelRequested) ends a wait for another run's lock on the
// log, and the block is then left out, with a note.
void WriteBatchBlock(const BatchBlock& block, const std::string& notSaved, const Tell& tell);

// Writes the block when the document's save ended or its window closes;
// at once, telling `now`, for a document without a window.
void WriteWhenDocumentEnds(const host::PDDoc& doc, BatchBlock block, Tell later, std::vector<std::string>& now);

// Writes every block still waiting, as its document stands (the plug-in
// unloads).
void WriteWaitingBlocks();

} // namespace stamplog
