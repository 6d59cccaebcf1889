/*
 * A dialog that edits a go-to-remote action: page, fit type and zoom, plus the file the link
 * opens. The constructor fills the controls from CActionGoToDlg::ReadView and from the action's
 * file specification, and keeps the rectangle in mRect. Browse picks a PDF starting from the last
 * folder visited. accept() refuses an empty file field, and otherwise hands the page, fit, zoom,
 * rectangle and file specification to USUtils::GoToPageOK.
 */
#include "Stamper/Ui/CActionGoToRDlg.h"

#include <QFileDialog>
#include <QMessageBox>
#include <exception>

#include "Services/DialogStartFolder.h"
#include "Services/UOrvindaleUtilsLastVisited.h"
#include "Stamper/Engine/StampUtils.h"
#include "Stamper/Ui/CActionGoToDlg.h"
#include "host/actions.h"
#include "host/files.h"
#include "ui_CActionGoToRDlg.h"

namespace {

// The same fit index as in CActionGoToDlg: only this one enables the zoom spin.
constexpr int kZoomIndex = 1;

} // namespace

CActionGoToRDlg::CActionGoToRDlg(host::PDDoc doc, host::CosObj action, QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), ui(std::make_unique<Ui_ActionGoToRDialog>()), mDoc(std::move(doc)), mAction(std::move(action))
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    connect(ui->okButton, &QPushButton::clicked, this, &CActionGoToRDlg::accept);
    connect(ui->cancelButton, &QPushButton::clicked, this, &CActionGoToRDlg::reject);
    connect(ui->magnificationCombo, &QComboBox::activated, this, &CActionGoToRDlg::doCheckMagnificationCombo);
    connect(ui->BrowseButton, &QPushButton::clicked, this, &CActionGoToRDlg::doBrowse);

    const CActionGoToDlg::View view = CActionGoToDlg::ReadView(mDoc, mAction, true);
    mRect = view.rect;
    // The spin takes view.page as it is, and accept() subtracts 1 from the spin's value.
    ui->pageNumberSpin->setValue(view.page);
    ui->magnificationCombo->setCurrentIndex(view.fitIndex);
    ui->zoomSpin->setValue(static_cast<int>(view.zoom));
    try {
        const host::PDFileSpec spec = host::actionFileSpec(host::actionFromCosObj(mAction));
        if (host::fileSpecIsValid(spec))
            ui->fileEdit->setText(QString::fromStdString(host::fileSpecPathText(spec)));
    } catch (const std::exception&) {
        // An action without a readable file shows an empty field.
    }
    doCheckMagnificationCombo(view.fitIndex);
}

CActionGoToRDlg::~CActionGoToRDlg() = default;

void CActionGoToRDlg::doCheckMagnificationCombo(int inIndex)
{
    ui->zoomSpin->setEnabled(inIndex == kZoomIndex);
}

void CActionGoToRDlg::doBrowse()
{
    // The same key is used both to read the start folder and to save the choice.
    const QString key = QString::fromLatin1(kFolderKey);
    const QString chosen = QFileDialog::getOpenFileName(this, QStringLiteral("Select target file"),
                                                        DialogStartFolder(UOrvindaleUtils::GetLastVisitedLocation(key)),
                                                        tr("PDF Document files (*.pdf)"));
    // The location is saved before the emptiness check, so it is saved even when the file dialog
    // returns an empty string.
    UOrvindaleUtils::SaveLastVisitedLocation(key, chosen);
    if (!chosen.isEmpty())
        ui->fileEdit->setText(chosen);
}

void CActionGoToRDlg::accept()
{
    const QString file = ui->fileEdit->text();
    // A field holding only whitespace counts as empty; the dialog stays open and nothing is
    // written.
    if (file.trimmed().isEmpty()) {
        QMessageBox box(QMessageBox::Information, windowTitle(), QStringLiteral("Please choose the file the link opens."),
                        QMessageBox::Ok, this);
        box.exec();
        return;
    }
    try {
        const host::PDFileSpec spec = host::fileSpecFromPath(mDoc, host::ASPathName(file.toUtf8().toStdString()));
        // When the path yields no valid file specification, a null object is passed in its place.
        USUtils::GoToPageOK(mDoc, mAction, ui->pageNumberSpin->value() - 1, ui->magnificationCombo->currentIndex(),
                            ui->zoomSpin->value(), mRect,
                            host::fileSpecIsValid(spec) ? spec.cosObj() : host::cosNewNull());
    } catch (const std::exception&) {
        // The action keeps what was written before the failure.
    }
    // The dialog closes as accepted even when building the specification or writing the action
    // threw.
    QDialog::accept();
}

void CActionGoToRDlg::reject()
{
    QDialog::reject();
}
