// The texts an imposition run says to the user.
#pragma once

// %d: the number of blank pages.
inline constexpr const char* kImpBlankPagesQuestion =
    "This document requires %d page(s) added in order to perform this imposition. Would you like Tolvek PDF "
    "Orvindale to insert blank pages at the end of the document?";
inline constexpr const char* kImpNoPages = "The document has no pages to impose.";
inline constexpr const char* kImpNotPermitted =
    "The document's security settings do not allow changes, so it cannot be imposed.";
