// The bookmark dialog: one bookmark's name, colour, style and action. The
// tree editor opens it to add and edit bookmarks of its scratch document,
// the link audit to repair a bookmark of the front document.
//
// Actions are edited on a working copy: a loose bookmark dictionary in the
// working document (the front document, or a new empty PDF when none is
// open) holding copies of the bookmark's /Dest and /A. The destination
// dialogs and the host's action editors change only that copy; OK copies
// /Dest and /A back into the bookmark, Cancel leaves it untouched.
#pragma once

#include <memory>

#include "Services/Widgets/CHostModalDlg.h"
#include "Radidezive/Engine/APIBookmark.h"
#include "host/outlines.h"
#include "host/pd.h"

class Ui_BookmarkDlg;

class CBookmarkDlg : public CHostModalDlg {
    Q_OBJECT
public:
    // Entries of the action list the callers and tests refer to by index.
    enum ActionEntry {
        kActionNone = 0,
        kActionGoToView = 1,
        kActionGoToRemoteView = 2,
        kActionOpenFile = 4,
        kActionMenuItem = 6,
        kActionLayers = 7,
        kActionJavaScript = 13,
        kActionWebLink = 17,
        kActionEntryCount = 18,
    };
    // The action kind (/S) an entry of the action list stands for; "" for
    // "None" and for indexes outside the list.
    static const char* ActionKindName(int index);
    // The colour list's entry holding a colour of the user's choice.
    static constexpr int kCustomColorEntry = 11;

    explicit CBookmarkDlg(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    ~CBookmarkDlg() override;

    // Loads the node's bookmark into the widgets and makes the working copy.
    // mBookmarkItem and mBookmarkDoc are set before.
    void initialize();

    CItemObject* mBookmarkItem = nullptr;
    host::PDDoc mBookmarkDoc;
    bool mEditMode = false;
    host::PDDoc mWorkDoc;
    host::PDBookmark mWorkBookmark;

public slots:
    void onOk();
    void onAction();
    void doCheckColorCombo(int index);
    void doUpdate();

private:
    bool BookmarkIsValid() const;
    // Puts `made` in place of the working copy's action `old`.
    void ReplaceWorkAction(const host::PDAction& old, const host::PDAction& made);
    // A page of the working document the edited bookmark's document does
    // not have is kept as its number, as the tree editor's bookmarks are.
    void KeepPagesAsNumbers();

    const std::unique_ptr<Ui_BookmarkDlg> ui;
    bool mCreatedWorkDoc = false;
    bool mWorkDocWasDirty = false;
};
