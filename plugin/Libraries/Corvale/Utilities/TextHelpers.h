// Small 8-bit text helpers shared by the modules, and the conversions
// between 8-bit texts in the host's encoding (UTF-8) and the host's text
// objects and PDF text strings.
#pragma once

#include "Platform/CString.h"
#include "host/text.h"

// Byte-wise comparison after tolower on each byte; the lowered bytes compare
// as signed 8-bit values (bytes above 0x7F sort before ASCII). Answers -1, 0
// or 1.
int BMK_stricmp(const char* a, const char* b);
// Lower-cases s in place and answers it.
char* BMK_strlwr(char* s);
// A copy of s's text in one process-wide buffer, overwritten by the next
// call. The buffer grows to fit: no text is cut or written past its end.
char* ResStr(CString s);

// The number at the start of a text as the standard library's atoi reads it
// (leading white space, an optional sign, digits up to the first other
// character, 0 when there are none), held to the int range instead of
// overflowing.
int ReadLeadingInt(const char* text);

// Cuts carriage returns, line feeds and spaces off the end of `text`.
namespace UStdlibExtras {
void StripReturns(char* text);
} // namespace UStdlibExtras

// A new host text object, owned by the caller, holding s.
host::ASText PIASTextFromString(const char* s);
// The text of t in the host encoding; an empty string when t is null.
CString PIStringFromASText(const host::ASText* t);
// Translates size bytes of a PDF string object's text into the host
// encoding. At most size bytes come out, cut on a character boundary.
void ConvertToHostEncoding(const char* data, int size, CString& out);
