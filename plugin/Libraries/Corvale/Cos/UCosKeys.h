// The atoms of the PDF names that dictionaries are keyed by, made once at
// start-up so that no module converts a key text at each use. Each member
// bears the name whose atom it holds (see UCosKeysList.h for the three that
// do not). The values are meaningless before InitializeCosKeys.
#pragma once

#include <cstddef>

#include "Libraries/Corvale/Cos/CosKeyTable.h"

class UCosKeys {
public:
    UCosKeys() = delete;

#define ORV_COS_KEY(member, text) static host::ASAtom member;
#include "Libraries/Corvale/Cos/UCosKeysList.h"
#undef ORV_COS_KEY

    // Fills every member; calling it again stores the same atoms.
    static void InitializeCosKeys();

    // The table behind the members, in initialisation order.
    static const CosKeyEntry kEntries[];
    static const size_t kEntryCount;
};
