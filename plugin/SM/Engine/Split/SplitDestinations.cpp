/*
 * Resolves a destination to its explicit array and source page, and builds a copy of an explicit
 * destination aimed at another page. A host error while resolving or reading makes ExplicitArrayOf
 * answer null and SourcePageOf answer -1, so a damaged destination reads as one that leads
 * nowhere.
 */
#include "SM/Engine/Split/SplitDestinations.h"

#include "host/actions.h"

namespace SplitDestinations {

host::CosObj ExplicitArrayOf(const host::CosObj& destination, const host::PDDoc& doc)
{
    try {
        return host::resolveDestination(host::PDViewDestination(destination), doc).cosObj();
    } catch (const host::HostError&) {
        return {};
    }
}

int SourcePageOf(const host::CosObj& destination, const host::PDDoc& doc)
{
    const host::CosObj array = ExplicitArrayOf(destination, doc);
    if (array.isNull())
        return -1;
    try {
        // Element 0 is either a page dictionary of `doc` or a plain page number; any other type
        // keeps -1.
        const host::CosObj page = host::cosArrayGet(array, 0);
        int number = -1;
        if (host::cosType(page) == host::CosType::Dictionary)
            number = host::pageNumberOfDict(doc, page);
        else if (host::cosType(page) == host::CosType::Integer)
            number = host::cosIntegerValue(page);
        // A number at or past the page count, such as 12 in a 10-page document, also answers -1.
        return number >= 0 && number < host::pageCount(doc) ? number : -1;
    } catch (const host::HostError&) {
        return -1;
    }
}

host::CosObj Retargeted(const host::CosObj& source, const host::CosObj& page, const host::CosDoc& doc)
{
    const int length = host::cosArrayLength(source);
    const host::CosObj array = host::cosNewArray(doc, false, length);
    // Element 0 is the given page itself; only the elements after it are copied into `doc`.
    host::cosArrayPut(array, 0, page);
    for (int index = 1; index < length; ++index)
        host::cosArrayPut(array, index, host::cosCopyObject(host::cosArrayGet(source, index), doc));
    return array;
}

} // namespace SplitDestinations
