// Bookmarks of a split output: the bookmarks of the working copy that lead
// into this output, their ancestors, and the bookmarks that lead to no page
// (web addresses, other files) where their parent is kept; with their
// titles, colours, styles and actions, open or closed as "BookmarkState"
// asks. The outline is built from the working copy's, read once for the
// whole split, so its shape is always the source's.
#include <string>
#include <vector>

#include "SM/Engine/Split/CFragment.h"
#include "SM/Engine/Split/SplitOutline.h"
#include "SM/Engine/Split/SplitParams.h"
#include "SM/Engine/USMUtils.h"
#include "host/actions.h"
#include "host/outlines.h"
#include "host/page_files.h"
#include "host/text.h"

namespace {

constexpr size_t kTitleProgressLimit = 300;

// The open state "BookmarkState" gives a bookmark that has children.
bool OpenState(int32_t bookmarkState, const host::PDBookmark& source, bool leadsHere)
{
    switch (bookmarkState) {
    case SplitParams::kBookmarksExpandAll:
        return true;
    case SplitParams::kBookmarksCollapseAll:
        return false;
    case SplitParams::kBookmarksExpandLocal:
        return leadsHere;
    default:
        return host::bookmarkIsOpen(source);
    }
}

} // namespace

void CFragment::FixBookmarks()
{
    mJob.ProgMonSetTask("Fixing bookmarks", true);
    const SplitOutline* outline = mPlan.outline.get();
    if (!outline || outline->Empty() || mDoc.isNull())
        return;
    try {
        if (mOutputPageOfSourcePage.empty())
            IndexSourcePages();
        std::vector<bool> leadsHere;
        const std::vector<bool> kept = outline->Kept(
            [&](int page) {
                return page < static_cast<int>(mOutputPageOfSourcePage.size()) &&
                       mOutputPageOfSourcePage[static_cast<size_t>(page)] >= 0;
            },
            leadsHere);
        const std::vector<SplitOutline::Node>& nodes = outline->Nodes();
        // The kept bookmarks in walk order, and each node's place among
        // them: an output holds few of the outline's bookmarks.
        std::vector<int> keptNodes;
        std::vector<int> place(nodes.size(), -1);
        for (size_t index = 0; index < nodes.size(); ++index) {
            if (kept[index]) {
                place[index] = static_cast<int>(keptNodes.size());
                keptNodes.push_back(static_cast<int>(index));
            }
        }
        mNumBookmarks = static_cast<int32_t>(keptNodes.size());
        if (mNumBookmarks == 0)
            return;
        mJob.ProgMonSetDuration(mNumBookmarks, true);

        // The actions are made first, from one page map of this output.
        host::CosPageMap pages;
        const int pageCount = host::pageCount(mDoc);
        for (int index = 0; index < pageCount && index < static_cast<int>(mMapBackToOriginalPageNum.size()); ++index) {
            const int copyPage = mMapBackToOriginalPageNum[static_cast<size_t>(index)];
            if (copyPage >= 0 && copyPage < host::pageCount(mPlan.workingCopy))
                pages.add(host::acquirePage(mPlan.workingCopy, copyPage).dict(), OutputPage(index));
        }
        mCurrentOrigPage = -1;
        std::vector<host::CosObj> actions(keptNodes.size());
        for (size_t slot = 0; slot < keptNodes.size(); ++slot) {
            const SplitOutline::Node& node = nodes[static_cast<size_t>(keptNodes[slot])];
            if (node.action.isNull())
                continue;
            host::CosObj action = host::cosCopyObject(node.action, mCosDoc, pages);
            if (mPlan.options.updateNavigationalElements) {
                host::CosObj newAction;
                bool changed = false;
                FixAction(node.action, action, &newAction, &changed);
                if (changed)
                    action = newAction;
            }
            if (USMUtils::CosObjIsThisType(action, host::CosType::Array)) {
                const host::CosObj goTo = host::cosNewDict(mCosDoc, false, 2);
                host::cosDictPut(goTo, "S", host::cosNewName(mCosDoc, false, host::atomFromString("GoTo")));
                host::cosDictPut(goTo, "D", action);
                action = goTo;
            }
            actions[slot] = action;
        }

        std::vector<host::PDBookmark> items(keptNodes.size());
        const host::PDBookmark root = host::outlineRoot(mDoc);
        mBookmarksDone = 0;
        for (size_t slot = 0; slot < keptNodes.size(); ++slot) {
            if (mJob.DoCancel())
                return;
            const SplitOutline::Node& node = nodes[static_cast<size_t>(keptNodes[slot])];
            const host::PDBookmark& source = node.bookmark;
            const host::PDBookmark& parent =
                node.parent < 0 ? root : items[static_cast<size_t>(place[static_cast<size_t>(node.parent)])];
            const host::PDBookmark item = host::addNewChild(parent, "");
            items[slot] = item;
            mJob.ProgMonSetTask(
                "Fixing bookmark actions [" + host::utf8Prefix(host::bookmarkTitle(source), kTitleProgressLimit) + "]",
                true);
            mJob.ProgMonSetCurrValue(++mBookmarksDone, true);
            host::setBookmarkTitleBytes(item, host::bookmarkTitleBytes(source));
            host::PDColorValue color;
            if (host::bookmarkColor(source, color))
                host::setBookmarkColor(item, color);
            host::setBookmarkStyle(item, host::bookmarkStyle(source));
            if (!actions[slot].isNull())
                host::setBookmarkAction(item, host::actionFromCosObj(actions[slot]));
        }
        for (size_t slot = 0; slot < keptNodes.size(); ++slot) {
            const auto index = static_cast<size_t>(keptNodes[slot]);
            if (nodes[index].hasChildren && OpenState(mPlan.options.bookmarkState, nodes[index].bookmark, leadsHere[index]))
                host::setBookmarkOpen(items[slot], true);
        }
    } catch (const host::HostError&) {
        // The bookmarks made so far stay; the output is saved without the
        // rest.
    }
}

std::vector<host::PageFileBookmark> CFragment::DirectBookmarks(int firstPage, int lastPage) const
{
    // The bookmarks FixBookmarks would build for these pages, as items of
    // a page file: the same choice, order, titles, colours, styles, actions
    // and open states.
    std::vector<host::PageFileBookmark> items;
    const SplitOutline* outline = mPlan.outline.get();
    if (mPlan.options.bookmarkState == SplitParams::kBookmarksRemoveAll || !outline || outline->Empty())
        return items;
    std::vector<bool> leadsHere;
    const std::vector<bool> kept =
        outline->Kept([&](int page) { return page >= firstPage && page <= lastPage; }, leadsHere);
    const std::vector<SplitOutline::Node>& nodes = outline->Nodes();
    std::vector<int> place(nodes.size(), -1);
    for (size_t index = 0; index < nodes.size(); ++index) {
        if (!kept[index])
            continue;
        const SplitOutline::Node& node = nodes[index];
        host::PageFileBookmark item;
        item.parent = node.parent < 0 ? -1 : place[static_cast<size_t>(node.parent)];
        item.title = host::bookmarkTitleBytes(node.bookmark);
        item.hasColor = host::bookmarkColor(node.bookmark, item.color);
        item.style = host::bookmarkStyle(node.bookmark);
        item.action = node.action;
        item.open = node.hasChildren && OpenState(mPlan.options.bookmarkState, node.bookmark, leadsHere[index]);
        place[index] = static_cast<int>(items.size());
        items.push_back(std::move(item));
    }
    return items;
}
