// The fonts a document's pages use, as poppler finds them.
#pragma once

#include <vector>

#include "host/fonts.h"

namespace host {

class PopplerDocument;

// See host::documentFonts.
std::vector<DocumentFont> scanFonts(const PopplerDocument& document, int firstPage, int lastPage);

} // namespace host
