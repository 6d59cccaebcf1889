// Removing link annotations: all of them, or only those whose action fails
// the dead-link test, on one page, over a page range or over a document.
// Other annotations are never touched.
#pragma once

#include <cstdint>

#include "Libraries/Corvale/Run/KeyTable.h"
#include "host/pd.h"

class CPageRange;

// Key of the delete-links settings: true deletes only dead links.
inline constexpr const char* kPILDeleteLinkType = "kPILDeleteLinkType";

// The keys of the delete-links settings (with the page range), their kinds
// and defaults.
const run::KeyTable& DeleteLinksKeys();

class CDeleteLinks {
public:
    // The question the "DeleteLinksCmd" batch command asks when its
    // sequence is edited: 1 "All", 2 "Dead", 3 "Cancel".
    static int AskForLinksToDelete();
    // True when the page was processed. A link that cannot be examined or
    // removed stays; the rest of the page is still processed.
    static bool DeleteLinksOnPage(const host::PDDoc& doc, long pageIndex, uint16_t deadOnly);
    // Each interval of the range, with progress and the user's cancel. An
    // interval written from a higher to a lower page is walked upwards.
    static void DeleteLinksOnRange(const host::PDDoc& doc, const CPageRange& range, uint16_t deadOnly);
    // Every page, with progress and the user's cancel. No document: true.
    static bool DeleteLinksInDoc(const host::PDDoc& doc, uint16_t deadOnly);
};
