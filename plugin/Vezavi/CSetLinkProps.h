// Changing existing links from a link-properties settings cabinet: their
// size, border, highlight, colour, lock and the view their go-to
// destinations open. A key left out of the cabinet, or stored as -1, leaves
// that property of each link as it is.
#pragma once

#include "host/annotations.h"
#include "host/cabinet.h"
#include "host/pd.h"

class CPDFLinkAnnot;

// Keys of the link-properties cabinet.
inline constexpr const char* kPILMagnifFrom = "kPILMagnifFrom";   // views to change: 0 all, 1..5 as kPILMagnifTo
inline constexpr const char* kPILMagnifTo = "kPILMagnifTo";       // 1 Fit Page, 2 Actual Size, 3 Fit Width, 4 Fit Visible, 5 Inherit Zoom
inline constexpr const char* kPILSizeHeight = "kPILSizeHeight";   // points
inline constexpr const char* kPILSizeWidth = "kPILSizeWidth";     // points
inline constexpr const char* kPILStyleType = "kPILStyleType";     // 0 invisible, 1 visible rectangle
inline constexpr const char* kPILStyleHigh = "kPILStyleHigh";     // 0 none, 1 invert, 2 outline, 3 push
inline constexpr const char* kPILStyleWidth = "kPILStyleWidth";   // 0 thin, 1 medium, 2 thick (border width + 1)
inline constexpr const char* kPILStyleStyle = "kPILStyleStyle";   // 0 solid, 1 dashed, 2 underline
inline constexpr const char* kPILStyleColorSpace = "kPILStyleColorSpace";
inline constexpr const char* kPILStyleColorValue0 = "kPILStyleColorValue0"; // 0..255
inline constexpr const char* kPILStyleColorValue1 = "kPILStyleColorValue1";
inline constexpr const char* kPILStyleColorValue2 = "kPILStyleColorValue2";
inline constexpr const char* kPILStyleColorValue3 = "kPILStyleColorValue3";
inline constexpr const char* kLineColorC = "kLineColorC";         // 0x00BBGGRR
inline constexpr const char* kPILLock = "kPILLock";
inline constexpr const char* kPILVisibleOnly = "kPILVisibleOnly"; // only links with a border

// Keys of the link-action settings: the action a new link gets.
inline constexpr const char* kPILLinkZoomType = "kPILLinkZoomType"; // 0 inherit, 1 zoom, 2 width, 3 height, 4 page, 5 visible
inline constexpr const char* kPILPLinkZoom = "kPILPLinkZoom";       // percent, with kPILLinkZoomType 1
inline constexpr const char* kKWActionType = "kKWActionType";       // 0 page, 1 other file, 2 web address, 3 next keyword
inline constexpr const char* kKWNamedDest = "kKWNamedDest";         // a named destination instead of a page
inline constexpr const char* kKWActionNamedDest = "kKWActionNamedDest";
inline constexpr const char* kKWActionPageNum = "kKWActionPageNum"; // 0-based
inline constexpr const char* kKWDocPathName = "kKWDocPathName";
inline constexpr const char* kKWActionURLPath = "kKWActionURLPath";

class CLinkProps {
public:
    // The selected links ("kPILPagesSelection") or the links of the chosen
    // pages ("kPILPagesRange", else "kPILPagesDefined"). False for a null
    // document; otherwise the answer of the last page or link handled.
    static bool SetLinkPropsInDoc(const host::PDDoc& doc, const host::ASCab& settings);
    // Every link of one page; true when the page has a link.
    static bool SetLinkPropsOnPage(const host::PDDoc& doc, long pageIndex, const host::ASCab& settings);
    // One link; the link keeps its action unless "kPILMagnifTo" asks for
    // another view of its destination.
    static bool SetLinkProps(CPDFLinkAnnot& link, const host::ASCab& settings);
    // Gives the link a new action built from the link-action keys; the link
    // keeps its action when none can be built (a key the kind needs is
    // missing, an empty address). Going to the next occurrence of a keyword
    // (kind 3) needs the keyword search, which is not built: it builds
    // nothing.
    static bool SetLinkAction(const host::PDDoc& doc, const host::PDAnnot& link, const host::ASCab& settings);
};
