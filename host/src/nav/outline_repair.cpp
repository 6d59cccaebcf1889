// Repairing outlines read from files, so that every walk ends and every
// /Count is right.
#include <unordered_set>

#include "nav/outline_items.h"

namespace host::detail {

struct OutlineRepairState {
    // The count of changes to outline links when the outline was last known
    // sound.
    uint64_t soundAt = ~uint64_t(0);
};

namespace {

using ItemSet = std::unordered_set<QPDFObjGen, ObjGenHash>;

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

// Repairs the children of `node` and answers how many items they show
// when `node` is open.
int repairNode(QPDFObjectHandle node, bool isRoot, int depth, ItemSet& seen, size_t& budget)
{
    const bool open = isRoot || itemIsOpen(node);
    if (depth > MaxWalkDepth) {
        node.removeKey("/First");
        node.removeKey("/Last");
        writeItemCount(node, 0);
        return 0;
    }
    int shown = 0;
    QPDFObjectHandle previous = QPDFObjectHandle::newNull();
    QPDFObjectHandle child = node.getKey("/First");
    while (child.isDictionary() && budget > 0 && firstMeeting(child, seen)) {
        --budget;
        if (!sameHandle(child.getKey("/Parent"), node))
            child.replaceKey("/Parent", node);
        if (previous.isNull())
            child.removeKey("/Prev");
        else if (!sameHandle(child.getKey("/Prev"), previous))
            child.replaceKey("/Prev", previous);
        const bool childOpen = itemIsOpen(child);
        const int below = repairNode(child, false, depth + 1, seen, budget);
        shown += 1 + (childOpen ? below : 0);
        previous = child;
        child = child.getKey("/Next");
    }
    if (!child.isNull()) {
        // A cycle, a shared item or something that is no item: the list
        // ends before it.
        if (previous.isNull())
            node.removeKey("/First");
        else
            previous.removeKey("/Next");
    }
    if (previous.isNull())
        node.removeKey("/Last");
    else if (!sameHandle(node.getKey("/Last"), previous))
        node.replaceKey("/Last", previous);
    writeItemCount(node, open ? shown : -shown);
    return shown;
}

} // namespace

void ensureOutlineRepaired(const PDDoc& doc)
{
    auto& state = filledSlot(openState(doc).outlineRepair);
    const uint64_t changes = openState(doc).outlineLinkChanges;
    if (state.soundAt == changes)
        return;
    QPDFObjectHandle root = outlinesDict(doc);
    if (root.isDictionary()) {
        translateErrors(errors::PDBadObject, [&] {
            ItemSet seen;
            size_t budget = MaxWalkLength;
            firstMeeting(root, seen);
            repairNode(root, true, 0, seen, budget);
        });
    }
    state.soundAt = changes;
}

void touchOutline(const PDDoc& doc)
{
    ensureOutlineRepaired(doc);
    touch(doc);
    filledSlot(openState(doc).outlineRepair).soundAt = openState(doc).outlineLinkChanges;
    openState(doc).structureChanged(DocState::Structure::Outline);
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

} // namespace host::detail
