#include "CHostModalDlg.h"

#include <QApplication>
#include <QEvent>
#include <QMessageBox>

#include "KeyboardReturn.h"
#include "Libraries/Corvale/Acrobat/ExtensionName.h"
#include "Libraries/Corvale/Acrobat/HostVersion.h"
#include "Libraries/Corvale/Run/KeyTable.h"
#include "Services/UnattendedRun.h"
#include "host/command_keys.h"
#include "host/message_box_fit.h"
#include "host/view_alerts.h"
#include "host/view_modal.h"

int StHostModalState::smHeld = 0;
std::unique_ptr<host::ASCab> CHostModalDlg::smUnattendedValues;
std::string CHostModalDlg::smUnattendedRefusal;
std::string CHostModalDlg::smUnattendedReason;
std::string CHostModalDlg::smUnattendedDoneInPart;
bool CHostModalDlg::smUnattendedMisfit = false;
bool CHostModalDlg::smUnattendedKeysNamed = false;
CHostModalDlg::KeysHeard CHostModalDlg::smUnattendedKeysHeard;

namespace {

// While an unattended dialog runs its OK: the message of each message box
// it shows (closed at once as if dismissed, since nobody can answer it), so
// that a refusal can say what the dialog said.
class MessageBoxWatcher : public QObject {
public:
    MessageBoxWatcher() { qApp->installEventFilter(this); }
    ~MessageBoxWatcher() override { qApp->removeEventFilter(this); }
    const std::string& last() const { return mLast; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show)
            if (auto* box = qobject_cast<QMessageBox*>(watched); box && box->isWindow()) {
                mLast = box->text().toStdString();
                QMetaObject::invokeMethod(box, &QDialog::reject, Qt::QueuedConnection);
            }
        return QObject::eventFilter(watched, event);
    }

private:
    std::string mLast;
};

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

CHostModalDlg::CHostModalDlg(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    keyboardreturn::Install();
}

// Every message box the plug-in shows fits its screen, however many files
// or items its message lists (a line each), from the application's start
// (at once when the library comes after it).
static void FitMessageBoxesToScreen() { host::fitEveryMessageBoxToScreen(); }
Q_COREAPP_STARTUP_FUNCTION(FitMessageBoxesToScreen)

CHostModalDlg::~CHostModalDlg() { delete mHostModal; }

int CHostModalDlg::ExecModal()
{
    if (IsUnattended())
        return ExecUnattended();
    mHostModal = new StHostModalState;
    setModal(true);
    // Where the keyboard goes when it closes is the rule of every dialog
    // (KeyboardReturn.h).
    const int result = exec();
    // A dialog hidden without accept or reject leaves the state here.
    delete mHostModal;
    mHostModal = nullptr;
    return result;
}

void CHostModalDlg::done(int result)
{
    mDone = true;
    if (mHostModal)
        mHostModal->Leave();
    QDialog::done(result);
}

bool CHostModalDlg::IsUnattended() { return unattendedrun::Active(); }

void CHostModalDlg::RunUnattended(std::unique_ptr<host::ASCab> values)
{
    unattendedrun::SetActive(true);
    smUnattendedValues = std::move(values);
    smUnattendedRefusal.clear();
    smUnattendedDoneInPart.clear();
    smUnattendedMisfit = false;
    smUnattendedKeysNamed = false;
}

void CHostModalDlg::StopUnattended()
{
    unattendedrun::SetActive(false);
    smUnattendedValues.reset();
    smUnattendedRefusal.clear();
    smUnattendedDoneInPart.clear();
    smUnattendedMisfit = false;
    smUnattendedKeysNamed = false;
    smUnattendedKeysHeard = nullptr;
}

void CHostModalDlg::HearUnattendedKeys(KeysHeard heard) { smUnattendedKeysHeard = std::move(heard); }

bool CHostModalDlg::TakeUnattendedValues(const host::ASCab&) { return false; }

void CHostModalDlg::PutUnattendedKeys(host::ASCab& keys) const
{
    if (const run::KeyTable* table = UnattendedKeys())
        table->Put(keys);
}

void CHostModalDlg::SayValuesRefused(const QString& title, const QString& message)
{
    if (IsUnattended()) {
        smUnattendedReason = message.toStdString();
        return;
    }
    QMessageBox::information(this, title, message, QMessageBox::Ok);
}

void CHostModalDlg::SayDoneInPart(const QString& what)
{
    if (IsUnattended())
        smUnattendedDoneInPart = what.toStdString();
}

int CHostModalDlg::ExecUnattended()
{
    mHostModal = new StHostModalState;
    mDone = false;
    setResult(QDialog::Rejected);
    std::string refused;
    // What the dialog's own checks said when they refused the values (a
    // message box, or an alert through the host).
    std::string said;
    host::ASCab keys;
    PutUnattendedKeys(keys);
    if (keys.count() > 0 && !smUnattendedKeysNamed) {
        smUnattendedKeysNamed = true;
        if (smUnattendedKeysHeard)
            smUnattendedKeysHeard(windowTitle().toStdString(), keys);
    }
    const std::string misfits =
        smUnattendedValues ? run::DescribeMisfits(host::kindMisfits(keys, *smUnattendedValues)) : std::string();
    // Values of another kind than their key is read as, and numbers outside
    // their key's range, are refused before any is taken.
    const run::KeyTable* table = UnattendedKeys();
    const std::string outOfRange = smUnattendedValues && table ? table->OutOfRange(*smUnattendedValues) : std::string();
    if (!misfits.empty()) {
        refused = misfits;
        smUnattendedMisfit = true;
    } else if (!outOfRange.empty()) {
        // Refused before any is taken: nothing of them is kept.
        refused = outOfRange;
    } else if (smUnattendedValues && (smUnattendedReason.clear(), host::takeAsRead(keys, *smUnattendedValues),
                                      !TakeUnattendedValues(*smUnattendedValues))) {
        // What the dialog said through SayValuesRefused, if anything.
        refused = smUnattendedReason.empty() ? "it cannot take its values from a cabinet"
                                             : "its values were refused: " + smUnattendedReason;
        smUnattendedReason.clear();
    } else {
        const size_t alertsBefore = host::recordedAlerts().size();
        smUnattendedReason.clear();
        const MessageBoxWatcher watcher;
        const bool ran = AcceptUnattended();
        const auto& alerts = host::recordedAlerts();
        said = !smUnattendedReason.empty()          ? smUnattendedReason
               : alerts.size() > alertsBefore       ? alerts.back().request.message
                                                    : watcher.last();
        smUnattendedReason.clear();
        if (!ran)
            refused = "it cannot run without a display";
        else if (!mDone || result() != QDialog::Accepted)
            refused = said.empty() ? "its values were refused" : "its values were refused: " + said;
    }
    delete mHostModal;
    mHostModal = nullptr;
    if (!refused.empty()) {
        smUnattendedRefusal = SayNotAccepted(windowTitle(), refused.c_str());
        return QDialog::Rejected;
    }
    return QDialog::Accepted;
}
