/*
 * Reads a tab-separated text file byte by byte through a three-character look-ahead held in
 * file-scope variables, so one file is read at a time. HLXStartUsingMacFile must run first to bind
 * the stream and fill the look-ahead. HLXPopCurrentChar shifts the look-ahead by one, and the
 * field, line and position helpers build on that shift. Read failures are told through
 * MergeReports, not returned.
 */
#include "SM/Merge/HLXSpreadsheet.h"

#include <cerrno>

#include "Platform/CString.h"
#include "SM/Merge/MergeMessages.h"
#include "SM/Merge/MergeReports.h"

namespace {

int16_t currentChar = kHLXEndOfFile;
int16_t nextChar = kHLXEndOfFile;
int16_t followingChar = kHLXEndOfFile;

constexpr int16_t kCR = 13;
constexpr int16_t kLF = 10;
constexpr int16_t kTab = 9;

// Bytes are stored sign-extended, so the character tests compare the low byte only.
int16_t LowByte(int16_t c) { return static_cast<int16_t>(c & 0xFF); }

} // namespace

bool CharIsEOL(int16_t c) { return LowByte(c) == kCR || LowByte(c) == kLF; }
bool CharIsTab(int16_t c) { return LowByte(c) == kTab; }
bool HLXCharIsEOF(int16_t c) { return c == kHLXEndOfFile; }

int16_t HLXGetCurrentChar() { return currentChar; }
int16_t HLXGetNextChar() { return nextChar; }
int16_t HLXGetFollowingChar() { return followingChar; }
bool CurrentCharIsEOL() { return CharIsEOL(currentChar); }
bool CurrentCharIsTab() { return CharIsTab(currentChar); }
bool CurrentCharIsEOF() { return HLXCharIsEOF(currentChar); }
bool CurrentCharIsEOFOrEOL() { return CurrentCharIsEOF() || CurrentCharIsEOL(); }
bool CurrentCharIsEOFOrEOLOrTab() { return CurrentCharIsEOFOrEOL() || CurrentCharIsTab(); }

void HLXStartUsingMacFile(std::FILE* fileRef, HLXFileInfoStruct* info)
{
    info->endFlag = 0;
    info->fileRef = fileRef;
    FillReadBuffers(info);
}

void FillReadBuffers(HLXFileInfoStruct* info)
{
    currentChar = HLXReadNextCharFromFile(info);
    nextChar = HLXReadNextCharFromFile(info);
    followingChar = HLXReadNextCharFromFile(info);
}

int16_t HLXReadNextCharFromFile(HLXFileInfoStruct* info)
{
    // Once endFlag is set, fgetc is never called again.
    if (info->endFlag || !info->fileRef) {
        info->endFlag = 1;
        return kHLXEndOfFile;
    }
    // stdio buffers the file: a byte costs no system call.
    const int byte = std::fgetc(info->fileRef);
    if (byte != EOF)
        return static_cast<int16_t>(static_cast<signed char>(byte));
    info->endFlag = 1;
    if (std::ferror(info->fileRef)) {
        CString message;
        message.Format(MergeMessages::kReadError, errno);
        MergeReports::Note(static_cast<const char*>(message));
    }
    return kHLXEndOfFile;
}

int16_t HLXPopCurrentChar(HLXFileInfoStruct* info)
{
    const int16_t popped = currentChar;
    currentChar = nextChar;
    nextChar = followingChar;
    followingChar = HLXReadNextCharFromFile(info);
    // A CR followed by an LF is taken as one line end: the LF is popped too and the CR is
    // answered.
    if (popped == kCR && currentChar == kLF)
        HLXPopCurrentChar(info);
    return popped;
}

int SkipToEOL(HLXFileInfoStruct* info)
{
    while (!CurrentCharIsEOFOrEOL())
        HLXPopCurrentChar(info);
    return 1;
}

uint16_t HLXReadOneField(HLXFileInfoStruct* info, char* buffer, int32_t bufferSize, bool* cut)
{
    if (cut)
        *cut = false;
    if (CurrentCharIsEOF() || bufferSize <= 0 || !buffer)
        return false;
    int32_t stored = 0;
    while (!CurrentCharIsEOFOrEOLOrTab()) {
        const int16_t c = HLXPopCurrentChar(info);
        // Only bufferSize - 2 bytes are kept. The rest of the field is still consumed and sets
        // *cut, so the next read starts at the next field.
        if (stored < bufferSize - 2)
            buffer[stored++] = static_cast<char>(c);
        else if (cut)
            *cut = true;
    }
    // A tab that ends the field is consumed; an end of line stays current.
    if (CurrentCharIsTab())
        HLXPopCurrentChar(info);
    buffer[stored] = '\0';
    return true;
}

int32_t HLXGetFilePosition(HLXFileInfoStruct* info)
{
    const long mark = info->fileRef ? std::ftell(info->fileRef) : -1;
    if (mark < 0) {
        MergeReports::Note(MergeMessages::kPositionError);
        return 0;
    }
    // ftell stands three bytes past the current character because of the look-ahead, but a slot
    // holding kHLXEndOfFile read nothing. With a 2-byte file just opened, ftell is 2 and one slot
    // is end of file, so the position is 2 - 3 + 1 = 0.
    long position = mark - 3;
    for (int16_t c : {nextChar, followingChar, currentChar})
        if (HLXCharIsEOF(c))
            ++position;
    return position < 0 ? 0 : static_cast<int32_t>(position);
}
