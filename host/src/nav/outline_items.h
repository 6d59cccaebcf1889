// What the outline's navigation, editing and repair share.
#pragma once

#include "host/outlines.h"
#include "nav/nav_util.h"

namespace host::detail {

// The catalog's /Outlines; null when the document has none.
QPDFObjectHandle outlinesDict(const PDDoc& doc);
// The same, made (indirect, /Type /Outlines) when missing.
QPDFObjectHandle ensureOutlinesDict(const PDDoc& doc);
// The dictionary behind a bookmark; for the root, made when `create`.
// Raises PDBadObject for a null or destroyed bookmark.
QPDFObjectHandle itemDict(const PDBookmark& bookmark, bool create = false);
PDBookmark wrapItem(const PDDoc& doc, QPDFObjectHandle dict);

// Repairs the outline (cycles, depth, counts) unless the outline's own
// change count shows it sound.
void ensureOutlineRepaired(const PDDoc& doc);
// Marks the document changed by an outline edit that kept the outline
// sound, so that the next access need not repair it again.
void touchOutline(const PDDoc& doc);
// Whether `item` is one of the outline's items (as of its last check, and
// the items host edits linked in since).
bool isOutlineItem(const PDDoc& doc, const QPDFObjectHandle& item);
// Notes a new root of the outline as one of its items.
void noteOutlineItem(const PDDoc& doc, QPDFObjectHandle item);
// After `item` was linked below `parent`: when the parent is in the outline
// and the item came from outside it, the item and everything below it are
// repaired and become the outline's items; when they share items with the
// outline, the whole outline is checked again instead.
void adoptItem(const PDDoc& doc, QPDFObjectHandle item, QPDFObjectHandle parent);

// Writes /Count (removed when 0).
void writeItemCount(QPDFObjectHandle node, int count);

// The number of items shown below `item` when it is open, by walking.
int visibleDescendants(QPDFObjectHandle item);
// The same for an item of `doc`, read from its children's /Count when the
// item is one of the repaired outline's (call ensureOutlineRepaired first).
int shownBelow(const PDDoc& doc, QPDFObjectHandle item);
inline bool itemIsOpen(QPDFObjectHandle item)
{
    QPDFObjectHandle count = item.getKey("/Count");
    return count.isInteger() && count.getIntValue() > 0;
}

} // namespace host::detail
