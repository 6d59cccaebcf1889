// Finding a keyword, or the first of several, in the text of a document's
// pages, one hit at a time: the search of the Create Keyword Links dialog
// and of the "go to the next occurrence" link action.
//
// The text of a page is its words in position order; words that touch on
// one line (the right edge of one is the left edge of the next, at the same
// top, in whole points) are joined without a blank, every other pair gets
// one blank. Without "kPILMatchAll" case is ignored and the keyword matches
// anywhere; with it, case counts and the keyword must stand alone between
// blanks or the ends of the text. Only the first occurrence on the remaining
// page is considered. (The batch engine, CPageMap.h, builds its text
// differently on purpose.)
#pragma once

#include <vector>

#include "host/cabinet.h"
#include "host/fixed.h"
#include "host/pd.h"

class PageWordSource;

// A hit of the search: one rectangle (the union of the boxes of the words
// the hit touches) on its page; page -1 before any hit.
struct KeywordHit {
    host::ASFixedRect rect{};
    long page = -1;
};

// 1 when the cabinet's keyword matches on `page` among the words after
// `wordIndex` (-1: the whole page); then `wordIndex` is the index of the
// hit's first word and `hit` (when given) holds the hit, shown in the front
// view when `show` is set; without a hit `hit` stays as it was. `words`
// (optional) reads the page from a run's finder instead of asking the host.
unsigned short FindKeywordOnPage(const host::PDDoc& doc, long page, long& wordIndex, unsigned short show,
                                 const host::ASCab& cabinet, const PageWordSource* words = nullptr,
                                 KeywordHit* hit = nullptr);
// The list index of the keyword that matches earliest on the page (the
// first listed on equal starts), or -1.
long FindKeywordsOnPage(const host::PDDoc& doc, long page, long& wordIndex, unsigned short show,
                        const std::vector<const host::ASCab*>& cabinets, const PageWordSource* words = nullptr,
                        KeywordHit* hit = nullptr);

// Page by page from `page` (negative: the first page), on it after word
// `wordIndex`. `singlePage` >= 0 searches the start page only; `wrap`
// continues at the first page after the last, up to the page before the
// start; `progress` reports each page and ends with no hit on a cancel. On a
// hit `page` and `wordIndex` describe it; without one `page` is unchanged.
unsigned short FindKeywordInDoc(const host::PDDoc& doc, long& page, long singlePage, long& wordIndex,
                                unsigned short show, unsigned short wrap, const host::ASCab& cabinet,
                                unsigned short progress, const PageWordSource* words = nullptr,
                                KeywordHit* hit = nullptr);
long FindKeywordsInDoc(const host::PDDoc& doc, long& page, long singlePage, long& wordIndex, unsigned short show,
                       unsigned short wrap, const std::vector<const host::ASCab*>& cabinets, unsigned short progress,
                       const PageWordSource* words = nullptr, KeywordHit* hit = nullptr);
