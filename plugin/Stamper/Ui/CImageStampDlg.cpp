/*
 * The image stamp dialog: its form, a browse button that fills the file field, and the file and
 * scale kept in the stamp's cabinet through the stamp-source helpers it shares with the PDF-page
 * dialog.
 */
#include "Stamper/Ui/CImageStampDlg.h"

#include "Stamper/Ui/StampSourceFields.h"
#include "ui_CImageStampDlg.h"

CImageStampDlg::CImageStampDlg(host::ASCabinet cabinet, QWidget* parent, Qt::WindowFlags flags, bool edit)
    : CStampDlg(cabinet, parent, flags, edit), ui(std::make_unique<Ui_ImageStampDlg>())
{
    ui->setupUi(this);
    connect(ui->browseFileBtn, &QPushButton::clicked, this, &CImageStampDlg::doBrowse);
    // Prepare comes last because it finds the shared controls by name and calls ReadOwnKeys, which
    // both need the form built by setupUi.
    Prepare();
}

CImageStampDlg::~CImageStampDlg() = default;

void CImageStampDlg::doBrowse()
{
    stampsource::BrowseInto(this, ui->fileLineEdit, stampsource::kImageBrowse);
}

void CImageStampDlg::ReadOwnKeys(const host::ASCab& cabinet)
{
    stampsource::Read(cabinet, ui->fileLineEdit, ui->sizeSpinBox);
}

void CImageStampDlg::WriteOwnKeys(host::ASCab& cabinet)
{
    stampsource::Write(cabinet, ui->fileLineEdit, ui->sizeSpinBox);
}
