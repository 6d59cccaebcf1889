// A stamp's fields one by one: its cabinet's entries under their keys, so
// that a change to a stamp can be told and carried over field by field
// rather than as the whole stamp (each field compared and copied by the
// cabinet's own ASCab::sameEntry and ASCab::copyEntry).
#pragma once

#include <string>
#include <vector>

#include "host/cabinet.h"

namespace stampfields {

// The keys whose values differ between the two, in `after`'s order, then
// those only `before` has.
std::vector<std::string> Changed(const host::ASCab& before, const host::ASCab& after);

} // namespace stampfields
