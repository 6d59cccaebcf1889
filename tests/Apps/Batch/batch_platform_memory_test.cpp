// A run that makes widgets (a dialog's menu item run with --exec) whose
// window platform's plug-in cannot be mapped for want of memory: the run
// says that memory ran out, not that the platform could not start, and its
// input still gets its result line, exit status 1.
//
// A limit on the address space meets that failure only in a band of limits
// that differs from one machine and build to another, and on some there is
// none (the program's own libraries or its start-up run out first). The
// run is given the loader's own refusal instead: a preloaded library
// (testsupport/PlatformPluginRefusal.cpp) answers the platform's plug-in,
// and that alone, as the loader answers a module it has no room to map.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "BoundedRun.h"
#include "TestPaths.h"

namespace {

TEST(PlatformMemory, APlatformThatCannotBeMappedForMemoryIsSaidAsMemoryWithTheResultLine)
{
    // The loader says a mapping was refused without saying why; only an
    // address space with a limit is taken to have run out of room, and a
    // program with the address sanitizer runs without one.
    if (testsupport::kAddressSanitized)
        GTEST_SKIP() << "the address sanitizer's program runs without a limit on its address space";
    testsupport::ScratchFolder folder;
    std::filesystem::copy_file(testsupport::sourceDir() + "/samples/handbook.pdf", folder.file("handbook.pdf"));
    const std::vector<std::string> imposition = {
        "--exec", "Tolvek::IMPMenuItemIName", "--set", "kImposType:int=0", "--set", "kHorCopies:int=2",
        "--save-as", "imposed.pdf", "handbook.pdf"};
    // The limit is far above what the run needs: no mapping but the
    // platform's is refused.
    testsupport::RunBounds bounds;
    bounds.addressSpace = rlim_t(4) << 30;
    const testsupport::BoundedRun ran = testsupport::runBatchBounded(
        folder, imposition, bounds, {"LD_PRELOAD=" + testsupport::platformPluginRefusal()});

    ASSERT_FALSE(ran.killed) << ran.output;
    EXPECT_EQ(ran.signal, 0) << ran.output;
    EXPECT_EQ(ran.status, 1) << ran.output;
    // Qt names the platform plug-in it could not load, in its own words:
    // the run stopped at its platform, not before or after it.
    EXPECT_NE(ran.output.find("Qt platform plugin"), std::string::npos) << ran.output;
    const std::string memory = "The system gave the program no more memory";
    EXPECT_NE(ran.output.find("orvindale-batch: " + memory), std::string::npos) << ran.output;
    EXPECT_NE(ran.output.find("handbook.pdf: failed: " + memory), std::string::npos) << ran.output;
    EXPECT_EQ(ran.output.find("could not start"), std::string::npos) << ran.output;
    EXPECT_FALSE(std::filesystem::exists(folder.file("imposed.pdf"))) << ran.output;
}

} // namespace
