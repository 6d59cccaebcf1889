/*
 * Provides two dialogs that build a go-to action for a bookmark: CGotoPageDlg for a page reached
 * through mDoc, and CGotoRemoteDlg for a page of another PDF file. Each constructor reads the
 * given action's destination to preset the fit list and zoom, and the local dialog also presets
 * the page. accept builds a new action in mDoc through UDialogUtils::GoToPageOK and leaves it in
 * mAction for the caller. mAction is null when building failed or, for the remote dialog, when no
 * file was given. The zoom box is enabled only for fit row 1.
 */
#include "Radidezive/Ui/CGotoPageDlg.h"

#include <QFileDialog>
#include <QMessageBox>

#include "Radidezive/Engine/BookmarkOperations.h"
#include "Radidezive/Ui/UDialogUtils.h"
#include "Services/UOrvindaleUtilsLastVisited.h"
#include "host/core.h"
#include "host/cos.h"
#include "host/files.h"
#include "host/text_breaks.h"
#include "host/view_documents.h"
#include "ui_CGotoPageDlg.h"
#include "ui_CGotoRemoteDlg.h"

namespace {

constexpr const char* kRemoteFileKey = "BMK::GoToRAction::Filename";

// The magnification list's index of a destination's fit.
int FitIndex(host::ASAtom fit, host::ASFixed zoom)
{
    const std::string name = host::atomToString(fit);
    // XYZ with no zoom maps to row 0 and XYZ with a zoom to row 1. Other fits are matched against
    // FitTypeName rows 2 to 8, and an unknown name gives 0.
    if (name == "XYZ")
        return zoom == host::NoZoom ? 0 : 1;
    for (int i = 2; i < 9; ++i)
        if (name == FitTypeName[i])
            return i;
    return 0;
}

// The pages a destination in `doc` can lead to: those of `doc` when it is
// open in the viewer, else those of the front document (the dialogs edit
// working copies and templates on its behalf); 0 when neither is known.
int PagesToChooseFrom(const host::PDDoc& doc)
{
    // A host error gives 0, which leaves the page box's own maximum in place.
    try {
        // mDoc counts only when it is open and has a view; otherwise the front document's page
        // count is used.
        if (!doc.isNull() && host::isDocumentOpen(doc) && host::docFromPDDoc(doc))
            return host::pageCount(doc);
        const host::PDDoc front = host::activePDDoc();
        if (!front.isNull() && host::isDocumentOpen(front))
            return host::pageCount(front);
    } catch (const std::exception&) {
    }
    return 0;
}

} // namespace

CGotoPageDlg::CGotoPageDlg(QWidget* parent, const host::PDAction& action, const host::PDDoc& doc)
    : CHostModalDlg(parent), mAction(action), mDoc(doc), ui(std::make_unique<Ui_GotoPageDlg>())
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    connect(ui->magnificationComboBox, &QComboBox::currentIndexChanged, this, &CGotoPageDlg::doUpdate);
    host::ASAtom fit = host::atomFromString("XYZ");
    host::ASFixed zoom = host::NoZoom;
    int page = 0;
    try {
        if (!mAction.isNull() && host::actionIsValid(mAction)) {
            const host::PDViewDestination dest = host::resolveActionDestination(mAction, mDoc);
            if (!dest.isNull() && host::destinationIsValid(dest)) {
                const host::DestinationAttributes at = host::destinationAttributes(dest, mDoc);
                // A negative page is clamped to 0, which the box shows as page 1.
                page = std::max(0, at.page);
                fit = at.fit;
                mDestRect = at.rect;
                zoom = at.zoom;
                if (zoom != host::NoZoom)
                    mZoom = static_cast<float>(host::fixedToDouble(zoom) * 100);
            }
        }
    } catch (const std::exception& error) {
        const std::string message = host::exceptionMessage(error);
        // The error text is cut to whole characters within 256 code points before it is shown.
        const size_t shown = host::wholeCharactersEnd(message, 256, host::TextLength::CodePoints);
        QMessageBox::critical(nullptr, "Error", QString::fromUtf8(message.data(), static_cast<qsizetype>(shown)));
    }
    // A page the document does not have would make a dead destination.
    if (const int pages = PagesToChooseFrom(mDoc); pages > 0) {
        ui->pageNumberSpinBox->setMaximum(pages);
        ui->pageNumberSpinBox->setToolTip(QString("Page 1 to %1").arg(pages));
    }
    // The box counts pages from 1, while destinations count from 0.
    ui->pageNumberSpinBox->setValue(page + 1);
    ui->magnificationComboBox->setCurrentIndex(FitIndex(fit, zoom));
    ui->magnificationSpinBox->setValue(static_cast<int>(mZoom));
    doUpdate();
}

CGotoPageDlg::~CGotoPageDlg() = default;

void CGotoPageDlg::doUpdate()
{
    // Row 1 (XYZ with a zoom) is the only fit that uses the zoom value.
    ui->magnificationSpinBox->setEnabled(ui->magnificationComboBox->currentIndex() == 1);
}

void CGotoPageDlg::accept()
{
    // Cleared first, so a failed build hands back null, which onAction treats as "no change".
    mAction = {};
    try {
        const host::PDAction action = host::newAction(mDoc, host::atomFromString("GoTo"));
        // The page goes back 0-based, together with the fit row, the zoom percentage and the
        // destination rectangle read in the constructor.
        UDialogUtils::GoToPageOK(mDoc, action.cosObj(), ui->pageNumberSpinBox->value() - 1,
                                 ui->magnificationComboBox->currentIndex(), ui->magnificationSpinBox->value(),
                                 mDestRect);
        mAction = action;
    } catch (const std::exception&) {
    }
    // Accepts even when building failed; the caller tells success apart by whether mAction is
    // null.
    CHostModalDlg::accept();
}

CGotoRemoteDlg::CGotoRemoteDlg(QWidget* parent, const host::PDAction& action, const host::PDDoc& doc)
    : CHostModalDlg(parent), mAction(action), mDoc(doc), ui(std::make_unique<Ui_GotoRemoteDlg>())
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    connect(ui->magnificationComboBox, &QComboBox::currentIndexChanged, this, &CGotoRemoteDlg::doUpdate);
    connect(ui->browseButton, &QPushButton::clicked, this, &CGotoRemoteDlg::doOpenFile);
    host::ASAtom fit = host::atomFromString("XYZ");
    host::ASFixed zoom = host::NoZoom;
    try {
        if (!mAction.isNull() && host::actionIsValid(mAction)) {
            // Unlike the local dialog, the destination is read from the action without resolving
            // it in mDoc, and the page box is not preset from it.
            const host::PDViewDestination dest = host::actionDestination(mAction);
            if (!dest.isNull() && host::destinationIsValid(dest)) {
                const host::DestinationAttributes at = host::destinationAttributes(dest, mDoc);
                fit = at.fit;
                mDestRect = at.rect;
                zoom = at.zoom;
                if (zoom != host::NoZoom)
                    mZoom = static_cast<int>(host::fixedToDouble(zoom) * 100);
            }
        }
    } catch (const std::exception&) {
    }
    ui->magnificationComboBox->setCurrentIndex(FitIndex(fit, zoom));
    ui->magnificationSpinBox->setValue(mZoom);
    doUpdate();
}

CGotoRemoteDlg::~CGotoRemoteDlg() = default;

void CGotoRemoteDlg::doUpdate()
{
    ui->magnificationSpinBox->setEnabled(ui->magnificationComboBox->currentIndex() == 1);
}

void CGotoRemoteDlg::doOpenFile()
{
    StHostModalState modal;
    const QString path = QFileDialog::getOpenFileName(
        this, "Select file to open", UOrvindaleUtils::GetLastVisitedLocation(kRemoteFileKey), "PDF files (*.pdf)");
    modal.Leave();
    // A cancelled file choice keeps the previous file.
    if (path.isEmpty())
        return;
    mFileName = path;
    ui->fileNameLineEdit->setText(path);
    UOrvindaleUtils::SaveLastVisitedLocation(kRemoteFileKey, path);
    doUpdate();
}

void CGotoRemoteDlg::accept()
{
    mAction = {};
    // A path typed into the box counts as well as one chosen with "...".
    const QString typed = ui->fileNameLineEdit->text().trimmed();
    if (!typed.isEmpty())
        mFileName = typed;
    try {
        // Without any file name, no action is made and mAction stays null.
        if (!mFileName.isEmpty()) {
            // The file spec and the action are both created in mDoc; the spec is passed to
            // GoToPageOK along with the destination values.
            const host::PDFileSpec spec = host::fileSpecFromPath(mDoc, host::ASPathName(mFileName.toStdString()));
            const host::PDAction action = host::newAction(mDoc, host::atomFromString("GoToR"));
            // The zoom box feeds the written zoom, as in the Go To Page dialog.
            UDialogUtils::GoToPageOK(mDoc, action.cosObj(), ui->pageNumberSpinBox->value() - 1,
                                     ui->magnificationComboBox->currentIndex(), ui->magnificationSpinBox->value(),
                                     mDestRect, spec.cosObj());
            mAction = action;
        }
    } catch (const std::exception&) {
    }
    // Accepts even when no action was made; mAction tells the caller whether one was.
    CHostModalDlg::accept();
}
