// The keys of the data-merge settings cabinet, their values and defaults.
// The merge dialog, the settings files ("*.dpps") and the named settings
// cabinet "DataleafOptions" all hold these keys.
#pragma once

#include <string>

#include "Libraries/Corvale/Run/KeyTable.h"

namespace dataleaf {

inline constexpr const char* kSourcePath = "mDSourcePath";
inline constexpr const char* kDelimiter = "mDDelimiter";
inline constexpr const char* kQualifier = "mDQualifier";
inline constexpr const char* kOutputPath = "mDOutputPath";
inline constexpr const char* kSaveSeparate = "mDSaveSeparate";
inline constexpr const char* kFilenameCombo = "mDFilenameCombo";
inline constexpr const char* kCustomFilename = "mDCustomFilename";
inline constexpr const char* kFormFieldCombo = "mDFormFieldCombo";
inline constexpr const char* kFormFieldName = "mDFormFieldName";
inline constexpr const char* kPrintRangeRadio = "mDPrintRangeRadio";
inline constexpr const char* kPrintRangeText = "mDPrintRangeText";
inline constexpr const char* kPrintRecords = "mDPrintRecords";
inline constexpr const char* kPageRangeRadio = "mDPageRangeRadio";
inline constexpr const char* kPageRangeText = "mDPageRangeText";
inline constexpr const char* kPrintCombo = "mDPrintCombo";
inline constexpr const char* kAutoMap = "mDAutoMap";
inline constexpr const char* kHighlight = "mDHighlight";
inline constexpr const char* kFlattenOutput = "mDFlattenOutput";
inline constexpr const char* kReadOnly = "mDReadOnly";
inline constexpr const char* kRemoveNums = "mDRemoveNums";
inline constexpr const char* kHideEmpty = "mDHideEmpty";
inline constexpr const char* kFormatDates = "mDFormatDates";
inline constexpr const char* kDatesInCombo = "mDDatesInCombo";
inline constexpr const char* kDatesOutCombo = "mDDatesOutCombo";
inline constexpr const char* kNofFormFields = "mDNofFormFields";
inline constexpr const char* kNBlankFields = "mDNBlankFields";
inline constexpr const char* kFieldText = "mDFieldText";
inline constexpr const char* kHighlightColorIndex = "mDHighlightColorIndex";
inline constexpr const char* kHighlightColor = "mDHighlightColor";

// Per field of the catalogue, by position.
std::string FieldColumnKey(int index);
std::string FieldDateKey(int index);

// Every key above with the kind it is read as, its default (what an absent
// key reads as, for the dialog and the merge alike) and, for a number, the
// range a value must lie in (the per-field keys as "key#" and "dateKey#"):
// the engine and the dialog read the settings through it, and values given
// to the merge dialog are held against it.
const run::KeyTable& SettingsKeys();

// What the dialog's "Defaults" button puts into its controls where that
// differs from the key table: a custom name, the record count shown, and
// read-only fields, "remove .0" and date formatting off. A saved cabinet
// then holds these, though an absent key reads as the key table says.
const run::KeyTable& DefaultsButtonOtherwise();
// The keys the "Defaults" button resets; the date formats, the field
// mapping and the highlight options stay as they are.
extern const char* const kDefaultsButtonResets[20];
// The value the "Defaults" button gives `key` (one of those it resets).
const run::Key& DefaultsButtonValue(const std::string& key);

// The date formats "mDDatesInCombo" and "mDDatesOutCombo" choose from.
inline constexpr int kDateFormatCount = 10;

// Values of "mDDelimiter", "mDQualifier", "mDFilenameCombo", "mDPrintCombo".
enum Delimiter { kComma = 0, kTab = 1, kSemicolon = 2, kSpace = 3 };
enum Qualifier { kNoQualifier = 0, kDoubleQuote = 1, kSingleQuote = 2 };
enum FileNaming { kCustomName = 0, kNameFromColumn = 1 };
enum PageParityChoice { kEvenPages = 0, kOddPages = 1 };

// The byte a delimiter or qualifier index stands for (0: no qualifier);
// an index outside the list gives the comma, or no qualifier.
char DelimiterChar(int index);
char QualifierChar(int index);

// The name the "Defaults" button gives the custom file name.
inline constexpr const char* kDefaultCustomFilename = "MailMergeOutput";

} // namespace dataleaf
