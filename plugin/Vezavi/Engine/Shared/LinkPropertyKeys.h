// Keys of the settings cabinets that give links their look and their
// action: read when links are made from page text or keywords and when the
// properties of existing links are changed.
#pragma once

// Look of a link. Integer keys: -1 leaves the property as it is.
inline constexpr const char* kPILSizeHeight = "kPILSizeHeight";   // points
inline constexpr const char* kPILSizeWidth = "kPILSizeWidth";     // points
inline constexpr const char* kPILStyleType = "kPILStyleType";     // 0 invisible, 1 visible rectangle
inline constexpr const char* kPILStyleHigh = "kPILStyleHigh";     // 0 none, 1 invert, 2 outline, 3 push
inline constexpr const char* kPILStyleWidth = "kPILStyleWidth";   // 0 thin, 1 medium, 2 thick (border width + 1)
inline constexpr const char* kPILStyleStyle = "kPILStyleStyle";   // 0 solid, 1 dashed, 2 underline
inline constexpr const char* kPILStyleColorSpace = "kPILStyleColorSpace";
inline constexpr const char* kLineColorC = "kLineColorC";         // 0x00BBGGRR
inline constexpr const char* kPILLock = "kPILLock";
inline constexpr const char* kPILVisibleOnly = "kPILVisibleOnly"; // only links with a border

// The view a new action opens: 0 inherit zoom, 1 zoom, 2 fit width, 3 fit
// height, 4 fit page, 5 fit visible; the zoom in percent for 1.
inline constexpr const char* kPILLinkZoomType = "kPILLinkZoomType";
inline constexpr const char* kPILPLinkZoom = "kPILPLinkZoom";

// The action a link gets: kKWActionType 0 a page (or a named destination
// with kKWNamedDest), 1 a page or name of another file, 2 a web address,
// 3 the next occurrence of the keyword.
inline constexpr const char* kKWActionType = "kKWActionType";
inline constexpr const char* kKWNamedDest = "kKWNamedDest";
inline constexpr const char* kKWActionNamedDest = "kKWActionNamedDest";
inline constexpr const char* kKWActionPageNum = "kKWActionPageNum"; // 0-based
inline constexpr const char* kKWDocPathName = "kKWDocPathName";
inline constexpr const char* kKWActionURLPath = "kKWActionURLPath";
