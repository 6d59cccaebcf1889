// The commands that read a document's words, run over damaged documents and
// over valid ones built to make a reader walk for ever: each run either
// gives its result or fails the file with a message, within a bound of time
// and memory that this test enforces on the run's process.
#include <gtest/gtest.h>

#include <filesystem>

#include "BoundedRun.h"
#include "HostilePdfs.h"
#include "TestPaths.h"

namespace {

// Generous: a run past them is stuck, not slow. The memory bound is on the
// address space, which holds far more than the pages in use.
const testsupport::RunBounds kBounds{rlim_t(6) << 30, 120, 300};

class WordFinderSweep : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder = new testsupport::ScratchFolder;
        inputs = new std::vector<std::string>(testsupport::writeHostilePdfs(*folder));
    }
    static void TearDownTestSuite()
    {
        delete inputs;
        delete folder;
    }

    // Runs the command on every input, each in a process of its own, and
    // checks each run ended by itself with a line for its file.
    void sweep(const std::vector<std::string>& command)
    {
        for (const std::string& input : *inputs) {
            SCOPED_TRACE(input);
            std::vector<std::string> arguments = command;
            arguments.push_back(input);
            testsupport::expectRunEndedWithItsLine(testsupport::runBatchBounded(*folder, arguments, kBounds), input,
                                                   kBounds);
        }
    }

    static testsupport::ScratchFolder* folder;
    static std::vector<std::string>* inputs;
};

testsupport::ScratchFolder* WordFinderSweep::folder = nullptr;
std::vector<std::string>* WordFinderSweep::inputs = nullptr;

TEST_F(WordFinderSweep, BuildingBookmarksFromHeadings)
{
    sweep({"--command", "BuilderCmd", "--set", "mtype1:int=0", "--set", "misFontSize1:bool=true", "--set",
           "mfontSize1:double=12", "--set", "mfontSizeTol1:double=50"});
}

TEST_F(WordFinderSweep, CreatingPageLinks) { sweep({"--command", "ZEMO_CreatePageLinksCmd"}); }

TEST_F(WordFinderSweep, CreatingKeywordLinks)
{
    sweep({"--command", "ZEMO_CreateKeywordLinksCmd", "--set", "kPILStrFind:string=Page", "--set",
           "kKWActionType:int=0", "--set", "kKWActionPageNum:int=1"});
}

TEST_F(WordFinderSweep, BuildingContentsFromHeadings)
{
    sweep({"--command", "TocCmd", "--set", "kBuildTextSource:int=1", "--set", "mtype0:int=0", "--set",
           "misFontSize0:bool=true", "--set", "mfontSize0:double=786432", "--set", "mfontSizeTol0:double=3276800"});
}

} // namespace
