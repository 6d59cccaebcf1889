// The small modal dialog that edits the page choice of one merge list
// entry: a predefined set, a page-range text or a from-to range, and
// "Validate page range (Slow)". OK writes the choice into the entry only
// when it fits the file's pages.
#pragma once

#include <memory>

#include "Services/Widgets/CHostModalDlg.h"

class CMergeFile;
class Ui_MergeOptionsDlg;

class CMergeOptionsDlg : public CHostModalDlg {
    Q_OBJECT
public:
    CMergeOptionsDlg(CMergeFile* file, QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~CMergeOptionsDlg() override;

    // Checks the dialog's choice against the entry's pages; a refusal is
    // said in a note.
    uint16_t Validate();


public slots:
    void doUpdateDlg();
    void doSave();
    void reject() override;
    void accept() override;

private:
    CMergeFile* mMergeFile;
    std::unique_ptr<Ui_MergeOptionsDlg> mForm;
};
