// The Links and Bookmarks Audit dialog: lists the links or the bookmarks of
// the front document whose actions are broken, shows a listed link in the
// page view (a bookmark in the bookmarks pane) on a double-click, and
// repairs the selected one with the Link Action Editor or the bookmark
// dialog; a repaired row reads "Fixed". Modeless, one new dialog per run of
// the menu item "Audit Links".
#pragma once

#include <QDialog>
#include <memory>

#include "Vezavi/Ui/Audit/CLinkAudit.h"
#include "host/pd.h"

class Ui_AuditorDlg;

class CAuditorDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAuditorDlg(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~CAuditorDlg() override;

    // The objects of the rows after a bookmark or a link audit; at most one
    // of the two is non-empty, and its item i belongs to row i.
    AuditObjects mBookmarkList;
    AuditObjects mLinkList;

public slots:
    void fixEnable();
    void doUpdate();
    void loadRepairDialog();
    void findIssues();
    void doClose();
    void accept() override;
    void reject() override;

private:
    // The audited document while it is open; the null document (and the
    // table emptied) once it was closed.
    host::PDDoc AuditedDocument();
    void FitColumnsToTable();

    const std::unique_ptr<Ui_AuditorDlg> ui;
    // The rows' objects belong to this document.
    host::PDDoc mAuditedDoc;
};

// The menu item "Audit Links".
void LAuditorExec(void* clientData);
bool LAuditorIsEnabled(void* clientData);
