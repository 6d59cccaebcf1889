// The batch runner as a user meets it: exit codes, messages and the menu
// listing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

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

// Every way a run is cancelled is named where the exit statuses are: in
// --help, and in the manual page the build prints from it, whose exit
// statuses form a section of their own.
TEST(BatchCli, HelpAndManualPageNameTheSignalsThatCancelAndTheExitStatus)
{
    std::string help;
    ASSERT_EQ(runCommand(batch() + " --help", help), 0) << help;
    for (const char* named : {"SIGTERM", "SIGHUP", "Ctrl+C", "exit status:\n"})
        EXPECT_NE(help.find(named), std::string::npos) << named << "\n" << help;

    testsupport::ScratchFolder folder;
    std::string output;
    ASSERT_EQ(runCommand("python3 " + testsupport::sourceDir() + "/packaging/manpage.py " + batch() +
                             " orvindale-batch 1 summary " + folder.file("page.1"),
                         output),
              0)
        << output;
    std::stringstream page;
    page << std::ifstream(folder.file("page.1")).rdbuf();
    const std::string roff = page.str();
    const size_t section = roff.find("\n.SH EXIT STATUS\n");
    ASSERT_NE(section, std::string::npos) << roff;
    const std::string exitStatus = roff.substr(section, roff.find("\n.SH ", section + 1) - section);
    for (const char* named : {".B 0\n", ".B 1\n", ".B 2\n", ".B 3\n", "SIGTERM", "SIGHUP"})
        EXPECT_NE(exitStatus.find(named), std::string::npos) << named << "\n" << exitStatus;
    const size_t cancelled = roff.find("FILE: cancelled");
    ASSERT_NE(cancelled, std::string::npos) << roff;
    const std::string cancelledEntry =
        roff.substr(cancelled, std::min(roff.find("\n.TP", cancelled), roff.find("\n.SH", cancelled)) - cancelled);
    for (const char* named : {"SIGTERM", "SIGHUP"})
        EXPECT_NE(cancelledEntry.find(named), std::string::npos) << named << "\n" << cancelledEntry;
}
