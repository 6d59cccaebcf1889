// The stamp profile manager: every profile file of the profiles folder as a
// tree (profiles, and beneath each its stamps in stamping order), with
// buttons and context menus to add, edit, rename, delete, reorder, cut,
// copy, paste, import and export, a preview, and the Stamp button.
//
// Interactive mode applies the chosen profile to the front document; in
// command mode (the batch command's dialog) Stamp hands the profile's
// content to the caller's cabinet and closes.
//
// Every change is written to its profile file at once, into the profile as
// the file holds it then (ProfileChanges.h): two managers open on one
// profile keep each other's saved changes, and each shows the other's once
// it writes. A stamp dialog opens on the stamp as its file holds it then,
// and its OK carries over only the fields it changed; a field another
// window changed too meanwhile is the user's to decide, and a stamp another
// window deleted or renamed meanwhile comes back only when the user says so
// (an OK that changed nothing writes nothing at all). A profile another
// window renamed or deleted is never written again under its name: the
// window says so and takes it off its list. A profile that fails to load is
// left out with a message naming it; one that fails to save is named, kept
// marked as changed and tried again when the manager closes.
#pragma once

#include <QList>
#include <QModelIndex>
#include <QString>
#include <QStringList>
#include <memory>
#include <string>
#include <vector>

#include "Services/Widgets/CHostModalDlg.h"
#include "Stamper/Engine/ProfileChanges.h"
#include "host/cabinet.h"

class CClipboard;
class CPDFDoc;
class CStampDlg;
class QMenu;
class QStandardItem;
class QStandardItemModel;
class Ui_StampsManagerDlg;

class CStampsManagerDlg : public CHostModalDlg {
    Q_OBJECT
public:
    CStampsManagerDlg(QWidget* parent, Qt::WindowFlags flags, bool commandMode);
    ~CStampsManagerDlg() override;

    // Command mode: the cabinet that receives the chosen profile (not owned).
    void SetUserData(host::ASCabinet cabinet) { mCallerCabinet = cabinet; }

    QStandardItemModel* Model() const { return mModel; }
    // The stamp dialog open beside the manager, if any.
    CStampDlg* OpenStampDialog() const { return mStampDialog; }
    bool IsPreviewShown() const { return mPreviewShown; }
    // Whether a Stamp run is under way.
    bool IsStamping() const { return mStamping; }
    // How many profile files the manager has written since it opened.
    int ProfilesWritten() const { return mProfilesWritten; }
    // The clipboard every manager shares while the plug-in is loaded.
    static CClipboard& Clipboard();

public slots:
    void doUpdateDialog();
    void doShowPreview();
    void doStamp();
    void doNewProfile();
    void doAddTextStamp();
    void doAddImgStamp();
    void doAddPDFStamp();
    void doEditStamp();
    void doOpenMenu(QPoint inPoint);
    void doRenameItem();
    void doDelete();
    void doItemChanged(QStandardItem* inStandardItemP);
    void doImport();
    void doExport();
    void doMoveUp();
    void doMoveDown();
    void doCopyToClipboard(bool inIsCut = false);
    void doCutToClipboard();
    void doPasteFromClipboard();
    void doUpdatePreview();
    // Asks the running stamping to stop (the Cancel button while stamping).
    void doAbortStampProcess();
    void accept() override;
    void reject() override;

private:
    void LoadProfiles();
    // `inFile`: the profile as its file holds it (else one whose stamps are
    // all new to the file: a new, pasted or imported profile).
    QStandardItem* AddProfileNode(const QString& path, const host::ASCab& profile, int row = -1, bool inFile = false);
    QStandardItem* AddStampNode(QStandardItem* profile, const host::ASCab& stamp, int row = -1);
    // Writes the profile of `item` (a profile or one of its stamps); false
    // with the file named in a message when it cannot be written, or with
    // word that another window renamed or deleted it (ProfileGone).
    bool SaveProfile(QStandardItem* item);
    // Shows the profile as its file holds it now, before a stamp of it is
    // opened (writing first what this window has not yet written); false,
    // the user told why, when it cannot be read or is gone.
    bool ReadProfileAgain(QStandardItem* profile);
    // SyncProfile, the user told when the profile is gone (ProfileGone) or
    // could not be written or read; true when it was.
    bool SyncOrTell(QStandardItem* profile, bool write);
    enum class Sync { Done, Failed, Gone };
    // Puts this window's changes to the profile into its file as the file
    // stands now (ProfileChanges.h), asking the user about fields another
    // window changed too, and shows the profile as written; with `write`
    // off, only shows the profile as the file holds it. Failed, with why in
    // `error`, when it is not read or written (a change stays marked
    // changed); Gone when the file it read or wrote before is missing.
    Sync SyncProfile(QStandardItem* profile, bool write, std::string& error);
    // Asks, stamp by stamp, whether each stamp this window changed that
    // another window deleted or renamed meanwhile (`gone`: indices into
    // `items`) is added back.
    void AskAboutGone(QStandardItem* profile, const std::vector<QStandardItem*>& items, const std::vector<int>& gone);
    // Shows the stamp's profile as its file holds it now; false, the user
    // told, when it cannot be read or another window deleted or renamed
    // the stamp (or the profile).
    bool StillInProfile(QStandardItem* stamp);
    // Asks, stamp by stamp, whether this window's or the other's values of
    // the fields in conflict are kept; `file`: the merge that found them.
    void AskAboutConflicts(const std::vector<QStandardItem*>& items,
                           const std::vector<profilechanges::MergedStamp>& file,
                           const std::vector<profilechanges::FieldConflict>& conflicts);
    // Another window renamed or deleted the profile: it leaves the tree,
    // the folder's profiles the tree lacks join it, and the user is told
    // (and that the change just made is lost, with `changeLost`).
    void ProfileGone(QStandardItem* profile, bool changeLost);
    void ShowProfilesAdded();
    // `items`: the profile's stamps as they were written, in the order the
    // merge numbered them.
    void ShowAsWritten(QStandardItem* profile, const std::vector<QStandardItem*>& items,
                       std::vector<profilechanges::MergedStamp>& written);
    // Writes every profile still marked as changed; the names of those that
    // failed.
    QStringList SaveChangedProfiles();
    std::unique_ptr<host::ASCab> ProfileCabinet(QStandardItem* profile) const;
    void SetupMenus();
    void AddStamp(int type);
    void OpenStampDialog(host::ASCab* cabinet, bool edit);
    void StampDialogClosed(int result);
    void ToggleOpenedStampDlg(bool open);
    QStandardItem* CurrentItem() const;
    QStandardItem* ProfileOf(QStandardItem* item) const;
    QList<QStandardItem*> SelectedItems() const;
    // Whether a stamp of the profile other than `except` has the name.
    bool NameTaken(QStandardItem* profile, const QString& name, const QStandardItem* except = nullptr) const;
    // "Text", "Text1", "Text2", ...: the first the profile's stamps leave.
    QString BasicName(QStandardItem* profile, const QString& base) const;
    // The name, "Copy of <name>", "Copy of <name>1", ...: the first free.
    QString FreeCopyName(QStandardItem* profile, const QString& name) const;
    // The selected stamps and profiles as one profile, as the preview
    // stamps them.
    std::unique_ptr<host::ASCab> PreviewCabinet() const;
    // The selected stamps dropped into the profile at `parent`, before its
    // stamp `row` (-1: after the last); with `drop` off only whether they
    // may be.
    bool DropStamps(Qt::DropAction action, int row, const QModelIndex& parent, bool drop);
    // Close becomes Cancel and the rest waits while stamping.
    void PrepareForStamp();
    void EnableMenuActions(QMenu* menu, bool stampMenu);
    void Inform(const QString& title, const QString& text);

    std::unique_ptr<Ui_StampsManagerDlg> ui;
    QStandardItemModel* mModel = nullptr;
    QMenu* mProfileMenu = nullptr;
    QMenu* mStampMenu = nullptr;
    QMenu* mAddStampMenu = nullptr;
    QModelIndex mContextIndex;
    QString mNameBeforeRenaming;
    bool mCommandMode;
    host::ASCabinet mCallerCabinet = nullptr;
    bool mCutPending = false;
    bool mIgnoreNextItemChange = false;
    QList<QPersistentModelIndex> mCutEntries;
    bool mPreviewShown = false;
    // The one-page scratch document the preview stamps; never shown in a
    // window.
    std::unique_ptr<CPDFDoc> mPreviewDoc;
    int mProfilesWritten = 0;
    QMetaObject::Connection mAbortConnection;
    // A Stamp run is under way: closing the window, Escape and Cancel all
    // ask it to stop, and the manager stays.
    bool mStamping = false;

    // The stamp being added or edited and its dialog.
    CStampDlg* mStampDialog = nullptr;
    std::unique_ptr<host::ASCab> mNewStamp;
    // The copy of an edited stamp its dialog edits.
    std::unique_ptr<host::ASCab> mEditedCopy;
    QPersistentModelIndex mEditedStamp;
    QPersistentModelIndex mNewStampProfile;
    int mNewStampRow = -1;
};
