/*
 * Opens or closes bookmarks below a starting one by depth. ReadChoice turns the cabinet's keys
 * into a Choice, and Walk hands its verdict for each depth to bookmarkwalk::SetOpenBelow.
 * collapseExpandDefined first parses a spec text and writes the levels it names into the cabinet
 * as "mNumLevels", "level1", "level2" and so on, then runs the level operation from depth 0. When
 * the text names no levels, it instead follows a path of child positions and sets only the
 * bookmark at its end.
 */
#include "Radidezive/Engine/BookmarkCollapse.h"

#include <string>
#include <vector>

#include "Libraries/Corvale/Acrobat/UProgressMonitor.h"
#include "Radidezive/Engine/BookmarkKeys.h"
#include "Radidezive/Engine/BookmarkSpec.h"
#include "Radidezive/Engine/BookmarkWalk.h"
#include "Libraries/Corvale/Utilities/TextHelpers.h"

namespace {

std::string LevelKey(int number) { return "level" + std::to_string(number); }

struct Choice {
    bool collapse;
    int option;
    int level;
    std::vector<int> levels;

    // Any option other than one level or a defined list chooses every depth, kColExpAll included.
    bool Chooses(int level) const
    {
        if (option == kColExpLevelChoice)
            return level == this->level;
        if (option == kColExpDefined) {
            for (int wanted : levels)
                if (wanted == level)
                    return true;
            return false;
        }
        return true;
    }
};

Choice ReadChoice(const host::ASCab& cabinet)
{
    Choice choice;
    choice.collapse = cabinet.getBoolean(kCollapseSet, true);
    choice.option = cabinet.getInteger(kColExpOption, kColExpAll);
    choice.level = cabinet.getInteger(kColExpLevel, 0);
    if (choice.option == kColExpDefined) {
        // A level key missing from the cabinet reads as -1.
        const int count = cabinet.getInteger(kNumLevels, 0);
        for (int i = 1; i <= count; ++i)
            choice.levels.push_back(cabinet.getInteger(LevelKey(i), -1));
    }
    return choice;
}

void Walk(const host::PDBookmark& bookmark, const Choice& choice, int depth)
{
    bookmarkwalk::SetOpenBelow(bookmark, depth, !choice.collapse, [&](const host::PDBookmark&, int itemDepth) {
        // The callback answers false at the starting depth itself. Progress is reported at every
        // other depth, except under the one-level option, where only the chosen depth reports.
        if (itemDepth == depth)
            return false;
        const bool chosen = choice.Chooses(itemDepth);
        if (chosen || choice.option != kColExpLevelChoice)
            UProgressMonitor::UpdateProgress(itemDepth);
        return chosen;
    });
}

} // namespace

void collapseExpandLevel(const host::PDBookmark& bookmark, const host::PDDoc&, host::ASCabinet cabinet, int depth)
{
    if (!cabinet)
        return;
    Walk(bookmark, ReadChoice(*cabinet), depth);
}

void collapseExpandDefined(const host::PDBookmark& bookmark, const host::PDDoc& doc, host::ASCabinet cabinet)
{
    if (!cabinet)
        return;
    try {
        const bool collapse = cabinet->getBoolean(kCollapseSet, true);
        const std::string list(static_cast<const char*>(PIStringFromASText(cabinet->getText(kPIText))));
        host::PDBookmark current = bookmark;
        int count = 0;
        for (const std::string& item : SpecItems(list)) {
            // A 0 from RecognizeNode ends the call before the outline is touched. A negative value
            // names a level: items "-2" and "-3" give level1 = 2, level2 = 3 and a count of 2. A
            // positive value steps to that child of the bookmark reached so far.
            const int value = RecognizeNode(item.c_str());
            if (value == 0)
                return;
            if (value < 0) {
                ++count;
                cabinet->putInteger(LevelKey(count), -value);
                continue;
            }
            const host::PDBookmark child = NodeChild(current, value);
            if (child.isNull())
                return;
            current = child;
        }
        cabinet->putInteger(kNumLevels, count);
        // When no levels were named, the end of the path is set open or closed. An empty list
        // leaves `current` at the starting bookmark.
        if (count > 0)
            collapseExpandLevel(bookmark, doc, cabinet, 0);
        else
            host::setBookmarkOpen(current, !collapse);
    } catch (const std::exception&) {
    }
}
