// The one stamping run: the stamps of a profile's cabinet applied to one
// document. Every road stamps through it: the Stamp Document items and the
// manager's Stamp button (through USUtils::StampFrontDocument), the batch command
// "StamperCmd", the manager's preview and the tests.
#pragma once

#include <string>

#include "host/cabinet.h"
#include "host/pd.h"

struct StampRun;

namespace ProfileRun {

// Applies the stamps in order; `undo` keeps undo records and processes
// pending events between stamps, so that a Cancel button can be pressed.
// Writes the run's record to the stamp log around the stamps (unless the
// run is a preview or writes its own record): the header with the
// profile's name and the document's path, each failure, and "Processed OK"
// or "Processed Error". Stamps of another kind than text, image and PDF
// page are skipped. False when a stamp failed; run.error says why,
// run.stopped whether a stamp could not be put on (the stamps after it are
// left out) and run.cancelled whether the user stopped it.
bool Apply(const host::ASCab& profile, const std::string& profileName, const host::PDDoc& doc, bool undo,
           StampRun& run);

} // namespace ProfileRun
