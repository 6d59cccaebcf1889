// The poll through which a long job learns that the user asked to cancel.
#pragma once

class UCheckForAbort {
public:
    // True while the user's request to cancel stands (the progress window
    // takes the user's pending input first, so that its Cancel and Escape
    // reach a job in every phase); it stands until the
    // next user command or batch run clears it, so every later poll of the
    // same job answers true as well.
    static bool CheckForAbort();
};
