// A run that a dialog's button starts is a user command of its own, as a
// menu item is to the program that runs it. The host's request to cancel
// (the progress window's Cancel) stands until the next user command
// starts; a dialog that stays open after a cancelled run would otherwise
// have every later run of it stop before its first step, silently.
//
// For the length of the run: at its start the cancel an earlier run heard
// is cleared, and at its end a progress operation the run left open is
// ended, so that the program is not left in its modal state. Unattended
// (the batch runner's --exec), the dialog's run is part of the batch run,
// whose stop it must still hear: nothing is cleared then.
#pragma once

class StUserCommand {
public:
    StUserCommand();
    ~StUserCommand();
    StUserCommand(const StUserCommand&) = delete;
    StUserCommand& operator=(const StUserCommand&) = delete;

private:
    // Pressed while a run shows its progress (in a dialog that takes
    // events during it), the button's run is part of that one.
    const bool mInsideRun;
};
