#include "DataleafParams.h"

#include "host/cabinet.h"

namespace dataleaf {
namespace {

enum class Kind { Integer, Boolean, String };

struct KeyKind {
    const char* key;
    Kind kind;
};

// clang-format off
const KeyKind kKeyKinds[] = {
    {kSourcePath, Kind::String},       {kDelimiter, Kind::Integer},       {kQualifier, Kind::Integer},
    {kOutputPath, Kind::String},       {kSaveSeparate, Kind::Boolean},    {kFilenameCombo, Kind::Integer},
    {kCustomFilename, Kind::String},   {kFormFieldCombo, Kind::Integer},  {kFormFieldName, Kind::String},
    {kPrintRangeRadio, Kind::Boolean}, {kPrintRangeText, Kind::String},   {kPrintRecords, Kind::String},
    {kPageRangeRadio, Kind::Boolean},  {kPageRangeText, Kind::String},    {kPrintCombo, Kind::Integer},
    {kAutoMap, Kind::Boolean},         {kHighlight, Kind::Boolean},       {kFlattenOutput, Kind::Boolean},
    {kReadOnly, Kind::Boolean},        {kRemoveNums, Kind::Boolean},      {kHideEmpty, Kind::Boolean},
    {kFormatDates, Kind::Boolean},     {kDatesInCombo, Kind::Integer},    {kDatesOutCombo, Kind::Integer},
    {kNofFormFields, Kind::Integer},   {kNBlankFields, Kind::Boolean},    {kFieldText, Kind::String},
    {kHighlightColorIndex, Kind::Integer}, {kHighlightColor, Kind::Integer},
    {"key#", Kind::Integer},           {"dateKey#", Kind::Boolean},
};
// clang-format on

} // namespace

void PutKeyKinds(host::ASCab& keys)
{
    for (const KeyKind& entry : kKeyKinds)
        switch (entry.kind) {
        case Kind::Integer:
            keys.putInteger(entry.key, 0);
            break;
        case Kind::Boolean:
            keys.putBoolean(entry.key, false);
            break;
        case Kind::String:
            keys.putString(entry.key, "");
            break;
        }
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
