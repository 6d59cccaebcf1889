// A run that makes widgets (a dialog's menu item run with --exec) under a
// limit on its address space so tight that the window platform's plug-in
// cannot be mapped: the run says that memory ran out, not that the
// platform could not start, and its input still gets its result line, exit
// status 1. The limits at which that happens differ from one machine and
// build to another, and the band of them may be narrow: the test goes up
// two megabytes at a time from a limit under which the program cannot
// start to one at which the platform starts, then an eighth of a megabyte
// at a time below it, and needs at least one run that stopped at the
// platform.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "BoundedRun.h"
#include "TestPaths.h"

namespace {

constexpr rlim_t kMegabyte = 1024 * 1024;

TEST(PlatformMemory, APlatformThatCannotBeMappedForMemoryIsSaidAsMemoryWithTheResultLine)
{
    if (testsupport::kAddressSanitized)
        GTEST_SKIP() << "the address sanitizer reserves more address space than any limit here leaves";
    testsupport::ScratchFolder folder;
    std::filesystem::copy_file(testsupport::sourceDir() + "/samples/handbook.pdf", folder.file("handbook.pdf"));
    const std::vector<std::string> imposition = {
        "--exec", "Tolvek::IMPMenuItemIName", "--set", "kImposType:int=0", "--set", "kHorCopies:int=2",
        "--save-as", "imposed.pdf", "handbook.pdf"};
    const std::string memory = "The system gave the program no more memory";
    int stoppedAtThePlatform = 0;
    // Runs the imposition under a limit of `kilobytes`; answers whether the
    // platform started (the input got its line without Qt naming its
    // platform plug-in) and whether the program got past its own loading.
    const auto runUnder = [&](rlim_t kilobytes, bool& spoke) {
        SCOPED_TRACE("limit " + std::to_string(kilobytes) + " kB");
        testsupport::RunBounds bounds;
        bounds.addressSpace = kilobytes * 1024;
        bounds.cpuSeconds = 60;
        bounds.wallSeconds = 120;
        const testsupport::BoundedRun ran = testsupport::runBatchBounded(folder, imposition, bounds);
        EXPECT_FALSE(ran.killed) << ran.output;
        spoke = ran.output.find("orvindale-batch: ") != std::string::npos ||
                ran.output.find("Qt platform plugin") != std::string::npos;
        // Qt names the platform plug-in it could not load, in its own
        // words, before the run ends.
        if (ran.output.find("Qt platform plugin") == std::string::npos)
            return ran.output.find("handbook.pdf: ") != std::string::npos;
        ++stoppedAtThePlatform;
        EXPECT_EQ(ran.signal, 0) << ran.output;
        EXPECT_EQ(ran.status, 1) << ran.output;
        EXPECT_NE(ran.output.find("orvindale-batch: " + memory), std::string::npos) << ran.output;
        EXPECT_NE(ran.output.find("handbook.pdf: failed: " + memory), std::string::npos) << ran.output;
        EXPECT_EQ(ran.output.find("could not start"), std::string::npos) << ran.output;
        return false;
    };
    // Two megabytes at a time to the first limit under which the program
    // speaks at all and the one at which the platform starts; the limits at
    // which the platform alone cannot be mapped may lie in a narrower band
    // between them, looked at an eighth of a megabyte at a time.
    bool platformStarted = false;
    rlim_t firstSpoken = 0;
    rlim_t started = 0;
    for (rlim_t kilobytes = 40 * 1024; kilobytes <= 400 * 1024 && !platformStarted; kilobytes += 2048) {
        bool spoke = false;
        platformStarted = runUnder(kilobytes, spoke);
        if (spoke && firstSpoken == 0)
            firstSpoken = kilobytes;
        started = kilobytes;
    }
    if (platformStarted && stoppedAtThePlatform == 0 && firstSpoken != 0) {
        for (rlim_t kilobytes = firstSpoken - 2048; kilobytes < started && stoppedAtThePlatform == 0; kilobytes += 128) {
            bool spoke = false;
            if (runUnder(kilobytes, spoke))
                break;
        }
    }
    EXPECT_TRUE(platformStarted) << "the platform never started under 400 MB";
    EXPECT_GT(stoppedAtThePlatform, 0) << "no limit stopped the run at its platform";
}

} // namespace
