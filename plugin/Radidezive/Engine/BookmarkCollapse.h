// Closes (collapses) or opens (expands) the bookmarks of an outline: all of
// them, those of one level, those of a list of levels, or one bookmark
// picked by its position.
#pragma once

#include "host/cabinet.h"
#include "host/outlines.h"
#include "host/pd.h"

inline constexpr const char* kCollapseSet = "mCollapseSet";
inline constexpr const char* kColExpOption = "mColExpOption";
inline constexpr const char* kColExpLevel = "mColExpLevel";
inline constexpr const char* kNumLevels = "mNumLevels";

enum CollapseChoice { kColExpAll = 1, kColExpLevelChoice = 2, kColExpDefined = 3 };

// Opens or closes, as the cabinet says, the bookmarks below `bookmark`,
// which stands at `depth` (0 for the root). Host errors reach the caller.
void collapseExpandLevel(const host::PDBookmark& bookmark, const host::PDDoc& doc, host::ASCabinet cabinet, int depth);
// Reads the defined-levels list of "mtext", records its levels in the
// cabinet ("mNumLevels", "level1", ...) and runs the level operation, or
// opens or closes the one bookmark a path of positions picks. An invalid
// list changes nothing.
void collapseExpandDefined(const host::PDBookmark& bookmark, const host::PDDoc& doc, host::ASCabinet cabinet);
