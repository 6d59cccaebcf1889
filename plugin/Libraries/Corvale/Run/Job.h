// The job of a run: what a use case's run reports to, and asks of,
// whoever started it (a dialog, a batch command, an unattended entry, a
// test). Progress, cancel, a note or a question for the user, and the
// failure that ends the run. Every call has a quiet default, so a job
// overrides only what its caller shows; the host's progress monitor and
// alerts are HostJob (HostJob.h).
//
// The calling order of progress: Begin once, then Advance, Reach and
// SetText any number of times, then End once, however the run ends.
// Progress does not nest: a run that has several stages begins again.
#pragma once

#include <string>

namespace run {

class Job {
public:
    virtual ~Job() = default;

    // A stage of `steps` steps begins; `text` (when not empty) says what it
    // does.
    virtual void Begin(long steps, const std::string& text = {}) { (void)steps, (void)text; }
    // The stage went on by `steps`.
    virtual void Advance(long steps = 1) { (void)steps; }
    // The stage reached step `value`.
    virtual void Reach(long value) { (void)value; }
    // What the stage is doing now.
    virtual void SetText(const std::string& text) { (void)text; }
    // The stage has ended, however it ended.
    virtual void End() {}
    // From here to the end of the stage the run applies its change and
    // cannot stop part way; `text` says what it does. The run still
    // reports progress, so that its window keeps repainting; a stop asked
    // for meanwhile is not offered.
    virtual void CannotStop(const std::string& text) { (void)text; }

    // True when the user asked to stop. Once true, it stays true for the
    // rest of the run. Polled in every phase until the run's change is
    // applied: a run cancelled before then takes back what it began and
    // leaves the document as it was.
    virtual bool CancelRequested() { return false; }

    // Something the user should know of a run that goes on.
    virtual void Note(const std::string& message) { (void)message; }
    // A yes-or-no question; a job that cannot ask answers `otherwise`.
    virtual bool Ask(const std::string& question, bool otherwise) { (void)question; return otherwise; }
    // Why the run made nothing; said once, when the run gives up.
    virtual void Fail(const std::string& message) { (void)message; }
};

} // namespace run
