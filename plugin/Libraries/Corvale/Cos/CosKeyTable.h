// What the two key tables (UCosKeys, UCosKeysFilters) share: a member and
// the PDF name whose atom it holds, and the loop that fills them.
#pragma once

#include <cstddef>

#include "host/core.h"

struct CosKeyEntry {
    host::ASAtom* member;
    const char* text;
};

// Asks the host for each name's atom, in table order.
void FillCosKeyTable(const CosKeyEntry* entries, size_t count);
