// Bookmarks: adding, moving, unlinking, destroying, opening and closing,
// with every /Count on the way kept right.
#include <cstdlib>
#include <unordered_set>

#include "host/text.h"
#include "nav/outline_items.h"

namespace host {
namespace {

using detail::itemDict;
using detail::sameHandle;
using detail::translateErrors;

// The items an item shows in its parent: itself, and its descendants when
// it is open.
int visibleSize(QPDFObjectHandle item)
{
    return 1 + (detail::itemIsOpen(item) ? detail::visibleDescendants(item) : 0);
}

// Adds `delta` items shown below `node`, then to each ancestor that shows
// them, up to the root or the first closed item, however deep: a count
// left out on the way would stay wrong in the saved file.
void adjustCounts(QPDFObjectHandle node, const PDDoc& doc, int delta)
{
    QPDFObjectHandle root = detail::outlinesDict(doc);
    for (size_t guard = 0; node.isDictionary() && guard < detail::MaxWalkLength; ++guard) {
        QPDFObjectHandle count = node.getKey("/Count");
        const int magnitude = std::abs(count.isInteger() ? count.getIntValueAsInt() : 0) + delta;
        const bool isRoot = root.isDictionary() && sameHandle(node, root);
        const bool open = isRoot || detail::itemIsOpen(node);
        detail::writeItemCount(node, open ? magnitude : -magnitude);
        if (!open || isRoot)
            return;
        node = node.getKey("/Parent");
    }
}

void putOrRemove(QPDFObjectHandle dict, const char* key, QPDFObjectHandle value)
{
    if (value.isDictionary())
        dict.replaceKey(key, value);
    else
        dict.removeKey(key);
}

void unlink(QPDFObjectHandle item, const PDDoc& doc)
{
    QPDFObjectHandle parent = item.getKey("/Parent");
    QPDFObjectHandle previous = item.getKey("/Prev");
    QPDFObjectHandle next = item.getKey("/Next");
    if (parent.isDictionary()) {
        if (previous.isDictionary())
            putOrRemove(previous, "/Next", next);
        else
            putOrRemove(parent, "/First", next);
        if (next.isDictionary())
            putOrRemove(next, "/Prev", previous);
        else
            putOrRemove(parent, "/Last", previous);
        adjustCounts(parent, doc, -visibleSize(item));
    }
    item.removeKey("/Parent");
    item.removeKey("/Prev");
    item.removeKey("/Next");
}

// Raises when `item` is `place` or one of its ancestors. The outline of
// `doc` is sound (checked, or kept so by host edits).
void checkNotAbove(QPDFObjectHandle item, QPDFObjectHandle place, const PDDoc& doc)
{
    // A child of `place` that moves among its siblings is below it: in the
    // sound outline nothing needs walking (a sort moves every item so, and
    // a walk up a deep outline for each would take minutes).
    if (sameHandle(item.getKey("/Parent"), place) && detail::isOutlineItem(doc, item) &&
        detail::isOutlineItem(doc, place))
        return;
    std::unordered_set<QPDFObjGen, detail::ObjGenHash> seen;
    for (int guard = 0; place.isDictionary() && guard <= detail::MaxWalkDepth; ++guard) {
        if (sameHandle(place, item))
            raise(errors::BadParameter, "a bookmark cannot move below itself");
        if (!detail::firstMeeting(place, seen))
            return;
        place = place.getKey("/Parent");
    }
}

// The dictionaries of `item` and `place` after the checks every add makes.
struct Placement {
    QPDFObjectHandle item;
    QPDFObjectHandle parent;
};

Placement prepare(const PDBookmark& item, const PDBookmark& place, bool placeIsParent)
{
    if (!(item.doc() == place.doc()))
        raise(errors::BadParameter, "the bookmarks belong to different documents");
    if (item.isRoot())
        raise(errors::BadParameter, "the outline's root cannot be moved");
    if (!placeIsParent && place.isRoot())
        raise(errors::BadParameter, "the outline's root has no siblings");
    detail::ensureOutlineRepaired(item.doc());
    Placement placement{itemDict(item), itemDict(place, placeIsParent)};
    if (!placeIsParent) {
        if (sameHandle(placement.item, placement.parent))
            raise(errors::BadParameter, "a bookmark is not its own sibling");
        placement.parent = placement.parent.getKey("/Parent");
        if (!placement.parent.isDictionary())
            raise(errors::BadParameter, "the sibling is not in an outline");
    }
    checkNotAbove(placement.item, placement.parent, item.doc());
    unlink(placement.item, item.doc());
    return placement;
}

// Links the unlinked item into its parent between `before` and `after`
// (either may be null: the item then becomes the first or last child).
void linkBetween(Placement& placement, QPDFObjectHandle before, QPDFObjectHandle after, const PDDoc& doc)
{
    placement.item.replaceKey("/Parent", placement.parent);
    if (before.isDictionary()) {
        placement.item.replaceKey("/Prev", before);
        before.replaceKey("/Next", placement.item);
    } else {
        placement.parent.replaceKey("/First", placement.item);
    }
    if (after.isDictionary()) {
        placement.item.replaceKey("/Next", after);
        after.replaceKey("/Prev", placement.item);
    } else {
        placement.parent.replaceKey("/Last", placement.item);
    }
    detail::adoptItem(doc, placement.item, placement.parent);
    adjustCounts(placement.parent, doc, visibleSize(placement.item));
}

// Builds a new bookmark dictionary (not linked).
QPDFObjectHandle newItem(const PDDoc& doc, std::string_view titleUtf8)
{
    QPDF& qpdf = detail::qpdfOf(doc);
    return translateErrors(errors::PDBadObject, [&] {
        QPDFObjectHandle dict = QPDFObjectHandle::newDictionary();
        dict.replaceKey("/Title", QPDFObjectHandle::newString(utf8ToPdfText(titleUtf8)));
        return qpdf.makeIndirectObject(dict);
    });
}

// Frees `item` and everything below it.
void freeSubtree(QPDFObjectHandle item, QPDF& qpdf)
{
    std::unordered_set<QPDFObjGen, detail::ObjGenHash> seen;
    std::vector<QPDFObjectHandle> work{item};
    std::vector<QPDFObjectHandle> doomed;
    while (!work.empty() && doomed.size() < detail::MaxWalkLength) {
        QPDFObjectHandle node = work.back();
        work.pop_back();
        if (!node.isDictionary() || !detail::firstMeeting(node, seen))
            continue;
        doomed.push_back(node);
        for (QPDFObjectHandle child = node.getKey("/First"); child.isDictionary(); child = child.getKey("/Next")) {
            if (child.isIndirect() && seen.count(child.getObjGen()))
                break;
            work.push_back(child);
        }
    }
    for (auto& node : doomed)
        detail::freeDictionary(node, qpdf);
}

} // namespace

PDBookmark createBookmark(const PDDoc& doc, std::string_view titleUtf8)
{
    QPDFObjectHandle dict = newItem(doc, titleUtf8);
    detail::touchOutline(doc);
    return PDBookmark(doc, CosObj(dict), false);
}

PDBookmark addNewChild(const PDBookmark& parent, std::string_view titleUtf8)
{
    if (parent.isNull())
        raise(errors::PDBadObject, "no bookmark");
    PDBookmark item(parent.doc(), CosObj(newItem(parent.doc(), titleUtf8)), false);
    addChild(parent, item);
    return item;
}

void addChild(const PDBookmark& parent, const PDBookmark& item)
{
    translateErrors(errors::PDBadObject, [&] {
        Placement placement = prepare(item, parent, true);
        linkBetween(placement, placement.parent.getKey("/Last"), QPDFObjectHandle::newNull(), parent.doc());
    });
    detail::touchOutline(parent.doc());
}

void addNextSibling(const PDBookmark& sibling, const PDBookmark& item)
{
    translateErrors(errors::PDBadObject, [&] {
        Placement placement = prepare(item, sibling, false);
        QPDFObjectHandle before = itemDict(sibling);
        linkBetween(placement, before, before.getKey("/Next"), sibling.doc());
    });
    detail::touchOutline(sibling.doc());
}

void addPrevSibling(const PDBookmark& sibling, const PDBookmark& item)
{
    translateErrors(errors::PDBadObject, [&] {
        Placement placement = prepare(item, sibling, false);
        QPDFObjectHandle after = itemDict(sibling);
        linkBetween(placement, after.getKey("/Prev"), after, sibling.doc());
    });
    detail::touchOutline(sibling.doc());
}

void unlinkBookmark(const PDBookmark& item)
{
    if (item.isRoot())
        raise(errors::BadParameter, "the outline's root cannot be unlinked");
    QPDFObjectHandle dict = itemDict(item);
    detail::ensureOutlineRepaired(item.doc());
    translateErrors(errors::PDBadObject, [&] { unlink(dict, item.doc()); });
    detail::touchOutline(item.doc());
}

void destroyBookmark(const PDBookmark& item)
{
    QPDFObjectHandle dict = itemDict(item);
    if (dict.isNull())
        return;
    detail::ensureOutlineRepaired(item.doc());
    QPDF& qpdf = detail::qpdfOf(item.doc());
    translateErrors(errors::PDBadObject, [&] {
        if (item.isRoot()) {
            std::vector<QPDFObjectHandle> children;
            for (QPDFObjectHandle child = dict.getKey("/First"); child.isDictionary(); child = child.getKey("/Next"))
                children.push_back(child);
            for (auto& child : children)
                freeSubtree(child, qpdf);
            dict.removeKey("/First");
            dict.removeKey("/Last");
            dict.removeKey("/Count");
            return;
        }
        unlink(dict, item.doc());
        freeSubtree(dict, qpdf);
    });
    detail::touchOutline(item.doc());
}

void setBookmarkOpen(const PDBookmark& bookmark, bool open)
{
    if (bookmark.isRoot())
        return;
    QPDFObjectHandle dict = itemDict(bookmark);
    detail::ensureOutlineRepaired(bookmark.doc());
    const bool changed = translateErrors(errors::PDBadObject, [&] {
        if (open == detail::itemIsOpen(dict))
            return false;
        const int shown = detail::shownBelow(bookmark.doc(), dict);
        if (shown == 0)
            return false;
        detail::writeItemCount(dict, open ? shown : -shown);
        adjustCounts(dict.getKey("/Parent"), bookmark.doc(), open ? shown : -shown);
        return true;
    });
    if (changed)
        detail::touchOutline(bookmark.doc());
}

} // namespace host
