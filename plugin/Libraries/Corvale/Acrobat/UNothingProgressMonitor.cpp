/*
 * Answers the viewer's document progress monitor when it offers one, otherwise a static record.
 * That record's callbacks only store the duration and the current value in two shared statics and
 * read them back.
 */
#include "UNothingProgressMonitor.h"

#include "HostVersion.h"

// The record's last callback slot is null, so callers that test each slot before calling skip it.
const host::ASProgressMonitorRec UNothingProgressMonitor::smNothingProgressMonitor = {
    sizeof(host::ASProgressMonitorRec),
    &UNothingProgressMonitor::BeginOperation,
    &UNothingProgressMonitor::EndOperation,
    &UNothingProgressMonitor::SetDuration,
    &UNothingProgressMonitor::SetCurrValue,
    &UNothingProgressMonitor::GetDuration,
    &UNothingProgressMonitor::GetCurrValue,
    nullptr,
};
int32_t UNothingProgressMonitor::smDuration = 0;
int32_t UNothingProgressMonitor::smCurrValue = 0;

host::ASProgressMonitor UNothingProgressMonitor::GetProgressMonitor(void** clientData)
{
    ORV_REQUIRE_HOST(host::Area::View, 2, 0, "AVAppGetDocProgressMonitor");
    if (host::ASProgressMonitor monitor = host::documentProgressMonitor(clientData))
        return monitor;
    return &smNothingProgressMonitor;
}

// Each operation starts both stored values from zero, whatever an earlier operation left in them.
void UNothingProgressMonitor::BeginOperation(void*)
{
    smCurrValue = 0;
    smDuration = 0;
}

void UNothingProgressMonitor::EndOperation(void*) {}
void UNothingProgressMonitor::SetDuration(int32_t duration, void*) { smDuration = duration; }
void UNothingProgressMonitor::SetCurrValue(int32_t value, void*) { smCurrValue = value; }
int32_t UNothingProgressMonitor::GetDuration(void*) { return smDuration; }
int32_t UNothingProgressMonitor::GetCurrValue(void*) { return smCurrValue; }
