/*
 * Connects the viewer's document open and close notifications to undo managers. DocOpenned asks
 * the subclass for a manager and appends it, and DocClosed removes and deletes it. The
 * notifications are registered once for the process through static pointers, with the first
 * controller initialized as client data. Later controllers therefore receive none until that one
 * is destroyed and unregisters.
 */
#include "Libraries/Pdf/Pdf/CAcroDocUndoController.h"

#include "Libraries/Corvale/Acrobat/ExtensionName.h"
#include "Libraries/Corvale/Headers/CorvaleErrors.h"

// clientData is the controller given at registration.
void CAcroDocUndoController_DocOpenedProc(host::AVDoc* avDoc, host::ErrorCode error, void* clientData)
{
    static_cast<CAcroDocUndoController*>(clientData)->DocOpenned(avDoc, error);
}

void CAcroDocUndoController_DocClosedProc(host::AVDoc* avDoc, void* clientData)
{
    static_cast<CAcroDocUndoController*>(clientData)->DocClosed(avDoc);
}

CAcroDocUndoController::CAcroDocUndoController() { Initialize(); }

CAcroDocUndoController::~CAcroDocUndoController()
{
    // Only the registered controller unregisters, using the same procedures and client data it
    // registered with. Clearing the pointers lets the next controller made register again.
    if (smNotifiedController == this) {
        host::unregisterNotification<host::notify::AVDocDidOpen>(smDocOpenedCallback, GetExtensionName(), this);
        host::unregisterNotification<host::notify::AVDocDidClose>(smDocClosedCallback, GetExtensionName(), this);
        smDocOpenedCallback = nullptr;
        smDocClosedCallback = nullptr;
        smNotifiedController = nullptr;
    }
    CAcroUndoManager* manager = nullptr;
    // Each pass takes the last manager, removes it and deletes it, until the array is empty.
    while (mManagers.FetchItemAt(CBridgeArray::kIndexLast, &manager)) {
        mManagers.RemoveItemAt(CBridgeArray::kIndexLast);
        delete manager;
    }
}

void CAcroDocUndoController::Initialize()
{
    // A set procedure means some controller is already registered, so this one registers nothing.
    if (smDocOpenedCallback)
        return;
    smDocOpenedCallback = &CAcroDocUndoController_DocOpenedProc;
    smDocClosedCallback = &CAcroDocUndoController_DocClosedProc;
    smNotifiedController = this;
    host::registerNotification<host::notify::AVDocDidOpen>(smDocOpenedCallback, GetExtensionName(), this);
    host::registerNotification<host::notify::AVDocDidClose>(smDocClosedCallback, GetExtensionName(), this);
}

CAcroUndoManager* CAcroDocUndoController::GetUndoManager(host::AVDoc* avDoc) const
{
    const int32_t count = static_cast<int32_t>(mManagers.GetCount());
    for (int32_t index = 0; index < count; ++index) {
        CAcroUndoManager* manager = nullptr;
        // The search is linear, and the first manager for the document wins.
        if (mManagers.FetchItemAt(index, &manager) && manager->GetAVDoc() == avDoc)
            return manager;
    }
    return nullptr;
}

// The error that comes with the notification is not checked. A null manager from the subclass
// becomes a PluginError, so nothing is appended.
void CAcroDocUndoController::DocOpenned(host::AVDoc* avDoc, host::ErrorCode /*error*/)
{
    CAcroUndoManager* manager = CreateUndoManager(avDoc);
    if (!manager)
        throw host::PluginError(kMemoryFullError, "cannot make an undo manager");
    mManagers.InsertItemAt(CBridgeArray::kIndexLast, &manager);
}

void CAcroDocUndoController::DocClosed(host::AVDoc* avDoc)
{
    // A document opened before registration has no manager and is ignored.
    CAcroUndoManager* manager = GetUndoManager(avDoc);
    if (!manager)
        return;
    mManagers.Remove(&manager);
    delete manager;
}
