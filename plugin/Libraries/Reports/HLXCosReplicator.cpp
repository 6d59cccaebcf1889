/*
 * Copies Cos objects into the target document by recursion. Object dispatches on type, Dictionary
 * and Array build new containers and fill them through Object again, and DictContents walks a
 * source dictionary's entries. The map of indirect dictionaries already copied is shared across
 * all these calls, so dictionaries are shared only among copies made by the same replicator.
 */
#include "Libraries/Reports/HLXCosReplicator.h"

#include <string>
#include <vector>

#include "Libraries/Corvale/Cos/StCosDuplicating.h"
#include "Libraries/Reports/HLXAcroStuff.h"

host::CosObj HLXCosReplicator::Object(bool indirect, const host::CosObj& obj)
{
    switch (host::cosType(obj)) {
    case host::CosType::Integer:
        return host::cosNewInteger(mTarget, indirect, host::cosIntegerValue(obj));
    case host::CosType::Fixed:
        return host::cosNewFixed(mTarget, indirect, host::cosFixedValue(obj));
    case host::CosType::Boolean:
        return host::cosNewBoolean(mTarget, indirect, host::cosBooleanValue(obj));
    case host::CosType::Name:
        return ReplicateCosNameIntoDoc(obj, mTarget);
    case host::CosType::String:
        return ReplicateCosStringIntoDoc(obj, mTarget);
    case host::CosType::Dictionary:
        return Dictionary(obj);
    case host::CosType::Array:
        // Arrays met through Object are copied up to index kLastArrayIndex; later entries become
        // null.
        return Array(obj, 0, kLastArrayIndex);
    default:
        // Null, and streams: a copy never takes data along.
        return host::cosNewNull();
    }
}

host::CosObj HLXCosReplicator::Dictionary(const host::CosObj& dict)
{
    // Pages and page-tree nodes are never copied; their place gets null.
    if (CosObjIsPageDict(dict))
        return host::cosNewNull();
    const bool indirect = host::cosIsIndirect(dict);
    if (indirect) {
        // Only indirect dictionaries are looked up; a direct one is copied anew each time it is
        // met.
        if (const auto copied = mDictionaries.find(CosObjectKeyOf(dict)); copied != mDictionaries.end())
            return copied->second;
    }
    const host::CosObj copy = host::cosNewDict(mTarget, indirect, 5);
    // Known before its entries are copied, so that they may lead back to it.
    if (indirect)
        mDictionaries[CosObjectKeyOf(dict)] = copy;
    DictContents(dict, copy);
    return copy;
}

host::CosObj HLXCosReplicator::Array(const host::CosObj& array, int32_t first, int32_t last)
{
    if (host::cosType(array) != host::CosType::Array)
        return host::cosNewNull();
    // Arrays are copied direct, so one met again inside its own copy can
    // only end the cycle with null.
    if (StCosDuplicating::IsDuplicating(array))
        return host::cosNewNull();
    // Marks the array as being copied until this function returns, for the check above in nested
    // calls.
    const StCosDuplicating duplicating(array);

    const int32_t length = host::cosArrayLength(array);
    const host::CosObj copy = host::cosNewArray(mTarget, false, length);
    for (int32_t index = 0; index < length; ++index) {
        // Entries outside first..last stay in the copy as null, so its length matches the source.
        const bool copied = index >= first && index <= last;
        host::cosArrayPut(copy, index, copied ? Object(false, host::cosArrayGet(array, index)) : host::cosNewNull());
    }
    return copy;
}

void HLXCosReplicator::CopyEntry(const host::CosObj& target, host::ASAtom key, const host::CosObj& value)
{
    // Scalar values keep their source's indirectness.
    host::cosDictPut(target, key, Object(host::cosIsIndirect(value), value));
}

void HLXCosReplicator::DictContents(const host::CosObj& source, const host::CosObj& target)
{
    // Dictionary values are copied after the walk, the others during it.
    std::vector<host::ASAtom> deferred;
    try {
        host::cosEnumerate(source, [&](const host::CosObj& key, const host::CosObj& value) {
            try {
                // Entries whose key is not a name are skipped.
                if (host::cosType(key) != host::CosType::Name)
                    return true;
                const host::ASAtom name = host::cosNameValue(key);
                // Dictionary values wait until the enumeration ends, so their nested copies run
                // outside the host's walk of this dictionary.
                if (host::cosType(value) == host::CosType::Dictionary)
                    deferred.push_back(name);
                else
                    CopyEntry(target, name, value);
                return true;
            } catch (const host::HostError&) {
                // A host error in one entry stops the walk; the dictionary values collected so far
                // are still copied below.
                return false;
            }
        });
        for (const host::ASAtom name : deferred)
            CopyEntry(target, name, host::cosDictGet(source, name));
    } catch (const host::HostError&) {
        // What was copied stays.
    }
}
