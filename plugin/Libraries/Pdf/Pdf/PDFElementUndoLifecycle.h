// The page-element undo controller's place in the plug-in's life: made at
// start-up, deleted at unload.
#pragma once

#include "Libraries/Pdf/Pdf/CPDFElementUndoController.h"

// The controller made at start-up; null before and after.
extern CPDFElementUndoController* sgUndoController;

// Start-up: makes the controller; -108 when it cannot be made.
void CreatePDFElementUndoController();
// Unload: deletes the controller with every record it keeps.
void DeletePDFElementUndoController();
