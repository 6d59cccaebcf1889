/*
 * The dialog where the user sets up a contents job. Its state lives in a cabinet, its own or the
 * caller's: Load fills the widgets from it, taking TocOptions::DialogDefaults for absent keys, and
 * Save writes them back with margins turned into points. Building runs the engine on that cabinet,
 * previewing hands the cabinet to a preview dialog, and the files, heading level and format
 * dialogs are given the same cabinet or the format entries. A static pointer to the latest dialog
 * lets the front-document notification refresh it. When shown modal the dialog only saves; accept
 * and reject both schedule its deletion.
 */
#include "TOC/Ui/CBuildTOCDlg.h"

#include "Services/Widgets/ElidedLabel.h"
#include "ui_CBuildTOCDlg.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QShowEvent>
#include <cmath>
#include <exception>
#include <memory>

#include "Services/CReportsSystem.h"
#include "Libraries/Corvale/Acrobat/ExtensionName.h"
#include "Libraries/Corvale/Run/HostJob.h"
#include "Libraries/Pdf/Pdf/CPDFDoc.h"
#include "Services/Widgets/CHostModalDlg.h"
#include "TOC/Ui/CMasterTOCDlg.h"
#include "TOC/Ui/CSetFontStyleDlg.h"
#include "TOC/Ui/CSetHeadingLevelsDlg.h"
#include "TOC/Ui/CSetTOCTitleDlg.h"
#include "TOC/Ui/CTOCPreviewDlg.h"
#include "TOC/Ui/ContentsNotes.h"
#include "TOC/Engine/ContentsRun.h"
#include "TOC/Engine/TocKeys.h"
#include "TOC/Engine/TocOptions.h"
#include "TOC/Engine/UTocUtils.h"
#include "Services/UOrvindaleUtilsLastVisited.h"
#include "Services/UserCommand.h"
#include "host/notifications.h"
#include "host/files.h"
#include "host/pd.h"

namespace {

// Keys under which the last folder of each file chooser is remembered, one per chooser.
constexpr const char* kLogModule = "TOC";
constexpr const char* kNewFileKey = "TOC::BuildTOC::NewFile";
constexpr const char* kExportKey = "TOC::BuildTOC::ExportSettings";
constexpr const char* kLoadKey = "TOC::BuildTOC::LoadSettings";
// Text source rows from this index on are enabled only for a master contents.
constexpr int kMasterOnlySources = 2;
constexpr int kSourceCount = 8;
// Indexed by text source row; the order must match the combo's rows.
const char* const kSourceDescriptions[kSourceCount] = {
    "Build a table of contents based on bookmarks already defined in the document. For a master table of contents "
    "the table of contents will be concatenated in the same order as the files are processed. Link actions will be "
    "inherited from the bookmarks.",
    "Build a table of contents dynamically from distinct section headings in the document. Headings styles can be "
    "defined by a combination of font, size, color, indentation and text.",
    "The table of contents will be based on the filename as defined by the selected files. This option will use "
    "write filename only and not the full path. Link actions will be set to open the external document using either "
    "an absolute or relative address.",
    "The table of contents will list the full path and filename of the files as set. Link actions will be set to "
    "open the external document using either an absolute or relative address.",
    "The table of contents will list the title (as set in the document properties) for each file of the selected "
    "files. Link actions will be set to open the external document using either an absolute or relative address.",
    "The table of contents will list the subject (as set in the document properties) for each file of the selected "
    "files. Link actions will be set to open the external document using either an absolute or relative address.",
    "The table of contents will list the author (as set in the document properties) for each file of the selected "
    "files. Link actions will be set to open the external document using either an absolute or relative address.",
    "Using the custom option will allow you to define a combination of static and dynamic text such as filename, "
    "title, subject, creation date, file size etc. The table of contents will list the subject (as set in the "
    "document properties) for each file of the selected files. Link actions will be set to open the external "
    "document using either an absolute or relative address.",
};

constexpr const char* kDocumentTypeDescription =
    "A Document Table of Contents can be created from existing bookmarks or example headings in the active document. "
    "Each entry in the table of contents will be linked to the corresponding section in the active document.";
constexpr const char* kMasterTypeDescription =
    "A Master Table of Contents is built from many files and can be created from existing bookmarks, example "
    "headings or document information fields such as Title, Subject, or Filename. To select the files to build the "
    "Master Table of Contents from, click Files.";

void Log(const char* text)
{
    UOrvindaleUtils::gReportsSystem.UpdateLog(UOrvindaleUtils::gReportsSystem.ConstructLogInfo(kLogModule, text));
}

// A null document when nothing is in front; callers test isNull.
host::PDDoc FrontPDDoc()
{
    host::AVDoc* front = host::activeDoc();
    return front ? front->pdDoc() : host::PDDoc();
}

// Opens a viewer window on the document unless it has one; the window
// then keeps the document open.
void ShowDocument(std::unique_ptr<CPDFDoc> doc)
{
    if (!doc)
        return;
    const host::PDDoc pd = *doc;
    if (pd.isNull())
        return;
    // SetPDDoc is reached only when the document already has a window or one opens for it.
    if (host::docFromPDDoc(pd) || doc->AVDocOpenFromPDFDoc())
        doc->SetPDDoc(pd, false);
}

} // namespace

// The most recently constructed dialog, read by the static front-document callback; cleared when
// that dialog is destroyed.
CBuildTOCDlg* CBuildTOCDlg::smDialog = nullptr;

CBuildTOCDlg::CBuildTOCDlg(QWidget* parent, Qt::WindowFlags flags, host::ASCab* cabinet)
    : QDialog(parent, flags)
{
    mForm = std::make_unique<Ui_BuildTOCDlg>();
    mForm->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    smDialog = nullptr;
    mCabinet = cabinet;
    // Without a caller's cabinet the dialog makes and owns an empty one, so Load shows the dialog
    // defaults; a caller's cabinet is never deleted here.
    if (!mCabinet) {
        mCabinet = new host::ASCab();
        mOwnsCabinet = true;
    }
    smDialog = this;
    // Registered once per dialog and removed in the destructor; the callback reaches the dialog
    // only through smDialog.
    host::registerNotification<host::notify::AVAppFrontDocDidChange>(&FrontDocDidChangeProc, GetExtensionName(),
                                                                     nullptr);
    // Master-only sources start disabled; the doUpdate at the end of Load sets them from the
    // loaded type.
    setTextSourceItems(false);
    Load();
    Log("Started");
}

CBuildTOCDlg::~CBuildTOCDlg()
{
    host::unregisterNotification<host::notify::AVAppFrontDocDidChange>(&FrontDocDidChangeProc, GetExtensionName(),
                                                                       nullptr);
    // Only a cabinet made by the constructor is deleted.
    if (mOwnsCabinet)
        delete mCabinet;
    mCabinet = nullptr;
    // Only the current dialog is cleared here: rejecting another dialog
    // from the destructor of this one would close a window the user still
    // works in.
    if (smDialog == this)
        smDialog = nullptr;
}

void CBuildTOCDlg::FrontDocDidChangeProc(host::AVDoc*, void*)
{
    // A hidden dialog is skipped; showEvent refreshes it when it appears again.
    if (smDialog && smDialog->isVisible())
        smDialog->doUpdate();
}

void CBuildTOCDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    doUpdate();
}

double CBuildTOCDlg::UnitFactor() const
{
    // The factor turns a shown margin into points: Save multiplies by it and Load divides. Rows 1
    // and 2 are centimetres and millimetres as in ComboIndex2EUnitType; any other row uses the
    // inch factor.
    switch (mForm->marginUnitsComboBox->currentIndex()) {
    case 1:
        return kCentimetreFactor;
    case 2:
        return kMillimetreFactor;
    default:
        return kInchFactor;
    }
}

void CBuildTOCDlg::TextFormatCaptions()
{
    // Entry i labels mFormats[i]: the title first, then levels 1 to 5.
    QLabel* labels[CTextFormatEntry::kFormatCount] = {mForm->titleLabel,  mForm->level1Label, mForm->level2Label,
                                                      mForm->level3Label, mForm->level4Label, mForm->level5Label};
    // The captions are UTF-8, as the title is kept.
    for (int i = 0; i < CTextFormatEntry::kFormatCount; ++i)
        UOrvindaleUtils::ShowElided(labels[i], QString::fromUtf8(static_cast<const char*>(mFormats[i].GetCaption())),
                                    Qt::ElideRight);
}

void CBuildTOCDlg::Load()
{
    const host::ASCab& cab = *mCabinet;
    // Each widget takes the cabinet value, or the DialogDefaults value when the key is absent;
    // combo values are stored as row numbers.
    const TocOptions d = TocOptions::DialogDefaults();
    mForm->typeComboBox->setCurrentIndex(cab.getInteger(toc::kBuildType, d.buildType));
    mForm->textSourceComboBox->setCurrentIndex(cab.getInteger(toc::kBuildTextSource, d.textSource));
    for (int i = 0; i < CTextFormatEntry::kFormatCount; ++i)
        mFormats[i].LoadFromASCab(i, mCabinet);
    TextFormatCaptions();
    mForm->secNumbersComboBox->setCurrentIndex(cab.getInteger(toc::kBuildSectionNumbers, d.sectionNumbers));
    mForm->lineSpacingComboBox->setCurrentIndex(cab.getInteger(toc::kBuildLineSpacing, d.lineSpacing));
    mForm->linksComboBox->setCurrentIndex(cab.getInteger(toc::kBuildLinks, d.links));
    mForm->magnificationComboBox->setCurrentIndex(cab.getInteger(toc::kBuildMagnification, d.magnification));
    mForm->magnificationDoubleSpinBox->setValue(cab.getDouble(toc::kBuildZoom, d.zoom));
    mForm->separatorComboBox->setCurrentIndex(cab.getInteger(toc::kBuildSeparator, d.separator));
    mForm->sizeComboBox->setCurrentIndex(cab.getInteger(toc::kBuildSize, d.size));
    const bool portrait = cab.getBoolean(toc::kBuildPortrait, d.portrait);
    (portrait ? mForm->portraitOrientRadioButton : mForm->landscapeOrientRadioButton)->setChecked(true);
    // The stored value is a unit enum, mapped to a row; it is set before UnitFactor is read below,
    // so the margins are divided by the factor of the unit just loaded.
    mForm->marginUnitsComboBox->setCurrentIndex(static_cast<int>(UTocUtils::EUnitType2ComboIndex(
        static_cast<UUnitConverter::EUnitType>(cab.getInteger(toc::kMarginUnits, d.marginUnits)))));
    const double factor = UnitFactor();
    // Stored margins are points, so the 70-point default shows as 70 divided by the unit's factor.
    mForm->marginTopDoubleSpinBox->setValue(cab.getDouble(toc::kBuildTop, d.top) / factor);
    mForm->marginLeftDoubleSpinBox->setValue(cab.getDouble(toc::kBuildLeft, d.left) / factor);
    mForm->marginBottomDoubleSpinBox->setValue(cab.getDouble(toc::kBuildBottom, d.bottom) / factor);
    mForm->marginRightDoubleSpinBox->setValue(cab.getDouble(toc::kBuildRight, d.right) / factor);
    const bool currentFile = cab.getBoolean(toc::kBuildCurrentFile, d.currentFile);
    (currentFile ? mForm->currentFileRadioButton : mForm->newFileRadioButton)->setChecked(true);
    mForm->currentFileComboBox->setCurrentIndex(cab.getInteger(toc::kBuildCurrentPage, d.placement));
    mForm->pageSpinBox->setValue(cab.getInteger(toc::kBuildCurrentAfterPage, d.afterPage));
    // Without the key the path field keeps its current text.
    if (cab.isKnown(toc::kBuildNewFile))
        mForm->pathLineEdit->setText(QString::fromUtf8(cab.getString(toc::kBuildNewFile, "")));
    // Preview is on unless the cabinet says otherwise.
    mForm->previewCheckBox->setChecked(cab.getBoolean(toc::kBuildPreview, true));
    doChangeDescription();
    onTypeChange();
    // onTypeChange writes the same text box after doChangeDescription, so after a load the type
    // description is the one shown.
    doUpdate();
}

void CBuildTOCDlg::Save()
{
    host::ASCab& cab = *mCabinet;
    cab.putInteger(toc::kBuildType, mForm->typeComboBox->currentIndex());
    cab.putInteger(toc::kBuildTextSource, mForm->textSourceComboBox->currentIndex());
    for (int i = 0; i < CTextFormatEntry::kFormatCount; ++i) {
        // The index is set before saving so each format writes under its own slot in the array.
        mFormats[i].mIndex = i;
        mFormats[i].SaveToASCab(mCabinet);
    }
    cab.putInteger(toc::kBuildSectionNumbers, mForm->secNumbersComboBox->currentIndex());
    cab.putInteger(toc::kBuildLineSpacing, mForm->lineSpacingComboBox->currentIndex());
    cab.putInteger(toc::kBuildLinks, mForm->linksComboBox->currentIndex());
    // A master contents always stores absolute links, whatever the links combo shows.
    if (mForm->typeComboBox->currentIndex() == toc::kTypeMaster)
        cab.putInteger(toc::kBuildLinks, toc::kLinksAbsolute);
    cab.putInteger(toc::kBuildMagnification, mForm->magnificationComboBox->currentIndex());
    cab.putDouble(toc::kBuildZoom, mForm->magnificationDoubleSpinBox->value());
    cab.putInteger(toc::kBuildSeparator, mForm->separatorComboBox->currentIndex());
    cab.putInteger(toc::kBuildSize, mForm->sizeComboBox->currentIndex());
    cab.putBoolean(toc::kBuildPortrait, mForm->portraitOrientRadioButton->isChecked());
    // Stored as the unit enum, not the row, which Load maps back.
    cab.putInteger(toc::kMarginUnits,
                   static_cast<int32_t>(UTocUtils::ComboIndex2EUnitType(mForm->marginUnitsComboBox->currentIndex())));
    const double factor = UnitFactor();
    // Margins go to the cabinet in points: shown value times the unit's factor.
    cab.putDouble(toc::kBuildTop, mForm->marginTopDoubleSpinBox->value() * factor);
    cab.putDouble(toc::kBuildLeft, mForm->marginLeftDoubleSpinBox->value() * factor);
    cab.putDouble(toc::kBuildBottom, mForm->marginBottomDoubleSpinBox->value() * factor);
    cab.putDouble(toc::kBuildRight, mForm->marginRightDoubleSpinBox->value() * factor);
    cab.putBoolean(toc::kBuildCurrentFile, mForm->currentFileRadioButton->isChecked());
    cab.putInteger(toc::kBuildCurrentPage, mForm->currentFileComboBox->currentIndex());
    cab.putInteger(toc::kBuildCurrentAfterPage, mForm->pageSpinBox->value());
    if (cab.isKnown(toc::kBuildNewFile))
        cab.remove(toc::kBuildNewFile);
    // An empty path field writes an empty string, so the key is present after every Save.
    cab.putString(toc::kBuildNewFile, mForm->pathLineEdit->text().toUtf8().toStdString());
    cab.putBoolean(toc::kBuildPreview, mForm->previewCheckBox->isChecked());
}

void CBuildTOCDlg::setTextSourceItems(bool master)
{
    // Single rows can be disabled only through a QStandardItemModel; with another model nothing
    // changes.
    auto* model = qobject_cast<QStandardItemModel*>(mForm->textSourceComboBox->model());
    if (!model)
        return;
    // Clearing the flags makes a row unselectable, but a row already chosen stays the current
    // index.
    for (int row = kMasterOnlySources; row < model->rowCount(); ++row)
        if (QStandardItem* item = model->item(row))
            item->setFlags(master ? Qt::ItemIsSelectable | Qt::ItemIsEnabled : Qt::NoItemFlags);
}

void CBuildTOCDlg::removeTocData(QStandardItem* item) { UTocUtils::ReleasePayloads(item); }

void CBuildTOCDlg::doUpdate()
{
    // Enabled states are recomputed from the widgets each time: after Load, on show and on each
    // front document change.
    const bool master = mForm->typeComboBox->currentIndex() == toc::kTypeMaster;
    mForm->pageSpinBox->setEnabled(mForm->currentFileComboBox->currentIndex() == toc::kPlaceAfter);
    mForm->magnificationDoubleSpinBox->setEnabled(mForm->magnificationComboBox->currentIndex() == 1);
    mForm->defineButton->setEnabled(mForm->textSourceComboBox->currentIndex() == toc::kSourceHeadings);
    mForm->filesButton->setEnabled(master);
    setTextSourceItems(master);
    // A modal dialog only edits settings, so preview is turned off and hidden and the button reads
    // Save; otherwise it names what doPreviewOrBuild will do.
    if (isModal()) {
        mForm->previewCheckBox->setChecked(false);
        mForm->previewCheckBox->hide();
        mForm->acceptButton->setText("Save");
    } else {
        mForm->acceptButton->setText(mForm->previewCheckBox->isChecked() ? "Preview" : "Build");
    }
}

void CBuildTOCDlg::doChangeDescription()
{
    const int index = mForm->textSourceComboBox->currentIndex();
    // Rows outside the table, including -1 for an empty combo, show no text.
    mForm->descriptonTextEdit->setPlainText(index >= 0 && index < kSourceCount ? kSourceDescriptions[index] : "");
}

void CBuildTOCDlg::onTypeChange()
{
    // Every type other than kTypeDocument gets the master description.
    mForm->descriptonTextEdit->setPlainText(mForm->typeComboBox->currentIndex() == toc::kTypeDocument
                                             ? kDocumentTypeDescription
                                             : kMasterTypeDescription);
}

// Turns a shown margin into points with 16 fraction bits, dropping the fraction first. With a
// factor of 10, shown 1.5 gives whole 10, no clamp, trunc(15) = 15 and 15 * 65536 = 983040; a
// truncated product beyond 32767 either way gives the int32 limit.
int32_t CBuildTOCDlg::MarginToFixed(double shown, double factor)
{
    const double whole = std::trunc(shown) * factor;
    if (whole < -32767)
        return INT32_MIN;
    if (whole > 32767)
        return INT32_MAX;
    return static_cast<int32_t>(std::trunc(shown * factor)) * 65536;
}

bool CBuildTOCDlg::MarginsFit(const host::PDDoc& doc) const
{
    // With no document in front there is nothing to compare, so the margins pass.
    if (doc.isNull())
        return true;
    const double factor = UnitFactor();
    const int32_t bottom = MarginToFixed(mForm->marginBottomDoubleSpinBox->value(), factor);
    const int32_t top = MarginToFixed(mForm->marginTopDoubleSpinBox->value(), factor);
    const int32_t right = MarginToFixed(mForm->marginRightDoubleSpinBox->value(), factor);
    const int32_t left = MarginToFixed(mForm->marginLeftDoubleSpinBox->value(), factor);
    // Only the first page's media box is used: top and bottom margins are compared with its top
    // coordinate, left and right with its right one, and any margin above that coordinate fails.
    const host::ASFixedRect box = host::pageBox(host::acquirePage(doc, 0), host::PageBox::Media);
    return !(box.top < bottom || box.top < top || box.right < left || box.right < right);
}

void CBuildTOCDlg::doPreviewOrBuild()
{
    // Checked before Save, so a failing check leaves the cabinet as it was.
    if (!MarginsFit(FrontPDDoc())) {
        QMessageBox::critical(nullptr, "Error", kMarginsOutOfBounds, QMessageBox::Ok);
        return;
    }
    // Saved first because preview, build and a modal caller all read the cabinet, not the widgets.
    Save();
    if (mForm->previewCheckBox->isChecked()) {
        onPreview();
        return;
    }
    // A failed build keeps the dialog open with everything the user set.
    if (!isModal() && !BuildContents())
        return;
    // Reached after a successful build, or at once when modal, which builds nothing here.
    accept();
}

// Builds from the cabinet as it stands, without the margin check or a Save; the result is not
// used.
void CBuildTOCDlg::onBuild() { BuildContents(); }

bool CBuildTOCDlg::BuildContents()
{
    // The engine reads only the cabinet, so widget changes count only after Save.
    ContentsOptions options;
    options.settings = mCabinet;
    ContentsOutcome outcome;
    {
        // Scoped so the user command and the host job end before any message box or window
        // appears.
        const StUserCommand command;
        run::HostJob job;
        outcome = toc::RunContents(options, job);
    }
    // On failure the result's message is shown, no document is shown, and false keeps the dialog
    // open.
    if (!outcome.result.Done()) {
        QMessageBox::critical(this, "Error", QString::fromStdString(outcome.result.Message()), QMessageBox::Ok);
        return false;
    }
    ShowDocument(std::move(outcome.document));
    toc::ShowContentsNotes(outcome.result);
    return true;
}

void CBuildTOCDlg::onPreview()
{
    // The preview reads the same cabinet and runs modal under the host's modal state.
    auto* preview = new CTOCPreviewDlg(this, mCabinet);
    std::unique_ptr<CPDFDoc> written;
    {
        StHostModalState modal;
        preview->setModal(true);
        if (preview->exec())
            written.reset(preview->mpResultDoc);
    }
    // Read before the preview is deleted; accepting the preview also accepts this dialog, and the
    // document is shown after the preview is gone.
    const bool accepted = preview->result() == QDialog::Accepted;
    delete preview;
    if (accepted)
        accept();
    ShowDocument(std::move(written));
}

void CBuildTOCDlg::onFiles()
{
    // Runs modally on the stack with the same cabinet.
    CMasterTOCDlg files(this, mCabinet);
    files.ExecModal();
}

void CBuildTOCDlg::onDefine()
{
    // The heading levels dialog deletes itself and shows this one again
    // when it closes.
    auto* levels = new CSetHeadingLevelsDlg(this, mCabinet, {});
    // A modal dialog runs the levels dialog nested; otherwise the levels dialog is shown and this
    // one hides.
    if (isModal()) {
        levels->exec();
        return;
    }
    levels->show();
    hide();
}
void CBuildTOCDlg::OnTextFormat(int inLevel)
{
    // Index 0 is the title, 1 to kFormatCount - 1 the heading levels; any other index is ignored.
    if (inLevel < 0 || inLevel >= CTextFormatEntry::kFormatCount)
        return;
    // Either dialog deletes itself once it closes; OK shows the new
    // format in its caption.
    CTocFormatDlg* dialog = inLevel == 0 ? static_cast<CTocFormatDlg*>(new CSetTOCTitleDlg(this, {}, &mFormats[0]))
                                         : new CSetFontStyleDlg(this, {}, &mFormats[inLevel]);
    // Only the title dialog gets its own window title.
    if (inLevel == 0)
        dialog->setWindowTitle("Set TOC Title");
    connect(dialog, &QDialog::accepted, this, &CBuildTOCDlg::TextFormatCaptions);
    dialog->exec();
}

void CBuildTOCDlg::doNewFile()
{
    // Picks an existing PDF; its folder is remembered apart from the export and load folders.
    const QString path = QFileDialog::getOpenFileName(this, "Select file to open",
                                                      UOrvindaleUtils::GetLastVisitedLocation(kNewFileKey),
                                                      "PDF files (*.pdf)");
    // A cancelled chooser returns an empty path and changes nothing.
    if (path.isEmpty())
        return;
    UOrvindaleUtils::SaveLastVisitedLocation(kNewFileKey, path);
    mForm->pathLineEdit->setText(path);
}

// Host failures arrive as exceptions; any std::exception gives false so the caller can show its
// message.
bool CBuildTOCDlg::SaveSettingsTo(const QString& path)
{
    try {
        host::cabinetWriteFile(*mCabinet, host::ASPathName(path.toUtf8().toStdString()));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool CBuildTOCDlg::LoadSettingsFrom(const QString& path)
{
    try {
        host::cabinetReadFileInto(*mCabinet, host::ASPathName(path.toUtf8().toStdString()));
    } catch (const std::exception&) {
        return false;
    }
    // Load runs only after a successful read, so a failed read leaves the widgets as they were.
    Load();
    return true;
}

void CBuildTOCDlg::OnSaveSettings()
{
    // Saved before the chooser opens, so the widgets reach the cabinet even when it is cancelled.
    Save();
    const QString path = QFileDialog::getSaveFileName(this, "Select file to save",
                                                      UOrvindaleUtils::GetLastVisitedLocation(kExportKey),
                                                      "INA files (*.ina)");
    if (path.isEmpty())
        return;
    // The folder is remembered even if writing then fails.
    UOrvindaleUtils::SaveLastVisitedLocation(kExportKey, path);
    if (!SaveSettingsTo(path))
        QMessageBox::critical(this, "Error", kSettingsNotWritten, QMessageBox::Ok);
}

void CBuildTOCDlg::OnLoadSettings()
{
    // Qt's chooser parts the patterns at blanks only: "*.ina;" would hide
    // every settings file.
    const QString path = QFileDialog::getOpenFileName(this, "Select file to open",
                                                      UOrvindaleUtils::GetLastVisitedLocation(kLoadKey),
                                                      "INA files (*.ina *.ini)");
    if (path.isEmpty())
        return;
    UOrvindaleUtils::SaveLastVisitedLocation(kLoadKey, path);
    if (!LoadSettingsFrom(path))
        QMessageBox::critical(this, "Error", kSettingsNotRead, QMessageBox::Ok);
}

void CBuildTOCDlg::accept()
{
    Log("Finished with Accept");
    QDialog::accept();
    // deleteLater frees the dialog once control returns to the event loop, so it must be
    // heap-allocated; the destructor then unregisters the notification and clears smDialog.
    deleteLater();
}

void CBuildTOCDlg::reject()
{
    Log("Finished with Reject");
    QDialog::reject();
    // Same ending as accept: log, close, then deletion from the event loop.
    deleteLater();
}
