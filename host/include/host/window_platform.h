// Where a program's windows can be shown. Qt ends the process (an abort,
// with a message that blames the installation) when the platform plug-in
// it is asked for cannot start, and when a platform that started has no
// screen to show a window on; the programs find out before their
// application is made, or before their first window, and say what is
// missing instead.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace host {

// Why no display is named for windows: neither DISPLAY nor WAYLAND_DISPLAY
// is set. Empty when one is.
std::string missingDisplay();

// A platform that can start, or why none can.
struct WindowPlatform {
    // The entry of the platform list that can start, as it was written
    // (its name and any ":arguments"); empty when none can.
    std::string platform;
    // Why each entry cannot start, joined by "; "; empty when one can.
    std::string problem;
    // The connection the question made to the display server, kept open
    // until the application has made its own: an X server whose last
    // client leaves starts over, and refuses the next one for a moment.
    std::shared_ptr<void> heldConnection;
};

// The first entry of the platform list that can start: QT_QPA_PLATFORM (a
// name, NAME:ARGUMENTS, or several of those separated by ';'), or when it
// is not set the desktop session's (wayland, then xcb, in a Wayland
// session; else xcb, then wayland when WAYLAND_DISPLAY is set). An entry
// can start when its platform plug-in is installed and, for xcb and the
// Wayland platforms, its display server answers; offscreen and minimal,
// whose windows nobody sees, never can; any other platform (vnc, eglfs,
// linuxfb...) is taken to start once its plug-in is there.
WindowPlatform startablePlatform();

// Why the platform the application started on cannot show a window: it
// has no screen (linuxfb without a frame buffer it can open, for one),
// where Qt would end the process at the first window shown, or none that
// anybody sees (offscreen, minimal: a window shown there waits for ever
// for a person). Asked once the QGuiApplication is made, before any
// window is; empty when it has one.
std::string missingScreen();

// While the object lives, a platform plug-in that cannot start all the
// same (what was not asked beforehand) ends the process with `status`
// after printing `message` and a line break on standard error, instead of
// an abort. Qt's own warnings (which platform it tried) still go to
// standard error. Where memory is why (memory ran out as the application
// was made, or the platform's plug-in cannot be mapped into an address
// space with a limit), `memoryMessage` is printed instead, when given, and
// the status is 1. `afterwards`, when given, is called once the message is
// printed, told whether memory was why.
class PlatformFailureExit {
public:
    PlatformFailureExit(std::string message, int status, std::string memoryMessage = {},
                        std::function<void(bool memory)> afterwards = {});
    ~PlatformFailureExit();
    PlatformFailureExit(const PlatformFailureExit&) = delete;
    PlatformFailureExit& operator=(const PlatformFailureExit&) = delete;
};

} // namespace host
