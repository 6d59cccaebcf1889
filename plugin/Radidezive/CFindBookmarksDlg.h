// The "Find Bookmarks" dialog: finds the bookmarks of the front document
// whose titles match a text and deletes them, or gives them the name,
// colour, style or action of a template bookmark kept in a scratch
// document. Modeless from the Bookmarks menu (it runs the search itself);
// modal for the batch command (it only fills the command's cabinet).
//
// Of the replacement actions only "None" (remove the action) is offered:
// the editors of the other kinds are not part of this build, so their
// entries in the action list are disabled.
#pragma once

#include <memory>

#include "CHostModalDlg.h"
#include "MAC/TFileSpecifier.h"
#include "Radidezive/APIBookmark.h"
#include "host/cabinet.h"
#include "host/pd.h"

class Ui_FindBookmarksDlg;

class CFindBookmarksDlg : public CHostModalDlg {
    Q_OBJECT
public:
    CFindBookmarksDlg(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~CFindBookmarksDlg() override;

    // Fills the widgets from mCabinet and runs the dialog modally.
    int exec() override;
    void GetUserData(host::ASCabinet cab);
    void SetUserData(host::ASCabinet cab);

    std::unique_ptr<host::ASCab> mCabinet;

public slots:
    void onDelete();
    void doCheckColorCombo(int index);
    void onAction();
    void doUpdate();
    void accept() override;
    void reject() override;

private:
    void CloseScratch();

    // The form's widgets by their object names (generated from
    // "CFindBookmarksDlg.ui").
    const std::unique_ptr<Ui_FindBookmarksDlg> ui;
    CItemObject mTemplate;
    host::PDDoc mScratch;
    TFileSpecifier mScratchFile;
    bool mScratchFromFile = false;
    bool mModal = false;
};
