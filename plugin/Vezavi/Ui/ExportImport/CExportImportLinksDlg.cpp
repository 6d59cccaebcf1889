/*
 * Exports the front document's links to a link position (.lpf) file or imports them from one,
 * through a form whose choices persist between runs. The constructor restores the last form stored
 * under kSettingsName. doStart turns the form into an ExportImportRequest through CollectRequest,
 * stores the form back, hands the request to CExportImportLinks and closes unless the run fails
 * with an error text. mRangeSettings gathers the page choice that travels with the request. Header
 * and footer borders come from the spin boxes or from bands dragged with the selection tools,
 * reported through BandDragged, while mPreviousTool holds the user's tool to restore afterwards.
 */
#include "Vezavi/Ui/ExportImport/CExportImportLinksDlg.h"

#include "ui_CExportImportLinksDlg.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>

#include "Services/Widgets/CHostModalDlg.h"
#include "Services/CPageRange.h"
#include "Services/DialogStartFolder.h"
#include "Services/UOrvindaleUtilsAlerts.h"
#include "Services/UOrvindaleUtilsLastVisited.h"
#include "Vezavi/Engine/ExportImport/CExportImportLinks.h"
#include "Vezavi/Engine/Shared/LinkSettingsKeys.h"
#include "Vezavi/Engine/Shared/LinkUtilities.h"
#include "Vezavi/Ui/ExportImport/ULBandSelectionTools.h"
#include "Services/SettingsCabinets.h"
#include "Libraries/Corvale/Acrobat/CabinetFiles.h"
#include "Libraries/Corvale/Utilities/LengthUnits.h"
#include "host/files.h"
#include "host/view_documents.h"
#include "host/view_page_view.h"

namespace {

constexpr const char* kLogCode = "LnkExport";
constexpr const char* kFilter = "Tolvek PDF Orvindale Link Position File (*.lpf)";
// Longest range text, in UTF-8 bytes, handed to CPageRange; longer input is cut rather than
// refused.
constexpr int kRangeTextLimit = 255;

// Keys of the range cabinet.
constexpr const char* kHeaderFooter = "headerFooter";
// Written by CollectRequest and read back from a file's rangeSettings cabinet by PresetImportFrom.
constexpr const char* kPredefinedRange = "predefinedRange";
constexpr const char* kRangeCombo = "rangeCombo";
constexpr const char* kUserRange = "userRange";

// Keys of the dialog's saved settings.
constexpr const char* kSavedExport = "Export";
constexpr const char* kSavedPath = "Path";
constexpr const char* kSavedHeaderFooter = "ExportHeaderFooter";
constexpr const char* kSavedScan = "ExportScan";
constexpr const char* kSavedPages = "ExportPages";
constexpr const char* kSavedRange = "ExportRange";
constexpr const char* kSavedHeaderCoord = "HeaderCoordinates";
constexpr const char* kSavedFooterCoord = "FooterCoordinates";
constexpr const char* kSavedTop = "BorderFromTop";
constexpr const char* kSavedBottom = "BorderFromBottom";
constexpr const char* kSavedImportApply = "ImportApplyTo";
constexpr const char* kSavedImportPages = "ImportPages";
constexpr const char* kSavedImportRange = "ImportRange";
constexpr const char* kSavedImportHeaderFooter = "ImportHeaderFooter";

// Shown when a typed export range is refused and the parser gives no text of its own.
constexpr const char* kEmptyRangeText = "Page range option is selected but no page range has been specified. Please "
                                        "add a page range or select a different option and try again.";

// What the export's chooser suggests: the front document's name with the
// link file's extension, in the folder last used when it is still there.
QString SuggestedExportPath()
{
    // Fallback name when no document is open, it has no path or its name has no base; e.g. a front
    // document report.final.pdf suggests report.final.lpf.
    QString name = QStringLiteral("links");
    const host::PDDoc front = host::activePDDoc();
    if (!front.isNull()) {
        const host::ASPathName path = host::documentPath(front);
        const QString base = path.isNull() ? QString() : QFileInfo(QString::fromStdString(path.path())).completeBaseName();
        if (!base.isEmpty())
            name = base;
    }
    const QString folder = DialogStartFolder(UOrvindaleUtils::GetLastVisitedLocation("Vezavi::ExportPath"));
    return QDir(folder).filePath(name + ".lpf");
}

QString WithExtension(QString path)
{
    // The check ignores case, so a.LPF is kept as is while a.txt becomes a.txt.lpf.
    if (!path.endsWith(".lpf", Qt::CaseInsensitive))
        path += ".lpf";
    return path;
}

// A border in the program-wide unit, as whole points (cut toward zero).
long BorderPoints(double value) { return static_cast<long>(std::trunc(_2Fixed(value))); }

// Parses a typed range against the front document; false with the alert.
bool RangeIsValid(const QString& text, const char* emptyText)
{
    // The range is checked against the front document's page count; with none the user is told and
    // the range is refused.
    host::AVDoc* doc = host::activeDoc();
    if (!doc) {
        UOrvindaleUtils::AlertNoteWithTitle("Error", "There is no document open.");
        return false;
    }
    CPageRange range(host::pageCount(doc->pdDoc()));
    const QByteArray bytes = text.toUtf8().left(kRangeTextLimit);
    if (range.SetPageRange(bytes.constData()))
        return true;
    QString message = QString::fromUtf8(range.GetError());
    // When the parser gives no text, emptyText is used instead; with a null emptyText the alert's
    // text stays empty.
    if (message.isEmpty() && emptyText)
        message = emptyText;
    UOrvindaleUtils::AlertNoteWithTitle("Error", message);
    return false;
}

} // namespace

CExportImportLinksDlg::CExportImportLinksDlg(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), ui(std::make_unique<Ui_ExportImportLinksDlg>()), mRangeSettings(std::make_unique<host::ASCab>())
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // The tool active when the dialog opens, restored when a band selection ends.
    mPreviousTool = host::activeTool();
    // Each click reruns doUpdate so enabled states and the tab follow the choice; the footer box
    // uses toggled, so a setChecked from code refreshes too.
    for (QAbstractButton* button : {static_cast<QAbstractButton*>(ui->headerCoordCheckBox), 
                                    static_cast<QAbstractButton*>(ui->headerFooterRadioButton),
                                    static_cast<QAbstractButton*>(ui->allLinksRadioButton),
                                    static_cast<QAbstractButton*>(ui->exportRadioButton),
                                    static_cast<QAbstractButton*>(ui->importRadioButton),
                                    static_cast<QAbstractButton*>(ui->pagesRadioButton),
                                    static_cast<QAbstractButton*>(ui->rangeRadioButton)})
        connect(button, &QAbstractButton::clicked, this, &CExportImportLinksDlg::doUpdate);
    connect(ui->footerCoordCheckBox, &QCheckBox::toggled, this, &CExportImportLinksDlg::doUpdate);
    // Typing keeps mFilePath in step with the field, which enables Start; code that sets the field
    // itself blocks this signal and sets mFilePath first.
    connect(ui->pathLineEdit, &QLineEdit::textChanged, this, [this](const QString& text) {
        mFilePath = text;
        doUpdate();
    });
    connect(ui->browseButton, &QPushButton::clicked, this, &CExportImportLinksDlg::doBrowse);
    // activated fires only on a user choice, so setting the index below converts nothing.
    connect(ui->unitsComboBox, qOverload<int>(&QComboBox::activated), this, &CExportImportLinksDlg::onSelchangePosunit);
    connect(ui->headerButton, &QPushButton::clicked, this, &CExportImportLinksDlg::doSelectHeader);
    connect(ui->footerButton, &QPushButton::clicked, this, &CExportImportLinksDlg::doSelectFooter);
    connect(ui->startButton, &QPushButton::clicked, this, &CExportImportLinksDlg::doStart);
    connect(ui->cancelButton, &QPushButton::clicked, this, &CExportImportLinksDlg::reject);
    // Shows the unit the border spin boxes currently hold their values in.
    ui->unitsComboBox->setCurrentIndex(static_cast<int>(units));

    // A stored form from an earlier run replaces the form's defaults.
    host::ASCab saved;
    if (LoadAsCabFromReg(&saved, kSettingsName))
        SetUserData(&saved);
    doUpdate();
    ULUtils::Log(kLogCode, "Started");
}

CExportImportLinksDlg::~CExportImportLinksDlg() { ForgetBandListener(this); }

void CExportImportLinksDlg::BandDragged(bool header, bool keepTool)
{
    // keepTool is passed through: true leaves the band tool active for another drag.
    if (header)
        onSetHeader(keepTool);
    else
        onSetFooter(keepTool);
}

// ---- Settings ---------------------------------------------------------------------

void CExportImportLinksDlg::GetUserData(host::ASCab* cab) const
{
    // A null cabinet is ignored; every control is written whichever mode is chosen, so both tabs
    // come back next time.
    if (!cab)
        return;
    cab->putBoolean(kSavedExport, ui->exportRadioButton->isChecked());
    cab->putString(kSavedPath, ui->pathLineEdit->text().toUtf8().constData());
    cab->putBoolean(kSavedHeaderFooter, ui->headerFooterRadioButton->isChecked());
    cab->putBoolean(kSavedScan, ui->pagesRadioButton->isChecked());
    cab->putInteger(kSavedPages, ui->pagesComboBox->currentIndex());
    cab->putString(kSavedRange, ui->rangeLineEdit->text().toUtf8().constData());
    cab->putBoolean(kSavedHeaderCoord, ui->headerCoordCheckBox->isChecked());
    cab->putBoolean(kSavedFooterCoord, ui->footerCoordCheckBox->isChecked());
    cab->putDouble(kSavedTop, ui->topDoubleSpinBox->value());
    cab->putDouble(kSavedBottom, ui->bottomDoubleSpinBox->value());
    cab->putBoolean(kSavedImportApply, ui->pagesImportRadioButton->isChecked());
    cab->putInteger(kSavedImportPages, ui->pagesImportComboBox->currentIndex());
    cab->putString(kSavedImportRange, ui->rangeImportLineEdit->text().toUtf8().constData());
    cab->putBoolean(kSavedImportHeaderFooter, ui->headerFooterImportCheckBox->isChecked());
}

void CExportImportLinksDlg::SetUserData(const host::ASCab* cab)
{
    if (!cab)
        return;
    // Defaults for a first run: export, all links over a page set, and import applied to a page
    // set.
    const bool exporting = cab->getBoolean(kSavedExport, true);
    ui->exportRadioButton->setChecked(exporting);
    ui->importRadioButton->setChecked(!exporting);
    ui->pathLineEdit->setText(QString::fromUtf8(cab->getString(kSavedPath, "")));
    const bool bands = cab->getBoolean(kSavedHeaderFooter, false);
    ui->headerFooterRadioButton->setChecked(bands);
    ui->allLinksRadioButton->setChecked(!bands);
    const bool scan = cab->getBoolean(kSavedScan, true);
    ui->pagesRadioButton->setChecked(scan);
    ui->rangeRadioButton->setChecked(!scan);
    ui->rangeLineEdit->setEnabled(!bands && !scan);
    // Stored list indexes are clamped to the combo, e.g. 9 with five entries selects entry 4.
    ui->pagesComboBox->setCurrentIndex(std::clamp(cab->getInteger(kSavedPages, 0), 0, ui->pagesComboBox->count() - 1));
    ui->rangeLineEdit->setText(QString::fromUtf8(cab->getString(kSavedRange, "")));
    ui->headerCoordCheckBox->setChecked(cab->getBoolean(kSavedHeaderCoord, false));
    ui->footerCoordCheckBox->setChecked(cab->getBoolean(kSavedFooterCoord, false));
    ui->topDoubleSpinBox->setValue(cab->getDouble(kSavedTop, 0));
    ui->bottomDoubleSpinBox->setValue(cab->getDouble(kSavedBottom, 0));
    const bool apply = cab->getBoolean(kSavedImportApply, true);
    ui->pagesImportRadioButton->setChecked(apply);
    ui->rangeImportRadioButton->setChecked(!apply);
    ui->pagesImportComboBox->setCurrentIndex(
        std::clamp(cab->getInteger(kSavedImportPages, 0), 0, ui->pagesImportComboBox->count() - 1));
    ui->rangeImportLineEdit->setText(QString::fromUtf8(cab->getString(kSavedImportRange, "")));
    ui->headerFooterImportCheckBox->setChecked(cab->getBoolean(kSavedImportHeaderFooter, false));
    // Recomputes enabled states and the tab from the restored choices.
    doUpdate();
}

// ---- Layout -------------------------------------------------------------------------

void CExportImportLinksDlg::doUpdate()
{
    const bool bands = ui->headerFooterRadioButton->isChecked();
    const bool allLinks = ui->allLinksRadioButton->isChecked();
    // A border box needs the header/footer option and its own check box; the page set and range
    // need all links and their own radio button.
    ui->topDoubleSpinBox->setEnabled(bands && ui->headerCoordCheckBox->isChecked());
    ui->bottomDoubleSpinBox->setEnabled(bands && ui->footerCoordCheckBox->isChecked());
    const bool exporting = ui->exportRadioButton->isChecked();
    ui->tabWidget->setCurrentIndex(exporting ? 0 : 1);
    ui->pagesComboBox->setEnabled(allLinks && ui->pagesRadioButton->isChecked());
    ui->rangeLineEdit->setEnabled(allLinks && ui->rangeRadioButton->isChecked());
    // Start needs a path, whether typed or chosen.
    ui->startButton->setEnabled(!mFilePath.isEmpty());
    // Each flag is true only for the mode last laid out, so every switch between export and import
    // refixes the height and recentres on the primary screen; export, import, export centres three
    // times, while clicks within one mode never move the dialog.
    if ((exporting && !mExportLayoutSet) || (!exporting && !mImportLayoutSet)) {
        setFixedHeight(height());
        if (QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->geometry().center() - rect().center());
        mExportLayoutSet = exporting;
        mImportLayoutSet = !exporting;
        update();
    }
}

// ---- Files --------------------------------------------------------------------------

void CExportImportLinksDlg::doBrowse()
{
    if (ui->exportRadioButton->isChecked())
        onExport();
    else
        onImport();
    doUpdate();
}

bool CExportImportLinksDlg::onExport()
{
    // The host is held in its modal state only while the chooser is up.
    StHostModalState modal;
    const QString chosen = QFileDialog::getSaveFileName(this, "Select file to save", SuggestedExportPath(), kFilter);
    modal.Leave();
    mFilePath = chosen;
    // Cancel returns false with mFilePath empty and the field's text untouched; doBrowse's
    // doUpdate then disables Start.
    if (mFilePath.isEmpty())
        return false;
    // The chosen name gets the link file's extension before being remembered and shown.
    mFilePath = WithExtension(mFilePath);
    UOrvindaleUtils::SaveLastVisitedLocation("Vezavi::ExportPath", mFilePath);
    // mFilePath is already set, so the field's change signal is blocked.
    const QSignalBlocker block(ui->pathLineEdit);
    ui->pathLineEdit->setText(mFilePath);
    return true;
}

void CExportImportLinksDlg::onImport()
{
    StHostModalState modal;
    const QString chosen = QFileDialog::getOpenFileName(
        this, "Select file to open", DialogStartFolder(UOrvindaleUtils::GetLastVisitedLocation("Vezavi::ImportPath")),
        kFilter);
    modal.Leave();
    mFilePath = chosen;
    if (mFilePath.isEmpty())
        return;
    UOrvindaleUtils::SaveLastVisitedLocation("Vezavi::ImportPath", mFilePath);
    {
        const QSignalBlocker block(ui->pathLineEdit);
        ui->pathLineEdit->setText(mFilePath);
    }
    // The import controls take the range settings stored in the chosen file, when it has them.
    PresetImportFrom(mFilePath);
}

void CExportImportLinksDlg::PresetImportFrom(const QString& path)
{
    host::ASCab file;
    TFileSpecifier spec(path.toUtf8().constData());
    // An unreadable file, or one without a rangeSettings cabinet, leaves the import controls as
    // they are.
    if (!LoadAsCabFromFile(&file, spec))
        return;
    const host::ASCab* range = file.getCabinet("rangeSettings");
    if (!range)
        return;
    // A header/footer file only ticks the header/footer box and leaves the page controls;
    // otherwise the box is cleared and the file's page set or typed range is selected, a page set
    // being the default.
    if (range->getBoolean(kHeaderFooter, false)) {
        ui->headerFooterImportCheckBox->setChecked(true);
        return;
    }
    ui->headerFooterImportCheckBox->setChecked(false);
    if (range->getBoolean(kPredefinedRange, true)) {
        ui->pagesImportRadioButton->setChecked(true);
        ui->pagesImportComboBox->setCurrentIndex(
            std::clamp(range->getInteger(kRangeCombo, 0), 0, ui->pagesImportComboBox->count() - 1));
    } else {
        ui->rangeImportRadioButton->setChecked(true);
        ui->rangeImportLineEdit->setText(QString::fromUtf8(range->getString(kUserRange, "")));
    }
}

// ---- Start --------------------------------------------------------------------------

short CExportImportLinksDlg::ValidateExportRange()
{
    // Returns 0 after the alert for a refused typed range, 1 otherwise; on success it adds the
    // page choice to mRangeSettings as kPILPagesDefined (the list index as it stands) or
    // kPILPagesRange (at most 255 bytes, only when not empty).
    if (ui->rangeRadioButton->isChecked() && !RangeIsValid(ui->rangeLineEdit->text(), kEmptyRangeText))
        return 0;
    if (ui->pagesRadioButton->isChecked())
        mRangeSettings->putInteger(kPILPagesDefined, ui->pagesComboBox->currentIndex());
    const QByteArray text = ui->rangeLineEdit->text().toUtf8().left(kRangeTextLimit);
    if (ui->rangeRadioButton->isChecked() && !text.isEmpty())
        mRangeSettings->putString(kPILPagesRange, text.constData());
    return 1;
}

short CExportImportLinksDlg::ValidateImportRange()
{
    // The same check on the import controls; a refused range shows only the parser's text.
    if (ui->rangeImportRadioButton->isChecked() && !RangeIsValid(ui->rangeImportLineEdit->text(), nullptr))
        return 0;
    if (ui->pagesImportRadioButton->isChecked())
        mRangeSettings->putInteger(kPILPagesDefined, ui->pagesImportComboBox->currentIndex());
    const QByteArray text = ui->rangeImportLineEdit->text().toUtf8().left(kRangeTextLimit);
    if (ui->rangeImportRadioButton->isChecked() && !text.isEmpty())
        mRangeSettings->putString(kPILPagesRange, text.constData());
    return 1;
}

bool CExportImportLinksDlg::CollectRequest(ExportImportRequest& request)
{
    // The path is the field's text with the extension and forward slashes, e.g. C:\out\a becomes
    // C:/out/a.lpf, and mFilePath follows it.
    mFilePath = WithExtension(ui->pathLineEdit->text()).replace('\\', '/');
    request.path = mFilePath;
    request.exporting = ui->exportRadioButton->isChecked();
    // Export reuses the existing mRangeSettings, so keys put by an earlier Start in this dialog
    // stay unless overwritten; import starts from an empty cabinet.
    if (request.exporting) {
        if (ui->allLinksRadioButton->isChecked()) {
            // The choice is recorded in the file's range keys first, then ValidateExportRange adds
            // the page keys or refuses.
            mRangeSettings->putBoolean(kHeaderFooter, false);
            if (ui->pagesRadioButton->isChecked()) {
                mRangeSettings->putInteger(kRangeCombo, ui->pagesComboBox->currentIndex());
                mRangeSettings->putBoolean(kPredefinedRange, true);
            } else {
                mRangeSettings->putString(kUserRange, ui->rangeLineEdit->text().toUtf8().constData());
                mRangeSettings->putBoolean(kPredefinedRange, false);
            }
            if (!ValidateExportRange())
                return false;
        } else {
            mRangeSettings->putBoolean(kHeaderFooter, true);
            request.headerFooter = true;
            // A border is used only when its box is ticked; -1 marks it as not set.
            request.headerBorder =
                ui->headerCoordCheckBox->isChecked() ? BorderPoints(ui->topDoubleSpinBox->value()) : -1;
            request.footerBorder =
                ui->footerCoordCheckBox->isChecked() ? BorderPoints(ui->bottomDoubleSpinBox->value()) : -1;
        }
    } else {
        mRangeSettings = std::make_unique<host::ASCab>();
        if (!ValidateImportRange())
            return false;
        request.headerFooter = ui->headerFooterImportCheckBox->isChecked();
    }
    // The request takes its own copy, so later changes to mRangeSettings do not reach it.
    request.range = mRangeSettings->duplicate();
    return true;
}

bool CExportImportLinksDlg::RunRequest(const host::PDDoc& doc, int currentPage, const ExportImportRequest& request)
{
    // Only export uses the current page; a false return means the run failed.
    if (request.exporting)
        return CExportImportLinks::exportLinksOf(doc, currentPage, request.path, request.headerFooter,
                                                 request.headerBorder, request.footerBorder, request.range.get());
    return CExportImportLinks::importLinksInto(doc, request.path, request.headerFooter, request.range.get());
}

void CExportImportLinksDlg::doStart()
{
    ExportImportRequest request;
    if (!CollectRequest(request))
        return;
    // The form is stored before the run, so the settings are kept even when the run fails.
    host::ASCab saved;
    GetUserData(&saved);
    SaveAsCabToReg(&saved, kSettingsName);
    // With no front document nothing runs and the dialog closes as if done.
    if (host::AVDoc* doc = host::activeDoc()) {
        // A failure with no LastError text closes the dialog as a success would.
        if (!RunRequest(doc->pdDoc(), doc->pageView()->pageNumber(), request)
            && !CExportImportLinks::LastError().isEmpty()) {
            // A refused file leaves the dialog open with its settings.
            UOrvindaleUtils::AlertNoteWithTitle("Error", CExportImportLinks::LastError());
            return;
        }
    }
    accept();
}

// ---- Units and bands ------------------------------------------------------------------

void CExportImportLinksDlg::onSelchangePosunit()
{
    // Both borders are converted from the unit they were shown in to the new one before units
    // changes, so the lengths they stand for stay the same.
    const auto chosen = static_cast<TUnits>(ui->unitsComboBox->currentIndex());
    ui->bottomDoubleSpinBox->setValue(ConvertUnits(units, chosen, ui->bottomDoubleSpinBox->value()));
    ui->topDoubleSpinBox->setValue(ConvertUnits(units, chosen, ui->topDoubleSpinBox->value()));
    units = chosen;
}

void CExportImportLinksDlg::doSelectHeader()
{
    // Restores the tool saved before the last band tool, so swapping bands keeps the user's tool:
    // with T active, header keeps T and sets H; footer then restores T, keeps T again and sets F.
    ui->footerButton->setEnabled(true);
    host::setActiveTool(mPreviousTool, true);
    mPreviousTool = host::activeTool();
    host::setActiveTool(HeaderSelectionTool(), true);
    ui->headerButton->setEnabled(false);
}

void CExportImportLinksDlg::doSelectFooter()
{
    ui->headerButton->setEnabled(true);
    host::setActiveTool(mPreviousTool, true);
    mPreviousTool = host::activeTool();
    host::setActiveTool(FooterSelectionTool(), true);
    ui->footerButton->setEnabled(false);
}

void CExportImportLinksDlg::onSetHeader(bool keepTool)
{
    // The top border is the distance from the media box top down to the header band's bottom, e.g.
    // 792 and 750 give 42 before Fixed2_ converts it for the spin box.
    ui->topDoubleSpinBox->setValue(Fixed2_(host::fixedToDouble(mediaBox.top) - host::fixedToDouble(headerBox.bottom)));
    // After a final drag the previous tool comes back and the header button can be pressed again.
    if (!keepTool) {
        host::setActiveTool(mPreviousTool, true);
        ui->headerButton->setEnabled(true);
    }
}

void CExportImportLinksDlg::onSetFooter(bool keepTool)
{
    // The bottom border is the footer band's top as a page coordinate, converted by Fixed2_.
    ui->bottomDoubleSpinBox->setValue(Fixed2_(host::fixedToDouble(footerBox.top)));
    if (!keepTool) {
        host::setActiveTool(mPreviousTool, true);
        ui->footerButton->setEnabled(true);
    }
}

// ---- Closing --------------------------------------------------------------------------

void CExportImportLinksDlg::Close()
{
    // A modeless dialog deletes itself later; a modal one is left to its caller.
    if (!isModal())
        deleteLater();
}

void CExportImportLinksDlg::accept()
{
    ULUtils::Log(kLogCode, "Finished with Accept");
    Close();
    QDialog::accept();
}

void CExportImportLinksDlg::reject()
{
    ULUtils::Log(kLogCode, "Finished with Reject");
    Close();
    QDialog::reject();
}
