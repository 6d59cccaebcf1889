// The form data merge as one run: the "Mail Merge" dialog (in the window and
// unattended for --exec) only fills the settings and calls it.
#pragma once

#include <string>

#include "CDataMerger.h"
#include "host/pd.h"

namespace host {
class ASCab;
}
namespace run {
class Job;
}

// Checks the settings' values (the record range, the data source, the
// custom name, the output folder, the page range, in that order), reads the data source once (holding only the
// records the record range chooses), pairs the form's fields with its
// columns (the settings' pairs, or by name when automatic mapping is on),
// takes the name of the naming column from the data and merges. The form is
// not changed. A failed or cancelled run leaves no file. Fields whose values
// hold characters no installed font has are named in the result and the
// log; flattened, the first such value stops the run.
MergeResult RunDataMerge(const host::ASCab& settings, const host::PDDoc& form, run::Job& job);

// What a finished run did, for the person who started it: how many
// documents, how many records and where, then a line for each field drawn
// with a character no installed font has.
std::string DescribeMergeResult(const MergeResult& result);
