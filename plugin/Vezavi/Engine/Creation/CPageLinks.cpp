/*
 * Turns the page numbers printed on a page into go-to links. PreparePageLinks reads the page's
 * words, from a run's PageWordSource when one is given or else from the document's word finder. It
 * keeps the words flagged as holding a digit that also touch the scan box when one is active, and
 * CollectNumbers splits each such word into digit runs whose values name a page.
 * CreatePageLinkOnPage then adds one link per run through a PageLinkMaker, with a go-to action
 * that carries the cabinet's view settings.
 */
#include "Vezavi/Engine/Creation/CPageLinks.h"

#include <algorithm>
#include <string>

#include "Libraries/Pdf/Pdf/CPDFAction.h"
#include "Libraries/Pdf/Pdf/CPDFLinkAnnot.h"
#include "Vezavi/Engine/Creation/NewLinkProps.h"
#include "Vezavi/Engine/Creation/PageLinkMaker.h"
#include "Vezavi/Engine/Creation/PageWordSource.h"
#include "Vezavi/Engine/Shared/LinkUtilities.h"
#include "host/annotations.h"
#include "host/core.h"
#include "host/words.h"

namespace {

host::ASFixed RoundToPoint(host::ASFixed value)
{
    // ASFixed keeps 16 fraction bits: FixedHalf is added and those bits are cleared, the addition
    // done in 64 bits so a value near the top of the range cannot overflow.
    return static_cast<host::ASFixed>(((int64_t(value) + host::FixedHalf) >> 16) << 16);
}

// Edges are ordered and rounded so Touches works however a rect's edges were given and ignores
// fractions of a point.
host::ASFixedRect Normalised(const host::ASFixedRect& rect)
{
    host::ASFixedRect out;
    out.left = RoundToPoint(std::min(rect.left, rect.right));
    out.right = RoundToPoint(std::max(rect.left, rect.right));
    out.bottom = RoundToPoint(std::min(rect.bottom, rect.top));
    out.top = RoundToPoint(std::max(rect.bottom, rect.top));
    return out;
}

bool Active(const host::ASFixedRect* box)
{
    // A box with any edge at exactly 0 counts as no box, and the whole page is scanned.
    return box && box->left != 0 && box->top != 0 && box->right != 0 && box->bottom != 0;
}

bool Touches(const host::ASFixedRect& rect, const host::ASFixedRect& box)
{
    const host::ASFixedRect a = Normalised(rect);
    const host::ASFixedRect b = Normalised(box);
    // Inclusive on every side: rects that only share an edge after rounding touch.
    return a.left <= b.right && b.left <= a.right && a.bottom <= b.top && b.bottom <= a.top;
}

struct DigitRun {
    std::string digits;
    host::ASFixedRect rect{};
};

// The page numbers of one word: each run of digits, read as a decimal
// number, that names a page of the document.
void CollectNumbers(const host::Word& word, long pageCount, const host::ASFixedRect* box, std::vector<PageLinkRec>& out)
{
    // Starts with one empty run; a non-digit closes the current run, so "12-34" gives "12" and
    // "34". A digit outside the box is skipped without closing its run, so the digits on its two
    // sides join.
    std::vector<DigitRun> runs(1);
    bool nonDigitSeen = false;
    for (size_t i = 0; i < word.charCount(); ++i) {
        if (!(word.charFlags(i) & host::charflags::Digit)) {
            nonDigitSeen = true;
            continue;
        }
        if (nonDigitSeen) {
            runs.emplace_back();
            nonDigitSeen = false;
        }
        host::ASFixedRect rect;
        ULUtils::GetRectFromQuad(&word.charQuad(i), &rect);
        if (box && !Touches(rect, *box))
            continue;
        DigitRun& run = runs.back();
        if (run.digits.empty()) {
            run.rect = rect;
        } else {
            run.rect.left = std::min(run.rect.left, rect.left);
            run.rect.right = std::max(run.rect.right, rect.right);
            run.rect.top = std::max(run.rect.top, rect.top);
            run.rect.bottom = std::min(run.rect.bottom, rect.bottom);
        }
        run.digits += word.charText(i);
    }
    for (const DigitRun& run : runs) {
        if (run.digits.empty() || run.digits.size() > 18)
            continue; // a digit text too long for a page number
        // At most 18 digits keeps std::stoll within long long. Example on a 10-page document:
        // "007" gives page index 6, while "0" or "11" gives nothing.
        const long long value = std::stoll(run.digits);
        if (value >= 1 && value <= pageCount)
            out.push_back({run.rect, static_cast<long>(value - 1)});
    }
}

} // namespace

std::vector<PageLinkRec> CPageLinks::PreparePageLinks(const host::PDDoc& doc, long pageIndex,
                                                      const PageWordSource* source, const host::ASFixedRect* scanBox)
{
    std::vector<PageLinkRec> found;
    const host::ASFixedRect* box = Active(scanBox) ? scanBox : nullptr;
    try {
        const long pageCount = source ? source->PageCount() : host::pageCount(doc);
        const host::PageWords words =
            source ? source->Words(static_cast<int>(pageIndex)) : host::wordFinderFor(doc)->pageWords(pageIndex);
        for (const host::Word& word : words) {
            // The word's whole box is tested here, and each digit's own box again inside
            // CollectNumbers.
            if (box && !Touches(host::quadBoundingBox(word.quad()), *box))
                continue;
            // Words without the digit flag are skipped before their characters are looked at.
            if (!(word.flags() & host::charflags::Digit))
                continue;
            CollectNumbers(word, pageCount, box, found);
        }
    } catch (const host::HostError&) {
        // The numbers found so far stay.
    }
    return found;
}

int32_t CPageLinks::CreatePageLinkOnPage(const host::PDDoc& doc, long pageIndex, const host::ASCab& settings,
                                         const PageWordSource* words, const host::ASFixedRect* scanBox)
{
    const std::vector<PageLinkRec> numbers = PreparePageLinks(doc, pageIndex, words, scanBox);
    // An empty scan answers 0 before any PageLinkMaker is made.
    if (numbers.empty())
        return 0;
    int32_t count = 0;
    PageLinkMaker links(doc, pageIndex);
    for (const PageLinkRec& record : numbers) {
        try {
            CPDFLinkAnnot link = links.AddLink(record.rect, settings);
            CPDFAction action(doc);
            NewLinkProps::SetActionView(action, settings);
            if (action.CreateGoTo(static_cast<int32_t>(record.targetPage), links.Targets()))
                link.SetAction(action);
            // The link is counted even when CreateGoTo fails and it stays without an action.
            ++count;
        } catch (const host::HostError&) {
            // This number gets no link; the next one is tried.
        }
    }
    return count;
}
