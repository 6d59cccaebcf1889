// The control-file reader: fields, line ends, cut fields, bytes kept as they
// are, the position, and a read error.
#include <cstdio>
#include <cstring>
#include <string>

#include "MergeTestSupport.h"
#include "SM/Engine/Merge/HLXSpreadsheet.h"

namespace {

using testsupport::AlertMessages;
using mergetest::MergeTest;

// A file in memory that is read through the reader.
class MemoryFile {
public:
    // mBytes is declared before mFile, so the copy exists before fmemopen is given its buffer, and
    // it lives as long as the stream does.
    explicit MemoryFile(const std::string& bytes) : mBytes(bytes)
    {
        mFile = fmemopen(mBytes.data(), mBytes.size(), "rb");
        // Binds the reader's state to this stream; every later call goes through mInfo.
        HLXStartUsingMacFile(mFile, &mInfo);
    }
    ~MemoryFile() { std::fclose(mFile); }
    HLXFileInfoStruct* Info() { return &mInfo; }
    // The next field, or "<none>" when the read answers false.
    std::string Field(int32_t size = 1024, bool* cut = nullptr)
    {
        // At least one byte, so a size of 0 still has a buffer; the 'X' fill would show only if
        // the reader wrote no terminator, since c_str ends at the first NUL.
        std::string buffer(static_cast<size_t>(size > 0 ? size : 1), 'X');
        if (!HLXReadOneField(&mInfo, buffer.data(), size, cut))
            return "<none>";
        return buffer.c_str();
    }

private:
    std::string mBytes;
    std::FILE* mFile;
    HLXFileInfoStruct mInfo;
};

class HLXSpreadsheetTest : public MergeTest {};

TEST_F(HLXSpreadsheetTest, FieldsEndAtTabsAndLineEnds)
{
    // A tab ends a field; after two fields, SkipToEOL passes "x" and stops on the line feed, which
    // stays current until popped.
    MemoryFile file("1-3\ta.pdf\tx\nnext");
    EXPECT_EQ(file.Field(), "1-3");
    EXPECT_EQ(file.Field(), "a.pdf");
    SkipToEOL(file.Info());
    EXPECT_EQ(HLXGetCurrentChar(file.Info()), 10) << "the line end stays current";
    HLXPopCurrentChar(file.Info());
    EXPECT_EQ(file.Field(), "next") << "a last line without a line end";
    EXPECT_EQ(file.Field(), "<none>");
    EXPECT_TRUE(CurrentCharIsEOF(file.Info()));
}

TEST_F(HLXSpreadsheetTest, TwoFilesReadSideBySideKeepTheirOwnPlace)
{
    // Each HLXFileInfoStruct keeps its own place, so interleaved reads do not disturb each other.
    MemoryFile first("a\tb\nc");
    MemoryFile second("x\ty");
    EXPECT_EQ(first.Field(), "a");
    EXPECT_EQ(second.Field(), "x");
    EXPECT_EQ(first.Field(), "b");
    EXPECT_EQ(HLXGetCurrentChar(first.Info()), 10);
    EXPECT_EQ(second.Field(), "y");
    EXPECT_TRUE(CurrentCharIsEOF(second.Info()));
    EXPECT_FALSE(CurrentCharIsEOF(first.Info()));
    HLXPopCurrentChar(first.Info());
    EXPECT_EQ(first.Field(), "c");
}

TEST_F(HLXSpreadsheetTest, CarriageReturnAndLineFeedAreOneLineEnd)
{
    // After "a" the CR is current, and popping it takes the following LF too, so the next field is
    // "b"; LF followed by CR counts as two line ends, with an empty field between them.
    MemoryFile file("a\r\nb\n\rc\rd");
    EXPECT_EQ(file.Field(), "a");
    EXPECT_EQ(HLXGetCurrentChar(file.Info()), 13);
    EXPECT_EQ(HLXPopCurrentChar(file.Info()), 13);
    EXPECT_EQ(file.Field(), "b") << "CR LF consumed at once";
    HLXPopCurrentChar(file.Info());
    EXPECT_EQ(file.Field(), "") << "LF CR is two line ends";
    HLXPopCurrentChar(file.Info());
    EXPECT_EQ(file.Field(), "c");
    HLXPopCurrentChar(file.Info());
    EXPECT_EQ(file.Field(), "d");
}

TEST_F(HLXSpreadsheetTest, LongFieldsAreCutNotSplitAndBytesStayAsTheyAre)
{
    MemoryFile file(std::string(400, 'p') + "\tafter\tcaf\xE9\t\t");
    bool cut = false;
    // With size 300, the 400-byte field comes back as its first 298 bytes with cut set; the rest
    // is skipped, so the next field is "after" and not the remainder.
    const std::string first = file.Field(300, &cut);
    EXPECT_EQ(first, std::string(298, 'p'));
    EXPECT_TRUE(cut);
    EXPECT_EQ(file.Field(300, &cut), "after");
    EXPECT_FALSE(cut);
    // The byte 0xE9 comes back unchanged.
    EXPECT_EQ(file.Field(), "caf\xE9");
    EXPECT_EQ(file.Field(), "") << "two tabs in a row make an empty field";
    EXPECT_EQ(file.Field(), "<none>");
    EXPECT_EQ(file.Field(0), "<none>");
}

TEST_F(HLXSpreadsheetTest, ThePositionIsTheCurrentCharactersOffset)
{
    MemoryFile file("ab\tcd");
    // The position is the offset of the current character: 3 after "ab" and its tab is the 'c',
    // and 5 after "cd" is the end of the five bytes.
    EXPECT_EQ(HLXGetFilePosition(file.Info()), 0);
    file.Field();
    EXPECT_EQ(HLXGetFilePosition(file.Info()), 3);
    file.Field();
    EXPECT_EQ(HLXGetFilePosition(file.Info()), 5) << "end markers were not read from the file";
}

TEST_F(HLXSpreadsheetTest, AReadErrorIsReportedOnceAndEndsTheFile)
{
    // A stream whose reads fail after six bytes.
    struct Source {
        size_t given = 0;
    } source;
    cookie_io_functions_t functions{};
    functions.read = [](void* cookie, char* buffer, size_t size) -> ssize_t {
        auto* from = static_cast<Source*>(cookie);
        if (from->given >= 6) {
            errno = EIO;
            return -1;
        }
        const size_t count = std::min<size_t>(size, 6 - from->given);
        std::memset(buffer, 'z', count);
        from->given += count;
        return static_cast<ssize_t>(count);
    };
    std::FILE* stream = fopencookie(&source, "rb", functions);
    // Unbuffered, so each read the reader makes reaches the cookie function directly.
    setvbuf(stream, nullptr, _IONBF, 0);
    HLXFileInfoStruct info;
    HLXStartUsingMacFile(stream, &info);
    std::string buffer(1024, '\0');
    // The six bytes read before the failure still make a field.
    ASSERT_TRUE(HLXReadOneField(&info, buffer.data(), 1024));
    EXPECT_EQ(std::string(buffer.c_str()), "zzzzzz");
    EXPECT_TRUE(CurrentCharIsEOF(&info));
    // The failure ends the file: EOF is current, endFlag is 1, and a single alert carries the
    // error number.
    EXPECT_EQ(info.endFlag, 1);
    EXPECT_EQ(AlertMessages(), std::vector<std::string>{"Error reading from file.  ID=" + std::to_string(EIO)});
    std::fclose(stream);
}

} // namespace
