// The stamp parameter cabinet: one cabinet per stamp, under fixed keys.
// Profiles, the stamp clipboard, the batch command's parameters, the
// profile manager and the three stamp dialogs all read and write stamps
// through these keys; the engine reads them once, through StampOptions.
//
// Two sets of defaults exist: the one every reader takes for an absent key
// (the engine), and the one the dialogs show for an absent key. They differ
// only in "kOverlay" (the dialogs show "in front"). A new stamp's cabinet
// holds "kStampType" alone.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "host/cabinet.h"

namespace StampParams {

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
inline constexpr const char* kPagesText = "kPagesE";
inline constexpr const char* kFromPage = "kFromPageE";
inline constexpr const char* kEveryPage = "kEveryPageE";
inline constexpr const char* kColor = "kColorC";
inline constexpr const char* kDashed = "kDashedC";
inline constexpr const char* kWeight = "kWeightC";
inline constexpr const char* kAction = "kActionC";
inline constexpr const char* kActionFileSize = "kActionCFileSize";
inline constexpr const char* kText = "kTextE";
inline constexpr const char* kLineSpacing = "kLineSpacingC";
inline constexpr const char* kDynamicText = "kDynamicTextC";
inline constexpr const char* kWordWrap = "kWordWrapCH";
inline constexpr const char* kUnderline = "kUnderlineC";
inline constexpr const char* kColorFont = "kColorFontC";
inline constexpr const char* kFillColor = "kFillColorC";
inline constexpr const char* kFontType = "kTypeC";
inline constexpr const char* kStyleStandard = "kStyleStandardC";
inline constexpr const char* kStyleSystem = "kStyleSystemC";
inline constexpr const char* kSize = "kSizeE";
inline constexpr const char* kEmbed = "kEmbedCH";
inline constexpr const char* kOutline = "kOutlineCH";
inline constexpr const char* kSelectFile = "kSelectFileE";
inline constexpr const char* kScale = "kSizeS";
inline constexpr const char* kSourcePage = "kPageNoS";

// Profile files, batch parameters and the clipboard.
inline constexpr const char* kNumberOfStamps = "kNumberOfStamps";
inline constexpr const char* kStampPrefix = "kStamp";
inline constexpr const char* kClipboardProfilePath = "kClipboardProfilePath";

// "kStampType"; any other value builds no stamp.
enum StampKind : int32_t {
    kTextStamp = 0,
    kImageStamp = 1,
    kPdfStamp = 2,
};
bool IsStampKind(int32_t value);

// "kUnitC": any other value is points.
enum Unit : int32_t { kInches = 0, kCentimetres = 1, kMillimetres = 2, kPoints = 3 };
// "kHorizontalC" and "kVerticalC".
enum HorizontalFrom : int32_t { kFromLeft = 0, kFromRight = 1, kFromCentreH = 2 };
enum VerticalFrom : int32_t { kFromTop = 0, kFromBottom = 1, kFromCentreV = 2 };
// "kPages": any other value stamps every page.
enum PagesMode : int32_t { kPagesPreset = 0, kPagesByText = 1, kPagesEvery = 2 };
// "kStampOnC": the presets of the page-range service.
enum StampOn : int32_t { kAllPages = 0, kEvenPages = 1, kOddPages = 2, kFirstPage = 3, kLastPage = 4, kShownPage = 5 };
// "kLineSpacingC": other values are single.
enum LineSpacing : int32_t { kSingle = 0, kOneAndHalf = 1, kDouble = 2 };

// -1 in a colour key: no colour. Colours are packed 0x00BBGGRR.
inline constexpr int32_t kNoColor = -1;

enum class Kind { Integer, Boolean, Real, String, Text, Binary };

// Which stamp kinds' dialogs write a key.
enum Writers : unsigned { kForText = 1, kForImage = 2, kForPdf = 4, kForAll = 7 };

// One key: its kind, the default an absent key reads as (in the engine, and
// in the dialogs), and which dialogs write it. Strings, texts and binaries
// read empty when absent.
struct Entry {
    const char* key;
    Kind kind;
    double absent;
    double shown;
    unsigned writers;
};

// Every key of a stamp's cabinet, in the order of the stamp dialogs.
std::span<const Entry> Entries();
// The row of a key; null for a key that is not one of them.
const Entry* Find(const char* key);

// What an absent key reads as in the engine, and in the dialogs.
double AbsentDefault(const char* key);
double ShownDefault(const char* key);

// A new stamp's cabinet: "kStampType" alone.
std::unique_ptr<host::ASCab> NewStampCabinet(StampKind kind);

// The key of stamp `index` in a profile: "kStamp" and the index in decimal.
std::string StampKey(int index);

// The 14 standard fonts, by "kStyleStandardC"; null outside 0 to 13.
inline constexpr int kStandardFontCount = 14;
const char* StandardFontName(int index);

// The stamp text under "kTextE" is kept as UTF-8, every character as
// typed. Profiles written earlier kept 8-bit Latin-1: text with no UTF-8
// character of several bytes that is not valid UTF-8 is read as Latin-1
// whole, so that they read as they did; UTF-8 text with stray bytes stays
// UTF-8, the stray bytes U+FFFD (Services/Utf8Text.h).
std::string ReadStampText(const host::ASCab& cab);
void WriteStampText(host::ASCab& cab, const std::string& utf8);

// A string key (stored as UTF-8 bytes) or a host-text key, as UTF-8.
std::string ReadUtf8(const host::ASCab& cab, const char* key);

} // namespace StampParams
