#include "Vezavi/Engine/Creation/CPageLinks.h"

#include <cstdio>
#include <string>

#include "Services/CPageRange.h"
#include "Libraries/Corvale/Acrobat/UCheckForAbort.h"
#include "Libraries/Corvale/Acrobat/UProgressMonitor.h"
#include "Libraries/Pdf/Pdf/CPDFAction.h"
#include "Libraries/Pdf/Pdf/CPDFLinkAnnot.h"
#include "Vezavi/Engine/Creation/NewLinkProps.h"
#include "Vezavi/Engine/Creation/PageLinkMaker.h"
#include "Vezavi/Engine/Creation/PageWordSource.h"
#include "Vezavi/Engine/Shared/LinkSettingsKeys.h"
#include "Vezavi/Engine/Shared/LinkUtilities.h"
#include "host/annotations.h"
#include "host/core.h"
#include "host/words.h"

std::vector<PageLinkRec> CPageLinks::smPageLinks;
host::ASFixedRect CPageLinks::smSearchRect{};

namespace {

constexpr int kWatchCursor = 4;

host::ASFixed RoundToPoint(host::ASFixed value)
{
    return static_cast<host::ASFixed>(((int64_t(value) + host::FixedHalf) >> 16) << 16);
}

host::ASFixedRect Normalised(const host::ASFixedRect& rect)
{
    host::ASFixedRect out;
    out.left = RoundToPoint(std::min(rect.left, rect.right));
    out.right = RoundToPoint(std::max(rect.left, rect.right));
    out.bottom = RoundToPoint(std::min(rect.bottom, rect.top));
    out.top = RoundToPoint(std::max(rect.bottom, rect.top));
    return out;
}

bool SearchRectActive()
{
    const host::ASFixedRect& r = CPageLinks::smSearchRect;
    return r.left != 0 && r.top != 0 && r.right != 0 && r.bottom != 0;
}

bool TouchesSearchRect(const host::ASFixedRect& rect)
{
    const host::ASFixedRect a = Normalised(rect);
    const host::ASFixedRect b = Normalised(CPageLinks::smSearchRect);
    return a.left <= b.right && b.left <= a.right && a.bottom <= b.top && b.bottom <= a.top;
}

struct DigitRun {
    std::string digits;
    host::ASFixedRect rect{};
};

// The page numbers of one word: each run of digits, read as a decimal
// number, that names a page of the document.
void CollectNumbers(const host::Word& word, long pageCount, bool useSearchRect, std::vector<PageLinkRec>& out)
{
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
        if (useSearchRect && !TouchesSearchRect(rect))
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
        const long long value = std::stoll(run.digits);
        if (value >= 1 && value <= pageCount)
            out.push_back({run.rect, static_cast<long>(value - 1)});
    }
}

} // namespace

uint16_t CPageLinks::PreparePageLinks(const host::PDDoc& doc, long pageIndex, const PageWordSource* source)
{
    smPageLinks.clear();
    try {
        const long pageCount = source ? source->PageCount() : host::pageCount(doc);
        const host::PageWords words =
            source ? source->Words(static_cast<int>(pageIndex)) : host::wordFinderFor(doc)->pageWords(pageIndex);
        const bool useSearchRect = SearchRectActive();
        for (const host::Word& word : words) {
            if (useSearchRect && !TouchesSearchRect(host::quadBoundingBox(word.quad())))
                continue;
            if (!(word.flags() & host::charflags::Digit))
                continue;
            CollectNumbers(word, pageCount, useSearchRect, smPageLinks);
        }
    } catch (const host::HostError&) {
        // The numbers found so far stay.
    }
    return static_cast<uint16_t>(smPageLinks.size());
}

int32_t CPageLinks::CreatePageLinkOnPage(const host::PDDoc& doc, long pageIndex, const host::ASCab& settings,
                                         const PageWordSource* words)
{
    if (PreparePageLinks(doc, pageIndex, words) == 0)
        return 0;
    int32_t count = 0;
    PageLinkMaker links(doc, pageIndex);
    for (const PageLinkRec& record : smPageLinks) {
        try {
            CPDFLinkAnnot link = links.AddLink(record.rect, settings);
            CPDFAction action(doc);
            NewLinkProps::SetActionView(action, settings);
            if (action.CreateGoTo(static_cast<int32_t>(record.targetPage), links.Targets()))
                link.SetAction(action);
            ++count;
        } catch (const host::HostError&) {
            // This number gets no link; the next one is tried.
        }
    }
    return count;
}

uint16_t CPageLinks::CreatePageLinksCommand(const host::PDDoc& doc, const host::ASCab& settings)
{
    const PageWordSource words(doc);
    CPageRange range(words.PageCount());
    bool valid = false;
    if (settings.isKnown(kPILPagesDefined))
        valid = range.SetPageRange(settings.getInteger(kPILPagesDefined, 0));
    else if (const char* text = settings.getString(kPILPagesRange))
        valid = range.SetPageRange(text);
    if (!valid)
        return 0;

    uint16_t total = 0;
    for (int i = 0; i < range.GetTotalIntervals(); ++i) {
        const CInterval* interval = range.GetInterval(i);
        if (!interval)
            continue;
        const int from = interval->GetFrom();
        const int to = interval->GetTo();
        UProgressMonitor::StartProcess(static_cast<short>(kWatchCursor), to - from);
        int j = from - 1;
        do {
            if (UCheckForAbort::CheckForAbort())
                break;
            char text[64];
            std::snprintf(text, sizeof text, "Creating page links on page %d", j + 1);
            UProgressMonitor::SetText(text);
            UProgressMonitor::UpdateProgress(j - (from - 1));
            if (range.IsInPageRange(j))
                total = static_cast<uint16_t>(total + CreatePageLinkOnPage(doc, j, settings, &words));
            ++j;
        } while (j <= to - 1);
        UProgressMonitor::EndProcess();
    }
    return total;
}
