/*
 * Trims trailing carriage returns, line feeds and spaces from a text in place.
 */
#include "Libraries/Corvale/Utilities/TextHelpers.h"

#include <cstring>

void UStdlibExtras::StripReturns(char* text)
{
    size_t length = std::strlen(text);
    // For example, "ab \r\n" becomes "ab", and a text made only of such characters becomes empty.
    while (length > 0 && (text[length - 1] == '\r' || text[length - 1] == '\n' || text[length - 1] == ' '))
        text[--length] = '\0';
}
