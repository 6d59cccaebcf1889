#include "DataleafParams.h"

namespace dataleaf {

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
