/*
 * Opens a new modeless build dialog for the command, which stays enabled.
 */
#include "TOC/Ui/UTocCallbacks.h"

#include "TOC/Ui/CBuildTOCDlg.h"

void UTocCallbacks::TocExec(void*)
{
    auto* dialog = new CBuildTOCDlg();
    dialog->show();
}

bool UTocCallbacks::TocEnabled(void*) { return true; }
