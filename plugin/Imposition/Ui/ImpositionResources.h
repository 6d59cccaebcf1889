// The pictures of the imposition dialogs, registered once before the first
// dialog is built.
#pragma once

void RegisterImpositionResources();
