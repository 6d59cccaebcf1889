// Keyword links: one link for a hit of the dialog's search, and,
// for the batch command, a link for every counting occurrence of a page
// found on the page's word map.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "host/cabinet.h"
#include "host/fixed.h"
#include "host/pd.h"
#include "host/words.h"

class CPageMap;
class PageLinkMaker;
class PageWordSource;

// The merged rectangles of one occurrence's words.
struct BoundBoxesRec {
    std::vector<host::ASFixedRect> boxes;
};

struct KeywordHit;

// The dialog path: a link over the search's hit (its first word
// `wordIndex`), with the cabinet's look, the keyword recoloured when
// "kFontColorC" is present, "kPIL_From_Page"/"kPILFromOffset" recorded and
// the action of the "kKWAction..." keys. 1 when a link was made; 0 before
// any hit.
unsigned short CreateKeywordLink(const host::PDDoc& doc, const KeywordHit& hit, long wordIndex, host::ASCab& cabinet,
                                 const PageWordSource* words = nullptr);

class CKeywordLinks {
public:
    // The keyword settings the Create Keyword Links dialog saved last; null
    // until its first save, kept until the plug-in is unloaded.
    static std::unique_ptr<host::ASCab> smASCab;

    // The batch path: links every counting occurrence of the cabinet's
    // keyword on the page; answers the number of occurrences linked.
    static long CreateKeywordLinksOnPage(const host::PDDoc& doc, long page, const host::ASCab& cabinet,
                                         const PageWordSource* words = nullptr);
    // The same for several keywords, the page mapped once for all of them.
    static long CreateKeywordLinksOnPage(const host::PDDoc& doc, long page,
                                         const std::vector<const host::ASCab*>& cabinets,
                                         const PageWordSource* words = nullptr);
    // One link per box on the maker's page, all with the same action; 1
    // when one was made.
    static unsigned short CreateKeywordLink(PageLinkMaker& links, long occurrence, const BoundBoxesRec& boxes,
                                            const host::ASCab& cabinet, const PageWordSource* words = nullptr);
    // Appends the selection's quads as rectangles, widening the last box
    // when a rectangle overlaps or continues it.
    static void MergeSelectionBoxes(const host::TextSelection& selection, BoundBoxesRec& boxes);

    // Occurrence number `occurrence` (from 0) of the keyword on `page`: its
    // covering words as a selection (null when no word covers it).
    static unsigned short FindNextKeyword(const host::PDDoc& doc, long page, long occurrence,
                                          const host::ASCab& cabinet,
                                          std::unique_ptr<host::TextSelection>& selection, long* foundPage,
                                          long* nextOccurrence, const PageWordSource* words = nullptr);
    // From occurrence `occurrence` of `page` on, through the document,
    // wrapping once to the first page.
    static unsigned short FindNextKeywordCommand(const host::PDDoc& doc, long page, long occurrence,
                                                 const host::ASCab& cabinet,
                                                 std::unique_ptr<host::TextSelection>& selection, long* foundPage,
                                                 long* nextOccurrence, const PageWordSource* words = nullptr);

private:
    static long LinkOccurrences(PageLinkMaker& links, const CPageMap& map, const host::ASCab& cabinet,
                                const PageWordSource* words);
};
