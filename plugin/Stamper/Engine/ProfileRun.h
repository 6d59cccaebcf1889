// Applying the stamps of a profile's cabinet to one document: the road of
// every interactive stamping (a profile file, the manager's Stamp button).
#pragma once

#include <string>

#include "host/cabinet.h"
#include "host/pd.h"

struct StampRun;

namespace ProfileRun {

// Writes the run's record to the stamp log around the stamps: the header
// with the profile's name and the document's path, each failure, and
// "Processed OK" or "Processed Error". Stamps of another kind than text,
// image and PDF page are skipped.
bool Apply(const host::ASCab& profile, const std::string& profileName, const host::PDDoc& doc, bool undo,
           StampRun& run);

// The profile's stamps drawn on page `page` (from 1) of a preview document
// standing for a document of `total` pages; nothing is logged or undone.
bool ApplyPreview(const host::ASCab& profile, const host::PDDoc& doc, bool acceptRange, long total, long page);

} // namespace ProfileRun
