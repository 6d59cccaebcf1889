/*
 * Provides one process-wide progress monitor record whose callbacks update a shared ProgressState
 * and forward each change to an optional presenter. beginOperation and endOperation bracket a run
 * and hold one modal level for its length. Cancellation is a separate atomic flag that
 * requestCancel or a step countdown sets, and that pollCancel and the cancel procedure read.
 */
#include "host/view_progress.h"

#include <atomic>

#include "host/view_modal.h"

namespace host {
namespace {

struct ProgressMonitorState {
    ProgressState shown;
    ProgressPresenter* presenter = nullptr;
    // Counts down on each setCurrValue call and requests a cancel when it reaches zero; 0 means no
    // countdown.
    int cancelAfterSteps = 0;
    // A duration set while no operation runs belongs to the next one: jobs
    // set it just before they begin.
    int32_t durationForNext = -1;
};

ProgressMonitorState& state()
{
    static ProgressMonitorState* instance = new ProgressMonitorState;
    return *instance;
}

// Set from a signal handler too: an atomic, not part of the state above.
std::atomic<bool> gCancelRequested{false};

void beginOperation(void*)
{
    ProgressMonitorState& s = state();
    // A begin during a run is ignored, so the first end closes the run and releases its single
    // modal level.
    if (s.shown.running)
        return;
    beginModal(nullptr);
    // Each run starts from a fresh state and adopts a duration set while no run was active.
    s.shown = ProgressState{};
    s.shown.running = true;
    if (s.durationForNext >= 0)
        s.shown.duration = s.durationForNext;
    s.durationForNext = -1;
    if (s.presenter)
        s.presenter->began(s.shown);
}

void endOperation(void*)
{
    ProgressMonitorState& s = state();
    if (!s.shown.running)
        return;
    s.shown.running = false;
    endModal();
    if (s.presenter)
        s.presenter->ended(s.shown);
}

void changed()
{
    ProgressMonitorState& s = state();
    if (s.presenter)
        s.presenter->changed(s.shown);
}

void setDuration(int32_t duration, void*)
{
    ProgressMonitorState& s = state();
    // Negative durations become 0. While no run is active, the value is also kept for the next
    // run.
    s.shown.duration = duration < 0 ? 0 : duration;
    if (!s.shown.running)
        s.durationForNext = s.shown.duration;
    changed();
}

void setCurrValue(int32_t value, void*)
{
    ProgressMonitorState& s = state();
    s.shown.value = value;
    ++s.shown.steps;
    // After requestCancelAfterSteps(3), the third setCurrValue call sets the flag. Starting a run
    // does not reset the flag; only clearCancel does.
    if (s.cancelAfterSteps > 0 && --s.cancelAfterSteps == 0)
        requestCancel();
    changed();
}

int32_t getDuration(void*) { return state().shown.duration; }
int32_t getCurrValue(void*) { return state().shown.value; }

void setText(const ASText* text, void*)
{
    state().shown.text = text ? text->utf8() : std::string();
    changed();
}

// The procedures fill the record in field order after its size.
const ASProgressMonitorRec kDocumentMonitor = {
    sizeof(ASProgressMonitorRec), beginOperation, endOperation, setDuration, setCurrValue, getDuration, getCurrValue, setText,
};

bool cancelPoll(void*) { return pollCancel(); }

} // namespace

ASProgressMonitor documentProgressMonitor(void** clientData)
{
    // The monitor uses no client data, so callers receive null.
    if (clientData)
        *clientData = nullptr;
    return &kDocumentMonitor;
}

const ProgressState& progressState() { return state().shown; }

void setProgressPresenter(ProgressPresenter* presenter) { state().presenter = presenter; }

void endProgressIfRunning() { endOperation(nullptr); }

ASCancelProc cancelProc(void** clientData)
{
    if (clientData)
        *clientData = nullptr;
    return cancelPoll;
}

bool cancelRequested() { return gCancelRequested.load(); }
bool pollCancel()
{
    ProgressMonitorState& s = state();
    // The presenter hears polls only while a run is active; the flag is returned either way.
    if (s.shown.running && s.presenter)
        s.presenter->polled(s.shown);
    return cancelRequested();
}

void requestCancel() { gCancelRequested.store(true); }

void clearCancel() { gCancelRequested.store(false); }

void requestCancelAfterSteps(int steps) { state().cancelAfterSteps = steps > 0 ? steps : 0; }

void setProgressStoppable(bool stoppable)
{
    ProgressMonitorState& s = state();
    // Outside a run, or when the value is unchanged, nothing happens, so the presenter only hears
    // real changes.
    if (!s.shown.running || s.shown.stoppable == stoppable)
        return;
    s.shown.stoppable = stoppable;
    changed();
}

} // namespace host
