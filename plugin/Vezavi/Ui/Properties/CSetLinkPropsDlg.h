// The Set Link Properties dialog: the properties of existing links to
// change (destination view, size, border, highlight, colour, lock) and the
// links to change (the link tool's selection, a page set or a page range).
// OK writes the choices into a link-properties cabinet and applies it to
// the front document.
#pragma once

#include <memory>

#include "Services/Widgets/CHostModalDlg.h"
#include "host/cabinet.h"

class Ui_SetLinkPropsDlg;

class CSetLinkPropsDlg : public CHostModalDlg {
    Q_OBJECT
public:
    explicit CSetLinkPropsDlg(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~CSetLinkPropsDlg() override;

    // The choices as a link-properties cabinet ("Don't Adjust" lists write
    // -1 or nothing).
    std::unique_ptr<host::ASCab> Save() const;

public slots:
    // Line width, style and colour apply to visible rectangles only.
    void doUpdate();
    // "Custom..." asks for a colour; cancelling keeps the one it had.
    void doCheckLineColorCombo(int index);
    void accept() override;
    void reject() override;

protected:
    // Unattended, the values given are applied over the form's defaults: a
    // link-properties cabinet ("kPILPagesRange" or "kPILPagesDefined"
    // choose pages instead of the selection).
    const run::KeyTable* UnattendedKeys() const override;
    bool TakeUnattendedValues(const host::ASCab& values) override;
    bool AcceptUnattended() override;

private:
    // The page-range text is one the page range takes; otherwise shows its
    // message in an "Error" box.
    bool ValidateRange();
    void Apply(const host::ASCab& settings);

    const std::unique_ptr<Ui_SetLinkPropsDlg> ui;
    std::unique_ptr<host::ASCab> mUnattendedValues;
};
