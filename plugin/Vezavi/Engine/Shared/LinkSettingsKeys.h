// Keys of the link settings cabinet that the link tool's own commands use.
// (The find keys live beside the find-and-replace engine, CFindReplace.h.)
#pragma once

// Page choice: a page-set code of CPageRange (0 all, 1 even, 2 odd, 3 first,
// 4 last, 5 current page), or a page-range text, which wins when present.
inline constexpr const char* kPILPagesDefined = "kPILPagesDefined";
inline constexpr const char* kPILPagesRange = "kPILPagesRange";
// Work on the link tool's selection instead of pages.
inline constexpr const char* kPILPagesSelection = "kPILPagesSelection";
