/*
 * mInsideRun is fixed at construction: the destructor ends progress only for a command begun
 * outside a running one.
 */
#include "Services/UserCommand.h"

#include "Services/UnattendedRun.h"
#include "host/view_progress.h"

StUserCommand::StUserCommand() : mInsideRun(host::progressState().running)
{
    if (!mInsideRun && !unattendedrun::Active())
        host::clearCancel();
}

StUserCommand::~StUserCommand()
{
    if (!mInsideRun)
        host::endProgressIfRunning();
}
