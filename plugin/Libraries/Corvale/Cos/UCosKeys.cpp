/*
 * Defines and fills the static atoms for dictionary keys from one shared list. The list is
 * expanded once into members that start as NullAtom and once into a table pairing each member's
 * address with its name text.
 */
#include "Libraries/Corvale/Cos/UCosKeys.h"

#include "Libraries/Corvale/Acrobat/HostVersion.h"

#define ORV_COS_KEY(member, text) host::ASAtom UCosKeys::member = host::NullAtom;
#include "Libraries/Corvale/Cos/UCosKeysList.h"
#undef ORV_COS_KEY

const CosKeyEntry UCosKeys::kEntries[] = {
#define ORV_COS_KEY(member, text) {&UCosKeys::member, text},
#include "Libraries/Corvale/Cos/UCosKeysList.h"
#undef ORV_COS_KEY
};

// The count comes from the array itself, so it follows the list.
const size_t UCosKeys::kEntryCount = sizeof(kEntries) / sizeof(kEntries[0]);

void UCosKeys::InitializeCosKeys()
{
    // Checked here so that a refusal names this initialiser.
    ORV_REQUIRE_HOST(host::Area::Core, 2, 0, "gCoreVersion >=CoreHFT_VERSION_2");
    FillCosKeyTable(kEntries, kEntryCount);
}
