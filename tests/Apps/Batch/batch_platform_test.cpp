// The runner where the window system named in the environment cannot start
// (no X server, one that does not answer, a platform whose plug-in is not
// installed) or starts without a screen: a menu item's run, which shows no
// window, is done all the same; a run that would show its dialogs says
// there is no display for them and exits with 2. Never Qt's abort that
// blames the installation.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TestPaths.h"

using testsupport::shellQuoted;

namespace {

// A display nothing listens at.
const std::string kNowhere = ":4711";

// Runs orvindale-batch in `folder` with the environment changed by
// `environment` (arguments of env) and the platform the tests name for
// every program taken away first.
int RunIn(const testsupport::ScratchFolder& folder, const std::string& environment, const std::string& arguments,
          std::string& output)
{
    return testsupport::runBatch(folder, arguments, output, "env -u QT_QPA_PLATFORM " + environment + " timeout 300");
}

std::string Pages(const std::string& path)
{
    std::string output;
    testsupport::runCommand("qpdf --show-npages " + shellQuoted(path), output);
    return output;
}

TEST(BatchPlatform, AMenuItemRunIsDoneWhateverPlatformTheEnvironmentNames)
{
    testsupport::ScratchFolder folder;
    const std::string letter = shellQuoted(testsupport::sourceDir() + "/samples/letter-2.pdf");
    // The booklet of the letter, made headless as the tests make it.
    const std::string booklet = "--exec Tolvek::IMPMenuItemIName --set kImposType:int=2 --save-as ";
    std::string output;
    ASSERT_EQ(RunIn(folder, "QT_QPA_PLATFORM=offscreen", booklet + "expected.pdf " + letter, output), 0) << output;
    const std::string expectedPages = Pages(folder.file("expected.pdf"));
    ASSERT_NE(expectedPages, "");

    const char* environments[] = {
        "-u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb",
        "-u WAYLAND_DISPLAY DISPLAY=:4711 QT_QPA_PLATFORM=xcb",
        "-u WAYLAND_DISPLAY DISPLAY=:4711",
        "-u DISPLAY WAYLAND_DISPLAY=orvindale-test-nowhere QT_QPA_PLATFORM=wayland",
        "-u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM='wayland;xcb'",
        "-u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=no-such-platform",
    };
    for (const char* environment : environments) {
        SCOPED_TRACE(environment);
        std::filesystem::remove(folder.file("o.pdf"));
        EXPECT_EQ(RunIn(folder, environment, booklet + "o.pdf " + letter, output), 0) << output;
        EXPECT_NE(output.find("letter-2.pdf: done"), std::string::npos) << output;
        EXPECT_EQ(output.find("einstalling"), std::string::npos) << output;
        EXPECT_EQ(Pages(folder.file("o.pdf")), expectedPages) << output;
    }
}

TEST(BatchPlatform, ADialogRunWithoutAUsableDisplaySaysSoAndExitsWithTwo)
{
    testsupport::ScratchFolder folder;
    const std::string split = "--dialog --command QMPX_Split --output-dir " + shellQuoted(folder.path().string()) + " "
                              + shellQuoted(testsupport::sourceDir() + "/samples/letter-2.pdf");
    const std::string xNowhere = "xcb: the X display \"" + kNowhere + "\" does not answer";
    // Without the Wayland plug-in (as the package has none) it is not
    // there; with it, the display it names does not answer.
    const std::string noWaylandPlugIn = "no platform plug-in \"wayland\" is installed";
    const std::string waylandNowhere = "wayland: the Wayland display \"orvindale-test-nowhere\" does not answer";
    // A frame buffer that is not there: linuxfb starts, without a screen.
    const std::string noFrameBuffer = "QT_QPA_PLATFORM=linuxfb:fb=/dev/orvindale-test-nowhere";
    const struct Case {
        std::string environment;
        std::vector<std::string> why; // one of them
        // Qt's own warnings about the platform come first.
        bool qtWarns = false;
    } cases[] = {
        {"-u DISPLAY -u WAYLAND_DISPLAY", {"neither DISPLAY nor WAYLAND_DISPLAY is set"}},
        {"-u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb", {"neither DISPLAY nor WAYLAND_DISPLAY is set"}},
        {"-u WAYLAND_DISPLAY -u XDG_SESSION_TYPE DISPLAY=" + kNowhere, {xNowhere}},
        {"-u WAYLAND_DISPLAY DISPLAY=" + kNowhere + " QT_QPA_PLATFORM=xcb", {xNowhere}},
        {"-u DISPLAY WAYLAND_DISPLAY=orvindale-test-nowhere QT_QPA_PLATFORM=wayland", {noWaylandPlugIn, waylandNowhere}},
        {"WAYLAND_DISPLAY=orvindale-test-nowhere DISPLAY=" + kNowhere + " QT_QPA_PLATFORM='wayland;xcb'",
         {noWaylandPlugIn + "; " + xNowhere, waylandNowhere + "; " + xNowhere}},
        {"-u WAYLAND_DISPLAY DISPLAY=" + kNowhere + " QT_QPA_PLATFORM=no-such-platform",
         {"no platform plug-in \"no-such-platform\" is installed"}},
        {"-u WAYLAND_DISPLAY DISPLAY=" + kNowhere + " " + noFrameBuffer, {"the platform \"linuxfb\" has no screen"}, true},
        // Platforms that start, but whose windows nobody sees: a dialog
        // shown there would wait for ever.
        {"-u WAYLAND_DISPLAY DISPLAY=" + kNowhere + " QT_QPA_PLATFORM='xcb;offscreen'",
         {xNowhere + "; offscreen: its windows are on no screen anybody sees"}},
        {"-u WAYLAND_DISPLAY DISPLAY=" + kNowhere + " QT_QPA_PLATFORM=offscreen",
         {"offscreen: its windows are on no screen anybody sees"}},
        {"-u WAYLAND_DISPLAY DISPLAY=" + kNowhere + " QT_QPA_PLATFORM=minimal",
         {"minimal: its windows are on no screen anybody sees"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.environment);
        std::string output;
        EXPECT_EQ(RunIn(folder, c.environment, split, output), 2) << output;
        bool said = false;
        for (const std::string& why : c.why) {
            const std::string line = "orvindale-batch: --dialog needs a display (" + why + ")\n";
            said = said || output == line ||
                   (c.qtWarns && output.size() > line.size() && output.ends_with("\n" + line));
        }
        EXPECT_TRUE(said) << output;
        EXPECT_EQ(folder.entryNames(), std::vector<std::string>{}) << output;
    }
}

} // namespace
