// What the bookmark builder looks for: the builder options and, per heading
// level (up to five), the criteria a line must meet to be a heading of that
// level. Both are read once from the build settings cabinet.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Libraries/Pdf/Headings/HeadingCriteria.h"
#include "host/actions.h"
#include "host/cabinet.h"
#include "host/fixed.h"

// Builder keys.
inline constexpr const char* kBuilderInsertionKey = "mbuilderInsertion";
inline constexpr const char* kBuilderColapse = "mbuilderColapse";
inline constexpr const char* kBuilderTextOnly = "mbuilderTextOnly";
inline constexpr const char* kBuilderMagnification = "mmagnification";
inline constexpr const char* kBuilderMagPercent = "mmagPercent";

// Per-level key names; the key of a level is the name followed by 1 to 5.
namespace levelkeys {
inline constexpr const char* Type = "mtype";
inline constexpr const char* IsFontName = "misFontName";
inline constexpr const char* FontName = "mfontName";
inline constexpr const char* IsFontSize = "misFontSize";
inline constexpr const char* FontSize = "mfontSize";
inline constexpr const char* FontSizeTol = "mfontSizeTol";
inline constexpr const char* IsFontColor = "misFontColor";
inline constexpr const char* FontColorSpace = "mfontColorSpace";
inline constexpr const char* FontColorValue = "mfontColorValue"; // followed by 0 to 3, then the level
inline constexpr const char* IsRectLeft = "misFontRectLeft";
inline constexpr const char* RectLeft = "mrectLeft";
inline constexpr const char* RectLeftTol = "mrectLeftTol";
inline constexpr const char* IsMask = "misFontMask";
inline constexpr const char* Mask = "mmask";
inline constexpr const char* IsKeywordList = "misKeywordList";
inline constexpr const char* Include = "minclude";
inline constexpr const char* KeywordList = "mkeywordList";
inline constexpr const char* Multiline = "mMultiline";
inline constexpr const char* IgnoreHeadings = "mIgnoreHeadings";
inline constexpr const char* LeadingNumbers = "mLeadingNumbers";
} // namespace levelkeys

inline constexpr int kMaxBuildLevels = 5;

enum class Placement { Overwrite = 0, After = 1, Before = 2 };

// The bookmark builder's name for the criteria of one heading level.
using _t_LevelEntryRec = HeadingCriteria;

struct BuildSettings {
    Placement placement = Placement::Overwrite;
    bool collapse = true;
    bool exactTextOnly = false;
    int fitIndex = 0;          // into FitTypeName
    host::ASFixed zoom = host::NoZoom;
    std::vector<_t_LevelEntryRec> levels; // index 0 is Level 1
    // Why a level's keyword list was not read (the first one's): the build
    // is refused then. Empty when every one was.
    std::string keywordListRefusal;

    // Reads the cabinet; levels stop at the first whose "mtype" is absent or
    // not 0.
    static BuildSettings FromCabinet(const host::ASCab& cab);
};

// The keys "BuilderCmd" reads, each with a value of the kind it is read as
// (host::CommandParamKeysProp); a level's keys end in '#'.
void PutBuildKeys(host::ASCab& keys);

// `name` followed by the decimal level.
std::string LevelKey(std::string_view name, int level);

// Reads a keyword list file into the record: one keyword a line, trailing
// carriage returns, line feeds and spaces removed, blank lines skipped. The
// file is text as every user's text file is (host/user_text.h): UTF-8, or
// UTF-16 with its byte-order mark. A file that cannot be opened or read
// leaves the list empty with the switch on. False when the path names a
// folder, a pipe or a device (which is not opened), or a file that text
// refuses, such as one that holds a NUL byte (not read: `refusal` says
// why, naming its line).
bool SetKeywordList(_t_LevelEntryRec& record, const std::string& path, bool include, std::string* refusal = nullptr);
