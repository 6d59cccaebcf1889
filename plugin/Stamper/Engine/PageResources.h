// Gives a page resources of its own before a stamp names something in
// them. Pages often share one resources dictionary (their parent's, or one
// indirect object); a stamp's graphics state, form and font named there
// would pile up in the shared dictionary, page after page, so that finding
// a free name grows with the number of pages stamped and the names run out
// after ten thousand. A page-own copy draws the same and keeps each page's
// names few.
#pragma once

#include "host/pd.h"

namespace PageResources {

// Makes the page's /Resources a direct dictionary of its own, and its
// /Font, /XObject and /ExtGState too, each a copy one level deep of what
// the page used before (the objects they name are not copied), or a new
// direct one where there was none. Nothing else changes for a page whose
// dictionaries are its own already.
void MakeOwn(const host::PDDoc& doc, int page);

} // namespace PageResources
