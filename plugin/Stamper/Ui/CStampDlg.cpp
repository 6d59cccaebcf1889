/*
 * Shared base of the stamp dialogs. Prepare is called by each dialog once its form exists. It
 * looks up the shared controls by object name, fills the colour, line and action lists, loads the
 * cabinet into the controls and takes a snapshot of what an untouched OK would write. OK
 * validates, writes the controls into the cabinet and lists the keys that differ from the
 * snapshot; for the action's keys the action picker decides instead. Colours pass between list and
 * cabinet as 0x00BBGGRR integers, -1 for none.
 */
#include "Stamper/Ui/CStampDlg.h"

#include <QColorDialog>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <exception>
#include <stdexcept>
#include <string>

#include "Services/Widgets/UOrvindaleUtilsPickers.h"
#include "Stamper/Ui/CActionGoToDlg.h"
#include "Stamper/Ui/CActionGoToRDlg.h"
#include "Stamper/Ui/StampActionPicker.h"
#include "Stamper/Engine/StampFields.h"
#include "Stamper/Engine/StampParams.h"
#include "Stamper/Ui/StampNameRules.h"
#include "host/text.h"

namespace {

// "Custom..." in a colour list that starts with "(none)".
constexpr int kCustomColorIndex = 11;

// The page-range choices, as stored under kPages.
constexpr int kPagesStampOn = 0;
constexpr int kPagesText = 1;
constexpr int kPagesFromEvery = 2;

// A modal information box with one OK button; it returns once the box is closed.
void ShowMessage(QWidget* parent, const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, parent);
    box.exec();
}

} // namespace

// Touches no control, because the form does not exist yet; the dialog's own constructor calls
// Prepare after setupUi.
CStampDlg::CStampDlg(host::ASCabinet cabinet, QWidget* parent, Qt::WindowFlags flags, bool edit)
    : QDialog(parent, flags), mCabinet(cabinet), mEdit(edit)
{
}

CStampDlg::~CStampDlg() = default;

// Throws std::logic_error naming the control when the form has no child of that type and name. A
// form that lacks one therefore fails in Prepare instead of leaving a null member behind.
template <typename T>
T* CStampDlg::Find(const char* name) const
{
    T* widget = findChild<T*>(QString::fromLatin1(name));
    if (!widget)
        throw std::logic_error(std::string("stamp dialog form lacks ") + name);
    return widget;
}

void CStampDlg::Prepare()
{
    // Drops the context-help button from the title bar.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    mName = Find<QLineEdit>("stampNameLineEdit");
    mUnits = Find<QComboBox>("unitsComboBox");
    mHorizontal = Find<QDoubleSpinBox>("horiznotalSpinBox");
    mHorizontalFrom = Find<QComboBox>("horizontalFromCombo");
    mVertical = Find<QDoubleSpinBox>("verticalSpinBox");
    mVerticalFrom = Find<QComboBox>("verticalFromCombo");
    mRotation = Find<QSpinBox>("rotationSpinBox");
    mOpacity = Find<QSpinBox>("opacitySpinBox");
    mOverlay = Find<QRadioButton>("overlayRadioBtn");
    mUnderlay = Find<QRadioButton>("underlayRadioBtn");
    mStampOnChoice = Find<QRadioButton>("stampOnRadioBtn");
    mStampOn = Find<QComboBox>("stampOnComboBox");
    mPagesChoice = Find<QRadioButton>("pagesRadioBtn");
    mPagesText = Find<QLineEdit>("pagesLineEdit");
    mFromEveryChoice = Find<QRadioButton>("fromEveryRadioBtn");
    mFrom = Find<QSpinBox>("fromSpinBox");
    mEvery = Find<QSpinBox>("everySpinBox");
    mDashed = Find<QComboBox>("dashedComboBox");
    mBorderColor = Find<QComboBox>("borderColorComboBox");
    mWeight = Find<QComboBox>("weightComboBox");
    mActionList = Find<QComboBox>("actionComboBox");

    // Signals are connected only after every control is found, and the lists are filled before
    // SetUserData picks their entries.
    connect(Find<QPushButton>("okButton"), &QPushButton::clicked, this, &CStampDlg::accept);
    connect(Find<QPushButton>("cancelButton"), &QPushButton::clicked, this, &CStampDlg::reject);
    connect(mBorderColor, &QComboBox::activated, this, &CStampDlg::doCheckBorderCombo);
    connect(mActionList, &QComboBox::activated, this, &CStampDlg::doAddAction);

    UOrvindaleUtils::SetupColorPickerComboBox(mBorderColor, true);
    UOrvindaleUtils::SetupLineStylePickerComboBox(mDashed);
    UOrvindaleUtils::SetupLineWeightPickerComboBox(mWeight);
    StampActionPicker::FillActionList(mActionList);
    // The picker takes over the action list. Its go-to editor runs the local or the remote go-to
    // dialog modally and answers whether it was accepted.
    mActionPicker = std::make_unique<StampActionPicker>(mActionList, this);
    mActionPicker->SetGoToEditor([](bool remote, const host::PDDoc& doc, const host::CosObj& action, QWidget* parent) {
        if (remote) {
            CActionGoToRDlg dialog(doc, action, parent);
            return dialog.exec() == QDialog::Accepted;
        }
        CActionGoToDlg dialog(doc, action, parent);
        return dialog.exec() == QDialog::Accepted;
    });

    // The snapshot is taken after the controls were loaded, so it holds what they show. A value a
    // control clamps, rounds or spells its own way is already in the snapshot, and an untouched OK
    // compares equal. The snapshot leaves out the action, keeping the cabinet's own keys for it.
    SetUserData();
    doUpdateDlg();
    if (mCabinet) {
        mOpened = mCabinet->duplicate();
        WriteControls(*mOpened, false);
    }
    // The form's size is a starting point: fonts, styles and screen scaling
    // decide how much room the controls need.
    resize(size().expandedTo(minimumSizeHint()));
}

// The list index comes from the picker. For the custom entry the value's low three bytes are
// unpacked as red, green and blue: 0x00336699 shows red 0x99, green 0x66 and blue 0x33.
void CStampDlg::ShowColor(QComboBox* list, int value)
{
    const int index = UOrvindaleUtils::GetColorPickerIndex(value);
    list->setCurrentIndex(index);
    if (index == kCustomColorIndex) {
        const unsigned bits = static_cast<unsigned>(value);
        UOrvindaleUtils::SetColorPickerCustomColor(list, QColor(bits & 0xFF, (bits >> 8) & 0xFF, (bits >> 16) & 0xFF));
    }
}

int CStampDlg::ShownColor(const QComboBox* list)
{
    const int index = list->currentIndex();
    // Index 0, the "(none)" entry, and no entry at all (-1) both give -1.
    if (index <= 0)
        return -1;
    if (index < kCustomColorIndex)
        return UOrvindaleUtils::GetColorPickerColor(index);
    // The custom entry packs its stored colour back: red 0x99, green 0x66 and blue 0x33 give 153 +
    // 102*256 + 51*65536 = 3368601, which is 0x00336699.
    const QColor color = list->itemData(kCustomColorIndex, Qt::UserRole).value<QColor>();
    return color.red() + color.green() * 256 + color.blue() * 65536;
}

void CStampDlg::ChooseCustomColor(QComboBox* list)
{
    const QColor former = list->itemData(kCustomColorIndex, Qt::UserRole).value<QColor>();
    const QColor chosen = QColorDialog::getColor(former, this);
    if (chosen.isValid())
        UOrvindaleUtils::SetColorPickerCustomColor(list, chosen);
}

// A null cabinet leaves the form's values. Each key missing from the cabinet gets the default
// shown here: opacity and overlay take StampParams::ShownDefault, the rest take fixed ones.
void CStampDlg::SetUserData()
{
    if (!mCabinet)
        return;
    const host::ASCab& cab = *mCabinet;
    try {
        mName->setText(QString::fromUtf8(cab.getString(StampParams::kStampName, "")));
        mUnits->setCurrentIndex(cab.getInteger(StampParams::kUnit, 0));
        mHorizontal->setValue(cab.getDouble(StampParams::kHorizontal, 0.0));
        mHorizontalFrom->setCurrentIndex(cab.getInteger(StampParams::kHorizontalFrom, 0));
        mVertical->setValue(cab.getDouble(StampParams::kVertical, 0.0));
        mVerticalFrom->setCurrentIndex(cab.getInteger(StampParams::kVerticalFrom, 0));
        mRotation->setValue(cab.getInteger(StampParams::kRotation, 0));
        mOpacity->setValue(cab.getInteger(StampParams::kOpacity, static_cast<int32_t>(StampParams::ShownDefault(StampParams::kOpacity))));
        const bool overlay = cab.getBoolean(StampParams::kOverlay, StampParams::ShownDefault(StampParams::kOverlay) != 0.0);
        mOverlay->setChecked(overlay);
        mUnderlay->setChecked(!overlay);
        const int pages = cab.getInteger(StampParams::kPages, kPagesStampOn);
        // A stored choice outside the three known ones leaves the radio buttons as the form has
        // them.
        if (pages == kPagesStampOn || pages == kPagesText || pages == kPagesFromEvery) {
            mStampOnChoice->setChecked(pages == kPagesStampOn);
            mPagesChoice->setChecked(pages == kPagesText);
            mFromEveryChoice->setChecked(pages == kPagesFromEvery);
        }
        mStampOn->setCurrentIndex(cab.getInteger(StampParams::kStampOn, 0));
        mEvery->setValue(cab.getInteger(StampParams::kEveryPage, 1));
        mFrom->setValue(cab.getInteger(StampParams::kFromPage, 1));
        const host::ASText* pagesText = cab.getText(StampParams::kPagesText);
        // A cabinet without page text clears the field.
        mPagesText->setText(pagesText ? QString::fromStdString(pagesText->utf8()) : QString());
        mDashed->setCurrentIndex(cab.getInteger(StampParams::kDashed, 0));
        ShowColor(mBorderColor, cab.getInteger(StampParams::kColor, -1));
        mWeight->setCurrentIndex(UOrvindaleUtils::GetLineWeightPickerIndex(cab.getDouble(StampParams::kWeight, 0.0)));
        // The action and then the dialog's own keys come last, read with the shared controls
        // already in place.
        mActionPicker->Read(cab);
        ReadOwnKeys(cab);
    } catch (const std::exception&) {
        // A cabinet that cannot be read further leaves the rest of the
        // controls as the form has them.
    }
}

void CStampDlg::GetUserData()
{
    if (mCabinet)
        WriteControls(*mCabinet, true);
}

// Writes every shared control, then the action when asked, then the dialog's own keys; each put
// overwrites the key's former value.
void CStampDlg::WriteControls(host::ASCab& cab, bool withAction)
{
    try {
        cab.putString(StampParams::kStampName, mName->text().toUtf8().toStdString());
        cab.putInteger(StampParams::kUnit, mUnits->currentIndex());
        cab.putDouble(StampParams::kHorizontal, mHorizontal->value());
        cab.putInteger(StampParams::kHorizontalFrom, mHorizontalFrom->currentIndex());
        cab.putDouble(StampParams::kVertical, mVertical->value());
        cab.putInteger(StampParams::kVerticalFrom, mVerticalFrom->currentIndex());
        cab.putInteger(StampParams::kRotation, mRotation->value());
        cab.putInteger(StampParams::kOpacity, mOpacity->value());
        cab.putBoolean(StampParams::kOverlay, mOverlay->isChecked());
        // The later check wins: From/Every beats Pages, and with neither checked "stamp on" is
        // stored.
        int pages = kPagesStampOn;
        if (mPagesChoice->isChecked())
            pages = kPagesText;
        if (mFromEveryChoice->isChecked())
            pages = kPagesFromEvery;
        cab.putInteger(StampParams::kPages, pages);
        cab.putInteger(StampParams::kStampOn, mStampOn->currentIndex());
        cab.putInteger(StampParams::kEveryPage, mEvery->value());
        cab.putInteger(StampParams::kFromPage, mFrom->value());
        cab.putText(StampParams::kPagesText, host::ASText::fromUtf8(mPagesText->text().toUtf8().toStdString()));
        cab.putInteger(StampParams::kDashed, mDashed->currentIndex());
        // "(none)" is stored as -1.
        cab.putInteger(StampParams::kColor, ShownColor(mBorderColor));
        // The weight is the list's text read as a number; text that is not a number gives 0.0.
        cab.putDouble(StampParams::kWeight, mWeight->currentText().toDouble());
        if (withAction)
            mActionPicker->Write(cab);
        WriteOwnKeys(cab);
    } catch (const std::exception&) {
        // The keys not yet written keep their former values.
    }
}

bool CStampDlg::Validate()
{
    const QString name = mName->text();
    if (name.isEmpty()) {
        ShowMessage(this, QStringLiteral("Missing Stamp Name"), QStringLiteral("Please specify valid Stamp name."));
        return false;
    }
    if (stampnames::HasForbiddenCharacter(name)) {
        ShowMessage(this, QStringLiteral("Invalid Characters"),
                    stampnames::ForbiddenCharactersMessage(QStringLiteral("stamp name")));
        return false;
    }
    // The page text is checked only with Pages chosen; with another choice, any text is kept and
    // saved as it stands.
    if (mPagesChoice->isChecked()) {
        if (const QString refusal = stampnames::PageTextRefusal(mPagesText->text()); !refusal.isEmpty()) {
            ShowMessage(this, QStringLiteral("Tolvek PDF Orvindale"), refusal);
            return false;
        }
    }
    return true;
}

void CStampDlg::SetBorderControlsEnabled(bool enabled)
{
    mDashed->setEnabled(enabled);
    mWeight->setEnabled(enabled);
    for (QWidget* control : OwnBorderControls())
        control->setEnabled(enabled);
}

// An index of -1, no entry chosen, disables the border controls just as "(none)" does.
void CStampDlg::doUpdateDlg()
{
    SetBorderControlsEnabled(mBorderColor->currentIndex() > 0);
}

void CStampDlg::doCheckBorderCombo(int inIndex)
{
    // The custom entry opens the colour chooser first. However the chooser ends, every entry
    // except "(none)" enables the border controls.
    if (inIndex == kCustomColorIndex)
        ChooseCustomColor(mBorderColor);
    SetBorderControlsEnabled(inIndex != 0);
}

void CStampDlg::doAddAction(int inIndex)
{
    mActionPicker->Choose(inIndex);
}

// When validation fails nothing is written and the dialog stays open.
void CStampDlg::accept()
{
    if (!Validate())
        return;
    GetUserData();
    // Changed keys are listed only when the dialog has both a cabinet and a snapshot; otherwise
    // the list stays empty.
    mChangedKeys.clear();
    if (mCabinet && mOpened) {
        // The snapshot was written without the action, so the action's keys are not compared as
        // fields. The picker's own Changed decides, and then both keys are listed together.
        const auto isAction = [](const std::string& key) {
            return key == StampParams::kAction || key == StampParams::kActionFileSize;
        };
        for (const std::string& key : stampfields::Changed(*mOpened, *mCabinet))
            if (!isAction(key))
                mChangedKeys.push_back(key);
        if (mActionPicker->Changed())
            mChangedKeys.insert(mChangedKeys.end(), {StampParams::kAction, StampParams::kActionFileSize});
    }
    QDialog::accept();
}

// Cancel writes nothing, so the cabinet stays as it was opened and ChangedKeys keeps whatever it
// held.
void CStampDlg::reject()
{
    QDialog::reject();
}
