// The outline of inserted pages. The whole source outline is copied with
// its shape; destinations follow the pages (null for pages not inserted).
// Into a target without bookmarks it becomes the outline; otherwise it goes
// beneath one new bookmark at the end of the target's top level.
#include <vector>

#include "host/text.h"
#include "pd/insert_parts.h"

namespace host::detail {
namespace {

bool isOpen(QPDFObjectHandle item)
{
    QPDFObjectHandle count = item.getKey("/Count");
    return !count.isInteger() || count.getIntValue() >= 0;
}

// Sets /Count of `item` from its children (already counted) and answers
// how many of its descendants show when it is open.
int recount(QPDFObjectHandle item, bool open)
{
    int visible = 0;
    ObjGenSet seen;
    for (QPDFObjectHandle child = item.getKey("/First"); child.isDictionary(); child = child.getKey("/Next")) {
        if (!seen.insert(child.getObjGen()).second || seen.size() > MaxChainLength)
            break;
        visible += 1;
        QPDFObjectHandle count = child.getKey("/Count");
        if (count.isInteger() && count.getIntValue() > 0)
            visible += static_cast<int>(count.getIntValue());
    }
    if (visible == 0)
        item.removeKey("/Count");
    else
        item.replaceKey("/Count", QPDFObjectHandle::newInteger(open ? visible : -visible));
    return visible;
}

void appendChild(QPDFObjectHandle parent, QPDFObjectHandle child)
{
    child.replaceKey("/Parent", parent);
    QPDFObjectHandle last = parent.getKey("/Last");
    if (last.isDictionary()) {
        last.replaceKey("/Next", child);
        child.replaceKey("/Prev", last);
    } else {
        parent.replaceKey("/First", child);
    }
    parent.replaceKey("/Last", child);
}

struct Pending {
    QPDFObjectHandle source;
    QPDFObjectHandle copy;
};

} // namespace

void insertOutline(InsertContext& context)
{
    QPDFObjectHandle sourceRoot = context.source.getRoot().getKey("/Outlines");
    if (!sourceRoot.isDictionary() || !sourceRoot.getKey("/First").isDictionary())
        return;

    QPDFObjectHandle catalog = context.target.getRoot();
    QPDFObjectHandle targetRoot = catalog.getKey("/Outlines");
    if (!targetRoot.isDictionary()) {
        targetRoot = context.target.makeIndirectObject(QPDFObjectHandle::newDictionary());
        targetRoot.replaceKey("/Type", QPDFObjectHandle::newName("/Outlines"));
        catalog.replaceKey("/Outlines", targetRoot);
    }
    QPDFObjectHandle parent = targetRoot;
    if (targetRoot.getKey("/First").isDictionary()) {
        QPDFObjectHandle holder = context.target.makeIndirectObject(QPDFObjectHandle::newDictionary());
        holder.replaceKey("/Title", QPDFObjectHandle::newString(utf8ToPdfText(context.sourceLabel)));
        appendChild(targetRoot, holder);
        parent = holder;
    }

    // Copy depth first in document order; every item's copy is appended to
    // its parent's copy, so siblings keep their order. Counts are set
    // afterwards, children before parents.
    struct Step {
        QPDFObjectHandle item;
        QPDFObjectHandle parentCopy;
        size_t depth;
    };
    std::vector<Step> stack;
    std::vector<Pending> copied;
    ObjGenSet seen;
    auto pushChildren = [&](QPDFObjectHandle sourceParent, QPDFObjectHandle parentCopy, size_t depth) {
        if (depth > MaxOutlineDepth)
            return;
        std::vector<QPDFObjectHandle> children;
        for (QPDFObjectHandle child = sourceParent.getKey("/First"); child.isDictionary();
             child = child.getKey("/Next")) {
            if (!seen.insert(child.getObjGen()).second || seen.size() > MaxChainLength)
                break;
            children.push_back(child);
        }
        for (auto child = children.rbegin(); child != children.rend(); ++child)
            stack.push_back({*child, parentCopy, depth});
    };
    pushChildren(sourceRoot, parent, 1);
    while (!stack.empty()) {
        const Step step = stack.back();
        stack.pop_back();
        QPDFObjectHandle copy = context.target.makeIndirectObject(QPDFObjectHandle::newDictionary());
        context.copier.copyEntries(step.item, copy, {"/Parent", "/First", "/Last", "/Next", "/Prev", "/Count", "/SE"});
        appendChild(step.parentCopy, copy);
        copied.push_back({step.item, copy});
        context.navigationCopies.push_back(copy);
        pushChildren(step.item, copy, step.depth + 1);
    }
    context.copier.finish();

    for (auto entry = copied.rbegin(); entry != copied.rend(); ++entry)
        recount(entry->copy, isOpen(entry->source));
    if (parent.getObjGen() != targetRoot.getObjGen())
        recount(parent, true);
    recount(targetRoot, true);
}

} // namespace host::detail
