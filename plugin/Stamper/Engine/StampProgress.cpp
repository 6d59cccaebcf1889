/*
 * Drives the host's document progress monitor through static state shared by three calls that must
 * run in order. StartProcess saves the cursor and begins the operation. Each UpdateProgressInc
 * advances the monitor and counts on the running number. EndProcess ends the operation, restores
 * the cursor and resets the running number to 0. Any monitor callback the host leaves out is
 * skipped.
 */
#include "Stamper/Engine/StampProgress.h"

#include "host/view_cursors.h"
#include "host/view_documents.h"
#include "host/view_progress.h"

namespace {

host::ASProgressMonitor Monitor(void** data)
{
    return host::documentProgressMonitor(data);
}

} // namespace

std::string USProgressMonitor::StatusText(bool stamping, int32_t running, int32_t total)
{
    // A running number past a positive total wraps back by the total: 13 of 10 shows 3. With a
    // total of 0 the number shows as is.
    const int32_t shown = running > total && total > 0 ? running - total : running;
    return std::string(stamping ? "Stamping page " : "Reverting changes ") + std::to_string(shown) + " of " +
           std::to_string(total);
}

void USProgressMonitor::StartProcess(int32_t steps)
{
    // The watch while the operation runs; the cursor before it comes back
    // at its end.
    smStoredCursor = host::currentCursor();
    // Marks that a cursor is saved, so EndProcess restores only what StartProcess saved.
    smCursorStored = true;
    host::setCursor(host::systemCursor(host::cursors::SystemWatch));
    void* data = nullptr;
    if (const host::ASProgressMonitor monitor = Monitor(&data)) {
        if (monitor->beginOperation)
            monitor->beginOperation(data);
        if (monitor->setDuration)
            monitor->setDuration(steps, data);
    }
}

void USProgressMonitor::UpdateProgressInc(int32_t step, const host::PDDoc& doc)
{
    void* data = nullptr;
    const host::ASProgressMonitor monitor = Monitor(&data);
    if (monitor) {
        // The monitor's current value is read back and advanced by `step`. The running number
        // counts up even when no monitor exists.
        const int32_t value = monitor->getCurrValue ? monitor->getCurrValue(data) : 0;
        if (monitor->setCurrValue)
            monitor->setCurrValue(value + step, data);
        const bool stamping = !doc.isNull();
        const int32_t total =
            stamping ? host::pageCount(doc) : (monitor->getDuration ? monitor->getDuration(data) : 0);
        // The status text is set only while a document is active.
        if (monitor->setText && host::activeDoc()) {
            const host::ASText text = host::ASText::fromUtf8(StatusText(stamping, smRunning, total));
            monitor->setText(&text, data);
        }
    }
    ++smRunning;
}

void USProgressMonitor::EndProcess()
{
    void* data = nullptr;
    if (const host::ASProgressMonitor monitor = Monitor(&data))
        if (monitor->endOperation)
            monitor->endOperation(data);
    if (smCursorStored)
        host::setCursor(smStoredCursor);
    // Clearing the flag stops a second EndProcess from restoring the cursor again.
    smCursorStored = false;
    smStoredCursor = nullptr;
    smRunning = 0;
}
