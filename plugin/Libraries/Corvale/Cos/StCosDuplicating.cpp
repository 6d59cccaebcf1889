/*
 * Keeps a shared set of indirect objects that are being duplicated, keyed by document and object
 * number. Each marker's lifetime decides how long its object stays in the set.
 */
#include "Libraries/Corvale/Cos/StCosDuplicating.h"

StCosDuplicating::StCosDuplicating(const host::CosObj& obj) : mKey(CosObjectKeyOf(obj))
{
    // Only the marker that actually added the key records mMarked, so an inner marker of the same
    // object leaves the outer one's entry alone.
    if (host::cosIsIndirect(obj))
        mMarked = smDuplicating.insert(mKey).second;
}

StCosDuplicating::~StCosDuplicating()
{
    if (mMarked)
        smDuplicating.erase(mKey);
}

bool StCosDuplicating::IsDuplicating(const host::CosObj& obj)
{
    // Direct objects are never reported, because they are never marked.
    return host::cosIsIndirect(obj) && smDuplicating.count(CosObjectKeyOf(obj)) > 0;
}
