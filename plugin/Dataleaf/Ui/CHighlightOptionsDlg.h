// "Field Highlighting": which fields the merge highlights (the blank ones,
// or those containing a text) and in which colour. OK writes the four
// highlight keys into the cabinet it was given; Cancel changes nothing.
#pragma once

#include <memory>

#include "Services/Widgets/CHostModalDlg.h"
#include "host/cabinet.h"

class Ui_HighlightOptionsDlg;

class CHighlightOptionsDlg : public CHostModalDlg {
    Q_OBJECT
public:
    CHighlightOptionsDlg(QWidget* parent, host::ASCab* cabinet, Qt::WindowFlags flags = {});
    ~CHighlightOptionsDlg() override;

public slots:
    void accept() override;
    // "Custom..." opens the colour chooser; a cancelled chooser keeps the
    // custom colour there was.
    void doCheckColorCombo(int index);

private:
    const std::unique_ptr<Ui_HighlightOptionsDlg> ui;
    host::ASCab* mCabinet;
    int mColor = 0;
};
