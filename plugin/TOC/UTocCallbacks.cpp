/*
 * Menu entry points: executing opens a new modeless build dialog, and the item is always enabled.
 */
#include "TOC/UTocCallbacks.h"

#include "TOC/CBuildTOCDlg.h"

void UTocCallbacks::TocExec(void*)
{
    auto* dialog = new CBuildTOCDlg();
    dialog->show();
}

bool UTocCallbacks::TocEnabled(void*) { return true; }
