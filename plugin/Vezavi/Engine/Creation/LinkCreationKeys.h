// Keys of the cabinets that page-number and keyword link creation read; the
// look and the action of a link are LinkPropertyKeys.h's.
#pragma once

#include "Vezavi/Engine/Shared/LinkPropertyKeys.h"

// The colour of a link's border, component by component.
inline constexpr const char* kPILStyleColorValue[4] = {"kPILStyleColorValue0", "kPILStyleColorValue1",
                                                       "kPILStyleColorValue2", "kPILStyleColorValue3"};

// The keyword.
inline constexpr const char* kPILStrFind = "kPILStrFind";
inline constexpr const char* kPILMatchAll = "kPILMatchAll";
inline constexpr const char* kPIL_From_Page = "kPIL_From_Page";
inline constexpr const char* kPILFromOffset = "kPILFromOffset";
// Colour of the keyword's text after linking, 0x00BBGGRR; present = recolour.
inline constexpr const char* kFontColorC = "kFontColorC";

// The kinds of action of a keyword link ("kKWActionType").
enum EKeywordAction : int {
    kGoToPage = 0,
    kGoToRemotePage = 1,
    kOpenWebLink = 2,
    kGoToNextInstance = 3,
    kNoAction = 4,
};
