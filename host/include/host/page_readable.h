// Why pages of a damaged file cannot be read (host/pd.h's unreadablePages
// names them). What qpdf recovers with a warning (a wrong stream length, a
// missing endobj, a wrong cross-reference entry) reads, as other readers
// read it; a page without content (no /Contents, or one naming a deleted
// object) reads as an empty page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host/pd.h"

namespace host {

struct UnreadablePage {
    int index;
    // Why, as a clause: "its content could not be decoded (...)".
    std::string reason;
};

// Of the pages listed (0-based), those that cannot be read, each once, in
// the order listed, with why. With `mostContentBytes`, a page whose content
// decodes to more than that many bytes cannot be read either ("its content
// inflates to more than N MB"): decoding stops there. Raises PDPageRange
// for an index outside the document.
std::vector<UnreadablePage> unreadablePageReasons(const PDDoc& doc, const std::vector<int>& pages,
                                                  size_t mostContentBytes = SIZE_MAX);

} // namespace host
