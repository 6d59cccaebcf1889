// The keyboard after a dialog closes on its action: back with the window
// that had it before the dialog showed, also when the dialog closed with
// another it had opened (the contents Preview's Build closes the Build
// dialog too) or after a window of the run showed over it (the stamp
// manager's progress).
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QPointer>
#include <QPushButton>
#include <QTreeView>
#include <functional>
#include <gtest/gtest.h>

#include "AppDataScope.h"
#include "DialogDriving.h"
#include "NumbersProfile.h"
#include "PdfFixtures.h"
#include "Services/UOrvindaleUtilsFolders.h"
#include "Stamper/Ui/CStampsManagerDlg.h"
#include "Stamper/Ui/ManagerMenus.h"
#include "TOC/Ui/CBuildTOCDlg.h"
#include "TOC/Ui/CTOCPreviewDlg.h"
#include "TOC/Ui/UTocCallbacks.h"
#include "WorkbenchFixture.h"

using namespace workbenchtest;
using testsupport::Child;

namespace {

// Opens a four-page document with two bookmarks, giving the contents dialog something to build
// from.
class KeyboardReturn : public WorkbenchFixture {
protected:
    void SetUp() override
    {
        // Sets up the app-data folders before the base fixture, so the dialogs used here find
        // them.
        UOrvindaleUtils::SetupAppDataFolders();
        WorkbenchFixture::SetUp();
        // The stamp case selects row 0 of the manager's profile tree, so a profile must be saved
        // first.
        ASSERT_NO_FATAL_FAILURE(SaveNumbersProfile());
        const std::string path = scratch.file("doc.pdf");
        testsupport::PdfBuilder().pages(4).bookmark("First", 0).bookmark("Second", 2).write(path);
        ASSERT_TRUE(window->openFile(QString::fromStdString(path)));
        settle();
    }

    // The contents dialog the menu item shows, set to preview or not.
    static CBuildTOCDlg* OpenContentsDialog(bool preview)
    {
        // The command only shows the dialog. The test then finds it as a visible top-level widget,
        // and if several are visible the last one found is used.
        UTocCallbacks::TocExec(nullptr);
        CBuildTOCDlg* dialog = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* found = qobject_cast<CBuildTOCDlg*>(widget); found && found->isVisible())
                dialog = found;
        EXPECT_NE(dialog, nullptr);
        if (!dialog)
            return nullptr;
        Child<QCheckBox>(dialog, "previewCheckBox")->setChecked(preview);
        // Selects unit 1 and margins of 2.0 on every side for each build.
        Child<QComboBox>(dialog, "marginUnitsComboBox")->setCurrentIndex(1);
        for (const char* margin : {"marginTopDoubleSpinBox", "marginLeftDoubleSpinBox", "marginBottomDoubleSpinBox",
                                   "marginRightDoubleSpinBox"})
            Child<QDoubleSpinBox>(dialog, margin)->setValue(2.0);
        return dialog;
    }

    testsupport::AppDataScope appData;
};

TEST_F(KeyboardReturn, TheWindowHasTheKeyboardAgainWhenADialogClosesOnItsAction)
{
    // The window that has the keyboard before each dialog shows, and must have it again
    // afterwards.
    QWidget* const workbench = &*window;
    const struct Case {
        const char* name;
        // Opens the dialog from the window and runs its action, which closes it.
        std::function<void(KeyboardReturn&)> act;
    } cases[] = {
        {"Build in the contents Preview",
         [](KeyboardReturn&) {
             QPointer<CBuildTOCDlg> dialog = OpenContentsDialog(true);
             ASSERT_TRUE(dialog);
             bool built = false;
             // The handler runs when the preview shows modally. Its Build closes the preview and
             // the contents dialog.
             testsupport::WhenModal<CTOCPreviewDlg>([&built](CTOCPreviewDlg* preview) {
                 Child<QPushButton>(preview, "buildButton")->click();
                 built = true;
             });
             // Returns only after the modal preview has been handled, so `built` can be checked
             // right after.
             Child<QPushButton>(dialog.data(), "acceptButton")->click();
             EXPECT_TRUE(built);
             EXPECT_TRUE(!dialog || !dialog->isVisible()) << "the contents dialog closed with the preview";
         }},
        {"Build with Preview off",
         [](KeyboardReturn&) {
             QPointer<CBuildTOCDlg> dialog = OpenContentsDialog(false);
             ASSERT_TRUE(dialog);
             Child<QPushButton>(dialog.data(), "acceptButton")->click();
             EXPECT_TRUE(!dialog || !dialog->isVisible());
         }},
        {"Stamp in the stamp manager",
         [this](KeyboardReturn&) {
             int result = -1;
             testsupport::WhenModal<CStampsManagerDlg>([&result](CStampsManagerDlg* manager) {
                 Child<QTreeView>(manager, "profilesTree")->setCurrentIndex(manager->Model()->index(0, 0));
                 Child<QPushButton>(manager, "stampBtn")->click();
                 // The result is read only if Stamp closed the manager. Otherwise it stays -1 and
                 // the manager is rejected, so `runCommand` can return.
                 result = manager->isVisible() ? -1 : manager->result();
                 if (manager->isVisible())
                     manager->reject();
             });
             // Runs the stamp tool as a window command, so its progress window shows over the
             // manager.
             window->runCommand([] { USCallbacks::SToolExec(nullptr); });
             EXPECT_EQ(result, QDialog::Accepted) << "the manager closed on its Stamp";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Activates the workbench before each case, so it is the window that had the keyboard when
        // the dialog showed.
        workbench->activateWindow();
        settle();
        ASSERT_EQ(QApplication::activeWindow(), workbench);
        c.act(*this);
        settle();
        // After the dialog and any windows over it have closed, the keyboard is back with the
        // workbench.
        EXPECT_EQ(QApplication::activeWindow(), workbench);
    }
}

} // namespace
