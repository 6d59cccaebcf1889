// The bookmark commands that walk a whole outline (Find with delete, Sort,
// Delete), run by orvindale-batch with --save over an outline 20,000
// levels deep, stopped by a signal while they walk it: the run ends
// cancelled, exit status 3, and the user's file is as it was. The signal
// comes once the run's progress shows on its terminal.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "HostilePdfs.h"
#include "PseudoTerminal.h"
#include "SpawnedBatch.h"

namespace {

constexpr int kLevels = 20000;
// A bound only, so that a run that does not end fails the test instead of
// holding it for ever.
constexpr int kEndSeconds = 120;

std::string Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Stopped {
    const char* name;
    std::vector<std::string> command;
    int signal;
};

TEST(BookmarkCommandStop, AStopDuringTheWalkEndsTheRunCancelledAndTheFileAsItWas)
{
    testsupport::ScratchFolder made;
    testsupport::writeDeepOutlinePdf(made.file("deep.pdf"), kLevels);
    const std::string input = Bytes(made.file("deep.pdf"));
    const Stopped cases[] = {
        {"FindAndDelete",
         {"--command", "FindBookmarkCmd", "--set", "mtext:text=a" + std::to_string(kLevels - 1), "--set",
          "mcomplete:bool=true", "--set", "mstate:int=0"},
         SIGINT},
        {"SortEveryGroup",
         {"--command", "SortBookmarkCmd", "--set", "mtext:text=L1", "--set", "msortChildNodes:bool=true"},
         SIGTERM},
        {"DeleteAll", {"--command", "DeleteBookmarkCmd"}, SIGHUP},
    };
    for (const Stopped& stopped : cases) {
        SCOPED_TRACE(stopped.name);
        testsupport::ScratchFolder folder;
        std::filesystem::copy_file(made.file("deep.pdf"), folder.file("mine.pdf"));
        testsupport::PseudoTerminal terminal;
        ASSERT_NE(terminal.side(), "") << "no pseudo-terminal";
        std::vector<std::string> arguments = stopped.command;
        arguments.insert(arguments.end(), {"--save", "mine.pdf"});
        const std::string outputPath = folder.file("output.txt");
        const pid_t pid = testsupport::SpawnBatch(arguments, folder.path(), outputPath, terminal.side());
        ASSERT_GT(pid, 0);
        const bool walking = terminal.waitFor("progress: ");
        kill(pid, stopped.signal);
        const testsupport::SpawnedEnd end = testsupport::WaitForBatchWithin(pid, outputPath, kEndSeconds);
        ASSERT_TRUE(walking) << end.output;
        EXPECT_FALSE(end.killed) << end.output;
        EXPECT_EQ(end.signal, 0) << end.output;
        EXPECT_EQ(end.status, 3) << end.output;
        EXPECT_NE(end.output.find("mine.pdf: cancelled\n"), std::string::npos) << end.output;
        EXPECT_TRUE(Bytes(folder.file("mine.pdf")) == input) << "the file was written";
        std::vector<std::string> left;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            left.push_back(entry.path().filename().string());
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, (std::vector<std::string>{"mine.pdf", "output.txt"}));
    }
}

} // namespace
