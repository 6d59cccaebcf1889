// The split parameters: one cabinet of integer, boolean and UTF-8 string
// entries under fixed keys. The batch command keeps it as its "Params", the
// split dialog as its saved settings "CSplit", and the split engine reads
// every option from it once.
//
// Two sets of defaults exist and differ on purpose: the values a newly
// created command is given, and the values every reader takes for a key
// that is absent ("BookmarkState", "UseFileNameAsBase" and
// "OutputFilenameOptions" differ between them, and a new command holds no
// "ZeroesCount"). The key table holds the second; the first is the table
// with the few values that differ.
#pragma once

#include <cstdint>
#include <string>

#include "Libraries/Corvale/Run/KeyTable.h"
#include "host/cabinet.h"

namespace SplitParams {

inline constexpr const char* kSplitOperation = "SplitOperation";
inline constexpr const char* kPageMarkContainsFullPath = "PageMarkContainsFullPath";
inline constexpr const char* kPageRange = "PageRange";
inline constexpr const char* kBookmarkLowerLevel = "BookmarkLowerLevel";
inline constexpr const char* kBookmarkUpperLevel = "BookmarkUpperLevel";
inline constexpr const char* kPagesPerFile = "PagesPerFile";
inline constexpr const char* kFastWebView = "FastWebView";
inline constexpr const char* kUpdateNavigationalElements = "UpdateNavigationalElements";
inline constexpr const char* kUpdateTitle = "UpdateTitle";
inline constexpr const char* kShowProgressReport = "ShowProgressReport";
inline constexpr const char* kPageByPageCopy = "PageByPageCopy";
inline constexpr const char* kBookmarkState = "BookmarkState";
inline constexpr const char* kBaseFileName = "BaseFileName";
inline constexpr const char* kUseFileNameAsBase = "UseFileNameAsBase";
inline constexpr const char* kTargetFolderName = "TargetFolderName";
inline constexpr const char* kTargetFileName = "TargetFileName";
inline constexpr const char* kSaveAsSource = "SaveAsSource";
inline constexpr const char* kOutputFilenameOptions = "OutputFilenameOptions";
inline constexpr const char* kFirstFileNumber = "FirstFileNumber";
inline constexpr const char* kZeroesCount = "ZeroesCount";

// "SplitOperation"
enum SplitMethod : int32_t {
    kMethodPageGroups = 0,
    kMethodPageMarks = 1,
    kMethodBookmarks = 2,
    kMethodPageRange = 3,
};

// "BookmarkState"
enum BookmarkState : int32_t {
    kBookmarksUnchanged = 0,
    kBookmarksExpandAll = 1,
    kBookmarksCollapseAll = 2,
    kBookmarksExpandLocal = 3,
    kBookmarksRemoveAll = 4,
};

// "OutputFilenameOptions": what follows the base name of each output.
enum FileNameOption : int32_t {
    kNameNothing = 0,
    kNamePageRange = 1,
    kNameNumber = 2,
    kNamePaddedNumber = 3,
    kNameLetter = 4,
};

// Every key, in the order a newly created command puts them, with the
// kind it is read as and what a reader takes when it is absent.
const run::KeyTable& Keys();

// The keys whose value in a newly created command differs from the
// absent-key default.
struct CreatedValue {
    const char* key;
    int32_t value;
};
extern const CreatedValue kCreatedDiffers[3];
// The key a newly created command does not hold.
inline constexpr const char* kNotInCreated = kZeroesCount;

// Reads with the absent-key default of the key.
int32_t GetInteger(const host::ASCab& params, const char* key);
bool GetBoolean(const host::ASCab& params, const char* key);
std::string GetString(const host::ASCab& params, const char* key);

// Why the cabinet cannot be read as split parameters: the first key of
// the table that holds a value of another kind (a number given as text, say),
// which a reader would silently take as absent. Empty when every key fits.
std::string WrongKind(const host::ASCab& params);

// Fills the cabinet with the created defaults.
void PutCreatedDefaults(host::ASCab& params);
// The keys every reader takes that a new command does not start with
// ("ZeroesCount"), each with a value of its type.
void PutKeysReadOnly(host::ASCab& keys);

} // namespace SplitParams
