// The "Edit All Bookmarks Properties" dialog: colour and style, title case
// (with a list of excluded words on its second page) and the view and window
// of go-to actions, for all bookmarks of the front document or one level's.
// Modeless; "Start" runs it on the front document and closes the dialog.
#pragma once

#include <QStringList>
#include <memory>

#include "Services/Widgets/CHostModalDlg.h"
#include "host/cabinet.h"

class Ui_BookmarkPropertiesDlg;

class CBookmarkPropertiesDlg : public CHostModalDlg {
    Q_OBJECT
public:
    CBookmarkPropertiesDlg(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~CBookmarkPropertiesDlg() override;

    // The first page's choices into `cabinet`.
    void GetUserData(host::ASCabinet cabinet);
    void OnStart();
    // The exclude list the settings cabinet holds, in order.
    static QStringList ExcludeList(const host::ASCab& settings);
    // The list rows as the cabinet stored under "ExcludeList" and in a list
    // file: "excount" and "key0", "key1", ...
    std::unique_ptr<host::ASCab> ListCabinet() const;

public slots:
    void doCheckColorCombo(int inIndex);
    void doEnableTab1();
    void doEnableTab2();
    void doAdd();
    void doRemove();
    void doModify();
    void doSaveListToFile();
    void doLoadListFromFile();
    void doSaveList();
    void doUpdate();
    void accept() override;
    void reject() override;

private:
    void StoreList();

    // The form's widgets by their object names (generated from
    // "CBookmarkPropertiesDlg.ui").
    const std::unique_ptr<Ui_BookmarkPropertiesDlg> ui;
    std::unique_ptr<host::ASCab> mCabinet;
};
