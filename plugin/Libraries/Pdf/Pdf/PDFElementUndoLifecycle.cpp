/*
 * Owns the one global page-element undo controller: creation uses nothrow new and turns a failed
 * allocation into a memory-full plug-in error, and deletion frees it and resets the pointer to
 * null.
 */
#include "Libraries/Pdf/Pdf/PDFElementUndoLifecycle.h"

#include <new>

#include "Libraries/Corvale/Headers/CorvaleErrors.h"
#include "host/core.h"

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
