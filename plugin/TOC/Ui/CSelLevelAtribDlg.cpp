/*
 * Edits one CLevelEntry, the heading criteria of one contents level, and lets the user pick a word
 * in the front document to copy its indentation, font and colour. The constructor switches to the
 * rectangle pick tool and keeps both the previous tool and a copy of the record. Picks and unit
 * changes write straight into the record; the other controls reach it only through Save on OK, and
 * Cancel restores the copy. Indentation is held in points in mLeft and mLeftTol and is only shown
 * converted into the chosen unit, so unedited boxes keep their precision.
 */
#include "TOC/Ui/CSelLevelAtribDlg.h"

#include "ui_CSelLevelAtribDlg.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QShowEvent>
#include <algorithm>
#include <cmath>

#include "TOC/Ui/TocFormatControls.h"
#include "TOC/Engine/UTocUtils.h"
#include "Services/UOrvindaleUtilsLastVisited.h"
#include "Services/Widgets/UOrvindaleUtilsPickers.h"
#include "host/fonts.h"
#include "host/pd.h"
#include "host/view_documents.h"
#include "host/words.h"

namespace {

constexpr const char* kPickTool = "VEDA_RectangleSelection";

// A fraction above one half rounds up; one half and below round down.
int Round(double value)
{
    // Example: 2.5 gives 2 and 2.51 gives 3. A colour component of one half times 255 is 127.5,
    // which gives 127.
    const double whole = std::floor(value);
    return value - whole > 0.5 ? int(whole) + 1 : int(whole);
}


QString RecordText(const CString& text) { return QString::fromUtf8(static_cast<const char*>(text)); }
CString RecordText(const QString& text) { return CString(text.toUtf8().constData()); }

} // namespace

CSelLevelAtribDlg::CSelLevelAtribDlg(QWidget* parent, Qt::WindowFlags flags, CLevelEntry* entry)
    : QDialog(parent, flags), ui(std::make_unique<Ui_SelLevelAtribDlg>()), mpLevelEntry(entry), mOriginal(*entry)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // The tool in use before the dialog is put back by Close or by the destructor.
    mSavedTool = host::activeTool();
    // If no tool has that name, the current tool stays active.
    if (host::AVTool pick = host::toolByName(host::atomFromString(kPickTool)))
        host::setActiveTool(pick, true);
    // This first fill runs before the font list is filled, so the record's font name may find no
    // entry until the first show fills both again.
    FillControls();
    // mType counts from 0 and is shown counting from 1.
    ui->groupBox->setTitle(QString("Level %1").arg(mpLevelEntry->mType + 1));
}

CSelLevelAtribDlg::~CSelLevelAtribDlg()
{
    // Destroyed some other way than OK or Cancel (with its parent, say):
    // the pick tool must not call into it afterwards.
    if (!mClosed) {
        // The shared pointer is cleared only if it still names this dialog.
        if (lSelLevelAtribDlg == this)
            lSelLevelAtribDlg = nullptr;
        if (mSavedTool)
            host::setActiveTool(mSavedTool, true);
    }
}

void CSelLevelAtribDlg::showEvent(QShowEvent* event)
{
    // Only the first show refills, so showing the dialog again does not discard edits that are not
    // yet saved.
    if (!mFilled) {
        mFilled = true;
        doUpdate();
    }
    QDialog::showEvent(event);
}

void CSelLevelAtribDlg::doUpdate()
{
    // Fonts come first so that FillControls can select the record's font name among them.
    FillFontCombo();
    FillControls();
}

void CSelLevelAtribDlg::FillControls()
{
    const CLevelEntry& level = *mpLevelEntry;
    ui->fontNameCheckBox->setChecked(level.mIsFontName);
    ui->fontSizeCheckBox->setChecked(level.mIsFontSize);
    ui->fontColorCheckBox->setChecked(level.mIsFontColor);
    ui->intendationCheckBox->setChecked(level.mIsRectLeft);
    ui->textMaskCheckBox->setChecked(level.mIsMask);
    ui->keywordListCheckBox->setChecked(level.mIsKeywordList);
    SelectFontName(RecordText(level.mFontName));
    // Font size and tolerance are fixed-point in the record and shown as doubles.
    ui->fontSizeSpinBox->setValue(host::fixedToDouble(level.mFontSize));
    ui->sizeToleranceDoubleSpinBox->setValue(host::fixedToDouble(level.mFontSizeTol));

    // A unit code outside the list shows, and is kept, as inches.
    const int unitIndex = static_cast<int>(UTocUtils::EUnitType2ComboIndex(level.mUnits));
    ui->unitComboBox->setCurrentIndex(unitIndex);
    mpLevelEntry->mUnits = UTocUtils::ComboIndex2EUnitType(unitIndex);
    // With the criterion off the boxes hold 0, and so will the record on OK.
    mLeft = level.mIsRectLeft ? level.mRectLeft : 0.0;
    mLeftTol = level.mIsRectLeft ? level.mRectLeftTol : 0.0;
    ShowIndentation();

    ui->textMaskLineEdit->setText(RecordText(level.mMask));
    ui->includeRadioButton->setChecked(level.mInclude);
    ui->excludeRadioButton->setChecked(!level.mInclude);
    ui->pathLineEdit->setText(RecordText(level.mKeywordList));
    ui->ignoreHeadingsCheckBox->setChecked(level.mIgnoreHeadings);
    ui->multiLinedCheckBox->setChecked(level.mMultiline);
    // A stored value outside 0 to 2 shows as the nearer end, which Save would then store.
    ui->leadingNumsComboBox->setCurrentIndex(std::clamp<int>(level.mLeadingNumbers, 0, 2));
    // The colour list is set up before SetColorCombo selects an entry in it.
    UOrvindaleUtils::SetupColorPickerComboBox(ui->fontColorComboBox, true);
    SetColorCombo();
}

UUnitConverter::EUnitType CSelLevelAtribDlg::ShownUnit() const
{
    return UTocUtils::ComboIndex2EUnitType(ui->unitComboBox->currentIndex());
}

void CSelLevelAtribDlg::ShowIndentation()
{
    // Lengths are converted from the points held. The values the boxes actually keep after their
    // own rounding are noted for TakeIndentation to compare against.
    ui->indentationDoubleSpinBox->setValue(UUnitConverter::ConvertFromPoints(ShownUnit(), mLeft));
    ui->indToleranceDoubleSpinBox->setValue(UUnitConverter::ConvertFromPoints(ShownUnit(), mLeftTol));
    mShownLeft = ui->indentationDoubleSpinBox->value();
    mShownLeftTol = ui->indToleranceDoubleSpinBox->value();
}

void CSelLevelAtribDlg::TakeIndentation(UUnitConverter::EUnitType unit)
{
    // A box the user left alone keeps the exact length behind its two
    // decimals; an edited one is read in the unit it was shown in.
    if (ui->indentationDoubleSpinBox->value() != mShownLeft)
        mLeft = UUnitConverter::ConvertToPoints(unit, ui->indentationDoubleSpinBox->value());
    if (ui->indToleranceDoubleSpinBox->value() != mShownLeftTol)
        mLeftTol = UUnitConverter::ConvertToPoints(unit, ui->indToleranceDoubleSpinBox->value());
    mShownLeft = ui->indentationDoubleSpinBox->value();
    mShownLeftTol = ui->indToleranceDoubleSpinBox->value();
}

void CSelLevelAtribDlg::SelectFontName(const QString& name)
{
    // The match is exact and case-sensitive. An unknown name selects no entry and shows empty
    // text.
    const int entry = ui->fontNameComboBox->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    ui->fontNameComboBox->setCurrentIndex(entry);
    if (entry < 0)
        ui->fontNameComboBox->setEditText(QString());
}

void CSelLevelAtribDlg::FillFontCombo() { UOrvindaleUtils::FillFrontDocumentFontsComboBox(ui->fontNameComboBox); }

void CSelLevelAtribDlg::SetColorCombo()
{
    const CLevelEntry& level = *mpLevelEntry;
    int c[4];
    // Each fixed-point component from 0 to 1 becomes 0 to 255; for example, 0.5 gives 127.5, which
    // rounds to 127.
    for (int i = 0; i < 4; ++i)
        c[i] = Round(static_cast<float>(host::fixedToDouble(level.mFontColorValue[i])) * 255.0);
    int red = 0, green = 0, blue = 0;
    // Codes other than 0 to 2 leave all three at 0 and show as black.
    switch (level.mFontColorSpace) {
    case 0:
        red = green = blue = c[0];
        break;
    case 1:
        red = c[0], green = c[1], blue = c[2];
        break;
    case 2:
        // Code 2 adds the fourth component to each of the first three, caps the sum at 255 and
        // inverts it. With c = 0, 128, 255, 64, red is 191, green 63 and blue 0.
        red = 255 - std::min(c[0] + c[3], 255);
        green = 255 - std::min(c[1] + c[3], 255);
        blue = 255 - std::min(c[2] + c[3], 255);
        break;
    default:
        break;
    }
    // The picker takes colours with red in the low byte, packed as (blue*256+green)*256+red.
    const int index = UOrvindaleUtils::GetColorPickerIndex((blue * 256 + green) * 256 + red);
    ui->fontColorComboBox->setCurrentIndex(index);
    // A colour that matches none of the picker's fixed entries is held in the custom entry.
    if (index == kCustomColor)
        UOrvindaleUtils::SetColorPickerCustomColor(ui->fontColorComboBox, QColor(red, green, blue));
    // These are remembered so that Save can tell whether the user chose another colour.
    mShownColorIndex = index;
    mShownColor = QColor(red, green, blue);
}

bool CSelLevelAtribDlg::ColorUnchanged() const
{
    const int index = ui->fontColorComboBox->currentIndex();
    // For the custom entry the held colour must also match, since the chooser can put a different
    // colour behind the same index.
    return index == mShownColorIndex
        && (index != kCustomColor
            || ui->fontColorComboBox->itemData(kCustomColor, Qt::UserRole).value<QColor>() == mShownColor);
}

void CSelLevelAtribDlg::SaveChosenColor()
{
    CLevelEntry& level = *mpLevelEntry;
    const int colorIndex = ui->fontColorComboBox->currentIndex();
    int color = 0;
    // This uses the same packing as SetColorCombo, with red in the low byte. A custom colour of
    // (255, 128, 0) gives 33023, written as 1.0, about 0.502 and 0.
    if (colorIndex == kCustomColor) {
        const QColor custom = ui->fontColorComboBox->itemData(kCustomColor, Qt::UserRole).value<QColor>();
        color = (custom.blue() * 256 + custom.green()) * 256 + custom.red();
    } else if (colorIndex >= 0 && colorIndex < kCustomColor) {
        color = UOrvindaleUtils::GetColorPickerColor(colorIndex);
    }
    // A chosen colour is always written as code 1 with three components, and the fourth component
    // stays as it was.
    level.mFontColorSpace = 1;
    level.mFontColorValue[0] = host::fixedFromDouble((color & 0xFF) / 255.0);
    level.mFontColorValue[1] = host::fixedFromDouble(((color >> 8) & 0xFF) / 255.0);
    level.mFontColorValue[2] = host::fixedFromDouble(((color >> 16) & 0xFF) / 255.0);
}

void CSelLevelAtribDlg::doCheckFontColorCombo(int index)
{
    // Only choosing the custom entry opens the colour chooser.
    if (index != kCustomColor)
        return;
    const QColor held = ui->fontColorComboBox->itemData(kCustomColor, Qt::UserRole).value<QColor>();
    const QColor chosen = QColorDialog::getColor(held, this);
    // A cancelled chooser keeps the custom colour held.
    UOrvindaleUtils::SetColorPickerCustomColor(ui->fontColorComboBox, chosen.isValid() ? chosen : held);
}

void CSelLevelAtribDlg::doUpdateUnits()
{
    // The boxes still hold the record's unit; a code outside the list
    // counts as inches.
    TakeIndentation(UTocUtils::ComboIndex2EUnitType(UTocUtils::EUnitType2ComboIndex(mpLevelEntry->mUnits)));
    // The order matters. The boxes are read in the old unit before the record takes the new one,
    // then shown again in the new unit; reading them in the new unit would change the lengths.
    mpLevelEntry->mUnits = ShownUnit();
    ShowIndentation();
}

void CSelLevelAtribDlg::onKeywordList()
{
    const QString path = QFileDialog::getOpenFileName(this, "Select file to open",
                                                      UOrvindaleUtils::GetLastVisitedLocation(kKeywordFolderKey),
                                                      "TXT files (*.txt)");
    if (path.isEmpty())
        return;
    // Only the box is filled here; the record takes the path in Save.
    ui->pathLineEdit->setText(path);
    UOrvindaleUtils::SaveLastVisitedLocation(kKeywordFolderKey, path);
}

void CSelLevelAtribDlg::Save()
{
    CLevelEntry& level = *mpLevelEntry;
    level.mIsFontName = ui->fontNameCheckBox->isChecked();
    // The combo's current text becomes the name.
    level.mFontName = RecordText(ui->fontNameComboBox->currentText());
    level.mIsFontSize = ui->fontSizeCheckBox->isChecked();
    level.mFontSize = host::fixedFromDouble(ui->fontSizeSpinBox->value());
    level.mFontSizeTol = host::fixedFromDouble(ui->sizeToleranceDoubleSpinBox->value());

    level.mIsFontColor = ui->fontColorCheckBox->isChecked();
    // Headings match a colour in its own colour space: the colour of the
    // record or of a picked word stays as it is unless another is chosen.
    if (!ColorUnchanged())
        SaveChosenColor();

    level.mUnits = ShownUnit();
    level.mIsRectLeft = ui->intendationCheckBox->isChecked();
    // Edited boxes are read in the unit just stored. That is the unit they are shown in, because
    // doUpdateUnits keeps the record's unit in step with the list.
    TakeIndentation(level.mUnits);
    // The lengths are written whether or not the criterion is checked.
    level.mRectLeft = mLeft;
    level.mRectLeftTol = mLeftTol;

    level.mIsMask = ui->textMaskCheckBox->isChecked();
    level.mMask = RecordText(ui->textMaskLineEdit->text());
    level.mIsKeywordList = ui->keywordListCheckBox->isChecked();
    level.mInclude = ui->includeRadioButton->isChecked();
    level.mKeywordList = RecordText(ui->pathLineEdit->text());
    level.mIgnoreHeadings = ui->ignoreHeadingsCheckBox->isChecked();
    level.mMultiline = ui->multiLinedCheckBox->isChecked();
    level.mLeadingNumbers = ui->leadingNumsComboBox->currentIndex();
}

void CSelLevelAtribDlg::OnSelectWord(const host::WordFinder&, const host::Word& word)
{
    try {
        // The left edge of the picked rectangle is the level's indentation.
        const double x = host::fixedToDouble(selectedBox.left);
        // Edits in the boxes are taken first so that an edited tolerance survives; then the picked
        // edge replaces the indentation.
        TakeIndentation(ShownUnit());
        mLeft = x;
        mpLevelEntry->mUnits = ShownUnit();
        // Unlike most controls, the picked indentation and colour go into the record at once;
        // Cancel restores them from mOriginal.
        mpLevelEntry->mRectLeft = x;
        mpLevelEntry->mRectLeftTol = mLeftTol;
        ShowIndentation();
        // A word without characters gives only the indentation.
        if (word.charCount() == 0)
            return;
        const host::TextStyle& style = word.charStyle(0);
        // The first character's font name and size fill only the controls, which Save reads back.
        SelectFontName(QString::fromStdString(style.fontName));
        ui->fontSizeSpinBox->setValue(host::fixedToDouble(style.fontSize));
        // The colour space and components are copied as the word has them. SetColorCombo then
        // shows them and notes them as unchanged.
        mpLevelEntry->mFontColorSpace = static_cast<int8_t>(style.colorSpace);
        std::copy(style.color.begin(), style.color.end(), mpLevelEntry->mFontColorValue.begin());
        SetColorCombo();
    } catch (const std::exception&) {
        // What was filled in before the error stays.
    }
}

void CSelLevelAtribDlg::Close()
{
    // Marks the dialog so that the destructor does not restore the tool a second time.
    mClosed = true;
    if (mSavedTool)
        host::setActiveTool(mSavedTool, true);
    // Deletion is deferred because Close runs inside the dialog's own accept and reject.
    deleteLater();
    if (lSelLevelAtribDlg == this)
        lSelLevelAtribDlg = nullptr;
}

void CSelLevelAtribDlg::accept()
{
    Save();
    // Save comes before Close, which schedules the dialog's deletion.
    Close();
    QDialog::accept();
    // The parent, if any, is shown again once the dialog closes.
    if (parentWidget())
        parentWidget()->show();
}

void CSelLevelAtribDlg::reject()
{
    // Picks and unit changes wrote into the record as they came; Cancel
    // takes them back.
    *mpLevelEntry = mOriginal;
    Close();
    QDialog::reject();
    if (parentWidget())
        parentWidget()->show();
}
