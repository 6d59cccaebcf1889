// The part of a document poppler needs to read what its pages draw.
#pragma once

#include <string>

#include "host/pd.h"

namespace host {

// The document's current bytes with its pages and what they draw, but
// without its form, annotations, outline and the other parts a page's own
// drawing never uses: poppler walks a form's field tree whenever a page is
// drawn, and a field tree that shares its nodes sends that walk on for ever.
// The document itself is left as it was.
std::string pagesAsDrawn(const PDDoc& doc);

} // namespace host
