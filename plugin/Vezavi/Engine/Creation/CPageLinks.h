// Links made from the page numbers a page shows: every run of digits in
// the page's words that names a page of the document (1 to the page count,
// leading zeros allowed) becomes a link to that page, as wide as its digits.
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
    // The numbers of the page scanned last.
    static std::vector<PageLinkRec> smPageLinks;
    // When all four edges are non-zero, only digits whose box touches this
    // rectangle count. Kept across commands; nothing resets it.
    static host::ASFixedRect smSearchRect;

    // Scans page `pageIndex` and rebuilds smPageLinks; answers its count.
    static uint16_t PreparePageLinks(const host::PDDoc& doc, long pageIndex, const PageWordSource* words = nullptr);
    // Scans the page and adds one link per number, with the cabinet's look
    // and destination view; answers the number of links made.
    static int32_t CreatePageLinkOnPage(const host::PDDoc& doc, long pageIndex, const host::ASCab& settings,
                                        const PageWordSource* words = nullptr);
    // Every page of the set "kPILPagesDefined" (a page-set code) or, without
    // it, "kPILPagesRange" names, with progress and cancel. 0 when the
    // cabinet names no valid page set.
    static uint16_t CreatePageLinksCommand(const host::PDDoc& doc, const host::ASCab& settings);
};
