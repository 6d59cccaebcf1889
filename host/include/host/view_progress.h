// The viewer's progress monitor and the user's request to cancel.
//
// One operation at a time: begin, duration, value, text, end. While an
// operation runs the viewer is in a modal state (the progress window blocks
// the rest of the interface); ending it leaves that state once. A second
// begin while one runs, or an end with none running, does nothing.
//
// Cancel is a sticky request: once made (the progress window's Cancel, the
// Escape key, Ctrl+C of the batch runner, or a test), every poll answers
// true until clearCancel. Programs clear it when a user command or a batch
// run starts.
//
// A job polls with pollCancel, in every phase of its run: the presenter
// takes the user's pending input and repaints then, so a Cancel reaches the
// job whatever it is doing. A phase that cannot be stopped part way (a job
// applying its change) says so with setProgressStoppable(false): the
// presenter shows it and offers no Cancel until the next operation.
#pragma once

#include <cstdint>
#include <string>

#include "host/text.h"

namespace host {

// A progress monitor: the procedures a long job reports to, each called
// with the client data handed out with the record. Any may be null.
struct ASProgressMonitorRec {
    uint32_t size = sizeof(ASProgressMonitorRec);
    void (*beginOperation)(void* clientData) = nullptr;
    void (*endOperation)(void* clientData) = nullptr;
    void (*setDuration)(int32_t duration, void* clientData) = nullptr;
    void (*setCurrValue)(int32_t value, void* clientData) = nullptr;
    int32_t (*getDuration)(void* clientData) = nullptr;
    int32_t (*getCurrValue)(void* clientData) = nullptr;
    void (*setText)(const ASText* text, void* clientData) = nullptr;
};
using ASProgressMonitor = const ASProgressMonitorRec*;

// The viewer's document progress monitor; `clientData` (when given)
// receives the client data to pass to its procedures.
ASProgressMonitor documentProgressMonitor(void** clientData);

// What the monitor shows now.
struct ProgressState {
    bool running = false;
    int32_t duration = 0;
    int32_t value = 0;
    std::string text;
    // Values set since the operation began.
    int steps = 0;
    // False while the job is in a phase it cannot stop part way.
    bool stoppable = true;
};
const ProgressState& progressState();

// Shows the progress (the workbench's progress window, the batch runner's
// terminal line). Called after every change.
class ProgressPresenter {
public:
    virtual ~ProgressPresenter() = default;
    virtual void began(const ProgressState&) {}
    virtual void changed(const ProgressState&) {}
    virtual void ended(const ProgressState&) {}
    // The job polled for cancel (pollCancel) while the operation runs.
    virtual void polled(const ProgressState&) {}
};
// Null removes the presenter; the caller keeps ownership.
void setProgressPresenter(ProgressPresenter* presenter);

// Ends an operation that a job left running, so that its modal state is
// left too. Programs call it when a command or menu item has finished.
void endProgressIfRunning();

// ---- Cancel ---------------------------------------------------------------
using ASCancelProc = bool (*)(void* clientData);
// The viewer's cancel procedure: answers cancelRequested().
ASCancelProc cancelProc(void** clientData);
bool cancelRequested();
// cancelRequested() as a job's poll: while an operation runs, the presenter
// is told first (the workbench's window takes pending events then).
bool pollCancel();
void requestCancel();
void clearCancel();
// Requests cancel once `steps` more values have been set on the monitor
// (a test's stand-in for a user who presses Cancel while watching).
// 0 or less removes a pending request.
void requestCancelAfterSteps(int steps);
// Whether the running operation can be stopped from here on (the
// operation's state shows it; a new operation can). A job that cannot stop
// still hears a request made meanwhile once it polls again.
void setProgressStoppable(bool stoppable);

} // namespace host
