#include "Stamper/Ui/StamperMenus.h"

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
