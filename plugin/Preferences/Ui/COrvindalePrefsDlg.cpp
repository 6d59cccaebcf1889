#include "Preferences/Ui/COrvindalePrefsDlg.h"

#include <stdexcept>
#include <string_view>

#include "Services/COrvindalePrefs.h"
#include "Preferences/Ui/PreferencesResources.h"
#include "ui_COrvindalePrefsDlg.h"

using namespace OrvindalePrefKeys;

namespace {

COrvindalePrefs& Prefs()
{
    if (!smOrvindalePreferences)
        throw std::logic_error("the settings store is not open");
    return *smOrvindalePreferences;
}

bool IsBookmarkChoice(std::string_view key)
{
    return key == BmkDeadChildsOnly || key == BmkValidChilds || key == BmkConvertChilds;
}

// Whether `shown` (bool or int) is what `stored`, as the file holds it,
// reads as.
bool SameSetting(const QVariant& shown, const QVariant& stored)
{
    if (shown.typeId() == QMetaType::Bool)
        return stored.toBool() == shown.toBool();
    return stored.toInt() == shown.toInt();
}

} // namespace

COrvindalePrefsDlg::COrvindalePrefsDlg(QWidget* parent, Qt::WindowFlags flags)
    : CHostModalDlg(parent, flags), ui(std::make_unique<Ui_OrvindalePrefsDlg>())
{
    Prefs();
    RegisterPreferencesResources();
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    Load();
}

COrvindalePrefsDlg::~COrvindalePrefsDlg() = default;

void COrvindalePrefsDlg::Load()
{
    COrvindalePrefs& prefs = Prefs();
    prefs.ReadAgain();
    ui->stamperWriteStampToNewFileCheck->setChecked(prefs.SGetWriteToNewFile());
    ui->stamperEnableLoggingCheck->setChecked(prefs.SGetEnableLogging());
    ui->stamperIgnorePageRotationCheck->setChecked(prefs.SGetIgnorePageRotations());
    // A stored length outside the box's range shows clamped.
    ui->stamperBatesFixedLengthSpinBox->setValue(prefs.SGetBatesFixedLength());
    ui->stamperUseRomanNumeralsCombo->setCurrentIndex(prefs.SGetUseRomanNumerals());

    // The buttons exclude each other: the last key that reads true wins,
    // and with none true the form's choice (move up a level) stays.
    if (prefs.BmkGetDeadChildsOnly())
        ui->radideziveDeleteChildBmkRadioButton->setChecked(true);
    if (prefs.BmkGetValidChilds())
        ui->radideziveDeleteValidRadioButton->setChecked(true);
    if (prefs.BmkGetConvertChilds())
        ui->radideziveConvertToParentRadioButton->setChecked(true);

    ui->vezaviUseBaseURLCheck->setChecked(prefs.LnkGetUseBaseURLOnConvert());
    ui->vezaviCheckWebLinksCheck->setChecked(prefs.LnkGetCheckWebLinks());
    ui->vezaviCheckBadLinksCheck->setChecked(prefs.LnkGetCheckBadLinks());
    ui->vezaviCheckNDExtFileCheck->setChecked(prefs.LnkGetCheckNamedDestinations());
    ui->vezaviReportOnWebLinksCheck->setChecked(prefs.LnkGetReportOnWeblinks());
    ui->vezaviUseCSVCheck->setChecked(prefs.LnkGetUseCsvOutput());
    ui->vezaviMakeLandscapeReportCheck->setChecked(prefs.LnkGetMakeReportLandscape());

    ui->impositionUnitsComboBox->setCurrentIndex(prefs.IMPGetUnits());

    mShownAtOpen = Shown();
    mStoredAtOpen.clear();
    for (const Setting& each : mShownAtOpen)
        mStoredAtOpen.push_back(prefs.StoredValue(each.key));
}

std::vector<COrvindalePrefsDlg::Setting> COrvindalePrefsDlg::Shown() const
{
    return {
        {SWriteToNewFile, ui->stamperWriteStampToNewFileCheck->isChecked()},
        {SEnableLogging, ui->stamperEnableLoggingCheck->isChecked()},
        {SIgnorePageRotations, ui->stamperIgnorePageRotationCheck->isChecked()},
        {SBatesFixedLength, ui->stamperBatesFixedLengthSpinBox->value()},
        {SUseRomanNumerals, ui->stamperUseRomanNumeralsCombo->currentIndex()},
        {LnkUseBaseURLOnConvert, ui->vezaviUseBaseURLCheck->isChecked()},
        {LnkCheckBadLinks, ui->vezaviCheckBadLinksCheck->isChecked()},
        {LnkCheckNamedDestinations, ui->vezaviCheckNDExtFileCheck->isChecked()},
        {LnkCheckWebLinks, ui->vezaviCheckWebLinksCheck->isChecked()},
        {LnkMakeReportLandscape, ui->vezaviMakeLandscapeReportCheck->isChecked()},
        {LnkReportOnWeblinks, ui->vezaviReportOnWebLinksCheck->isChecked()},
        {LnkUseCsvOutput, ui->vezaviUseCSVCheck->isChecked()},
        {BmkDeadChildsOnly, ui->radideziveDeleteChildBmkRadioButton->isChecked()},
        {BmkValidChilds, ui->radideziveDeleteValidRadioButton->isChecked()},
        {BmkConvertChilds, ui->radideziveConvertToParentRadioButton->isChecked()},
        {IMPUnits, ui->impositionUnitsComboBox->currentIndex()},
        // The application log has no page in this dialog: OK turns it off.
        {LogStatus, false},
    };
}

void COrvindalePrefsDlg::Store()
{
    // Only what this dialog changed is written, so that what another window
    // wrote since this one opened stays: a control the user changed; a
    // value the dialog could not show as stored (a length out of range,
    // two bookmark choices at once, the log on); and, where the store held
    // nothing, the value shown, only if the file still holds nothing there.
    const std::vector<Setting> now = Shown();
    std::vector<bool> changed(now.size());
    bool bookmarkChoiceChanged = false;
    for (size_t i = 0; i < now.size(); ++i) {
        changed[i] = now[i].value != mShownAtOpen[i].value;
        bookmarkChoiceChanged = bookmarkChoiceChanged || (changed[i] && IsBookmarkChoice(now[i].key));
    }
    COrvindalePrefs& prefs = Prefs();
    for (size_t i = 0; i < now.size(); ++i) {
        const Setting& setting = now[i];
        const QVariant& stored = mStoredAtOpen[i];
        // The three bookmark buttons are one choice: a new one writes all
        // three keys.
        if (changed[i] || (bookmarkChoiceChanged && IsBookmarkChoice(setting.key)))
            prefs.Put(setting.key, setting.value);
        else if (!stored.isValid())
            prefs.PutWhenMissing(setting.key, setting.value);
        else if (!SameSetting(setting.value, stored))
            prefs.Put(setting.key, setting.value);
    }
    prefs.PrefsSync();
}

void COrvindalePrefsDlg::accept()
{
    Store();
    CHostModalDlg::accept();
}
