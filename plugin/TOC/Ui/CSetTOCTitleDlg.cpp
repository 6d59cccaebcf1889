#include "TOC/Ui/CSetTOCTitleDlg.h"

#include "ui_CSetTOCTitleDlg.h"

#include "TOC/Ui/TocFormatControls.h"
#include "host/text_edit_contents.h"

CSetTOCTitleDlg::CSetTOCTitleDlg(QWidget* parent, Qt::WindowFlags flags, CTextFormatEntry* format)
    : CTocFormatDlg(parent, flags, format), mForm(std::make_unique<Ui_SetTOCTitleDlg>())
{
    mForm->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    TocFormatControls::FillFonts(mForm->fontComboBox, mpFormatEntry->mFontName);
    mForm->embedCheckBox->setChecked(mpFormatEntry->mEmbed);
    SetupColors(mForm->colorComboBox);
    mForm->sizeSpinBox->setRange(6, 72);
    mForm->sizeSpinBox->setValue(mpFormatEntry->mSize);
    if (mpFormatEntry->mIndex == 0) {
        // Shown as typed: a title that looks like markup must come back
        // with its characters, not as the text the markup would render.
        host::setTextAsGiven(*mForm->textTextEdit, QString::fromUtf8(static_cast<const char*>(mpFormatEntry->mText)));
        mForm->alignmentComboBox->setCurrentIndex(mpFormatEntry->mAlignment);
    }
    doUpdate();
    // A title emptied while the dialog is open cannot be confirmed, and one
    // typed into an empty box can.
    connect(mForm->textTextEdit, &QTextEdit::textChanged, this,
            [this] { mForm->okButton->setEnabled(!mForm->textTextEdit->toPlainText().isEmpty()); });
}

CSetTOCTitleDlg::~CSetTOCTitleDlg() = default;

bool CSetTOCTitleDlg::IsStandardFont(const QString& name) { return TocFormatControls::IsStandardFont(name); }

void CSetTOCTitleDlg::doUpdate()
{
    doCheckEmbedFont(mForm->fontComboBox->currentIndex());
    mForm->okButton->setEnabled(!mForm->textTextEdit->toPlainText().isEmpty());
}

void CSetTOCTitleDlg::doCheckEmbedFont(int)
{
    mForm->embedCheckBox->setEnabled(!IsStandardFont(mForm->fontComboBox->currentText()));
}

void CSetTOCTitleDlg::Save()
{
    mpFormatEntry->mFontName = CString(mForm->fontComboBox->currentText().toUtf8().constData());
    mpFormatEntry->mEmbed = mForm->embedCheckBox->isChecked();
    TocFormatControls::SaveColor(mForm->colorComboBox, *mpFormatEntry);
    mpFormatEntry->mSize = mForm->sizeSpinBox->value();
    mpFormatEntry->mText = CString(host::textAsGiven(*mForm->textTextEdit).toUtf8().constData());
    mpFormatEntry->mAlignment = mForm->alignmentComboBox->currentIndex();
}
