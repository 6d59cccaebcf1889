/*
 * Builds the settings key tables once, on first use. It also answers the per-field key names and
 * the characters that the delimiter and qualifier indexes stand for. DefaultsButtonValue looks a
 * key up in the Defaults-button overrides first and falls back to the main table.
 */
#include "DataleafParams.h"

#include <cstdint>

#include "host/cabinet.h"

namespace dataleaf {

const run::KeyTable& SettingsKeys()
{
    using run::Key;
    // This is the upper bound for values with no real limit, such as the naming column, the field
    // count and paired columns.
    constexpr int kAny = INT32_MAX;
    // clang-format off
    static const run::KeyTable table{
        Key::String(kSourcePath),
        Key::Integer(kDelimiter, kComma).Within(kComma, kSpace),
        Key::Integer(kQualifier, kNoQualifier).Within(kNoQualifier, kSingleQuote),
        Key::String(kOutputPath),
        Key::Boolean(kSaveSeparate, false),
        Key::Integer(kFilenameCombo, kCustomName).Within(kCustomName, kNameFromColumn),
        Key::String(kCustomFilename),
        // A column of the data, counted from 0.
        Key::Integer(kFormFieldCombo, 0).Within(0, kAny),
        Key::String(kFormFieldName),
        Key::Boolean(kPrintRangeRadio),
        Key::String(kPrintRangeText),
        Key::String(kPrintRecords),
        Key::Boolean(kPageRangeRadio),
        Key::String(kPageRangeText),
        Key::Integer(kPrintCombo, kEvenPages).Within(kEvenPages, kOddPages),
        Key::Boolean(kAutoMap, true),
        Key::Boolean(kHighlight, false),
        Key::Boolean(kFlattenOutput, true),
        Key::Boolean(kReadOnly, true),
        Key::Boolean(kRemoveNums, true),
        Key::Boolean(kHideEmpty, true),
        Key::Boolean(kFormatDates, true),
        Key::Integer(kDatesInCombo, 0).Within(0, kDateFormatCount - 1),
        Key::Integer(kDatesOutCombo, 0).Within(0, kDateFormatCount - 1),
        Key::Integer(kNofFormFields, 0).Within(0, kAny),
        Key::Boolean(kNBlankFields, true),
        Key::String(kFieldText),
        // The shared colour list: "(none)" first, "Custom..." at 11.
        Key::Integer(kHighlightColorIndex, 0).Within(0, 11),
        // 0x00BBGGRR, -1 for none.
        Key::Integer(kHighlightColor, 0).Within(-1, 0xFFFFFF),
        // The column that fills the field, -1 for none.
        Key::Integer("key#", -1).Within(-1, kAny),
        Key::Boolean("dateKey#", false),
    };
    // clang-format on
    return table;
}

const run::KeyTable& DefaultsButtonOtherwise()
{
    using run::Key;
    static const run::KeyTable table{
        Key::String(kCustomFilename, kDefaultCustomFilename),
        Key::String(kPrintRecords, "Number of Records: 0"),
        Key::Boolean(kReadOnly, false),
        Key::Boolean(kRemoveNums, false),
        Key::Boolean(kFormatDates, false),
    };
    return table;
}

// There are twenty keys, the size the header declares; kFormFieldName, kHideEmpty, kNBlankFields
// and kFieldText are not among them either.
const char* const kDefaultsButtonResets[] = {
    kSourcePath,   kDelimiter,     kQualifier,     kOutputPath,     kSaveSeparate,  kFilenameCombo,
    kCustomFilename, kFormFieldCombo, kPrintRangeRadio, kPrintRangeText, kPrintRecords, kPageRangeRadio,
    kPageRangeText, kPrintCombo,   kAutoMap,       kHighlight,      kFlattenOutput, kReadOnly,
    kRemoveNums,   kFormatDates,
};

const run::Key& DefaultsButtonValue(const std::string& key)
{
    // Overrides win: kReadOnly gives false here, though the key table's default for it is true.
    if (const run::Key* otherwise = DefaultsButtonOtherwise().Find(key))
        return *otherwise;
    // Precondition: key is in SettingsKeys, since the lookup's result is dereferenced without a
    // check.
    return *SettingsKeys().Find(key);
}

std::string FieldColumnKey(int index)
{
    // For example, FieldColumnKey(3) gives "key3"; the key table describes all such keys as
    // "key#".
    return "key" + std::to_string(index);
}

std::string FieldDateKey(int index)
{
    return "dateKey" + std::to_string(index);
}

char DelimiterChar(int index)
{
    // kComma and any index outside the list fall to the default, the comma.
    switch (index) {
    case kTab:
        return '\t';
    case kSemicolon:
        return ';';
    case kSpace:
        return ' ';
    default:
        return ',';
    }
}

char QualifierChar(int index)
{
    switch (index) {
    case kDoubleQuote:
        return '"';
    case kSingleQuote:
        return '\'';
    default:
        // 0 means no qualifier; ReadDataRecords passes it on as QChar::fromLatin1(0).
        return 0;
    }
}

} // namespace dataleaf
