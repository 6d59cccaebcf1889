/*
 * Wraps the plug-in's Qt dialogs in the host's modal state. A static count lets only the outermost
 * dialog enter that state, and the dialogs can also run unattended for batch use. ExecModal either
 * runs exec under a state object that done() leaves, or, once RunUnattended has stored values,
 * calls ExecUnattended, which has the dialog take the values and accept itself without being
 * shown. A refusal is shown in an alert and kept until StopUnattended or the next RunUnattended
 * clears it.
 */
#include "CHostModalDlg.h"

#include "Libraries/Corvale/Acrobat/ExtensionName.h"
#include "Libraries/Corvale/Acrobat/HostVersion.h"
#include "host/view_alerts.h"
#include "host/view_modal.h"

int StHostModalState::smHeld = 0;
bool CHostModalDlg::smUnattended = false;
std::unique_ptr<host::ASCab> CHostModalDlg::smUnattendedValues;
std::string CHostModalDlg::smUnattendedRefusal;

namespace {

// Says why an unattended dialog was not accepted; answers what it said.
std::string SayNotAccepted(const QString& title, const char* why)
{
    host::AlertRequest request;
    request.message = "The dialog \"" + title.toStdString() + "\" was not accepted: " + why;
    request.icon = host::AlertIconError;
    host::alert(request);
    return request.message;
}

} // namespace

// The state is entered only when none is held, so an instance inside a held state enters nothing
// and its Leave does nothing.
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
    // mEntered is cleared first, so Leave from done() followed by the destructor decrements the
    // count only once.
    --smHeld;
    ORV_REQUIRE_HOST(host::Area::View, 2, 0, "gAcroViewVersion >=0x00020000");
    host::endModal();
}

CHostModalDlg::CHostModalDlg(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags) {}

CHostModalDlg::~CHostModalDlg() { delete mHostModal; }

int CHostModalDlg::ExecModal()
{
    if (smUnattended)
        return ExecUnattended();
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
    // mDone lets ExecUnattended tell whether AcceptUnattended actually closed the dialog.
    mDone = true;
    if (mHostModal)
        mHostModal->Leave();
    QDialog::done(result);
}

void CHostModalDlg::RunUnattended(std::unique_ptr<host::ASCab> values)
{
    smUnattended = true;
    smUnattendedValues = std::move(values);
    smUnattendedRefusal.clear();
}

void CHostModalDlg::StopUnattended()
{
    smUnattended = false;
    smUnattendedValues.reset();
    smUnattendedRefusal.clear();
}

// The base takes no values, so a dialog that does not override this is refused whenever values
// were given.
bool CHostModalDlg::TakeUnattendedValues(const host::ASCab&) { return false; }

int CHostModalDlg::ExecUnattended()
{
    mHostModal = new StHostModalState;
    mDone = false;
    // Preset to Rejected, so a dialog that never calls done() counts as refused.
    setResult(QDialog::Rejected);
    const char* refused = nullptr;
    // The checks run in order: the dialog must take the values, then accept unattended, then have
    // closed with Accepted. The first failure names the refusal.
    if (smUnattendedValues && !TakeUnattendedValues(*smUnattendedValues))
        refused = "it cannot take its values from a cabinet";
    else if (!AcceptUnattended())
        refused = "it cannot run without a display";
    else if (!mDone || result() != QDialog::Accepted)
        refused = "its values were refused";
    delete mHostModal;
    mHostModal = nullptr;
    if (refused) {
        smUnattendedRefusal = SayNotAccepted(windowTitle(), refused);
        return QDialog::Rejected;
    }
    return QDialog::Accepted;
}
