#include "SM/Engine/Split/SplitOutline.h"

#include "SM/Engine/Split/SplitDestinations.h"
#include "SM/Engine/USMUtils.h"

namespace {

// The raw action of a bookmark dictionary: /A, else /Dest.
host::CosObj StoredAction(const host::CosObj& item)
{
    const host::CosObj action = host::cosDictGet(item, "A");
    return action.isNull() ? host::cosDictGet(item, "Dest") : action;
}

// The page a go-to leads to in `doc`; -1 for other actions.
int GoToTarget(const host::CosObj& action, const host::PDDoc& doc)
{
    if (action.isNull())
        return -1;
    if (!USMUtils::CosObjIsThisType(action, host::CosType::Dictionary))
        return SplitDestinations::SourcePageOf(action, doc);
    if (!USMUtils::CosNameEqualCharStr(host::cosDictGet(action, "S"), "GoTo"))
        return -1;
    return SplitDestinations::SourcePageOf(host::cosDictGet(action, "D"), doc);
}

} // namespace

SplitOutline::SplitOutline(const host::PDDoc& doc)
{
    // The index of the last node met at each depth, for its children.
    std::vector<int> lastAtDepth;
    host::forEachBookmark(host::outlineRoot(doc), [&](const host::PDBookmark& item, int depth) {
        Node node;
        node.bookmark = item;
        try {
            const host::CosObj dict = host::bookmarkCosObj(item);
            node.action = StoredAction(dict);
            node.targetPage = GoToTarget(node.action, doc);
        } catch (const host::HostError&) {
            // Read as a bookmark that leads nowhere.
        }
        lastAtDepth.resize(static_cast<size_t>(depth) + 1);
        node.parent = depth > 0 ? lastAtDepth[static_cast<size_t>(depth) - 1] : -1;
        if (node.parent >= 0)
            mNodes[static_cast<size_t>(node.parent)].hasChildren = true;
        lastAtDepth[static_cast<size_t>(depth)] = static_cast<int>(mNodes.size());
        mNodes.push_back(std::move(node));
        return true;
    });
}

std::vector<bool> SplitOutline::Kept(const std::function<bool(int sourcePage)>& inOutput,
                                     std::vector<bool>& reaches) const
{
    const size_t count = mNodes.size();
    reaches.assign(count, false);
    // Children follow their parents, so one backward pass carries the
    // answer up and one forward pass carries the keeping down.
    for (size_t index = count; index-- > 0;) {
        const Node& node = mNodes[index];
        if (node.targetPage >= 0 && inOutput(node.targetPage))
            reaches[index] = true;
        if (reaches[index] && node.parent >= 0)
            reaches[static_cast<size_t>(node.parent)] = true;
    }
    std::vector<bool> kept(count, false);
    for (size_t index = 0; index < count; ++index) {
        const Node& node = mNodes[index];
        const bool parentKept = node.parent < 0 || kept[static_cast<size_t>(node.parent)];
        const bool leadsNowhere = node.targetPage < 0 && !node.hasChildren;
        kept[index] = reaches[index] || (parentKept && leadsNowhere);
    }
    return kept;
}
