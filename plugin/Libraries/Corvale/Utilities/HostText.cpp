/*
 * Moves text between host::ASText, C strings and CString in the host's encoding; a null input
 * gives empty text.
 */
#include "Libraries/Corvale/Utilities/TextHelpers.h"

#include <vector>

host::ASText PIASTextFromString(const char* s)
{
    host::ASText text;
    text.setHostEncoded(s ? s : "");
    return text;
}

CString PIStringFromASText(const host::ASText* t)
{
    if (!t)
        return CString();
    return CString(t->hostEncoded().c_str());
}

void ConvertToHostEncoding(const char* data, int size, CString& out)
{
    if (!data || size <= 0) {
        out.Empty();
        return;
    }
    // One byte more than the translation may write, so the terminator fits.
    std::vector<char> work(static_cast<size_t>(size) + 1);
    const size_t written = host::convertToHostEncoding(data, static_cast<size_t>(size), work.data());
    // The terminator goes right after the bytes the translation wrote, so out ends where they end.
    work[written] = 0;
    out = work.data();
}
