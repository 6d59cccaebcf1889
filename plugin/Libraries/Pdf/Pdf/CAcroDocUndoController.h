// Keeps one undo manager per viewer document: made when the viewer opens a
// document, deleted with its records when the viewer closes it. Documents
// open before the controller was made have no manager.
#pragma once

#include "Libraries/Corvale/CrossPlatform/CBridgeArray.h"
#include "Libraries/Pdf/Pdf/CAcroUndoManager.h"
#include "host/core.h"
#include "host/notifications.h"
#include "host/view_types.h"

class CAcroDocUndoController {
public:
    CAcroDocUndoController();
    // Deletes every manager, last first. The controller that receives the
    // viewer's notifications takes them back, so none reaches it afterwards.
    virtual ~CAcroDocUndoController();
    CAcroDocUndoController(const CAcroDocUndoController&) = delete;
    CAcroDocUndoController& operator=(const CAcroDocUndoController&) = delete;

    // A new manager for the document; null when none can be made.
    virtual CAcroUndoManager* CreateUndoManager(host::AVDoc* avDoc) = 0;

    // Registers the document notifications, once for all controllers.
    void Initialize();
    // The first manager kept for the document; null when it has none.
    CAcroUndoManager* GetUndoManager(host::AVDoc* avDoc) const;

    // A manager for every document the viewer opens; -108 when none is made.
    void DocOpenned(host::AVDoc* avDoc, host::ErrorCode error);
    void DocClosed(host::AVDoc* avDoc);

    // The procedures registered with the viewer; null until registered.
    static inline host::notify::AVDocDidOpen::Proc smDocOpenedCallback = nullptr;
    static inline host::notify::AVDocDidClose::Proc smDocClosedCallback = nullptr;

private:
    // The controller the notifications were registered for.
    static inline CAcroDocUndoController* smNotifiedController = nullptr;

    // Owned CAcroUndoManager*, in the order the documents were opened.
    CBridgeArray mManagers;
};

void CAcroDocUndoController_DocOpenedProc(host::AVDoc* avDoc, host::ErrorCode error, void* clientData);
void CAcroDocUndoController_DocClosedProc(host::AVDoc* avDoc, void* clientData);
