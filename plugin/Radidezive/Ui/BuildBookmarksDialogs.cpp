/*
 * Shows the Build Bookmarks dialog modelessly, or, for a batch command, runs it modally on a
 * duplicate of the parameters.
 */
#include "Radidezive/Ui/BuildBookmarksDialogs.h"

#include "Radidezive/Ui/CBuildBookmarksDlg.h"

void ShowBuildBookmarksDialog()
{
    auto* dialog = new CBuildBookmarksDlg(nullptr, {}, false);
    dialog->show();
}

std::unique_ptr<host::ASCab> RunBuildBookmarksForCommand(const host::ASCab& params)
{
    CBuildBookmarksDlg dialog(nullptr, {}, false);
    std::unique_ptr<host::ASCab> working = params.duplicate();
    // The dialog holds only a raw pointer, while working owns the cabinet. The edits the dialog
    // makes through mCab are therefore exactly what is returned on Accept.
    dialog.mCab = working.get();
    if (dialog.exec() != QDialog::Accepted)
        return nullptr;
    return working;
}
