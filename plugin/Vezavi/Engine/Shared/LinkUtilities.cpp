/*
 * Helpers the link features share: a permission test of the front document, a log line to the
 * report system, the clipping of a page interval to a document, page-space rectangle tests, the
 * bounds of a quad, and on-screen highlighting. ShowPageRect and FlashRects work as a pair:
 * ShowPageRect turns the front view to a page, converts a page rectangle to device space, scrolls
 * it into the aperture and hands it to FlashRects, which inverts it repeatedly with pauses timed
 * by HLXTickCount.
 */
#include "Vezavi/Engine/Shared/LinkUtilities.h"

#include <algorithm>
#include <cctype>
#include <string>

#include <QThread>
#include <chrono>

#include "Services/CInterval.h"
#include "Services/CReportsSystem.h"
#include "Libraries/Corvale/Acrobat/UProgressMonitor.h"
#include "Libraries/Corvale/Utilities/WebAddressChecks.h"
#include "host/pd.h"
#include "host/view_documents.h"
#include "host/view_drawing.h"
#include "host/view_page_view.h"


namespace {

// Rectangles are compared through float, so 16.16 values that differ only below single precision
// count as equal.
float Single(host::ASFixed value) { return static_cast<float>(host::fixedToDouble(value)); }

bool Within(float value, float low, float high) { return value >= low && value <= high; }

} // namespace

bool ULUtils::CheckEnabled()
{
    host::AVDoc* doc = host::activeDoc();
    if (!doc)
        return false;
    constexpr uint32_t needed = host::permissions::Print | host::permissions::Edit | host::permissions::EditNotes;
    // All three permission bits must be set; any one missing disables the commands.
    return (host::documentPermissions(doc->pdDoc()) & needed) == needed;
}

void ULUtils::Log(const char* category, const QString& text)
{
    CReportsSystem& log = UOrvindaleUtils::gReportsSystem;
    log.UpdateLog(log.ConstructLogInfo(category, text));
}

ULUtils::PageSpan ULUtils::IntervalPages(const CInterval& interval, int pageCount)
{
    // The interval's ends are sorted and clipped to 1..pageCount: from 10 to 3 in an 8-page
    // document gives 3..8, while 12..15 gives 12..8, which covers no page.
    return {std::max(1, std::min(interval.GetFrom(), interval.GetTo())),
            std::min(pageCount, std::max(interval.GetFrom(), interval.GetTo()))};
}

bool ULUtils::URLPathIsRelative(CString url) { return webcheck::URLPathIsRelative(static_cast<const char*>(url)); }

bool ULUtils::IsContinuousRect(const host::ASFixedRect* a, const host::ASFixedRect* b)
{
    if (Single(a->top) == Single(b->top) && Single(a->bottom) == Single(b->bottom))
        return true;
    return Single(a->left) == Single(b->left) && Single(a->right) == Single(b->right);
}

bool ULUtils::IsOverlappedRect(const host::ASFixedRect* a, const host::ASFixedRect* b)
{
    // Checks whether an edge of `p` lies within `q` on each axis; bounds need left ≤ right and
    // bottom ≤ top.
    auto meets = [](const host::ASFixedRect& p, const host::ASFixedRect& q) {
        const bool across = Within(Single(p.left), Single(q.left), Single(q.right))
                            || Within(Single(p.right), Single(q.left), Single(q.right));
        const bool upDown = Within(Single(p.bottom), Single(q.bottom), Single(q.top))
                            || Within(Single(p.top), Single(q.bottom), Single(q.top));
        return across && upDown;
    };
    // Testing both ways also catches a rectangle that lies wholly inside the other, whose edges
    // never fall inside the smaller one.
    return meets(*a, *b) || meets(*b, *a);
}

void ULUtils::GetRectFromQuad(const host::Quad* quad, host::ASFixedRect* out)
{
    if (!quad || !out)
        return;
    const host::ASFixedPoint corners[] = {quad->topLeft, quad->topRight, quad->bottomLeft, quad->bottomRight};
    // Starting from the first corner instead of extreme values keeps the result exact for any
    // corner order.
    host::ASFixedRect rect{corners[0].h, corners[0].v, corners[0].h, corners[0].v};
    for (const host::ASFixedPoint& corner : corners) {
        rect.left = std::min(rect.left, corner.h);
        rect.right = std::max(rect.right, corner.h);
        rect.top = std::max(rect.top, corner.v);
        rect.bottom = std::min(rect.bottom, corner.v);
    }
    *out = rect;
}

uint32_t ULUtils::HLXTickCount()
{
    using namespace std::chrono;
    // Milliseconds times 60 / 1000: one second gives 60 ticks.
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count() * 60 / 1000);
}

void ULUtils::FlashRects(host::AVPageView* view, const host::AVDevRect* rects, long count, unsigned short)
{
    constexpr int kPasses = 5;
    constexpr uint32_t kPauseTicks = 8;
    if (!view || !rects)
        return;
    view->drawNow();
    try {
        for (int pass = 0; pass < kPasses; ++pass) {
            const uint32_t start = HLXTickCount();
            for (long i = 0; i < count; ++i)
                host::pageViewInvertRect(view, rects[i], true);
            view->drawNow();
            // The pause lets the eye see each state; it sleeps rather than
            // spins, so the machine is not kept busy meanwhile.
            const uint32_t now = HLXTickCount();
            if (now < start + kPauseTicks)
                QThread::msleep((start + kPauseTicks - now) * 1000 / 60);
        }
        for (long i = 0; i < count; ++i)
            host::pageViewInvertRect(view, rects[i], true);
    } catch (const host::HostError&) {
    }
}

void ULUtils::ShowPageRect(const host::PDDoc& doc, long page, const host::ASFixedRect& rect)
{
    host::AVDoc* avDoc = host::activeDoc();
    // Nothing happens unless `doc` is the front document and that has a page view.
    if (!avDoc || !(avDoc->pdDoc() == doc) || !avDoc->pageView())
        return;
    host::AVPageView* view = avDoc->pageView();
    view->goToPage(static_cast<int>(page));
    host::AVDevRect device = view->pageRectToDevice(rect);
    // A hit low on a tall page, or beside a wide one, is scrolled into the
    // aperture so that the flash is seen.
    const host::AVDevRect aperture = view->aperture();
    if (device.left < aperture.left || device.right > aperture.right || device.top < aperture.top ||
        device.bottom > aperture.bottom) {
        constexpr host::AVDevCoord kMargin = 20;
        const host::AVDevPoint at = view->scrollPosition();
        // Scrolls by the rectangle's device offset so that its top-left ends 20 device units
        // inside the aperture's corner.
        view->scrollTo(at.x + device.left - kMargin, at.y + device.top - kMargin);
        // The device rectangle is recomputed because scrolling moved it.
        device = view->pageRectToDevice(rect);
    }
    ULUtils::FlashRects(view, &device, 1, 1);
}
