// A page's resources as PDF inheritance gives them: the page's own
// /Resources, or else the nearest ancestor's in the page tree. Writers pick
// free resource names in that dictionary, so removing one acts on it too.
#pragma once

#include "host/core.h"
#include "host/cos.h"
#include "host/pd.h"

namespace host {

// The resources dictionary in effect for the page; the null object when
// neither the page nor any ancestor has one.
CosObj pageResources(const PDPage& page);
// Removes the entry `name` from the category dictionary (e.g. "Font",
// "XObject", "ExtGState") of pageResources(page). A name, category or
// resources dictionary that is not there is no error.
void removePageResource(const PDPage& page, ASAtom category, ASAtom name);

} // namespace host
