// A run that makes widgets (a dialog's menu item run with --exec) under a
// limit on its address space so tight that the window platform's plug-in
// cannot be mapped: the run says that memory ran out, not that the
// platform could not start, and its input still gets its result line, exit
// status 1. The limits at which that happens differ from one machine and
// build to another: the test goes up a megabyte or two at a time from a
// limit under which the program cannot start to one at which the platform
// starts, and needs at least one run that stopped at the platform.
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
    bool platformStarted = false;
    for (rlim_t megabytes = 40; megabytes <= 400 && !platformStarted; megabytes += 2) {
        SCOPED_TRACE("limit " + std::to_string(megabytes) + " MB");
        testsupport::RunBounds bounds;
        bounds.addressSpace = megabytes * kMegabyte;
        bounds.cpuSeconds = 60;
        bounds.wallSeconds = 120;
        const testsupport::BoundedRun ran = testsupport::runBatchBounded(folder, imposition, bounds);
        ASSERT_FALSE(ran.killed) << ran.output;
        // Qt names the platform plug-in it could not load, in its own
        // words, before the run ends.
        if (ran.output.find("Qt platform plugin") == std::string::npos) {
            platformStarted = ran.output.find("handbook.pdf: ") != std::string::npos;
            continue;
        }
        ++stoppedAtThePlatform;
        EXPECT_EQ(ran.signal, 0) << ran.output;
        EXPECT_EQ(ran.status, 1) << ran.output;
        EXPECT_NE(ran.output.find("orvindale-batch: " + memory), std::string::npos) << ran.output;
        EXPECT_NE(ran.output.find("handbook.pdf: failed: " + memory), std::string::npos) << ran.output;
        EXPECT_EQ(ran.output.find("could not start"), std::string::npos) << ran.output;
    }
    EXPECT_TRUE(platformStarted) << "the platform never started under 400 MB";
    EXPECT_GT(stoppedAtThePlatform, 0) << "no limit stopped the run at its platform";
}

} // namespace
