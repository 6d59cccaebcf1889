// Conversions between 8-bit texts in the host's encoding (UTF-8) and the
// host's text objects and PDF text strings.
#pragma once

#include "MAC/CString.h"
#include "host/text.h"

// A new host text object, owned by the caller, holding s.
host::ASText PIASTextFromString(const char* s);
// The text of t in the host encoding; an empty string when t is null.
CString PIStringFromASText(const host::ASText* t);
// Translates size bytes of a PDF string object's text into the host
// encoding. At most size bytes come out, cut on a character boundary.
void ConvertToHostEncoding(const char* data, int size, CString& out);
