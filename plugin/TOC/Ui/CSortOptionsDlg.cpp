/*
 * Loads the named settings and shows the stored sort key and order in the two lists. On OK it
 * stores the chosen indices back and keeps them for the getters.
 */
#include "TOC/Ui/CSortOptionsDlg.h"

#include "ui_CSortOptionsDlg.h"

#include "Services/SettingsCabinets.h"

CSortOptionsDlg::CSortOptionsDlg(QWidget* parent, Qt::WindowFlags flags)
    : CHostModalDlg(parent, flags), mForm(std::make_unique<Ui_SortOptionsDlg>())
{
    mForm->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    LoadAsCabFromReg(&mSettings, kSettingsName);
    // A missing key gives 0, the first item of each list.
    mSortBy = mSettings.getInteger(kSortByKey, 0);
    mOrder = mSettings.getInteger(kOrderKey, 0);
    mForm->sortComboBox->setCurrentIndex(mSortBy);
    mForm->orderComboBox->setCurrentIndex(mOrder);
}

CSortOptionsDlg::~CSortOptionsDlg() = default;

void CSortOptionsDlg::Save()
{
    mSortBy = mForm->sortComboBox->currentIndex();
    mOrder = mForm->orderComboBox->currentIndex();
    mSettings.putInteger(kSortByKey, mSortBy);
    mSettings.putInteger(kOrderKey, mOrder);
    SaveAsCabToReg(&mSettings, kSettingsName);
}

void CSortOptionsDlg::accept()
{
    // Saved before the base accept closes the dialog; Cancel stores nothing.
    Save();
    CHostModalDlg::accept();
}
