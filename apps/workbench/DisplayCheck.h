// The workbench needs a display for its window. Without one, Qt ends the
// process (an abort) when its platform plug-in cannot start, with a message
// that blames the installation; these say instead what is missing and that
// orvindale-batch runs the same tools without a display (exit status 2).
#pragma once

#include <string>

namespace workbench {

// The exit status of a workbench started without a display it can use.
constexpr int kExitNoDisplay = 2;

// Why there is plainly no display for the window, asked before the
// application is made: no platform is asked for (QT_QPA_PLATFORM,
// -platform) and neither DISPLAY nor WAYLAND_DISPLAY is set. Empty when
// there may be one.
std::string missingDisplay(int argc, char** argv);

// What the workbench says when it cannot open its window, `why` saying
// what is missing.
std::string noDisplayMessage(const std::string& why);

// What the workbench says when its platform plug-in could not start after
// all (host::PlatformFailureExit's message).
std::string platformFailedMessage();

} // namespace workbench
