// The life of the page-element undo controller inside the plug-in: made at
// start-up, deleted at unload, and the records of a document thrown away
// once it has been saved (they can no longer be taken back then).
#pragma once

#include "Libraries/Pdf/Pdf/CPDFElementUndoController.h"
#include "host/core.h"
#include "host/pd.h"

// The controller made at start-up; null before and after.
extern CPDFElementUndoController* sgUndoController;

// Start-up: makes the controller; -108 when it cannot be made.
void CreatePDFElementUndoController();
// Unload: deletes the controller with every record it keeps.
void DeletePDFElementUndoController();

// The undo step of the document-saved notification: clears the records of
// the viewer document showing `doc`. A document saved without a window has
// none; a save that failed leaves the records, since the file on disk has
// not changed. Answers whether records were cleared.
bool ClearUndoRecordsOfSavedDoc(const host::PDDoc& doc, host::ErrorCode error);
