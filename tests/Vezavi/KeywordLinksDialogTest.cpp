// The Create Keyword Links dialog and its three action pickers, driven
// through their widgets offscreen: the cabinets they write, the keyword
// list, and the links Find Next, Create and Create All make in the front
// document, read back with qpdf and pdftotext.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>
#include <functional>

#include <filesystem>

#include "LinkFixture.h"
#include "PdfContent.h"
#include "TextBoxes.h"
#include "Services/Widgets/UOrvindaleUtilsPickers.h"
#include "Vezavi/Ui/Creation/CKeywordLinksDlg.h"
#include "Vezavi/Engine/Creation/CKeywordLinks.h"
#include "Vezavi/Engine/Creation/KeywordSearch.h"
#include "Vezavi/Engine/Creation/LinkCreationKeys.h"
#include "Vezavi/Ui/Shared/LinkActionPickers.h"
#include "Vezavi/Engine/Shared/LinkUtilities.h"
#include "Vezavi/Ui/ULCallbacks.h"

namespace linktest {
namespace {

// Finds a child widget by object name and type; when none matches, the expectation logs the name
// as a non-fatal failure and the null pointer is still returned to the caller.
template <class Widget>
Widget* Child(QWidget& dialog, const char* name)
{
    Widget* widget = dialog.findChild<Widget*>(name);
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// A keyword dialog whose action pickers are answered by the test: `answer`
// fills the picker's widgets and says whether to press OK.
class TestKeywordDlg : public CKeywordLinksDlg {
public:
    // The default refuses, so in a test that never sets answer every picker the dialog runs ends
    // as if cancelled.
    std::function<bool(CActionPickerBase&)> answer = [](CActionPickerBase&) { return false; };
    // Counts each call, accepted or not, so tests can show that loading a list entry or a modal OK
    // opened no picker.
    int pickersRun = 0;

protected:
    // Takes the place of running the picker modally: the test's answer fills the widgets, then
    // accept or reject is called directly and the matching QDialog code is returned, with no event
    // loop or user needed.
    int RunPicker(CActionPickerBase& picker) override
    {
        ++pickersRun;
        if (answer(picker)) {
            // Accepting before returning Accepted is what lets the dialog then hold the cabinet
            // the answer filled in, as the action tests below read it back.
            picker.accept();
            return QDialog::Accepted;
        }
        picker.reject();
        return QDialog::Rejected;
    }
};

class KeywordLinksDialogTest : public LinkFixture {
protected:
    void SetUp() override
    {
        LinkFixture::SetUp();
        // The remembered settings live in this static, and Save writes to it; a new dialog starts
        // from it. Resetting it here keeps one test's Save from seeding a later test's dialog.
        CKeywordLinks::smASCab.reset();
    }

    // Builds a PDF with one page for each inner vector and one text line for each string, then
    // opens it. For example, {{"one"}, {"two"}} gives two pages.
    host::AVDoc* openPages(const std::vector<std::vector<std::string>>& pages)
    {
        testsupport::PdfBuilder builder;
        for (const auto& lines : pages) {
            builder.pages(1);
            for (const std::string& line : lines)
                builder.text(line);
        }
        // The single named destination "intro" on page index 0 is the one entry the go-to-page
        // picker's destination list is expected to show.
        builder.namedDestination("intro", 0);
        // The file name is fixed, so each test calls this at most once.
        const std::string path = folder.file("keywords.pdf");
        builder.write(path);
        return open(path);
    }

    // Gives the message of the most recent recorded alert, or an empty string when there is none,
    // so tests compare without checking the count first.
    static std::string LastAlert()
    {
        const std::vector<host::AlertRecord>& alerts = host::recordedAlerts();
        return alerts.empty() ? std::string() : alerts.back().request.message;
    }
};

// ---- The pickers ------------------------------------------------------------

TEST_F(KeywordLinksDialogTest, WebLinkPickerStoresTheAddressCutTo500AndCancelKeepsTheCallersCabinet)
{
    // A cabinet handed to the picker beforehand; after Cancel the picker must still point at it,
    // give nothing back, and have left it empty.
    host::ASCab callers;
    CGetActionUrlDlg picker;
    picker.mActionCab = &callers;
    EXPECT_EQ(picker.windowTitle(), "Edit URL");
    // Typed text is 600 characters long, so the accepted case below can show it cut to 500.
    Child<QComboBox>(picker, "enterUrlComboBox")->setEditText(QString(600, 'a'));
    Child<QPushButton>(picker, "cancelButton")->click();
    EXPECT_EQ(picker.mActionCab, &callers);
    EXPECT_EQ(picker.TakeActionCab(), nullptr);
    EXPECT_EQ(callers.count(), 0u);

    // A second picker with no handed cabinet; OK alone must produce one.
    CGetActionUrlDlg accepted;
    Child<QComboBox>(accepted, "enterUrlComboBox")->setEditText(QString(600, 'a'));
    Child<QPushButton>(accepted, "okButton")->click();
    std::unique_ptr<host::ASCab> chosen = accepted.TakeActionCab();
    ASSERT_NE(chosen, nullptr);
    // The 600 typed characters come back as the first 500.
    EXPECT_EQ(std::string(chosen->getString(kKWActionURLPath, "")), std::string(500, 'a'));
    EXPECT_FALSE(chosen->isKnown(kKWActionType)) << "the caller adds the action type";
}

TEST_F(KeywordLinksDialogTest, GoToPagePickerOffersTheDocumentsPagesAndDestinations)
{
    // With an empty PDDoc the picker still builds its widgets, with this label and spin box
    // maximum and an empty, disabled destination list.
    CGetActionGotoDlg noDocument(nullptr, host::PDDoc());
    EXPECT_EQ(Child<QLabel>(noDocument, "numberOfPagesLabel")->text(), "of 48");
    EXPECT_EQ(Child<QSpinBox>(noDocument, "pageNumberSpinBox")->maximum(), 999999999);
    EXPECT_EQ(Child<QComboBox>(noDocument, "destinationComboBox")->count(), 0);
    EXPECT_FALSE(Child<QComboBox>(noDocument, "destinationComboBox")->isEnabled());

    // Seven pages give a known count to check the label against.
    host::AVDoc* doc = openPages({{"one"}, {"two"}, {"three"}, {"four"}, {"five"}, {"six"}, {"seven"}});
    CGetActionGotoDlg picker(nullptr, doc->pdDoc());
    EXPECT_EQ(Child<QLabel>(picker, "numberOfPagesLabel")->text(), "of 7");
    // The spin box counts from 1 and the cabinet from 0: page 7 is stored as 6.
    Child<QSpinBox>(picker, "pageNumberSpinBox")->setValue(7);
    Child<QPushButton>(picker, "pushButton")->click();
    std::unique_ptr<host::ASCab> byPage = picker.TakeActionCab();
    ASSERT_NE(byPage, nullptr);
    EXPECT_EQ(byPage->getInteger(kKWActionPageNum, -1), 6);
    // The default of true means this only passes if the key is present and false; the destination
    // name key must be absent.
    EXPECT_FALSE(byPage->getBoolean(kKWNamedDest, true));
    EXPECT_FALSE(byPage->isKnown(kKWActionNamedDest));

    // A fresh picker: checking the destination radio button disables the page spin box and enables
    // the list, which holds only "intro".
    CGetActionGotoDlg named(nullptr, doc->pdDoc());
    Child<QRadioButton>(named, "destinationRadioButton")->setChecked(true);
    EXPECT_FALSE(Child<QSpinBox>(named, "pageNumberSpinBox")->isEnabled());
    QComboBox* list = Child<QComboBox>(named, "destinationComboBox");
    EXPECT_TRUE(list->isEnabled());
    ASSERT_EQ(list->count(), 1);
    Child<QPushButton>(named, "pushButton")->click();
    std::unique_ptr<host::ASCab> byName = named.TakeActionCab();
    // Here the default is false, so the key must be present and true.
    EXPECT_TRUE(byName->getBoolean(kKWNamedDest, false));
    EXPECT_EQ(std::string(byName->getString(kKWActionNamedDest, "")), "intro");
    EXPECT_FALSE(byName->isKnown(kKWActionPageNum));
}

TEST_F(KeywordLinksDialogTest, RemotePickerAllowsOkOnlyWhileTheChosenFileIsOpen)
{
    // OK starts disabled with "None" as the file label; only a file that opens as a PDF enables
    // it.
    CGetActionGotoRDlg picker;
    QPushButton* ok = Child<QPushButton>(picker, "pushButton");
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_EQ(Child<QLabel>(picker, "fileNameLabel")->text(), "None");

    // A plain-text file that cannot be opened as a PDF: the label still shows its path, but OK
    // stays disabled.
    const std::string broken = folder.file("not-a.pdf");
    {
        // Written and closed inside its own block so the file is complete before ChooseFile reads
        // it.
        std::FILE* f = std::fopen(broken.c_str(), "wb");
        std::fputs("plain text, no PDF", f);
        std::fclose(f);
    }
    picker.ChooseFile(QString::fromStdString(broken));
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_EQ(Child<QLabel>(picker, "fileNameLabel")->text(), QString::fromStdString(broken));

    // A real PDF from the test data. Its page count is read through mRemoteDoc rather than written
    // into the test, and it must offer at least one named destination.
    const std::string manual = testsupport::sourceDir() + "/tests/SM/SplitNavigation/data/manual.pdf";
    picker.ChooseFile(QString::fromStdString(manual));
    ASSERT_TRUE(ok->isEnabled());
    const int pages = host::pageCount(picker.mRemoteDoc);
    EXPECT_EQ(Child<QLabel>(picker, "numberOfPagesLabel")->text(), QString("of %1").arg(pages));
    EXPECT_GT(Child<QComboBox>(picker, "destinationComboBox")->count(), 0) << "the manual's named destinations";
    // Page 2 is stored as index 1, together with the chosen file's path under kKWDocPathName.
    Child<QSpinBox>(picker, "pageNumberSpinBox")->setValue(2);
    ok->click();
    std::unique_ptr<host::ASCab> chosen = picker.TakeActionCab();
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(std::string(chosen->getString(kKWDocPathName, "")), manual);
    EXPECT_EQ(chosen->getInteger(kKWActionPageNum, -1), 1);
}

// ---- The keyword dialog's settings ---------------------------------------------

TEST_F(KeywordLinksDialogTest, OpensAtItsStartingStateAndEnablesWhatTheChoicesNeed)
{
    TestKeywordDlg dialog;
    // The check mark is asked for twice, showing that asking does not change it while the dialog
    // exists.
    EXPECT_TRUE(ULCallbacks::LKeywordLinkMarked(nullptr));
    EXPECT_TRUE(ULCallbacks::LKeywordLinkMarked(nullptr));
    // The starting state: No Action, no cabinet, no picker run, the action buttons disabled and
    // font colour "(none)".
    EXPECT_EQ(Child<QComboBox>(dialog, "actionTypeComboBox")->currentText(), "No Action");
    EXPECT_EQ(Child<QLabel>(dialog, "destinationLabel")->text(), "Not specified");
    EXPECT_EQ(dialog.mASCab, nullptr);
    EXPECT_EQ(dialog.pickersRun, 0);
    QPushButton* findNext = Child<QPushButton>(dialog, "findNextButton");
    EXPECT_FALSE(findNext->isEnabled());
    EXPECT_FALSE(Child<QPushButton>(dialog, "createAllButton")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>(dialog, "createButton")->isEnabled());
    // With link type index 0, which the Save test calls invisible, the style and line colour boxes
    // stay disabled.
    EXPECT_FALSE(Child<QComboBox>(dialog, "styleComboBox")->isEnabled());
    EXPECT_FALSE(Child<QComboBox>(dialog, "lineColorComboBox")->isEnabled());
    EXPECT_EQ(Child<QComboBox>(dialog, "fontColorComboBox")->currentText(), "(none)");

    // Text in the Find field is enough to enable Find Next; Create waits for a hit to be shown.
    Child<QLineEdit>(dialog, "findLineEdit")->setText("word");
    EXPECT_TRUE(findNext->isEnabled());
    // Link type index 1 enables the style and thickness boxes.
    Child<QComboBox>(dialog, "linkTypeComboBox")->setCurrentIndex(1);
    EXPECT_TRUE(Child<QComboBox>(dialog, "styleComboBox")->isEnabled());
    EXPECT_TRUE(Child<QComboBox>(dialog, "thicknessComboBox")->isEnabled());
    // Magnification index 1 enables the spin box whose value Save stores under kPILPLinkZoom.
    Child<QComboBox>(dialog, "magnificationComboBox")->setCurrentIndex(1);
    EXPECT_TRUE(Child<QSpinBox>(dialog, "magnificationSpinBox")->isEnabled());

    // Rejecting the dialog is what clears the menu's check mark.
    dialog.reject();
    EXPECT_FALSE(ULCallbacks::LKeywordLinkMarked(nullptr)) << "closing clears the menu's check mark";
}

TEST_F(KeywordLinksDialogTest, SaveWritesTheFormAndRemembersIt)
{
    TestKeywordDlg dialog;
    // 300 characters are typed; Save keeps the first 255.
    Child<QLineEdit>(dialog, "findLineEdit")->setText(QString(300, 'k'));
    Child<QCheckBox>(dialog, "exactCheckBox")->setChecked(true);
    Child<QComboBox>(dialog, "magnificationComboBox")->setCurrentIndex(1);
    Child<QSpinBox>(dialog, "magnificationSpinBox")->setValue(150);
    QComboBox* font = Child<QComboBox>(dialog, "fontColorComboBox");
    // Item 11 of the font colour box is given a known colour under UserRole, so the stored value
    // can be predicted.
    font->setItemData(11, QColor(0x12, 0x34, 0x56), Qt::UserRole);
    {
        // The blocker stops the index change from emitting signals, so no slot on the box runs
        // (the colour dialog among them); the item data set above is what Save reads.
        const QSignalBlocker noColourDialog(font);
        font->setCurrentIndex(11);
    }
    // Save builds mASCab from the widgets as they stand.
    dialog.Save();
    const host::ASCab& cab = *dialog.mASCab;
    EXPECT_EQ(std::string(cab.getString(kPILStrFind, "")), std::string(255, 'k'));
    EXPECT_TRUE(cab.getBoolean(kPILMatchAll, false));
    // Link type 0 is stored as style type 0, with neither a width nor a line colour key.
    EXPECT_EQ(cab.getInteger(kPILStyleType, -1), 0);
    EXPECT_FALSE(cab.isKnown(kPILStyleWidth)) << "invisible links store no style";
    EXPECT_FALSE(cab.isKnown(kLineColorC));
    EXPECT_EQ(cab.getInteger(kPILLinkZoomType, -1), 1);
    EXPECT_EQ(cab.getInteger(kPILPLinkZoom, -1), 150);
    // Worked from QColor(0x12, 0x34, 0x56): red 0x12 is the lowest byte, green 0x34 the middle and
    // blue 0x56 the third, giving 0x563412.
    EXPECT_EQ(cab.getInteger(kFontColorC, -1), 0x563412) << "red in the lowest byte";

    // A second Save after switching to a visible link: thickness index 2 is stored as width 2,
    // line colour index 3 as GetColorPickerColor(3), and font index 0, "(none)", removes the key.
    Child<QComboBox>(dialog, "linkTypeComboBox")->setCurrentIndex(1);
    Child<QComboBox>(dialog, "thicknessComboBox")->setCurrentIndex(2);
    Child<QComboBox>(dialog, "lineColorComboBox")->setCurrentIndex(3);
    font->setCurrentIndex(0);
    dialog.Save();
    EXPECT_EQ(dialog.mASCab->getInteger(kPILStyleWidth, -1), 2);
    EXPECT_EQ(dialog.mASCab->getInteger(kLineColorC, -1), UOrvindaleUtils::GetColorPickerColor(3));
    EXPECT_FALSE(dialog.mASCab->isKnown(kFontColorC)) << "(none) removes the colour";

    // The static copy and a dialog built afterwards both carry the last saved form.
    ASSERT_NE(CKeywordLinks::smASCab, nullptr);
    EXPECT_EQ(CKeywordLinks::smASCab->getInteger(kPILStyleWidth, -1), 2);
    TestKeywordDlg next;
    ASSERT_NE(next.mASCab, nullptr) << "a new dialog starts from the remembered settings";
    EXPECT_EQ(next.mASCab->getInteger(kPILPLinkZoom, -1), 150);
}

TEST_F(KeywordLinksDialogTest, ActionChoiceTakesThePickersCabinetAndCancelChangesNothing)
{
    TestKeywordDlg dialog;
    // The combo's indices match the action constants, so the tests set them directly.
    QComboBox* action = Child<QComboBox>(dialog, "actionTypeComboBox");
    QLabel* destination = Child<QLabel>(dialog, "destinationLabel");
    // Choosing Open Web Link runs the picker at once; its answer types an address and presses OK,
    // so the dialog's cabinet gets the action type and the label names the address.
    dialog.answer = [](CActionPickerBase& picker) {
        Child<QComboBox>(picker, "enterUrlComboBox")->setEditText("https://example.org/a");
        return true;
    };
    action->setCurrentIndex(kOpenWebLink);
    ASSERT_NE(dialog.mASCab, nullptr);
    EXPECT_EQ(dialog.mASCab->getInteger(kKWActionType, -9), kOpenWebLink);
    EXPECT_EQ(destination->text(), "Open URL 'https://example.org/a'");

    // A cancelled go-to-page picker leaves the cabinet's web link untouched, but the label falls
    // back to "Not specified".
    dialog.answer = [](CActionPickerBase& picker) {
        Child<QSpinBox>(picker, "pageNumberSpinBox")->setValue(3);
        return false;
    };
    action->setCurrentIndex(kGoToPage);
    EXPECT_EQ(dialog.mASCab->getInteger(kKWActionType, -9), kOpenWebLink) << "a cancelled picker changes nothing";
    EXPECT_EQ(destination->text(), "Not specified");

    dialog.answer = [](CActionPickerBase& picker) {
        Child<QSpinBox>(picker, "pageNumberSpinBox")->setValue(3);
        return true;
    };
    // Go to Next Instance needs no destination; the label just names the action.
    action->setCurrentIndex(kGoToNextInstance);
    EXPECT_EQ(destination->text(), "Go to Next Instance");
    // Page 3 in the spin box is stored as index 2, while the label shows it as entered.
    action->setCurrentIndex(kGoToPage);
    EXPECT_EQ(dialog.mASCab->getInteger(kKWActionPageNum, -1), 2);
    EXPECT_EQ(destination->text(), "Go to Page 3");

    // Choosing No Action drops the cabinet altogether; the next Save builds a fresh one that has
    // no action type.
    action->setCurrentIndex(kNoAction);
    EXPECT_EQ(dialog.mASCab, nullptr);
    dialog.Save();
    EXPECT_FALSE(dialog.mASCab->isKnown(kKWActionType)) << "after No Action a save holds no action";
}

TEST_F(KeywordLinksDialogTest, KeywordListKeepsOneCabinetPerEntryAndLoadsItBack)
{
    TestKeywordDlg dialog;
    QLineEdit* find = Child<QLineEdit>(dialog, "findLineEdit");
    QListWidget* list = Child<QListWidget>(dialog, "keywordListWidget");
    QComboBox* action = Child<QComboBox>(dialog, "actionTypeComboBox");
    // Every picker run in this test answers with the same address and OK.
    dialog.answer = [](CActionPickerBase& picker) {
        Child<QComboBox>(picker, "enterUrlComboBox")->setEditText("https://example.org");
        return true;
    };
    find->setText("alpha");
    action->setCurrentIndex(kOpenWebLink);
    Child<QComboBox>(dialog, "linkTypeComboBox")->setCurrentIndex(1);
    // Add stores the current form as the entry's cabinet and adds the keyword to the list. It then
    // clears the Find field and resets the action to No Action.
    Child<QPushButton>(dialog, "addButton")->click();
    EXPECT_TRUE(find->text().isEmpty());
    EXPECT_EQ(action->currentIndex(), kNoAction) << "the next keyword starts without an action";
    find->setText("beta");
    Child<QComboBox>(dialog, "linkTypeComboBox")->setCurrentIndex(0);
    Child<QPushButton>(dialog, "addButton")->click();
    ASSERT_EQ(list->count(), 2);
    ASSERT_EQ(dialog.mCabList.size(), 2u);
    // The list widget, mCabList and mOffsetList run in parallel, with one element per entry; a new
    // entry's offset is -1.
    EXPECT_EQ(dialog.mOffsetList, (std::vector<long>{-1, -1}));
    EXPECT_TRUE(Child<QPushButton>(dialog, "removeAllButton")->isEnabled());

    const int pickersBefore = dialog.pickersRun;
    // setCurrentRow alone does not emit itemClicked, so the test emits it by hand to load the
    // entry as a click would.
    list->setCurrentRow(0);
    emit list->itemClicked(list->item(0));
    // Loading restores the action choice and its label from the stored cabinet without running the
    // picker again.
    EXPECT_EQ(dialog.pickersRun, pickersBefore) << "loading an entry opens no picker";
    EXPECT_EQ(find->text(), "alpha");
    EXPECT_EQ(action->currentIndex(), kOpenWebLink);
    EXPECT_EQ(Child<QComboBox>(dialog, "linkTypeComboBox")->currentIndex(), 1);
    EXPECT_EQ(Child<QLabel>(dialog, "destinationLabel")->text(), "Open URL 'https://example.org'");
    EXPECT_TRUE(Child<QPushButton>(dialog, "replaceButton")->isEnabled());

    // Replace writes the new keyword into entry 0's text and cabinet while keeping its action
    // keys.
    find->setText("gamma");
    Child<QPushButton>(dialog, "replaceButton")->click();
    EXPECT_EQ(list->item(0)->text(), "gamma");
    EXPECT_EQ(std::string(dialog.mCabList[0]->getString(kPILStrFind, "")), "gamma");
    EXPECT_EQ(dialog.mCabList[0]->getInteger(kKWActionType, -9), kOpenWebLink) << "the action keys stay";

    list->setCurrentRow(1);
    emit list->itemClicked(list->item(1));
    EXPECT_EQ(action->currentIndex(), kNoAction);
    // Remove deletes the current row, beta, from all three parallel lists.
    Child<QPushButton>(dialog, "removeButton")->click();
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(dialog.mCabList.size(), 1u);
    EXPECT_EQ(dialog.mOffsetList.size(), 1u);
    // Remove All empties the lists and then disables itself.
    Child<QPushButton>(dialog, "removeAllButton")->click();
    EXPECT_EQ(list->count(), 0);
    EXPECT_TRUE(dialog.mCabList.empty());
    EXPECT_FALSE(Child<QPushButton>(dialog, "removeAllButton")->isEnabled());
}

// ---- Searching and linking -------------------------------------------------------

TEST_F(KeywordLinksDialogTest, FindNextShowsEachHitInTurnAndCreateLinksTheOneShown)
{
    // "apple" appears only on page indexes 1 and 3, so indexes 0 and 2 must end with no links.
    host::AVDoc* doc = openPages({{"nothing here"}, {"an apple a day"}, {"no fruit"}, {"apple pie"}});
    // Created on the heap and shown, like the modeless dialog the menu item opens; the test closes
    // it with reject at the end.
    auto* dialog = new TestKeywordDlg;
    dialog->show();
    Child<QLineEdit>(*dialog, "findLineEdit")->setText("apple");
    QPushButton* findNext = Child<QPushButton>(*dialog, "findNextButton");
    // The first hit is on index 1; mLastPage and the view's page agree, and the dialog stays
    // visible.
    findNext->click();
    EXPECT_EQ(dialog->mLastPage, 1);
    EXPECT_EQ(doc->pageView()->pageNumber(), 1) << "the view goes to the hit";
    EXPECT_TRUE(dialog->isVisible());
    QPushButton* create = Child<QPushButton>(*dialog, "createButton");
    ASSERT_TRUE(create->isEnabled());
    // Create links the hit now shown; the next Find Next moves on to index 3.
    create->click();
    findNext->click();
    EXPECT_EQ(dialog->mLastPage, 3);
    EXPECT_EQ(doc->pageView()->pageNumber(), 3);
    create->click();
    const size_t alertsBefore = host::recordedAlerts().size();
    // A third Find Next wraps back to the first hit with no alert, unlike a search with no hit at
    // all.
    findNext->click();
    EXPECT_EQ(dialog->mLastPage, 1) << "the search wraps to the first hit";
    EXPECT_EQ(host::recordedAlerts().size(), alertsBefore);

    // The saved file is read back as links per page index and as word boxes per page.
    const std::string path = save(doc, "found.pdf");
    const std::vector<std::vector<ReadLink>> links = readLinks(path);
    const std::vector<std::vector<TextWord>> words = textBoxes(path);
    // Pages 1 and 3 must hold exactly one link each, lying over an "apple" word; the message
    // prints the page as counted from 1.
    for (int page : {1, 3}) {
        ASSERT_EQ(links[page].size(), 1u) << page;
        bool over = false;
        for (const TextWord& w : words[page])
            over = over || (w.text == "apple" && linkOverWord(links[page][0].rect, w));
        EXPECT_TRUE(over) << "the link lies over the word on page " << page + 1;
    }
    EXPECT_TRUE(links[0].empty());
    EXPECT_TRUE(links[2].empty());
    dialog->reject();
}

// Neither page contains "absent", so the first search ends at once.
TEST_F(KeywordLinksDialogTest, FindNextWithoutAHitSaysSoAndStartsAgain)
{
    openPages({{"one"}, {"two"}});
    TestKeywordDlg dialog;
    dialog.show();
    Child<QLineEdit>(dialog, "findLineEdit")->setText("absent");
    Child<QPushButton>(dialog, "findNextButton")->click();
    // A search with no hit alerts, resets mLastOffset to -1 and leaves Create disabled.
    EXPECT_EQ(LastAlert(), "Keyword search finished. No more matching results could be found.");
    EXPECT_EQ(dialog.mLastOffset, -1);
    EXPECT_FALSE(Child<QPushButton>(dialog, "createButton")->isEnabled());
    dialog.reject();
}

TEST_F(KeywordLinksDialogTest, CreateAllLinksEveryOccurrenceOfTheFieldOrOfTheList)
{
    // In field mode "red" matches twice on page 0 and once on page 2, giving 3 links.
    host::AVDoc* doc = openPages({{"red green red"}, {"green"}, {"red and blue"}});
    TestKeywordDlg dialog;
    dialog.show();
    Child<QLineEdit>(dialog, "findLineEdit")->setText("red");
    Child<QPushButton>(dialog, "createAllButton")->click();
    EXPECT_EQ(LastAlert(), "3 keyword links were successfully created.");
    // The dialog is enabled again once Create All has finished.
    EXPECT_TRUE(dialog.isEnabled());

    // List mode: the Find field plays no part.
    Child<QLineEdit>(dialog, "findLineEdit")->setText("green");
    // Add clears the Find field, so "red" is typed again to show that list mode ignores it.
    Child<QPushButton>(dialog, "addButton")->click();
    Child<QLineEdit>(dialog, "findLineEdit")->setText("blue");
    Child<QPushButton>(dialog, "addButton")->click();
    Child<QLineEdit>(dialog, "findLineEdit")->setText("red");
    // From the list, "green" matches once on page 0 and once on page 1, and "blue" once on page 2,
    // giving 3. Counting the earlier run, the pages hold 3, 1 and 2 links.
    Child<QPushButton>(dialog, "createAllButton")->click();
    EXPECT_EQ(LastAlert(), "3 keyword links were successfully created.");

    const std::string path = save(doc, "all.pdf");
    const std::vector<std::vector<ReadLink>> links = readLinks(path);
    const std::vector<std::vector<TextWord>> words = textBoxes(path);
    ASSERT_EQ(links.size(), 3u);
    EXPECT_EQ(links[0].size(), 3u);
    EXPECT_EQ(links[1].size(), 1u);
    EXPECT_EQ(links[2].size(), 2u);
    // Every link made must lie over some word on its page.
    for (size_t p = 0; p < links.size(); ++p)
        for (const ReadLink& link : links[p]) {
            bool over = false;
            for (const TextWord& w : words[p])
                over = over || linkOverWord(link.rect, w);
            EXPECT_TRUE(over) << "page " << p + 1;
        }
}

// The same settings through the dialog's Create All and through the batch
// command make the same document: links, actions and recoloured text.
TEST_F(KeywordLinksDialogTest, CreateAllAndTheBatchCommandMakeTheSameDocument)
{
    const std::string manual = testsupport::sourceDir() + "/tests/SM/SplitNavigation/data/manual.pdf";
    // Each case sets the keyword, exact matching, link type index, font colour index and action
    // index.
    const struct {
        const char* what;
        const char* keyword;
        bool exact;
        int linkType, fontColour, action;
    } cases[] = {
        {"a word, next instance, recoloured", "press", true, 1, 4, kGoToNextInstance},
        {"a phrase in any case, no action", "The Rollers", false, 0, 0, kNoAction},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Each case works on a fresh copy of the manual, so the window run starts from an
        // untouched file; n numbers the file names.
        const std::string copy = folder.file("window" + std::to_string(++n) + ".pdf");
        std::filesystem::copy_file(manual, copy);
        host::AVDoc* doc = open(copy);
        TestKeywordDlg dialog;
        dialog.show();
        Child<QLineEdit>(dialog, "findLineEdit")->setText(c.keyword);
        Child<QCheckBox>(dialog, "exactCheckBox")->setChecked(c.exact);
        Child<QComboBox>(dialog, "linkTypeComboBox")->setCurrentIndex(c.linkType);
        Child<QComboBox>(dialog, "fontColorComboBox")->setCurrentIndex(c.fontColour);
        Child<QComboBox>(dialog, "actionTypeComboBox")->setCurrentIndex(c.action);
        // The batch command's parameters: the form as the dialog saves it.
        dialog.Save();
        // The saved cabinet is copied out before Create All, and the batch command is given that
        // copy.
        const std::unique_ptr<host::ASCab> params = dialog.mASCab->duplicate();
        Child<QPushButton>(dialog, "createAllButton")->click();
        EXPECT_NE(LastAlert().find("keyword links were successfully created."), std::string::npos) << c.what;
        // rfind with a start of 0 only looks for a prefix, so this fails only when the message
        // begins with "0 keyword links".
        EXPECT_NE(LastAlert().rfind("0 keyword links", 0), 0u) << c.what << ": links were made";
        dialog.reject();
        const std::string window = save(doc, "window-keywords" + std::to_string(n) + ".pdf");
        // The batch command works on the original manual and writes its own output file.
        const std::string batch = runLinkCommand("ZEMO_CreateKeywordLinksCmd", *params, manual,
                                                 "batch-keywords" + std::to_string(n) + ".pdf");
        // An empty first difference means the two files' content is equal.
        EXPECT_EQ(testsupport::firstDifference(testsupport::pdfContent(window), testsupport::pdfContent(batch)), "")
            << c.what;
        // All documents are closed so the next case opens its own copy with nothing left over.
        host::closeAllDocs();
    }
}

TEST_F(KeywordLinksDialogTest, ModalOkKeepsTheHandedParametersAndMakesNoLinks)
{
    host::AVDoc* doc = openPages({{"batch keyword"}});
    TestKeywordDlg dialog;
    // Parameters handed in the way a batch caller would: find text, style type 1, a web link
    // action and its address.
    auto params = std::make_unique<host::ASCab>();
    params->putString(kPILStrFind, "keyword");
    params->putInteger(kPILStyleType, 1);
    params->putInteger(kKWActionType, kOpenWebLink);
    params->putString(kKWActionURLPath, "https://example.org/k");
    dialog.mASCab = std::move(params);
    // Queued with no delay, so it runs once exec has started its event loop. In this modal use
    // Create and Create All are hidden and Find Next reads OK.
    QTimer::singleShot(0, &dialog, [&] {
        EXPECT_FALSE(Child<QPushButton>(dialog, "createButton")->isVisible());
        EXPECT_FALSE(Child<QPushButton>(dialog, "createAllButton")->isVisible());
        EXPECT_EQ(Child<QLineEdit>(dialog, "findLineEdit")->text(), "keyword");
        QPushButton* ok = Child<QPushButton>(dialog, "findNextButton");
        EXPECT_EQ(ok->text(), "OK");
        // A disabled OK (nothing shown to find) must not leave the test waiting.
        if (ok->isEnabled())
            ok->click();
        else
            dialog.reject();
    });
    dialog.setModal(true);
    // Only the OK click yields Accepted; if OK was disabled the lambda rejects, and this
    // expectation fails instead of the test waiting.
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    // Modal OK runs no picker, keeps the handed parameters as given, clears the mark and adds no
    // annotation to page 0.
    EXPECT_EQ(dialog.pickersRun, 0);
    ASSERT_NE(dialog.mASCab, nullptr);
    EXPECT_EQ(std::string(dialog.mASCab->getString(kPILStrFind, "")), "keyword");
    EXPECT_EQ(dialog.mASCab->getInteger(kPILStyleType, -1), 1);
    EXPECT_EQ(std::string(dialog.mASCab->getString(kKWActionURLPath, "")), "https://example.org/k");
    EXPECT_FALSE(ULCallbacks::LKeywordLinkMarked(nullptr));
    EXPECT_EQ(annotsOn(doc, 0).size(), 0u);
}

TEST_F(KeywordLinksDialogTest, TheMenuItemOpensOneModelessDialogAndMarksIt)
{
    openPages({{"menu"}});
    // With a document open the menu item is enabled.
    EXPECT_TRUE(ULCallbacks::LKeywordLinkEnabled(nullptr));
    ULCallbacks::LKeywordLinkExec(nullptr);
    CKeywordLinksDlg* shown = nullptr;
    // The dialog shown by the menu item is searched for among the visible top-level widgets.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<CKeywordLinksDlg*>(w); d && d->isVisible())
            shown = d;
    ASSERT_NE(shown, nullptr);
    // The menu item's dialog is modeless and sets the mark; its Cancel button clears it.
    EXPECT_FALSE(shown->isModal());
    EXPECT_TRUE(ULCallbacks::LKeywordLinkMarked(nullptr));
    Child<QPushButton>(*shown, "cancelButton")->click();
    EXPECT_FALSE(ULCallbacks::LKeywordLinkMarked(nullptr));
    // Runs any deferred deletions still queued, so they happen within this test.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
} // namespace linktest
