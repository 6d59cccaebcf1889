/*
 * Tests the plug-in loader: loading the built plug-in and what its start-up sets in the
 * application, refusing test modules that fail the handshake or their own initialisation, loading
 * a whole folder while listing what failed, and the order in which the plug-in folder is chosen.
 * Environment variables are shared by every test in the process, so the tests that read
 * ORVINDALE_PLUGIN_DIR or ORVINDALE_TEST_UNLOADED clear them first.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "TestPaths.h"
#include "host/exported_tables.h"
#include "host/loader.h"
#include "host/menus.h"

using namespace host;

namespace {
// Builds the path of a helper module from the build tree, e.g. "old_handshake" gives
// ORVINDALE_BUILD_DIR + "/testmodules/old_handshake.so".
std::string testModule(const char* name) { return std::string(ORVINDALE_BUILD_DIR) + "/testmodules/" + name + ".so"; }
} // namespace

TEST(Loader, LoadsThePluginThroughItsEntryPoint)
{
    PluginLoader loader;
    std::string why;
    // An ASSERT is used here because every later check reads plugins()[0], which does not exist if
    // the load failed; the reason is streamed out to help diagnosis.
    ASSERT_TRUE(loader.load(testsupport::pluginDir() + "/OrvindalePlugin.so", why)) << why;
    ASSERT_EQ(loader.plugins().size(), 1u);
    EXPECT_EQ(loader.plugins()[0]->extensionName, "Tolvek::OrvindalePlugin");
    // These values are set by the plug-in while it loads, so they show that its entry point really
    // ran.
    EXPECT_EQ(QCoreApplication::applicationName(), "PDF Orvindale");
    EXPECT_EQ(QCoreApplication::organizationName(), "Tolvek");
    EXPECT_EQ(qApp->styleSheet(), "QWidget { font: 10px;}");
    // The function table it exports for programs without a screen.
    EXPECT_NE(importFunctionTable("Tolvek::OrvindaleBatch", makeVersion(1, 0)), nullptr);
    // The same plug-in twice is refused by its extension name.
    EXPECT_FALSE(loader.load(testsupport::pluginDir() + "/OrvindalePlugin.so", why));
    // The refusal is told apart from other failures by the text of its reason.
    EXPECT_NE(why.find("already loaded"), std::string::npos);
    loader.unloadAll();
    EXPECT_TRUE(loader.plugins().empty());
    // After unloadAll the table is looked up again (version 0), and the lookup is expected to find
    // nothing.
    EXPECT_EQ(importFunctionTable("Tolvek::OrvindaleBatch", 0), nullptr) << "forgotten once unloaded";
}

TEST(Loader, RefusesModulesThatDoNotSpeakTheHandshake)
{
    // Each module is paired with text that its refusal reason must contain; for old_handshake the
    // reason has to quote the handshake value.
    const struct { const char* module; const char* reason; } cases[] = {
        {"old_handshake", "0x00010000"},
        {"no_entry", "AcroPluginMain"},
        {"failing_init", "initialisation failed"},
    };
    for (const auto& c : cases) {
        // A fresh loader for each case means a plug-in left over from an earlier case cannot make
        // plugins() non-empty.
        PluginLoader loader;
        std::string why;
        EXPECT_FALSE(loader.load(testModule(c.module), why)) << c.module;
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
        EXPECT_TRUE(loader.plugins().empty());
    }
}

TEST(Loader, APluginWhoseInitFailsStillGetsItsUnload)
{
    // The earlier test also loads failing_init, so the variable may already be set; it is cleared
    // so that only this load can set it.
    unsetenv("ORVINDALE_TEST_UNLOADED");
    PluginLoader loader;
    std::string why;
    EXPECT_FALSE(loader.load(testModule("failing_init"), why));
    // The module sets this variable while unloading, so finding it set shows that unload ran even
    // though init failed.
    ASSERT_NE(std::getenv("ORVINDALE_TEST_UNLOADED"), nullptr);
    EXPECT_STREQ(std::getenv("ORVINDALE_TEST_UNLOADED"), "failing_init");
}

TEST(Loader, AFolderLoadsWhatItCanAndListsTheRest)
{
    testsupport::ScratchFolder folder;
    // The folder holds an old-handshake module, the real plug-in and a text file; only the plug-in
    // should load.
    std::filesystem::copy_file(testModule("old_handshake"), folder.file("a_old.so"));
    std::filesystem::copy_file(testsupport::pluginDir() + "/OrvindalePlugin.so", folder.file("b_plugin.so"));
    std::ofstream(folder.file("notes.txt")) << "not a module";
    PluginLoader loader;
    std::vector<std::string> problems;
    EXPECT_EQ(loader.loadFolder(folder.path().string(), problems), 1);
    // notes.txt is not reported, so the one problem listed is the refused a_old.so.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("a_old.so"), std::string::npos);
}

TEST(Loader, PluginFolderChoice)
{
    // A folder passed in explicitly is used ahead of both the environment and the program's
    // location.
    EXPECT_EQ(pluginFolder("/given", "/x/bin/prog"), "/given");
    setenv("ORVINDALE_PLUGIN_DIR", "/from/env", 1);
    // With no folder given, ORVINDALE_PLUGIN_DIR is used.
    EXPECT_EQ(pluginFolder("", "/x/bin/prog"), "/from/env");
    unsetenv("ORVINDALE_PLUGIN_DIR");
    // With neither, the answer is the parent of the program's canonical directory plus "/plugins".
    EXPECT_EQ(pluginFolder("", testsupport::binDir() + "/orvindale-batch"),
              std::filesystem::canonical(testsupport::binDir()).parent_path().string() + "/plugins");
}

TEST(Loader, AnInstalledProgramFindsThePluginsUnderItsPrefix)
{
    testsupport::ScratchFolder prefix;
    // The path is made canonical so that it compares equal to the resolved path pluginFolder
    // answers.
    const std::filesystem::path root = std::filesystem::canonical(prefix.path());
    std::filesystem::create_directories(root / "bin");
    // The program file is created so that its path exists on disk.
    std::ofstream(root / "bin" / "prog") << "";
    const std::string program = (root / "bin" / "prog").string();
    unsetenv("ORVINDALE_PLUGIN_DIR");
    // When neither folder exists, prefix/plugins is still named.
    EXPECT_EQ(pluginFolder("", program), (root / "plugins").string()) << "nothing installed: the build's place is named";

    std::filesystem::create_directories(root / "lib" / "orvindale" / "plugins");
    // Once lib/orvindale/plugins exists under the prefix, it is chosen.
    EXPECT_EQ(pluginFolder("", program), (root / "lib" / "orvindale" / "plugins").string());

    std::filesystem::create_directories(root / "plugins");
    // When both exist, prefix/plugins wins over lib/orvindale/plugins.
    EXPECT_EQ(pluginFolder("", program), (root / "plugins").string()) << "the build's layout comes first";
}
