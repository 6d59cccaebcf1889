// The keys of a stamp's parameter cabinet that the stamp dialogs read and
// write, and what they show when a key is absent.
#pragma once

namespace stampkeys {

inline constexpr const char* kStampType = "kStampType";
inline constexpr const char* kStampName = "kStampNameE";
inline constexpr const char* kUnit = "kUnitC";
inline constexpr const char* kHorizontal = "kHorizontalS";
inline constexpr const char* kHorizontalFrom = "kHorizontalC";
inline constexpr const char* kVertical = "kVerticalS";
inline constexpr const char* kVerticalFrom = "kVerticalC";
inline constexpr const char* kRotation = "kRotationS";
inline constexpr const char* kOpacity = "kOpacityS";
inline constexpr const char* kOverlay = "kOverlay";
inline constexpr const char* kPages = "kPages";
inline constexpr const char* kStampOn = "kStampOnC";
inline constexpr const char* kEveryPage = "kEveryPageE";
inline constexpr const char* kFromPage = "kFromPageE";
inline constexpr const char* kPagesText = "kPagesE";
inline constexpr const char* kDashed = "kDashedC";
inline constexpr const char* kBorderColor = "kColorC";
inline constexpr const char* kWeight = "kWeightC";
inline constexpr const char* kAction = "kActionC";
inline constexpr const char* kActionSize = "kActionCFileSize";

// Text stamps.
inline constexpr const char* kText = "kTextE";
inline constexpr const char* kLineSpacing = "kLineSpacingC";
inline constexpr const char* kDynamicText = "kDynamicTextC";
inline constexpr const char* kWordWrap = "kWordWrapCH";
inline constexpr const char* kUnderline = "kUnderlineC";
inline constexpr const char* kFontColor = "kColorFontC";
inline constexpr const char* kFillColor = "kFillColorC";
inline constexpr const char* kFontType = "kTypeC";
inline constexpr const char* kStandardFont = "kStyleStandardC";
inline constexpr const char* kSystemFont = "kStyleSystemC";
inline constexpr const char* kFontSize = "kSizeE";
inline constexpr const char* kEmbed = "kEmbedCH";
inline constexpr const char* kOutline = "kOutlineCH";

// Image and PDF-page stamps.
inline constexpr const char* kSourceFile = "kSelectFileE";
inline constexpr const char* kScale = "kSizeS";
inline constexpr const char* kSourcePage = "kPageNoS";

// Shown for an absent key where the dialogs differ from the engine's
// defaults: a new stamp starts opaque and over the page.
inline constexpr int kShownOpacity = 100;
inline constexpr bool kShownOverlay = true;

} // namespace stampkeys
