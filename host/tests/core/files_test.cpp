/*
 * Checks the file layer: how opening creates and truncates, how a missing file fails, how an
 * atomic write keeps the old contents when it fails, and that memory streams count whole items. It
 * then covers paths from file URLs, renaming without replacing in each of its three ways, and how
 * a temporary folder is chosen from TMPDIR or a fallback. Each test that touches the disk works
 * inside its own ScratchFolder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "TestPaths.h"
#include "host/core.h"
#include "host/files.h"

using namespace host;

TEST(Files, WriteModeCreatesAndTruncates)
{
    testsupport::ScratchFolder folder;
    const ASPathName path(folder.file("a.bin"));
    {
        // Each file sits in its own block, so it is closed before the next open.
        auto file = ASFile::open(path, FileMode::Write);
        file->write("0123456789", 10);
    }
    {
        auto file = ASFile::open(path, FileMode::Write);
        file->write("ab", 2);
    }
    // The second open in Write mode truncates, so 2 bytes written over 10 leave only "ab".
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
        // With the folder at 0500, no new entry can be made in it, so the atomic write must fail
        // and leave "second" in place.
        chmod(folder.path().c_str(), 0500);
        EXPECT_THROW(writeFileAtomically(path, "third"), HostError);
        // Write permission comes back before the checks that follow.
        chmod(folder.path().c_str(), 0700);
        EXPECT_EQ(readWholeFile(path), "second");
    }
    // No temporary file is left beside it.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path()))
        ++entries;
    // Only keep.txt is left, so neither the successful writes nor the failed one left a temporary
    // file.
    EXPECT_EQ(entries, 1);
}

TEST(Files, StreamsReadWholeItemsOnly)
{
    auto stream = memoryReadStream("abcdefg");
    char buffer[8] = {};
    // The sizes are item size 3 and count 2, and the return is the number of items, so 2 items are
    // read: six bytes, "abcdef".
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
    // The URL's %20 is decoded to a space in the path.
    EXPECT_EQ(pathFromText("file:///tmp/a%20b.pdf").path(), "/tmp/a b.pdf");
    EXPECT_EQ(relativePath(ASPathName("/docs/main/book.pdf"), ASPathName("/docs/main/ch/1.pdf")), "ch/1.pdf");
    EXPECT_EQ(relativePath(ASPathName("/docs/main/book.pdf"), ASPathName("/docs/other/2.pdf")), "../other/2.pdf");
}

// Each way of renaming without replacing, the fallbacks included: a free
// name is taken, an entry of that name (file, folder, dangling link) is
// never replaced, and a failure leaves no file behind under the new name.
TEST(Files, RenamingWithoutReplacingNeverReplacesAnEntry)
{
    using detail::NoReplaceWay;
    // Each way runs in a fresh folder. The taken names are a regular file, a folder and a dangling
    // link; each must be refused with false and leave the source intact.
    for (NoReplaceWay way : {NoReplaceWay::Rename, NoReplaceWay::Link, NoReplaceWay::ExclusiveCreate}) {
        SCOPED_TRACE(static_cast<int>(way));
        testsupport::ScratchFolder folder;
        const ASPathName from(folder.file(".new"));
        writeFileAtomically(from, "new bytes");
        // A mode unlike the default shows, after the move, that the file itself moved rather than
        // a copy of it.
        chmod(from.path().c_str(), 0640);

        writeFileAtomically(ASPathName(folder.file("file.pdf")), "user bytes");
        std::filesystem::create_directory(folder.file("folder.pdf"));
        std::filesystem::create_symlink(folder.file("nowhere"), folder.file("link.pdf"));
        for (const char* taken : {"file.pdf", "folder.pdf", "link.pdf"}) {
            EXPECT_FALSE(detail::renameWithoutReplacing(from, ASPathName(folder.file(taken)), way)) << taken;
            EXPECT_EQ(readWholeFile(from), "new bytes");
        }
        EXPECT_EQ(readWholeFile(ASPathName(folder.file("file.pdf"))), "user bytes");
        EXPECT_TRUE(std::filesystem::is_directory(folder.file("folder.pdf")));
        EXPECT_TRUE(std::filesystem::is_symlink(folder.file("link.pdf")));
        // The dangling link was not followed, so its target was never created.
        EXPECT_FALSE(std::filesystem::exists(folder.file("nowhere")));

        const ASPathName to(folder.file("free.pdf"));
        EXPECT_TRUE(detail::renameWithoutReplacing(from, to, way));
        EXPECT_EQ(readWholeFile(to), "new bytes");
        EXPECT_FALSE(std::filesystem::exists(from.path())) << "the old name is gone";
        struct stat status {};
        ASSERT_EQ(stat(to.path().c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 07777, 0640u) << "the file itself moved, with its mode";

        const ASPathName missing(folder.file("missing.pdf"));
        try {
            detail::renameWithoutReplacing(ASPathName(folder.file(".gone")), missing, way);
            ADD_FAILURE() << "renaming a missing file raises";
        } catch (const HostError& error) {
            EXPECT_EQ(error.code(), errors::FileWrite);
        }
        // Renaming a missing source raises FileWrite and leaves no empty file under the new name.
        EXPECT_FALSE(std::filesystem::exists(missing.path())) << "no empty file is left under the name";
    }
    testsupport::ScratchFolder folder;
    writeFileAtomically(ASPathName(folder.file("a")), "a");
    // The public form takes no way argument and succeeds onto a free name.
    EXPECT_TRUE(renameWithoutReplacing(ASPathName(folder.file("a")), ASPathName(folder.file("b"))));
    EXPECT_EQ(readWholeFile(ASPathName(folder.file("b"))), "a");
}

TEST(Files, TemporaryFilesGoWhereTmpdirSaysOrElseToTheFallback)
{
    testsupport::ScratchFolder folder;
    std::filesystem::create_directory(folder.file("tmp"));
    { auto file = ASFile::open(ASPathName(folder.file("plain")), FileMode::Write); }
    const std::string usable = folder.file("tmp");
    const std::string fallback = folder.file("fallback");
    std::filesystem::create_directory(fallback);
    const struct {
        const char* what;
        std::string named;
        std::string chosen;
    } cases[] = {
        {"a folder", usable, usable},
        {"a folder, with separators at its end", usable + "//", usable},
        {"unset", "", fallback},
        {"a folder that does not exist", folder.file("missing"), fallback},
        {"a path through a missing folder", folder.file("missing/deeper"), fallback},
        {"a file", folder.file("plain"), fallback},
        {"a path through a file", folder.file("plain/deeper"), fallback},
    };
    // A usable folder is returned without trailing separators. Anything unset, missing, a file, or
    // reached through one gives the fallback.
    for (const auto& each : cases)
        EXPECT_EQ(detail::temporaryFolder(each.named.c_str(), fallback), each.chosen) << each.what;
    EXPECT_EQ(detail::temporaryFolder(nullptr, fallback), fallback);
    // A relative name is taken from the current folder.
    const std::filesystem::path current = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    const std::string relative = detail::temporaryFolder("tmp", fallback);
    // The current folder is restored before checking, so a failed expectation does not leave the
    // process elsewhere.
    std::filesystem::current_path(current);
    EXPECT_EQ(relative, usable);
}

TEST(Files, NoUsableTemporaryFolderIsSaidPlainly)
{
    testsupport::ScratchFolder folder;
    { auto file = ASFile::open(ASPathName(folder.file("plain")), FileMode::Write); }
    const std::string missing = folder.file("missing");
    const std::string plain = folder.file("plain");
    const struct {
        const char* what;
        std::string named;
        std::string fallback;
        std::string said;
    } cases[] = {
        {"both missing", missing, missing + "2",
         "the temporary folder \"" + missing + "\" (TMPDIR) is missing, and \"" + missing + "2\" is missing"},
        {"unset, the fallback missing", "", missing, "the temporary folder \"" + missing + "\" is missing"},
        {"unset, the fallback a file", "", plain, "the temporary folder \"" + plain + "\" is not a folder"},
    };
    // With nothing usable, FileOpen names each candidate and why it failed: both names when TMPDIR
    // was set, only the fallback when it was not. A file is said to be "not a folder", a missing
    // path "missing".
    for (const auto& each : cases) {
        try {
            detail::temporaryFolder(each.named.c_str(), each.fallback);
            ADD_FAILURE() << each.what << ": no error";
        } catch (const HostError& error) {
            EXPECT_EQ(error.code(), errors::FileOpen) << each.what;
            EXPECT_NE(std::string(error.what()).find(each.said), std::string::npos) << each.what << ": " << error.what();
        }
    }
}
