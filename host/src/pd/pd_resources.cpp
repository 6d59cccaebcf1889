// The resources in effect for a page.
#include "host/page_resources.h"

#include "cos/cos_helpers.h"

namespace host {

// Answers a null CosObj when the /Resources found for the page is not a dictionary, and reports
// errors from the lookup as PDBadObject.
CosObj pageResources(const PDPage& page)
{
    detail::openState(page.doc());
    return detail::translateErrors(errors::PDBadObject, [&] {
        QPDFObjectHandle resources = detail::inheritedAttribute(page.dict().handle(), "/Resources");
        return resources.isDictionary() ? CosObj(resources) : CosObj();
    });
}

// Does nothing when the page has no resources dictionary, when the category entry is not a
// dictionary, or when the name is not in it.
void removePageResource(const PDPage& page, ASAtom category, ASAtom name)
{
    const CosObj resources = pageResources(page);
    if (resources.isNull())
        return;
    const CosObj entries = cosDictGet(resources, category);
    if (cosType(entries) == CosType::Dictionary && cosDictKnown(entries, name))
        cosDictRemove(entries, name);
}

} // namespace host
