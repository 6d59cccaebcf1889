/*
 * The PDF-page stamp dialog: its form, a browse button for the source document, and the file,
 * scale and page number kept in the stamp's cabinet; file and scale go through the stamp-source
 * helpers shared with the image dialog.
 */
#include "Stamper/Ui/CPDFStampDlg.h"

#include "Stamper/Ui/StampDialogKeys.h"
#include "Stamper/Ui/StampSourceFields.h"
#include "ui_CPDFStampDlg.h"

CPDFStampDlg::CPDFStampDlg(host::ASCabinet cabinet, QWidget* parent, Qt::WindowFlags flags, bool edit)
    : CStampDlg(cabinet, parent, flags, edit), ui(std::make_unique<Ui_PDFStampDlg>())
{
    ui->setupUi(this);
    connect(ui->browseFileBtn, &QPushButton::clicked, this, &CPDFStampDlg::doBrowse);
    // Called once the form exists, since Prepare finds controls by name and reads the cabinet into
    // them, ReadOwnKeys included.
    Prepare();
}

CPDFStampDlg::~CPDFStampDlg() = default;

void CPDFStampDlg::doBrowse()
{
    stampsource::BrowseInto(this, ui->fileLineEdit, stampsource::kDocumentBrowse);
}

void CPDFStampDlg::ReadOwnKeys(const host::ASCab& cabinet)
{
    stampsource::Read(cabinet, ui->fileLineEdit, ui->sizeSpinBox);
    // A cabinet without a page number shows page 1.
    ui->pageNumberSpinBox->setValue(cabinet.getInteger(stampkeys::kSourcePage, 1));
}

void CPDFStampDlg::WriteOwnKeys(host::ASCab& cabinet)
{
    stampsource::Write(cabinet, ui->fileLineEdit, ui->sizeSpinBox);
    cabinet.putInteger(stampkeys::kSourcePage, ui->pageNumberSpinBox->value());
}
