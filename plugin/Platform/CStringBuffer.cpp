#include "Platform/CStringBuffer.h"

#include <algorithm>
#include <cstring>
#include <memory>

CStringBuffer::CStringBuffer(const CStringBuffer& other)
{
    Init();
    if (other.mText)
        Copy(other.mText, other.mLength);
}

CStringBuffer& CStringBuffer::operator=(const CStringBuffer& other)
{
    if (this != &other)
        Copy(other.mText ? other.mText : "", other.mText ? other.mLength : 0);
    return *this;
}

void CStringBuffer::Init()
{
    mText = nullptr;
    mCapacity = 0;
    mLength = 0;
}

char* CStringBuffer::Alloc(int32_t n)
{
    mText = new char[static_cast<size_t>(n) + 1];
    mCapacity = n + 1;
    return mText;
}

void CStringBuffer::Release()
{
    delete[] mText;
    Init();
}

char* CStringBuffer::GetBuffer(int32_t n)
{
    if (n < 0)
        n = 0;
    if (static_cast<int64_t>(mCapacity) < static_cast<int64_t>(n) + 1) {
        Release();
        Alloc(n);
        mText[0] = 0;
    }
    return mText;
}

void CStringBuffer::ReleaseBuffer(int32_t n)
{
    if (!mText)
        return;
    if (n == -1) {
        mText[mCapacity - 1] = 0;
        mLength = static_cast<int32_t>(std::strlen(mText));
    } else if (n >= 0 && n < mCapacity) {
        mText[n] = 0;
        mLength = n;
    }
}

void CStringBuffer::Copy(const char* src, int32_t n)
{
    if (n < 0)
        n = 0;
    if (static_cast<int64_t>(mCapacity) >= static_cast<int64_t>(n) + 1) {
        // The source may be a piece of this very block.
        std::memmove(mText, src, static_cast<size_t>(n));
    } else {
        // A source inside the old block stays readable until the copy is made.
        std::unique_ptr<char[]> fresh(new char[static_cast<size_t>(n) + 1]);
        std::memcpy(fresh.get(), src, static_cast<size_t>(n));
        delete[] mText;
        mText = fresh.release();
        mCapacity = n + 1;
    }
    mText[n] = 0;
    mLength = n;
}

void CStringBuffer::ConcatCopy(const char* src, int32_t n)
{
    if (n <= 0)
        return;
    const int64_t newLength = static_cast<int64_t>(mLength) + n;
    if (newLength > INT32_MAX - 1)
        throw std::bad_alloc();
    if (mCapacity < newLength + 1) {
        // The old block is freed only after the appended bytes are copied,
        // so a string appended to itself reads its own text intact.
        // The block at least doubles, so that a string built by many
        // appends is copied a bounded number of times per byte.
        const int64_t capacity = std::min<int64_t>(INT32_MAX, std::max<int64_t>(newLength + 1, 2 * int64_t(mCapacity)));
        std::unique_ptr<char[]> fresh(new char[static_cast<size_t>(capacity)]);
        if (mText)
            std::memcpy(fresh.get(), mText, static_cast<size_t>(mLength));
        std::memcpy(fresh.get() + mLength, src, static_cast<size_t>(n));
        delete[] mText;
        mText = fresh.release();
        mCapacity = static_cast<int32_t>(capacity);
    } else {
        std::memmove(mText + mLength, src, static_cast<size_t>(n));
    }
    mLength = static_cast<int32_t>(newLength);
    mText[mLength] = 0;
}
