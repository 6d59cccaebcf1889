// The Edit All Bookmarks Properties dialog and its exclude list, driven
// through their widgets.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <functional>

#include "AppDataScope.h"
#include "BookmarkTestSupport.h"
#include "Radidezive/Engine/APIBookmark.h"
#include "Radidezive/Engine/BookmarkOperations.h"
#include "Radidezive/Engine/BookmarkProperties.h"
#include "Radidezive/Ui/CBookmarkPropertiesDlg.h"
#include "Services/UOrvindaleUtilsFolders.h"
#include "host/outlines.h"
#include "host/view_documents.h"
#include "host/view_modal.h"
#include "DialogDriving.h"

using namespace bmktest;

namespace {

using testsupport::Child;
using testsupport::WhenModal;

// SetUp prepares the app data folders. TearDown closes every document and then expects no modal
// dialog to be left running, so a test that leaves a dialog open fails there.
class PropertiesDialog : public ::testing::Test {
protected:
    void SetUp() override { UOrvindaleUtils::SetupAppDataFolders(); }
    void TearDown() override
    {
        host::closeAllDocs();
        EXPECT_EQ(host::modalDepth(), 0);
    }
    host::PDDoc OpenFront()
    {
        testsupport::PdfBuilder builder;
        // The third bookmark argument is a depth. The two 1s make "ANNUAL report" and "second
        // CHILD" children of "the pdf guide", giving two levels.
        builder.pages(3)
            .bookmark("the pdf guide", 0)
            .bookmark("ANNUAL report", 1, 1)
            .bookmark("second CHILD", 2, 1);
        builder.write(folder.file("doc.pdf"));
        // The dialogs below are given no document, yet their changes land in the document opened
        // here.
        return host::openDocFromFile(host::ASPathName(folder.file("doc.pdf")))->pdDoc();
    }
    static host::PDBookmark Top(const host::PDDoc& doc) { return host::bookmarkFirstChild(host::outlineRoot(doc)); }
    // Opens page 2, adds the entries and confirms them with OK.
    static void Exclude(CBookmarkPropertiesDlg& dialog, const std::vector<QString>& entries, bool caseSensitive)
    {
        Child<QPushButton>(&dialog, "excludeButton")->click();
        for (const QString& entry : entries) {
            Child<QLineEdit>(&dialog, "titleLineEdit")->setText(entry);
            Child<QPushButton>(&dialog, "addButton")->click();
        }
        Child<QCheckBox>(&dialog, "caseSensitiveCheckBox")->setChecked(caseSensitive);
        // okButton_2 confirms the exclude page; the case-sensitivity checkbox must be set before
        // this click for its value to take effect.
        Child<QPushButton>(&dialog, "okButton_2")->click();
    }
    testsupport::AppDataScope scope;
    testsupport::ScratchFolder folder;
};

// A fresh dialog has the text appearance group checked, colour index 0 and "No Changes" for the
// open-in choice. Pressing Change keeps the blue colour but resets the style, so bold is cleared.
TEST_F(PropertiesDialog, StartOnAFreshDialogKeepsColoursAndMakesTitlesPlain)
{
    const host::PDDoc doc = OpenFront();
    CAPIBookmark top(Top(doc));
    top.Set_Color(0, 0, 255);
    top.Set_FontBold();
    auto* dialog = new CBookmarkPropertiesDlg;
    EXPECT_EQ(dialog->windowTitle(), "Edit All Bookmarks Properties");
    EXPECT_TRUE(Child<QGroupBox>(dialog, "textAppearanceGroupBox")->isChecked());
    EXPECT_EQ(Child<QComboBox>(dialog, "colorComboBox")->currentIndex(), 0);
    EXPECT_EQ(Child<QComboBox>(dialog, "openInComboBox")->currentText(), "No Changes");
    Child<QPushButton>(dialog, "changeButton")->click();
    EXPECT_EQ(top.Get_Color(), (BookmarkColor{0, 0, 255})) << "\"(none)\" leaves the colour";
    EXPECT_FALSE(top.Get_FontBold());
}

TEST_F(PropertiesDialog, OneLevelTitleCaseWithAnExcludeList)
{
    const host::PDDoc doc = OpenFront();
    auto* dialog = new CBookmarkPropertiesDlg;
    // The outline has two levels, so the level box offers exactly two entries.
    ASSERT_EQ(Child<QComboBox>(dialog, "levelComboBox")->count(), 2);
    Child<QRadioButton>(dialog, "onlyLevelRadioButton")->setChecked(true);
    // Index 1 is the second level, which GetUserData reports as kPropertiesBmkLevel 2.
    Child<QComboBox>(dialog, "levelComboBox")->setCurrentIndex(1);
    // Style index 3 is reported as both bold and italic, which gives the style value 3 checked at
    // the end.
    Child<QComboBox>(dialog, "styleComboBox")->setCurrentIndex(3);
    Child<QGroupBox>(dialog, "textCaseGroupBox")->setChecked(true);
    Child<QComboBox>(dialog, "textCaseComboBox")->setCurrentIndex(kTitleCase);
    // Because matching is case-sensitive, "ANNUAL" keeps its capitals while Title Case changes the
    // rest of that title.
    Exclude(*dialog, {"ANNUAL", ""}, true);
    QListWidget* list = Child<QListWidget>(dialog, "excludeListWidget");
    EXPECT_EQ(list->count(), 1) << "an empty entry is not added";
    host::ASCab cab;
    dialog->GetUserData(&cab);
    EXPECT_EQ(cab.getInteger(kPropertiesBmkLevel, 0), 2);
    EXPECT_TRUE(cab.getBoolean(kAppearenceBold, false));
    EXPECT_TRUE(cab.getBoolean(kAppearenceItalic, false));
    Child<QPushButton>(dialog, "changeButton")->click();
    const host::PDBookmark top = Top(doc);
    // "the pdf guide" is on level 1, so the level-2 choice leaves its lower case alone.
    EXPECT_EQ(host::bookmarkTitle(top), "the pdf guide") << "level 1 is not chosen";
    EXPECT_EQ(host::bookmarkTitle(host::bookmarkFirstChild(top)), "ANNUAL Report");
    EXPECT_EQ(host::bookmarkTitle(host::bookmarkNext(host::bookmarkFirstChild(top))), "Second Child");
    EXPECT_EQ(host::bookmarkStyle(host::bookmarkFirstChild(top)), 3u);
}

TEST_F(PropertiesDialog, ActionSettingsAndZoom)
{
    OpenFront();
    auto dialog = std::make_unique<CBookmarkPropertiesDlg>();
    Child<QGroupBox>(dialog.get(), "actionsGroupBox")->setChecked(true);
    QComboBox* magnification = Child<QComboBox>(dialog.get(), "magnificationComboBox");
    magnification->setCurrentIndex(1);
    // doUpdate refreshes which widgets are enabled; the test calls it directly after each index
    // change.
    dialog->doUpdate();
    EXPECT_TRUE(Child<QDoubleSpinBox>(dialog.get(), "magnificationDoubleSpinBox")->isEnabled());
    Child<QDoubleSpinBox>(dialog.get(), "magnificationDoubleSpinBox")->setValue(150);
    host::ASCab zoom;
    dialog->GetUserData(&zoom);
    // The spin box value is reported unchanged as 150. The setActions tests show it stored as a
    // zoom of 1.5.
    EXPECT_EQ(zoom.getDouble(kMagnificationValue, 0), 150.0);
    magnification->setCurrentIndex(4);
    dialog->doUpdate();
    EXPECT_FALSE(Child<QDoubleSpinBox>(dialog.get(), "magnificationDoubleSpinBox")->isEnabled());
    host::ASCab fit;
    dialog->GetUserData(&fit);
    EXPECT_EQ(fit.getInteger(kMagnificationIndex, -1), 4);
    // With index 4 the spin box is disabled and GetUserData leaves the value key out entirely.
    EXPECT_FALSE(fit.isKnown(kMagnificationValue));
}

TEST_F(PropertiesDialog, TheListSurvivesAFileAndCancelSavesNothing)
{
    OpenFront();
    const std::string path = folder.file("words.bex");
    {
        CBookmarkPropertiesDlg dialog;
        Child<QPushButton>(&dialog, "excludeButton")->click();
        // "PDF" is added twice and the list later holds three rows, so duplicates are kept.
        for (const char* word : {"PDF", "Ελλάδα", "PDF"}) {
            Child<QLineEdit>(&dialog, "titleLineEdit")->setText(QString::fromUtf8(word));
            Child<QPushButton>(&dialog, "addButton")->click();
        }
        QListWidget* list = Child<QListWidget>(&dialog, "excludeListWidget");
        // No row is selected yet, so Modify changes nothing.
        Child<QPushButton>(&dialog, "modifyButton")->click();
        EXPECT_EQ(list->item(0)->text(), "PDF") << "no row selected: nothing changes";
        list->item(2)->setSelected(true);
        Child<QLineEdit>(&dialog, "titleLineEdit")->setText("HTML");
        Child<QPushButton>(&dialog, "modifyButton")->click();
        EXPECT_EQ(list->item(2)->text(), "HTML");
        // The handler is registered before the click that shows the chooser, so it is already
        // waiting when the dialog opens.
        WhenModal<QFileDialog>([path](QFileDialog* chooser) {
            chooser->selectFile(QString::fromStdString(path));
            QMetaObject::invokeMethod(chooser, "accept");
        });
        Child<QPushButton>(&dialog, "saveButton")->click();
        // Rejecting closes the dialog. The next dialog starts with an empty list, so the list
        // lives only in the file.
        dialog.reject();
    }
    CBookmarkPropertiesDlg dialog;
    QListWidget* list = Child<QListWidget>(&dialog, "excludeListWidget");
    EXPECT_EQ(list->count(), 0) << "each opening starts with an empty list";
    // Browse asks first whether to replace the current list, so the message box handler and the
    // chooser handler are both set up before the click.
    WhenModal<QMessageBox>([](QMessageBox* box) {
        EXPECT_EQ(box->text(), "Current list will be replaced. Continue?");
        box->button(QMessageBox::Yes)->click();
    });
    WhenModal<QFileDialog>([path](QFileDialog* chooser) {
        chooser->selectFile(QString::fromStdString(path));
        QMetaObject::invokeMethod(chooser, "accept");
    });
    Child<QPushButton>(&dialog, "browseButton")->click();
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(1)->text(), QString::fromUtf8("Ελλάδα"));
    EXPECT_EQ(list->item(2)->text(), "HTML");
    // The path box shows the file the list was loaded from.
    EXPECT_EQ(Child<QLineEdit>(&dialog, "pathLineEdit")->text().toStdString(), path);
}

} // namespace
