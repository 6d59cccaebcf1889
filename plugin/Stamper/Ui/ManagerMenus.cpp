/*
 * Opens the profile manager modally, either interactively or in command mode, where acceptance
 * reports whether a profile was picked.
 */
#include "Stamper/Ui/ManagerMenus.h"

#include "Stamper/Ui/CStampsManagerDlg.h"

void USCallbacks::SToolExec(void*)
{
    CStampsManagerDlg manager(nullptr, {}, false);
    manager.ExecModal();
}

bool USCallbacks::SToolEnabled(void*)
{
    return true;
}

bool PickProfileForCommand(host::ASCab& params)
{
    CStampsManagerDlg manager(nullptr, {}, true);
    // The manager does not own params. ExecModal blocks, so params outlives it.
    manager.SetUserData(&params);
    return manager.ExecModal() == QDialog::Accepted;
}
