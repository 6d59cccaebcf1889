/*
 * Defines and fills the static atoms for stream filter names from one list, included twice. Each
 * entry's text is the member name turned into a string, so a member is named exactly as its
 * filter.
 */
#include "Libraries/Corvale/Cos/UCosKeysFilters.h"

#include "Libraries/Corvale/Acrobat/HostVersion.h"

#define ORV_COS_FILTER(member) host::ASAtom UCosKeysFilters::member = host::NullAtom;
#include "Libraries/Corvale/Cos/UCosKeysFiltersList.h"
#undef ORV_COS_FILTER

const CosKeyEntry UCosKeysFilters::kEntries[] = {
#define ORV_COS_FILTER(member) {&UCosKeysFilters::member, #member},
#include "Libraries/Corvale/Cos/UCosKeysFiltersList.h"
#undef ORV_COS_FILTER
};

// The count is taken from the table's size, so adding a list entry needs no other change.
const size_t UCosKeysFilters::kEntryCount = sizeof(kEntries) / sizeof(kEntries[0]);

void UCosKeysFilters::InitializeCosKeysFilters()
{
    // Checked here so that a refusal names this initialiser.
    ORV_REQUIRE_HOST(host::Area::Core, 2, 0, "gCoreVersion >=CoreHFT_VERSION_2");
    FillCosKeyTable(kEntries, kEntryCount);
}
