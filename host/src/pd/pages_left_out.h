// Which bookmarks of a source lead to one of its pages that stays behind,
// when some of its pages go into another file: what page insertion and the
// page-file writer both leave out of the outline they carry.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFNameTreeObjectHelper.hh>

#include "cos/doc_state.h"
#include "pd/insert_parts.h"

namespace host::detail {

class PagesLeftOut {
public:
    // `isSourcePage` tells the pages of `source`; `kept` holds those that go
    // along.
    PagesLeftOut(QPDF& source, std::function<bool(const QPDFObjGen&)> isSourcePage, ObjGenSet kept);

    // Whether the bookmark leads to a page of the source not kept, through
    // an explicit destination or a named one. What led nowhere in the
    // source does not count.
    bool leadsToOne(QPDFObjectHandle item);

private:
    // The explicit destination a name stands for (a dictionary's /D).
    QPDFObjectHandle resolved(QPDFObjectHandle dest);

    QPDF& m_source;
    std::function<bool(const QPDFObjGen&)> m_isSourcePage;
    ObjGenSet m_kept;
    std::unique_ptr<QPDFNameTreeObjectHelper> m_tree;
};

// Whether an outline item shows its children (no /Count, or one not below
// zero).
bool outlineItemIsOpen(QPDFObjectHandle item);

// Walks the bookmarks below `root` depth first in document order, as pages
// going into another file carry them: a bookmark `leftOut` (may be null)
// tells leads to a page left behind is skipped, and its children take its
// place. `carry(item, parent)` carries one bookmark under `parent` and
// answers what its children go under; `top` stands for the top level. The
// walk stops at the bounds of outlines read from files.
template <typename Parent, typename Carry>
void walkCarriedOutline(QPDFObjectHandle root, PagesLeftOut* leftOut, Parent top, Carry carry)
{
    struct Step {
        QPDFObjectHandle item;
        Parent parent;
        size_t depth;
    };
    std::vector<Step> stack;
    ObjGenSet seen;
    const auto pushChildren = [&](QPDFObjectHandle sourceParent, Parent parent, size_t depth) {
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
            stack.push_back({*child, parent, depth});
    };
    pushChildren(root, top, 1);
    while (!stack.empty()) {
        const Step step = stack.back();
        stack.pop_back();
        if (leftOut && leftOut->leadsToOne(step.item)) {
            pushChildren(step.item, step.parent, step.depth + 1);
            continue;
        }
        pushChildren(step.item, carry(step.item, step.parent), step.depth + 1);
    }
}

} // namespace host::detail
