/*
 * Drives one progress operation through shared statics. StartProcess saves the current cursor,
 * sets a busy one and begins the chosen monitor. SetText and the two updates reach that monitor
 * through its callbacks, each slot tested before it is called. EndProcess ends the operation and
 * puts the saved cursor back.
 */
#include "UProgressMonitor.h"

#include "HostVersion.h"
#include "UNothingProgressMonitor.h"
#include "host/text.h"

host::ASProgressMonitor UProgressMonitor::sm_ProgressMonitor = nullptr;
void* UProgressMonitor::sm_ProgressMonitorData = nullptr;
host::AVCursor UProgressMonitor::sm_StoredCursor = nullptr;
host::AVCursor UProgressMonitor::sm_CursorHandle = nullptr;

namespace {

// Saturates a long at the int32_t limits rather than letting the cast wrap: 3000000000 becomes
// 2147483647, and -3000000000 becomes -2147483648.
int32_t Clamped(long value)
{
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

} // namespace

// The duration is set before the operation begins, as every caller's
// monitor expects it.
void UProgressMonitor::BeginMonitor(long duration)
{
    sm_ProgressMonitor = UNothingProgressMonitor::GetProgressMonitor(&sm_ProgressMonitorData);
    if (sm_ProgressMonitor->setDuration)
        sm_ProgressMonitor->setDuration(Clamped(duration), sm_ProgressMonitorData);
    if (sm_ProgressMonitor->beginOperation)
        sm_ProgressMonitor->beginOperation(sm_ProgressMonitorData);
}

void UProgressMonitor::StartProcess(short cursorID, long duration)
{
    ORV_REQUIRE_HOST(host::Area::View, 2, 0, "AVSysGetCursor");
    // Cleared first, so that if reading or making the cursor throws, EndProcess finds no handle
    // and releases nothing stale.
    sm_CursorHandle = nullptr;
    sm_StoredCursor = host::currentCursor();
    sm_CursorHandle = host::systemCursor(cursorID);
    host::setCursor(sm_CursorHandle);
    BeginMonitor(duration);
}

void UProgressMonitor::StartProcess(host::AVCursor cursor, long duration)
{
    ORV_REQUIRE_HOST(host::Area::View, 2, 0, "AVSysGetCursor");
    // The caller's cursor is never put in sm_CursorHandle, so EndProcess restores over it but does
    // not release it.
    sm_StoredCursor = host::currentCursor();
    host::setCursor(cursor);
    BeginMonitor(duration);
}

void UProgressMonitor::SetText(const char* text)
{
    if (!sm_ProgressMonitor || !sm_ProgressMonitor->setText)
        return;
    ORV_REQUIRE_HOST(host::Area::Text, 5, 0, "ASTextSetEncoded");
    try {
        const host::ASText status = host::ASText::fromUtf8(text ? text : "");
        sm_ProgressMonitor->setText(&status, sm_ProgressMonitorData);
    } catch (const host::HostError&) {
        // A status line that cannot be shown does not stop the job.
    }
}

void UProgressMonitor::UpdateProgress(long value)
{
    if (sm_ProgressMonitor && sm_ProgressMonitor->setCurrValue)
        sm_ProgressMonitor->setCurrValue(Clamped(value), sm_ProgressMonitorData);
}

void UProgressMonitor::UpdateProgressInc(long delta)
{
    if (!sm_ProgressMonitor || !sm_ProgressMonitor->getCurrValue || !sm_ProgressMonitor->setCurrValue)
        return;
    // The step is added to the value the monitor reports, not to a local count, so it follows a
    // value set through UpdateProgress. For example, 40 plus 5 sets 45.
    const long value = static_cast<long>(sm_ProgressMonitor->getCurrValue(sm_ProgressMonitorData)) + delta;
    sm_ProgressMonitor->setCurrValue(Clamped(value), sm_ProgressMonitorData);
}

void UProgressMonitor::EndProcess()
{
    if (sm_ProgressMonitor && sm_ProgressMonitor->endOperation)
        sm_ProgressMonitor->endOperation(sm_ProgressMonitorData);
    // Once the statics are cleared, a second EndProcess only repeats the end callback and leaves
    // the cursor alone.
    if (!sm_StoredCursor)
        return;
    ORV_REQUIRE_HOST(host::Area::View, 2, 0, "AVSysSetCursor");
    host::setCursor(sm_StoredCursor);
    // Only the system cursor made by the ID form of StartProcess is released here.
    if (sm_CursorHandle)
        host::releaseCursor(sm_CursorHandle);
    sm_StoredCursor = nullptr;
    sm_CursorHandle = nullptr;
}
