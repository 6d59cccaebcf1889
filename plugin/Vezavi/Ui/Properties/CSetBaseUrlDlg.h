// The Set Base URL dialog: stores (or removes) the front document's base URL
// and may put it in front of every relative web address of the document.
// The field opens with the document's present base URL, so that OK at once
// keeps it.
#pragma once

#include <memory>

#include "Services/Widgets/CHostModalDlg.h"
#include "host/cabinet.h"

class Ui_SetBaseUrlDlg;

class CSetBaseUrlDlg : public CHostModalDlg {
    Q_OBJECT
public:
    explicit CSetBaseUrlDlg(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~CSetBaseUrlDlg() override;

    // The controls as settings: "kPILBaseURL", "kPILBaseURLDoc",
    // "kPILBaseURLAppend".
    void doValidateUrl();
    const host::ASCab& Settings() const { return *mSettings; }

public slots:
    void doAccept();
    void doCancel();
    void accept() override;
    void reject() override;

protected:
    const run::KeyTable* UnattendedKeys() const override;
    bool TakeUnattendedValues(const host::ASCab& values) override;
    bool AcceptUnattended() override;

private:
    const std::unique_ptr<Ui_SetBaseUrlDlg> ui;
    std::unique_ptr<host::ASCab> mSettings;
};
