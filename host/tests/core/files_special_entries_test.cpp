// Files that are not what they seem: reading refuses what is not a regular
// file (a pipe would block for ever), writing never replaces it, and paths
// are related whether they are given relative or absolute.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "TestPaths.h"
#include "host/core.h"
#include "host/files.h"
#include "../pd/pd_test_helpers.h"

using namespace host;
using pdtest::codeOf;
namespace fs = std::filesystem;

namespace {

TEST(FilesSpecialEntries, ReadingRefusesWhatIsNotARegularFile)
{
    testsupport::ScratchFolder folder;
    // The test cannot go on without the pipe, hence ASSERT rather than EXPECT.
    ASSERT_EQ(::mkfifo(folder.file("pipe").c_str(), 0600), 0);
    fs::create_symlink(folder.file("pipe"), folder.file("link-to-pipe"));
    fs::create_directory(folder.file("folder"));
    for (const char* name : {"pipe", "link-to-pipe", "folder"}) {
        const ASPathName path(folder.file(name));
        // A pipe, a link to it and a folder are all refused with FileOpen by both the whole-file
        // read and the stream; a missing path gets the different code FileNotFound.
        EXPECT_EQ(codeOf([&] { readWholeFile(path); }), errors::FileOpen) << name;
        EXPECT_EQ(codeOf([&] { fileReadStream(path); }), errors::FileOpen) << name;
    }
    EXPECT_EQ(codeOf([&] { readWholeFile(ASPathName(folder.file("missing"))); }), errors::FileNotFound);

    std::ofstream(folder.file("plain")) << "bytes";
    fs::create_symlink(folder.file("plain"), folder.file("link-to-plain"));
    // A link to a regular file is followed and read as that file.
    EXPECT_EQ(readWholeFile(ASPathName(folder.file("link-to-plain"))), "bytes");
}

TEST(FilesSpecialEntries, WritingReplacesOnlyARegularFileAndFollowsLinks)
{
    testsupport::ScratchFolder folder;
    ASSERT_EQ(::mkfifo(folder.file("pipe").c_str(), 0600), 0);
    EXPECT_EQ(codeOf([&] { writeFileAtomically(ASPathName(folder.file("pipe")), "new"); }), errors::FileWrite);
    // symlink_status does not follow links, so this checks that the entry itself is still a pipe.
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(folder.file("pipe"))));

    std::ofstream(folder.file("plain")) << "old";
    fs::create_symlink(folder.file("plain"), folder.file("link"));
    writeFileAtomically(ASPathName(folder.file("link")), "new");
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(folder.file("link"))));
    EXPECT_EQ(readWholeFile(ASPathName(folder.file("plain"))), "new");
    // Only pipe, plain and link remain, so writing through the link left no temporary file beside
    // them.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 3);

    std::string problem;
    // A link resolves to its target and a free name comes back as it is; a pipe gives the empty
    // string and sets the problem text.
    EXPECT_EQ(replaceableFile(folder.file("link"), problem), folder.file("plain"));
    EXPECT_EQ(replaceableFile(folder.file("free"), problem), folder.file("free"));
    EXPECT_EQ(replaceableFile(folder.file("pipe"), problem), "");
    EXPECT_NE(problem.find("not a regular file"), std::string::npos) << problem;
}

TEST(FilesSpecialEntries, RelativePathsBetweenRelativeAndAbsolutePaths)
{
    const std::string here = fs::current_path().string();
    const std::string parent = fs::current_path().parent_path().string();
    const std::string folderName = fs::current_path().filename().string();
    struct Case {
        std::string base, target, relative;
    };
    // Relative paths are taken from the current folder before they are compared, and "." and ".."
    // segments are resolved. For example, base "../a.pdf" lies in the parent, so "b.pdf" is
    // reached through the current folder's own name.
    const Case cases[] = {
        {"out/a.pdf", here + "/out/b.pdf", "b.pdf"},
        {here + "/out/a.pdf", "out/b.pdf", "b.pdf"},
        {"out/a.pdf", "other/b.pdf", "../other/b.pdf"},
        {"./out/./a.pdf", "out/sub/../b.pdf", "b.pdf"},
        {"../a.pdf", "b.pdf", folderName + "/b.pdf"},
        {parent + "/a.pdf", "b.pdf", folderName + "/b.pdf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(relativePath(ASPathName(c.base), ASPathName(c.target)), c.relative) << c.base << " -> " << c.target;
}

} // namespace
