// Bookmarks: the document outline.
//
// A PDBookmark is a handle on an outline item, or on the outline's root
// (the catalog's /Outlines, made on the first change when the document has
// none). Every change keeps /First, /Last, /Prev, /Next, /Parent and the
// /Count of the item and of its ancestors right, and sets the document's
// needs-save flag.
//
// Outlines read from files are repaired before they are walked: a /First
// or /Next that leads back to an item already met, or deeper than 512
// levels, ends the list there, and wrong /Count values are recomputed. So
// every walk by first child and next sibling ends.
//
// The outline is checked (and repaired) when it is first walked, and again
// only after a change that may have touched its links: an entry outline
// walks follow written through Cos in one of its items, a new /Outlines, a
// freed item, bookmarks copied in with inserted pages. The host's own
// outline edits keep it sound, and changes elsewhere in the document leave
// it alone, so editing bookmarks one by one stays linear.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "host/actions.h"
#include "host/color.h"
#include "host/cos.h"
#include "host/pd.h"

namespace host {

class PDBookmark {
public:
    PDBookmark() = default;
    PDBookmark(PDDoc doc, CosObj dict, bool root) : m_doc(std::move(doc)), m_dict(std::move(dict)), m_root(root) {}
    bool isNull() const { return m_doc.isNull(); }
    const PDDoc& doc() const { return m_doc; }
    // Null for the root of a document that has no /Outlines yet.
    const CosObj& dict() const { return m_dict; }
    bool isRoot() const { return m_root; }
    // Two handles on the root are equal even when one was taken before the
    // root's dictionary was made.
    bool operator==(const PDBookmark& other) const
    {
        return m_doc == other.m_doc && m_root == other.m_root && (m_root || m_dict == other.m_dict);
    }

private:
    PDDoc m_doc;
    CosObj m_dict;
    bool m_root = false;
};

namespace bookmarkstyle {
constexpr uint32_t Italic = 0x1;
constexpr uint32_t Bold = 0x2;
} // namespace bookmarkstyle

// ---- Navigation -----------------------------------------------------------------

PDBookmark outlineRoot(const PDDoc& doc);
// The outline's own change count: one more for every change of the outline
// through the host and for every change that may have touched its links;
// other changes of the document leave it as it was.
uint64_t outlineChangeCount(const PDDoc& doc);
// The outline items the host's checks of this document's outline have
// visited so far: the whole outline after a change it could not follow, an
// item and what is below it when linked in from outside the outline.
uint64_t outlineItemsChecked(const PDDoc& doc);
// An outline item of an open document (linked or loose), or the root;
// false after the item was destroyed.
bool bookmarkIsValid(const PDBookmark& bookmark);
// A dictionary of an open document: its /Outlines makes the root, any
// other dictionary an item (it need not be linked into the outline).
PDBookmark bookmarkFromCosObj(const CosObj& dict);
CosObj bookmarkCosObj(const PDBookmark& bookmark);

// Each answers the null bookmark when there is none.
PDBookmark bookmarkFirstChild(const PDBookmark& bookmark);
PDBookmark bookmarkLastChild(const PDBookmark& bookmark);
PDBookmark bookmarkNext(const PDBookmark& bookmark);
PDBookmark bookmarkPrev(const PDBookmark& bookmark);
PDBookmark bookmarkParent(const PDBookmark& bookmark);
bool bookmarkHasChildren(const PDBookmark& bookmark);
// 0 for a top-level item, -1 for the root; a loose item counts from its
// topmost ancestor.
int bookmarkDepth(const PDBookmark& bookmark);
// PDF's /Count, computed by walking: the number of descendants shown when
// the item is open (the root always is), negative when it is closed, 0
// without children.
int bookmarkCount(const PDBookmark& bookmark);
std::vector<PDBookmark> bookmarkChildren(const PDBookmark& bookmark);
// Visits every item below `from` depth first (parents before children,
// `depth` 0 for its children). Stops when `visit` answers false; answers
// whether it ran to the end.
using BookmarkVisitor = std::function<bool(const PDBookmark& item, int depth)>;
bool forEachBookmark(const PDBookmark& from, const BookmarkVisitor& visit);

// ---- Structure ----------------------------------------------------------------------
// Items given to the add calls may be new, loose or linked anywhere in
// the outline: a linked item moves with its whole subtree. Moving an item
// below itself raises BadParameter.

// A new closed item titled with UTF-8 text, as the last child.
PDBookmark addNewChild(const PDBookmark& parent, std::string_view titleUtf8);
// A new loose item (not linked) of `doc`.
PDBookmark createBookmark(const PDDoc& doc, std::string_view titleUtf8);
void addChild(const PDBookmark& parent, const PDBookmark& item);
void addNextSibling(const PDBookmark& sibling, const PDBookmark& item);
void addPrevSibling(const PDBookmark& sibling, const PDBookmark& item);
// Takes the item (with its subtree) out of the outline; it stays valid.
void unlinkBookmark(const PDBookmark& item);
// Unlinks and frees the item and its subtree; handles on them become
// invalid. Destroying the root removes every bookmark.
void destroyBookmark(const PDBookmark& item);

// ---- Properties ---------------------------------------------------------------------

// The title exactly as stored, and stored exactly as given.
std::string bookmarkTitleBytes(const PDBookmark& bookmark);
void setBookmarkTitleBytes(const PDBookmark& bookmark, std::string_view bytes);
// The title as UTF-8; written as PDFDocEncoding or UTF-16BE.
std::string bookmarkTitle(const PDBookmark& bookmark);
void setBookmarkTitle(const PDBookmark& bookmark, std::string_view utf8);
// /C (RGB); false when the item has none (viewers show black).
bool bookmarkColor(const PDBookmark& bookmark, PDColorValue& color);
// Written as RGB: gray as three equal values, CMYK converted.
void setBookmarkColor(const PDBookmark& bookmark, const PDColorValue& color);
uint32_t bookmarkStyle(const PDBookmark& bookmark);
void setBookmarkStyle(const PDBookmark& bookmark, uint32_t style);
bool bookmarkIsOpen(const PDBookmark& bookmark);
// Opening or closing an item updates the counts of its ancestors. An item
// without children has no state to keep.
void setBookmarkOpen(const PDBookmark& bookmark, bool open);
// /A, or a GoTo built from /Dest; the null action when it has neither.
PDAction bookmarkAction(const PDBookmark& bookmark);
// Writes /A and removes /Dest (a bare named destination becomes /Dest);
// the null action removes both.
void setBookmarkAction(const PDBookmark& bookmark, const PDAction& action);

} // namespace host
