/*
 * Drives the Create Page Links form: the constructor wires the combos and marks the dialog open,
 * LoadCabData copies a settings cabinet into the controls and Save builds a fresh cabinet from
 * them. Run by exec, accept only validates, saves and closes, leaving mCabinet for the caller.
 * Used modelessly, accept also runs the page-link engine on the front document and reports how
 * many links it made. The file-scope sgOpen flag is set at construction and cleared by accept or
 * reject, and a modeless dialog deletes itself on either.
 */
#include "Vezavi/Ui/Creation/CPageLinksDlg.h"

#include "ui_CPageLinksDlg.h"

#include <QColorDialog>

#include "Services/CPageRange.h"
#include "Services/UOrvindaleUtilsAlerts.h"
#include "Services/Widgets/UOrvindaleUtilsPickers.h"
#include "Libraries/Corvale/Run/HostJob.h"
#include "Services/UserCommand.h"
#include "Vezavi/Engine/Creation/LinkCreationRun.h"
#include "Vezavi/Engine/Creation/LinkCreationKeys.h"
#include "Vezavi/Engine/Shared/LinkSettingsKeys.h"
#include "Vezavi/Engine/Shared/LinkUtilities.h"
#include "host/view_documents.h"

namespace {

// Tag passed to ULUtils::Log for this dialog's start and finish entries.
constexpr const char* kLogCode = "LnkCreatePage";
bool sgOpen = false;
// Index of the line colour combo's custom entry: choosing it opens a colour dialog, and Save reads
// its colour from that item's user data.
constexpr int kCustomColour = 11;
// The page-set code of each entry of the scan list, in list order.
constexpr int kPageSetCodes[] = {0, 2, 1, 3, 4, 5};

// Maps a stored page-set code back to its scan list position, e.g. code 2 gives 1 and code 1 gives
// 2; an unknown code falls back to the first entry.
int ListIndexOfCode(int code)
{
    for (int i = 0; i < 6; ++i)
        if (kPageSetCodes[i] == code)
            return i;
    return 0;
}

} // namespace

CPageLinksDlg::CPageLinksDlg(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), ui(std::make_unique<Ui_PageLinksDlg>())
{
    ui->setupUi(this);
    connect(ui->createButton, &QPushButton::clicked, this, &CPageLinksDlg::accept);
    connect(ui->closeButton, &QPushButton::clicked, this, &CPageLinksDlg::reject);
    connect(ui->linkTypeComboBox, &QComboBox::currentIndexChanged, this, &CPageLinksDlg::doUpdate);
    connect(ui->magnificationComboBox, &QComboBox::currentIndexChanged, this, &CPageLinksDlg::doUpdate);
    // Link type 1 is the one whose style, thickness and colour controls doUpdate enables.
    ui->linkTypeComboBox->setCurrentIndex(1);
    doUpdate();
    UOrvindaleUtils::SetupColorPickerComboBox(ui->lineColorComboBox, true);
    ui->lineColorComboBox->setCurrentIndex(0);
    // Connected after the index is set, so the constructor's own choice never opens the colour
    // dialog.
    connect(ui->lineColorComboBox, &QComboBox::currentIndexChanged, this, &CPageLinksDlg::doCheckLineColorCombo);
    // mCabinet is still null here, so this returns at once; exec loads the caller's cabinet later.
    LoadCabData();
    // Set for modal and modeless use alike; accept and reject clear it.
    sgOpen = true;
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    ULUtils::Log(kLogCode, "Started");
}

CPageLinksDlg::~CPageLinksDlg() = default;

bool CPageLinksDlg::IsOpen() { return sgOpen; }

void CPageLinksDlg::doUpdate()
{
    // The zoom value is editable only for magnification entry 1, and the look controls only for
    // link type 1, matching Save, which writes width, style and colour only for type 1.
    ui->magnificationSpinBox->setEnabled(ui->magnificationComboBox->currentIndex() == 1);
    const bool visible = ui->linkTypeComboBox->currentIndex() == 1;
    ui->styleComboBox->setEnabled(visible);
    ui->linkThicknessComboBox->setEnabled(visible);
    ui->lineColorComboBox->setEnabled(visible);
}

void CPageLinksDlg::doCheckLineColorCombo(int index)
{
    if (index != kCustomColour)
        return;
    QComboBox* box = ui->lineColorComboBox;
    const QColor colour = QColorDialog::getColor(box->itemData(kCustomColour, Qt::UserRole).value<QColor>(), this);
    UOrvindaleUtils::SetColorPickerCustomColor(box, colour);
}

void CPageLinksDlg::LoadCabData()
{
    if (!mCabinet)
        return;
    const host::ASCab& cab = *mCabinet;
    ui->linkTypeComboBox->setCurrentIndex(cab.getInteger(kPILStyleType, 0));
    ui->linkThicknessComboBox->setCurrentIndex(cab.getInteger(kPILStyleWidth, 0));
    ui->styleComboBox->setCurrentIndex(cab.getInteger(kPILStyleStyle, 0));
    // Each channel is masked to 0–255 and packed with red in the low byte, e.g. red 255, green
    // 128, blue 0 gives 0x0080FF, which the picker turns into a list index.
    const int red = cab.getInteger(kPILStyleColorValue[0], 0) & 0xFF;
    const int green = cab.getInteger(kPILStyleColorValue[1], 0) & 0xFF;
    const int blue = cab.getInteger(kPILStyleColorValue[2], 0) & 0xFF;
    const int colourIndex = UOrvindaleUtils::GetColorPickerIndex(red | green << 8 | blue << 16);
    {
        // The loaded colour goes into the custom entry without asking.
        const QSignalBlocker quiet(ui->lineColorComboBox);
        ui->lineColorComboBox->setCurrentIndex(colourIndex);
    }
    // A colour matching no preset lands on the custom entry and is stored into it directly.
    if (colourIndex == kCustomColour)
        UOrvindaleUtils::SetColorPickerCustomColor(ui->lineColorComboBox, QColor(red, green, blue));
    ui->magnificationComboBox->setCurrentIndex(cab.getInteger(kPILLinkZoomType, 0));
    // Without a stored zoom the spin box keeps its current value.
    if (cab.isKnown(kPILPLinkZoom))
        ui->magnificationSpinBox->setValue(cab.getInteger(kPILPLinkZoom, 100));
    // A stored range string selects the range option; otherwise the page-set code picks the scan
    // entry.
    if (const char* range = cab.getString(kPILPagesRange)) {
        ui->rangeRadioButton->setChecked(true);
        ui->rangeLineEdit->setText(QString::fromUtf8(range));
    } else {
        ui->scanRadioButton->setChecked(true);
        ui->scanComboBox->setCurrentIndex(ListIndexOfCode(cab.getInteger(kPILPagesDefined, 0)));
    }
    doUpdate();
}

void CPageLinksDlg::Save()
{
    // Each save makes a new cabinet and repoints mCabinet at it, so the caller's cabinet is never
    // written and the previously saved one is released.
    mSaved = std::make_unique<host::ASCab>();
    mCabinet = mSaved.get();
    host::ASCab& cab = *mSaved;
    const int type = ui->linkTypeComboBox->currentIndex();
    cab.putInteger(kPILStyleType, type);
    if (type == 1) {
        cab.putInteger(kPILStyleWidth, ui->linkThicknessComboBox->currentIndex());
        cab.putInteger(kPILStyleStyle, ui->styleComboBox->currentIndex());
        const int index = ui->lineColorComboBox->currentIndex();
        // red stays -1 for entry 0, so no colour keys are written; entries 1 to 10 unpack the
        // preset, e.g. 0x0080FF gives 255, 128, 0; the custom entry falls back to black when it
        // holds no valid colour.
        int red = -1, green = 0, blue = 0;
        if (index >= 1 && index < kCustomColour) {
            const int c = UOrvindaleUtils::GetColorPickerColor(index);
            red = c & 0xFF;
            green = (c >> 8) & 0xFF;
            blue = (c >> 16) & 0xFF;
        } else if (index >= kCustomColour) {
            const QColor colour = ui->lineColorComboBox->itemData(index, Qt::UserRole).value<QColor>();
            red = colour.isValid() ? colour.red() : 0;
            green = colour.isValid() ? colour.green() : 0;
            blue = colour.isValid() ? colour.blue() : 0;
        }
        if (red >= 0) {
            cab.putInteger(kPILStyleColorSpace, 1);
            cab.putInteger(kPILStyleColorValue[0], red);
            cab.putInteger(kPILStyleColorValue[1], green);
            cab.putInteger(kPILStyleColorValue[2], blue);
        }
    }
    // Zoom type and value are written for every type; pages go in as a scan code or a non-empty
    // range string, and an empty range writes neither.
    cab.putInteger(kPILLinkZoomType, ui->magnificationComboBox->currentIndex());
    cab.putInteger(kPILPLinkZoom, ui->magnificationSpinBox->value());
    if (ui->scanRadioButton->isChecked())
        cab.putInteger(kPILPagesDefined, kPageSetCodes[ui->scanComboBox->currentIndex()]);
    else if (!ui->rangeLineEdit->text().isEmpty())
        cab.putString(kPILPagesRange, ui->rangeLineEdit->text().toUtf8().toStdString());
}

bool CPageLinksDlg::Validate()
{
    // Only a typed range is checked; with no document open it is checked against 9999999 pages,
    // and only its first 255 bytes are parsed.
    if (!ui->rangeRadioButton->isChecked())
        return true;
    host::AVDoc* doc = host::activeDoc();
    CPageRange range(doc ? host::pageCount(doc->pdDoc()) : 9999999);
    if (range.SetPageRange(ui->rangeLineEdit->text().toUtf8().left(255).constData()))
        return true;
    UOrvindaleUtils::AlertNoteWithTitle("Error", QString::fromUtf8(range.GetError()));
    return false;
}

int CPageLinksDlg::exec()
{
    // Batch set-up: the caller has set mCabinet, and the create button reads OK since nothing
    // runs.
    LoadCabData();
    ui->createButton->setText("OK");
    return QDialog::exec();
}

void CPageLinksDlg::accept()
{
    ULUtils::Log(kLogCode, "Finished with Accept");
    // A refused range keeps the dialog open with the form as typed.
    if (!Validate())
        return;
    Save();
    sgOpen = false;
    // Modal use stops here, leaving mCabinet pointing at the saved cabinet for the caller to copy.
    if (isModal()) {
        QDialog::accept();
        return;
    }
    hide();
    if (host::AVDoc* doc = host::activeDoc()) {
        // The pages the form names, every number of each page.
        linkcreation::PageLinkOptions options;
        options.document = doc->pdDoc();
        // When no pages can be named the engine gets an empty page list; it works on its own copy
        // of the settings.
        options.pages = linkcreation::PagesNamedBy(*mCabinet, host::pageCount(options.document)).value_or(std::vector<int>{});
        options.settings = mCabinet->duplicate();
        run::Result result;
        {
            const StUserCommand command;
            run::HostJob job;
            result = linkcreation::RunPageLinks(options, job);
        }
        const long total = result.Count(linkcreation::kLinksCount);
        QString summary = total == 0 ? QString("0 page links were created. Tolvek PDF Orvindale could not find any "
                                               "text page numbers in the selected PDF.")
                                     : QString("%1 page links were successfully created.").arg(total);
        // The pages whose words could not be read.
        if (!result.messages.empty())
            summary += "\n\n" + QString::fromStdString(result.Message());
        UOrvindaleUtils::AlertNoteWithTitle("Create Page Links Finished", summary);
    }
    // With no front document nothing runs and no alert appears; either way the modeless dialog
    // deletes itself once control returns to the event loop.
    deleteLater();
    QDialog::accept();
}

void CPageLinksDlg::reject()
{
    ULUtils::Log(kLogCode, "Finished with Reject");
    sgOpen = false;
    // Only a modeless dialog deletes itself; a modal one stays for its caller.
    if (!isModal()) {
        hide();
        deleteLater();
    }
    QDialog::reject();
}
