/*
 * Implements the Split menu item. The command runs the registered "QMPX_Split" batch command
 * through a new command object, which exists only for that one run. The item is enabled only while
 * a document is active.
 */
#include "SM/USMCallbacks.h"

#include "Libraries/Corvale/Acrobat/HostVersion.h"
#include "SM/SplitBatchCommand.h"
#include "host/batch.h"
#include "host/view_documents.h"

void USMCallbacks::ASM_SplitFileCommand(void*)
{
    ORV_REQUIRE_HOST(host::Area::Batch, 5, 0, "gAcroViewVersion >=0x00050000");
    host::AVCommand command = host::commandNew(host::atomFromString(kSplitCommandName));
    host::commandExecute(command);
    host::commandDestroy(command);
}

bool USMCallbacks::ASM_SplitFileIsEnabled(void*) { return host::activeDoc() != nullptr; }
