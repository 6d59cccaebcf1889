// The checks the link features share, and the one header through which other
// modules use them.
#pragma once

#include "Platform/CString.h"
#include "host/fixed.h"
#include "host/pd.h"
#include "host/view_types.h"
#include "host/words.h"

class CInterval;
class QString;

class ULUtils {
public:
    // A front document whose permissions allow printing, changing the
    // document and changing annotations (the test of the link commands).
    static bool CheckEnabled();
    // One activity line under `category` (the command's log code) to the
    // report system.
    static void Log(const char* category, const QString& text);

    // Whether a link address is relative, so that a base address may be put
    // before it: webcheck::URLPathIsRelative (WebAddressChecks.h).
    static bool URLPathIsRelative(CString url);

    // Two page-space rectangles on one text line (equal top and bottom) or
    // in one column (equal left and right), compared in single precision.
    static bool IsContinuousRect(const host::ASFixedRect* a, const host::ASFixedRect* b);
    // Rectangles that overlap or touch (normalised, bounds inclusive).
    static bool IsOverlappedRect(const host::ASFixedRect* a, const host::ASFixedRect* b);

    // The 1-based pages an interval covers within a document of `pageCount`
    // pages: an interval written from a higher to a lower page is walked
    // upwards. `first` above `last` when it covers none.
    struct PageSpan {
        int first;
        int last;
    };
    static PageSpan IntervalPages(const CInterval& interval, int pageCount);

    // The bounding rectangle of a quad whose corners may come in any order.
    static void GetRectFromQuad(const host::Quad* quad, host::ASFixedRect* out);

    // Draws attention to device rectangles of a view: each is inverted six
    // times, a fixed pause (8 ticks) after every other pass, so that the view
    // ends as it began. Blocks the caller for at least 40 ticks.
    static void FlashRects(host::AVPageView* view, const host::AVDevRect* rects, long count, unsigned short flag);
    // Shows a page-space rectangle of a page of the front document (when
    // `doc` is the front one): the page is turned to, scrolled until the
    // rectangle is in the aperture, and the rectangle flashed.
    static void ShowPageRect(const host::PDDoc& doc, long page, const host::ASFixedRect& rect);
    // Ticks (sixtieths of a second) since an arbitrary start.
    static uint32_t HLXTickCount();
};
