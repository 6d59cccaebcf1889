// The batch runner as a user meets it: exit codes, messages and the menu
// listing.
#include <gtest/gtest.h>

#include <filesystem>

#include "TestPaths.h"

using testsupport::runCommand;

namespace {
std::string batch() { return testsupport::binDir() + "/orvindale-batch"; }
} // namespace

TEST(BatchCli, ListsTheMenuTreeWithThePluginLoaded)
{
    std::string output;
    ASSERT_EQ(runCommand(batch() + " --list-menus", output), 0) << output;
    EXPECT_NE(output.find("Extensions <Extensions>\n"), std::string::npos) << output;
    EXPECT_NE(output.find("  Preferences <PrefsItem>\n"), std::string::npos) << output;
}

TEST(BatchCli, UsageErrorsExitWithTwo)
{
    std::string output;
    EXPECT_EQ(runCommand(batch() + " --no-such-flag", output), 2);
    EXPECT_NE(output.find("unknown argument: --no-such-flag"), std::string::npos);
    EXPECT_EQ(runCommand(batch(), output), 2);
    EXPECT_EQ(runCommand(batch() + " --plugin-dir", output), 2);
    // A plug-in folder that is not there, by option or environment, is
    // asked for wrongly: no file ran.
    for (const std::string& run : {batch() + " --plugin-dir /nonexistent --list-menus",
                                   "ORVINDALE_PLUGIN_DIR=/nonexistent " + batch() + " --list-menus"}) {
        EXPECT_EQ(runCommand(run, output), 2) << run;
        EXPECT_NE(output.find("/nonexistent: no such plug-in folder"), std::string::npos) << output;
    }
}

TEST(BatchCli, AFolderWithoutAUsablePluginFailsWithOne)
{
    testsupport::ScratchFolder folder;
    std::filesystem::copy_file(std::string(ORVINDALE_BUILD_DIR) + "/testmodules/old_handshake.so", folder.file("old.so"));
    std::string output;
    EXPECT_EQ(runCommand(batch() + " --plugin-dir " + folder.path().string() + " --list-menus", output), 1);
    EXPECT_NE(output.find("0x00010000"), std::string::npos) << output;
}
