// Marks an indirect container as being duplicated for the length of a
// scope. A copy that duplicates every object it reaches asks this before it
// descends, so that a structure leading back to a container still being
// duplicated refers to it there instead of copying it again without end.
#pragma once

#include <set>

#include "Libraries/Corvale/Cos/CosObjectKey.h"

class StCosDuplicating {
public:
    // Marks obj when it is indirect; direct objects cannot lead back.
    explicit StCosDuplicating(const host::CosObj& obj);
    ~StCosDuplicating();
    StCosDuplicating(const StCosDuplicating&) = delete;
    StCosDuplicating& operator=(const StCosDuplicating&) = delete;

    static bool IsDuplicating(const host::CosObj& obj);

private:
    static inline std::set<CosObjectKey> smDuplicating;
    CosObjectKey mKey;
    bool mMarked = false;
};
