// A path held in a fixed array of MAX_PATH bytes, copied by value.
#pragma once

#ifndef MAX_PATH
#define MAX_PATH 1024
#endif

class TFileSpecifier {
public:
    TFileSpecifier();
    // Every way of filling the specifier refuses a path of MAX_PATH bytes or
    // more with the assertion "::strlen(inPath) < MAX_PATH": a path is never
    // cut short or written past the array.
    TFileSpecifier(const char* inPath);
    TFileSpecifier(char* inPath);
    TFileSpecifier(const TFileSpecifier& other) = default;

    TFileSpecifier operator=(const char* inPath);
    TFileSpecifier operator=(TFileSpecifier& other);

    // The array itself: callers that append in place keep below MAX_PATH.
    operator char*() { return mPath; }
    operator const char*() const { return mPath; }

private:
    void Assign(const char* inPath);

    char mPath[MAX_PATH];
};
