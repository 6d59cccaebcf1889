#include "Radidezive/Engine/BookmarkSort.h"

#include <algorithm>
#include <string>
#include <vector>

#include "Radidezive/Engine/APIBookmark.h"
#include "Radidezive/Engine/BookmarkKeys.h"
#include "Radidezive/Engine/BookmarkSpec.h"
#include "Radidezive/Engine/BookmarkTree.h"
#include "Radidezive/Engine/BookmarkWalk.h"
#include "Libraries/Corvale/Utilities/TextHelpers.h"

namespace {

struct Record {
    std::string title;
    host::PDBookmark bookmark;
};

// Sorts the children of one bookmark; false when the host fails on the
// way (what was relinked stays).
bool SortGroup(const host::PDBookmark& parent, bool ascending)
{
    try {
        const std::vector<host::PDBookmark> children = host::bookmarkChildren(parent);
        std::vector<Record> records;
        records.reserve(children.size());
        char title[kTitleBufferSize];
        for (const host::PDBookmark& child : children) {
            Get_EncodeTitle(child, title);
            records.push_back({title, child});
        }
        std::stable_sort(records.begin(), records.end(), [](const Record& a, const Record& b) {
            return BMK_stricmp(a.title.c_str(), b.title.c_str()) < 0;
        });
        for (size_t i = 1; i < records.size(); ++i) {
            const host::PDBookmark& before = records[i - 1].bookmark;
            const host::PDBookmark& item = records[i].bookmark;
            const host::PDBookmark neighbour = ascending ? host::bookmarkNext(before) : host::bookmarkPrev(before);
            if (neighbour == item)
                continue;
            host::unlinkBookmark(item);
            if (ascending)
                host::addNextSibling(before, item);
            else
                host::addPrevSibling(before, item);
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Sorts every group of level `level` below `bookmark`, which stands at
// `depth` (-1 for the root).
void SortLevel(const host::PDBookmark& bookmark, int depth, int level, bool childNodes, bool ascending,
               const host::PDDoc& doc)
{
    bookmarkwalk::ParentsFirst(bookmark, depth, [&](const host::PDBookmark& item, int itemDepth) {
        if (level != itemDepth + 2)
            return bookmarkwalk::Below::Visit;
        SortNode(item, childNodes, ascending, doc);
        return bookmarkwalk::Below::Skip;
    });
}

} // namespace

bool SortNode(const host::PDBookmark& parent, bool childNodes, bool ascending, const host::PDDoc&)
{
    // Each group below is sorted once its parent's group is in its new
    // order; a failure below does not change the answer.
    bool sorted = true;
    try {
        bookmarkwalk::ParentsFirst(parent, 0, [&](const host::PDBookmark& item, int depth) {
            const bool groupSorted = SortGroup(item, ascending);
            if (depth == 0)
                sorted = groupSorted;
            return childNodes && groupSorted ? bookmarkwalk::Below::Visit : bookmarkwalk::Below::Skip;
        });
    } catch (const std::exception&) {
    }
    return sorted;
}

void PutSortKeys(host::ASCab& keys)
{
    keys.putText(kPIText, host::ASText::fromUtf8(""));
    keys.putBoolean(kPIAscending, true);
    keys.putBoolean(kPIChildNodes, false);
}

bool SortTree(host::ASCabinet cabinet, const host::PDDoc& doc)
{
    if (!cabinet || doc.isNull())
        return false;
    try {
        const std::string spec(static_cast<const char*>(PIStringFromASText(cabinet->getText(kPIText))));
        const bool ascending = cabinet->getBoolean(kPIAscending, true);
        const bool childNodes = cabinet->getBoolean(kPIChildNodes, false);
        host::PDBookmark current = host::outlineRoot(doc);
        for (const std::string& item : SpecItems(spec)) {
            const int value = RecognizeNode(item.c_str());
            if (value == 0)
                return false;
            if (value < 0) {
                SortLevel(host::outlineRoot(doc), -1, -value, childNodes, ascending, doc);
                return true;
            }
            const host::PDBookmark child = NodeChild(current, value);
            if (child.isNull())
                return false;
            current = child;
        }
        return SortNode(current, childNodes, ascending, doc);
    } catch (const std::exception&) {
        return false;
    }
}

bool SortAPIBookmark(host::ASCabinet cabinet, const host::PDDoc& doc)
{
    const bool sorted = SortTree(cabinet, doc);
    if (!doc.isNull())
        RefreshOutline(doc);
    return sorted;
}
