/*
 * Keeps the profiles folder's stamp profiles in a two-level tree. A top row is a profile, with its
 * path and bookkeeping held in item roles; a child is a StampItem owning a copy of one stamp's
 * cabinet. Each edit here (rename, move, delete, paste, drop, a stamp dialog's OK) changes the
 * tree; then SaveProfile merges it through SyncProfile into the file as it is now and shows the
 * result, asking the user when another window changed the same stamp. Stamp dialogs open beside
 * the manager and report through StampDialogClosed. Preview and Stamp build one profile cabinet
 * from the tree for the stamping run.
 */
#include "Stamper/Ui/CStampsManagerDlg.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardItemModel>
#include <QHeaderView>
#include <QMimeData>
#include <QSignalBlocker>
#include <functional>
#include <algorithm>
#include <exception>

#include "Libraries/Pdf/Pdf/CPDFDoc.h"
#include "Services/UOrvindaleUtilsFolders.h"
#include "Services/DialogStartFolder.h"
#include "Services/UOrvindaleUtilsLastVisited.h"
#include "Services/UOrvindaleUtilsStampAbort.h"
#include "Stamper/Engine/CClipboard.h"
#include "Stamper/Engine/CProfile.h"
#include "Stamper/Engine/ProfileChanges.h"
#include "Stamper/Engine/ProfileFile.h"
#include "Stamper/Engine/StampParams.h"
#include "Stamper/Engine/StampDocument.h"
#include "Stamper/Engine/StampingRun.h"
#include "Stamper/Ui/StamperMenus.h"
#include "Stamper/Ui/CImageStampDlg.h"
#include "Stamper/Ui/CPDFStampDlg.h"
#include "Stamper/Ui/CTextStampDlg.h"
#include "Stamper/Ui/StampConflictQuestion.h"
#include "Stamper/Ui/StampNameRules.h"
#include "host/core.h"
#include "host/pd.h"
#include "host/view_alerts.h"
#include "host/view_documents.h"
#include "host/view_progress.h"
#include "ui_CStampsManagerDlg.h"

namespace {

// The profile file's absolute path; a rename updates it.
constexpr int kPathRole = Qt::UserRole + 2;
// True after a write of the profile failed, so the next read (ReadProfileAgain) or closing the
// window (SaveChangedProfiles) writes it again; it becomes false again once a write goes through.
constexpr int kChangedRole = Qt::UserRole + 3;
// A profile's stamp names as its file held them when last read or written.
constexpr int kKnownRole = Qt::UserRole + 4;
// Whether the profile's file was read or written here: once it was, a
// missing file was renamed or deleted by another window.
constexpr int kOnDiskRole = Qt::UserRole + 5;
// Pixels the window gains when the preview panel shows and gives back when the panel hides.
constexpr int kPreviewWidening = 225;

// A stamp of the tree: its own copy of the stamp's cabinet, the stamp as
// its profile's file held it when last read or written, and what this
// window did to it since (ProfileChanges.h). A new one is new to its
// profile.
class StampItem : public QStandardItem {
public:
    // The item holds its own duplicate in a unique_ptr. Until AsInFile it has no base and no known
    // name, and AsWindowStamp reports such a stamp as new to its profile.
    explicit StampItem(const host::ASCab& cabinet) : mCabinet(cabinet.duplicate())
    {
        setText(Name());
        // Dragged, never dropped onto.
        setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsDragEnabled);
    }
    host::ASCab& Cabinet() { return *mCabinet; }
    QString Name() const { return QString::fromStdString(StampParams::ReadUtf8(*mCabinet, StampParams::kStampName)); }

    // The stamp as its profile's file holds it now.
    void AsInFile(std::unique_ptr<host::ASCab> cabinet)
    {
        // Everything is reset because the item and the file now agree. Answers given for earlier
        // conflicts, the gone answer and the dialog's shown values no longer apply, and the stamp
        // counts as neither changed nor moved.
        mCabinet = std::move(cabinet);
        mBase = mCabinet->duplicate();
        mKnownName = StampParams::ReadUtf8(*mCabinet, StampParams::kStampName);
        mChanged = mPlaced = false;
        mAnswers = std::make_unique<profilechanges::FieldAnswers>();
        mShown.reset();
        mWhenGone = profilechanges::GoneAnswer::NotAsked;
    }
    // Its name when the window last read or wrote its profile's file.
    QString KnownName() const { return QString::fromStdString(mKnownName); }
    // Edited or renamed here.
    void Changed() { mChanged = true; }
    // The fields `keys` edited here in a dialog, as `edited` holds them;
    // `shown`: what the dialog showed when it opened. The fields the stamp
    // lacked take what the dialog showed for them (ProfileChanges.h).
    void TakeFields(const std::vector<std::string>& keys, const host::ASCab& edited, const host::ASCab& shown)
    {
        // Keys the dialog changed count as a change even when copying gives the same value. A
        // field the stamp lacks is taken only when the dialog's result still equals what it
        // showed. For example, a stamp without an opacity entry, whose dialog showed a default the
        // user left alone, gains that default and is marked changed. A field the stamp already has
        // stays as it is unless `keys` lists it.
        bool changed = !keys.empty();
        for (const std::string& key : keys)
            mCabinet->copyEntry(edited, key);
        for (const std::string& key : edited.keys())
            if (!mCabinet->isKnown(key) && edited.sameEntry(shown, key)) {
                mCabinet->copyEntry(edited, key);
                changed = true;
            }
        // Kept for the merge, which reads it through AsWindowStamp.
        mShown = shown.duplicate();
        if (changed)
            Changed();
    }
    // The user's answer for fields another window changed too: the other
    // window's values as `theirs` holds them, this window's kept or not.
    void Answered(const std::vector<std::string>& keys, const host::ASCab& theirs, bool mine)
    {
        // A key answered again replaces the earlier answer: its value in `theirs` is overwritten,
        // and the key leaves `mine` when the user now takes the other window's value.
        for (const std::string& key : keys) {
            mAnswers->asked.insert(key);
            mAnswers->theirs.copyEntry(theirs, key);
            if (mine)
                mAnswers->mine.insert(key);
            else
                mAnswers->mine.erase(key);
        }
    }
    // The user's answer for the stamp changed here that another window
    // deleted or renamed meanwhile: added back or left out.
    void AnsweredGone(bool addBack)
    {
        mWhenGone = addBack ? profilechanges::GoneAnswer::AddBack : profilechanges::GoneAnswer::LeaveOut;
    }
    // Moved here within its profile.
    void Placed() { mPlaced = true; }
    // Moved here into another profile: new to it.
    void NewToProfile() { mKnownName.clear(); }
    profilechanges::WindowStamp AsWindowStamp() const
    {
        // A stamp counts as in the file only with both a known name and a base. NewToProfile
        // clears the name but keeps the base, so a stamp moved into another profile is sent
        // without a base, as new.
        const bool known = !mKnownName.empty() && mBase;
        return {mKnownName, mChanged, mPlaced, mCabinet.get(), known ? mBase.get() : nullptr,
                mAnswers.get(), mShown.get(), mWhenGone};
    }

private:
    std::unique_ptr<host::ASCab> mCabinet;
    std::unique_ptr<host::ASCab> mBase;
    std::unique_ptr<host::ASCab> mShown;
    std::string mKnownName;
    bool mChanged = false;
    bool mPlaced = false;
    profilechanges::GoneAnswer mWhenGone = profilechanges::GoneAnswer::NotAsked;
    std::unique_ptr<profilechanges::FieldAnswers> mAnswers = std::make_unique<profilechanges::FieldAnswers>();
};

// Profile rows are plain QStandardItems, so the cast tells a stamp from a profile; it answers null
// for a profile and for a null item.
StampItem* AsStamp(QStandardItem* item)
{
    return dynamic_cast<StampItem*>(item);
}

// The tree's model: a stamp dropped between the stamps of a profile, or
// onto a profile, goes there (moved, or copied with the copy modifier);
// the manager does the move itself, so the rows keep their stamps.
class ManagerModel : public QStandardItemModel {
public:
    using Drop = std::function<bool(Qt::DropAction, int, const QModelIndex&, bool)>;
    // `mDrop` is asked with its last argument false to learn whether a drop is allowed, and called
    // with true to perform it; both calls run through DropStamps.
    ManagerModel(QObject* parent, Drop drop) : QStandardItemModel(parent), mDrop(std::move(drop)) {}
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction | Qt::CopyAction; }
    Qt::DropActions supportedDragActions() const override { return Qt::MoveAction | Qt::CopyAction; }
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int, const QModelIndex& parent) const override
    {
        // Only data in the model's own drag format, the first of mimeTypes(), is accepted. Drops
        // from other widgets or programs are refused before DropStamps is asked.
        return data && data->hasFormat(mimeTypes().constFirst()) && mDrop(action, row, parent, false);
    }
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column, const QModelIndex& parent) override
    {
        if (canDropMimeData(data, action, row, column, parent))
            mDrop(action, row, parent, true);
        // Never true: the view would then remove the dragged rows itself.
        return false;
    }

private:
    Drop mDrop;
};

} // namespace

CClipboard& CStampsManagerDlg::Clipboard()
{
    // A function-local static gives one clipboard for every manager window of the process, lasting
    // until the program ends. What one window copied can therefore be pasted after that window
    // closes. A pending cut is kept per window in mCutEntries, not here.
    static CClipboard clipboard;
    return clipboard;
}

CStampsManagerDlg::CStampsManagerDlg(QWidget* parent, Qt::WindowFlags flags, bool commandMode)
    : CHostModalDlg(parent, flags), ui(std::make_unique<Ui_StampsManagerDlg>()), mCommandMode(commandMode),
      mPreviewDoc(std::make_unique<CPDFDoc>())
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // The model is parented to the tree view and deleted with it. It must be set on the view
    // before LoadProfiles fills it and before the selection model is connected below, since the
    // view creates its selection model in setModel.
    mModel = new ManagerModel(ui->profilesTree, [this](Qt::DropAction action, int row, const QModelIndex& parent,
                                                       bool drop) { return DropStamps(action, row, parent, drop); });
    mModel->invisibleRootItem()->setFlags(Qt::ItemIsEnabled);
    ui->profilesTree->setModel(mModel);
    LoadProfiles();
    ui->showPreviewBtn->setText(QStringLiteral("Preview <<"));
    ui->profilesTree->setContextMenuPolicy(Qt::CustomContextMenu);
    // SetupMenus creates mAddStampMenu, which the Add Stamp button takes next.
    SetupMenus();
    ui->addStampBtn->setMenu(mAddStampMenu);
    connect(mModel, &QStandardItemModel::itemChanged, this, &CStampsManagerDlg::doItemChanged);
    connect(ui->profilesTree, &QWidget::customContextMenuRequested, this, &CStampsManagerDlg::doOpenMenu);
    connect(ui->profilesTree->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CStampsManagerDlg::doUpdateDialog);
    connect(ui->newProfileBtn, &QPushButton::clicked, this, &CStampsManagerDlg::doNewProfile);
    connect(ui->editStampBtn, &QPushButton::clicked, this, &CStampsManagerDlg::doEditStamp);
    connect(ui->deleteStampBtn, &QPushButton::clicked, this, &CStampsManagerDlg::doDelete);
    connect(ui->moveUpBtn, &QPushButton::clicked, this, &CStampsManagerDlg::doMoveUp);
    connect(ui->moveDownBtn, &QPushButton::clicked, this, &CStampsManagerDlg::doMoveDown);
    connect(ui->importBtn, &QPushButton::clicked, this, &CStampsManagerDlg::doImport);
    connect(ui->exportBtn, &QPushButton::clicked, this, &CStampsManagerDlg::doExport);
    connect(ui->stampBtn, &QPushButton::clicked, this, &CStampsManagerDlg::doStamp);
    connect(ui->closeBtn, &QPushButton::clicked, this, &CStampsManagerDlg::reject);
    connect(ui->showPreviewBtn, &QPushButton::clicked, this, &CStampsManagerDlg::doShowPreview);
    connect(ui->previewPageSpinBox, &QSpinBox::valueChanged, this, &CStampsManagerDlg::doUpdatePreview);
    // The preview panel starts hidden, matching mPreviewShown being false and the "Preview <<"
    // label.
    ui->groupBox_2->setVisible(false);
    // The page stands in the middle of the preview, as the zoom that fits it
    // centres it.
    ui->previewDrawWidget->SetCentred(true);
    // Sets the buttons for the first profile, which LoadProfiles made current.
    doUpdateDialog();
    USAppLog::Report("SManage", "Started");
}

CStampsManagerDlg::~CStampsManagerDlg()
{
    // The drawing widget lets go of the preview document before it is closed, so it never holds a
    // closed document.
    ui->previewDrawWidget->mpPreviewDoc = {};
    mPreviewDoc->CloseDoc();
}

void CStampsManagerDlg::Inform(const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, this);
    box.exec();
}

// Clears the tree and reads every profile file of the folder in name order. A file that does not
// load is named with its error in one message at the end, and the others are still shown. Loaded
// stamps are taken as in their file (inFile true), so they carry a base and a known name for later
// merges.
void CStampsManagerDlg::LoadProfiles()
{
    mModel->clear();
    mModel->setHorizontalHeaderLabels({QStringLiteral("Profiles")});
    const QDir folder(UOrvindaleUtils::GetStamperProfilesFolder());
    QStringList refused;
    for (const QFileInfo& file : folder.entryInfoList({QStringLiteral("*.") + ProfileFile::kSuffix}, QDir::Files,
                                                      QDir::Name)) {
        std::string error;
        const std::unique_ptr<host::ASCab> profile = ProfileFile::Load(file.absoluteFilePath(), error);
        if (!profile) {
            refused << QStringLiteral("%1: %2").arg(file.fileName(), QString::fromStdString(error));
            continue;
        }
        AddProfileNode(file.absoluteFilePath(), *profile, -1, true);
    }
    ui->profilesTree->collapseAll();
    if (mModel->rowCount() > 0)
        ui->profilesTree->setCurrentIndex(mModel->index(0, 0));
    if (!refused.isEmpty())
        Inform(windowTitle(), QStringLiteral("These stamp profiles could not be read and are left out:\n") +
                                  refused.join(QLatin1Char('\n')));
}

// Builds a profile row with a StampItem for each stamp the profile holds, skipping indexes for
// which ProfileFile::Stamp has no stamp. The row goes to `row`, or last when `row` is negative.
// With `inFile` false (a new, pasted or imported profile) its stamps get no base and kOnDiskRole
// stays false; SyncProfile then lets a missing file start empty and writes the whole profile as
// new.
QStandardItem* CStampsManagerDlg::AddProfileNode(const QString& path, const host::ASCab& profile, int row,
                                                 bool inFile)
{
    auto* item = new QStandardItem(CProfile(path).GetName());
    item->setData(path, kPathRole);
    item->setData(false, kChangedRole);
    // Dropped onto, never dragged.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsDropEnabled);
    const int count = ProfileFile::StampCount(profile);
    QStringList known;
    for (int i = 0; i < count; ++i)
        if (const host::ASCab* stamp = ProfileFile::Stamp(profile, i)) {
            auto* added = new StampItem(*stamp);
            if (inFile) {
                added->AsInFile(stamp->duplicate());
                known << added->Name();
            }
            item->appendRow(added);
        }
    item->setData(known, kKnownRole);
    item->setData(inFile, kOnDiskRole);
    if (row < 0)
        mModel->appendRow(item);
    else
        mModel->insertRow(row, item);
    return item;
}

// A negative or too large `row` appends. The new item has no known name, so the next sync writes
// it as new to the profile.
QStandardItem* CStampsManagerDlg::AddStampNode(QStandardItem* profile, const host::ASCab& stamp, int row)
{
    auto* item = new StampItem(stamp);
    if (row < 0 || row > profile->rowCount())
        profile->appendRow(item);
    else
        profile->insertRow(row, item);
    return item;
}

// Starts a fresh profile cabinet at a zero stamp count and appends each stamp row in tree order.
// The result reflects the tree, unsaved changes included, not the file.
std::unique_ptr<host::ASCab> CStampsManagerDlg::ProfileCabinet(QStandardItem* profile) const
{
    auto cabinet = std::make_unique<host::ASCab>();
    cabinet->putInteger(StampParams::kNumberOfStamps, 0);
    for (int row = 0; row < profile->rowCount(); ++row)
        if (StampItem* stamp = AsStamp(profile->child(row)))
            ProfileFile::AppendStamp(*cabinet, stamp->Cabinet());
    return cabinet;
}

CStampsManagerDlg::Sync CStampsManagerDlg::SyncProfile(QStandardItem* profile, bool write, std::string& error)
{
    // What this window changed goes into the profile as the file holds it
    // now, under its lock: another window's saved changes stay, and the
    // tree then shows them. A field both changed is the user's to decide;
    // the lock is not held while the user is asked.
    const auto missing = profile->data(kOnDiskRole).toBool() ? profilechanges::Missing::IsGone
                                                              : profilechanges::Missing::StartsEmpty;
    // A profile once read or written whose file is missing was taken away by another window
    // (IsGone); a profile never on disk may start empty. Each pass rebuilds the window's view of
    // the stamps from the rows, because an answer changes what the stamps carry (Answered,
    // AnsweredGone). It then merges with the file read anew, which may have changed while the user
    // was asked outside the lock.
    for (;;) {
        std::vector<QStandardItem*> items;
        std::vector<profilechanges::WindowStamp> window;
        for (int row = 0; row < profile->rowCount(); ++row)
            if (StampItem* stamp = AsStamp(profile->child(row))) {
                items.push_back(stamp);
                window.push_back(stamp->AsWindowStamp());
            }
        std::vector<std::string> known;
        for (const QString& name : profile->data(kKnownRole).toStringList())
            known.push_back(name.toStdString());
        std::vector<profilechanges::MergedStamp> merged;
        std::vector<profilechanges::FieldConflict> conflicts;
        std::vector<int> stampsGone;
        bool read = false, gone = false, unchanged = false;
        error.clear();
        // The callback runs with the file as read under the lock and returns what to write, or
        // null to write nothing. If the read fails the callback never runs, which `read` records.
        const auto written = profilechanges::ChangeProfileFile(
            profile->data(kPathRole).toString(), missing,
            [&](const host::ASCab& file) -> std::unique_ptr<host::ASCab> {
                read = true;
                merged = profilechanges::Merge(file, known, window, conflicts, stampsGone);
                // Nothing is written when only reading, or while stamps of the window have
                // conflicting fields or were taken away in the file; the loop asks first and then
                // merges again.
                if (!write || !conflicts.empty() || !stampsGone.empty())
                    return nullptr;
                auto changed = profilechanges::ProfileOf(merged);
                // A file that would stay as it is is not written (one
                // missing yet is this window's new profile).
                unchanged = missing == profilechanges::Missing::IsGone && *changed == file;
                return unchanged ? nullptr : std::move(changed);
            },
            gone, error);
        // The file is gone although the profile had been on disk, and the caller takes the profile
        // off the list.
        if (gone)
            return Sync::Gone;
        const bool asking = !conflicts.empty() || !stampsGone.empty();
        // The sync fails when the file could not be read. It also fails when a write was due,
        // nothing waits for an answer, the file would change, and yet nothing was written; `error`
        // says why. With a write, kChangedRole stays true so a later sync tries again.
        if (!read || (write && !written && !unchanged && !asking)) {
            profile->setData(profile->data(kChangedRole).toBool() || write, kChangedRole);
            return Sync::Failed;
        }
        // Gone stamps are asked about before field conflicts. After any answer the loop merges
        // again, using the answers the items now carry.
        if (write && !stampsGone.empty()) {
            AskAboutGone(profile, items, stampsGone);
            continue;
        }
        if (write && !conflicts.empty()) {
            AskAboutConflicts(items, merged, conflicts);
            continue;
        }
        // Only a write clears kChangedRole. After a write the file exists, so from then on its
        // absence means another window removed it. mProfilesWritten counts only real writes, not
        // syncs that found the file already as it would be written.
        if (write) {
            profile->setData(false, kChangedRole);
            profile->setData(true, kOnDiskRole);
            if (written)
                ++mProfilesWritten;
        }
        // Reached after a write and after a plain read alike: the tree takes the merged stamps as
        // the file holds them.
        ShowAsWritten(profile, items, merged);
        return Sync::Done;
    }
}

// `conflicts[i].window` and `file[j].fromWindow` index `items`, the stamp rows as sent to the
// merge. A stamp with conflicts but no merged counterpart is skipped. KeepMine's answer and the
// other window's values (theirs->cabinet) are stored on the item for the next merge.
void CStampsManagerDlg::AskAboutConflicts(const std::vector<QStandardItem*>& items,
                                          const std::vector<profilechanges::MergedStamp>& file,
                                          const std::vector<profilechanges::FieldConflict>& conflicts)
{
    // One question a stamp, for all its fields in conflict.
    for (int index = 0; index < static_cast<int>(items.size()); ++index) {
        std::vector<std::string> keys;
        for (const profilechanges::FieldConflict& conflict : conflicts)
            if (conflict.window == index)
                keys.push_back(conflict.key);
        const auto theirs = std::find_if(file.begin(), file.end(), [&](const profilechanges::MergedStamp& each) {
            return each.fromWindow == index;
        });
        if (keys.empty() || theirs == file.end())
            continue;
        StampItem* stamp = AsStamp(items[index]);
        const bool mine = stampconflicts::KeepMine(windowTitle(), stamp->Name(), keys);
        stamp->Answered(keys, *theirs->cabinet, mine);
    }
}

// `gone` holds indexes into `items`. The question uses the stamp's known name, the one the file
// had, together with the profile's shown name.
void CStampsManagerDlg::AskAboutGone(QStandardItem* profile, const std::vector<QStandardItem*>& items,
                                     const std::vector<int>& gone)
{
    for (const int index : gone) {
        StampItem* stamp = AsStamp(items[index]);
        stamp->AnsweredGone(stampconflicts::AddBack(windowTitle(), stamp->KnownName(), profile->text()));
    }
}

// Reads the profile again, first writing any change that failed before, and answers whether
// `stamp` is still one of its rows. The name is taken before the read, because the read can drop
// or rename the row; after the read the row is only compared by address, never used. When the
// stamp is gone the user is told, and the tree shows the profile as now read.
bool CStampsManagerDlg::StillInProfile(QStandardItem* stamp)
{
    QStandardItem* profile = stamp->parent();
    const QString name = stamp->text();
    if (!ReadProfileAgain(profile))
        return false;
    for (int row = 0; row < profile->rowCount(); ++row)
        if (profile->child(row) == stamp)
            return true;
    host::AlertRequest request;
    request.title = windowTitle().toStdString();
    request.message =
        (stampconflicts::Gone(name, profile->text()) + QStringLiteral(" The list shows the profile as it is now."))
            .toStdString();
    request.icon = host::AlertIconWarning;
    host::alert(std::move(request));
    doUpdateDialog();
    return false;
}

// Makes the profile's rows what the file now holds. A merged stamp that came from the window
// (fromWindow >= 0) keeps its row item; a stamp found only in the file gets a new StampItem. Each
// item takes its cabinet through AsInFile. A row whose name changed in the file gets its text set
// with mIgnoreNextItemChange raised, so doItemChanged does not take it for a user rename.
void CStampsManagerDlg::ShowAsWritten(QStandardItem* profile, const std::vector<QStandardItem*>& items,
                                      std::vector<profilechanges::MergedStamp>& written)
{
    QList<QStandardItem*> rows;
    QStringList known;
    for (profilechanges::MergedStamp& stamp : written) {
        StampItem* item = stamp.fromWindow >= 0 ? AsStamp(items[stamp.fromWindow]) : new StampItem(*stamp.cabinet);
        item->AsInFile(std::move(stamp.cabinet));
        if (item->text() != item->Name()) {
            mIgnoreNextItemChange = true;
            item->setText(item->Name());
            mIgnoreNextItemChange = false;
        }
        rows << item;
        known << item->Name();
    }
    profile->setData(known, kKnownRole);
    // With the same rows in the same order there is nothing more to do.
    bool same = profile->rowCount() == rows.size();
    for (int row = 0; same && row < rows.size(); ++row)
        same = profile->child(row) == rows[row];
    if (same)
        return;
    // Another window's changes: the rows as the file has them, the current
    // row kept where it stays.
    QStandardItem* current = mModel->itemFromIndex(ui->profilesTree->currentIndex());
    const bool expanded = ui->profilesTree->isExpanded(profile->index());
    // Rows are taken from the end so the indexes still to be taken stay valid. Items absent from
    // the merge are deleted, and the kept ones are appended back in file order.
    for (int row = profile->rowCount() - 1; row >= 0; --row) {
        const QList<QStandardItem*> taken = profile->takeRow(row);
        for (QStandardItem* item : taken)
            if (!rows.contains(item))
                delete item;
    }
    for (QStandardItem* item : rows)
        profile->appendRow(item);
    if (expanded)
        ui->profilesTree->expand(profile->index());
    // The current row is restored only if it is the profile or a kept row; `current` may point at
    // a deleted item but is only compared.
    if (current && (current == profile || rows.contains(current)))
        ui->profilesTree->setCurrentIndex(current->index());
}

// Takes a stamp or a profile row and writes its profile. A null item writes nothing and counts as
// success. The answer is false after a failure or a vanished file, both already shown to the user.
bool CStampsManagerDlg::SaveProfile(QStandardItem* item)
{
    QStandardItem* profile = ProfileOf(item);
    return !profile || SyncOrTell(profile, true);
}

bool CStampsManagerDlg::ReadProfileAgain(QStandardItem* profile)
{
    // A change not yet written goes in now, as every change does.
    if (profile->data(kChangedRole).toBool())
        return SaveProfile(profile);
    return SyncOrTell(profile, false);
}

// True only when the sync went through. A vanished file removes the profile via ProfileGone; a
// failure shows the path and the error in a message box.
bool CStampsManagerDlg::SyncOrTell(QStandardItem* profile, bool write)
{
    std::string error;
    switch (SyncProfile(profile, write, error)) {
    case Sync::Done:
        return true;
    case Sync::Gone:
        ProfileGone(profile, write);
        return false;
    case Sync::Failed:
        break;
    }
    Inform(windowTitle(), QStringLiteral("The stamp profile \"%1\" could not be %2 %3: %4")
                              .arg(profile->text(), write ? QStringLiteral("saved to") : QStringLiteral("read from"),
                                   profile->data(kPathRole).toString(), QString::fromStdString(error)));
    return false;
}

// Takes the profile's row away and tells the user. mContextIndex is cleared first, because it may
// point at that row or at one of its stamps. ShowProfilesAdded then lists any profile file not yet
// shown, so a profile another window renamed comes back under its new name. `changeLost` adds that
// the change made here was not written.
void CStampsManagerDlg::ProfileGone(QStandardItem* profile, bool changeLost)
{
    const QString name = CProfile(profile->data(kPathRole).toString()).GetName();
    mContextIndex = {};
    mModel->removeRow(profile->row());
    ShowProfilesAdded();
    QString message = QStringLiteral("The stamp profile \"%1\" is no longer in the profiles folder: another window "
                                     "renamed or deleted it. It is taken off this list and is not written again "
                                     "under that name.")
                          .arg(name);
    if (changeLost)
        message += QStringLiteral(" Your change to it in this window is not saved.");
    host::AlertRequest request;
    request.title = windowTitle().toStdString();
    request.message = message.toStdString();
    request.icon = host::AlertIconWarning;
    host::alert(std::move(request));
    doUpdateDialog();
}

// Adds each readable profile file of the folder whose path no row has. It goes before the first
// row whose text sorts after the file's base name (case-sensitive compare): with rows "Alpha" and
// "Delta", a file "Beta" goes to row 1. Files that do not load are skipped silently.
void CStampsManagerDlg::ShowProfilesAdded()
{
    QStringList shown;
    for (int row = 0; row < mModel->rowCount(); ++row)
        shown << mModel->item(row)->data(kPathRole).toString();
    const QDir folder(UOrvindaleUtils::GetStamperProfilesFolder());
    for (const QFileInfo& file : folder.entryInfoList({QStringLiteral("*.") + ProfileFile::kSuffix}, QDir::Files,
                                                      QDir::Name)) {
        if (shown.contains(file.absoluteFilePath()))
            continue;
        std::string error;
        const std::unique_ptr<host::ASCab> profile = ProfileFile::Load(file.absoluteFilePath(), error);
        if (!profile)
            continue;
        int row = 0;
        while (row < mModel->rowCount() && mModel->item(row)->text().compare(file.completeBaseName()) < 0)
            ++row;
        AddProfileNode(file.absoluteFilePath(), *profile, row, true);
    }
}

// Writes each profile marked changed and returns the names of those that failed. The rows are
// gathered as persistent indexes first, because ProfileGone removes rows and ShowProfilesAdded
// inserts them, which would shift plain row numbers. An index that no longer resolves is skipped.
QStringList CStampsManagerDlg::SaveChangedProfiles()
{
    QStringList failed;
    QList<QPersistentModelIndex> changed;
    for (int row = 0; row < mModel->rowCount(); ++row)
        if (mModel->item(row)->data(kChangedRole).toBool())
            changed << QPersistentModelIndex(mModel->item(row)->index());
    for (const QPersistentModelIndex& index : changed) {
        QStandardItem* profile = mModel->itemFromIndex(index);
        if (!profile)
            continue;
        std::string error;
        switch (SyncProfile(profile, true, error)) {
        case Sync::Done:
            break;
        case Sync::Gone:
            ProfileGone(profile, true);
            break;
        case Sync::Failed:
            failed << profile->text();
            break;
        }
    }
    return failed;
}

// Builds three menus. The Add Stamp menu (Text, Image, PDF) is shown on the Add Stamp button and
// as the profile menu's New Stamp submenu; the other two are the profile menu and the stamp menu.
// Both context menus end with Cut, Copy and Paste, and names such as renameAction and deleteAction
// recur in both.
void CStampsManagerDlg::SetupMenus()
{
    // Each action has a name, which the enable rules and the tests use.
    auto add = [this](QMenu* menu, const char* text, const char* name, auto slot) {
        QAction* action = menu->addAction(QString::fromLatin1(text));
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    mAddStampMenu = new QMenu(this);
    add(mAddStampMenu, "Text", "addTextAction", &CStampsManagerDlg::doAddTextStamp);
    add(mAddStampMenu, "Image", "addImageAction", &CStampsManagerDlg::doAddImgStamp);
    add(mAddStampMenu, "PDF", "addPdfAction", &CStampsManagerDlg::doAddPDFStamp);

    mProfileMenu = new QMenu(this);
    QAction* newStamp = mProfileMenu->addAction(QStringLiteral("New Stamp"));
    newStamp->setObjectName(QStringLiteral("newStampAction"));
    newStamp->setMenu(mAddStampMenu);
    add(mProfileMenu, "Rename Profile", "renameAction", &CStampsManagerDlg::doRenameItem);
    add(mProfileMenu, "Delete Profile", "deleteAction", &CStampsManagerDlg::doDelete);
    add(mProfileMenu, "Export Profile", "exportAction", &CStampsManagerDlg::doExport);

    mStampMenu = new QMenu(this);
    add(mStampMenu, "Edit Stamp", "editAction", &CStampsManagerDlg::doEditStamp);
    add(mStampMenu, "Rename Stamp", "renameAction", &CStampsManagerDlg::doRenameItem);
    add(mStampMenu, "Delete Stamp", "deleteAction", &CStampsManagerDlg::doDelete);

    for (QMenu* menu : {mProfileMenu, mStampMenu}) {
        add(menu, "Cut", "cutAction", &CStampsManagerDlg::doCutToClipboard);
        QAction* copy = menu->addAction(QStringLiteral("Copy"));
        copy->setObjectName(QStringLiteral("copyAction"));
        // Copy goes through a lambda because doCopyToClipboard takes the cut flag; Cut passes true
        // through doCutToClipboard.
        connect(copy, &QAction::triggered, this, [this] { doCopyToClipboard(false); });
        add(menu, "Paste", "pasteAction", &CStampsManagerDlg::doPasteFromClipboard);
    }
}

// Null when the tree has no current index.
QStandardItem* CStampsManagerDlg::CurrentItem() const
{
    return mModel->itemFromIndex(ui->profilesTree->currentIndex());
}

// The profile row of a stamp, or the profile itself; null for null.
QStandardItem* CStampsManagerDlg::ProfileOf(QStandardItem* item) const
{
    if (!item)
        return nullptr;
    return AsStamp(item) ? item->parent() : item;
}

QList<QStandardItem*> CStampsManagerDlg::SelectedItems() const
{
    // In tree order: each profile, then its stamps.
    QList<QStandardItem*> items;
    const QItemSelectionModel* selection = ui->profilesTree->selectionModel();
    for (int row = 0; row < mModel->rowCount(); ++row) {
        QStandardItem* profile = mModel->item(row);
        if (selection->isSelected(profile->index()))
            items << profile;
        for (int child = 0; child < profile->rowCount(); ++child)
            if (selection->isSelected(profile->child(child)->index()))
                items << profile->child(child);
    }
    return items;
}

void CStampsManagerDlg::doUpdateDialog()
{
    // Controls that PrepareForStamp or an open stamp dialog disabled come back first, and the
    // buttons then follow the selection. `one` needs a single selected row that is also current.
    // Add Stamp takes a profile or a stamp; Edit and the move buttons take a stamp; Export and
    // Stamp take a profile. Delete takes any selection.
    for (QWidget* control : {static_cast<QWidget*>(ui->groupBox), static_cast<QWidget*>(ui->groupBox_2),
                             static_cast<QWidget*>(ui->showPreviewBtn)})
        control->setEnabled(true);
    const QList<QStandardItem*> selected = SelectedItems();
    QStandardItem* current = CurrentItem();
    const bool one = selected.size() == 1 && current;
    const bool stamp = one && AsStamp(current);
    const bool profile = one && !stamp;
    ui->addStampBtn->setEnabled(one);
    ui->editStampBtn->setEnabled(stamp);
    ui->moveUpBtn->setEnabled(stamp);
    ui->moveDownBtn->setEnabled(stamp);
    ui->exportBtn->setEnabled(profile);
    // Stamping takes a front document that may be changed.
    ui->stampBtn->setEnabled(profile && (mCommandMode || USUtils::CheckEnabled()));
    ui->deleteStampBtn->setEnabled(!selected.isEmpty());
    ui->importBtn->setEnabled(true);
    // After a run, Close reads Cancel and aborts, so its abort connection is dropped and reject is
    // connected again. processEvents lets the relabelled button paint at once.
    if (ui->closeBtn->text() != QLatin1String("Close")) {
        ui->closeBtn->setText(QStringLiteral("Close"));
        disconnect(mAbortConnection);
        connect(ui->closeBtn, &QPushButton::clicked, this, &CStampsManagerDlg::reject);
        QCoreApplication::processEvents();
    }
    doUpdatePreview();
}

void CStampsManagerDlg::doShowPreview()
{
    // Toggles the panel and widens or narrows the window by kPreviewWidening, keeping the height;
    // doUpdateDialog then draws the preview when it is shown.
    mPreviewShown = !mPreviewShown;
    ui->groupBox_2->setVisible(mPreviewShown);
    ui->showPreviewBtn->setText(mPreviewShown ? QStringLiteral("Preview >>") : QStringLiteral("Preview <<"));
    resize(width() + (mPreviewShown ? kPreviewWidening : -kPreviewWidening), height());
    doUpdateDialog();
}

void CStampsManagerDlg::doUpdatePreview()
{
    // Drawn only while shown: whether the panel shows is a flag, not the
    // window's width, which styles and screen scaling change.
    if (!mPreviewShown)
        return;
    // Each update closes the former preview document and makes a new one, with the widget dropping
    // its reference first. If no new document can be made, the widget stays without one.
    ui->previewDrawWidget->mpPreviewDoc = {};
    mPreviewDoc->CloseDoc();
    if (!mPreviewDoc->CreateNewDoc())
        return;
    // What the manager shows, also when a file could not be saved.
    const std::unique_ptr<host::ASCab> selected = PreviewCabinet();
    StampingOptions options;
    options.use = StampingOptions::Use::Preview;
    options.profile = selected.get();
    host::AVDoc* front = host::activeDoc();
    // The front document goes into the preview only when the enable check passes; otherwise
    // options.document keeps its default.
    if (front && USUtils::CheckEnabled())
        options.document = front->pdDoc();
    options.previewInto = *mPreviewDoc;
    options.previewPage = ui->previewPageSpinBox->value();
    run::Job quiet;
    const StampingOutcome outcome = stamping::RunStamping(options, quiet);
    {
        // Setting the spin box would emit valueChanged, which calls this method again; the blocker
        // keeps that from recursing. The maximum follows the run's previewTotal only when the
        // preview shows the document, and the page is set to the one the run used.
        const QSignalBlocker quietBox(ui->previewPageSpinBox);
        if (outcome.previewOfDocument)
            ui->previewPageSpinBox->setMaximum(outcome.previewTotal);
        ui->previewPageSpinBox->setValue(outcome.previewPage);
    }
    ui->previewDrawWidget->mpPreviewDoc = *mPreviewDoc;
    ui->previewDrawWidget->update();
}

std::unique_ptr<host::ASCab> CStampsManagerDlg::PreviewCabinet() const
{
    // The selection from its last entry back to its first; a stamp whose
    // profile is selected is stamped by its profile.
    auto cabinet = std::make_unique<host::ASCab>();
    cabinet->putInteger(StampParams::kNumberOfStamps, 0);
    const QList<QStandardItem*> selected = SelectedItems();
    // For example, the selection [profile A, a1 of A, b2 of B] gives b2 first, then nothing for a1
    // because A is selected, then every stamp of A in row order.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        if (StampItem* stamp = AsStamp(*it)) {
            if (!selected.contains(stamp->parent()))
                ProfileFile::AppendStamp(*cabinet, stamp->Cabinet());
            continue;
        }
        for (int row = 0; row < (*it)->rowCount(); ++row)
            if (StampItem* stamp = AsStamp((*it)->child(row)))
                ProfileFile::AppendStamp(*cabinet, stamp->Cabinet());
    }
    return cabinet;
}

// Stamps with the current row's profile, which is written first so the run uses it as merged with
// the file; a failed write stops here. In command mode nothing is stamped: the caller's cabinet,
// when given, receives the profile, and the manager closes accepted.
void CStampsManagerDlg::doStamp()
{
    UOrvindaleUtils::SetStampAborted(false);
    QStandardItem* profile = ProfileOf(CurrentItem());
    if (!profile || !SaveProfile(profile))
        return;
    if (mCommandMode) {
        if (mCallerCabinet) {
            mCallerCabinet->makeEmpty();
            mCallerCabinet->copyFrom(*ProfileCabinet(profile));
        }
        accept();
        return;
    }
    // Outside command mode a front document is needed; without one the button does nothing.
    if (!host::activeDoc())
        return;
    // A new run: a cancel of the last one (the progress window's) is over.
    host::clearCancel();
    PrepareForStamp();
    // The road of the Stamp Document items: a new file when the settings
    // say so, progress, a cancel takes the run back; the Cancel button
    // stops it through the stamp-abort flag.
    const std::unique_ptr<host::ASCab> cabinet = ProfileCabinet(profile);
    StampingOptions options;
    options.use = StampingOptions::Use::FrontDocument;
    options.profile = cabinet.get();
    options.profileName = profile->text().toStdString();
    StampingOutcome outcome;
    // A thrown exception becomes a failed outcome, so the controls below come back either way.
    try {
        outcome = stamping::RunStamping(options, *stamping::FrontDocumentJob());
    } catch (const std::exception& error) {
        outcome.result = run::Result::Failure(host::exceptionMessage(error));
    }
    // Cleared before accept or doUpdateDialog, so Close and Escape close the window again instead
    // of aborting.
    mStamping = false;
    // A flawless run closes the manager. Otherwise the controls return, and the outcome's message
    // is shown only when the run was refused.
    if (outcome.Flawless()) {
        accept();
        return;
    }
    doUpdateDialog();
    if (outcome.refused)
        Inform(windowTitle(), QString::fromStdString(outcome.result.Message()));
}

// Disables the panels and the Stamp button and swaps Close's reject for doAbortStampProcess. The
// connection is kept in mAbortConnection so doUpdateDialog can undo the swap. processEvents lets
// the window show the change before the run takes over.
void CStampsManagerDlg::PrepareForStamp()
{
    // While stamping, Close becomes Cancel and the rest waits.
    mStamping = true;
    for (QWidget* control : {static_cast<QWidget*>(ui->groupBox), static_cast<QWidget*>(ui->groupBox_2),
                             static_cast<QWidget*>(ui->stampBtn), static_cast<QWidget*>(ui->showPreviewBtn)})
        control->setEnabled(false);
    ui->closeBtn->setText(QStringLiteral("Cancel"));
    disconnect(ui->closeBtn, &QPushButton::clicked, this, &CStampsManagerDlg::reject);
    mAbortConnection = connect(ui->closeBtn, &QPushButton::clicked, this, &CStampsManagerDlg::doAbortStampProcess);
    QCoreApplication::processEvents();
}

void CStampsManagerDlg::doAbortStampProcess()
{
    UOrvindaleUtils::SetStampAborted(true);
}

// Picks the first name with no file in the folder: "New Profile", then "New Profile1", "New
// Profile2" and so on. The empty profile is written at once and its name then opened for editing;
// mContextIndex makes doRenameItem take it.
void CStampsManagerDlg::doNewProfile()
{
    QString name = QStringLiteral("New Profile");
    for (int n = 1; QFileInfo::exists(ProfileFile::PathFor(name)); ++n)
        name = QStringLiteral("New Profile%1").arg(n);
    host::ASCab empty;
    empty.putInteger(StampParams::kNumberOfStamps, 0);
    QStandardItem* item = AddProfileNode(ProfileFile::PathFor(name), empty);
    SaveProfile(item);
    mContextIndex = item->index();
    ui->profilesTree->setCurrentIndex(mContextIndex);
    doRenameItem();
}

// The row a context menu was opened on wins over the current row.
void CStampsManagerDlg::doRenameItem()
{
    QStandardItem* item = mModel->itemFromIndex(mContextIndex.isValid() ? mContextIndex : ui->profilesTree->currentIndex());
    if (!item)
        return;
    mNameBeforeRenaming = item->text();
    ui->profilesTree->edit(item->index());
}

// Called for every change of an item's data, renames by the editor and role changes alike.
// mIgnoreNextItemChange swallows the one change the code makes itself while setting a row's text
// back.
void CStampsManagerDlg::doItemChanged(QStandardItem* inStandardItemP)
{
    if (mIgnoreNextItemChange) {
        mIgnoreNextItemChange = false;
        return;
    }
    const QString name = inStandardItemP->text();
    if (StampItem* stamp = AsStamp(inStandardItemP)) {
        // A name a sibling has (or none) is refused: the stamp keeps its own.
        if (name.trimmed().isEmpty() || NameTaken(stamp->parent(), name, stamp)) {
            // The reset text comes from the cabinet, the name the stamp still has; the flag keeps
            // that change from coming back here.
            mIgnoreNextItemChange = true;
            stamp->setText(QString::fromStdString(StampParams::ReadUtf8(stamp->Cabinet(), StampParams::kStampName)));
            return;
        }
        // An accepted name goes into the stamp's cabinet, marks the stamp changed and is written
        // at once.
        stamp->Cabinet().putString(StampParams::kStampName, name.toUtf8().toStdString());
        stamp->Changed();
        SaveProfile(stamp);
        return;
    }
    CProfile profile(inStandardItemP->data(kPathRole).toString());
    // Also reached when SyncProfile or a rename sets one of the profile's roles; the text then
    // still equals the file's name and nothing happens.
    if (name == profile.GetName())
        return;
    // A profile read or written before whose file is now missing was taken away by another window.
    // It leaves the list, and no file is created under the new name.
    if (inStandardItemP->data(kOnDiskRole).toBool() && !QFileInfo::exists(profile.GetFileSpec())) {
        ProfileGone(inStandardItemP, false);
        return;
    }
    // A blank name, a name with a forbidden character, or a rename the file refuses puts the
    // former name back and tells the user why.
    const bool refused = name.trimmed().isEmpty() || stampnames::HasForbiddenCharacter(name);
    if (refused || !profile.RenameProfile(name)) {
        mIgnoreNextItemChange = true;
        inStandardItemP->setText(profile.GetName());
        Inform(windowTitle(), refused ? stampnames::ForbiddenCharactersMessage(QStringLiteral("name"))
                                      : QStringLiteral("The profile could not be renamed to \"%1\".").arg(name));
        return;
    }
    // The row follows its file, so later syncs read and write the renamed file.
    inStandardItemP->setData(profile.GetFileSpec(), kPathRole);
}

// Asks once for all selected rows, then deletes them. Persistent indexes are taken first: removing
// a profile also removes its selected stamps, whose indexes then no longer resolve and are
// skipped. Each stamp's removal is written to its profile at once. A profile whose file another
// window took away is dropped through ProfileGone; any other profile has its file deleted.
void CStampsManagerDlg::doDelete()
{
    const QList<QStandardItem*> selected = SelectedItems();
    if (selected.isEmpty())
        return;
    QString question = QStringLiteral("Are you sure you want to delete all selected stamps?");
    if (selected.size() == 1)
        question = AsStamp(selected.first())
                       ? QStringLiteral("Are you sure you want to delete this stamp?")
                       : QStringLiteral("Are you sure you want to delete this profile and corresponding stamps?");
    if (QMessageBox::question(this, QStringLiteral("Tolvek PDF Orvindale"), question,
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::No)
        return;
    QList<QPersistentModelIndex> doomed;
    for (QStandardItem* item : selected)
        doomed << QPersistentModelIndex(item->index());
    for (const QPersistentModelIndex& index : doomed) {
        QStandardItem* item = mModel->itemFromIndex(index);
        if (!item)
            continue;
        if (AsStamp(item)) {
            QStandardItem* profile = item->parent();
            profile->removeRow(item->row());
            SaveProfile(profile);
        } else if (item->data(kOnDiskRole).toBool() && !QFileInfo::exists(item->data(kPathRole).toString())) {
            ProfileGone(item, false);
        } else {
            CProfile(item->data(kPathRole).toString()).DeleteProfile();
            mModel->removeRow(item->row());
        }
    }
    doUpdateDialog();
}

// takeRow and insertRow move the same item, so its cabinet and known name go with it; Placed marks
// the new order for the merge. The current index is then set to the moved row.
void CStampsManagerDlg::doMoveUp()
{
    QStandardItem* item = CurrentItem();
    if (!AsStamp(item) || item->row() == 0)
        return;
    QStandardItem* profile = item->parent();
    const int row = item->row();
    profile->insertRow(row - 1, profile->takeRow(row));
    AsStamp(profile->child(row - 1))->Placed();
    ui->profilesTree->setCurrentIndex(profile->child(row - 1)->index());
    SaveProfile(profile);
    doUpdateDialog();
}

// The last stamp does not move down; otherwise this works as doMoveUp, one row lower.
void CStampsManagerDlg::doMoveDown()
{
    QStandardItem* item = CurrentItem();
    if (!AsStamp(item) || item->row() >= item->parent()->rowCount() - 1)
        return;
    QStandardItem* profile = item->parent();
    const int row = item->row();
    profile->insertRow(row + 1, profile->takeRow(row));
    AsStamp(profile->child(row + 1))->Placed();
    ui->profilesTree->setCurrentIndex(profile->child(row + 1)->index());
    SaveProfile(profile);
    doUpdateDialog();
}

// Replaces the clipboard and forgets any pending cut. With a stamp at hand, every selected stamp
// is copied and selected profiles are ignored. With a profile, only that profile is copied, its
// path stored under kClipboardProfilePath so a paste can name the copy after it. A cut keeps the
// copied rows in mCutEntries, and they leave the tree only on paste.
void CStampsManagerDlg::doCopyToClipboard(bool inIsCut)
{
    CClipboard& clipboard = Clipboard();
    clipboard.ClearClipboard();
    mCutEntries.clear();
    QStandardItem* current = mModel->itemFromIndex(mContextIndex.isValid() ? mContextIndex : ui->profilesTree->currentIndex());
    if (!current)
        return;
    if (AsStamp(current)) {
        for (QStandardItem* item : SelectedItems())
            if (StampItem* stamp = AsStamp(item)) {
                clipboard.AddStamp(stamp->Cabinet());
                mCutEntries << QPersistentModelIndex(stamp->index());
            }
    } else {
        std::unique_ptr<host::ASCab> profile = ProfileCabinet(current);
        profile->putString(StampParams::kClipboardProfilePath, current->data(kPathRole).toString().toUtf8().toStdString());
        clipboard.AddProfile(*profile);
        mCutEntries << QPersistentModelIndex(current->index());
    }
    mCutPending = inIsCut;
    if (!inIsCut)
        mCutEntries.clear();
}

void CStampsManagerDlg::doCutToClipboard()
{
    doCopyToClipboard(true);
}

// An exact text match against the profile's rows; `except` lets a stamp keep its own name.
bool CStampsManagerDlg::NameTaken(QStandardItem* profile, const QString& name, const QStandardItem* except) const
{
    for (int row = 0; row < profile->rowCount(); ++row)
        if (profile->child(row) != except && profile->child(row)->text() == name)
            return true;
    return false;
}

// The base if it is free, else the base plus the first free number: "Text", "Text1", "Text2".
QString CStampsManagerDlg::BasicName(QStandardItem* profile, const QString& base) const
{
    QString name = base;
    for (int n = 1; NameTaken(profile, name); ++n)
        name = base + QString::number(n);
    return name;
}

// The free name itself comes from profilechanges::FreeStampName, which checks candidates against
// this profile's row names.
QString CStampsManagerDlg::FreeCopyName(QStandardItem* profile, const QString& name) const
{
    return QString::fromStdString(profilechanges::FreeStampName(name.toStdString(), [&](const std::string& candidate) {
        return NameTaken(profile, QString::fromStdString(candidate));
    }));
}

// Pastes into the profile of the context or current row. Stamps with no target return before
// anything happens, so a pending cut stays pending.
void CStampsManagerDlg::doPasteFromClipboard()
{
    CClipboard& clipboard = Clipboard();
    QStandardItem* target = ProfileOf(mModel->itemFromIndex(mContextIndex.isValid() ? mContextIndex : ui->profilesTree->currentIndex()));
    if (clipboard.GetType() == CClipboard::kStamps && !target)
        return;
    // The target is kept as a persistent index. Removing cut rows, or a profile vanishing while
    // they are written, may take the target away, after which it reads as null.
    const QPersistentModelIndex targetIndex = target ? QPersistentModelIndex(target->index()) : QPersistentModelIndex();
    if (mCutPending) {
        // What was cut leaves the tree (a cut profile also its file) now.
        for (const QPersistentModelIndex& index : mCutEntries) {
            QStandardItem* item = mModel->itemFromIndex(index);
            if (!item)
                continue;
            // A cut stamp leaves its profile, which is written at once; a cut profile has its file
            // deleted and its row removed.
            if (AsStamp(item)) {
                QStandardItem* from = item->parent();
                from->removeRow(item->row());
                SaveProfile(from);
            } else {
                CProfile(item->data(kPathRole).toString()).DeleteProfile();
                mModel->removeRow(item->row());
            }
        }
        mCutEntries.clear();
        mCutPending = false;
    }
    target = mModel->itemFromIndex(targetIndex);
    QStandardItem* shown = nullptr;
    if (clipboard.GetType() == CClipboard::kProfile) {
        const host::ASCab* stored = clipboard.GetProfile();
        CProfile copy(QString::fromUtf8(stored->getString(StampParams::kClipboardProfilePath, "")));
        // A cut profile's file is gone: it comes back under its own name.
        copy.DoNameCorrection(QStringLiteral("Copy of "));
        // The path key is a clipboard marker, not a profile field, so it is removed before the
        // profile is added and written.
        std::unique_ptr<host::ASCab> profile = stored->duplicate();
        profile->remove(StampParams::kClipboardProfilePath);
        shown = AddProfileNode(copy.GetFileSpec(), *profile);
        SaveProfile(shown);
    } else if (clipboard.GetType() == CClipboard::kStamps && target) {
        // Each stamp goes right after the profile's first stamp (so later
        // ones stand before earlier ones), or becomes its only stamp.
        for (int i = 0; i < clipboard.GetNumStamps(); ++i) {
            const host::ASCab* stored = clipboard.GetStamp(i);
            if (!stored)
                continue;
            auto* item = new StampItem(*stored);
            const QString free = FreeCopyName(target, item->text());
            item->Cabinet().putString(StampParams::kStampName, free.toUtf8().toStdString());
            item->setText(free);
            target->insertRow(target->rowCount() == 0 ? 0 : 1, item);
            shown = item;
        }
        // When the write fails and the target is gone, the pasted rows went with it and nothing is
        // made current.
        if (SaveProfile(target))
            ui->profilesTree->expand(target->index());
        else if (!targetIndex.isValid())
            shown = nullptr;
    }
    if (shown) {
        ui->profilesTree->setCurrentIndex(shown->index());
        ui->profilesTree->scrollTo(shown->index());
    }
    doUpdateDialog();
}

// The last folder is saved even when the chooser is cancelled. The imported profile goes into the
// profiles folder under the file's base name, corrected with "Import of " when that name is taken,
// and is written at once as a new profile.
void CStampsManagerDlg::doImport()
{
    const QString key = QStringLiteral("STAMP::ProfileManager::ImportProfile");
    const QString chosen = QFileDialog::getOpenFileName(this, QStringLiteral("Import Profile"),
                                                        DialogStartFolder(UOrvindaleUtils::GetLastVisitedLocation(key)),
                                                        QStringLiteral("Stamp profiles (*.nxp)"));
    UOrvindaleUtils::SaveLastVisitedLocation(key, chosen);
    if (chosen.isEmpty())
        return;
    std::string error;
    const std::unique_ptr<host::ASCab> profile = ProfileFile::Load(chosen, error);
    if (!profile) {
        Inform(windowTitle(), QStringLiteral("The stamp profile %1 could not be imported: %2")
                                  .arg(chosen, QString::fromStdString(error)));
        return;
    }
    CProfile imported(ProfileFile::PathFor(QFileInfo(chosen).completeBaseName()));
    if (QFileInfo::exists(imported.GetFileSpec()))
        imported.DoNameCorrection(QStringLiteral("Import of "));
    QStandardItem* item = AddProfileNode(imported.GetFileSpec(), *profile);
    SaveProfile(item);
    ui->profilesTree->setCurrentIndex(item->index());
    doUpdateDialog();
}

// Writes the profile first, so the export holds it as merged with the file, then saves the tree's
// profile cabinet where the user chose. A name without the suffix gains it: "a" becomes "a.nxp",
// while "a.NXP" stays as it is.
void CStampsManagerDlg::doExport()
{
    QStandardItem* profile = ProfileOf(CurrentItem());
    if (!profile || !SaveProfile(profile))
        return;
    const QString key = QStringLiteral("STAMP::ProfileManager::ExportProfile");
    QString chosen = QFileDialog::getSaveFileName(this, QStringLiteral("Export Profile"),
                                                  QDir(DialogStartFolder(UOrvindaleUtils::GetLastVisitedLocation(key))).filePath(profile->text()),
                                                  QStringLiteral("Stamp profiles (*.nxp)"));
    UOrvindaleUtils::SaveLastVisitedLocation(key, chosen);
    if (chosen.isEmpty())
        return;
    if (!chosen.endsWith(QStringLiteral(".nxp"), Qt::CaseInsensitive))
        chosen += QStringLiteral(".nxp");
    std::string error;
    if (!ProfileFile::Save(*ProfileCabinet(profile), chosen, error))
        Inform(windowTitle(), QStringLiteral("The stamp profile \"%1\" could not be exported to %2: %3")
                                  .arg(profile->text(), chosen, QString::fromStdString(error)));
}

// Only a click on a row opens a menu; mContextIndex records the row for the menu's actions.
void CStampsManagerDlg::doOpenMenu(QPoint inPoint)
{
    const QModelIndex index = ui->profilesTree->indexAt(inPoint);
    if (!index.isValid())
        return;
    mContextIndex = index;
    // A right click on a selected row keeps the selection it belongs to.
    if (ui->profilesTree->selectionModel()->isSelected(index))
        ui->profilesTree->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    else
        ui->profilesTree->setCurrentIndex(index);
    const bool stamp = AsStamp(mModel->itemFromIndex(index));
    QMenu* menu = stamp ? mStampMenu : mProfileMenu;
    EnableMenuActions(menu, stamp);
    menu->popup(ui->profilesTree->viewport()->mapToGlobal(inPoint + QPoint(0, ui->profilesTree->header()->height())));
}

// Delete is always enabled. In the stamp menu, Cut and Copy need a selection without profiles;
// every other action needs exactly one selected row.
void CStampsManagerDlg::EnableMenuActions(QMenu* menu, bool stampMenu)
{
    const QList<QStandardItem*> selected = SelectedItems();
    const bool one = selected.size() == 1;
    const bool noProfile = std::none_of(selected.begin(), selected.end(), [](QStandardItem* item) { return !AsStamp(item); });
    for (QAction* action : menu->actions()) {
        const QString name = action->objectName();
        if (name == QLatin1String("deleteAction"))
            action->setEnabled(true);
        else if (stampMenu && (name == QLatin1String("cutAction") || name == QLatin1String("copyAction")))
            action->setEnabled(noProfile);
        else
            action->setEnabled(one);
    }
}

// The new stamp is not in the tree until its dialog's OK. It lives in mNewStamp, named with
// BasicName, and its profile is kept as an index, since the tree may change while the dialog is
// open beside the manager.
void CStampsManagerDlg::AddStamp(int type)
{
    QStandardItem* current = CurrentItem();
    QStandardItem* profile = ProfileOf(current);
    if (!profile)
        return;
    mNewStamp = StampParams::NewStampCabinet(static_cast<StampParams::StampKind>(type));
    const QString base = type == StampParams::kPdfStamp     ? QStringLiteral("PDF")
                         : type == StampParams::kImageStamp ? QStringLiteral("Image")
                                                            : QStringLiteral("Text");
    mNewStamp->putString(StampParams::kStampName, BasicName(profile, base).toUtf8().toStdString());
    mNewStampProfile = profile->index();
    // After the current stamp (stamped over it), or after the profile's last.
    mNewStampRow = AsStamp(current) ? current->row() + 1 : -1;
    OpenStampDialog(mNewStamp.get(), false);
}

void CStampsManagerDlg::doAddTextStamp() { AddStamp(StampParams::kTextStamp); }
void CStampsManagerDlg::doAddImgStamp() { AddStamp(StampParams::kImageStamp); }
void CStampsManagerDlg::doAddPDFStamp() { AddStamp(StampParams::kPdfStamp); }

// The dialog edits a duplicate, so Cancel leaves the row's cabinet untouched.
void CStampsManagerDlg::doEditStamp()
{
    StampItem* stamp = AsStamp(CurrentItem());
    if (!stamp)
        return;
    // The dialog opens on the stamp as its file holds it now.
    if (!StillInProfile(stamp))
        return;
    ui->profilesTree->setCurrentIndex(stamp->index());
    mEditedStamp = stamp->index();
    mEditedCopy = stamp->Cabinet().duplicate();
    OpenStampDialog(mEditedCopy.get(), true);
}

// A stamp type without its own dialog opens the text dialog. Qt::Window makes the dialog a window
// of its own. Its finished signal reaches StampDialogClosed, and the manager's controls stay
// disabled until then.
void CStampsManagerDlg::OpenStampDialog(host::ASCab* cabinet, bool edit)
{
    switch (cabinet->getInteger(StampParams::kStampType, StampParams::kTextStamp)) {
    case StampParams::kImageStamp:
        mStampDialog = new CImageStampDlg(cabinet, this, {}, edit);
        break;
    case StampParams::kPdfStamp:
        mStampDialog = new CPDFStampDlg(cabinet, this, {}, edit);
        break;
    default:
        mStampDialog = new CTextStampDlg(cabinet, this, {}, edit);
        break;
    }
    mStampDialog->setWindowFlag(Qt::Window);
    connect(mStampDialog, &QDialog::finished, this, &CStampsManagerDlg::StampDialogClosed);
    ToggleOpenedStampDlg(true);
    mStampDialog->show();
}

// The Stamp button is disabled on closing too; doUpdateDialog enables it again by its own rules.
void CStampsManagerDlg::ToggleOpenedStampDlg(bool open)
{
    for (QWidget* control : {static_cast<QWidget*>(ui->groupBox), static_cast<QWidget*>(ui->groupBox_2),
                             static_cast<QWidget*>(ui->closeBtn), static_cast<QWidget*>(ui->showPreviewBtn)})
        control->setEnabled(!open);
    ui->stampBtn->setEnabled(false);
}

void CStampsManagerDlg::StampDialogClosed(int result)
{
    // The pointer is cleared first, so reject no longer beeps and a new dialog may open.
    CStampDlg* dialog = mStampDialog;
    mStampDialog = nullptr;
    ToggleOpenedStampDlg(false);
    if (dialog->IsEdit()) {
        // Only the fields the dialog changed go into the stamp, and from
        // there into the stamp as the file holds it by now; an OK that
        // changed nothing writes nothing and shows the stamp as it is now.
        StampItem* item = AsStamp(mModel->itemFromIndex(mEditedStamp));
        if (result == QDialog::Accepted && mEditedCopy && item && dialog->ChangedKeys().empty()) {
            StillInProfile(item);
        } else if (result == QDialog::Accepted && mEditedCopy && item) {
            // TakeFields compares the stamp's missing fields against the dialog's snapshot of its
            // opening state; the edited copy serves when there is no snapshot.
            item->TakeFields(dialog->ChangedKeys(), *mEditedCopy, dialog->Opened() ? *dialog->Opened() : *mEditedCopy);
            mIgnoreNextItemChange = true;
            item->setText(item->Name());
            mIgnoreNextItemChange = false;
            SaveProfile(item);
        }
    } else if (result == QDialog::Accepted) {
        // A new stamp is added only on OK, and only if its profile row still exists, at the row
        // recorded when the dialog opened.
        if (QStandardItem* profile = mModel->itemFromIndex(mNewStampProfile)) {
            QStandardItem* item = AddStampNode(profile, *mNewStamp, mNewStampRow);
            if (SaveProfile(profile))
                ui->profilesTree->setCurrentIndex(item->index());
        }
    }
    mNewStamp.reset();
    mEditedCopy.reset();
    // deleteLater is used because this runs inside the dialog's own finished signal.
    dialog->deleteLater();
    doUpdateDialog();
}

// Reached after a flawless run or in command mode. Profiles still marked changed are written, but
// the list of failures is not shown.
void CStampsManagerDlg::accept()
{
    USAppLog::Report("SManage", "Finished with accept");
    SaveChangedProfiles();
    CHostModalDlg::accept();
}

void CStampsManagerDlg::reject()
{
    // Escape and the window's close box come here too: while a run lasts
    // they stop it as Cancel does, and the manager closes only when asked
    // again after the run.
    if (mStamping) {
        doAbortStampProcess();
        return;
    }
    USAppLog::Report("SManage", "Finished with reject");
    // Close is disabled while a stamp dialog is open, but Escape and the close box still come
    // here; the manager beeps and stays open.
    if (mStampDialog) {
        QApplication::beep();
        return;
    }
    // Profiles whose write failed before get another try, and those failing again are named before
    // the window closes.
    const QStringList failed = SaveChangedProfiles();
    if (!failed.isEmpty())
        Inform(windowTitle(), QStringLiteral("These stamp profiles could not be saved: %1").arg(failed.join(QStringLiteral(", "))));
    CHostModalDlg::reject();
}

bool CStampsManagerDlg::DropStamps(Qt::DropAction action, int row, const QModelIndex& parent, bool drop)
{
    // Stamps go into a profile: between its stamps or onto it; never
    // between profiles, never onto a stamp. Profiles are not dragged.
    QStandardItem* target = mModel->itemFromIndex(parent);
    if (!target || AsStamp(target) || (action != Qt::MoveAction && action != Qt::CopyAction))
        return false;
    QList<StampItem*> dragged;
    for (QStandardItem* item : SelectedItems())
        if (StampItem* stamp = AsStamp(item))
            dragged << stamp;
    // Nothing is dropped while a stamp dialog is open, nor when no stamps are selected.
    if (dragged.isEmpty() || mStampDialog)
        return false;
    if (!drop)
        return true;
    // A move within the profile from above the drop row shifts the row up by one. With stamps at
    // rows 0 to 3, dragging row 1 to row 3 gives `at` 2 after the take, so the stamp lands after
    // the former row 2.
    int at = row < 0 || row > target->rowCount() ? target->rowCount() : row;
    QList<QStandardItem*> touched{target};
    QList<QStandardItem*> placed;
    for (StampItem* stamp : dragged) {
        StampItem* item = stamp;
        QStandardItem* from = stamp->parent();
        if (action == Qt::MoveAction) {
            if (from == target && stamp->row() < at)
                --at;
            from->takeRow(stamp->row());
            // A move inside the profile marks the new order; a move into another profile makes the
            // stamp new there.
            if (from == target)
                stamp->Placed();
            else
                stamp->NewToProfile();
            if (!touched.contains(from))
                touched << from;
        } else {
            // A copy is a new item without a known name, so it is new to its profile.
            item = new StampItem(stamp->Cabinet());
        }
        // A stamp takes a name no stamp of its new profile has.
        if (action == Qt::CopyAction || from != target) {
            const QString free = FreeCopyName(target, item->text());
            if (free != item->text()) {
                item->Cabinet().putString(StampParams::kStampName, free.toUtf8().toStdString());
                item->setText(free);
            }
        }
        target->insertRow(at++, item);
        placed << item;
    }
    // Profiles are saved through persistent indexes, since a vanished profile's row goes away
    // during the saves. When the target went, only the buttons are updated.
    const QPersistentModelIndex targetIndex(target->index());
    QList<QPersistentModelIndex> saved;
    for (QStandardItem* profile : touched)
        saved << QPersistentModelIndex(profile->index());
    for (const QPersistentModelIndex& index : saved)
        if (QStandardItem* profile = mModel->itemFromIndex(index))
            SaveProfile(profile);
    if (!targetIndex.isValid()) {
        doUpdateDialog();
        return true;
    }
    ui->profilesTree->expand(target->index());
    QItemSelectionModel* selection = ui->profilesTree->selectionModel();
    // The dropped stamps become the selection, and the last one becomes current.
    selection->clearSelection();
    for (QStandardItem* item : placed)
        selection->select(item->index(), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selection->setCurrentIndex(placed.last()->index(), QItemSelectionModel::NoUpdate);
    doUpdateDialog();
    return true;
}
