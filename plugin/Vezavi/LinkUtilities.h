// The checks the link features share, and the one header through which other
// modules use them.
#pragma once

#include "MAC/CString.h"
#include "host/fixed.h"

class ULUtils {
public:
    // A front document whose permissions allow printing, changing the
    // document and changing annotations (the test of the link commands).
    static bool CheckEnabled();

    // Whether a link address is relative, so that a base address may be put
    // before it. An address is absolute when it begins with a scheme
    // ("letters:", as in "http:", "mailto:", "file:", "javascript:"), with
    // "//", or when it holds, anywhere and in any case, one of "http://",
    // "https://", "ftp://", "www.", "www2.", "mailto:", "news://",
    // "gopher://", "callto://". An empty text is relative.
    static bool URLPathIsRelative(CString url);

    // Two page-space rectangles on one text line (equal top and bottom) or
    // in one column (equal left and right), compared in single precision.
    static bool IsContinuousRect(const host::ASFixedRect* a, const host::ASFixedRect* b);
    // Rectangles that overlap or touch (normalised, bounds inclusive).
    static bool IsOverlappedRect(const host::ASFixedRect* a, const host::ASFixedRect* b);

    // Set while a Create Page Links or Create Keyword Links dialog is open.
    static unsigned short PageLinksDlgVisible;
    static unsigned short KeywordLinksDlgVisible;
};
