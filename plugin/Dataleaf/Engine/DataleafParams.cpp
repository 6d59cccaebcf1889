#include "DataleafParams.h"

#include "host/cabinet.h"

namespace dataleaf {

const run::KeyTable& SettingsKeys()
{
    using run::Key;
    // clang-format off
    static const run::KeyTable table{
        Key::String(kSourcePath),        Key::Integer(kDelimiter, kComma),  Key::Integer(kQualifier, kNoQualifier),
        Key::String(kOutputPath),        Key::Boolean(kSaveSeparate, false), Key::Integer(kFilenameCombo),
        Key::String(kCustomFilename),    Key::Integer(kFormFieldCombo),     Key::String(kFormFieldName),
        Key::Boolean(kPrintRangeRadio),  Key::String(kPrintRangeText),      Key::String(kPrintRecords),
        Key::Boolean(kPageRangeRadio),   Key::String(kPageRangeText),       Key::Integer(kPrintCombo),
        Key::Boolean(kAutoMap, true),    Key::Boolean(kHighlight, false),   Key::Boolean(kFlattenOutput, true),
        Key::Boolean(kReadOnly, true),   Key::Boolean(kRemoveNums),         Key::Boolean(kHideEmpty),
        Key::Boolean(kFormatDates),      Key::Integer(kDatesInCombo),       Key::Integer(kDatesOutCombo),
        Key::Integer(kNofFormFields),    Key::Boolean(kNBlankFields, true), Key::String(kFieldText),
        Key::Integer(kHighlightColorIndex), Key::Integer(kHighlightColor),
        Key::Integer("key#"),            Key::Boolean("dateKey#"),
    };
    // clang-format on
    return table;
}

std::string FieldColumnKey(int index)
{
    return "key" + std::to_string(index);
}

std::string FieldDateKey(int index)
{
    return "dateKey" + std::to_string(index);
}

char DelimiterChar(int index)
{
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
        return 0;
    }
}

} // namespace dataleaf
