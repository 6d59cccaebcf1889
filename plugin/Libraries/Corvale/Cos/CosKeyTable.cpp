/*
 * Fills each member that a key table points at with the host's atom for its text.
 */
#include "Libraries/Corvale/Cos/CosKeyTable.h"

void FillCosKeyTable(const CosKeyEntry* entries, size_t count)
{
    for (size_t i = 0; i < count; ++i)
        *entries[i].member = host::atomFromString(entries[i].text);
}
