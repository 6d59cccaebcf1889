/*
 * Menu callbacks: each builds its dialog on the stack, runs it modally and destroys it on return.
 */
#include "Preferences/PreferencesMenus.h"

#include "Preferences/COrvindaleAboutDlg.h"
#include "Preferences/COrvindalePrefsDlg.h"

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
