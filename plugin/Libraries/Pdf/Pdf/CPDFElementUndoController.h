// The single page-element undo controller, made at plug-in start-up and
// deleted at unload, and the static operations through which the rest of
// the plug-in files, counts, takes and clears the records of a viewer
// document. Each operation on a document without a manager does nothing
// and answers 0 or false.
#pragma once

#include <cstdint>

#include "Libraries/Pdf/Pdf/CAcroDocUndoController.h"
#include "Libraries/Pdf/Pdf/CPDFElementUndoManager.h"

class CPDFElementUndoController : public CAcroDocUndoController {
public:
    // Each manager keeps at most this many records.
    static constexpr int32_t kMaxUndos = 1000000;

    CPDFElementUndoController();
    ~CPDFElementUndoController() override;

    CAcroUndoManager* CreateUndoManager(host::AVDoc* avDoc) override;

    // The controller made last and not yet deleted; null before start-up.
    static CPDFElementUndoController* GetPDFElementUndoController() { return smPDFElementUndoController; }
    // The document's manager takes the record over and true is answered;
    // without a manager the record stays the caller's and false is answered.
    static bool SetUndoAction(host::AVDoc* avDoc, CUndoManagerData* record);
    // The newest record of the document, now the caller's.
    static bool PopLastAction(host::AVDoc* avDoc, CUndoManagerData** record);
    static int32_t GetUndoActions(host::AVDoc* avDoc);
    static bool UndoActionAvailable(host::AVDoc* avDoc);
    // Deletes every record of the document.
    static void ClearStack(host::AVDoc* avDoc);

private:
    static CPDFElementUndoManager* ManagerOf(host::AVDoc* avDoc);
    static inline CPDFElementUndoController* smPDFElementUndoController = nullptr;
};
