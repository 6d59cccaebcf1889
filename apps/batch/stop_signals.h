// Ctrl+C (SIGINT), SIGTERM and SIGHUP as the user's cancel of a run: a
// timeout, kill, a service manager or job scheduler, a terminal closed
// under the run.
#pragma once

namespace batchcli {

// Each stop signal requests cancel, which the run's work polls; however
// often they come, the run still ends in order, with its result lines, and
// leaves no half-made output. Called once at start, before anything else.
void cancelOnStopSignals();

// Once the widgets' application is made: a stop signal also closes, as if
// cancelled, the dialogs that are open (the one in front first, then those
// under it) and any a command opens after it, since a dialog waits for a
// person and polls nothing. The signal reaches the application's event
// loop, which runs inside every modal dialog, through a pipe.
void closeDialogsOnStopSignals();

} // namespace batchcli
