// Keys of the cabinets that page-number and keyword link creation read.
#pragma once

// Destination view of the new links: 0 inherit zoom, 1 zoom, 2 fit width,
// 3 fit height, 4 fit page, 5 fit visible; the zoom in percent for 1.
inline constexpr const char* kPILLinkZoomType = "kPILLinkZoomType";
inline constexpr const char* kPILPLinkZoom = "kPILPLinkZoom";

// Look of a link.
inline constexpr const char* kPILSizeHeight = "kPILSizeHeight";
inline constexpr const char* kPILSizeWidth = "kPILSizeWidth";
inline constexpr const char* kPILStyleType = "kPILStyleType";
inline constexpr const char* kPILStyleWidth = "kPILStyleWidth";
inline constexpr const char* kPILStyleStyle = "kPILStyleStyle";
inline constexpr const char* kPILStyleHigh = "kPILStyleHigh";
inline constexpr const char* kPILStyleColorSpace = "kPILStyleColorSpace";
inline constexpr const char* kPILStyleColorValue[4] = {"kPILStyleColorValue0", "kPILStyleColorValue1",
                                                       "kPILStyleColorValue2", "kPILStyleColorValue3"};
inline constexpr const char* kLineColorC = "kLineColorC";
inline constexpr const char* kPILLock = "kPILLock";
inline constexpr const char* kPILVisibleOnly = "kPILVisibleOnly";

// The keyword.
inline constexpr const char* kPILStrFind = "kPILStrFind";
inline constexpr const char* kPILMatchAll = "kPILMatchAll";
inline constexpr const char* kPIL_From_Page = "kPIL_From_Page";
inline constexpr const char* kPILFromOffset = "kPILFromOffset";
// Colour of the keyword's text after linking, 0x00BBGGRR; present = recolour.
inline constexpr const char* kFontColorC = "kFontColorC";

// The action of a keyword link.
inline constexpr const char* kKWActionType = "kKWActionType";
inline constexpr const char* kKWActionPageNum = "kKWActionPageNum";
inline constexpr const char* kKWActionNamedDest = "kKWActionNamedDest";
inline constexpr const char* kKWNamedDest = "kKWNamedDest";
inline constexpr const char* kKWDocPathName = "kKWDocPathName";
inline constexpr const char* kKWActionURLPath = "kKWActionURLPath";

enum EKeywordAction : int {
    kGoToPage = 0,
    kGoToRemotePage = 1,
    kOpenWebLink = 2,
    kGoToNextInstance = 3,
    kNoAction = 4,
};
