// How deep bookmark walks read an outline, and whether an outline goes
// deeper.
#pragma once

#include "host/pd.h"

namespace host {

// How many levels below its start forEachBookmark visits (depths 0 to 512);
// deeper items stay in the document but are not visited.
constexpr int BookmarkWalkLevels = 513;

// Whether the document's outline has items deeper than forEachBookmark
// visits from the outline root.
bool outlineDeeperThanWalks(const PDDoc& doc);

} // namespace host
