/*
 * Implements the page-mark dialog's buttons and logging. OK goes through doValidate, which
 * requires a file name and makes sure it ends in ".pdf" before accepting. accept and reject each
 * log their outcome before handing over to the base dialog, and the constructor logs the start.
 */
#include "SM/Ui/CAddPageMarkDlg.h"

#include <QMessageBox>

#include "SM/Engine/PageMarks/PageMarkLog.h"
#include "ui_CAddPageMarkDlg.h"

namespace {

const QString kPdfExtension = QStringLiteral(".pdf");

} // namespace

CAddPageMarkDlg::CAddPageMarkDlg(QWidget* parent, Qt::WindowFlags flags)
    : CHostModalDlg(parent, flags), ui(std::make_unique<Ui_AddPageMarkDlg>())
{
    ui->setupUi(this);
    // Removes the title-bar context-help button.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    connect(ui->okBtn, &QPushButton::clicked, this, &CAddPageMarkDlg::doValidate);
    connect(ui->cancelBtn, &QPushButton::clicked, this, &CAddPageMarkDlg::reject);
    pagemark::log::Write(pagemark::log::kMarkDialog, pagemark::log::kStarted);
}

CAddPageMarkDlg::~CAddPageMarkDlg() = default;

void CAddPageMarkDlg::SetPages(int page, int count)
{
    ui->pagesLabel->setText(QString::number(page) + QStringLiteral(" of ") + QString::number(count));
}

void CAddPageMarkDlg::doValidate()
{
    const QString name = ui->filenameLineEdit->text();
    // An empty name shows a message and leaves the dialog open for editing.
    if (name.isEmpty()) {
        QMessageBox::information(this, QStringLiteral("Add/Edit Page Mark"), QStringLiteral("Filename not set"),
                                 QMessageBox::Ok);
        return;
    }
    // The check ignores case: "Report.PDF" is kept, "report" becomes "report.pdf", and "a.pdfx"
    // becomes "a.pdfx.pdf".
    if (name.right(4).toLower() != kPdfExtension)
        ui->filenameLineEdit->setText(name + kPdfExtension);
    accept();
}

void CAddPageMarkDlg::accept()
{
    pagemark::log::Write(pagemark::log::kMarkDialog, pagemark::log::kAccepted);
    CHostModalDlg::accept();
}

void CAddPageMarkDlg::reject()
{
    pagemark::log::Write(pagemark::log::kMarkDialog, pagemark::log::kRejected);
    CHostModalDlg::reject();
}
