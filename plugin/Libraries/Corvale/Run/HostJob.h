// The job on the host: the host's progress monitor with a busy cursor
// (UProgressMonitor, given back its cursor when the stage ends), the
// host's cancel (UCheckForAbort), and the host's alerts for notes,
// questions and failures. Runs started from a menu or a batch command use
// it as it is; a caller that shows its own failures overrides Fail.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Libraries/Corvale/Run/Job.h"

namespace run {

class HostJob : public Job {
public:
    // `title`: the title of its alerts (empty: the viewer's name).
    explicit HostJob(std::string title = {}) : mTitle(std::move(title)) {}
    ~HostJob() override;

    void Begin(long steps, const std::string& text = {}) override;
    void Advance(long steps = 1) override;
    void Reach(long value) override;
    void SetText(const std::string& text) override;
    void End() override;
    void CannotStop(const std::string& text) override;
    // Cancel is polled (the progress window takes pending events then): with LetEventsThrough, pending events are let
    // through first (a window's Cancel or Stop press reaches the run), and
    // `stop` (when given) stops the run as well.
    bool CancelRequested() override;
    void LetEventsThrough(std::function<bool()> stop = {})
    {
        mLetEventsThrough = true;
        mStop = std::move(stop);
    }
    void Note(const std::string& message) override;
    bool Ask(const std::string& question, bool otherwise) override;
    void Fail(const std::string& message) override;

private:
    // The host's alert with this job's title; answers the button chosen.
    int Alert(const std::string& message, int icon, std::vector<std::string> buttons) const;

    std::string mTitle;
    bool mRunning = false;
    bool mCancelled = false;
    bool mLetEventsThrough = false;
    std::function<bool()> mStop;
};

} // namespace run
