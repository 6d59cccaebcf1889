// The convention by which a Qt dialog runs modally inside the host: the
// host's modal state is entered before the dialog runs and left exactly once
// by whichever way the dialog closes (OK, Cancel, Escape, the window's close
// button, or being hidden).
#pragma once

#include <QDialog>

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
class CHostModalDlg : public QDialog {
    Q_OBJECT
public:
    explicit CHostModalDlg(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~CHostModalDlg() override;

    // Runs the dialog modally and answers exec's result.
    int ExecModal();
    // Accept and reject end here: the host's modal state is left first.
    void done(int result) override;

private:
    StHostModalState* mHostModal = nullptr;
};
