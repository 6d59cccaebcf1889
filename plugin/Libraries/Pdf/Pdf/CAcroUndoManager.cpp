/*
 * Hands maxUndos to the base manager and records the viewer document.
 */
#include "Libraries/Pdf/Pdf/CAcroUndoManager.h"

CAcroUndoManager::CAcroUndoManager(host::AVDoc* avDoc, int32_t maxUndos) : CUndoManager(maxUndos)
{
    SetAVDoc(avDoc);
}
