// The texts an imposition run says to the user.
#pragma once

// %d: the number of blank pages.
inline constexpr const char* kImpBlankPagesQuestion =
    "This document requires %d page(s) added in order to perform this imposition. Would you like Tolvek PDF "
    "Orvindale to insert blank pages at the end of the document?";
inline constexpr const char* kImpNoPages = "The document has no pages to impose.";
inline constexpr const char* kImpNotPermitted =
    "The document's security settings do not allow changes, so it cannot be imposed.";
inline constexpr const char* kImpFirstPageUnreadable = "The first page of the document cannot be read.";
inline constexpr const char* kImpDeclinedNote =
    "The imposition was cancelled: the blank pages it needs were not added, so nothing was made.";
inline constexpr const char* kImpCancelledBeforeSheetsNote =
    "The imposition was cancelled while it read the pages, before any sheet was made: nothing was made.";
// %d: the number of sheet sides made.
inline constexpr const char* kImpCancelledNote =
    "The imposition was cancelled. The new document holds the %d sheet side(s) made before.";
