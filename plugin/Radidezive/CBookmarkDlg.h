// The bookmark dialog of the tree editor: one bookmark's title, colour,
// style and action, written straight into the bookmark (of the editor's
// scratch document) on OK. Go-to pages are kept as page numbers, so the
// tree can go onto any document. Scripts are kept as text and never run.
#pragma once

#include <memory>

#include "CHostModalDlg.h"
#include "host/outlines.h"
#include "host/pd.h"

class Ui_BookmarkDlg;

// The action kinds of the action list, by index.
enum BookmarkActionKind {
    kActionNone = 0,
    kActionGoTo,
    kActionGoToRemote,
    kActionWebLink,
    kActionLaunch,
    kActionMenuItem,
    kActionJavaScript,
};

class CBookmarkDlg : public CHostModalDlg {
    Q_OBJECT
public:
    CBookmarkDlg(QWidget* parent, const host::PDDoc& doc, const host::PDBookmark& bookmark);
    ~CBookmarkDlg() override;

    // The widgets show the bookmark as it is.
    void initialize();
    // The colour chosen, as 0x00BBGGRR.
    int ChosenColor() const;

public slots:
    void accept() override;
    void doUpdate();
    void doBrowse();

private:
    void WriteAction();

    const std::unique_ptr<Ui_BookmarkDlg> ui;
    host::PDDoc mDoc;
    host::PDBookmark mBookmark;
};
