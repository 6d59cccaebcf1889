#include "Radidezive/Engine/BookmarkSort.h"

#include <algorithm>
#include <string>
#include <vector>

#include "Radidezive/Engine/APIBookmark.h"
#include "Radidezive/Engine/BookmarkKeys.h"
#include "Radidezive/Engine/BookmarkSpec.h"
#include "Radidezive/Engine/BookmarkTree.h"
#include "Radidezive/Engine/BookmarkWalk.h"
#include "Libraries/Corvale/Run/DocumentMark.h"
#include "Libraries/Corvale/Utilities/TextHelpers.h"

namespace {

struct Record {
    std::string title;
    host::PDBookmark bookmark;
};

// A group of siblings, in the order of their titles, and in the order
// they stood in (to put them back when a stop is heard).
struct Group {
    host::PDBookmark parent;
    std::vector<Record> records;
    std::vector<Record> before;
};

// Reads the children of `group.parent` into its records, in the order of
// their titles; false when the host fails on the way.
bool ReadGroup(Group& group)
{
    try {
        const std::vector<host::PDBookmark> children = host::bookmarkChildren(group.parent);
        group.records.reserve(children.size());
        char title[kTitleBufferSize];
        for (const host::PDBookmark& child : children) {
            Get_EncodeTitle(child, title);
            group.records.push_back({title, child});
        }
        group.before = group.records;
        std::stable_sort(group.records.begin(), group.records.end(), [](const Record& a, const Record& b) {
            return BMK_stricmp(a.title.c_str(), b.title.c_str()) < 0;
        });
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Links the children of a group in its order; false when the host fails
// on the way (what was relinked stays).
bool Relink(const Group& group, bool ascending)
{
    try {
        const std::vector<Record>& records = group.records;
        for (size_t i = 1; i < records.size(); ++i) {
            const host::PDBookmark& before = records[i - 1].bookmark;
            const host::PDBookmark& item = records[i].bookmark;
            const host::PDBookmark neighbour = ascending ? host::bookmarkNext(before) : host::bookmarkPrev(before);
            if (neighbour == item)
                continue;
            // Moved among its siblings, not taken out first: the host then
            // knows it stays below its parent and need not walk up the
            // outline to check that it does.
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

// Reads the group of `parent`'s children and, with `childNodes`, every
// group below them, each with its progress on `job`; a stop it hears ends
// the reading. Nothing is changed yet. Answers whether the first group
// could be read.
bool ReadGroups(const host::PDBookmark& parent, bool childNodes, run::Job& job, std::vector<Group>& groups)
{
    bool read = true;
    try {
        bookmarkwalk::ParentsFirst(parent, 0, [&](const host::PDBookmark& item, int depth) {
            job.Advance();
            if (job.CancelRequested())
                return bookmarkwalk::Below::Stop;
            Group group{item, {}};
            const bool groupRead = ReadGroup(group);
            if (depth == 0)
                read = groupRead;
            if (groupRead)
                groups.push_back(std::move(group));
            return childNodes && groupRead ? bookmarkwalk::Below::Visit : bookmarkwalk::Below::Skip;
        });
    } catch (const std::exception&) {
    }
    return read;
}

// Reads every group of level `level` below `bookmark`, which stands at
// `depth` (-1 for the root), as ReadGroups does.
void ReadLevel(const host::PDBookmark& bookmark, int depth, int level, bool childNodes, run::Job& job,
               std::vector<Group>& groups)
{
    bookmarkwalk::ParentsFirst(bookmark, depth, [&](const host::PDBookmark& item, int itemDepth) {
        if (job.CancelRequested())
            return bookmarkwalk::Below::Stop;
        if (level != itemDepth + 2)
            return bookmarkwalk::Below::Visit;
        ReadGroups(item, childNodes, job, groups);
        return bookmarkwalk::Below::Skip;
    });
}

// Puts every group read in its order, unless a stop was heard as they were
// read; answers whether the first one was put in order. Each group is a
// step of `job`'s progress: a stop heard on the way puts the groups already
// ordered back as they stood, and the document is unmarked again.
bool RelinkAll(const std::vector<Group>& groups, bool ascending, run::Job& job, const run::DocumentMark& mark)
{
    if (job.CancelRequested())
        return false;
    job.Begin(static_cast<long>(groups.size()), "Putting the bookmarks in order");
    bool first = true;
    for (size_t group = 0; group < groups.size(); ++group) {
        job.Advance();
        if (job.CancelRequested()) {
            for (size_t back = group; back-- > 0;) {
                Group standing{groups[back].parent, groups[back].before, {}};
                Relink(standing, true);
            }
            mark.Restore();
            return false;
        }
        const bool relinked = Relink(groups[group], ascending);
        if (group == 0)
            first = relinked;
    }
    return first;
}

} // namespace

bool SortNode(const host::PDBookmark& parent, bool childNodes, bool ascending, const host::PDDoc& doc,
              run::Job* given)
{
    // Each group is read before any is changed, so that a stop heard as
    // they are read changes nothing; a failure below the first group does
    // not change the answer.
    run::Job quiet;
    run::Job& job = given ? *given : quiet;
    const run::DocumentMark mark(doc);
    std::vector<Group> groups;
    const bool read = ReadGroups(parent, childNodes, job, groups);
    return RelinkAll(groups, ascending, job, mark) && read;
}

void PutSortKeys(host::ASCab& keys)
{
    keys.putText(kPIText, host::ASText::fromUtf8(""));
    keys.putBoolean(kPIAscending, true);
    keys.putBoolean(kPIChildNodes, false);
}

bool SortTree(host::ASCabinet cabinet, const host::PDDoc& doc, run::Job* given)
{
    if (!cabinet || doc.isNull())
        return false;
    run::Job quiet;
    run::Job& job = given ? *given : quiet;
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
                const run::DocumentMark mark(doc);
                std::vector<Group> groups;
                ReadLevel(host::outlineRoot(doc), -1, -value, childNodes, job, groups);
                RelinkAll(groups, ascending, job, mark);
                return !job.CancelRequested();
            }
            const host::PDBookmark child = NodeChild(current, value);
            if (child.isNull())
                return false;
            current = child;
        }
        return SortNode(current, childNodes, ascending, doc, &job);
    } catch (const std::exception&) {
        return false;
    }
}

bool SortAPIBookmark(host::ASCabinet cabinet, const host::PDDoc& doc, run::Job* given)
{
    run::Job quiet;
    run::Job& job = given ? *given : quiet;
    // The progress stays until the sort is made, so that a stop is heard
    // until then.
    job.Begin(0, "Sorting bookmarks");
    const bool sorted = SortTree(cabinet, doc, &job);
    if (!doc.isNull() && !job.CancelRequested())
        RefreshOutline(doc);
    job.End();
    return sorted;
}
