#include "Preferences/Ui/COrvindalePrefsDlg.h"

#include <stdexcept>

#include "Services/COrvindalePrefs.h"
#include "Preferences/Ui/PreferencesResources.h"
#include "ui_COrvindalePrefsDlg.h"

namespace {

COrvindalePrefs& Prefs()
{
    if (!smOrvindalePreferences)
        throw std::logic_error("the settings store is not open");
    return *smOrvindalePreferences;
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
    const COrvindalePrefs& prefs = Prefs();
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
}

void COrvindalePrefsDlg::Store()
{
    COrvindalePrefs& prefs = Prefs();
    prefs.SSetWriteToNewFile(ui->stamperWriteStampToNewFileCheck->isChecked());
    prefs.SSetEnableLogging(ui->stamperEnableLoggingCheck->isChecked());
    prefs.SSetIgnorePageRotations(ui->stamperIgnorePageRotationCheck->isChecked());
    prefs.SSetBatesFixedLength(ui->stamperBatesFixedLengthSpinBox->value());
    prefs.SSetUseRomanNumerals(ui->stamperUseRomanNumeralsCombo->currentIndex());

    prefs.LnkSetUseBaseURLOnConvert(ui->vezaviUseBaseURLCheck->isChecked());
    prefs.LnkSetCheckBadLinks(ui->vezaviCheckBadLinksCheck->isChecked());
    prefs.LnkSetCheckNamedDestinations(ui->vezaviCheckNDExtFileCheck->isChecked());
    prefs.LnkSetCheckWebLinks(ui->vezaviCheckWebLinksCheck->isChecked());
    prefs.LnkSetMakeReportLandscape(ui->vezaviMakeLandscapeReportCheck->isChecked());
    prefs.LnkSetReportOnWeblinks(ui->vezaviReportOnWebLinksCheck->isChecked());
    prefs.LnkSetUseCsvOutput(ui->vezaviUseCSVCheck->isChecked());

    prefs.BmkSetDeadChildsOnly(ui->radideziveDeleteChildBmkRadioButton->isChecked());
    prefs.BmkSetValidChilds(ui->radideziveDeleteValidRadioButton->isChecked());
    prefs.BmkSetConvertChilds(ui->radideziveConvertToParentRadioButton->isChecked());

    prefs.IMPSetUnits(ui->impositionUnitsComboBox->currentIndex());
    // The application log has no page in this dialog: OK turns it off.
    prefs.LogSetStatus(false);
    prefs.PrefsSync();
}

void COrvindalePrefsDlg::accept()
{
    Store();
    CHostModalDlg::accept();
}
