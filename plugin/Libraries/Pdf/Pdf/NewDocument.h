// A blank new document with one page, set to open with its bookmarks shown.
#pragma once

#include "host/fixed.h"
#include "host/pd.h"

// The caller owns the document and closes it. A null media box means a page
// of 306 × 264 points. Never throws: a null document says none was made; a
// document without its page says the page could not be made.
host::PDDoc CreateNewPDF(const host::ASFixedRect* mediaBox);
