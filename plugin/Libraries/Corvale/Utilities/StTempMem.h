#pragma once

// A temporary heap buffer owned for the length of a scope.
class StTempMem {
public:
    // Uninitialised bytes; throws the plug-in error -108 when the buffer
    // cannot be had.
    explicit StTempMem(long size);
    ~StTempMem();
    StTempMem(const StTempMem&) = delete;
    StTempMem& operator=(const StTempMem&) = delete;

    operator char*() const { return mBuffer; }

private:
    char* mBuffer;
};
