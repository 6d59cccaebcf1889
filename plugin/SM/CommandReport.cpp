/*
 * Passes a failure message as UTF-8 text, marked as a general error, to the command's report
 * procedure; with no procedure, nothing happens.
 */
#include "SM/CommandReport.h"

void ReportCommandError(host::AVCommand command, const std::string& message)
{
    void* clientData = nullptr;
    if (const host::AVCommandReportProc report = host::commandReportProc(command, &clientData)) {
        const host::ASText text = host::ASText::fromUtf8(message);
        report(host::CommandReportError, host::errors::General, &text, nullptr, nullptr, clientData);
    }
}
