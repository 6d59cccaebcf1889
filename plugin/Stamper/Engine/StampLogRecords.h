// The two shapes of record a stamping writes to the stamp log.
//
// A profile run on one document (the Stamp Document items, the manager's
// Stamp button):
//     (two empty lines) ====== (74) / date line / "Processing Profile: %s" /
//     "Processing File: %s" (the path) / ------ (74) / each failure /
//     (empty line) / "Processed OK" or "Processed Error" / ------ (74)
// A batch sequence ("StamperCmd"):
//     (two empty lines) ====== / date line / "Batch sequence" / "Batch run:
//     %s" (the run's name), then for each document: ------ / "Processing
//     File: %s" (the file name) / "Batch run: %s" / each failure / (empty
//     line) / ------ / "Processed OK" or "Processed Error" / ------
//   Runs side by side write their blocks between each other's; the run's
//   line tells whose each block is. A sequence without a name has no run
//   lines. The sequence's lines go into the log with its first document
//   block that is written, in one record: a run none of whose blocks could
//   be written (a full disk) leaves no header of its own behind.
// A document the batch refuses before stamping (its profile or its
// security) ends after its "Processing File" line. A stamped document the
// sequence was to write and did not ends "The stamped document was not
// saved: why" and "Processed Error" (BatchLogBlocks.h); so does the record
// of a profile run whose runner was to write the document (a Stamp
// Document item run unattended).
//
// Every call writes nothing for a null log.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Stamper/Engine/CSLogFile.h"

namespace stamplog {

void Line(CSLogFile* log, std::string_view text);

void ProfileRunBegins(CSLogFile* log, const std::string& profileName, const std::string& documentPath);
void ProfileRunEnds(CSLogFile* log, bool ok);

// The sequence of that run begins: its lines are due with its first block.
void BatchSequenceBegins(const std::string& run);
// The run's lines are in the log: no block writes them again.
void BatchSequenceWritten(const std::string& run);

// Writes the record held so far and, when the log could not take it, adds
// the note that says so and why. `stop` ends a wait for another run's lock
// on the log (CSLogFile::Record::End).
void RecordEnds(CSLogFile* log, CSLogFile::Record& record, std::vector<std::string>& notes,
                const std::function<bool()>& stop = {});
// The document's first lines, after its sequence's when they are due.
void BatchDocumentBegins(CSLogFile* log, const std::string& fileName, const std::string& run);
void BatchDocumentEnds(CSLogFile* log, bool ok);

} // namespace stamplog
