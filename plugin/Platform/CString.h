// The 8-bit string of every module: one owned heap block, deep copies, no
// reference counting. Positions are byte indexes. Copying uses the stored
// length; searching and comparing read the text up to its first zero byte.
#pragma once

#include <cstdarg>
#include <cstdint>

#include "Platform/CStringBuffer.h"

class CString {
public:
    // What an empty string hands out as its text; never written.
    static const char* const m_pStrNull;

    CString() = default;
    CString(const char* text);
    CString(const CString& other) = default;
    virtual ~CString() = default;

    int32_t GetLength() const { return mBuffer.GetLength(); }
    bool IsEmpty() const { return GetLength() == 0; }
    // Never null: the shared empty text when the length is 0.
    operator const char*() const;
    // The byte at i, or 0 when i is not below the length.
    char GetAt(unsigned int i) const;

    CString& operator=(const char* text);
    CString& operator=(const CString& other);
    // A one-byte string, also for the byte 0.
    CString& operator=(char ch);
    void Empty();
    CString& operator+=(const char* text);
    CString& operator+=(const CString& other);

    int Find(const char* pattern) const;
    // A start above 0 searches the rest of the string; the answer is an
    // index into the whole string.
    int Find(const CString& sub, int start) const;
    int Find(char ch, int start) const;
    int ReverseFind(char ch) const;

    // The count bytes from first, or "" when they reach past the end.
    CString Mid(int first, int count) const;
    // The first n bytes, or the whole string when n is not below the length.
    CString Left(int n) const;
    // The last n bytes when 0 < n < length, otherwise "" (also for n = length).
    CString Right(int n) const;

    long Delete(long pos, long count);
    long Insert(int pos, const char* text);
    // Only the space byte 0x20 is trimmed.
    void TrimLeft();
    void TrimRight();
    void MakeUpper();
    void MakeLower();

    // strcmp results: the sign matters, the size is the library's.
    int Compare(const char* s) const;
    int CompareNoCase(const char* s) const;

    // printf-style; the result is complete whatever its length.
    void Format(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void FormatV(const char* format, va_list arguments);

    char* GetBuffer(int n) { return mBuffer.GetBuffer(n); }
    void ReleaseBuffer(int n) { mBuffer.ReleaseBuffer(n); }

private:
    CStringBuffer mBuffer;
};

// A new string every call: two results in one expression are two strings.
CString operator+(const char* a, const CString& b);
bool operator==(const CString& a, const char* b);
bool operator!=(const CString& a, const char* b);
bool operator==(const CString& a, const CString& b);
