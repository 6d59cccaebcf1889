// Destinations as the split reads and rewrites them: the source page a
// destination leads to, and an explicit destination aimed at another page
// with its fit and parameters kept exactly as written.
#pragma once

#include "host/cos.h"
#include "host/pd.h"

namespace SplitDestinations {

// The 0-based page of `doc` that a destination (an explicit array, a name
// or string looked up among the document's named destinations, or a
// dictionary with /D) leads to; -1 when it leads to no page of `doc`.
int SourcePageOf(const host::CosObj& destination, const host::PDDoc& doc);

// The explicit array a destination stands for in `doc`: the array itself,
// a dictionary's /D, or a named destination looked up; null otherwise.
host::CosObj ExplicitArrayOf(const host::CosObj& destination, const host::PDDoc& doc);

// A new array in `doc` whose element 0 is `page` (a page dictionary of
// `doc`, or an integer for another file) and whose further elements are
// copies of `source`'s: the fit and its parameters reach the new file as
// written, nulls as nulls, integers as integers.
host::CosObj Retargeted(const host::CosObj& source, const host::CosObj& page, const host::CosDoc& doc);

} // namespace SplitDestinations
