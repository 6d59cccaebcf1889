// The commands that read a document's words, run over damaged documents and
// over valid ones built to make a reader walk for ever: each run either
// gives its result or fails the file with a message, within a bound of time
// and memory that this test enforces on the run's process.
#include <gtest/gtest.h>

#include <cstring>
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
            const testsupport::BoundedRun run = testsupport::runBatchBounded(*folder, arguments, kBounds);
            ASSERT_FALSE(run.killed) << "still running after " << kBounds.wallSeconds << " s";
            ASSERT_EQ(run.signal, 0) << "ended by signal " << run.signal << " (" << strsignal(run.signal) << ")\n"
                                     << run.output;
            EXPECT_TRUE(run.status == 0 || run.status == 1) << run.output;
            const bool done = run.output.find(input + ": done\n") != std::string::npos;
            const size_t failed = run.output.find(input + ": failed: ");
            EXPECT_TRUE(done || failed != std::string::npos) << run.output;
            if (failed != std::string::npos) {
                const std::string line = run.output.substr(failed, run.output.find('\n', failed) - failed);
                EXPECT_GT(line.size(), input.size() + 20) << "a failure says what went wrong: " << line;
                EXPECT_EQ(line.find("the command failed"), std::string::npos) << line;
                EXPECT_EQ(line.find("memory"), std::string::npos) << line;
            }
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
