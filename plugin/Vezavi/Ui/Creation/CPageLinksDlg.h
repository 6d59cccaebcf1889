// "Create Page Links": how page-number links look, the view they open and
// which pages are scanned. Modeless (the Links menu) it runs the engine on
// the front document; run by exec (the batch command's set-up) it fills
// the form from mCabinet and only hands back the new settings.
#pragma once

#include <QDialog>
#include <memory>

#include "host/cabinet.h"

class Ui_PageLinksDlg;

class CPageLinksDlg : public QDialog {
    Q_OBJECT
public:
    explicit CPageLinksDlg(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~CPageLinksDlg() override;

    // Fills the form from mCabinet; nothing when it is null.
    void LoadCabData();
    // mCabinet becomes a new cabinet (owned by the dialog until a caller
    // copies it) holding the form.
    void Save();
    // False, after the "Error" box, for a range text the page range refuses.
    bool Validate();
    // Whether a Create Page Links dialog is open (from its making until it
    // closes): the menu item's check mark.
    static bool IsOpen();

    // The settings: the caller's before exec, the dialog's after Save.
    host::ASCab* mCabinet = nullptr;
    std::unique_ptr<Ui_PageLinksDlg> ui;

public slots:
    void doUpdate();
    void doCheckLineColorCombo(int index);
    int exec() override;
    void accept() override;
    void reject() override;

private:
    std::unique_ptr<host::ASCab> mSaved;
};
