// An undo manager that serves one viewer document.
#pragma once

#include "Libraries/Pdf/Pdf/CUndoManager.h"
#include "host/view_types.h"

class CAcroUndoManager : public CUndoManager {
public:
    CAcroUndoManager(host::AVDoc* avDoc, int32_t maxUndos);

    void SetAVDoc(host::AVDoc* avDoc) { mAVDoc = avDoc; }
    host::AVDoc* GetAVDoc() const { return mAVDoc; }

private:
    // Not owned.
    host::AVDoc* mAVDoc = nullptr;
};
