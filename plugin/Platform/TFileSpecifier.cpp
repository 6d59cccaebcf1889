/*
 * Fills the fixed path array: each constructor zero-terminates it before any Assign, and
 * whole-object assignment copies all MAX_PATH bytes.
 */
#include "Platform/TFileSpecifier.h"

#include <cstring>

#include "Libraries/Corvale/Acrobat/AssertionReport.h"

TFileSpecifier::TFileSpecifier()
{
    mPath[0] = 0;
}

TFileSpecifier::TFileSpecifier(const char* inPath)
{
    mPath[0] = 0;
    Assign(inPath);
}

TFileSpecifier::TFileSpecifier(char* inPath)
{
    mPath[0] = 0;
    Assign(inPath);
}

TFileSpecifier TFileSpecifier::operator=(const char* inPath)
{
    Assign(inPath);
    return *this;
}

TFileSpecifier TFileSpecifier::operator=(TFileSpecifier& other)
{
    if (this != &other)
        std::memcpy(mPath, other.mPath, sizeof mPath);
    return *this;
}

void TFileSpecifier::Assign(const char* inPath)
{
    // strnlen stops at MAX_PATH, so an over-long path is measured no further than the array size;
    // a null path reads as "".
    const size_t length = inPath ? ::strnlen(inPath, MAX_PATH) : 0;
    ORV_ASSERT_TEXT(length < MAX_PATH, "::strlen(inPath) < MAX_PATH");
    // The path may be a piece of this very array.
    std::memmove(mPath, inPath ? inPath : "", length);
    mPath[length] = 0;
}
