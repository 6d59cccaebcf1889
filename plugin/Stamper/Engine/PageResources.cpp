/*
 * Gives one page resource dictionaries of its own. MakeOwn acquires the page and keeps its
 * /Resources if that is a direct dictionary. Otherwise it copies the inherited one a level deep
 * with CopyOneLevel and stores the copy on the page. It then does the same for /Font, /XObject and
 * /ExtGState, creating empty direct ones where missing. Every return path releases the acquired
 * page.
 */
#include "Stamper/Engine/PageResources.h"

#include "host/cos.h"
#include "host/page_resources.h"

namespace PageResources {

namespace {

// A new direct dictionary with the same keys; the values are put in as they are, so named objects
// are shared, not duplicated.
host::CosObj CopyOneLevel(const host::CosDoc& cos, const host::CosObj& dict)
{
    const host::CosObj copy = host::cosNewDict(cos, false);
    host::cosEnumerate(dict, [&](const host::CosObj& key, const host::CosObj& value) {
        host::cosDictPut(copy, host::cosNameValue(key), value);
        return true;
    });
    return copy;
}

} // namespace

void MakeOwn(const host::PDDoc& doc, int page)
{
    host::PDPage acquired = host::acquirePage(doc, page);
    const host::CosObj pageDict = acquired.dict();
    const host::CosDoc cos = host::cosDocOf(doc);
    host::CosObj resources = host::cosDictGet(pageDict, "Resources");
    // Only a direct dictionary counts as the page's own; an indirect one may be referenced by
    // other pages.
    const bool own = !resources.isNull() && host::cosType(resources) == host::CosType::Dictionary &&
                     !host::cosIsIndirect(resources);
    if (!own) {
        const host::CosObj inherited = host::pageResources(acquired);
        // With no dictionary found, inherited or not, the page is left unchanged.
        if (inherited.isNull() || host::cosType(inherited) != host::CosType::Dictionary) {
            host::releasePage(acquired);
            return;
        }
        resources = CopyOneLevel(cos, inherited);
        host::cosDictPut(pageDict, "Resources", resources);
    }
    for (const char* category : {"Font", "XObject", "ExtGState"}) {
        const host::CosObj entries = host::cosDictGet(resources, category);
        // Made here, a category is a direct dictionary, not one more
        // object of the file for every page.
        if (entries.isNull()) {
            host::cosDictPut(resources, category, host::cosNewDict(cos, false));
            continue;
        }
        if (host::cosType(entries) != host::CosType::Dictionary)
            continue;
        // After a copy, even direct category dictionaries are still the shared ones, so each is
        // copied again a level deep; an own resources dictionary copies only indirect categories.
        if (!own || host::cosIsIndirect(entries))
            host::cosDictPut(resources, category, CopyOneLevel(cos, entries));
    }
    // Released here and in the early return above, so the page is released on both paths.
    host::releasePage(acquired);
}

} // namespace PageResources
