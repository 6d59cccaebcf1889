#include "Libraries/Pdf/Pdf/PDFElementUndoLifecycle.h"

#include <new>

#include "Libraries/Corvale/Acrobat/HostVersion.h"
#include "Libraries/Corvale/Headers/CorvaleErrors.h"
#include "host/view_documents.h"

CPDFElementUndoController* sgUndoController = nullptr;

void CreatePDFElementUndoController()
{
    sgUndoController = new (std::nothrow) CPDFElementUndoController;
    if (!sgUndoController)
        throw host::PluginError(kMemoryFullError, "cannot make the page-element undo controller");
}

void DeletePDFElementUndoController()
{
    delete sgUndoController;
    sgUndoController = nullptr;
}

bool ClearUndoRecordsOfSavedDoc(const host::PDDoc& doc, host::ErrorCode error)
{
    if (error != 0)
        return false;
    ORV_REQUIRE_HOST(host::Area::View, 2, 0, "gAcroViewVersion >=AcroViewHFT_VERSION_2");
    host::AVDoc* avDoc = host::docFromPDDoc(doc);
    if (!avDoc)
        return false;
    CPDFElementUndoController::ClearStack(avDoc);
    return true;
}
