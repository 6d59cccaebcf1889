// The "Find Bookmarks" dialog: finds the bookmarks of the front document
// whose titles match a text and deletes them, or gives them the name,
// colour, style or action of a template bookmark kept in a scratch
// document. Modeless from the Bookmarks menu (it runs the search itself);
// modal for the batch command (it only fills the command's cabinet).
//
// The replacement action is made with the go-to dialogs, taken away with
// "None", or, for the other kinds, edited by the host's action editor of
// the kind (kinds it has none for are disabled).
#pragma once

#include <memory>

#include "Services/Widgets/CHostModalDlg.h"
#include "Platform/TFileSpecifier.h"
#include "Radidezive/Engine/APIBookmark.h"
#include "host/cabinet.h"
#include "host/core.h"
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
    // The colour list shows the template's colour ("(none)" when it has none).
    void ShowTemplateColour();
    // The template's action, edited by the host's editor of `type`.
    void EditWithHost(host::ASAtom type);

    // The form's widgets by their object names (generated from
    // "CFindBookmarksDlg.ui").
    const std::unique_ptr<Ui_FindBookmarksDlg> ui;
    CItemObject mTemplate;
    host::PDDoc mScratch;
    TFileSpecifier mScratchFile;
    bool mScratchFromFile = false;
    bool mModal = false;
};
