// The stamps of a profile's cabinet applied to one document: the piece of
// the stamping run (StampingRun.h) that every road goes through, the front
// document, a batch document and the preview alike.
#pragma once

#include <string>

#include "host/cabinet.h"
#include "host/pd.h"

struct StampRun;

namespace ProfileRun {

// Applies the stamps in order; `undo` keeps undo records and polls the
// run's cancel between stamps too.
// Writes the run's record to the stamp log around the stamps (unless the
// run is a preview or writes its own record): the header with the
// profile's name and the document's path, each failure, and "Processed OK"
// or "Processed Error"; with run.recordAwaitsSave, once the document's save
// ended (BatchLogBlocks.h). Stamps of another kind than text, image and PDF
// page are skipped. False when a stamp failed; run.error says why,
// run.stopped whether a stamp could not be put on (the stamps after it are
// left out; a preview leaves out that stamp alone) and run.cancelled whether
// the user stopped it.
bool Apply(const host::ASCab& profile, const std::string& profileName, const host::PDDoc& doc, bool undo,
           StampRun& run);

} // namespace ProfileRun
