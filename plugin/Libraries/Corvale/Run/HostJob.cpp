/*
 * Drives a run through the host: Begin starts the progress monitor with a busy cursor, Advance and
 * Reach move it, and End stops it. mRunning guards against a double start or a double end.
 * CancelRequested polls for a stop and keeps the answer once it is true. Note, Ask and Fail show
 * host alerts titled with mTitle.
 */
#include "Libraries/Corvale/Run/HostJob.h"

#include <QCoreApplication>

#include "Libraries/Corvale/Acrobat/UCheckForAbort.h"
#include "Libraries/Corvale/Acrobat/UProgressMonitor.h"
#include "host/view_alerts.h"
#include "host/view_cursors.h"
#include "host/view_progress.h"
#include "host/core.h"

namespace run {

HostJob::~HostJob()
{
    // A run that threw between Begin and End still gives the cursor back.
    if (mRunning)
        host::releaseInDestructor([this] { End(); });
}

void HostJob::Begin(long steps, const std::string& text)
{
    // A second Begin closes the running stage first, so the monitor is never started twice.
    if (mRunning)
        End();
    UProgressMonitor::StartProcess(host::standardCursor(host::cursors::Busy), steps);
    mRunning = true;
    if (!text.empty())
        UProgressMonitor::SetText(text.c_str());
}

void HostJob::Advance(long steps) { UProgressMonitor::UpdateProgressInc(steps); }

void HostJob::Reach(long value) { UProgressMonitor::UpdateProgress(value); }

void HostJob::SetText(const std::string& text) { UProgressMonitor::SetText(text.c_str()); }

void HostJob::CannotStop(const std::string& text)
{
    if (!text.empty())
        SetText(text);
    host::setProgressStoppable(false);
}

void HostJob::End()
{
    if (!mRunning)
        return;
    // Cleared before EndProcess, so a throw from it does not lead the destructor to end the stage
    // again.
    mRunning = false;
    UProgressMonitor::EndProcess();
}

bool HostJob::CancelRequested()
{
    // Once cancelled, the job stays cancelled and polls no further.
    if (mCancelled)
        return true;
    if (mLetEventsThrough && QCoreApplication::instance())
        QCoreApplication::processEvents();
    // `mStop` is asked first; when it answers true, the host's abort check is skipped.
    mCancelled = (mStop && mStop()) || UCheckForAbort::CheckForAbort();
    return mCancelled;
}

void HostJob::Note(const std::string& message) { Alert(message, host::AlertIconNote, {}); }

bool HostJob::Ask(const std::string& question, bool otherwise)
{
    (void)otherwise;
    // Buttons are passed as Yes then No, and any answer but 1 counts as No.
    return Alert(question, host::AlertIconQuestion, {"Yes", "No"}) == 1;
}

void HostJob::Fail(const std::string& message) { Alert(message, host::AlertIconError, {}); }

int HostJob::Alert(const std::string& message, int icon, std::vector<std::string> buttons) const
{
    host::AlertRequest request;
    request.title = mTitle;
    request.message = message;
    request.icon = icon;
    request.buttons = std::move(buttons);
    return host::alert(std::move(request));
}

} // namespace run
