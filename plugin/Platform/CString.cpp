/*
 * Implements CString over a CStringBuffer that owns the text and its length. Assignments and
 * appends pass the stored length to Copy and ConcatCopy, while searches and comparisons use the C
 * library on the zero-terminated text. Delete and Insert rebuild the string from a head and a
 * tail, then assign the result back.
 */
#include "Platform/CString.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

const char* const CString::m_pStrNull = "";

namespace {

// No caller passes a null text; one is read as "" rather than followed.
const char* Text(const char* text) { return text ? text : ""; }
int32_t TextLength(const char* text) { return static_cast<int32_t>(std::strlen(Text(text))); }

} // namespace

CString::CString(const char* text)
{
    mBuffer.Copy(Text(text), TextLength(text));
}

CString::operator const char*() const
{
    // A default-constructed string has no block yet, so the shared empty text stands in for its
    // null pointer.
    return GetLength() == 0 ? m_pStrNull : static_cast<const char*>(mBuffer);
}

char CString::GetAt(unsigned int i) const
{
    return i < static_cast<unsigned int>(GetLength()) ? static_cast<const char*>(mBuffer)[i] : 0;
}

CString& CString::operator=(const char* text)
{
    mBuffer.Copy(Text(text), TextLength(text));
    return *this;
}

CString& CString::operator=(const CString& other)
{
    if (this != &other)
        mBuffer.Copy(other, other.GetLength());
    return *this;
}

CString& CString::operator=(char ch)
{
    // The byte itself is copied. A ch of 0 therefore gives length 1, while searches and
    // comparisons, which stop at the first zero byte, read it as empty.
    mBuffer.Copy(&ch, 1);
    return *this;
}

void CString::Empty()
{
    // GetBuffer(0) keeps any existing block, since each has at least one byte, or else makes a
    // one-byte block. ReleaseBuffer(0) then writes the terminator at byte 0 and sets the length to
    // 0.
    mBuffer.GetBuffer(0);
    mBuffer.ReleaseBuffer(0);
}

CString& CString::operator+=(const char* text)
{
    mBuffer.ConcatCopy(Text(text), TextLength(text));
    return *this;
}

CString& CString::operator+=(const CString& other)
{
    mBuffer.ConcatCopy(other, other.GetLength());
    return *this;
}

int CString::Find(const char* pattern) const
{
    const char* text = *this;
    const char* hit = std::strstr(text, Text(pattern));
    return hit ? static_cast<int>(hit - text) : -1;
}

int CString::Find(const CString& sub, int start) const
{
    if (start <= 0)
        return Find(static_cast<const char*>(sub));
    // Only the last GetLength() - start bytes are searched, and the hit is moved back by start.
    // For example, "abcabc" with "c" from 3 searches "abc", finds 2 and returns 5.
    const int found = Right(GetLength() - start).Find(static_cast<const char*>(sub));
    return found < 0 ? -1 : found + start;
}

int CString::Find(char ch, int start) const
{
    CString single;
    single = ch;
    return Find(single, start);
}

int CString::ReverseFind(char ch) const
{
    const char* text = *this;
    for (int i = GetLength() - 1; i >= 0; --i)
        if (text[i] == ch)
            return i;
    return -1;
}

CString CString::Mid(int first, int count) const
{
    CString piece;
    // The sum is widened to 64 bits so first + count cannot overflow. With length 5, Mid(2, 3)
    // gives bytes 2 to 4 and Mid(2, 4) gives "".
    if (first < 0 || count < 0 || static_cast<int64_t>(first) + count > GetLength())
        return piece;
    piece.mBuffer.Copy(static_cast<const char*>(*this) + first, count);
    return piece;
}

CString CString::Left(int n) const
{
    if (n < 0)
        return CString();
    if (n >= GetLength())
        return *this;
    CString piece;
    piece.mBuffer.Copy(*this, n);
    return piece;
}

CString CString::Right(int n) const
{
    CString piece;
    if (n > 0 && n < GetLength())
        piece.mBuffer.Copy(static_cast<const char*>(*this) + GetLength() - n, n);
    return piece;
}

long CString::Delete(long pos, long count)
{
    if (pos < 0 || count < 0)
        return GetLength();
    const long length = GetLength();
    // Keeps the first pos bytes (all of them when pos is at or past the end) and whatever follows
    // pos + count. For example, "abcdef" with pos 1 and count 2 gives "a" + "def" = "adef".
    CString head = pos < length ? Left(static_cast<int>(pos)) : *this;
    CString tail;
    if (pos + count < length)
        tail = Right(static_cast<int>(length - pos - count));
    head += tail;
    *this = head;
    return GetLength();
}

long CString::Insert(int pos, const char* text)
{
    if (pos < 0)
        return GetLength();
    const int length = GetLength();
    CString head = pos < length ? Left(pos) : *this;
    CString tail;
    // The tail is copied directly because Right returns "" when n equals the length, which pos 0
    // would ask for. For example, "abc" with pos 1 and "X" gives "a" + "X" + "bc".
    if (pos < length)
        tail.mBuffer.Copy(static_cast<const char*>(*this) + pos, length - pos);
    head += text;
    head += tail;
    *this = head;
    return GetLength();
}

void CString::TrimLeft()
{
    const char* text = *this;
    int32_t skip = 0;
    while (skip < GetLength() && text[skip] == ' ')
        ++skip;
    if (skip > 0)
        mBuffer.Copy(text + skip, GetLength() - skip);
}

void CString::TrimRight()
{
    const char* text = *this;
    int32_t keep = GetLength();
    while (keep > 0 && text[keep - 1] == ' ')
        --keep;
    if (keep < GetLength())
        mBuffer.ReleaseBuffer(keep);
}

void CString::MakeUpper()
{
    char* text = mBuffer;
    for (int32_t i = 0; i < GetLength(); ++i)
        text[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
}

void CString::MakeLower()
{
    char* text = mBuffer;
    for (int32_t i = 0; i < GetLength(); ++i)
        text[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
}

int CString::Compare(const char* s) const
{
    return std::strcmp(*this, Text(s));
}

int CString::CompareNoCase(const char* s) const
{
    CString mine(*this);
    CString theirs(s);
    mine.MakeLower();
    theirs.MakeLower();
    return std::strcmp(mine, theirs);
}

void CString::Format(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    FormatV(format, arguments);
    va_end(arguments);
}

void CString::FormatV(const char* format, va_list arguments)
{
    // Formatted into a separate buffer first: the arguments may include this
    // string's own text, and no output is ever cut short.
    va_list measuring;
    va_copy(measuring, arguments);
    // A null buffer of size 0 only counts the bytes. The list is copied first because this pass
    // consumes it.
    const int needed = std::vsnprintf(nullptr, 0, format, measuring);
    va_end(measuring);
    if (needed < 0) {
        Empty();
        return;
    }
    std::vector<char> output(static_cast<size_t>(needed) + 1);
    std::vsnprintf(output.data(), output.size(), format, arguments);
    // A block of at least 513 bytes, as every formatted string has had.
    mBuffer.GetBuffer(needed > 512 ? needed : 512);
    // That block is larger than needed, so Copy writes into it without allocating again.
    mBuffer.Copy(output.data(), needed);
}

CString operator+(const char* a, const CString& b)
{
    CString result(a);
    result += b;
    return result;
}

bool operator==(const CString& a, const char* b) { return a.Compare(b) == 0; }
bool operator!=(const CString& a, const char* b) { return a.Compare(b) != 0; }
bool operator==(const CString& a, const CString& b) { return a.Compare(b) == 0; }
