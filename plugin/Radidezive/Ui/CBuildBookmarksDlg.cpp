/*
 * Edits the bookmark builder's options and per-level criteria in one cabinet, mCab, which points
 * at the dialog's own cabinet unless a caller sets another. SetUserData pushes the cabinet into
 * the widgets, and GetUserData pulls the option widgets back. Level criteria are written by a
 * CBookmarkAttributesDlg that shares the same cabinet. doUpdate requires the levels to form an
 * unbroken chain from level 1 before build or export is allowed. When modeless, OnBuild runs the
 * build on the front document with the Close button turned into Stop; when modal, it only stores
 * the options and accepts.
 */
#include "Radidezive/Ui/CBuildBookmarksDlg.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include "Services/Widgets/ElidedLabel.h"
#include "Platform/CString.h"
#include "Platform/TFileSpecifier.h"
#include "Radidezive/Engine/APIBookmarkBuilder.h"
#include "Radidezive/Engine/BookmarkLog.h"
#include "Radidezive/Engine/BuildLevels.h"
#include "Radidezive/Engine/BuildRun.h"
#include "Libraries/Corvale/Run/HostJob.h"
#include "Radidezive/Ui/CBookmarkAttributesDlg.h"
#include "Radidezive/Ui/UDialogUtils.h"
#include "Services/RectangleSelectionTool.h"
#include "Services/SettingsCabinets.h"
#include "Services/UOrvindaleUtilsAlerts.h"
#include "Services/UOrvindaleUtilsLastVisited.h"
#include "Services/UserCommand.h"
#include "Libraries/Corvale/Acrobat/CabinetFiles.h"
#include "host/view_documents.h"
#include "host/view_progress.h"
#include "ui_CBuildBookmarksDlg.h"

namespace {
constexpr const char* kLogCode = "BmkBuild";
constexpr const char* kSettingsName = "CBuildBookmarks";
// Separate last-visited keys keep the import and export folders apart.
constexpr const char* kImportKey = "BMK::BuildBmks::Import";
constexpr const char* kExportKey = "BMK::BuildBmks::Export";

} // namespace

CBuildBookmarksDlg::CBuildBookmarksDlg(QWidget* parent, Qt::WindowFlags flags, bool)
    : CHostModalDlg(parent, flags), ui(std::make_unique<Ui_BuildBookmarksDlg>()),
      mOwnCab(std::make_unique<host::ASCab>())
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // mCab starts on the owned cabinet; callers may point it elsewhere before show or exec.
    mCab = mOwnCab.get();
    connect(ui->buildButton, &QPushButton::clicked, this, &CBuildBookmarksDlg::OnBuild);
    connect(ui->importButton, &QPushButton::clicked, this, &CBuildBookmarksDlg::doImport);
    connect(ui->exportButton, &QPushButton::clicked, this, &CBuildBookmarksDlg::doExport);
    connect(ui->closeButton, &QPushButton::clicked, this, &CBuildBookmarksDlg::reject);
    for (int level = 1; level <= kMaxBuildLevels; ++level) {
        // Each level's buttons capture their level number, e.g. level 3's calls SetLevel(3) or
        // ClearLevel(3).
        connect(levelButton(level), &QPushButton::clicked, this, [this, level] { SetLevel(level); });
        connect(clearButton(level), &QPushButton::clicked, this, [this, level] { ClearLevel(level); });
    }
    connect(ui->magnificationComboBox, &QComboBox::activated, this, &CBuildBookmarksDlg::doUpdate);
    connect(ui->insertionComboBox, &QComboBox::activated, this, &CBuildBookmarksDlg::doUpdate);
    connect(ui->magnificationSpinBox, &QSpinBox::valueChanged, this, &CBuildBookmarksDlg::doUpdate);
    // Registry settings load into mCab before SetUserData shows them.
    LoadAsCabFromReg(mCab, kSettingsName);
    SetUserData();
    LogBookmarkLine(kLogCode, "Started");
}

CBuildBookmarksDlg::~CBuildBookmarksDlg() = default;

QPushButton* CBuildBookmarksDlg::levelButton(int level) const
{
    // Widgets are found by object name, e.g. level 2 looks up "level2Button". findChild returns
    // null for a missing name and callers dereference the result, so the form must hold every
    // level up to kMaxBuildLevels.
    return findChild<QPushButton*>(QStringLiteral("level%1Button").arg(level));
}
QLabel* CBuildBookmarksDlg::levelLabel(int level) const
{
    return findChild<QLabel*>(QStringLiteral("level%1Label").arg(level));
}
QPushButton* CBuildBookmarksDlg::clearButton(int level) const
{
    return findChild<QPushButton*>(QStringLiteral("clear%1Button").arg(level));
}
QPushButton* CBuildBookmarksDlg::buildButton() const { return ui->buildButton; }
QPushButton* CBuildBookmarksDlg::closeButton() const { return ui->closeButton; }
QPushButton* CBuildBookmarksDlg::exportButton() const { return ui->exportButton; }

void CBuildBookmarksDlg::show()
{
    // Widgets are refreshed from mCab on each show, since the caller may have changed or replaced
    // the cabinet.
    SetUserData();
    QDialog::show();
}

int CBuildBookmarksDlg::exec()
{
    // ExecModal runs QDialog's exec once the host's modal state is held.
    if (mInExec)
        return QDialog::exec();
    // mInExec marks the outer call, so ExecModal's own call to exec reaches QDialog::exec instead
    // of recursing back here.
    SetUserData();
    mInExec = true;
    const int result = ExecModal();
    mInExec = false;
    return result;
}

void CBuildBookmarksDlg::SetUserData()
{
    if (!mCab)
        return;
    // Cabinet errors are swallowed; doUpdate still runs afterwards.
    try {
        // Missing keys give the defaults: first magnification and insertion entries, 100 percent,
        // collapse on and exact text off.
        ui->magnificationComboBox->setCurrentIndex(mCab->getInteger(kBuilderMagnification, 0));
        ui->magnificationSpinBox->setValue(mCab->getInteger(kBuilderMagPercent, 100));
        ui->collapseBmkCheckBox->setChecked(mCab->getBoolean(kBuilderColapse, true));
        ui->insertionComboBox->setCurrentIndex(mCab->getInteger(kBuilderInsertionKey, 0));
        ui->bmkExactTextCheckBox->setChecked(mCab->getBoolean(kBuilderTextOnly, false));
        for (int level = 1; level <= kMaxBuildLevels; ++level) {
            CString caption;
            // Each level's caption is built from its criteria in mCab and elided at the right to
            // fit its label.
            UDialogUtils::GetBuildBookmarkCaption(caption, mCab, level);
            UOrvindaleUtils::ShowElided(levelLabel(level), QString::fromUtf8(static_cast<const char*>(caption)),
                                        Qt::ElideRight);
        }
    } catch (const std::exception&) {
    }
    doUpdate();
}

void CBuildBookmarksDlg::GetUserData()
{
    if (!mCab)
        return;
    try {
        mCab->putInteger(kBuilderInsertionKey, ui->insertionComboBox->currentIndex());
        mCab->putBoolean(kBuilderColapse, ui->collapseBmkCheckBox->isChecked());
        mCab->putBoolean(kBuilderTextOnly, ui->bmkExactTextCheckBox->isChecked());
        mCab->putInteger(kBuilderMagPercent, ui->magnificationSpinBox->value());
        mCab->putInteger(kBuilderMagnification, ui->magnificationComboBox->currentIndex());
    } catch (const std::exception&) {
    }
}

void CBuildBookmarksDlg::doUpdate()
{
    ui->magnificationSpinBox->setEnabled(ui->magnificationComboBox->currentIndex() == 1);
    bool unbroken = true;
    int highest = 0;
    for (int level = 1; level <= kMaxBuildLevels; ++level) {
        // A level counts as set when its Type key is 0 or more. -1, the default and what
        // ClearLevel writes, marks it empty.
        const int type = mCab ? mCab->getInteger(LevelKey(levelkeys::Type, level), -1) : -1;
        // Once a level is empty or repeats a lower level's caption, it and every higher level stay
        // broken. E.g. with levels 1 and 2 set and 3 empty, highest is 2: level 3's label and
        // clear button are disabled, its level button is enabled so it can be set, and level 4's
        // is disabled.
        unbroken = unbroken && type >= 0 && NotCompareLevel(level);
        if (unbroken)
            highest = level;
        levelLabel(level)->setEnabled(unbroken);
        clearButton(level)->setEnabled(unbroken);
        // Level 1's button is never touched here, so it keeps its state from the form.
        if (level < kMaxBuildLevels)
            levelButton(level + 1)->setEnabled(unbroken);
    }
    // Build and export need at least level 1 set and no build running.
    ui->exportButton->setEnabled(highest > 0 && !mBuilding);
    ui->buildButton->setEnabled(highest > 0 && !mBuilding);
}

bool CBuildBookmarksDlg::NotCompareLevel(int level) const
{
    const QString text = levelLabel(level)->text();
    // Captions are compared as text; e.g. a level 3 captioned exactly like level 1 returns false.
    for (int lower = 1; lower < level; ++lower)
        if (levelLabel(lower)->text() == text)
            return false;
    return true;
}

void CBuildBookmarksDlg::SetLevel(int level)
{
    // One level dialog at a time: the word pick reaches only the open one.
    if (lBookmarkAttributesDlg)
        return;
    auto* dialog = new CBookmarkAttributesDlg(this, {});
    lBookmarkAttributesDlg = dialog;
    // The level's new criteria show in its caption.
    connect(dialog, &QDialog::accepted, this, &CBuildBookmarksDlg::SetUserData);
    // The level dialog writes straight into this dialog's cabinet and gets the level as decimal
    // text, e.g. "3".
    if (mCab)
        dialog->mCab = mCab;
    dialog->mLevelSuffix = CString(std::to_string(level).c_str());
    dialog->show();
    // When modeless, this dialog hides while the level dialog is open.
    if (!isModal())
        hide();
}

void CBuildBookmarksDlg::ClearLevel(int level)
{
    try {
        // Writing -1 empties the level, which doUpdate treats as a break in the chain, so higher
        // levels are disabled too.
        if (mCab)
            mCab->putInteger(LevelKey(levelkeys::Type, level), -1);
    } catch (const std::exception&) {
    }
    doUpdate();
}

void CBuildBookmarksDlg::OnBuild()
{
    // In the modal case the caller reads the cabinet after exec returns, so only the options are
    // stored.
    if (isModal()) {
        GetUserData();
        accept();
        return;
    }
    // A second build is refused while this dialog or any builder is already at work.
    if (mBuilding || CAPIBookmarkBuilder::AnyAtWork())
        return;
    GetUserData();
    host::AVDoc* view = host::activeDoc();
    if (!view)
        return;
    const host::PDDoc doc = view->pdDoc();
    const QString closeText = ui->closeButton->text();
    ui->closeButton->setText(QStringLiteral("Stop"));
    mBuilding = true;
    for (QWidget* widget : {static_cast<QWidget*>(ui->groupBox_2), static_cast<QWidget*>(ui->groupBox),
                            static_cast<QWidget*>(ui->buildButton), static_cast<QWidget*>(ui->importButton),
                            static_cast<QWidget*>(ui->exportButton)})
        widget->setEnabled(false);
    ui->closeButton->setEnabled(true);
    ui->closeButton->setFocus();
    // While building, Close acts as Stop: its signal moves from reject to doStopBuilding, and both
    // are swapped back once the build returns.
    disconnect(ui->closeButton, &QPushButton::clicked, this, &CBuildBookmarksDlg::reject);
    connect(ui->closeButton, &QPushButton::clicked, this, &CBuildBookmarksDlg::doStopBuilding);
    mStopRequested = false;
    bookmarks::BuildOptions options;
    options.settings = mCab;
    options.document = doc;
    run::Result result;
    {
        // The user command is held for the whole build and released before the buttons are
        // restored.
        const StUserCommand command;
        // The dialog's Stop button stops the build too.
        run::HostJob job;
        // Events are let through during the build so a Stop click can set mStopRequested, which
        // this predicate reports to the job.
        job.LetEventsThrough([this] { return mStopRequested; });
        result = bookmarks::RunBookmarkBuild(options, job);
    }
    disconnect(ui->closeButton, &QPushButton::clicked, this, &CBuildBookmarksDlg::doStopBuilding);
    connect(ui->closeButton, &QPushButton::clicked, this, &CBuildBookmarksDlg::reject);
    for (QWidget* widget : {static_cast<QWidget*>(ui->groupBox_2), static_cast<QWidget*>(ui->groupBox),
                            static_cast<QWidget*>(ui->importButton)})
        widget->setEnabled(true);
    mBuilding = false;
    mStopRequested = false;
    ui->closeButton->setText(closeText);
    // Build and Export are re-enabled through doUpdate rather than directly, so the level-chain
    // rule still applies.
    doUpdate();
    if (ui->buildButton->isEnabled())
        ui->buildButton->setFocus();
    // A build that is done may have something to say too: pages skipped as
    // turned.
    if (result.outcome != run::Outcome::Cancelled && !result.messages.empty())
        UOrvindaleUtils::AlertNoteWithTitle(tr("Build Bookmarks"), QString::fromStdString(result.Message()));
}

void CBuildBookmarksDlg::doStopBuilding() { mStopRequested = true; }

void CBuildBookmarksDlg::doImport()
{
    const QMessageBox::StandardButton answer =
        QMessageBox::question(this, tr("Import Settings"), tr("All bookmark levels will be replaced. Continue?"),
                              QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton);
    // Nothing happens unless the user confirms and a cabinet is present.
    if (answer != QMessageBox::Yes || !mCab)
        return;
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Select file to open"),
                                                      UOrvindaleUtils::GetLastVisitedLocation(kImportKey),
                                                      QStringLiteral("INI files (*.ini *.inb)"));
    if (path.isEmpty())
        return;
    // Import and export remember the folder, not the file.
    UOrvindaleUtils::SaveLastVisitedLocation(kImportKey, QFileInfo(path).absolutePath());
    ImportSettings(path);
}

bool CBuildBookmarksDlg::ImportSettings(const QString& path)
{
    if (!mCab)
        return false;
    // Read into a cabinet of its own first: a file that cannot be read
    // keeps the current settings.
    host::ASCab loaded;
    TFileSpecifier file(path.toUtf8().constData());
    if (!LoadAsCabFromFile(&loaded, file)) {
        UOrvindaleUtils::AlertNoteWithTitle(tr("Import Settings"), tr("The settings file could not be read."));
        return false;
    }
    // Emptying before copying makes this a replacement: keys absent from the file, level criteria
    // included, are gone afterwards.
    mCab->makeEmpty();
    mCab->copyFrom(loaded);
    SetUserData();
    return true;
}

void CBuildBookmarksDlg::doExport()
{
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Select file to save"),
                                                UOrvindaleUtils::GetLastVisitedLocation(kExportKey), QStringLiteral("INI files (*.ini)"));
    if (path.isEmpty() || !mCab)
        return;
    UOrvindaleUtils::SaveLastVisitedLocation(kExportKey, QFileInfo(path).absolutePath());
    ExportSettings(path);
}

bool CBuildBookmarksDlg::ExportSettings(QString path)
{
    if (!mCab)
        return false;
    // Only the last four characters are compared, ignoring case, e.g. "a.INI" is kept and "a.txt"
    // becomes "a.txt.ini".
    if (!path.right(4).toLower().endsWith(QStringLiteral(".ini")))
        path += QStringLiteral(".ini");
    // The current widget values go into mCab first, so the file matches the screen.
    GetUserData();
    TFileSpecifier file(path.toUtf8().constData());
    if (!SaveAsCabToFile(mCab, file)) {
        UOrvindaleUtils::AlertNoteWithTitle(tr("Export Settings"), tr("The settings could not be written to %1.").arg(path));
        return false;
    }
    return true;
}

void CBuildBookmarksDlg::accept()
{
    LogBookmarkLine(kLogCode, "Finished with Accept");
    // When modeless, the dialog frees itself after accept; when modal, its caller keeps it.
    if (!isModal())
        deleteLater();
    CHostModalDlg::accept();
}

void CBuildBookmarksDlg::reject()
{
    LogBookmarkLine(kLogCode, "Finished with Reject");
    // A modal reject only closes the dialog; nothing is saved.
    if (isModal()) {
        CHostModalDlg::reject();
        return;
    }
    // Closing while a build runs is refused with a beep; Stop is the way to end it.
    if (mBuilding) {
        QApplication::beep();
        return;
    }
    // Settings persist only when a modeless dialog closes, after the option widgets are written
    // back.
    GetUserData();
    if (mCab)
        SaveAsCabToReg(mCab, kSettingsName);
    deleteLater();
    CHostModalDlg::reject();
}
