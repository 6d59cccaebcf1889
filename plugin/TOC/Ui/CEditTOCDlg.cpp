/*
 * Edits one contents entry in place. The constructor copies the item's text and its CTocData
 * payload into the controls, doUpdate enables only the controls the chosen link kind uses, and
 * Save copies every control back. The file pickers fill the path box. onBrowse opens the target
 * document, checks that it has named destinations and runs CChooseDestDlg over it; it keeps the
 * picked name in mNamedDest and moves the page number to where that name leads. Nothing reaches
 * the item or its payload before accept.
 */
#include "TOC/Ui/CEditTOCDlg.h"

#include "ui_CEditTOCDlg.h"

#include <QFileDialog>
#include <QMessageBox>
#include <algorithm>
#include <climits>
#include <cmath>

#include "Services/Widgets/CHostModalDlg.h"
#include "Libraries/Pdf/Pdf/CPDFDoc.h"
#include "Libraries/Pdf/Pdf/CPDFNameTree.h"
#include "TOC/Ui/CChooseDestDlg.h"
#include "TOC/Engine/UTocUtils.h"
#include "Services/UOrvindaleUtilsLastVisited.h"
#include "host/actions.h"
#include "host/named_dests.h"
#include "host/text_edit_contents.h"
#include "host/view_documents.h"

namespace {

// The payload's texts are UTF-8 bytes: paths as the builders wrote them,
// addresses and names as typed.
QString FromBytes(const CString& text) { return QString::fromUtf8(static_cast<const char*>(text)); }
CString ToBytes(const QString& text) { return CString(text.toUtf8().constData()); }

// Example: 150.9 gives 150 and -2.7 gives -2. The clamp keeps the value inside int before the
// cast, because converting a double outside that range to int is undefined.
int ZoomShown(float zoom)
{
    // Truncated toward zero; the spin box clamps what is left.
    const double whole = std::trunc(static_cast<double>(zoom));
    return static_cast<int>(std::clamp(whole, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

// The 0-based page of the document that the name leads to; -1 when it
// leads nowhere in it.
int NamedDestinationPage(const host::PDDoc& doc, const CString& name)
{
    // A lookup or attribute read that throws counts the same as a name that leads nowhere.
    try {
        const host::PDViewDestination dest(host::lookupNamedDestination(doc, static_cast<const char*>(name)));
        if (host::destinationIsValid(dest))
            return host::destinationAttributes(dest, doc).page;
    } catch (const std::exception&) {
    }
    return -1;
}

} // namespace

CEditTOCDlg::CEditTOCDlg(QWidget* parent, QStandardItem* item, Qt::WindowFlags flags)
    : QDialog(parent, flags), mForm(std::make_unique<Ui_EditTOCDlg>()), mpItem(item),
      mpData(UTocUtils::GetData(item))
{
    mForm->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // An empty item text leaves the edit as the form built it.
    if (!mpItem->text().isEmpty())
        host::setTextAsGiven(*mForm->titleTextEdit, mpItem->text());
    // The stored kind and fit numbers are used directly as combo indexes, so the combos' entries
    // follow the payload's order, as doUpdate's comparisons also assume.
    mForm->actionComboBox->setCurrentIndex(mpData->mActionKind);
    mForm->pathLineEdit->setText(FromBytes(mpData->mTarget));
    if (mpData->mIsNamedDest)
        mForm->namedDestRadioButton->setChecked(true);
    else
        mForm->usePageNumberRadioButton->setChecked(true);
    mForm->pageSpinBox->setMaximum(INT_MAX);
    // Pages are 0-based in the payload and 1-based on screen, so 4 shows as 5. INT_MAX is shown
    // unchanged because adding one would overflow.
    mForm->pageSpinBox->setValue(mpData->mPageNum < INT_MAX ? mpData->mPageNum + 1 : INT_MAX);
    mForm->zoomComboBox->setCurrentIndex(mpData->mFitType);
    mForm->zoomSpinBox->setValue(ZoomShown(mpData->mZoom));
    mNamedDest = mpData->mNamedDest;
    mForm->destinationLabel->setText(FromBytes(mNamedDest));
    // Sets the enabled states for the values just loaded.
    doUpdate();
}

CEditTOCDlg::~CEditTOCDlg() = default;

void CEditTOCDlg::doUpdate()
{
    const int kind = mForm->actionComboBox->currentIndex();
    const bool pageKind = kind == CTocData::kPageHere || kind == CTocData::kPageElsewhere;
    const bool byNumber = mForm->usePageNumberRadioButton->isChecked();
    // This relies on the kinds' order: every kind from kPageElsewhere through kWebLink carries a
    // path or address.
    mForm->pathLineEdit->setEnabled(kind >= CTocData::kPageElsewhere && kind <= CTocData::kWebLink);
    mForm->browsePushButton->setEnabled(kind == CTocData::kPageElsewhere || kind == CTocData::kOpenFile);
    mForm->usePageNumberRadioButton->setEnabled(pageKind);
    mForm->namedDestRadioButton->setEnabled(pageKind);
    mForm->pageSpinBox->setEnabled(pageKind && byNumber);
    mForm->zoomComboBox->setEnabled(pageKind && byNumber);
    mForm->browseDestinationButton->setEnabled(pageKind && !byNumber);
    // Only the second entry of the view list uses a zoom number.
    mForm->zoomSpinBox->setEnabled(mForm->zoomComboBox->currentIndex() == 1);
    // OK stays off while the title is empty.
    mForm->okButton->setEnabled(!mForm->titleTextEdit->toPlainText().isEmpty());
}

void CEditTOCDlg::onDestButton()
{
    const int kind = mForm->actionComboBox->currentIndex();
    // Other kinds have no file to pick and do nothing.
    if (kind == CTocData::kOpenFile)
        openDialog(1);
    else if (kind == CTocData::kPageElsewhere)
        openDialog(0);
}

void CEditTOCDlg::openDialog(int allFiles)
{
    // The host's modal state lasts only while the file dialog runs; Leave ends it before the path
    // is used.
    StHostModalState modal;
    const QString path = QFileDialog::getOpenFileName(this, "Select file to open",
                                                      UOrvindaleUtils::GetLastVisitedLocation(kFilenameKey),
                                                      allFiles ? "All files (*.*)" : "PDF files (*.pdf)");
    modal.Leave();
    // A cancelled dialog leaves the path as it was.
    if (path.isEmpty())
        return;
    mForm->pathLineEdit->setText(path);
    UOrvindaleUtils::SaveLastVisitedLocation(kFilenameKey, path);
}

void CEditTOCDlg::onBrowse()
{
    const int kind = mForm->actionComboBox->currentIndex();
    if (kind != CTocData::kPageHere && kind != CTocData::kPageElsewhere)
        return;
    const QString target = mForm->pathLineEdit->text();
    auto error = [this](const char* text) { QMessageBox::critical(this, "Error", text, QMessageBox::Ok); };
    if (target.isEmpty()) {
        error(kNoFileSelected);
        return;
    }
    // A page of this document names a destination of the document in
    // front, whatever its target says; the other kind reads the file.
    CPDFDoc doc;
    if (kind == CTocData::kPageElsewhere) {
        // The path box is read as UTF-8, the same encoding Save writes into the payload.
        if (!doc.OpenDoc(target.toUtf8().constData(), 0)) {
            error(kFileNotOpened);
            return;
        }
    } else {
        host::AVDoc* front = host::activeDoc();
        if (!front) {
            error(kNoFrontDocument);
            return;
        }
        // This wraps the front document's PDDoc instead of opening a file.
        doc.SetPDDoc(front->pdDoc(), false);
    }
    try {
        // An error thrown while reading the tree is reported the same as a missing tree.
        if (!CPDFNameTree(doc).IsValid()) {
            error(kNoNamedDests);
            return;
        }
    } catch (const std::exception&) {
        error(kNoNamedDests);
        return;
    }
    // The chooser starts from the current name and hands it back unchanged on Cancel. It is
    // declared after doc, so it is destroyed first and the document it reads outlives it.
    auto chooser = std::make_unique<CChooseDestDlg>(this, static_cast<host::PDDoc>(doc), mNamedDest);
    StHostModalState modal;
    chooser->setModal(true);
    const int result = chooser->exec();
    modal.Leave();
    // Only an accepted chooser changes the name, its label and the page.
    if (result == QDialog::Accepted) {
        mNamedDest = chooser->GetNamedDest();
        mForm->destinationLabel->setText(FromBytes(mNamedDest));
        // The entry's printed number is its page number: make it the page
        // the name leads to.
        const int page = NamedDestinationPage(doc, mNamedDest);
        // A name that leads nowhere in the document leaves the page number alone.
        if (page >= 0)
            mForm->pageSpinBox->setValue(page + 1);
    }
}

// Every control is written whatever the kind, so fields the kind does not use take what the
// disabled controls hold.
void CEditTOCDlg::Save()
{
    mpItem->setText(host::textAsGiven(*mForm->titleTextEdit));
    mpData->mActionKind = mForm->actionComboBox->currentIndex();
    mpData->mTarget = ToBytes(mForm->pathLineEdit->text());
    mpData->mIsNamedDest = !mForm->usePageNumberRadioButton->isChecked();
    // This converts back to 0-based: a shown 5 is stored as 4.
    mpData->mPageNum = mForm->pageSpinBox->value() - 1;
    mpData->mFitType = mForm->zoomComboBox->currentIndex();
    mpData->mZoom = static_cast<float>(mForm->zoomSpinBox->value());
    mpData->mNamedDest = mNamedDest;
}

void CEditTOCDlg::accept()
{
    // Save runs before QDialog::accept, so the item and payload are written by the time the dialog
    // reports Accepted.
    Save();
    QDialog::accept();
}

void CEditTOCDlg::reject() { QDialog::reject(); }
