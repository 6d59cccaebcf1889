// A from-to pair of 1-based page numbers; it may run backwards (to < from).
#pragma once

#include "Platform/CString.h"

class CInterval {
public:
    CInterval() = default;
    // The error text stays empty whatever the numbers are.
    CInterval(int from, int to);

    // Checks that both pages are at least 1; no check of order or page count.
    bool SetInterval(int from, int to);
    // Reads both texts as atoi does after trimming their spaces; a text that
    // does not start with a number other than 0 fails.
    bool SetInterval(const char* fromText, const char* toText);

    int GetFrom() const { return mFrom; }
    int GetTo() const { return mTo; }
    // The page count of a forward interval; 0 or negative backwards (5-3
    // gives -1).
    int GetNum() const { return mTo - mFrom + 1; }
    const char* GetError() const { return mError; }

private:
    CString mError;
    int mFrom = 0;
    int mTo = 0;
};
