// A reader of tab-separated text files, read a byte at a time with three
// characters of look-ahead: the merge's control files. It folds CR LF into
// one line end, cuts fields at tabs and line ends into buffers of a fixed
// size, and knows nothing of what the fields mean.
//
// Each reader (HLXFileInfoStruct) keeps its own look-ahead, so files can be
// read side by side. The caller opens the file for reading before starting
// and closes it after.
#pragma once

#include <cstdint>
#include <cstdio>

// A character: a byte of the file sign-extended (128 to 255 arrive as -128
// to -1), or the end marker, which no byte equals.
constexpr int16_t kHLXEndOfFile = 512;

namespace run {
class Job;
}

struct HLXFileInfoStruct {
    std::FILE* fileRef = nullptr;
    // 0 while the file can be read; 1 once its end or a read error was met.
    int16_t endFlag = 0;
    // The look-ahead: the current character and the two after it.
    int16_t currentChar = kHLXEndOfFile;
    int16_t nextChar = kHLXEndOfFile;
    int16_t followingChar = kHLXEndOfFile;
    // Who hears of a read error: the merge's job; without one, the host's
    // note alert.
    run::Job* job = nullptr;
};

// Line ends are CR and LF, the separator is TAB; the tests look at the low
// byte, so the end marker is neither.
bool CharIsEOL(int16_t c);
bool CharIsTab(int16_t c);
bool HLXCharIsEOF(int16_t c);

int16_t HLXGetCurrentChar(const HLXFileInfoStruct* info);
int16_t HLXGetNextChar(const HLXFileInfoStruct* info);
int16_t HLXGetFollowingChar(const HLXFileInfoStruct* info);
bool CurrentCharIsEOL(const HLXFileInfoStruct* info);
bool CurrentCharIsTab(const HLXFileInfoStruct* info);
bool CurrentCharIsEOF(const HLXFileInfoStruct* info);
bool CurrentCharIsEOFOrEOL(const HLXFileInfoStruct* info);
bool CurrentCharIsEOFOrEOLOrTab(const HLXFileInfoStruct* info);

// Clears the end flag, keeps the file and reads its first three characters.
void HLXStartUsingMacFile(std::FILE* fileRef, HLXFileInfoStruct* info);
void FillReadBuffers(HLXFileInfoStruct* info);
// The next byte, or the end marker at the end of the file or after a read
// error (which is reported once in a note).
int16_t HLXReadNextCharFromFile(HLXFileInfoStruct* info);
// Consumes the current character and answers it; CR followed by LF is
// consumed as one.
int16_t HLXPopCurrentChar(HLXFileInfoStruct* info);
// Consumes up to the next line end (which stays current) or the end of the
// file; answers 1.
int SkipToEOL(HLXFileInfoStruct* info);
// Reads one field into `buffer` of `bufferSize` bytes: at most
// bufferSize - 2 characters are kept, the rest of the field is consumed and
// dropped (`cut`, when given, says whether that happened). A tab after the
// field is consumed, a line end is not. False, the buffer untouched, at the
// end of the file or without a buffer.
uint16_t HLXReadOneField(HLXFileInfoStruct* info, char* buffer, int32_t bufferSize, bool* cut = nullptr);
// The file offset of the current character; 0 (after a note) when the
// position cannot be had.
int32_t HLXGetFilePosition(HLXFileInfoStruct* info);
