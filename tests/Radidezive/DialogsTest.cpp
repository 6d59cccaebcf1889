// The Sort and Collapse/Expand dialogs driven through their widgets, and
// the Bookmarks menu's procedures.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <functional>

#include "AppDataScope.h"
#include "BookmarkTestSupport.h"
#include "Radidezive/Ui/BookmarkDialogs.h"
#include "Radidezive/Engine/BookmarkKeys.h"
#include "Radidezive/Engine/BookmarkSort.h"
#include "Radidezive/Ui/CCollapseExpandDlg.h"
#include "Radidezive/Ui/CSortBookmarksDlg.h"
#include "Radidezive/Ui/UBCallbacks.h"
#include "Services/UOrvindaleUtilsFolders.h"
#include "Libraries/Corvale/Utilities/TextHelpers.h"
#include "host/view_alerts.h"
#include "host/view_documents.h"
#include "host/view_modal.h"
#include "DialogDriving.h"

using namespace bmktest;

namespace {

using testsupport::Child;
using testsupport::WhenModal;

// Each helper finds the child widget of the given type by its object name, so the tests name every
// control exactly as the form does.
QRadioButton* Radio(QWidget* form, const char* name) { return Child<QRadioButton>(form, name); }
QComboBox* Combo(QWidget* form, const char* name) { return Child<QComboBox>(form, name); }
QLineEdit* Edit(QWidget* form, const char* name) { return Child<QLineEdit>(form, name); }
QCheckBox* Check(QWidget* form, const char* name) { return Child<QCheckBox>(form, name); }
QPushButton* Button(QWidget* form, const char* name) { return Child<QPushButton>(form, name); }

// Every test starts with no recorded alerts and no queued answers, and ends with all documents
// closed; the check that modalDepth is zero makes a dialog left running count as a failure.
class BookmarkDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        UOrvindaleUtils::SetupAppDataFolders();
        host::clearRecordedAlerts();
        host::clearQueuedAlertAnswers();
    }
    void TearDown() override
    {
        host::closeAllDocs();
        host::clearQueuedAlertAnswers();
        EXPECT_EQ(host::modalDepth(), 0);
    }
    // Writes the builder's PDF into the scratch folder under the given name and opens it; the
    // returned document is then the one the menu commands and FrontShape work on.
    host::AVDoc* OpenFront(const testsupport::PdfBuilder& builder, const std::string& name = "doc.pdf")
    {
        builder.write(folder.file(name));
        return host::openDocFromFile(host::ASPathName(folder.file(name)));
    }
    // The outline of the front document as qpdf reads a saved copy.
    std::string FrontShape()
    {
        // The static counter gives every call its own file (front1.pdf, front2.pdf, ...), so a
        // second call in the same test never reads the copy an earlier call wrote.
        static int saves = 0;
        const std::string path = folder.file("front" + std::to_string(++saves) + ".pdf");
        host::saveDocumentAsNewFile(host::activeDoc()->pdDoc(), host::ASPathName(path), host::saveflags::Full,
                                    host::SaveMode::WriteCopy);
        // Shape renders the outline as top-level titles separated by spaces, with children in
        // parentheses, e.g. "C(c2,c1) a(a2(y,x),a1) B(b1)" for SmallOutline.
        return outlinetest::Shape(outlinetest::ReadOutline(path));
    }
    testsupport::AppDataScope scope;
    testsupport::ScratchFolder folder;
};

TEST_F(BookmarkDialogs, SortStartsFromDefaultsAndStoresTheChosenLevel)
{
    OpenFront(SmallOutline());
    CSortBookmarksDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), "Sort Bookmarks");
    // Three levels are offered and item 2 reads "3", so a combo index is the level minus one.
    ASSERT_EQ(Combo(&dialog, "levelComboBox")->count(), 3);
    EXPECT_EQ(Combo(&dialog, "levelComboBox")->itemText(2), "3");
    EXPECT_TRUE(Radio(&dialog, "predefinedRadioButton")->isChecked());
    EXPECT_TRUE(Combo(&dialog, "levelComboBox")->isEnabled());
    EXPECT_FALSE(Edit(&dialog, "sortThisLineEdit")->isEnabled());
    EXPECT_EQ(Edit(&dialog, "sortThisLineEdit")->text(), "L1");
    EXPECT_TRUE(Check(&dialog, "applyToChildNodesCheckBox")->isChecked());
    EXPECT_TRUE(Radio(&dialog, "ascendingRadioButton")->isChecked());
    EXPECT_EQ(Radio(&dialog, "ascendingRadioButton")->text(), "Asceding");

    // Index 1 is level 2: GetUserData reports the text "L2", stores the index 1 itself as
    // kPILevel, and gives kPIDefined false while the predefined choice is checked.
    Combo(&dialog, "levelComboBox")->setCurrentIndex(1);
    host::ASCab cab;
    dialog.GetUserData(&cab);
    EXPECT_EQ(std::string(PIStringFromASText(cab.getText(kPIText))), "L2");
    EXPECT_EQ(cab.getInteger(kPILevel, -5), 1);
    EXPECT_FALSE(cab.getBoolean(kPIDefined, true));
    // The two choices exclude each other: the user-defined one enables the line edit and disables
    // the level combo.
    Radio(&dialog, "userDefinedRadioButton")->setChecked(true);
    EXPECT_TRUE(Edit(&dialog, "sortThisLineEdit")->isEnabled());
    EXPECT_FALSE(Combo(&dialog, "levelComboBox")->isEnabled());
}

TEST_F(BookmarkDialogs, SortOkFromTheMenuSortsTheFrontDocumentAndRemembers)
{
    OpenFront(SmallOutline());
    // The menu command returns with the dialog still shown, so it is looked up among the visible
    // top-level widgets instead of through WhenModal.
    UBCallbacks::SortBookmarksPageCommand(nullptr);
    // The lambda is called at once and returns the first visible sort dialog, or nullptr; an empty
    // top-level list short-circuits to nullptr before it runs.
    auto* dialog = qobject_cast<CSortBookmarksDlg*>(QApplication::topLevelWidgets().isEmpty() ? nullptr : [] {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (qobject_cast<CSortBookmarksDlg*>(widget) && widget->isVisible())
                return widget;
        return static_cast<QWidget*>(nullptr);
    }());
    ASSERT_NE(dialog, nullptr);
    Check(dialog, "applyToChildNodesCheckBox")->setChecked(false);
    Button(dialog, "okButton")->click();
    // With child nodes off, only the top level is reordered: "C(c2,c1) a(a2(y,x),a1) B(b1)"
    // becomes "a ... B ... C", and a2 still precedes a1, c2 still precedes c1.
    EXPECT_EQ(FrontShape(), "a(a2(y,x),a1) B(b1) C(c2,c1)");
    // Runs the pending deferred deletions so the dialog that was shown is gone before a new one is
    // built.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // A freshly built dialog starts from the settings stored by the last OK, so the box unchecked
    // above comes back unchecked.
    CSortBookmarksDlg again;
    EXPECT_FALSE(Check(&again, "applyToChildNodesCheckBox")->isChecked()) << "settings of the last OK";
}

TEST_F(BookmarkDialogs, SortForTheBatchCommandOffersOnlyTheAdvancedChoice)
{
    OpenFront(SmallOutline());
    host::ASCab params;
    // kPIDefined false in the parameters makes the dialog open on the user-defined choice with the
    // predefined controls disabled.
    params.putBoolean(kPIDefined, false);
    bool simpleOffered = true;
    // WhenModal is armed before the call that runs the dialog, because that call blocks in the
    // dialog's loop until the callback clicks OK.
    WhenModal<CSortBookmarksDlg>([&](CSortBookmarksDlg* dialog) {
        simpleOffered = Radio(dialog, "predefinedRadioButton")->isEnabled() || Combo(dialog, "levelComboBox")->isEnabled();
        EXPECT_TRUE(Radio(dialog, "userDefinedRadioButton")->isChecked());
        Edit(dialog, "sortThisLineEdit")->setText("L1,L3");
        Button(dialog, "okButton")->click();
    });
    // The returned cabinet carries what was chosen in the dialog, here the typed "L1,L3".
    std::unique_ptr<host::ASCab> chosen = RunSortBookmarksForCommand(params);
    ASSERT_NE(chosen, nullptr);
    EXPECT_FALSE(simpleOffered);
    EXPECT_EQ(std::string(PIStringFromASText(chosen->getText(kPIText))), "L1,L3");
    // The outline is still in SmallOutline's order, so the batch dialog only collects options.
    EXPECT_EQ(FrontShape(), "C(c2,c1) a(a2(y,x),a1) B(b1)") << "the batch dialog changes no document";
}

TEST_F(BookmarkDialogs, CollapseExpandRunsAndIsRememberedButCancelSavesNothing)
{
    OpenFront(SmallOutline());
    // c is the first top-level bookmark, "C"; it is closed so the test can show that expanding
    // level 2 leaves level 1 alone.
    const host::PDBookmark c = host::bookmarkFirstChild(host::outlineRoot(host::activeDoc()->pdDoc()));
    host::setBookmarkOpen(c, false);
    {
        CCollapseExpandDlg dialog;
        EXPECT_EQ(dialog.windowTitle(), "Collapse/Expand Bookmarks");
        EXPECT_EQ(Radio(&dialog, "allBookmarksRadioButton")->text(), "Collapse all bookmarks");
        EXPECT_FALSE(Combo(&dialog, "levelComboBox")->isEnabled());
        // Clicking Expand relabels the choices from "Collapse ..." to "Expand ...".
        Radio(&dialog, "expandRadioButton")->click();
        EXPECT_EQ(Radio(&dialog, "levelRadioButton")->text(), "Expand bookmark level:");
        Radio(&dialog, "levelRadioButton")->setChecked(true);
        // Index 1 is level 2; Start then opens the second-level bookmarks and accepts the dialog.
        Combo(&dialog, "levelComboBox")->setCurrentIndex(1);
        Button(&dialog, "startButton")->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    // a2 is the first child of the root's second child, "a", so it is a level-2 bookmark.
    host::PDBookmark a2 = host::bookmarkFirstChild(host::bookmarkNext(host::bookmarkFirstChild(
        host::outlineRoot(host::activeDoc()->pdDoc()))));
    EXPECT_TRUE(host::bookmarkIsOpen(a2));
    EXPECT_FALSE(host::bookmarkIsOpen(c)) << "level 1 keeps its state";
    {
        // The second dialog shows what the Start run stored: Expand, the level choice and level
        // "2".
        CCollapseExpandDlg dialog;
        EXPECT_TRUE(Radio(&dialog, "expandRadioButton")->isChecked());
        EXPECT_TRUE(Radio(&dialog, "levelRadioButton")->isChecked());
        EXPECT_TRUE(Combo(&dialog, "levelComboBox")->isEnabled());
        EXPECT_EQ(Combo(&dialog, "levelComboBox")->currentText(), "2");
        EXPECT_EQ(Radio(&dialog, "definedRadioButton")->text(), "Expand defined bookmark levels:");
        Radio(&dialog, "collapseRadioButton")->click();
        Radio(&dialog, "definedRadioButton")->setChecked(true);
        Edit(&dialog, "definedLineEdit")->setText("L1,L3");
        // Cancel after switching to Collapse and defined levels; the third dialog still shows the
        // level choice, so nothing was stored.
        Button(&dialog, "cancelButton")->click();
    }
    CCollapseExpandDlg dialog;
    EXPECT_TRUE(Radio(&dialog, "levelRadioButton")->isChecked()) << "Cancel saved nothing";
}

TEST_F(BookmarkDialogs, MenuItemsFollowTheFrontDocument)
{
    // With no document open, only the folder item is enabled.
    EXPECT_TRUE(UBCallbacks::Enable_BMKFolder(nullptr));
    EXPECT_FALSE(UBCallbacks::Enable_Radidezive(nullptr));
    EXPECT_FALSE(UBCallbacks::Enable_BMKFind(nullptr));
    // A document without an outline enables the plugin's items but not Find.
    OpenFront(testsupport::PdfBuilder().pages(2), "plain.pdf");
    EXPECT_TRUE(UBCallbacks::Enable_Radidezive(nullptr));
    EXPECT_FALSE(UBCallbacks::Enable_BMKFind(nullptr)) << "no bookmarks";
    host::closeAllDocs();
    OpenFront(SmallOutline(), "marked.pdf");
    EXPECT_TRUE(UBCallbacks::Enable_BMKFind(nullptr));
    host::closeAllDocs();
    // Encrypted with an empty user password and an owner password; opened this way, Secure reports
    // 1 and both items turn off.
    host::AVDoc* locked = OpenFront(SmallOutline().encryptWithoutModify("", "owner"), "locked.pdf");
    ASSERT_NE(locked, nullptr);
    EXPECT_EQ(UBCallbacks::Secure(locked->pdDoc()), 1);
    EXPECT_FALSE(UBCallbacks::Enable_Radidezive(nullptr));
    EXPECT_FALSE(UBCallbacks::Enable_BMKFind(nullptr));
}

TEST_F(BookmarkDialogs, DeleteAsksAllCancelOrDead)
{
    testsupport::PdfBuilder builder = SmallOutline();
    OpenFront(builder);
    // Queued answers pick buttons numbered from 1 in the listed order: All is 1, Cancel 2, Dead 3;
    // 2 leaves the outline as it was.
    host::queueAlertAnswer(2);
    UBCallbacks::DeleteBookmarksCommand(nullptr);
    const std::vector<host::AlertRecord> alerts = host::recordedAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].request.message, "What type of links do you want to delete?");
    EXPECT_EQ(alerts[0].request.buttons, (std::vector<std::string>{"All", "Cancel", "Dead"}));
    EXPECT_EQ(FrontShape(), "C(c2,c1) a(a2(y,x),a1) B(b1)");
    // Dead removes nothing here, because every bookmark of SmallOutline leads to an existing page.
    host::queueAlertAnswer(3);
    UBCallbacks::DeleteBookmarksCommand(nullptr);
    EXPECT_EQ(FrontShape(), "C(c2,c1) a(a2(y,x),a1) B(b1)") << "every bookmark leads to a page";
    // All removes every bookmark, so the saved outline's shape is empty.
    host::queueAlertAnswer(1);
    UBCallbacks::DeleteBookmarksCommand(nullptr);
    EXPECT_EQ(FrontShape(), "");
}

} // namespace
