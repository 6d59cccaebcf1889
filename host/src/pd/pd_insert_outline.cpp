// The outline of inserted pages. The whole source outline is copied with
// its shape; destinations follow the pages (null for pages not inserted),
// unless the caller asks to leave out the bookmarks that lead to pages not
// inserted. Into a target without bookmarks it becomes the outline;
// otherwise it goes beneath one new bookmark at the end of the target's top
// level, which leads to the first page inserted.
#include <memory>
#include <optional>
#include <vector>

#include "host/text.h"
#include "pd/insert_parts.h"
#include "pd/pages_left_out.h"

namespace host::detail {
namespace {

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

void insertOutline(InsertContext& context, bool leaveOutOtherPages)
{
    QPDFObjectHandle sourceRoot = context.source.getRoot().getKey("/Outlines");
    if (!sourceRoot.isDictionary() || !sourceRoot.getKey("/First").isDictionary())
        return;
    std::optional<PagesLeftOut> leftOut;
    if (leaveOutOtherPages) {
        auto sourcePages = std::make_shared<ObjGenSet>();
        for (const auto& page : context.source.getAllPages())
            sourcePages->insert(page.getObjGen());
        ObjGenSet inserted;
        for (const auto& [sourcePage, page] : context.pages)
            inserted.insert(sourcePage.getObjGen());
        leftOut.emplace(
            context.source, [sourcePages](const QPDFObjGen& page) { return sourcePages->count(page) > 0; },
            std::move(inserted));
    }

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
    std::vector<Pending> copied;
    const auto carry = [&](QPDFObjectHandle item, QPDFObjectHandle parentCopy) {
        QPDFObjectHandle copy = context.target.makeIndirectObject(QPDFObjectHandle::newDictionary());
        context.copier.copyEntries(item, copy, {"/Parent", "/First", "/Last", "/Next", "/Prev", "/Count", "/SE"});
        appendChild(parentOf(parentCopy), copy);
        copied.push_back({item, copy});
        context.navigationCopies.push_back(copy);
        return copy;
    };
    // The top level's null parent copy stands for the holder made on demand.
    walkCarriedOutline(sourceRoot, leftOut ? &*leftOut : nullptr, top, carry);
    context.copier.finish();

    if (copied.empty())
        return;
    if (auto state = stateOf(&context.target))
        state->outlineMayHaveChanged();
    for (auto entry = copied.rbegin(); entry != copied.rend(); ++entry)
        recount(entry->copy, outlineItemIsOpen(entry->source));
    if (parent.getObjGen() != targetRoot.getObjGen())
        recount(parent, true);
    recount(targetRoot, true);
}

} // namespace host::detail
