/*
 * Splits a sort or defined-levels list into its comma-separated items and turns each item into a
 * number: a negated level or a child position. It also finds the child bookmark that a position
 * picks.
 */
#include "Radidezive/Engine/BookmarkSpec.h"

#include <climits>
#include <cstring>

#include "Libraries/Corvale/Utilities/TextHelpers.h"

namespace {
constexpr size_t kLongestItem = 49;
}

int RecognizeNode(const char* item)
{
    // A null item counts as invalid, like an overlong one.
    if (!item || std::strlen(item) > kLongestItem)
        return 0;
    if (item[0] == 'L' || item[0] == 'l') {
        const int level = ReadLeadingInt(item + 1);
        // The negation of the lowest int does not fit: the highest stands
        // for it.
        return level == INT_MIN ? INT_MAX : -level;
    }
    return ReadLeadingInt(item);
}

std::vector<std::string> SpecItems(const std::string& text)
{
    std::vector<std::string> items;
    std::string item;
    for (const char c : text + ",") {
        if (c == ',') {
            items.push_back(item);
            item.clear();
        } else {
            item += c;
        }
    }
    return items;
}

host::PDBookmark NodeChild(const host::PDBookmark& parent, int position)
{
    host::PDBookmark child = host::bookmarkFirstChild(parent);
    // Steps position minus 1 times, so position 3 moves twice from the first child; a position of
    // 1 or less, zero and negatives included, yields the first child.
    for (int at = 1; at < position && !child.isNull(); ++at)
        child = host::bookmarkNext(child);
    return child;
}
