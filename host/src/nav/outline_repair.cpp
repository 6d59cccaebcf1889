// Repairing outlines read from files, so that every walk ends and every
// /Count is right; the outline's check runs again only after a change that
// may have touched its links.
#include <unordered_set>
#include <vector>

#include "nav/outline_items.h"

namespace host::detail {

namespace {

using ItemSet = ObjGenSet;

// Whether a walk meets `item` for the first time; a direct item is noted
// as the null object number, so that the outline's items tell that it has
// one.
bool meet(QPDFObjectHandle item, ItemSet& seen)
{
    if (!item.isIndirect())
        seen.insert(QPDFObjGen());
    return firstMeeting(item, seen);
}

} // namespace

void writeItemCount(QPDFObjectHandle node, int count)
{
    if (count == 0) {
        if (node.hasKey("/Count"))
            node.removeKey("/Count");
        return;
    }
    QPDFObjectHandle old = node.getKey("/Count");
    if (!old.isInteger() || old.getIntValue() != count)
        node.replaceKey("/Count", QPDFObjectHandle::newInteger(count));
}

namespace {

// One item whose children are being repaired.
struct RepairFrame {
    QPDFObjectHandle node;
    bool open;
    QPDFObjectHandle previous; // the last child repaired
    QPDFObjectHandle child;    // the next child to look at
    int shown = 0;             // items its repaired children show when it is open
};

// Repairs the children of `top`, and theirs, at any depth: an explicit
// stack, so that an outline thousands of levels deep neither exhausts the
// call stack nor loses its deeper items. `topOpen`: whether `top` shows
// its children (the root always does).
void repairTree(QPDFObjectHandle top, bool topOpen, ItemSet& seen, size_t& budget)
{
    std::vector<RepairFrame> stack;
    stack.push_back({top, topOpen, QPDFObjectHandle::newNull(), top.getKey("/First")});
    while (!stack.empty()) {
        RepairFrame& frame = stack.back();
        QPDFObjectHandle child = frame.child;
        if (child.isDictionary() && budget > 0 && meet(child, seen)) {
            --budget;
            if (!sameHandle(child.getKey("/Parent"), frame.node))
                child.replaceKey("/Parent", frame.node);
            if (frame.previous.isNull())
                child.removeKey("/Prev");
            else if (!sameHandle(child.getKey("/Prev"), frame.previous))
                child.replaceKey("/Prev", frame.previous);
            const bool childOpen = itemIsOpen(child);
            stack.push_back({child, childOpen, QPDFObjectHandle::newNull(), child.getKey("/First")});
            continue;
        }
        QPDFObjectHandle node = frame.node;
        if (!child.isNull()) {
            // A cycle, a shared item or something that is no item: the list
            // ends before it.
            if (frame.previous.isNull())
                node.removeKey("/First");
            else
                frame.previous.removeKey("/Next");
        }
        if (frame.previous.isNull())
            node.removeKey("/Last");
        else if (!sameHandle(node.getKey("/Last"), frame.previous))
            node.replaceKey("/Last", frame.previous);
        writeItemCount(node, frame.open ? frame.shown : -frame.shown);
        const int shown = frame.shown;
        const bool open = frame.open;
        stack.pop_back();
        if (stack.empty())
            break;
        RepairFrame& parent = stack.back();
        parent.shown += 1 + (open ? shown : 0);
        parent.previous = node;
        parent.child = node.getKey("/Next");
    }
}

// `item` and the items a repair of it would reach (within the same
// bounds), found without writing anything.
ItemSet itemsBelow(QPDFObjectHandle item)
{
    ItemSet seen;
    meet(item, seen);
    std::vector<QPDFObjectHandle> work{item};
    size_t budget = MaxWalkLength;
    while (!work.empty()) {
        QPDFObjectHandle child = work.back().getKey("/First");
        work.pop_back();
        while (child.isDictionary() && budget > 0 && meet(child, seen)) {
            --budget;
            work.push_back(child);
            child = child.getKey("/Next");
        }
    }
    return seen;
}

} // namespace

void ensureOutlineRepaired(const PDDoc& doc)
{
    OutlineState& outline = openState(doc).outline;
    if (outline.soundAt == outline.changeCount)
        return;
    QPDFObjectHandle root = outlinesDict(doc);
    ItemSet seen;
    if (root.isDictionary()) {
        translateErrors(errors::PDBadObject, [&] {
            size_t budget = MaxWalkLength;
            meet(root, seen);
            repairTree(root, true, seen, budget);
            outline.itemsChecked += 1 + (MaxWalkLength - budget);
        });
    }
    outline.items = std::move(seen);
    outline.soundAt = outline.changeCount;
}

void touchOutline(const PDDoc& doc)
{
    ensureOutlineRepaired(doc);
    DocState& state = openState(doc);
    state.touch();
    ++state.outline.changeCount;
    state.outline.soundAt = state.outline.changeCount;
    state.structureChanged(DocState::Structure::Outline);
}

bool isOutlineItem(const PDDoc& doc, const QPDFObjectHandle& item)
{
    return openState(doc).outline.items.count(item.isIndirect() ? item.getObjGen() : QPDFObjGen()) > 0;
}

void noteOutlineItem(const PDDoc& doc, QPDFObjectHandle item)
{
    meet(item, openState(doc).outline.items);
}

void adoptItem(const PDDoc& doc, QPDFObjectHandle item, QPDFObjectHandle parent)
{
    DocState& state = openState(doc);
    OutlineState& outline = state.outline;
    if (!isOutlineItem(doc, parent) || (item.isIndirect() && isOutlineItem(doc, item)))
        return;
    ItemSet below = itemsBelow(item);
    outline.itemsChecked += below.size();
    for (const QPDFObjGen& object : below)
        if (outline.items.count(object)) {
            // It shares items with the outline: the whole outline is
            // checked before the edit ends.
            state.outlineMayHaveChanged();
            return;
        }
    ItemSet repaired;
    size_t budget = MaxWalkLength;
    meet(item, repaired);
    repairTree(item, itemIsOpen(item), repaired, budget);
    outline.items.insert(repaired.begin(), repaired.end());
}

int visibleDescendants(QPDFObjectHandle item)
{
    // Iterative, so that a loose subtree of any depth cannot exhaust the
    // stack; each item is counted once. Only open items show children.
    ItemSet seen;
    firstMeeting(item, seen);
    int shown = 0;
    std::vector<QPDFObjectHandle> work{item};
    size_t budget = MaxWalkLength;
    while (!work.empty()) {
        QPDFObjectHandle child = work.back().getKey("/First");
        work.pop_back();
        while (child.isDictionary() && budget > 0 && firstMeeting(child, seen)) {
            --budget;
            ++shown;
            if (itemIsOpen(child))
                work.push_back(child);
            child = child.getKey("/Next");
        }
    }
    return shown;
}

int shownBelow(const PDDoc& doc, QPDFObjectHandle item)
{
    // An item of the repaired outline has children whose /Count is right,
    // so what it shows is read from them, not from its whole subtree: a
    // walk that opens every item of a deep outline stays linear.
    const ItemSet& items = openState(doc).outline.items;
    const auto isItem = [&](const QPDFObjectHandle& dict) {
        return dict.isIndirect() && items.count(dict.getObjGen()) > 0;
    };
    if (!isItem(item))
        return visibleDescendants(item);
    int shown = 0;
    size_t budget = MaxWalkLength;
    for (QPDFObjectHandle child = item.getKey("/First"); child.isDictionary(); child = child.getKey("/Next")) {
        if (!isItem(child) || budget-- == 0)
            return visibleDescendants(item);
        QPDFObjectHandle count = child.getKey("/Count");
        const int below = count.isInteger() ? count.getIntValueAsInt() : 0;
        shown += 1 + (below > 0 ? below : 0);
    }
    return shown;
}

} // namespace host::detail
