// A stamp's fields one by one: its cabinet's entries under their keys, so
// that a change to a stamp can be told and carried over field by field
// rather than as the whole stamp.
#pragma once

#include <string>
#include <vector>

#include "host/cabinet.h"

namespace stampfields {

// Whether both cabinets hold the same value under `key` (both without it
// counts as the same; a value of another kind does not).
bool Same(const host::ASCab& one, const host::ASCab& other, const std::string& key);

// Puts `from`'s value under `key` into `to`, or removes the key from `to`
// when `from` has none.
void Copy(const host::ASCab& from, host::ASCab& to, const std::string& key);

// The keys whose values differ between the two, in `after`'s order, then
// those only `before` has.
std::vector<std::string> Changed(const host::ASCab& before, const host::ASCab& after);

} // namespace stampfields
