// The Delete Links dialog: deletes all links or only dead ones, in the whole
// front document or in a page range typed by the user. Runs modally;
// "Confirm" does the work and closes it, unless the range is refused.
#pragma once

#include <memory>

#include "Services/Widgets/CHostModalDlg.h"

class Ui_DeleteLinksDlg;

class CDeleteLinksDlg : public CHostModalDlg {
    Q_OBJECT
public:
    explicit CDeleteLinksDlg(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~CDeleteLinksDlg() override;

    // The range text is one the page range takes (or the range is not
    // chosen); otherwise shows the page range's message in an "Error" box.
    bool Validate();

public slots:
    void doStart();
    void doUpdate();
    void accept() override;
    void reject() override;

protected:
    // "kPILDeleteLinkType" (dead links only) and "kPILPagesRange" (a range
    // instead of the whole document).
    const run::KeyTable* UnattendedKeys() const override;
    bool TakeUnattendedValues(const host::ASCab& values) override;
    bool AcceptUnattended() override;

private:
    // Deletes as the controls say; false when the range was refused.
    bool Delete();

    const std::unique_ptr<Ui_DeleteLinksDlg> ui;
};
