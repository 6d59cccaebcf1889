// The workbench started where there is no display for its window (over ssh,
// in a service) says so and that orvindale-batch runs the tools without
// one, with exit status 2, instead of Qt's abort that blames the
// installation: when no display is set at all, when the one asked for
// cannot be reached, and when the platform asked for has no screen, or
// none that anybody sees.
#include <gtest/gtest.h>

#include <string>

#include "TestPaths.h"

namespace {

TEST(NoDisplay, TheWorkbenchSaysItNeedsADisplayAndExitsWithTwo)
{
    testsupport::ScratchFolder home;
    const std::string workbench = testsupport::binDir() + "/orvindale-workbench " +
                                  testsupport::shellQuoted(testsupport::sourceDir() + "/samples/handbook.pdf");
    const std::string clean = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME=" +
                              testsupport::shellQuoted(home.path().string()) + " ";
    const struct Case {
        std::string environment;
        std::string why;
    } cases[] = {
        {"", "neither DISPLAY nor WAYLAND_DISPLAY is set"},
        // A display that is not there, through the plug-in that needs one.
        {"DISPLAY=:4711 QT_QPA_PLATFORM=xcb ", "its platform plug-in could not start"},
        // A platform that starts without a screen: linuxfb with no frame
        // buffer, a display named or not.
        {"DISPLAY=:4711 QT_QPA_PLATFORM=linuxfb:fb=/dev/orvindale-test-nowhere ",
         "the platform \"linuxfb\" has no screen"},
        {"QT_QPA_PLATFORM=linuxfb:fb=/dev/orvindale-test-nowhere ", "the platform \"linuxfb\" has no screen"},
        // Platforms whose windows nobody sees, the one Qt falls back on
        // when the display named does not answer, or the one named.
        {"DISPLAY=:4711 QT_QPA_PLATFORM='xcb;offscreen' ", "the platform \"offscreen\" has no screen anybody sees"},
        {"QT_QPA_PLATFORM=offscreen ", "the platform \"offscreen\" has no screen anybody sees"},
        {"DISPLAY=:4711 QT_QPA_PLATFORM=minimal ", "the platform \"minimal\" has no screen anybody sees"},
    };
    for (const Case& c : cases) {
        std::string output;
        EXPECT_EQ(testsupport::runCommand(clean + c.environment + "timeout 120 " + workbench, output), 2)
            << c.environment << "\n" << output;
        EXPECT_NE(output.find("orvindale-workbench: no display to open the window on (" + c.why +
                              "); orvindale-batch runs the same tools without one"),
                  std::string::npos)
            << c.environment << "\n" << output;
        EXPECT_EQ(output.find("einstalling"), std::string::npos) << c.environment << "\n" << output;
    }
}

} // namespace
