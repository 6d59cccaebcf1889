// Links made from the page numbers a page shows: every run of digits in
// the page's words that names a page of the document (1 to the page count,
// leading zeros allowed) becomes a link to that page, as wide as its digits.
// The run over many pages is linkcreation::RunPageLinks (LinkCreationRun.h).
#pragma once

#include <cstdint>
#include <vector>

#include "host/cabinet.h"
#include "host/fixed.h"
#include "host/pd.h"

class PageWordSource;

struct PageLinkRec {
    host::ASFixedRect rect;
    long targetPage; // from 0
};

class CPageLinks {
public:
    // The numbers of page `pageIndex`, in the order found. With `scanBox`
    // (and all four of its edges non-zero) only digits whose box touches it
    // count. `words` (optional) reads the page from a run's finder.
    static std::vector<PageLinkRec> PreparePageLinks(const host::PDDoc& doc, long pageIndex,
                                                     const PageWordSource* words = nullptr,
                                                     const host::ASFixedRect* scanBox = nullptr);
    // Scans the page and adds one link per number, with the cabinet's look
    // and destination view; answers the number of links made.
    static int32_t CreatePageLinkOnPage(const host::PDDoc& doc, long pageIndex, const host::ASCab& settings,
                                        const PageWordSource* words = nullptr,
                                        const host::ASFixedRect* scanBox = nullptr);
};
