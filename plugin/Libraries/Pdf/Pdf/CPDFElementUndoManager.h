// The undo manager of one viewer document's page-element records.
#pragma once

#include "Libraries/Pdf/Pdf/CAcroUndoManager.h"

class CPDFElementUndoManager : public CAcroUndoManager {
public:
    CPDFElementUndoManager(host::AVDoc* avDoc, int32_t maxUndos);

    void SetUndoAction(CUndoManagerData* record) override;
    // A null record takes the newest record off and deletes it.
    bool GetUndoAction(CUndoManagerData** record) override;

    int32_t UndoActionCount() const;
    bool UndoActionAvailable() const;
};
