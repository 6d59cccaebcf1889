/*
 * Builds keyword links from a page's word map. The batch path maps a page once with CPageMap,
 * finds the keyword's positions in the map's flat text with KeywordOccurrences, and turns each
 * occurrence's covering words into merged boxes. Through one PageLinkMaker it gives each box its
 * own link annotation, then recolours every linked box of that keyword together. An occurrence is
 * known by its index on its page, and the go-to-next-instance action uses that index to search
 * onward with FindNextKeywordCommand, which maps each page it visits anew. Host errors are caught
 * at each level, so links already made stay.
 */
#include "Vezavi/Engine/Creation/CKeywordLinks.h"

#include <algorithm>
#include <string>

#include "Libraries/Pdf/Pdf/CPDFAction.h"
#include "Libraries/Pdf/Pdf/CPDFLinkAnnot.h"
#include "Vezavi/Engine/Creation/CPageMap.h"
#include "Vezavi/Engine/Creation/KeywordRecolour.h"
#include "Vezavi/Engine/Creation/KeywordSearch.h"
#include "Vezavi/Engine/Creation/LinkCreationKeys.h"
#include "Vezavi/Engine/Creation/NewLinkProps.h"
#include "Vezavi/Engine/Creation/PageLinkMaker.h"
#include "Vezavi/Engine/Creation/PageWordSource.h"
#include "Vezavi/Engine/Properties/CSetLinkProps.h"
#include "Vezavi/Engine/Shared/LinkUtilities.h"
#include "host/annotations.h"
#include "host/core.h"
#include "host/files.h"

namespace {

// Reads the keyword from kPILStrFind; a missing key gives an empty string, for which
// KeywordOccurrences finds nothing.
std::string Keyword(const host::ASCab& cabinet)
{
    const char* text = cabinet.getString(kPILStrFind);
    return text ? text : "";
}

} // namespace

std::unique_ptr<host::ASCab> CKeywordLinks::smASCab;

unsigned short CreateKeywordLink(const host::PDDoc& doc, const KeywordHit& hit, long wordIndex, host::ASCab& cabinet,
                                 const PageWordSource* words)
{
    // Answers 0 at once for a null document or a hit whose page is below 0.
    if (doc.isNull() || hit.page < 0)
        return 0;
    const long page = hit.page;
    try {
        const CPDFLinkAnnot link = PageLinkMaker(doc, page).AddLink(hit.rect, cabinet);
        // Both keys are checked before reading, so the 0 default of getInteger is never the colour
        // applied.
        if (cabinet.isKnown(kPILStrFind) && cabinet.isKnown(kFontColorC))
            RecolourKeyword(doc, page, {hit.rect}, Keyword(cabinet), cabinet.getInteger(kFontColorC, 0));
        // These two values are written into the caller's cabinet and stay there after the call;
        // they are put in before SetLinkAction runs, so that call finds them in the cabinet.
        cabinet.putInteger(kPILFromOffset, static_cast<int32_t>(wordIndex));
        cabinet.putInteger(kPIL_From_Page, static_cast<int32_t>(page));
        CLinkProps::SetLinkAction(doc, link, cabinet, words);
    } catch (const host::HostError&) {
        // The link stays as far as it was made.
    }
    return 1;
}

long CKeywordLinks::CreateKeywordLinksOnPage(const host::PDDoc& doc, long page, const host::ASCab& cabinet,
                                             const PageWordSource* words)
{
    // Wraps the one cabinet in a list so both overloads take the same mapping path.
    return CreateKeywordLinksOnPage(doc, page, std::vector<const host::ASCab*>{&cabinet}, words);
}

long CKeywordLinks::CreateKeywordLinksOnPage(const host::PDDoc& doc, long page,
                                             const std::vector<const host::ASCab*>& cabinets,
                                             const PageWordSource* words)
{
    long count = 0;
    try {
        // One map and one PageLinkMaker serve every cabinet, so the page's words are read once
        // however many keywords are given; a page outside the document makes MapPage fail and the
        // answer 0.
        CPageMap map(doc, words);
        if (!map.MapPage(page))
            return 0;
        PageLinkMaker links(doc, page);
        // Null cabinets and cabinets without a keyword are passed over; a host error ends the loop
        // but keeps the count reached so far.
        for (const host::ASCab* cabinet : cabinets)
            if (cabinet && cabinet->isKnown(kPILStrFind))
                count += LinkOccurrences(links, map, *cabinet, words);
    } catch (const host::HostError&) {
    }
    return count;
}

long CKeywordLinks::LinkOccurrences(PageLinkMaker& links, const CPageMap& map, const host::ASCab& cabinet,
                                    const PageWordSource* words)
{
    const host::PDDoc& doc = links.Doc();
    const long page = map.Page();
    // Unset, the search ignores case and also finds the keyword inside longer words; set, it keeps
    // case and needs a blank or the text's edge on both sides.
    const bool matchAll = cabinet.getBoolean(kPILMatchAll, false);
    const std::string keyword = Keyword(cabinet);
    long count = 0;
    std::vector<host::ASFixedRect> linked; // recoloured once for the page
    const std::vector<size_t> occurrences = KeywordOccurrences(map.Text(), keyword, matchAll);
    // n is the occurrence's index among all found on the page, skipped ones included, which is the
    // numbering FindNextKeyword uses when a next-instance link searches from n + 1.
    for (size_t n = 0; n < occurrences.size(); ++n) {
        try {
            const std::vector<size_t> covering =
                map.GetPDWords(static_cast<long>(occurrences[n]), static_cast<long>(keyword.size()));
            if (covering.empty())
                continue;
            const host::TextSelection selection(map.Words(), covering);
            BoundBoxesRec boxes;
            MergeSelectionBoxes(selection, boxes);
            // A failed link leaves its boxes out of the recolouring and out of the count.
            if (!CreateKeywordLink(links, static_cast<long>(n), boxes, cabinet, words))
                continue;
            linked.insert(linked.end(), boxes.boxes.begin(), boxes.boxes.end());
            ++count;
        } catch (const host::HostError&) {
            // This occurrence is skipped; the next one keeps its number.
        }
    }
    // Runs only when a colour key is present and at least one link was made; a failure here leaves
    // the links in place.
    if (cabinet.isKnown(kFontColorC) && !linked.empty()) {
        try {
            RecolourKeyword(doc, page, linked, keyword, cabinet.getInteger(kFontColorC, 0));
        } catch (const host::HostError&) {
        }
    }
    return count;
}

unsigned short CKeywordLinks::CreateKeywordLink(PageLinkMaker& links, long occurrence, const BoundBoxesRec& boxes,
                                                const host::ASCab& cabinet, const PageWordSource* words)
{
    const host::PDDoc& doc = links.Doc();
    const long page = links.Page();
    // With no kKWActionType (default -1) the links get the cabinet's look but no action.
    const int32_t kind = cabinet.getInteger(kKWActionType, -1);
    bool made = false;
    try {
        // A keyword whose words merge into two boxes, for example across a line break, thus gets
        // two links with the same destination.
        for (const host::ASFixedRect& box : boxes.boxes) {
            CPDFLinkAnnot link = links.AddLink(box, cabinet);
            if (kind >= 0) {
                CPDFAction action(doc);
                NewLinkProps::SetActionView(action, cabinet);
                bool built = false;
                const char* name = cabinet.getString(kKWActionNamedDest);
                switch (kind) {
                case kGoToPage:
                    // When both a page number and a named destination are given, the named one is
                    // built after the page, and built reflects only that last attempt.
                    if (cabinet.isKnown(kKWActionPageNum))
                        built = action.CreateGoTo(cabinet.getInteger(kKWActionPageNum, 0), links.Targets());
                    if (name)
                        built = action.CreateGoTo(CString(name));
                    break;
                case kGoToRemotePage:
                    // The remote path is read from the cabinet's text and the current document's
                    // path is passed with it.
                    if (const char* path = cabinet.getString(kKWDocPathName)) {
                        const host::ASPathName target = host::pathFromText(path);
                        const host::ASPathName source = host::documentPath(doc);
                        if (cabinet.isKnown(kKWActionPageNum))
                            built = action.CreateGoToR(target, cabinet.getInteger(kKWActionPageNum, 0), source);
                        if (name)
                            built = action.CreateGoToR(target, CString(name), source);
                    }
                    break;
                case kOpenWebLink:
                    if (const char* address = cabinet.getString(kKWActionURLPath))
                        built = action.CreateURI(CString(address));
                    break;
                case kGoToNextInstance: {
                    std::unique_ptr<host::TextSelection> next;
                    long foundPage = -1;
                    long nextOccurrence = -1;
                    // The search starts at the next occurrence on this page and goes on through
                    // the document with one wrap, so an only occurrence finds itself and links to
                    // its own place; if the occurrence found has no covering words, the search
                    // stops there and the link gets no action.
                    if (FindNextKeywordCommand(doc, page, occurrence + 1, cabinet, next, &foundPage, &nextOccurrence,
                                               words) &&
                        next) {
                        BoundBoxesRec target;
                        MergeSelectionBoxes(*next, target);
                        if (!target.boxes.empty()) {
                            // The destination rectangle is the first merged box of the occurrence
                            // found.
                            action.SetDestRect(target.boxes.front());
                            built = action.CreateGoTo(static_cast<int32_t>(foundPage), links.Targets());
                        }
                    }
                    break;
                }
                default: break;
                }
                if (built)
                    link.SetAction(action);
            }
            // The link counts as made even when its action was not built.
            made = true;
        }
    } catch (const host::HostError&) {
    }
    return made ? 1 : 0;
}

void CKeywordLinks::MergeSelectionBoxes(const host::TextSelection& selection, BoundBoxesRec& boxes)
{
    // Each rectangle is compared only with the last box, so it never joins an earlier one; boxes
    // already held are kept and may be widened.
    for (const host::Quad& quad : selection.quads()) {
        host::ASFixedRect rect;
        ULUtils::GetRectFromQuad(&quad, &rect);
        if (!boxes.boxes.empty()) {
            host::ASFixedRect& last = boxes.boxes.back();
            if (ULUtils::IsOverlappedRect(&rect, &last) || ULUtils::IsContinuousRect(&rect, &last)) {
                last.left = std::min(last.left, rect.left);
                last.bottom = std::min(last.bottom, rect.bottom);
                last.right = std::max(last.right, rect.right);
                last.top = std::max(last.top, rect.top);
                continue;
            }
        }
        boxes.boxes.push_back(rect);
    }
}

unsigned short CKeywordLinks::FindNextKeyword(const host::PDDoc& doc, long page, long occurrence,
                                              const host::ASCab& cabinet,
                                              std::unique_ptr<host::TextSelection>& selection, long* foundPage,
                                              long* nextOccurrence, const PageWordSource* words)
{
    // Cleared first, so every 0 answer leaves the selection null.
    selection.reset();
    if (!cabinet.isKnown(kPILStrFind))
        return 0;
    const std::string keyword = Keyword(cabinet);
    // The page is mapped anew on each call; nothing is kept between calls.
    CPageMap map(doc, words);
    if (!map.MapPage(page))
        return 0;
    const std::vector<size_t> occurrences =
        KeywordOccurrences(map.Text(), keyword, cabinet.getBoolean(kPILMatchAll, false));
    // An index past the page's last occurrence answers 0, which makes FindNextKeywordCommand go on
    // to the next page at occurrence 0.
    if (occurrence < 0 || occurrence >= static_cast<long>(occurrences.size()))
        return 0;
    try {
        const std::vector<size_t> covering =
            map.GetPDWords(static_cast<long>(occurrences[occurrence]), static_cast<long>(keyword.size()));
        if (!covering.empty())
            selection = std::make_unique<host::TextSelection>(map.Words(), covering);
    } catch (const host::HostError&) {
    }
    // The out values are set even when no word covered the occurrence and the selection stays
    // null.
    if (foundPage)
        *foundPage = page;
    if (nextOccurrence)
        *nextOccurrence = occurrence + 1;
    return 1;
}

unsigned short CKeywordLinks::FindNextKeywordCommand(const host::PDDoc& doc, long page, long occurrence,
                                                     const host::ASCab& cabinet,
                                                     std::unique_ptr<host::TextSelection>& selection,
                                                     long* foundPage, long* nextOccurrence,
                                                     const PageWordSource* words)
{
    const long count = words ? words->PageCount() : host::pageCount(doc);
    bool wrapAllowed = true;
    long p = page;
    long n = occurrence;
    // Example with 5 pages, start page 3, occurrence 2: tries 3/2, then 4/0, wraps to 0/0, 1/0,
    // 2/0, 3/0, 4/0, and then answers 0. A start page at or past the count answers 0 without
    // wrapping.
    while (p < count) {
        if (FindNextKeyword(doc, p, n, cabinet, selection, foundPage, nextOccurrence, words))
            return 1;
        ++p;
        n = 0;
        if (p >= count && wrapAllowed) {
            wrapAllowed = false;
            p = 0;
        }
    }
    return 0;
}
