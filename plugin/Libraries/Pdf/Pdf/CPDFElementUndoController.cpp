/*
 * Keeps the one live controller in a static pointer and routes each static operation to the undo
 * manager the base controller holds for a viewer document. The constructor registers the newest
 * instance, and the destructor clears the pointer only if it still names this one, so deleting an
 * older controller leaves a newer one registered. Each operation looks its manager up through
 * ManagerOf first.
 */
#include "Libraries/Pdf/Pdf/CPDFElementUndoController.h"

#include <new>

CPDFElementUndoController::CPDFElementUndoController() { smPDFElementUndoController = this; }

CPDFElementUndoController::~CPDFElementUndoController()
{
    if (smPDFElementUndoController == this)
        smPDFElementUndoController = nullptr;
}

CAcroUndoManager* CPDFElementUndoController::CreateUndoManager(host::AVDoc* avDoc)
{
    // With nothrow, running out of memory hands null back instead of throwing.
    return new (std::nothrow) CPDFElementUndoManager(avDoc, kMaxUndos);
}

CPDFElementUndoManager* CPDFElementUndoController::ManagerOf(host::AVDoc* avDoc)
{
    if (!smPDFElementUndoController)
        return nullptr;
    // The cast relies on managers coming from CreateUndoManager, which only makes
    // CPDFElementUndoManager.
    return static_cast<CPDFElementUndoManager*>(smPDFElementUndoController->GetUndoManager(avDoc));
}

bool CPDFElementUndoController::SetUndoAction(host::AVDoc* avDoc, CUndoManagerData* record)
{
    CPDFElementUndoManager* manager = ManagerOf(avDoc);
    if (!manager)
        return false;
    manager->SetUndoAction(record);
    return true;
}

bool CPDFElementUndoController::PopLastAction(host::AVDoc* avDoc, CUndoManagerData** record)
{
    CPDFElementUndoManager* manager = ManagerOf(avDoc);
    // Also false when the manager has no record to give.
    return manager && manager->GetUndoAction(record);
}

int32_t CPDFElementUndoController::GetUndoActions(host::AVDoc* avDoc)
{
    CPDFElementUndoManager* manager = ManagerOf(avDoc);
    return manager ? manager->UndoActionCount() : 0;
}

bool CPDFElementUndoController::UndoActionAvailable(host::AVDoc* avDoc)
{
    CPDFElementUndoManager* manager = ManagerOf(avDoc);
    return manager && manager->UndoActionAvailable();
}

void CPDFElementUndoController::ClearStack(host::AVDoc* avDoc)
{
    if (CPDFElementUndoManager* manager = ManagerOf(avDoc))
        manager->ClearStack();
}
