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
#include <algorithm>
#include <exception>

#include "Libraries/Pdf/Pdf/CPDFDoc.h"
#include "Services/UOrvindaleUtilsFolders.h"
#include "Services/UOrvindaleUtilsLastVisited.h"
#include "Services/UOrvindaleUtilsStampAbort.h"
#include "Stamper/Engine/CClipboard.h"
#include "Stamper/Engine/CProfile.h"
#include "Stamper/Engine/ProfileFile.h"
#include "Stamper/Engine/ProfileRun.h"
#include "Stamper/Engine/StampParams.h"
#include "Stamper/Engine/StampRun.h"
#include "Stamper/Ui/CImageStampDlg.h"
#include "Stamper/Ui/CPDFStampDlg.h"
#include "Stamper/Ui/CTextStampDlg.h"
#include "Stamper/Ui/StampNameRules.h"
#include "host/pd.h"
#include "host/view_documents.h"
#include "ui_CStampsManagerDlg.h"

namespace {

constexpr int kPathRole = Qt::UserRole + 2;
constexpr int kChangedRole = Qt::UserRole + 3;
constexpr int kPreviewWidening = 225;

// A stamp of the tree: its own copy of the stamp's cabinet.
class StampItem : public QStandardItem {
public:
    explicit StampItem(const host::ASCab& cabinet) : mCabinet(cabinet.duplicate())
    {
        setText(QString::fromStdString(StampParams::ReadUtf8(*mCabinet, StampParams::kStampName)));
        setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    }
    host::ASCab& Cabinet() { return *mCabinet; }

private:
    std::unique_ptr<host::ASCab> mCabinet;
};

StampItem* AsStamp(QStandardItem* item)
{
    return dynamic_cast<StampItem*>(item);
}

// The manager's stamping: the window stays responsive between pages, so
// that its Cancel button can stop the run.
class ManagerStampJob : public StampJob {
public:
    void PageStamped(const host::PDDoc&) override { QCoreApplication::processEvents(); }
    bool CancelRequested() override { return UOrvindaleUtils::CheckStampAbort(); }
};

QString CopyName(const QString& name, int attempt)
{
    const QString base = QStringLiteral("Copy of %1").arg(name);
    return attempt == 0 ? name : attempt == 1 ? base : base + QString::number(attempt - 1);
}

} // namespace

CClipboard& CStampsManagerDlg::Clipboard()
{
    static CClipboard clipboard;
    return clipboard;
}

CStampsManagerDlg::CStampsManagerDlg(QWidget* parent, Qt::WindowFlags flags, bool commandMode)
    : CHostModalDlg(parent, flags), ui(std::make_unique<Ui_StampsManagerDlg>()), mCommandMode(commandMode),
      mPreviewDoc(std::make_unique<CPDFDoc>())
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    mModel = new QStandardItemModel(ui->profilesTree);
    ui->profilesTree->setModel(mModel);
    LoadProfiles();
    ui->showPreviewBtn->setText(QStringLiteral("Preview <<"));
    ui->profilesTree->setContextMenuPolicy(Qt::CustomContextMenu);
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
    ui->groupBox_2->setVisible(false);
    doUpdateDialog();
}

CStampsManagerDlg::~CStampsManagerDlg()
{
    ui->previewDrawWidget->mpPreviewDoc = {};
    mPreviewDoc->CloseDoc();
}

void CStampsManagerDlg::Inform(const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, this);
    box.exec();
}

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
        AddProfileNode(file.absoluteFilePath(), *profile);
    }
    ui->profilesTree->collapseAll();
    if (mModel->rowCount() > 0)
        ui->profilesTree->setCurrentIndex(mModel->index(0, 0));
    if (!refused.isEmpty())
        Inform(windowTitle(), QStringLiteral("These stamp profiles could not be read and are left out:\n") +
                                  refused.join(QLatin1Char('\n')));
}

QStandardItem* CStampsManagerDlg::AddProfileNode(const QString& path, const host::ASCab& profile, int row)
{
    auto* item = new QStandardItem(CProfile(path).GetName());
    item->setData(path, kPathRole);
    item->setData(false, kChangedRole);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    const int count = ProfileFile::StampCount(profile);
    for (int i = 0; i < count; ++i)
        if (const host::ASCab* stamp = ProfileFile::Stamp(profile, i))
            item->appendRow(new StampItem(*stamp));
    if (row < 0)
        mModel->appendRow(item);
    else
        mModel->insertRow(row, item);
    return item;
}

QStandardItem* CStampsManagerDlg::AddStampNode(QStandardItem* profile, const host::ASCab& stamp, int row)
{
    auto* item = new StampItem(stamp);
    if (row < 0 || row > profile->rowCount())
        profile->appendRow(item);
    else
        profile->insertRow(row, item);
    return item;
}

std::unique_ptr<host::ASCab> CStampsManagerDlg::ProfileCabinet(QStandardItem* profile) const
{
    auto cabinet = std::make_unique<host::ASCab>();
    cabinet->putInteger(StampParams::kNumberOfStamps, 0);
    for (int row = 0; row < profile->rowCount(); ++row)
        if (StampItem* stamp = AsStamp(profile->child(row)))
            ProfileFile::AppendStamp(*cabinet, stamp->Cabinet());
    return cabinet;
}

bool CStampsManagerDlg::SaveProfile(QStandardItem* item)
{
    QStandardItem* profile = ProfileOf(item);
    if (!profile)
        return true;
    std::string error;
    const QString path = profile->data(kPathRole).toString();
    if (ProfileFile::Save(*ProfileCabinet(profile), path, error)) {
        ++mProfilesWritten;
        profile->setData(false, kChangedRole);
        return true;
    }
    profile->setData(true, kChangedRole);
    Inform(windowTitle(), QStringLiteral("The stamp profile \"%1\" could not be saved to %2: %3")
                              .arg(profile->text(), path, QString::fromStdString(error)));
    return false;
}

QStringList CStampsManagerDlg::SaveChangedProfiles()
{
    QStringList failed;
    for (int row = 0; row < mModel->rowCount(); ++row) {
        QStandardItem* profile = mModel->item(row);
        if (!profile->data(kChangedRole).toBool())
            continue;
        std::string error;
        if (ProfileFile::Save(*ProfileCabinet(profile), profile->data(kPathRole).toString(), error)) {
            ++mProfilesWritten;
            profile->setData(false, kChangedRole);
        } else {
            failed << profile->text();
        }
    }
    return failed;
}

void CStampsManagerDlg::SetupMenus()
{
    mAddStampMenu = new QMenu(this);
    connect(mAddStampMenu->addAction(QStringLiteral("Text")), &QAction::triggered, this, &CStampsManagerDlg::doAddTextStamp);
    connect(mAddStampMenu->addAction(QStringLiteral("Image")), &QAction::triggered, this, &CStampsManagerDlg::doAddImgStamp);
    connect(mAddStampMenu->addAction(QStringLiteral("PDF")), &QAction::triggered, this, &CStampsManagerDlg::doAddPDFStamp);

    mProfileMenu = new QMenu(this);
    mProfileMenu->addAction(QStringLiteral("New Stamp"))->setMenu(mAddStampMenu);
    connect(mProfileMenu->addAction(QStringLiteral("Rename Profile")), &QAction::triggered, this, &CStampsManagerDlg::doRenameItem);
    connect(mProfileMenu->addAction(QStringLiteral("Delete Profile")), &QAction::triggered, this, &CStampsManagerDlg::doDelete);
    connect(mProfileMenu->addAction(QStringLiteral("Export Profile")), &QAction::triggered, this, &CStampsManagerDlg::doExport);

    mStampMenu = new QMenu(this);
    connect(mStampMenu->addAction(QStringLiteral("Edit Stamp")), &QAction::triggered, this, &CStampsManagerDlg::doEditStamp);
    connect(mStampMenu->addAction(QStringLiteral("Rename Stamp")), &QAction::triggered, this, &CStampsManagerDlg::doRenameItem);
    connect(mStampMenu->addAction(QStringLiteral("Delete Stamp")), &QAction::triggered, this, &CStampsManagerDlg::doDelete);

    for (QMenu* menu : {mProfileMenu, mStampMenu}) {
        menu->addSeparator();
        QAction* cut = menu->addAction(QStringLiteral("Cut"));
        cut->setObjectName(QStringLiteral("cutAction"));
        connect(cut, &QAction::triggered, this, &CStampsManagerDlg::doCutToClipboard);
        QAction* copy = menu->addAction(QStringLiteral("Copy"));
        copy->setObjectName(QStringLiteral("copyAction"));
        connect(copy, &QAction::triggered, this, [this] { doCopyToClipboard(false); });
        QAction* paste = menu->addAction(QStringLiteral("Paste"));
        paste->setObjectName(QStringLiteral("pasteAction"));
        connect(paste, &QAction::triggered, this, &CStampsManagerDlg::doPasteFromClipboard);
    }
}

QStandardItem* CStampsManagerDlg::CurrentItem() const
{
    return mModel->itemFromIndex(ui->profilesTree->currentIndex());
}

QStandardItem* CStampsManagerDlg::ProfileOf(QStandardItem* item) const
{
    if (!item)
        return nullptr;
    return AsStamp(item) ? item->parent() : item;
}

QList<QStandardItem*> CStampsManagerDlg::SelectedItems() const
{
    QList<QStandardItem*> items;
    for (const QModelIndex& index : ui->profilesTree->selectionModel()->selectedRows())
        items << mModel->itemFromIndex(index);
    if (items.isEmpty() && CurrentItem())
        items << CurrentItem();
    return items;
}

void CStampsManagerDlg::doUpdateDialog()
{
    const QList<QStandardItem*> selected = SelectedItems();
    QStandardItem* current = CurrentItem();
    const bool one = selected.size() == 1;
    const bool stamp = current && AsStamp(current);
    const bool frontDoc = host::activeDoc() != nullptr;
    ui->addStampBtn->setEnabled(one && current);
    ui->editStampBtn->setEnabled(one && stamp);
    ui->deleteStampBtn->setEnabled(!selected.isEmpty());
    ui->moveUpBtn->setEnabled(one && stamp && current->row() > 0);
    ui->moveDownBtn->setEnabled(one && stamp && current->row() < current->parent()->rowCount() - 1);
    ui->exportBtn->setEnabled(one && current && !stamp);
    ui->stampBtn->setEnabled(one && current && !stamp && (mCommandMode || frontDoc));
    ui->closeBtn->setText(QStringLiteral("Close"));
    doUpdatePreview();
}

void CStampsManagerDlg::doShowPreview()
{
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
    ui->previewDrawWidget->mpPreviewDoc = {};
    mPreviewDoc->CloseDoc();
    if (!mPreviewDoc->CreateNewDoc())
        return;
    const host::PDDoc preview = *mPreviewDoc;
    int page = ui->previewPageSpinBox->value();
    int total = 1;
    try {
        if (host::AVDoc* front = host::activeDoc()) {
            total = host::pageCount(front->pdDoc());
            ui->previewPageSpinBox->setMaximum(std::max(total, 1));
            page = std::min(page, total);
            if (total > 0 && CPDFDoc(front->pdDoc()).GetSecure() == 0) {
                host::insertPages(preview, -1, front->pdDoc(), page - 1, 1, 0);
                host::deletePages(preview, 1, 1);
            }
        }
        if (QStandardItem* profile = ProfileOf(CurrentItem()))
            // What the manager shows, also when its file could not be saved.
            ProfileRun::ApplyPreview(*ProfileCabinet(profile), preview, true, std::max(total, 1), page);
    } catch (const std::exception&) {
        // A page that cannot be copied previews on an empty one.
    }
    ui->previewDrawWidget->mpPreviewDoc = preview;
    ui->previewDrawWidget->update();
}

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
    host::AVDoc* front = host::activeDoc();
    if (!front)
        return;
    StampRun run = StampRun::FromPrefs();
    ManagerStampJob job;
    run.job = &job;
    const host::PDDoc doc = front->pdDoc();
    run.StartDocument(doc);
    CPDFDoc(doc).WrapContents();

    // While stamping, Close becomes Cancel and the rest waits.
    for (QWidget* control : {static_cast<QWidget*>(ui->groupBox), static_cast<QWidget*>(ui->groupBox_2),
                             static_cast<QWidget*>(ui->stampBtn), static_cast<QWidget*>(ui->showPreviewBtn)})
        control->setEnabled(false);
    ui->closeBtn->setText(QStringLiteral("Cancel"));
    disconnect(ui->closeBtn, &QPushButton::clicked, this, &CStampsManagerDlg::reject);
    const QMetaObject::Connection abort = connect(ui->closeBtn, &QPushButton::clicked, this,
                                                  [] { UOrvindaleUtils::SetStampAborted(true); });
    bool stamped = false;
    try {
        stamped = ProfileRun::Apply(*ProfileCabinet(profile), profile->text().toStdString(), doc, true, run);
    } catch (const std::exception&) {
        stamped = false;
    }
    disconnect(abort);
    connect(ui->closeBtn, &QPushButton::clicked, this, &CStampsManagerDlg::reject);
    ui->groupBox->setEnabled(true);
    ui->groupBox_2->setEnabled(true);
    ui->showPreviewBtn->setEnabled(true);
    if (stamped)
        accept();
    else
        doUpdateDialog();
}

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

void CStampsManagerDlg::doRenameItem()
{
    QStandardItem* item = mModel->itemFromIndex(mContextIndex.isValid() ? mContextIndex : ui->profilesTree->currentIndex());
    if (!item)
        return;
    mNameBeforeRenaming = item->text();
    ui->profilesTree->edit(item->index());
}

void CStampsManagerDlg::doItemChanged(QStandardItem* inStandardItemP)
{
    if (mIgnoreNextItemChange) {
        mIgnoreNextItemChange = false;
        return;
    }
    const QString name = inStandardItemP->text();
    if (StampItem* stamp = AsStamp(inStandardItemP)) {
        stamp->Cabinet().putString(StampParams::kStampName, name.toUtf8().toStdString());
        SaveProfile(stamp);
        return;
    }
    CProfile profile(inStandardItemP->data(kPathRole).toString());
    if (name == profile.GetName())
        return;
    const bool refused = name.trimmed().isEmpty() || stampnames::HasForbiddenCharacter(name);
    if (refused || !profile.RenameProfile(name)) {
        mIgnoreNextItemChange = true;
        inStandardItemP->setText(profile.GetName());
        Inform(windowTitle(), refused ? stampnames::ForbiddenCharactersMessage(QStringLiteral("name"))
                                      : QStringLiteral("The profile could not be renamed to \"%1\".").arg(name));
        return;
    }
    inStandardItemP->setData(profile.GetFileSpec(), kPathRole);
}

void CStampsManagerDlg::doDelete()
{
    const QList<QStandardItem*> selected = SelectedItems();
    if (selected.isEmpty())
        return;
    QString question = QStringLiteral("Are you sure you want to delete the selected entries?");
    if (selected.size() == 1)
        question = AsStamp(selected.first()) ? QStringLiteral("Are you sure you want to delete this stamp?")
                                             : QStringLiteral("Are you sure you want to delete this profile?");
    if (QMessageBox::question(this, windowTitle(), question, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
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
        } else {
            CProfile(item->data(kPathRole).toString()).DeleteProfile();
            mModel->removeRow(item->row());
        }
    }
    doUpdateDialog();
}

void CStampsManagerDlg::doMoveUp()
{
    QStandardItem* item = CurrentItem();
    if (!AsStamp(item) || item->row() == 0)
        return;
    QStandardItem* profile = item->parent();
    const int row = item->row();
    profile->insertRow(row - 1, profile->takeRow(row));
    ui->profilesTree->setCurrentIndex(profile->child(row - 1)->index());
    SaveProfile(profile);
    doUpdateDialog();
}

void CStampsManagerDlg::doMoveDown()
{
    QStandardItem* item = CurrentItem();
    if (!AsStamp(item) || item->row() >= item->parent()->rowCount() - 1)
        return;
    QStandardItem* profile = item->parent();
    const int row = item->row();
    profile->insertRow(row + 1, profile->takeRow(row));
    ui->profilesTree->setCurrentIndex(profile->child(row + 1)->index());
    SaveProfile(profile);
    doUpdateDialog();
}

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

bool CStampsManagerDlg::NameTaken(QStandardItem* profile, const QString& name) const
{
    for (int row = 0; row < profile->rowCount(); ++row)
        if (profile->child(row)->text() == name)
            return true;
    return false;
}

void CStampsManagerDlg::doPasteFromClipboard()
{
    CClipboard& clipboard = Clipboard();
    QStandardItem* target = ProfileOf(mModel->itemFromIndex(mContextIndex.isValid() ? mContextIndex : ui->profilesTree->currentIndex()));
    if (clipboard.GetType() == CClipboard::kStamps && !target)
        return;
    // The target row is taken before cut entries leave the tree.
    QStandardItem* current = mModel->itemFromIndex(ui->profilesTree->currentIndex());
    int row = current && AsStamp(current) ? current->row() : -1;
    if (mCutPending) {
        for (const QPersistentModelIndex& index : mCutEntries) {
            QStandardItem* item = mModel->itemFromIndex(index);
            if (!item)
                continue;
            if (AsStamp(item)) {
                QStandardItem* from = item->parent();
                if (from == target && row > item->row())
                    --row;
                from->removeRow(item->row());
                SaveProfile(from);
            }
        }
        mCutEntries.clear();
        mCutPending = false;
    }
    if (clipboard.GetType() == CClipboard::kProfile) {
        const host::ASCab* stored = clipboard.GetProfile();
        CProfile copy(QString::fromUtf8(stored->getString(StampParams::kClipboardProfilePath, "")));
        copy.DoNameCorrection(QStringLiteral("Copy of "));
        std::unique_ptr<host::ASCab> profile = stored->duplicate();
        profile->remove(StampParams::kClipboardProfilePath);
        QStandardItem* item = AddProfileNode(copy.GetFileSpec(), *profile);
        SaveProfile(item);
    } else if (clipboard.GetType() == CClipboard::kStamps) {
        for (int i = 0; i < clipboard.GetNumStamps(); ++i) {
            const host::ASCab* stored = clipboard.GetStamp(i);
            if (!stored)
                continue;
            const QString name = QString::fromStdString(StampParams::ReadUtf8(*stored, StampParams::kStampName));
            QString free = name;
            for (int attempt = 1; NameTaken(target, free); ++attempt)
                free = CopyName(name, attempt);
            QStandardItem* item = AddStampNode(target, *stored, row < 0 ? -1 : row + i);
            AsStamp(item)->Cabinet().putString(StampParams::kStampName, free.toUtf8().toStdString());
            item->setText(free);
        }
        SaveProfile(target);
    }
    doUpdateDialog();
}

void CStampsManagerDlg::doImport()
{
    const QString key = QStringLiteral("STAMP::ProfileManager::ImportProfile");
    const QString chosen = QFileDialog::getOpenFileName(this, QStringLiteral("Import Profile"),
                                                        UOrvindaleUtils::GetLastVisitedLocation(key),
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

void CStampsManagerDlg::doExport()
{
    QStandardItem* profile = ProfileOf(CurrentItem());
    if (!profile || !SaveProfile(profile))
        return;
    const QString key = QStringLiteral("STAMP::ProfileManager::ExportProfile");
    QString chosen = QFileDialog::getSaveFileName(this, QStringLiteral("Export Profile"),
                                                  QDir(UOrvindaleUtils::GetLastVisitedLocation(key)).filePath(profile->text()),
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

void CStampsManagerDlg::doOpenMenu(QPoint inPoint)
{
    const QModelIndex index = ui->profilesTree->indexAt(inPoint);
    if (!index.isValid())
        return;
    mContextIndex = index;
    ui->profilesTree->setCurrentIndex(index);
    QMenu* menu = AsStamp(mModel->itemFromIndex(index)) ? mStampMenu : mProfileMenu;
    for (QAction* action : menu->actions())
        if (action->objectName() == QLatin1String("pasteAction"))
            action->setEnabled(Clipboard().GetType() != CClipboard::kEmpty);
    menu->popup(ui->profilesTree->viewport()->mapToGlobal(inPoint));
}

void CStampsManagerDlg::AddStamp(int type)
{
    QStandardItem* current = CurrentItem();
    QStandardItem* profile = ProfileOf(current);
    if (!profile)
        return;
    mNewStamp = StampParams::NewStampCabinet(static_cast<StampParams::StampKind>(type));
    mNewStampProfile = profile->index();
    mNewStampRow = AsStamp(current) ? current->row() : -1;
    OpenStampDialog(mNewStamp.get(), false);
}

void CStampsManagerDlg::doAddTextStamp() { AddStamp(StampParams::kTextStamp); }
void CStampsManagerDlg::doAddImgStamp() { AddStamp(StampParams::kImageStamp); }
void CStampsManagerDlg::doAddPDFStamp() { AddStamp(StampParams::kPdfStamp); }

void CStampsManagerDlg::doEditStamp()
{
    StampItem* stamp = AsStamp(CurrentItem());
    if (!stamp)
        return;
    mEditedStamp = stamp->index();
    OpenStampDialog(&stamp->Cabinet(), true);
}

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

void CStampsManagerDlg::ToggleOpenedStampDlg(bool open)
{
    for (QWidget* control : {static_cast<QWidget*>(ui->groupBox), static_cast<QWidget*>(ui->groupBox_2),
                             static_cast<QWidget*>(ui->closeBtn), static_cast<QWidget*>(ui->showPreviewBtn)})
        control->setEnabled(!open);
    ui->stampBtn->setEnabled(false);
}

void CStampsManagerDlg::StampDialogClosed(int result)
{
    CStampDlg* dialog = mStampDialog;
    mStampDialog = nullptr;
    ToggleOpenedStampDlg(false);
    if (dialog->IsEdit()) {
        if (result == QDialog::Accepted)
            if (QStandardItem* item = mModel->itemFromIndex(mEditedStamp)) {
                mIgnoreNextItemChange = true;
                item->setText(QString::fromStdString(StampParams::ReadUtf8(AsStamp(item)->Cabinet(), StampParams::kStampName)));
                mIgnoreNextItemChange = false;
                SaveProfile(item);
            }
    } else if (result == QDialog::Accepted) {
        if (QStandardItem* profile = mModel->itemFromIndex(mNewStampProfile)) {
            QStandardItem* item = AddStampNode(profile, *mNewStamp, mNewStampRow);
            SaveProfile(profile);
            ui->profilesTree->setCurrentIndex(item->index());
        }
    }
    mNewStamp.reset();
    dialog->deleteLater();
    doUpdateDialog();
}

void CStampsManagerDlg::accept()
{
    SaveChangedProfiles();
    CHostModalDlg::accept();
}

void CStampsManagerDlg::reject()
{
    if (mStampDialog) {
        QApplication::beep();
        return;
    }
    const QStringList failed = SaveChangedProfiles();
    if (!failed.isEmpty())
        Inform(windowTitle(), QStringLiteral("These stamp profiles could not be saved: %1").arg(failed.join(QStringLiteral(", "))));
    CHostModalDlg::reject();
}
