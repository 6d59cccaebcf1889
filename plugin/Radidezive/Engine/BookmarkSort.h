// Puts sibling bookmarks into alphabetical order of their titles: every
// sibling group of one level, or the children of one bookmark picked by its
// position, optionally going on into every level below.
#pragma once

#include "Libraries/Corvale/Run/Job.h"
#include "host/cabinet.h"
#include "host/outlines.h"
#include "host/pd.h"

inline constexpr const char* kPIAscending = "msortAscending";
inline constexpr const char* kPIChildNodes = "msortChildNodes";
inline constexpr const char* kPILevel = "mLevel";
inline constexpr const char* kPIDefined = "mDefined";

// The keys "SortBookmarkCmd" reads, each with a value of the kind it is
// read as (host::CommandParamKeysProp).
void PutSortKeys(host::ASCab& keys);

// The entry point: sorts as "mtext" says and refreshes the outline display.
// False, with nothing sorted, for an empty or invalid specification or a
// position the outline lacks. Every group to sort is read before any is
// changed, with its progress on `job` (when given), and then put in order;
// a stop it hears on the way ends the call with the outline as it was (and
// the document unmarked when it was) and false.
bool SortAPIBookmark(host::ASCabinet cabinet, const host::PDDoc& doc, run::Job* job = nullptr);
bool SortTree(host::ASCabinet cabinet, const host::PDDoc& doc, run::Job* job = nullptr);
// Sorts the children of one bookmark (and with `childNodes` every group
// below them).
bool SortNode(const host::PDBookmark& parent, bool childNodes, bool ascending, const host::PDDoc& doc,
              run::Job* job = nullptr);
