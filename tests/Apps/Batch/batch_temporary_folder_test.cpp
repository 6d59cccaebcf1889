// TMPDIR naming a folder that does not exist: the commands that keep a
// document in a temporary file (a bookmark tree from a list or a contents
// page, Bind adding its tree to each file) do the same work as with a
// temporary folder, taking /tmp. When no temporary folder can take files at
// all, or the one there is full, the run fails saying so and changes
// nothing; it never says "done".
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "AppDataScope.h"
#include "PdfContent.h"
#include "TestPaths.h"

namespace fs = std::filesystem;

namespace {

struct Case {
    const char* name;
    std::string arguments;
    // The file its result line names, and the files it writes or changes.
    std::string file;
    std::vector<std::string> written;
};

std::vector<Case> Cases()
{
    const std::string samples = testsupport::sourceDir() + "/samples/";
    const std::string addBookmarks = "--exec Tolvek::BMAddBookmarksMenuItemIName --set mtreeInsertion:int=0 ";
    return {
        {"Add Bookmarks from a list",
         addBookmarks + "--set mtreeIniState:int=1 --set mtreeIniFile:string=" +
             testsupport::shellQuoted(samples + "outline.csv") + " --save-as out.pdf handbook.pdf",
         "handbook.pdf",
         {"out.pdf"}},
        {"Add Bookmarks from a contents page",
         addBookmarks + "--set mtreeIniState:int=3 --set userRange:string=2 --set separatorType:int=0 "
                        "--set removeNumbers:bool=false --save-as out.pdf handbook.pdf",
         "handbook.pdf",
         {"out.pdf"}},
        {"Bind adding its tree to each file",
         "--exec Tolvek::BMBookmarkFolderMenuItemIName --set mAddTree:bool=true --set mRootFolder:string=chapters "
         "--set mRelativePaths:bool=true chapters/letter-1.pdf",
         "chapters/letter-1.pdf",
         {"chapters/letter-1.pdf", "chapters/letter-2.pdf", "chapters/letter-3.pdf"}},
    };
}

// A folder with the inputs every case reads.
void PutInputs(const testsupport::ScratchFolder& folder)
{
    const std::string samples = testsupport::sourceDir() + "/samples/";
    fs::copy_file(samples + "handbook.pdf", folder.file("handbook.pdf"));
    fs::create_directory(folder.file("chapters"));
    for (const char* letter : {"letter-1.pdf", "letter-2.pdf", "letter-3.pdf"})
        fs::copy_file(samples + letter, folder.file("chapters/" + std::string(letter)));
}

// Runs the case in `folder` with TMPDIR set to `temporary`, the runner put
// behind `wrapper` (a command line that runs its arguments).
int RunCase(const Case& each, const testsupport::ScratchFolder& folder, const std::string& temporary,
            const std::string& wrapper, std::string& output)
{
    return testsupport::runBatch(folder, each.arguments, output,
                                 "TMPDIR=" + testsupport::shellQuoted(temporary) + (wrapper.empty() ? "" : " " + wrapper));
}

// A command line that runs its arguments in `folder` with /tmp read-only
// (a mount namespace of its own), `folder` itself left writable.
std::string ReadOnlyTmp(const testsupport::ScratchFolder& folder)
{
    return "unshare -rm sh -c 'mount --bind \"$0\" \"$0\" && mount --rbind /tmp /tmp && "
           "mount -o remount,bind,ro /tmp && cd \"$0\" && exec \"$@\"' " +
           testsupport::shellQuoted(folder.path().string());
}

// Every file the case writes or changes is as it was: no output, each
// input as in the samples.
void ExpectNothingChanged(const Case& each, const testsupport::ScratchFolder& folder)
{
    for (const std::string& written : each.written) {
        if (written == "out.pdf") {
            EXPECT_FALSE(fs::exists(folder.file(written))) << each.name;
            continue;
        }
        EXPECT_EQ(testsupport::pdfContent(folder.file(written)),
                  testsupport::pdfContent(testsupport::sourceDir() + "/samples/" +
                                          fs::path(written).filename().string()))
            << each.name << ": " << written;
    }
}

// A command line that runs its arguments with a small file system of its
// own at `folder` (a mount namespace), filled to the last byte first.
std::string FullFileSystemAt(const std::string& folder)
{
    return "unshare -rm sh -c 'mount -t tmpfs -o size=64k tmpfs \"$0\" || exit 125; "
           "cat /dev/zero > \"$0/filler\" 2>/dev/null; exec \"$@\"' " +
           testsupport::shellQuoted(folder);
}

} // namespace

TEST(MissingTemporaryFolder, EachCommandDoesTheWorkItDoesWithATemporaryFolder)
{
    testsupport::AppDataScope scope;
    for (const Case& each : Cases()) {
        testsupport::ScratchFolder usual, missing;
        PutInputs(usual);
        PutInputs(missing);
        fs::create_directory(usual.file("tmp"));
        std::string usualOutput, missingOutput;
        ASSERT_EQ(RunCase(each, usual, usual.file("tmp"), "", usualOutput), 0) << each.name << "\n" << usualOutput;
        ASSERT_NE(usualOutput.find(each.file + ": done\n"), std::string::npos) << each.name << "\n" << usualOutput;
        EXPECT_EQ(RunCase(each, missing, missing.file("missing"), "", missingOutput), 0)
            << each.name << "\n" << missingOutput;
        EXPECT_NE(missingOutput.find(each.file + ": done\n"), std::string::npos) << each.name << "\n" << missingOutput;
        EXPECT_EQ(missingOutput.find("nothing to change"), std::string::npos) << each.name << "\n" << missingOutput;
        for (const std::string& written : each.written) {
            const std::string expected = testsupport::pdfContent(usual.file(written));
            EXPECT_EQ(testsupport::firstDifference(expected, testsupport::pdfContent(missing.file(written))), "")
                << each.name << ": " << written;
            // The work was done: the file is not the input as it was.
            if (written != "out.pdf")
                EXPECT_NE(expected, testsupport::pdfContent(testsupport::sourceDir() + "/samples/" +
                                                            fs::path(written).filename().string()))
                    << each.name << ": " << written;
        }
        EXPECT_FALSE(fs::exists(missing.file("missing"))) << each.name;
    }
}

TEST(MissingTemporaryFolder, WithNoFolderForTemporaryFilesEachCommandFailsSayingSoAndChangesNothing)
{
    testsupport::AppDataScope scope;
    {
        testsupport::ScratchFolder folder;
        std::string probe;
        if (testsupport::runCommand(ReadOnlyTmp(folder) + " sh -c 'touch written && ! touch /tmp/probe'", probe) != 0)
            GTEST_SKIP() << "no mount namespace to make /tmp read-only in: " << probe;
    }
    for (const Case& each : Cases()) {
        testsupport::ScratchFolder folder;
        PutInputs(folder);
        std::string output;
        EXPECT_EQ(RunCase(each, folder, folder.file("missing"), ReadOnlyTmp(folder), output), 1)
            << each.name << "\n" << output;
        EXPECT_NE(output.find(each.file + ": failed: "), std::string::npos) << each.name << "\n" << output;
        EXPECT_NE(output.find("the temporary folder \"" + folder.file("missing") + "\" (TMPDIR) is missing"),
                  std::string::npos)
            << each.name << "\n" << output;
        EXPECT_EQ(output.find(": done"), std::string::npos) << each.name << "\n" << output;
        ExpectNothingChanged(each, folder);
    }
}

// A temporary folder that is there but full: no command that keeps a
// document in a temporary file changes anything, and each fails saying
// that a temporary file could not be written, and why; none ends "done"
// (Bind used to end "done", having added its tree to no file).
TEST(FullTemporaryFolder, EachCommandFailsSayingTheTemporaryFileCouldNotBeWrittenAndChangesNothing)
{
    testsupport::AppDataScope scope;
    {
        testsupport::ScratchFolder folder;
        fs::create_directory(folder.file("tmp"));
        std::string probe;
        if (testsupport::runCommand(FullFileSystemAt(folder.file("tmp")) + " true", probe) != 0)
            GTEST_SKIP() << "no mount namespace to make a small file system in: " << probe;
    }
    for (const Case& each : Cases()) {
        testsupport::ScratchFolder folder;
        PutInputs(folder);
        fs::create_directory(folder.file("tmp"));
        std::string output;
        EXPECT_EQ(RunCase(each, folder, folder.file("tmp"), FullFileSystemAt(folder.file("tmp")), output), 1)
            << each.name << "\n" << output;
        EXPECT_NE(output.find(each.file + ": failed: "), std::string::npos) << each.name << "\n" << output;
        EXPECT_NE(output.find("a temporary file could not be written in \"" + folder.file("tmp") +
                              "\": No space left on device"),
                  std::string::npos)
            << each.name << "\n" << output;
        EXPECT_EQ(output.find(": done"), std::string::npos) << each.name << "\n" << output;
        EXPECT_EQ(output.find("could not be read"), std::string::npos) << each.name << "\n" << output;
        ExpectNothingChanged(each, folder);
    }
}
