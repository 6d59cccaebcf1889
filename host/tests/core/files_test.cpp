#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "TestPaths.h"
#include "host/core.h"
#include "host/files.h"

using namespace host;

TEST(Files, WriteModeCreatesAndTruncates)
{
    testsupport::ScratchFolder folder;
    const ASPathName path(folder.file("a.bin"));
    {
        auto file = ASFile::open(path, FileMode::Write);
        file->write("0123456789", 10);
    }
    {
        auto file = ASFile::open(path, FileMode::Write);
        file->write("ab", 2);
    }
    EXPECT_EQ(readWholeFile(path), "ab");
    EXPECT_EQ(fileSize(path), 2);
}

TEST(Files, MissingFileRaisesNotFound)
{
    try {
        ASFile::open(ASPathName("/nonexistent/x.pdf"), FileMode::Read);
        FAIL();
    } catch (const HostError& error) {
        EXPECT_EQ(error.code(), errors::FileNotFound);
    }
    EXPECT_THROW(fileSize(ASPathName("/nonexistent/x.pdf")), HostError);
}

TEST(Files, AtomicWriteKeepsTheOldFileWhenItFails)
{
    testsupport::ScratchFolder folder;
    const ASPathName path(folder.file("keep.txt"));
    writeFileAtomically(path, "first");
    writeFileAtomically(path, "second");
    EXPECT_EQ(readWholeFile(path), "second");
    if (geteuid() != 0) { // root writes anywhere
        chmod(folder.path().c_str(), 0500);
        EXPECT_THROW(writeFileAtomically(path, "third"), HostError);
        chmod(folder.path().c_str(), 0700);
        EXPECT_EQ(readWholeFile(path), "second");
    }
    // No temporary file is left beside it.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path()))
        ++entries;
    EXPECT_EQ(entries, 1);
}

TEST(Files, StreamsReadWholeItemsOnly)
{
    auto stream = memoryReadStream("abcdefg");
    char buffer[8] = {};
    EXPECT_EQ(stream->read(buffer, 3, 2), 2u);
    EXPECT_EQ(std::string(buffer, 6), "abcdef");
    EXPECT_EQ(stream->read(buffer, 3, 1), 0u); // one byte left: no whole item
    std::string collected;
    auto out = memoryWriteStream(collected);
    out->write("xy", 1, 2);
    EXPECT_EQ(collected, "xy");
}

TEST(Files, PathsFromUrlsAndRelativePaths)
{
    EXPECT_EQ(pathFromText("file:///tmp/a%20b.pdf").path(), "/tmp/a b.pdf");
    EXPECT_EQ(relativePath(ASPathName("/docs/main/book.pdf"), ASPathName("/docs/main/ch/1.pdf")), "ch/1.pdf");
    EXPECT_EQ(relativePath(ASPathName("/docs/main/book.pdf"), ASPathName("/docs/other/2.pdf")), "../other/2.pdf");
}
