/*
 * Deletes links from the front document, either all of them or only dead ones, in the whole
 * document or in a typed page range. Confirm runs doStart, which calls Delete; Delete checks the
 * range and then hands the work to CDeleteLinks. The dialog closes only when Delete succeeds, so a
 * refused range keeps it open. Unattended runs set the controls from a cabinet and then press
 * Confirm the same way. Opening and closing are logged under kLogCode.
 */
#include "Vezavi/Ui/Properties/CDeleteLinksDlg.h"

#include <QMessageBox>

#include "Services/CPageRange.h"
#include "Vezavi/Engine/Properties/CDeleteLinks.h"
#include "Vezavi/Engine/Shared/LinkSettingsKeys.h"
#include "Vezavi/Engine/Shared/LinkUtilities.h"
#include "host/view_documents.h"
#include "ui_CDeleteLinksDlg.h"

namespace {

constexpr const char* kLogCode = "LnkDelete";
// The page count a range is checked against when no document is open.
constexpr int kNoDocumentPages = 9999999;

} // namespace

CDeleteLinksDlg::CDeleteLinksDlg(QWidget* parent, Qt::WindowFlags flags)
    : CHostModalDlg(parent, flags), ui(std::make_unique<Ui_DeleteLinksDlg>())
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    connect(ui->confirmButton, &QPushButton::clicked, this, &CDeleteLinksDlg::doStart);
    connect(ui->cancelButton, &QPushButton::clicked, this, &CDeleteLinksDlg::reject);
    connect(ui->deleteAllRadioButton, &QRadioButton::clicked, this, &CDeleteLinksDlg::doUpdate);
    connect(ui->deleteRangeRadioButton, &QRadioButton::clicked, this, &CDeleteLinksDlg::doUpdate);
    ULUtils::Log(kLogCode, "Started");
}

CDeleteLinksDlg::~CDeleteLinksDlg() = default;

void CDeleteLinksDlg::doUpdate() {}

bool CDeleteLinksDlg::Validate()
{
    // Deleting everything needs no range, so any text in the range field is ignored.
    if (!ui->deleteRangeRadioButton->isChecked())
        return true;
    const host::PDDoc doc = host::activePDDoc();
    // With no document, only the range text itself can be judged, against a page count large
    // enough for any number.
    CPageRange range(doc.isNull() ? kNoDocumentPages : host::pageCount(doc));
    if (range.SetPageRange(ui->rangeLineEdit->text().toUtf8().constData()))
        return true;
    SayValuesRefused(QStringLiteral("Error"), QString::fromUtf8(range.GetError()));
    return false;
}

bool CDeleteLinksDlg::Delete()
{
    const host::PDDoc doc = host::activePDDoc();
    // The checkbox gives 1 for dead links only and 0 for all links.
    const uint16_t deadOnly = ui->deleteDeadCheckBox->isChecked() ? 1 : 0;
    if (ui->deleteAllRadioButton->isChecked()) {
        CDeleteLinks::DeleteLinksInDoc(doc, deadOnly);
        return true;
    }
    // Validate shows the refusal message. The range is parsed again below only to build a range
    // object for the document.
    if (!Validate())
        return false;
    // Without a document there is nothing to delete from.
    if (doc.isNull())
        return true;
    CPageRange range(host::pageCount(doc));
    // A refusal here returns false without a message.
    if (!range.SetPageRange(ui->rangeLineEdit->text().toUtf8().constData()))
        return false;
    CDeleteLinks::DeleteLinksOnRange(doc, range, deadOnly);
    return true;
}

void CDeleteLinksDlg::doStart()
{
    if (Delete())
        accept();
}

const run::KeyTable* CDeleteLinksDlg::UnattendedKeys() const { return &DeleteLinksKeys(); }

bool CDeleteLinksDlg::TakeUnattendedValues(const host::ASCab& values)
{
    ui->deleteDeadCheckBox->setChecked(values.getBoolean(kPILDeleteLinkType, false));
    // Only a range value switches to the range choice; without one, the range radio button keeps
    // its current state.
    if (const char* range = values.getString(kPILPagesRange, nullptr)) {
        ui->deleteRangeRadioButton->setChecked(true);
        ui->rangeLineEdit->setText(QString::fromUtf8(range));
    }
    return true;
}

bool CDeleteLinksDlg::AcceptUnattended()
{
    // Answers true even when the range is refused and nothing is deleted.
    doStart();
    return true;
}

void CDeleteLinksDlg::accept()
{
    ULUtils::Log(kLogCode, "Finished with Accept");
    CHostModalDlg::accept();
}

void CDeleteLinksDlg::reject()
{
    ULUtils::Log(kLogCode, "Finished with Reject");
    CHostModalDlg::reject();
}
