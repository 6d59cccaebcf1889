// Walks over a bookmark and everything below it however deep a file nests
// its outline: the bookmarks still to visit wait on a list of their own, so
// a walk never takes a call a level.
#pragma once

#include <functional>

#include "host/outlines.h"

namespace bookmarkwalk {

// What a visit answers: go on to the bookmarks below, leave them, or end
// the walk (a stop asked for): no bookmark is visited after this one.
enum class Below { Visit, Skip, Stop };

// Visits `from` (at `depth`) and every bookmark below it, each before its
// children, children in order; a bookmark's children are read once its
// visit is over, in the order the visit left them.
void ParentsFirst(const host::PDBookmark& from, int depth,
                  const std::function<Below(const host::PDBookmark& item, int depth)>& visit);

// Visits every bookmark below `from`, then `from` itself (at `depth`), each
// after all of its children; a bookmark's children are those it had when
// the walk came to it, so a visit may move or remove the bookmark it is
// given.
void ChildrenFirst(const host::PDBookmark& from, int depth,
                   const std::function<void(const host::PDBookmark& item, int depth)>& visit);

// Opens (or closes) `from` and the bookmarks below it that `chosen`
// answers true for. Opening goes children first and closing parents first,
// so that each change meets a closed bookmark one level up and the counts
// of shown bookmarks are brought up to date a level at a time, however
// deep the outline.
void SetOpenBelow(const host::PDBookmark& from, int depth, bool open,
                  const std::function<bool(const host::PDBookmark& item, int depth)>& chosen);

} // namespace bookmarkwalk
