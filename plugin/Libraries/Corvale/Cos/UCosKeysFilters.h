// The atoms of the standard stream filter names, made once at start-up for
// stream code that names filters. The values are meaningless before
// InitializeCosKeysFilters.
#pragma once

#include <cstddef>

#include "Libraries/Corvale/Cos/CosKeyTable.h"

class UCosKeysFilters {
public:
    UCosKeysFilters() = delete;

#define ORV_COS_FILTER(member) static host::ASAtom member;
#include "Libraries/Corvale/Cos/UCosKeysFiltersList.h"
#undef ORV_COS_FILTER

    // Fills every member; calling it again stores the same atoms.
    static void InitializeCosKeysFilters();

    // The table behind the members, in initialisation order.
    static const CosKeyEntry kEntries[];
    static const size_t kEntryCount;
};
