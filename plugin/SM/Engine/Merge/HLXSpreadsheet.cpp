/*
 * Reads a tab-separated text file through a window of three characters: the current one and two
 * ahead. HLXStartUsingMacFile must run first, since it resets the end flag and fills the window.
 * Each pop shifts the window, reads one more byte, and folds CR LF into one end of line. Fields
 * are read up to a tab, an end of line or the end of the file. The file position is ftell minus
 * the bytes still held in the window.
 */
#include "SM/Engine/Merge/HLXSpreadsheet.h"

#include <cerrno>

#include "Libraries/Corvale/Run/Job.h"
#include "Platform/CString.h"
#include "SM/Engine/Merge/MergeMessages.h"
#include "SM/Engine/Merge/MergeReports.h"

namespace {

void Tell(const HLXFileInfoStruct* info, const std::string& message)
{
    // Messages go to the job when there is one, and otherwise to the general note.
    if (info->job)
        info->job->Note(message);
    else
        MergeReports::Note(message);
}

constexpr int16_t kCR = 13;
constexpr int16_t kLF = 10;
constexpr int16_t kTab = 9;

// Line and tab tests look only at the low byte, so any value whose low byte is 13 counts as CR.
int16_t LowByte(int16_t c) { return static_cast<int16_t>(c & 0xFF); }

} // namespace

bool CharIsEOL(int16_t c) { return LowByte(c) == kCR || LowByte(c) == kLF; }
bool CharIsTab(int16_t c) { return LowByte(c) == kTab; }
// The end marker is compared whole, not by its low byte.
bool HLXCharIsEOF(int16_t c) { return c == kHLXEndOfFile; }

int16_t HLXGetCurrentChar(const HLXFileInfoStruct* info) { return info->currentChar; }
int16_t HLXGetNextChar(const HLXFileInfoStruct* info) { return info->nextChar; }
int16_t HLXGetFollowingChar(const HLXFileInfoStruct* info) { return info->followingChar; }
bool CurrentCharIsEOL(const HLXFileInfoStruct* info) { return CharIsEOL(info->currentChar); }
bool CurrentCharIsTab(const HLXFileInfoStruct* info) { return CharIsTab(info->currentChar); }
bool CurrentCharIsEOF(const HLXFileInfoStruct* info) { return HLXCharIsEOF(info->currentChar); }
bool CurrentCharIsEOFOrEOL(const HLXFileInfoStruct* info) { return CurrentCharIsEOF(info) || CurrentCharIsEOL(info); }
bool CurrentCharIsEOFOrEOLOrTab(const HLXFileInfoStruct* info)
{
    return CurrentCharIsEOFOrEOL(info) || CurrentCharIsTab(info);
}

void HLXStartUsingMacFile(std::FILE* fileRef, HLXFileInfoStruct* info)
{
    info->endFlag = 0;
    info->fileRef = fileRef;
    FillReadBuffers(info);
}

void FillReadBuffers(HLXFileInfoStruct* info)
{
    // The window is filled in order: current, then next, then following.
    info->currentChar = HLXReadNextCharFromFile(info);
    info->nextChar = HLXReadNextCharFromFile(info);
    info->followingChar = HLXReadNextCharFromFile(info);
}

int16_t HLXReadNextCharFromFile(HLXFileInfoStruct* info)
{
    // A missing file counts as ended. Once ended, every read returns the end marker without
    // touching the file.
    if (info->endFlag || !info->fileRef) {
        info->endFlag = 1;
        return kHLXEndOfFile;
    }
    // stdio buffers the file: a byte costs no system call.
    const int byte = std::fgetc(info->fileRef);
    if (byte != EOF)
        return static_cast<int16_t>(static_cast<signed char>(byte));
    info->endFlag = 1;
    // Only a read error is told, with errno. A plain end of file is not.
    if (std::ferror(info->fileRef)) {
        CString message;
        message.Format(MergeMessages::kReadError, errno);
        Tell(info, static_cast<const char*>(message));
    }
    return kHLXEndOfFile;
}

int16_t HLXPopCurrentChar(HLXFileInfoStruct* info)
{
    const int16_t popped = info->currentChar;
    info->currentChar = info->nextChar;
    info->nextChar = info->followingChar;
    info->followingChar = HLXReadNextCharFromFile(info);
    // In "a\r\nb", popping the CR also pops the LF, so the current character becomes 'b' and the
    // caller sees one CR.
    if (popped == kCR && info->currentChar == kLF)
        HLXPopCurrentChar(info);
    return popped;
}

int SkipToEOL(HLXFileInfoStruct* info)
{
    // Stops at the end of line without consuming it, so the caller still sees it.
    while (!CurrentCharIsEOFOrEOL(info))
        HLXPopCurrentChar(info);
    return 1;
}

uint16_t HLXReadOneField(HLXFileInfoStruct* info, char* buffer, int32_t bufferSize, bool* cut)
{
    if (cut)
        *cut = false;
    // At an end of line the field is still read, as an empty string, and the end of line is left
    // in place.
    if (CurrentCharIsEOF(info) || bufferSize <= 0 || !buffer)
        return false;
    int32_t stored = 0;
    while (!CurrentCharIsEOFOrEOLOrTab(info)) {
        const int16_t c = HLXPopCurrentChar(info);
        // Keeps at most bufferSize - 2 characters. With a size of 8, six are kept and the rest are
        // read, dropped and flagged in `cut`.
        if (stored < bufferSize - 2)
            buffer[stored++] = static_cast<char>(c);
        else if (cut)
            *cut = true;
    }
    // One tab after the field is consumed, so the next call starts on the next field. An end of
    // line stays.
    if (CurrentCharIsTab(info))
        HLXPopCurrentChar(info);
    buffer[stored] = '\0';
    return true;
}

int32_t HLXGetFilePosition(HLXFileInfoStruct* info)
{
    // ftell is past the three characters already read into the window.
    const long mark = info->fileRef ? std::ftell(info->fileRef) : -1;
    if (mark < 0) {
        Tell(info, MergeMessages::kPositionError);
        return 0;
    }
    // Subtracts the window, then adds one for each slot holding the end marker, since that slot
    // read no byte. For a 5-byte file with the last byte current: 5 - 3 + 2 = 4.
    long position = mark - 3;
    for (int16_t c : {info->nextChar, info->followingChar, info->currentChar})
        if (HLXCharIsEOF(c))
            ++position;
    // An empty file gives 0 - 3 + 3 = 0. The clamp also keeps any negative result at 0.
    return position < 0 ? 0 : static_cast<int32_t>(position);
}
