/*
 * Decides before the window opens whether there is a display for it, and words the messages shown
 * when there is none.
 */
#include "DisplayCheck.h"

#include <cstdlib>
#include <cstring>

#include "host/window_platform.h"

namespace workbench {
namespace {

// Qt takes "-platform NAME", and "--platform NAME" too.
bool asksForPlatform(int argc, char** argv)
{
    // Starts at 1 to skip the program name; only an exact option matches, whatever value follows
    // it.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return true;
    return false;
}

} // namespace

std::string missingDisplay(int argc, char** argv)
{
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    // An explicit platform choice skips the check: the empty answer lets Qt try that platform
    // itself.
    if ((platform && *platform) || asksForPlatform(argc, argv))
        return {};
    return host::missingDisplay();
}

std::string noDisplayMessage(const std::string& why)
{
    return "orvindale-workbench: no display to open the window on (" + why +
           "); orvindale-batch runs the same tools without one";
}

std::string platformFailedMessage() { return noDisplayMessage("its platform plug-in could not start"); }

} // namespace workbench
