// Bookmarks: navigation and properties.
#include <algorithm>
#include <unordered_set>
#include <utility>
#include <vector>

#include "host/outline_depth.h"
#include "host/text.h"
#include "nav/outline_items.h"

namespace host {

namespace detail {

// Anything under /Outlines that is not a dictionary (missing, null or of another type) counts as
// no outline, so callers need only test for a dictionary or for null.
QPDFObjectHandle outlinesDict(const PDDoc& doc)
{
    QPDFObjectHandle outlines = detail::catalogOf(qpdfOf(doc)).getKey("/Outlines");
    return outlines.isDictionary() ? outlines : QPDFObjectHandle::newNull();
}

// The new root is made indirect before the catalog refers to it. It is noted as an outline item at
// once, so isOutlineItem accepts it as a parent without a fresh check of the outline.
QPDFObjectHandle ensureOutlinesDict(const PDDoc& doc)
{
    QPDFObjectHandle outlines = outlinesDict(doc);
    if (outlines.isDictionary())
        return outlines;
    QPDF& qpdf = qpdfOf(doc);
    QPDFObjectHandle dict = QPDFObjectHandle::newDictionary();
    dict.replaceKey("/Type", nameObject("Outlines"));
    outlines = qpdf.makeIndirectObject(dict);
    detail::catalogOf(qpdf).replaceKey("/Outlines", outlines);
    noteOutlineItem(doc, outlines);
    return outlines;
}

QPDFObjectHandle itemDict(const PDBookmark& bookmark, bool create)
{
    if (bookmark.isNull())
        raise(errors::PDBadObject, "no bookmark");
    openState(bookmark.doc());
    // The root's dictionary is read from the catalog on every call, not from the bookmark, so a
    // root bookmark made before the document had an outline still finds one made later. Without
    // `create` it may be null, which callers read as nothing there.
    if (bookmark.isRoot())
        return create ? ensureOutlinesDict(bookmark.doc()) : outlinesDict(bookmark.doc());
    QPDFObjectHandle dict = bookmark.dict().handle();
    if (!dict.isDictionary())
        raise(errors::PDBadObject, "the bookmark was destroyed");
    return dict;
}

PDBookmark wrapItem(const PDDoc& doc, QPDFObjectHandle dict)
{
    // Any value that is not a dictionary, such as a missing /First or /Next, becomes the null
    // bookmark. The root flag is set only for the catalog's own /Outlines, so stepping to /Parent
    // from a top-level item gives the root bookmark.
    if (!dict.isDictionary())
        return PDBookmark();
    QPDFObjectHandle outlines = outlinesDict(doc);
    const bool root = outlines.isDictionary() && sameHandle(outlines, dict);
    return PDBookmark(doc, CosObj(dict), root);
}

} // namespace detail

namespace {

using detail::itemDict;
using detail::translateErrors;
using detail::wrapItem;

// A step from one item to a neighbour named by `key`.
PDBookmark step(const PDBookmark& bookmark, const char* key)
{
    QPDFObjectHandle dict = itemDict(bookmark);
    // A root without an outline has no neighbours; returning here skips the repair.
    if (dict.isNull())
        return PDBookmark();
    // The repair comes before the key is read, so the neighbour comes from an outline whose cycles
    // are cut and whose /Prev, /Parent and /Last agree.
    detail::ensureOutlineRepaired(bookmark.doc());
    return translateErrors(errors::PDBadObject, [&] { return wrapItem(bookmark.doc(), dict.getKey(key)); });
}

// Makes a change to the item's own entries.
template <typename Change>
void changeItem(const PDBookmark& bookmark, Change&& change)
{
    // `create` is set, so setting a property on the root of a document without an outline makes
    // its /Outlines. touchOutline is reached only when the change did not raise; a property edit
    // leaves the links alone, so it marks the outline sound again.
    QPDFObjectHandle dict = itemDict(bookmark, true);
    translateErrors(errors::PDBadObject, [&] { change(dict); });
    detail::touchOutline(bookmark.doc());
}

} // namespace

PDBookmark outlineRoot(const PDDoc& doc)
{
    // The result is the root bookmark even when there is no outline: it wraps a null handle, and
    // itemDict reads the catalog again on each later use.
    detail::ensureOutlineRepaired(doc);
    QPDFObjectHandle outlines = detail::outlinesDict(doc);
    return PDBookmark(doc, CosObj(outlines), true);
}

uint64_t outlineChangeCount(const PDDoc& doc)
{
    return detail::openState(doc).outline.changeCount;
}

uint64_t outlineItemsChecked(const PDDoc& doc)
{
    // The count grows by the number of items each repair and each adoption walks.
    return detail::openState(doc).outline.itemsChecked;
}

bool bookmarkIsValid(const PDBookmark& bookmark)
{
    // Never raises. The root counts as valid even without an outline; any other bookmark is valid
    // only while its dictionary is still a dictionary.
    if (bookmark.isNull() || !isDocumentOpen(bookmark.doc()))
        return false;
    if (bookmark.isRoot())
        return true;
    QPDFObjectHandle dict = bookmark.dict().handle();
    return dict.isDictionary();
}

PDBookmark bookmarkFromCosObj(const CosObj& dict)
{
    QPDFObjectHandle handle = dict.handle();
    if (!handle.isDictionary())
        return PDBookmark();
    // The document is found from the handle itself, and wrapItem decides whether it is the root.
    return wrapItem(detail::docOfHandle(handle), handle);
}

CosObj bookmarkCosObj(const PDBookmark& bookmark)
{
    return CosObj(itemDict(bookmark));
}

PDBookmark bookmarkFirstChild(const PDBookmark& bookmark) { return step(bookmark, "/First"); }
PDBookmark bookmarkLastChild(const PDBookmark& bookmark) { return step(bookmark, "/Last"); }
// The root has no siblings and no parent, so these return null without reading any key of the
// root's dictionary.
PDBookmark bookmarkNext(const PDBookmark& bookmark) { return bookmark.isRoot() ? PDBookmark() : step(bookmark, "/Next"); }
PDBookmark bookmarkPrev(const PDBookmark& bookmark) { return bookmark.isRoot() ? PDBookmark() : step(bookmark, "/Prev"); }
PDBookmark bookmarkParent(const PDBookmark& bookmark) { return bookmark.isRoot() ? PDBookmark() : step(bookmark, "/Parent"); }

bool bookmarkHasChildren(const PDBookmark& bookmark)
{
    return !bookmarkFirstChild(bookmark).isNull();
}

int bookmarkDepth(const PDBookmark& bookmark)
{
    // A top-level item gets 0: depth starts at -1, the item is met and depth becomes 0, and its
    // /Parent is the root. For a chain A to B to the root the result is 1. `seen` ends a /Parent
    // cycle, and MaxWalkDepth bounds the walk.
    if (bookmark.isRoot())
        return -1;
    QPDFObjectHandle node = itemDict(bookmark);
    QPDFObjectHandle outlines = detail::outlinesDict(bookmark.doc());
    return translateErrors(errors::PDBadObject, [&] {
        std::unordered_set<QPDFObjGen, detail::ObjGenHash> seen;
        int depth = -1;
        while (node.isDictionary() && depth <= detail::MaxWalkDepth) {
            if (outlines.isDictionary() && detail::sameHandle(node, outlines))
                return depth;
            if (!detail::firstMeeting(node, seen))
                break;
            ++depth;
            node = node.getKey("/Parent");
        }
        // A loose item: counted from its topmost ancestor.
        return std::max(depth, 0);
    });
}

int bookmarkCount(const PDBookmark& bookmark)
{
    QPDFObjectHandle dict = itemDict(bookmark);
    if (dict.isNull())
        return 0;
    // The count is found by walking, not read from /Count. For example, a closed item with two
    // children, one of them open with three children, shows 2 + 3 = 5 and gives -5. The root is
    // always positive.
    detail::ensureOutlineRepaired(bookmark.doc());
    return translateErrors(errors::PDBadObject, [&] {
        const int shown = detail::visibleDescendants(dict);
        return bookmark.isRoot() || detail::itemIsOpen(dict) ? shown : -shown;
    });
}

std::vector<PDBookmark> bookmarkChildren(const PDBookmark& bookmark)
{
    std::vector<PDBookmark> children;
    // Each step goes through step(), so the outline is repaired first. The guard stops at
    // MaxWalkLength items, or when the first child comes round again.
    for (PDBookmark child = bookmarkFirstChild(bookmark); !child.isNull(); child = bookmarkNext(child)) {
        children.push_back(child);
        // The outline was repaired, but a loose subtree edited through Cos
        // may still loop.
        if (children.size() >= detail::MaxWalkLength || (children.size() > 1 && child == children.front()))
            break;
    }
    return children;
}

// This ties the header's level count to the depths that forEachBookmark visits.
static_assert(BookmarkWalkLevels == detail::MaxWalkDepth + 1, "forEachBookmark visits depths 0 to MaxWalkDepth");

bool outlineDeeperThanWalks(const PDDoc& doc)
{
    detail::ensureOutlineRepaired(doc);
    QPDFObjectHandle root = detail::outlinesDict(doc);
    if (!root.isDictionary())
        return false;
    return translateErrors(errors::PDBadObject, [&] {
        std::unordered_set<QPDFObjGen, detail::ObjGenHash> seen;
        detail::firstMeeting(root, seen);
        // (item, depth of its children)
        std::vector<std::pair<QPDFObjectHandle, int>> work{{root, 0}};
        size_t budget = detail::MaxWalkLength;
        while (!work.empty()) {
            auto [item, depth] = work.back();
            work.pop_back();
            for (QPDFObjectHandle child = item.getKey("/First"); child.isDictionary() && budget > 0;
                 child = child.getKey("/Next")) {
                if (!detail::firstMeeting(child, seen))
                    break;
                --budget;
                if (depth >= BookmarkWalkLevels)
                    return true;
                work.emplace_back(child, depth + 1);
            }
        }
        return false;
    });
}

bool forEachBookmark(const PDBookmark& from, const BookmarkVisitor& visit)
{
    std::unordered_set<QPDFObjGen, detail::ObjGenHash> seen;
    std::vector<std::pair<PDBookmark, int>> work;
    auto pushChildren = [&](const PDBookmark& parent, int depth) {
        // Items at MaxWalkDepth are still visited, but their children are never pushed.
        if (depth > detail::MaxWalkDepth)
            return;
        std::vector<PDBookmark> children = bookmarkChildren(parent);
        // The children are pushed in reverse, so the first child is popped first and the walk is
        // depth-first in outline order.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            work.emplace_back(*it, depth);
    };
    pushChildren(from, 0);
    while (!work.empty()) {
        auto [item, depth] = work.back();
        work.pop_back();
        QPDFObjectHandle dict = item.dict().handle();
        // An item reached twice, such as one shared between lists, is visited only once. `from`
        // itself is never visited.
        if (!detail::firstMeeting(dict, seen))
            continue;
        // A visitor that returns false ends the whole walk, and the call returns false.
        if (!visit(item, depth))
            return false;
        pushChildren(item, depth + 1);
    }
    return true;
}

// ---- Properties ---------------------------------------------------------------------

std::string bookmarkTitleBytes(const PDBookmark& bookmark)
{
    QPDFObjectHandle dict = itemDict(bookmark);
    if (dict.isNull())
        return std::string();
    QPDFObjectHandle title = dict.getKey("/Title");
    // The bytes are returned as stored. A /Title that is not a string, or a root without an
    // outline, gives an empty string.
    return title.isString() ? title.getStringValue() : std::string();
}

void setBookmarkTitleBytes(const PDBookmark& bookmark, std::string_view bytes)
{
    changeItem(bookmark, [&](QPDFObjectHandle dict) { dict.replaceKey("/Title", QPDFObjectHandle::newString(std::string(bytes))); });
}

std::string bookmarkTitle(const PDBookmark& bookmark)
{
    return pdfTextToUtf8(bookmarkTitleBytes(bookmark));
}

void setBookmarkTitle(const PDBookmark& bookmark, std::string_view utf8)
{
    setBookmarkTitleBytes(bookmark, utf8ToPdfText(utf8));
}

bool bookmarkColor(const PDBookmark& bookmark, PDColorValue& color)
{
    QPDFObjectHandle dict = itemDict(bookmark);
    return !dict.isNull() && detail::readColorArray(dict.getKey("/C"), color);
}

void setBookmarkColor(const PDBookmark& bookmark, const PDColorValue& color)
{
    // Outline colours are RGB only.
    PDColorValue rgb;
    const auto& value = color.value;
    // complement gives 1 - min(1, a + b). For example, C = 0.2 and K = 0.5 give R = 1 - 0.7 = 0.3.
    // Sums above 1 give 0.
    auto complement = [](ASFixed a, ASFixed b) { return fixedFromDouble(1.0 - std::min(1.0, fixedToDouble(a) + fixedToDouble(b))); };
    switch (color.space) {
    case PDColorSpace::Gray:
        rgb.value = {value[0], value[0], value[0], 0};
        break;
    case PDColorSpace::CMYK:
        rgb.value = {complement(value[0], value[3]), complement(value[1], value[3]), complement(value[2], value[3]), 0};
        break;
    // Any other space has its first three components copied as they are.
    default:
        rgb.value = {value[0], value[1], value[2], 0};
        break;
    }
    changeItem(bookmark, [&](QPDFObjectHandle dict) { dict.replaceKey("/C", detail::colorArray(rgb)); });
}

uint32_t bookmarkStyle(const PDBookmark& bookmark)
{
    QPDFObjectHandle dict = itemDict(bookmark);
    if (dict.isNull())
        return 0;
    QPDFObjectHandle flags = dict.getKey("/F");
    // A /F that is not an integer reads as 0, the same as no style.
    return flags.isInteger() ? static_cast<uint32_t>(flags.getIntValue()) : 0;
}

void setBookmarkStyle(const PDBookmark& bookmark, uint32_t style)
{
    changeItem(bookmark, [&](QPDFObjectHandle dict) {
        // Style 0 removes /F, so a read afterwards gives 0 again.
        if (style == 0)
            dict.removeKey("/F");
        else
            dict.replaceKey("/F", QPDFObjectHandle::newInteger(style));
    });
}

bool bookmarkIsOpen(const PDBookmark& bookmark)
{
    if (bookmark.isRoot())
        return true;
    // For a null bookmark, itemDict raises; for any other item, only a positive /Count means open.
    return detail::itemIsOpen(itemDict(bookmark));
}

PDAction bookmarkAction(const PDBookmark& bookmark)
{
    QPDFObjectHandle dict = itemDict(bookmark);
    if (dict.isNull())
        return PDAction();
    return translateErrors(errors::PDBadObject, [&] { return PDAction(CosObj(detail::actionOrDest(dict))); });
}

void setBookmarkAction(const PDBookmark& bookmark, const PDAction& action)
{
    // The check runs before changeItem, so a failed call does not create /Outlines.
    if (bookmark.isRoot())
        raise(errors::BadParameter, "the outline's root has no action");
    changeItem(bookmark, [&](QPDFObjectHandle dict) { detail::putAction(dict, action.cosObj().handle()); });
}

} // namespace host
