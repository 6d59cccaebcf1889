/*
 * Collapses or expands bookmarks of the document that was in front when the dialog was built: all
 * of them, one level, or a typed definition. The choice round-trips through a cabinet saved in the
 * registry under kSettingsName. SetUserData fills the form from it at construction, and
 * GetUserData refreshes it before each run. onStart runs collapseExpandDefined or
 * collapseExpandLevel under a progress monitor and then always accepts.
 */
#include "Radidezive/Ui/CCollapseExpandDlg.h"

#include "Libraries/Corvale/Acrobat/UProgressMonitor.h"
#include "Radidezive/Engine/BookmarkCollapse.h"
#include "Radidezive/Engine/BookmarkKeys.h"
#include "Radidezive/Engine/BookmarkLog.h"
#include "Radidezive/Engine/BookmarkOperations.h"
#include "Radidezive/Ui/UDialogUtils.h"
#include "Radidezive/Engine/BookmarkPaneAccess.h"
#include "Services/SettingsCabinets.h"
#include "Libraries/Corvale/Utilities/TextHelpers.h"
#include "host/view_documents.h"
#include "ui_CCollapseExpandDlg.h"

namespace {
constexpr const char* kLogCode = "BmkCollapse";
constexpr const char* kSettingsName = "CCollapseExpandBmk";
constexpr short kWatchCursor = 4;
} // namespace

CCollapseExpandDlg::CCollapseExpandDlg(QWidget* parent, Qt::WindowFlags flags)
    : CHostModalDlg(parent, flags), ui(std::make_unique<Ui_collapseExpandBookmarksDlg>()), mCabinet(std::make_unique<host::ASCab>())
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    connect(ui->startButton, &QPushButton::clicked, this, &CCollapseExpandDlg::onStart);
    connect(ui->collapseRadioButton, &QRadioButton::clicked, this, &CCollapseExpandDlg::doUpdate);
    connect(ui->expandRadioButton, &QRadioButton::clicked, this, &CCollapseExpandDlg::doUpdate);
    // The document is captured once here; onStart works on it even if another document is in front
    // by then.
    if (host::AVDoc* view = host::activeDoc())
        mDoc = view->pdDoc();
    // The level count returned when filling the combo becomes the progress monitor's range.
    mLevelCount = UDialogUtils::FillLevelComboBox(ui->levelComboBox, mDoc);
    LoadAsCabFromReg(mCabinet.get(), kSettingsName);
    SetUserData(mCabinet.get());
    doUpdate();
    LogBookmarkLine(kLogCode, "Started");
}

CCollapseExpandDlg::~CCollapseExpandDlg() = default;

void CCollapseExpandDlg::SetUserData(host::ASCabinet cabinet)
{
    if (!cabinet)
        return;
    // A missing option means all bookmarks; a stored option matching none of the three leaves the
    // radio buttons as the form set them.
    const int option = cabinet->getInteger(kColExpOption, kColExpAll);
    if (option == kColExpAll)
        ui->allBookmarksRadioButton->setChecked(true);
    if (option == kColExpLevelChoice) {
        ui->levelRadioButton->setChecked(true);
        // Levels are stored 1-based and the combo is 0-based, e.g. level 2 selects index 1.
        ui->levelComboBox->setCurrentIndex(cabinet->getInteger(kColExpLevel, 1) - 1);
    }
    if (option == kColExpDefined) {
        ui->definedRadioButton->setChecked(true);
        ui->definedLineEdit->setText(QString::fromStdString(std::string(PIStringFromASText(cabinet->getText(kPIText)))));
    }
    (cabinet->getBoolean(kCollapseSet, true) ? ui->collapseRadioButton : ui->expandRadioButton)->setChecked(true);
}

void CCollapseExpandDlg::GetUserData(host::ASCabinet cabinet)
{
    if (!cabinet)
        return;
    if (ui->allBookmarksRadioButton->isChecked()) {
        cabinet->putInteger(kColExpOption, kColExpAll);
    } else if (ui->levelRadioButton->isChecked()) {
        cabinet->putInteger(kColExpOption, kColExpLevelChoice);
        cabinet->putInteger(kColExpLevel, ui->levelComboBox->currentIndex() + 1);
    } else {
        cabinet->putInteger(kColExpOption, kColExpDefined);
        cabinet->putText(kPIText, host::ASText::fromUtf8(ui->definedLineEdit->text().toStdString()));
    }
    cabinet->putBoolean(kCollapseSet, ui->collapseRadioButton->isChecked());
}

void CCollapseExpandDlg::doUpdate()
{
    // The radio captions follow the collapse or expand choice, e.g. "Expand all bookmarks".
    const bool collapse = ui->collapseRadioButton->isChecked();
    const QString verb = collapse ? QStringLiteral("Collapse") : QStringLiteral("Expand");
    ui->allBookmarksRadioButton->setText(verb + QStringLiteral(" all bookmarks"));
    ui->levelRadioButton->setText(verb + QStringLiteral(" bookmark level:"));
    ui->definedRadioButton->setText(verb + QStringLiteral(" defined bookmark levels:"));
}

void CCollapseExpandDlg::onStart()
{
    // Nothing runs without both the captured document and a front document.
    if (!mDoc.isNull() && host::activeDoc()) {
        bool started = false;
        try {
            GetUserData(mCabinet.get());
            UProgressMonitor::StartProcess(kWatchCursor, mLevelCount);
            // started records that the monitor was opened, so EndProcess runs only after
            // StartProcess, even when an exception follows.
            started = true;
            UProgressMonitor::SetText("Collapse/Expand in progress...");
            const host::PDBookmark root = host::outlineRoot(mDoc);
            if (ui->definedRadioButton->isChecked())
                collapseExpandDefined(root, mDoc, mCabinet.get());
            else
                collapseExpandLevel(root, mDoc, mCabinet.get(), 0);
            // Settings are saved only after the walk finishes without an exception.
            SaveAsCabToReg(mCabinet.get(), kSettingsName);
            bookmarkpane::Refresh(mDoc);
        } catch (const std::exception&) {
        }
        if (started)
            UProgressMonitor::EndProcess();
    }
    // Accept runs in every case, so the dialog closes whether or not the work ran.
    accept();
}

void CCollapseExpandDlg::accept()
{
    LogBookmarkLine(kLogCode, "Finished with Accept");
    QDialog::accept();
}

void CCollapseExpandDlg::reject()
{
    LogBookmarkLine(kLogCode, "Finished with Reject");
    QDialog::reject();
}
