// Repairing outlines read from files, so that every walk ends and every
// /Count is right.
#include <unordered_set>
#include <vector>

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

// One item whose children are being repaired.
struct RepairFrame {
    QPDFObjectHandle node;
    bool open;
    QPDFObjectHandle previous; // the last child repaired
    QPDFObjectHandle child;    // the next child to look at
    int shown = 0;             // items its repaired children show when it is open
};

// Repairs the children of `root`, and theirs, at any depth: an explicit
// stack, so that an outline thousands of levels deep neither exhausts the
// call stack nor loses its deeper items.
void repairTree(QPDFObjectHandle root, ItemSet& seen, size_t& budget)
{
    std::vector<RepairFrame> stack;
    stack.push_back({root, true, QPDFObjectHandle::newNull(), root.getKey("/First")});
    while (!stack.empty()) {
        RepairFrame& frame = stack.back();
        QPDFObjectHandle child = frame.child;
        if (child.isDictionary() && budget > 0 && firstMeeting(child, seen)) {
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
            repairTree(root, seen, budget);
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
