// Small helpers of the split: a bounded copy, copies between the Cos
// dictionaries of two documents, tests on Cos objects, file-name cleaning
// and the ".pdf" extension.
//
// The Cos helpers never pass a host error on: a copy stops where it failed,
// a test answers false.
#pragma once

#include <string>

#include "host/cos.h"
#include "host/files.h"

class USMUtils {
public:
    // Copies at most `limit` bytes of `source` and terminates; a limit of 0
    // or less gives the empty text. `destination` holds limit + 1 bytes.
    static void strcpylimited(char* destination, const char* source, int limit);

    // Puts a copy of the source's entry `key` (with every object it refers
    // to, in the destination's document) into the destination, replacing
    // what was there. A key the source lacks copies the null object, which
    // removes the destination's entry.
    static void CopySubDictToDict(const char* key, const host::CosObj& source, const host::CosObj& destination);
    // Copies every entry of the source whose key is a name; a failing entry
    // stops the copy, entries copied before it stay.
    static void CopyDictContentsIntoDict(const host::CosObj& source, const host::CosObj& destination);

    static bool CosObjIsThisType(const host::CosObj& object, host::CosType type);
    // A name whose text equals `text` byte for byte.
    static bool CosNameEqualCharStr(const host::CosObj& object, const char* text);

    // Replaces by '_' every byte a file name cannot hold: * ? " < > | tab
    // and control bytes, '.' with `fullStop`, ':' '\' '/' with `separator`.
    // Answers the number of bytes looked at (the length).
    static int FilterIllegalCharactersFromThisFileName(std::string& text, bool fullStop, bool separator);
    // Removes a final ".pdf" in any letter case; `extension` (when given)
    // receives it as it was, or the empty text.
    static bool TrimDotPDFExtensionFromString(std::string& text, std::string* extension = nullptr);

    // The position of `pattern` in `text` without regard to letter case, or
    // null.
    static const char* stristr(const char* text, const char* pattern);
    // The file name contains ".pdf" in any letter case.
    static bool IsPDFFile(const host::ASPathName& path);
};
