// Ctrl+C (SIGINT), SIGTERM and SIGHUP as the user's stop of a program: a
// timeout, kill, a service manager or job scheduler, a terminal or a
// desktop session closed under it. Both programs end on them in order: the
// job under way cancelled (it removes its temporary files and keeps only
// what it completed), every dialog closed as its Cancel would close it.
#pragma once

#include <functional>

namespace host {

// Each stop signal requests cancel, which the work under way polls;
// however often they come, the program still ends in order and leaves no
// half-made output. Called once at start, before anything else.
void cancelOnStopSignals();

// Whether a stop signal has come (since cancelOnStopSignals). A program
// that has been stopped starts no new work.
bool stopSignalled();

// Once the widgets' application is made: a stop signal also closes, as if
// cancelled, every dialog that is open, whatever stands over what (the one
// in front first, then those under it, each asked again once what stood
// over it is closed), and any shown after it, since a dialog waits for a
// person and polls nothing. The signal reaches the application's event loop, which
// runs inside every modal dialog, through a pipe. `stopped`, when given,
// is called once, from that event loop, after the dialogs open when the
// first signal was heard are closed: the program ends itself from there.
void closeDialogsOnStopSignals(std::function<void()> stopped = {});

} // namespace host
