#include "CHostModalDlg.h"

#include "Libraries/Corvale/Acrobat/ExtensionName.h"
#include "Libraries/Corvale/Acrobat/HostVersion.h"
#include "host/view_modal.h"

int StHostModalState::smHeld = 0;

StHostModalState::StHostModalState() : mEntered(smHeld == 0)
{
    if (!mEntered)
        return;
    ORV_REQUIRE_HOST(host::Area::View, 6, 0, "gAcroViewVersion >=0x00060000");
    host::AVWindow* token = host::windowNew(host::WindowLayerModal, host::WindowFlagModal, nullptr, GetExtensionName());
    ORV_REQUIRE_HOST(host::Area::View, 2, 0, "gAcroViewVersion >=0x00020000");
    host::beginModal(token);
    ++smHeld;
}

void StHostModalState::Leave()
{
    if (!mEntered)
        return;
    mEntered = false;
    --smHeld;
    ORV_REQUIRE_HOST(host::Area::View, 2, 0, "gAcroViewVersion >=0x00020000");
    host::endModal();
}

CHostModalDlg::CHostModalDlg(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags) {}

CHostModalDlg::~CHostModalDlg() { delete mHostModal; }

int CHostModalDlg::ExecModal()
{
    mHostModal = new StHostModalState;
    setModal(true);
    const int result = exec();
    // A dialog hidden without accept or reject leaves the state here.
    delete mHostModal;
    mHostModal = nullptr;
    return result;
}

void CHostModalDlg::done(int result)
{
    if (mHostModal)
        mHostModal->Leave();
    QDialog::done(result);
}
