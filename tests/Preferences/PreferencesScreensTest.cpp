// The preferences, About, text viewer and update windows as a person first
// sees them: shown offscreen at their default size, grabbed to a PNG in the
// build folder (tests/screenshots/), and checked that nothing is cut off or
// squeezed and that each fits a 1024x768 screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QTabWidget>
#include <algorithm>
#include <functional>
#include <memory>

#include "AppDataScope.h"
#include "DialogDriving.h"
#include "Services/COrvindalePrefs.h"
#include "DialogLayout.h"
#include "Preferences/Ui/COrvindaleAboutDlg.h"
#include "Preferences/Ui/COrvindalePrefsDlg.h"
#include "Preferences/Ui/CTextPanelDlg.h"
#include "Preferences/Ui/CUpdatesDlg.h"
#include "Preferences/Engine/LegalTexts.h"
#include "Services/UOrvindaleUtilsFolders.h"

using testsupport::Child;

namespace {

// One window to check: its test name (also the screenshot name), the size its form sets, and a
// factory that builds it ready to show.
struct Screen {
    const char* name;
    QSize size; // the form's default size
    std::function<std::unique_ptr<QDialog>()> make;
};

// googletest finds this overload by argument-dependent lookup and prints the screen's name in
// failure output instead of the struct's raw bytes.
void PrintTo(const Screen& screen, std::ostream* out) { *out << screen.name; }

// A row below zero leaves the list as the dialog builds it, with the stamps page showing; rows 1
// to 3 pick the bookmarks, links and imposition pages.
std::unique_ptr<QDialog> PrefsOnRow(int row)
{
    auto dialog = std::make_unique<COrvindalePrefsDlg>();
    if (row >= 0)
        Child<QListWidget>(dialog.get(), "listWidget")->setCurrentRow(row);
    return dialog;
}

std::unique_ptr<QDialog> AboutOnPage(int page)
{
    auto dialog = std::make_unique<COrvindaleAboutDlg>();
    Child<QTabWidget>(dialog.get(), "tabWidget")->setCurrentIndex(page);
    return dialog;
}

// Each entry becomes one test instance; the two update entries differ only in the served text, one
// naming a later version with a trailing newline and one the version the updates dialog treats as
// current.
const Screen kScreens[] = {
    {"preferences-stamps", {594, 414}, [] { return PrefsOnRow(-1); }},
    {"preferences-bookmarks", {594, 414}, [] { return PrefsOnRow(1); }},
    {"preferences-links", {594, 414}, [] { return PrefsOnRow(2); }},
    {"preferences-imposition", {594, 414}, [] { return PrefsOnRow(3); }},
    {"about", {526, 332}, [] { return AboutOnPage(0); }},
    {"about-license-information", {526, 332}, [] { return AboutOnPage(1); }},
    {"text-viewer", {400, 300},
     [] {
         auto viewer = std::make_unique<CTextPanelDlg>();
         viewer->setText(legaltexts::kNotFound);
         viewer->setWindowTitle("Legal Notices");
         return std::unique_ptr<QDialog>(std::move(viewer));
     }},
    {"updates-newer", {462, 111}, [] { return std::make_unique<CUpdatesDlg>("11.2.1.36\n"); }},
    {"updates-latest", {462, 111}, [] { return std::make_unique<CUpdatesDlg>("11.2.1.35"); }},
};

class PreferencesScreens : public ::testing::TestWithParam<Screen> {
protected:
    // The dialogs read settings through the global smOrvindalePreferences when built, so it must
    // exist before any factory runs; TearDown deletes it and nulls the pointer so no later test
    // sees a freed store.
    void SetUp() override
    {
        UOrvindaleUtils::SetupAppDataFolders();
        smOrvindalePreferences = new COrvindalePrefs;
    }
    void TearDown() override
    {
        delete smOrvindalePreferences;
        smOrvindalePreferences = nullptr;
    }
    // As a member, scope is constructed with the fixture before SetUp runs and destroyed after
    // TearDown.
    testsupport::AppDataScope scope;
};

TEST_P(PreferencesScreens, NothingIsCutOffAtTheDefaultSize)
{
    const std::unique_ptr<QDialog> dialog = GetParam().make();
    // Checked before show(), so this is the size the constructor leaves, not one the window system
    // chose.
    EXPECT_EQ(dialog->size(), GetParam().size);
    dialog->show();
    // processEvents lets the show and layout events run, so the screenshot and the layout check
    // see the laid-out window.
    QApplication::processEvents();
    ASSERT_TRUE(testsupport::saveScreenshot(dialog.get(), GetParam().name));
    for (const std::string& problem : testsupport::layoutProblems(dialog.get()))
        ADD_FAILURE() << problem;
    EXPECT_LE(dialog->height(), 700);
    EXPECT_LE(dialog->width(), 1024);
    EXPECT_FALSE(dialog->windowFlags() & Qt::WindowContextHelpButtonHint);
}

// googletest parameter names may hold only letters, digits and underscores, so each hyphen becomes
// an underscore; "about-license-information" gives about_license_information.
INSTANTIATE_TEST_SUITE_P(Windows, PreferencesScreens, ::testing::ValuesIn(kScreens),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace
