/*
 * Menu callbacks: each builds its dialog on the stack, runs it modally and destroys it on return;
 * the client data is not used.
 */
#include "Preferences/Ui/PreferencesMenus.h"

#include "Preferences/Ui/COrvindaleAboutDlg.h"
#include "Preferences/Ui/COrvindalePrefsDlg.h"

void UOrvindaleUtils::OpenPrefsExec(void*)
{
    COrvindalePrefsDlg dialog;
    dialog.ExecModal();
}

void UOrvindaleUtils::OpenAboutExec(void*)
{
    COrvindaleAboutDlg dialog;
    dialog.ExecModal();
}
