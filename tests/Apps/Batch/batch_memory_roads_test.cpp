// The roads a run takes under limits on its address space: merging files,
// building bookmarks from headings, making page links and imposing pages.
// From the least limit at which a run gives its input a line up to one at
// which it succeeds, every run either succeeds or fails its input with the
// sentence that says memory ran out; never in a library's other words (a
// file called malformed, a page reader or plug-in said to be missing, zlib's
// "insufficient memory"), never without the line. The least limit is found
// first: it differs from one machine and build to another. What a library
// does that no program can catch is let by, by its own mark only: the page
// reader's abort with "Out of memory" (it aborts where an allocation
// fails) and a crash as Qt's fonts are set up for the imposition dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "BoundedRun.h"
#include "PdfFixtures.h"
#include "TestPaths.h"

namespace fs = std::filesystem;

namespace {

struct Road {
    const char* what;
    std::vector<std::string> arguments; // the input last
    std::string named;                  // what the result line names
    std::string output;                 // what a run that succeeds writes
    bool crashesInFonts = false;        // builds a dialog: fontconfig may crash
};

// A run ended by a library that aborts or crashes where memory runs out,
// which no program can catch.
bool endedInsideALibrary(const Road& road, const testsupport::BoundedRun& ran)
{
    if (ran.signal == SIGABRT)
        return ran.output.find("Out of memory\n") != std::string::npos;
    return road.crashesInFonts && ran.signal == SIGSEGV;
}

class MemoryRoads : public ::testing::Test {
protected:
    testsupport::BoundedRun run(const Road& road, rlim_t kilobytes)
    {
        fs::remove(folder.file(road.output));
        testsupport::RunBounds bounds;
        bounds.addressSpace = kilobytes * 1024;
        bounds.cpuSeconds = 60;
        bounds.wallSeconds = 120;
        return testsupport::runBatchBounded(folder, road.arguments, bounds);
    }

    // Sweeps the road: in at most about 64 steps of a megabyte or more,
    // from the least limit at which the run gives its input a line until
    // three runs in a row succeed.
    void sweep(const Road& road)
    {
        if (testsupport::kAddressSanitized)
            GTEST_SKIP() << "the address sanitizer reserves more address space than any limit here leaves";
        SCOPED_TRACE(road.what);
        const std::string line = road.named + ": ";
        const auto succeeded = [&](const testsupport::BoundedRun& ran) {
            return ran.status == 0 && ran.output.find(line + "done") != std::string::npos;
        };
        const auto lined = [&](const testsupport::BoundedRun& ran) {
            return ran.output.find(line) != std::string::npos;
        };
        rlim_t enough = 128 * 1024;
        while (!succeeded(run(road, enough))) {
            enough *= 2;
            ASSERT_LE(enough, rlim_t(16) << 20) << "no limit up to 16 GB lets the run succeed";
        }
        rlim_t tooLittle = 8 * 1024;
        rlim_t least = enough;
        while (least - tooLittle > 256) {
            const rlim_t middle = tooLittle + (least - tooLittle) / 2;
            (lined(run(road, middle)) ? least : tooLittle) = middle;
        }

        const rlim_t step = std::max<rlim_t>(1024, (enough - least) / 64);
        int ranOut = 0;
        int succeededInARow = 0;
        for (rlim_t limit = least; limit <= enough && succeededInARow < 3; limit += step) {
            SCOPED_TRACE("limit " + std::to_string(limit) + " KB");
            const testsupport::BoundedRun ran = run(road, limit);
            ASSERT_FALSE(ran.killed) << ran.output;
            if (endedInsideALibrary(road, ran)) {
                succeededInARow = 0;
                continue;
            }
            ASSERT_EQ(ran.signal, 0) << ran.output;
            if (succeeded(ran)) {
                ++succeededInARow;
                EXPECT_TRUE(fs::exists(folder.file(road.output))) << ran.output;
                continue;
            }
            succeededInARow = 0;
            ++ranOut;
            EXPECT_EQ(ran.status, 1) << ran.output;
            const size_t at = ran.output.find(line + "failed: ");
            ASSERT_NE(at, std::string::npos) << "no result line:\n" << ran.output;
            const std::string said = ran.output.substr(at, ran.output.find('\n', at) - at);
            EXPECT_NE(said.find("no more memory"), std::string::npos) << said << "\n" << ran.output;
            // The run's own lines (Qt's warnings of its plug-ins are Qt's).
            std::string own;
            std::istringstream lines(ran.output);
            for (std::string text; std::getline(lines, text);)
                if (text.rfind(line, 0) == 0 || text.rfind("orvindale-batch: ", 0) == 0)
                    own += text + "\n";
            for (const char* otherWords : {"malformed", "cannot be loaded", "insufficient memory",
                                           "failed to map", "no words can be read", "std::", "bad_alloc"})
                EXPECT_EQ(own.find(otherWords), std::string::npos) << otherWords << " in:\n" << ran.output;
        }
        EXPECT_GT(ranOut, 0) << "memory never ran out between " << least << " KB and a limit that succeeds";
    }

    testsupport::ScratchFolder folder;
};

TEST_F(MemoryRoads, TheMergeSaysMemoryNotMalformed)
{
    // Enough pages that reading their tree takes much of the memory.
    testsupport::PdfBuilder().pages(8000).write(folder.file("many.pdf"));
    fs::copy_file(testsupport::sourceDir() + "/samples/handbook.pdf", folder.file("handbook.pdf"));
    sweep({"merge", {"--merge", "merged.pdf", "many.pdf", "handbook.pdf"}, "merged.pdf", "merged.pdf"});
}

TEST_F(MemoryRoads, TheBookmarkBuilderSaysMemoryNotThatNoWordsCanBeRead)
{
    fs::copy_file(testsupport::sourceDir() + "/samples/handbook.pdf", folder.file("handbook.pdf"));
    sweep({"builder",
           {"--command", "BuilderCmd", "--set", "mtype1:int=0", "--set", "misFontSize1:bool=true", "--set",
            "mfontSize1:double=12", "--set", "mfontSizeTol1:double=50", "--save-as", "built.pdf", "handbook.pdf"},
           "handbook.pdf",
           "built.pdf"});
}

TEST_F(MemoryRoads, PageLinksSayMemoryNotThatThePageReaderIsMissing)
{
    fs::copy_file(testsupport::sourceDir() + "/samples/indexed.pdf", folder.file("indexed.pdf"));
    sweep({"page links", {"--command", "ZEMO_CreatePageLinksCmd", "--save-as", "linked.pdf", "indexed.pdf"},
           "indexed.pdf", "linked.pdf"});
}

TEST_F(MemoryRoads, TheImpositionSaysMemoryNotZlibsWords)
{
    fs::copy_file(testsupport::sourceDir() + "/samples/handbook.pdf", folder.file("handbook.pdf"));
    sweep({"imposition",
           {"--exec", "Tolvek::IMPMenuItemIName", "--set", "kImposType:int=0", "--set", "kAutoSizeMedia:bool=false",
            "--set", "kHorSheetSize:double=1000", "--set", "kVertSheetSize:double=700", "--set", "kHorCopies:int=2",
            "--set", "kVertCopies:int=1", "--set", "kScaleIsActive:bool=false", "--set", "kAddCropMarks:bool=false",
            "--save-as", "imposed.pdf", "handbook.pdf"},
           "handbook.pdf",
           "imposed.pdf",
           true});
}

} // namespace
