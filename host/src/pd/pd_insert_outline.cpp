// The outline of inserted pages. The whole source outline is copied with
// its shape; destinations follow the pages (null for pages not inserted),
// unless the caller asks to leave out the bookmarks that lead to pages not
// inserted. Into a target without bookmarks it becomes the outline;
// otherwise it goes beneath one new bookmark at the end of the target's top
// level, which leads to the first page inserted.
#include <memory>
#include <optional>
#include <vector>

#include <qpdf/QPDFNameTreeObjectHelper.hh>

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

// Tells the bookmarks of the source that lead to one of its pages left out
// of this insertion, through an explicit destination or a named one.
class LeftOutPages {
public:
    explicit LeftOutPages(InsertContext& context) : mContext(context)
    {
        for (const auto& page : context.source.getAllPages())
            mSourcePages.insert(page.getObjGen());
        for (const auto& [sourcePage, page] : context.pages)
            mInserted.insert(sourcePage.getObjGen());
        QPDFObjectHandle names = context.source.getRoot().getKey("/Names");
        if (names.isDictionary() && names.getKey("/Dests").isDictionary())
            mTree = std::make_unique<QPDFNameTreeObjectHelper>(names.getKey("/Dests"), context.source);
    }

    bool leadsToOne(QPDFObjectHandle item)
    {
        QPDFObjectHandle dest = item.getKey("/Dest");
        if (dest.isNull()) {
            QPDFObjectHandle action = item.getKey("/A");
            if (!action.isDictionary() || !hasName(action, "/S", "/GoTo"))
                return false;
            dest = action.getKey("/D");
        }
        dest = resolved(dest);
        if (!dest.isArray() || dest.getArrayNItems() < 1)
            return false;
        // Only a page of the source counts: what led nowhere there is
        // carried as it was.
        const QPDFObjectHandle page = dest.getArrayItem(0);
        return page.isIndirect() && mSourcePages.count(page.getObjGen()) && !mInserted.count(page.getObjGen());
    }

private:
    // The explicit destination a name stands for (a dictionary's /D).
    QPDFObjectHandle resolved(QPDFObjectHandle dest)
    {
        if (dest.isName()) {
            QPDFObjectHandle dests = mContext.source.getRoot().getKey("/Dests");
            dest = dests.isDictionary() ? dests.getKey(dest.getName()) : QPDFObjectHandle::newNull();
        } else if (dest.isString()) {
            QPDFObjectHandle found;
            if (!mTree || !mTree->findObject(dest.getUTF8Value(), found))
                return QPDFObjectHandle::newNull();
            dest = found;
        }
        if (dest.isDictionary())
            dest = dest.getKey("/D");
        return dest;
    }

    InsertContext& mContext;
    ObjGenSet mSourcePages;
    ObjGenSet mInserted;
    std::unique_ptr<QPDFNameTreeObjectHelper> mTree;
};

} // namespace

void insertOutline(InsertContext& context, bool leaveOutOtherPages)
{
    QPDFObjectHandle sourceRoot = context.source.getRoot().getKey("/Outlines");
    if (!sourceRoot.isDictionary() || !sourceRoot.getKey("/First").isDictionary())
        return;
    std::optional<LeftOutPages> leftOut;
    if (leaveOutOtherPages)
        leftOut.emplace(context);

    // The outline root, and the bookmark that holds this source's outline,
    // are made with the first bookmark copied: a source none of whose
    // bookmarks come along leaves the target's outline as it was.
    QPDFObjectHandle catalog = context.target.getRoot();
    QPDFObjectHandle targetRoot;
    QPDFObjectHandle parent;
    const QPDFObjectHandle top = QPDFObjectHandle::newNull();
    auto parentOf = [&](QPDFObjectHandle parentCopy) {
        if (!parentCopy.isNull())
            return parentCopy;
        if (parent.isInitialized())
            return parent;
        targetRoot = catalog.getKey("/Outlines");
        if (!targetRoot.isDictionary()) {
            targetRoot = context.target.makeIndirectObject(QPDFObjectHandle::newDictionary());
            targetRoot.replaceKey("/Type", QPDFObjectHandle::newName("/Outlines"));
            catalog.replaceKey("/Outlines", targetRoot);
        }
        parent = targetRoot;
        if (targetRoot.getKey("/First").isDictionary()) {
            QPDFObjectHandle holder = context.target.makeIndirectObject(QPDFObjectHandle::newDictionary());
            holder.replaceKey("/Title", QPDFObjectHandle::newString(utf8ToPdfText(context.sourceLabel)));
            // It leads to the first page this call inserted.
            if (!context.pages.empty()) {
                QPDFObjectHandle dest = QPDFObjectHandle::newArray();
                dest.appendItem(context.pages.front().second);
                dest.appendItem(QPDFObjectHandle::newName("/Fit"));
                holder.replaceKey("/Dest", dest);
            }
            appendChild(targetRoot, holder);
            parent = holder;
        }
        return parent;
    };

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
    // Children of the top level are pushed with a null parent copy, which
    // stands for the holder made on demand.
    pushChildren(sourceRoot, top, 1);
    while (!stack.empty()) {
        const Step step = stack.back();
        stack.pop_back();
        if (leftOut && leftOut->leadsToOne(step.item)) {
            // Its children take its place.
            pushChildren(step.item, step.parentCopy, step.depth + 1);
            continue;
        }
        QPDFObjectHandle copy = context.target.makeIndirectObject(QPDFObjectHandle::newDictionary());
        context.copier.copyEntries(step.item, copy, {"/Parent", "/First", "/Last", "/Next", "/Prev", "/Count", "/SE"});
        appendChild(parentOf(step.parentCopy), copy);
        copied.push_back({step.item, copy});
        context.navigationCopies.push_back(copy);
        pushChildren(step.item, copy, step.depth + 1);
    }
    context.copier.finish();

    if (copied.empty())
        return;
    if (auto state = stateOf(&context.target))
        state->outlineMayHaveChanged();
    for (auto entry = copied.rbegin(); entry != copied.rend(); ++entry)
        recount(entry->copy, isOpen(entry->source));
    if (parent.getObjGen() != targetRoot.getObjGen())
        recount(parent, true);
    recount(targetRoot, true);
}

} // namespace host::detail
