// Named destinations: the /Names /Dests name tree and the older catalog
// /Dests dictionary.
//
// Values may be bare destination arrays or dictionaries with /D; both are
// accepted everywhere and answered as the explicit array. Walks of the tree
// are guarded against cycles and depth; lookups descend by /Limits, so they
// cost the height of the tree.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "host/cos.h"
#include "host/pd.h"

namespace host {

struct NamedDestination {
    // The name's bytes as stored.
    std::string name;
    // The destination array (a dictionary's /D unwrapped).
    CosObj destination;
};

// The name tree's entries in tree order, then the catalog /Dests entries
// in key order (names the tree already has are not repeated).
std::vector<NamedDestination> namedDestinations(const PDDoc& doc);
// The destination array of `name`: the name tree first, then /Dests. The
// null object when neither has it.
CosObj lookupNamedDestination(const PDDoc& doc, std::string_view name);
// Puts `name` into the name tree (created when missing), replacing any
// entry of that name. The tree stays sorted, its /Limits right and its
// leaves evenly filled.
void addNamedDestination(const PDDoc& doc, std::string_view name, const CosObj& destination);
// Removes `name` from the name tree and from /Dests. Answers whether it
// was there.
bool removeNamedDestination(const PDDoc& doc, std::string_view name);

} // namespace host
