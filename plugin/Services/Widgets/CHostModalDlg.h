// The convention by which a Qt dialog runs modally inside the host: the
// host's modal state is entered before the dialog runs and left exactly once
// by whichever way the dialog closes (OK, Cancel, Escape, the window's close
// button, or being hidden).
#pragma once

#include <QDialog>
#include <functional>
#include <memory>
#include <string>

#include "host/cabinet.h"

namespace run {
class KeyTable;
}

// The host's modal state for the length of a scope, with a modal token of
// its own. Inside a modal dialog of the plug-in that already holds the
// state, it does nothing. A static file dialog is wrapped in one, and the
// caller calls Leave() as soon as the file dialog returns.
class StHostModalState {
public:
    StHostModalState();
    ~StHostModalState() { Leave(); }
    StHostModalState(const StHostModalState&) = delete;
    StHostModalState& operator=(const StHostModalState&) = delete;

    // Leaves the state; later calls do nothing.
    void Leave();
    // Whether a modal state of the plug-in is held now.
    static bool IsHeld() { return smHeld > 0; }

private:
    bool mEntered;
    static int smHeld;
};

// Base of the plug-in's modal dialogs.
//
// A program without a display (orvindale-batch running a menu item) runs
// them unattended: ExecModal then gives the dialog the values handed over,
// or leaves it with its own saved settings, runs its accept path (the
// validation and what it keeps on OK) and answers without showing it. A
// dialog that cannot take the values, or whose validation refuses them,
// answers Rejected after an error alert, as does a dialog that does not run
// unattended (it does not override AcceptUnattended).
class CHostModalDlg : public QDialog {
    Q_OBJECT
public:
    explicit CHostModalDlg(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~CHostModalDlg() override;

    // Runs the dialog modally and answers exec's result.
    int ExecModal();
    // Accept and reject end here: the host's modal state is left first.
    void done(int result) override;

    // From now on dialogs run unattended, with these values (none: each
    // dialog's saved settings).
    static void RunUnattended(std::unique_ptr<host::ASCab> values);
    static void StopUnattended();
    static bool IsUnattended();
    // Why the last dialog run unattended was not accepted; empty while every
    // one was.
    static const std::string& UnattendedRefusal() { return smUnattendedRefusal; }
    // Whether that refusal was of values of a kind their keys are not read
    // as: refused before the dialog took any of them.
    static bool UnattendedValuesMisfit() { return smUnattendedMisfit; }
    // What the run of a dialog accepted unattended did when it did only part
    // of its work (SayDoneInPart); empty when it did all of it.
    static const std::string& UnattendedDoneInPart() { return smUnattendedDoneInPart; }
    // Tells `heard` of the first dialog run unattended that names its keys
    // (each with a value of the kind it is read as) as soon as it is
    // reached, before it takes a value or runs its OK: its title and its
    // keys.
    using KeysHeard = std::function<void(const std::string& reader, const host::ASCab& keys)>;
    static void HearUnattendedKeys(KeysHeard heard);

protected:
    // The keys the dialog reads from values given for an unattended run,
    // with the kind each is read as. A given value of another kind is
    // refused before any is taken. None (the default): the dialog takes the
    // values as they come.
    virtual const run::KeyTable* UnattendedKeys() const { return nullptr; }
    // The same table as a cabinet of keys (as host::CommandParamKeysProp
    // describes), for a dialog whose keys are those of its saved settings;
    // by default UnattendedKeys().
    virtual void PutUnattendedKeys(host::ASCab& keys) const;
    // Takes values given for an unattended run into the widgets; false when
    // the dialog cannot take values from a cabinet.
    virtual bool TakeUnattendedValues(const host::ASCab& values);
    // Runs what OK does in this dialog; false (the default) for a dialog
    // that needs a person and cannot run unattended.
    virtual bool AcceptUnattended() { return false; }
    // Says why the dialog's checks refused its values: in a message box, or
    // unattended in the refusal the run reports. A message box or host
    // alert the checks show themselves is taken as the reason as well.
    void SayValuesRefused(const QString& title, const QString& message);
    // Says how much a run that did only part of its work did ("the set of
    // bookmarks was added to 2 of 3 files"): unattended, in the run's result
    // line; a person reads it in the dialog's own summary.
    static void SayDoneInPart(const QString& what);

private:
    int ExecUnattended();

    StHostModalState* mHostModal = nullptr;
    bool mDone = false;
    static std::unique_ptr<host::ASCab> smUnattendedValues;
    static std::string smUnattendedRefusal;
    static std::string smUnattendedReason;
    static std::string smUnattendedDoneInPart;
    static bool smUnattendedMisfit;
    // A dialog run unattended named its keys.
    static bool smUnattendedKeysNamed;
    static KeysHeard smUnattendedKeysHeard;
};
