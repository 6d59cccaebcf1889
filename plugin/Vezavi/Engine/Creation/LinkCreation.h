// What the link batch commands run, one page per call: links from the page
// numbers a page shows and links over every occurrence of a keyword. The
// parameter cabinet is the one the Create Page Links and Create Keyword
// Links dialogs fill.
//
// A batch run calls these for pages 0, 1, 2 ... of one document; the page
// text is read once per run (a call for page 0, another document, or a
// page not after the previous one starts a new run), so the links a run
// adds never make it read the document again.
#pragma once

#include <cstdint>
#include <vector>

#include "host/cabinet.h"
#include "host/pd.h"

namespace linkcreation {

// Page-number links on page `page` (from 0), the scan limited to the page's
// media box as a batch run does; answers the number of links made.
int32_t CreatePageLinksOnPage(const host::PDDoc& doc, long page, const host::ASCab& params);

// Keyword links on page `page` for the keyword "kPILStrFind" of `params`;
// answers the number of occurrences linked.
long CreateKeywordLinksOnPage(const host::PDDoc& doc, long page, const host::ASCab& params);
// The same for several keywords, each with its own cabinet; the page's word
// map is built once for all of them.
long CreateKeywordLinksOnPage(const host::PDDoc& doc, long page, const std::vector<const host::ASCab*>& keywords);

} // namespace linkcreation
