// The foundation's memory and text utilities.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include <filesystem>

#include "AppDataScope.h"
#include "Libraries/Corvale/CrossPlatform/CBridgeFile.h"
#include "Libraries/Corvale/Utilities/StTempMem.h"
#include "Libraries/Corvale/Utilities/UMemUtils.h"
#include "Libraries/Corvale/Utilities/TextHelpers.h"
#include "Libraries/Corvale/CrossPlatform/TempFiles.h"
#include "host/core.h"
#include "host/files.h"

// StripReturns works in place and removes only trailing \r, \n and spaces. Leading and inner
// spaces stay, a trailing tab stays, and a string made only of line ends becomes empty.
TEST(StripReturns, CutsLineEndsAndSpacesOffTheEndOnly)
{
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"  keep  inner \r\n", "  keep  inner"},
        {"word \n \r", "word"},
        {"\n\n\n", ""},
        {"", ""},
        {"tab\t", "tab\t"},
    };
    for (const auto& each : cases) {
        std::string text = each.in;
        // EXPECT_STREQ stops at the first zero byte, so it reads the shortened text even though
        // the std::string keeps its old length.
        UStdlibExtras::StripReturns(text.data());
        EXPECT_STREQ(text.c_str(), each.out) << '"' << each.in << '"';
    }
}

TEST(ZeroMem, ClearsExactlyTheGivenLength)
{
    char block[8];
    std::memset(block, 'x', sizeof block);
    // A length of zero or below clears nothing; a length of 4 at offset 2 clears exactly bytes 2
    // to 5.
    UMemUtils::ZeroMem(block, 0);
    UMemUtils::ZeroMem(block, -3);
    EXPECT_EQ(std::string(block, 8), "xxxxxxxx");
    UMemUtils::ZeroMem(block + 2, 4);
    EXPECT_EQ(std::string(block, 8), std::string("xx\0\0\0\0xx", 8));
}

TEST(StTempMem, GivesABufferOrThrowsMemoryFull)
{
    StTempMem buffer(16);
    // StTempMem converts to its buffer pointer; all 16 requested bytes are writable.
    std::memset(static_cast<char*>(buffer), 'a', 16);
    EXPECT_EQ(static_cast<char*>(buffer)[15], 'a');
    try {
        // A request of LONG_MAX throws a PluginError with code -108, and a negative size throws a
        // PluginError as well.
        StTempMem impossible(LONG_MAX);
        FAIL() << "no error";
    } catch (const host::PluginError& error) {
        EXPECT_EQ(error.code(), -108);
    }
    EXPECT_THROW(StTempMem(-1), host::PluginError);
}

// CopyFile refuses to copy onto an existing file and leaves that file as it was. RemoveFile on a
// missing file reports false, and RenameFile moves a to c so only c exists afterwards.
TEST(BridgeFile, CopyNeverOverwritesAndEveryOperationSaysWhetherItWorked)
{
    testsupport::AppDataScope scope;
    const std::string a = scope.scratch().file("a.txt"), b = scope.scratch().file("b.txt"),
                      c = scope.scratch().file("c.txt");
    host::writeFileAtomically(host::ASPathName(a), "first");
    host::writeFileAtomically(host::ASPathName(b), "second");
    const TFileSpecifier specA(a.c_str()), specB(b.c_str()), specC(c.c_str());

    EXPECT_FALSE(CBridgeFile::CopyFile(specA, specB));
    EXPECT_EQ(host::readWholeFile(host::ASPathName(b)), "second");
    EXPECT_TRUE(CBridgeFile::CopyFile(specA, specC));
    EXPECT_EQ(host::readWholeFile(host::ASPathName(c)), "first");
    EXPECT_TRUE(CBridgeFile::RemoveFile(specC));
    EXPECT_FALSE(CBridgeFile::DoesFileExist(specC));
    EXPECT_FALSE(CBridgeFile::RemoveFile(specC));
    EXPECT_TRUE(CBridgeFile::RenameFile(specA, specC));
    EXPECT_TRUE(CBridgeFile::DoesFileExist(specC));
    EXPECT_FALSE(CBridgeFile::DoesFileExist(specA));
}

TEST(BridgeFile, TemporaryFileSpecsNameNewFilesInTheTemporaryFolder)
{
    testsupport::AppDataScope scope;
    TFileSpecifier spec("untouched");
    // GetTempFileSpec with "pdf" and the flag true leaves an existing spec unchanged.
    CBridgeFile::GetTempFileSpec("pdf", spec, true);
    EXPECT_STREQ(static_cast<const char*>(spec), "untouched");

    // GetTempName creates the file and sets the spec to the temp folder plus "pdf", six more
    // characters and ".tmp", which is 10 characters past folder + "/pdf".
    GetTempName(spec);
    const std::string path = static_cast<const char*>(spec);
    const std::string folder = scope.tempFolder().toStdString() + "/pdf";
    EXPECT_EQ(path.rfind(folder, 0), 0u) << path;
    EXPECT_EQ(path.size(), folder.size() + 10) << path;
    EXPECT_EQ(path.substr(path.size() - 4), ".tmp");
    EXPECT_TRUE(CBridgeFile::DoesFileExist(spec));
    DeleteTempFile(spec);
    EXPECT_FALSE(CBridgeFile::DoesFileExist(spec));
    DeleteTempFile(spec); // nothing left to delete: no error

    // A temporary folder too deep for a specifier: refused, and no file stays.
    std::string deep = scope.tempFolder().toStdString();
    // Each level adds 101 characters, so the loop stops at the first path length of 1100 or more.
    while (deep.size() < 1100)
        deep += "/" + std::string(100, 'd');
    std::filesystem::create_directories(deep);
    // Pointing TMPDIR at the deep folder makes GetTempName build its path there.
    setenv("TMPDIR", deep.c_str(), 1);
    EXPECT_THROW(GetTempName(spec), host::PluginError);
    std::filesystem::path last = deep;
    // The deep folder must still be empty, so a refused GetTempName leaves no file behind.
    EXPECT_TRUE(std::filesystem::is_empty(last));
}
