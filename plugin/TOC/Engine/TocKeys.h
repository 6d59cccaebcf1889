// The keys of a contents settings cabinet: what one contents job is built
// from, how its entries link, and where and how its pages are written.
// Indexed keys take their index right after the text ("kBuildFilePath3").
#pragma once

namespace toc {

inline constexpr const char* kBuildType = "kBuildType";
inline constexpr const char* kBuildFilesCount = "kBuildFilesCount";
inline constexpr const char* kBuildFilePath = "kBuildFilePath";
inline constexpr const char* kBuildLinks = "kBuildLinks";
inline constexpr const char* kBuildMagnification = "kBuildMagnification";
inline constexpr const char* kBuildZoom = "kBuildZoom";
inline constexpr const char* kBuildSectionNumbers = "kBuildSectionNumbers";
inline constexpr const char* kBuildCurrentFile = "kBuildCurrentFile";
inline constexpr const char* kBuildNewFile = "kBuildNewFile";
inline constexpr const char* kBuildTextSource = "kBuildTextSource";
inline constexpr const char* kBuildLineSpacing = "kBuildLineSpacing";
inline constexpr const char* kBuildSeparator = "kBuildSeparator";
inline constexpr const char* kBuildSize = "kBuildSize";
inline constexpr const char* kBuildPortrait = "kBuildPortrait";
inline constexpr const char* kMarginUnits = "kMarginUnits";
inline constexpr const char* kBuildTop = "kBuildTop";
inline constexpr const char* kBuildLeft = "kBuildLeft";
inline constexpr const char* kBuildBottom = "kBuildBottom";
inline constexpr const char* kBuildRight = "kBuildRight";
inline constexpr const char* kBuildCurrentPage = "kBuildCurrentPage";
inline constexpr const char* kBuildCurrentAfterPage = "kBuildCurrentAfterPage";
inline constexpr const char* kBuildPreview = "kBuildPreview";
inline constexpr const char* kCustomText = "kCustomText";

// "kBuildType"
enum EBuildType : int { kTypeDocument = 0, kTypeMaster = 1 };
// "kBuildLinks"
enum ELinks : int { kLinksRelative = 0, kLinksAbsolute = 1, kLinksNone = 2 };
// "kBuildSectionNumbers"
enum ESectionNumbers : int { kSectionsLeave = 0, kSectionsAdd = 1, kSectionsRemove = 2 };
// "kBuildTextSource"
enum ETextSource : int {
    kSourceBookmarks = 0,
    kSourceHeadings = 1,
    kSourceFilename = 2,
    kSourceFilepath = 3,
    kSourceTitle = 4,
    kSourceSubject = 5,
    kSourceAuthor = 6,
    kSourceCustom = 7,
};
// "kBuildCurrentPage"
enum EPlacement : int { kPlaceFirst = 0, kPlaceLast = 1, kPlaceAfter = 2 };

} // namespace toc
