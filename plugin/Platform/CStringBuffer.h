// The heap block behind a CString: exactly the size last asked for, owned,
// never shared.
#pragma once

#include <cstdint>

class CStringBuffer {
public:
    CStringBuffer() { Init(); }
    CStringBuffer(const CStringBuffer& other);
    CStringBuffer& operator=(const CStringBuffer& other);
    ~CStringBuffer() { Release(); }

    void Init();
    // A new block of n + 1 bytes (the old one, if any, is not freed here).
    char* Alloc(int32_t n);
    void Release();

    // At least n + 1 bytes for direct writing. A smaller block is replaced
    // by a fresh one of exactly n + 1 bytes: the old text is gone.
    char* GetBuffer(int32_t n);
    // n = -1: the length is measured up to the first zero byte; n from 0:
    // byte n becomes the terminator when it lies inside the block.
    void ReleaseBuffer(int32_t n);

    // Replaces the text with n bytes of src, which may lie in this block.
    void Copy(const char* src, int32_t n);
    // Appends n bytes of src, which may lie in this block.
    void ConcatCopy(const char* src, int32_t n);

    int32_t GetLength() const { return mLength; }
    int32_t GetCapacity() const { return mCapacity; }
    operator char*() { return mText; }
    operator const char*() const { return mText; }

private:
    char* mText;
    int32_t mCapacity;
    int32_t mLength;
};
