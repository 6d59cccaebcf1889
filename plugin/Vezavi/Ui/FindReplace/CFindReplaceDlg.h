// "Find and Replace Destinations": the kind of destination to look for
// (external file, web address, page number, named destination), the text
// to find and the text to put in its place, where to look (links,
// bookmarks, form fields), how to compare, and whether to convert each hit
// to another kind of destination.
//
// Modeless (the Links menu) Find Next steps to the next matching link,
// field or bookmark of the front document, Replace rewrites the selected
// links and the bookmark found last, and Replace All rewrites the whole
// document and reports the count. Run by exec (the set-up of the batch
// command "ChangeLinkFilesCmd") it only edits the settings in mFindCab:
// Replace and Replace All are hidden and Find Next reads "OK".
#pragma once

#include <QString>
#include <cstdint>
#include <memory>

#include "Services/Widgets/CHostModalDlg.h"
#include "host/cabinet.h"

class Ui_FindReplaceDlg;

class CFindReplaceDlg : public CHostModalDlg {
    Q_OBJECT
public:
    explicit CFindReplaceDlg(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~CFindReplaceDlg() override;

    // Writes the form into a new find settings cabinet, made mFindCab.
    void Save();
    // Fills the form from mFindCab; nothing when there is none.
    void LoadCabData();
    // False, after telling the user, when a page number to find or to put
    // in is not a positive number.
    bool doValidateSearchText();

    // Index of "Search for:" (the search kind).
    int32_t mSearchType = 0;
    // The Options group is cut off (the window 148 pixels shorter).
    bool mCollapsed = true;
    // The options summary shown beside "Options:".
    QString mOptionsSummary;
    // Whether the last Find Next found something.
    bool mFound = false;
    // The find settings: handed in by the batch command before exec,
    // replaced by every Save.
    std::unique_ptr<host::ASCab> mFindCab;

public slots:
    void doShowMore();
    void doReplace();
    void doReplaceAll();
    void doFindNext();
    void doCancel();
    void doSearchOptionsChange();
    void doChangeConvertCheckBoxString();
    int exec() override;
    void accept() override;
    void reject() override;

private:
    const std::unique_ptr<Ui_FindReplaceDlg> ui;
};
