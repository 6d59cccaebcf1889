/*
 * Edits the criteria of one heading level held in a settings cabinet. Every value is read and
 * written under its base key name followed by mLevelSuffix, so one cabinet can hold many levels.
 * show runs doUpdate to load the widgets from mCab, which is a private empty cabinet until the
 * caller points mCab elsewhere, and onOk writes them all back before closing. While the dialog
 * lives, the rectangle-selection tool replaces the active tool, and OnSelectWord fills font, size,
 * colour and position from a picked word. Close puts the tool back and schedules deletion; the
 * destructor does the same when Close never ran.
 */
#include "Radidezive/Ui/CBookmarkAttributesDlg.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

#include "Radidezive/Engine/BuildLevels.h"
#include "Radidezive/Ui/UDialogUtils.h"
#include "Services/UOrvindaleUtilsLastVisited.h"
#include "Services/Widgets/UOrvindaleUtilsPickers.h"
#include "Libraries/Corvale/Utilities/LengthUnits.h"
#include "host/fonts.h"
#include "host/view_documents.h"
#include "host/words.h"
#include "ui_CBookmarkAttributesDlg.h"

namespace {
// Index of the colour combo's entry that holds a colour of the user's choice; entries 1 to 10 are
// preset colours.
constexpr int kCustomColour = 11;
// Settings key under which the folder of the last chosen keyword file is remembered.
constexpr const char* kKeywordFolderKey = "BMKATTRIBUTES::GoToRAction::Filename";
// Name of the host tool made active while the dialog is open, so that clicks on the page pick
// words.
constexpr const char* kPickTool = "VEDA_RectangleSelection";

// A fraction above one half rounds up; one half and below round down.
int Round(double value)
{
    // Examples: 2.5 gives 2 and 2.51 gives 3; for -1.4 the floor is -2 and the fraction 0.6,
    // giving -1.
    const double whole = std::floor(value);
    return value - whole > 0.5 ? int(whole) + 1 : int(whole);
}

QString CabText(const host::ASCab& cab, const std::string& key)
{
    // A missing key yields an empty string rather than an exception.
    const host::ASText* text = cab.getText(key);
    return text ? QString::fromStdString(text->utf8()) : QString();
}
} // namespace

CBookmarkAttributesDlg::CBookmarkAttributesDlg(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags), ui(std::make_unique<Ui_BookmarkAttributesDlg>()),
      mOwnCab(std::make_unique<host::ASCab>())
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // Until a caller assigns mCab, the dialog reads and writes its own empty cabinet, so doUpdate
    // shows the defaults.
    mCab = mOwnCab.get();
    // The tool active before is kept so that Close or the destructor can put it back; when the
    // pick tool is not found, the active tool stays as it is.
    mSavedTool = host::activeTool();
    if (host::AVTool pick = host::toolByName(host::atomFromString(kPickTool)))
        host::setActiveTool(pick, true);
    UOrvindaleUtils::SetupColorPickerComboBox(ui->fontColorComboBox, true);
    // activated fires only on a choice by the user, not on the setCurrentIndex calls of ShowColor,
    // so loading a colour never opens the colour chooser.
    connect(ui->fontColorComboBox, &QComboBox::activated, this, &CBookmarkAttributesDlg::doCheckFontColorCombo);
    connect(ui->intendationUnitComboBox, &QComboBox::activated, this, &CBookmarkAttributesDlg::onSelchangePosunit);
    connect(ui->browseButton, &QPushButton::clicked, this, &CBookmarkAttributesDlg::doOpenFile);
    connect(ui->okButton, &QPushButton::clicked, this, &CBookmarkAttributesDlg::onOk);
    connect(ui->cancelButton, &QPushButton::clicked, this, &CBookmarkAttributesDlg::reject);
}

CBookmarkAttributesDlg::~CBookmarkAttributesDlg()
{
    // Destroyed with its parent while still open: neither the pointer nor
    // the pick tool may outlive it.
    if (!mClosed) {
        if (lBookmarkAttributesDlg == this)
            lBookmarkAttributesDlg = nullptr;
        if (mSavedTool)
            host::setActiveTool(mSavedTool, true);
    }
}

std::string CBookmarkAttributesDlg::Key(const char* name) const
{
    return std::string(name) + static_cast<const char*>(mLevelSuffix);
}

void CBookmarkAttributesDlg::show()
{
    // Reloads the widgets each time the dialog is shown, since mCab or mLevelSuffix may have been
    // changed since the last show.
    doUpdate();
    QDialog::show();
}

void CBookmarkAttributesDlg::doUpdate()
{
    namespace k = levelkeys;
    // The font list is refilled from the front document even when there is no cabinet.
    FillFontCombo();
    if (!mCab)
        return;
    // An exception ends loading: the widgets set before it keep their new values and the rest keep
    // what they showed.
    try {
        // Defaults for absent keys: font name and size checked, the other criteria unchecked, size
        // 12, tolerances and position 0.
        ui->fontNameCheckBox->setChecked(mCab->getBoolean(Key(k::IsFontName), true));
        ui->FontSizeCheckBox->setChecked(mCab->getBoolean(Key(k::IsFontSize), true));
        ui->fontColorCheckBox->setChecked(mCab->getBoolean(Key(k::IsFontColor), false));
        ui->leftIndentationCheckBox->setChecked(mCab->getBoolean(Key(k::IsRectLeft), false));
        ui->textMaskCheckBox->setChecked(mCab->getBoolean(Key(k::IsMask), false));
        ui->keywordsListCheckBox->setChecked(mCab->getBoolean(Key(k::IsKeywordList), false));
        const QString fontName = CabText(*mCab, Key(k::FontName));
        int entry = ui->fontNameComboBox->findText(fontName, Qt::MatchExactly | Qt::MatchCaseSensitive);
        // A stored font the front document does not use is added to the list, so it stays selected
        // and is written back unchanged on OK.
        if (entry < 0) {
            ui->fontNameComboBox->addItem(fontName);
            entry = ui->fontNameComboBox->count() - 1;
        }
        ui->fontNameComboBox->setCurrentIndex(entry);
        ui->fontSizeDoubleSpinBox->setValue(mCab->getDouble(Key(k::FontSize), 12));
        ui->fontToleranceDoubleSpinBox->setValue(mCab->getDouble(Key(k::FontSizeTol), 0));
        // The position and its tolerance are stored in points and shown through Fixed2_ in the
        // unit held by units.
        ui->intendationDoubleSpinBox->setValue(Fixed2_(mCab->getDouble(Key(k::RectLeft), 0)));
        ui->intendationToleranceDoubleSpinBox->setValue(Fixed2_(mCab->getDouble(Key(k::RectLeftTol), 0)));
        ui->intendationUnitComboBox->setCurrentIndex(units);
        ui->unitLabel->setText(ui->intendationUnitComboBox->currentText());
        ui->maskLineEdit->setText(CabText(*mCab, Key(k::Mask)));
        (mCab->getBoolean(Key(k::Include), true) ? ui->includeRadioButton : ui->exludeRadioButton)->setChecked(true);
        ui->keyListLineEdit->setText(CabText(*mCab, Key(k::KeywordList)));
        ui->ignoreHeadingsCheckBox->setChecked(mCab->getBoolean(Key(k::IgnoreHeadings), false));
        ui->multiHeadingsCheckBox->setChecked(mCab->getBoolean(Key(k::Multiline), false));
        ui->leadingNumbersComboBox->setCurrentIndex(mCab->getInteger(Key(k::LeadingNumbers), 0));
        // Colour is loaded last, and from the cabinet only while no colour has been chosen or
        // picked.
        SetColorCombo();
    } catch (const std::exception&) {
    }
}

void CBookmarkAttributesDlg::FillFontCombo() { UOrvindaleUtils::FillFrontDocumentFontsComboBox(ui->fontNameComboBox); }

void CBookmarkAttributesDlg::ShowColor(int space, const double (&components)[4])
{
    // Each component in 0..1 becomes 0..255 through Round; 0.5 gives 127.5, which rounds down to
    // 127.
    int c[4];
    for (int i = 0; i < 4; ++i)
        c[i] = Round(components[i] * 255);
    int red = 0, green = 0, blue = 0;
    // Space 0 is grey from the first component, 1 is RGB, 2 is CMYK with K added to each of C, M
    // and Y; any other space shows black. Example CMYK (0.2, 0, 0, 0.1): C is 51, K 25.5 rounds to
    // 25, so red is 255 - 76 = 179 and green and blue 230.
    if (space == 0)
        red = green = blue = c[0];
    else if (space == 1)
        red = c[0], green = c[1], blue = c[2];
    else if (space == 2)
        red = 255 - std::min(c[0] + c[3], 255), green = 255 - std::min(c[1] + c[3], 255),
        blue = 255 - std::min(c[2] + c[3], 255);
    // The picker looks up the packed value red + 256·green + 65536·blue; when it answers with the
    // custom entry, that entry is given the exact colour.
    const int index = UOrvindaleUtils::GetColorPickerIndex(red + 256 * green + 65536 * blue);
    ui->fontColorComboBox->setCurrentIndex(index);
    if (index != kCustomColour)
        return;
    UOrvindaleUtils::SetColorPickerCustomColor(ui->fontColorComboBox, QColor(red, green, blue));
}

void CBookmarkAttributesDlg::SetColorCombo()
{
    namespace k = levelkeys;
    // Once a colour has been chosen or picked, the members win over the cabinet, so a reload by
    // doUpdate does not undo the choice before OK.
    if (!mColorChanged && mCab) {
        mColorSpace = mCab->getInteger(Key(k::FontColorSpace), 0);
        for (int i = 0; i < 4; ++i)
            mColor[i] = mCab->getDouble(Key((std::string(k::FontColorValue) + std::to_string(i)).c_str()), 0);
    }
    ShowColor(mColorSpace, mColor);
}

void CBookmarkAttributesDlg::doCheckFontColorCombo(int index)
{
    QColor chosen;
    if (index == kCustomColour) {
        chosen = QColorDialog::getColor(ui->fontColorComboBox->itemData(kCustomColour, Qt::UserRole).value<QColor>(), this);
        // A cancelled colour dialog keeps the colour the level had.
        if (!chosen.isValid()) {
            ShowColor(mColorSpace, mColor);
            return;
        }
    } else if (index >= 1 && index <= 10) {
        // A preset's packed value holds red in the low byte, green in the next and blue in the
        // third.
        const int value = UOrvindaleUtils::GetColorPickerColor(index);
        chosen = QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
    } else {
        // Any other entry is taken as black.
        chosen = QColor(0, 0, 0);
    }
    mColorChanged = true;
    // Every choice from the list is kept as RGB (space 1), even when the level had another space;
    // the fourth component is left as it was.
    mColorSpace = 1;
    mColor[0] = chosen.red() / 255.0;
    mColor[1] = chosen.green() / 255.0;
    mColor[2] = chosen.blue() / 255.0;
    ShowColor(mColorSpace, mColor);
}

void CBookmarkAttributesDlg::onSelchangePosunit()
{
    // Through points with the same rule that loads and stores the boxes, so
    // that switching units back and forth never changes the stored length.
    const double position = _2Fixed(ui->intendationDoubleSpinBox->value());
    const double tolerance = _2Fixed(ui->intendationToleranceDoubleSpinBox->value());
    // units is switched only after both boxes were read in the old unit, and both are then written
    // in the new one.
    units = static_cast<TUnits>(ui->intendationUnitComboBox->currentIndex());
    ui->intendationDoubleSpinBox->setValue(Fixed2_(position));
    ui->intendationToleranceDoubleSpinBox->setValue(Fixed2_(tolerance));
    ui->unitLabel->setText(ui->intendationUnitComboBox->currentText());
}

void CBookmarkAttributesDlg::doOpenFile()
{
    mKeywordFile = QFileDialog::getOpenFileName(this, QStringLiteral("Select file to open"),
                                                UOrvindaleUtils::GetLastVisitedLocation(kKeywordFolderKey),
                                                QStringLiteral("TXT files (*.txt)"));
    // A cancelled file dialog leaves the keyword list and the remembered folder unchanged.
    if (mKeywordFile.isEmpty())
        return;
    ui->keyListLineEdit->setText(mKeywordFile);
    // The folder of the chosen file becomes the start folder next time.
    UOrvindaleUtils::SaveLastVisitedLocation(kKeywordFolderKey, QFileInfo(mKeywordFile).absolutePath());
}

void CBookmarkAttributesDlg::onOk()
{
    namespace k = levelkeys;
    try {
        if (mCab) {
            // The level type is written as 0 on every OK.
            mCab->putInteger(Key(k::Type), 0);
            mCab->putBoolean(Key(k::IsFontName), ui->fontNameCheckBox->isChecked());
            mCab->putBoolean(Key(k::IsFontSize), ui->FontSizeCheckBox->isChecked());
            mCab->putBoolean(Key(k::IsFontColor), ui->fontColorCheckBox->isChecked());
            mCab->putBoolean(Key(k::IsRectLeft), ui->leftIndentationCheckBox->isChecked());
            mCab->putBoolean(Key(k::IsMask), ui->textMaskCheckBox->isChecked());
            mCab->putBoolean(Key(k::IsKeywordList), ui->keywordsListCheckBox->isChecked());
            const QString fontName = ui->fontNameComboBox->currentText();
            // A font name of one character or none leaves the stored name unchanged.
            if (fontName.size() > 1)
                mCab->putText(Key(k::FontName), host::ASText::fromUtf8(fontName.toStdString()));
            mCab->putDouble(Key(k::FontSize), ui->fontSizeDoubleSpinBox->value());
            mCab->putDouble(Key(k::FontSizeTol), ui->fontToleranceDoubleSpinBox->value());
            // Without a choice or pick, the stored colour space and components are left as they
            // are, including when the cabinet has none.
            if (mColorChanged) {
                mCab->putInteger(Key(k::FontColorSpace), mColorSpace);
                for (int i = 0; i < 4; ++i)
                    mCab->putDouble(Key((std::string(k::FontColorValue) + std::to_string(i)).c_str()), mColor[i]);
            }
            // The boxes are converted back with _2Fixed, the reverse of the Fixed2_ used on load.
            mCab->putDouble(Key(k::RectLeft), _2Fixed(ui->intendationDoubleSpinBox->value()));
            mCab->putDouble(Key(k::RectLeftTol), _2Fixed(ui->intendationToleranceDoubleSpinBox->value()));
            mCab->putText(Key(k::Mask), host::ASText::fromUtf8(ui->maskLineEdit->text().toStdString()));
            mCab->putText(Key(k::KeywordList), host::ASText::fromUtf8(ui->keyListLineEdit->text().toStdString()));
            mCab->putBoolean(Key(k::Include), ui->includeRadioButton->isChecked());
            mCab->putBoolean(Key(k::IgnoreHeadings), ui->ignoreHeadingsCheckBox->isChecked());
            mCab->putBoolean(Key(k::Multiline), ui->multiHeadingsCheckBox->isChecked());
            mCab->putInteger(Key(k::LeadingNumbers), ui->leadingNumbersComboBox->currentIndex());
        }
    } catch (const std::exception&) {
    }
    // An exception while writing stops at that key, and the dialog still closes as accepted.
    accept();
}

void CBookmarkAttributesDlg::OnSelectWord(const host::WordFinder&, const host::Word& word)
{
    try {
        // The left edge of the picked box fills the position before the word's characters are
        // looked at, so a word without characters still sets it.
        ui->intendationDoubleSpinBox->setValue(Fixed2_(host::fixedToDouble(selectedBox.left)));
        if (word.charCount() == 0)
            return;
        const host::TextStyle& style = word.charStyle(0);
        // The name is cut to 63 characters before lookup; a name not in the list clears the
        // selection and the edit text.
        const QString name = QString::fromStdString(style.fontName.substr(0, 63));
        const int entry = ui->fontNameComboBox->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
        ui->fontNameComboBox->setCurrentIndex(entry);
        if (entry < 0)
            ui->fontNameComboBox->setEditText(QString());
        ui->fontSizeDoubleSpinBox->setValue(host::fixedToDouble(style.fontSize));
        mColorChanged = true;
        // The picked colour counts as a choice and is written on OK; its space is clamped to 0..3,
        // and space 3 shows as black in ShowColor.
        mColorSpace = std::clamp(static_cast<int>(style.colorSpace), 0, 3);
        for (int i = 0; i < 4; ++i)
            mColor[i] = host::fixedToDouble(style.color[i]);
        SetColorCombo();
    } catch (const std::exception&) {
    }
}

void CBookmarkAttributesDlg::Close()
{
    // mClosed tells the destructor that the tool and lBookmarkAttributesDlg are already dealt
    // with.
    mClosed = true;
    if (mSavedTool)
        host::setActiveTool(mSavedTool, true);
    // The dialog deletes itself once control returns to the event loop, so callers must not use it
    // after accept or reject.
    deleteLater();
    if (lBookmarkAttributesDlg == this)
        lBookmarkAttributesDlg = nullptr;
}

// accept and reject differ only in the result QDialog reports: both run Close and then show the
// parent window again.
void CBookmarkAttributesDlg::accept()
{
    Close();
    QDialog::accept();
    if (parentWidget())
        parentWidget()->show();
}

void CBookmarkAttributesDlg::reject()
{
    Close();
    QDialog::reject();
    if (parentWidget())
        parentWidget()->show();
}
