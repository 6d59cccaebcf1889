/*
 * Edits the page choice of one CMergeFile. The constructor copies the entry's mode into one of
 * three radio groups: a predefined set in a combo, a page-range text, or a from-to pair of spin
 * boxes. doSave first runs Validate, which checks the chosen group against a CPageRange built from
 * the entry's total pages and puts any refusal in a note. Only when that passes does it write the
 * widgets back into the entry and accept. Cancelling leaves the entry untouched.
 */
#include "SM/Ui/CMergeOptionsDlg.h"

#include "Services/CPageRange.h"
#include "SM/Engine/Merge/CMergeFile.h"
#include "SM/Engine/Merge/MergeMessages.h"
#include "SM/Ui/MergeResources.h"
#include "SM/Engine/Merge/MergeReports.h"
#include "ui_CMergeOptionsDlg.h"

namespace {

// What fits the entry's page text (1023 bytes and its terminator).
constexpr int kPageTextLimit = 1023;

} // namespace

CMergeOptionsDlg::CMergeOptionsDlg(CMergeFile* file, QWidget* parent, Qt::WindowFlags flags)
    : CHostModalDlg(parent, flags), mMergeFile(file), mForm(std::make_unique<Ui_MergeOptionsDlg>())
{
    RegisterMergeResources();
    mForm->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    mForm->filenameLabel->setPlainText(QString::fromUtf8(mMergeFile->GetDisplayPath()));
    mForm->totalPagesLabel->setText(QString::number(mMergeFile->GetTotalPages()));
    const int mode = mMergeFile->GetMergeMode();
    // The modes from kAllPages to kLastPage are used directly as combo indices, so their order
    // must match the combo's items. Any mode that is neither one of these nor kPageText is shown
    // as a from-to range.
    if (mode >= CMergeFile::kAllPages && mode <= CMergeFile::kLastPage) {
        mForm->mergeRadioBtn->setChecked(true);
        mForm->mergeCombo->setCurrentIndex(mode);
    } else if (mode == CMergeFile::kPageText) {
        mForm->pagesRadioBtn->setChecked(true);
        mForm->pagesLineEdit->setText(QString::fromUtf8(mMergeFile->GetPages()));
    } else {
        mForm->pageRangeRadioBtn->setChecked(true);
        // The entry keeps zero-based pages, while the spin boxes show one-based pages: a start
        // page of 0 shows as 1.
        mForm->pageRangeFromSpin->setValue(mMergeFile->GetStartPage() + 1);
        mForm->pageRangeToSpin->setValue(mMergeFile->GetEndPage() + 1);
    }
    mForm->validatePageRangeCheck->setChecked(mMergeFile->GetValidate() != 0);
    mForm->filenameLabel->repaint();
    repaint();
}

CMergeOptionsDlg::~CMergeOptionsDlg() = default;

void CMergeOptionsDlg::doUpdateDlg() {}

void CMergeOptionsDlg::doSave()
{
    if (!Validate())
        return;
    // This mirrors the constructor. A "From" of 5 is stored as start page 4.
    if (mForm->mergeRadioBtn->isChecked()) {
        mMergeFile->SetMergeMode(mForm->mergeCombo->currentIndex());
    } else if (mForm->pagesRadioBtn->isChecked()) {
        mMergeFile->SetMergeMode(CMergeFile::kPageText);
        mMergeFile->SetPages(mForm->pagesLineEdit->text().toUtf8().constData());
    } else {
        mMergeFile->SetMergeMode(CMergeFile::kStartToEnd);
        mMergeFile->SetStartPage(mForm->pageRangeFromSpin->value() - 1);
        mMergeFile->SetEndPage(mForm->pageRangeToSpin->value() - 1);
    }
    mMergeFile->SetValidate(mForm->validatePageRangeCheck->isChecked() ? 1 : 0);
    accept();
}

// A non-PDF file with no known page count passes when validation is off, and is refused with a
// note when it is on. A PDF file, or a file with a page count, is checked by CPageRange.
uint16_t CMergeOptionsDlg::Validate()
{
    if (!mMergeFile->IsPDFFile() && mMergeFile->GetTotalPages() == 0) {
        if (!mForm->validatePageRangeCheck->isChecked())
            return true;
        // Counting the pages of another format needs a conversion into PDF,
        // which this host does not offer.
        MergeReports::Note(MergeMessages::kCannotConvert);
        return false;
    }
    CPageRange range(mMergeFile->GetTotalPages());
    bool fits = true;
    try {
        if (mForm->mergeRadioBtn->isChecked()) {
            fits = range.SetPageRange(mForm->mergeCombo->currentIndex());
        } else if (mForm->pagesRadioBtn->isChecked()) {
            const QByteArray text = mForm->pagesLineEdit->text().toUtf8();
            // The limit counts UTF-8 bytes, not characters, so a text of 1024 bytes is refused
            // before it is parsed.
            if (text.size() > kPageTextLimit) {
                MergeReports::Note(MergeMessages::kPageTextTooLong);
                return false;
            }
            fits = range.SetPageRange(text.constData());
        } else {
            // The spin values go to the range as shown, one-based. A from larger than to, or a
            // page past the total, comes back as false with its reason in GetError.
            fits = range.SetPageRange(mForm->pageRangeFromSpin->value(), mForm->pageRangeToSpin->value());
        }
    } catch (const host::PluginError&) {
        MergeReports::Note(MergeMessages::kPageRangeMustContainNumbers);
        return false;
    }
    if (!fits) {
        MergeReports::Note(range.GetError());
        return false;
    }
    return true;
}

void CMergeOptionsDlg::reject() { CHostModalDlg::reject(); }

void CMergeOptionsDlg::accept() { CHostModalDlg::accept(); }
