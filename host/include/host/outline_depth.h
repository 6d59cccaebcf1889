// How deep bookmark walks read an outline, and whether an outline goes
// deeper.
#pragma once

#include <string>
#include <string_view>

#include "host/pd.h"

namespace host {

// How many levels below its start forEachBookmark visits (depths 0 to 512);
// deeper items stay in the document but are not visited.
constexpr int BookmarkWalkLevels = 513;

// Whether the document's outline has items deeper than forEachBookmark
// visits from the outline root.
bool outlineDeeperThanWalks(const PDDoc& doc);

// What a run tells the user when it read such an outline: `subject` ("The
// outline", "The outline of a.pdf") is more than BookmarkWalkLevels levels
// deep and the bookmarks below were not `notDone` ("judged", "searched").
inline std::string outlineDeeperThanWalksNote(std::string_view notDone, std::string_view subject = "The outline")
{
    const std::string levels = std::to_string(BookmarkWalkLevels);
    return std::string(subject) + " is more than " + levels + " levels deep: the bookmarks below level " + levels
           + " were not " + std::string(notDone) + ".";
}

} // namespace host
