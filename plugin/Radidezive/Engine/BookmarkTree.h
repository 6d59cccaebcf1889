// Puts a bookmark tree prepared elsewhere (the outline of a scratch PDF kept
// in a cabinet) into a document's outline.
#pragma once

#include "host/cabinet.h"
#include "host/pd.h"

inline constexpr const char* kPITreePDF = "mtreePDF";
inline constexpr const char* kPITreeInsertion = "mtreeInsertion";
inline constexpr const char* kPITreeColapse = "mtreeColapse";

// Insertion modes of "mtreeInsertion" (any other value acts as After).
enum TreeInsertion { kTreeOverwrite = 0, kTreeAfter = 1, kTreeBefore = 2 };

// The keys "EditBookmarkCmd" reads, each with a value of the kind it is
// read as (host::CommandParamKeysProp).
void PutTreeKeys(host::ASCab& keys);

// True when the tree was applied or the scratch outline was empty. The old
// bookmarks of Overwrite go only once the new ones are in place, so a
// failure never leaves the document without both.
bool CreateAPIBookmarkTree(host::ASCabinet cabinet, const host::PDDoc& doc);
// Closes the outline root and opens it again, so that the bookmark pane
// redraws; errors are ignored.
void RefreshOutline(const host::PDDoc& doc);
