// The Find Bookmarks dialog driven through its widgets.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QRadioButton>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <optional>

#include <qpdf/QPDF.hh>

#include "AppDataScope.h"
#include "BookmarkTestSupport.h"
#include "Radidezive/Engine/APIBookmark.h"
#include "Radidezive/Ui/BookmarkDialogs.h"
#include "Radidezive/Engine/BookmarkFind.h"
#include "Radidezive/Engine/BookmarkKeys.h"
#include "Radidezive/Ui/CFindBookmarksDlg.h"
#include "Radidezive/Ui/CGotoPageDlg.h"
#include "Services/UOrvindaleUtilsFolders.h"
#include "Libraries/Corvale/Utilities/TextHelpers.h"
#include "host/action_editors.h"
#include "host/action_handlers.h"
#include "host/outlines.h"
#include "host/view_alerts.h"
#include "host/view_documents.h"
#include "host/view_modal.h"
#include "DialogDriving.h"
#include "RecordedAlerts.h"
#include "TestPaths.h"

using namespace bmktest;

namespace {

using testsupport::Child;
using testsupport::WhenModal;

// Arms an answer to the delete confirmation. When the next QMessageBox goes modal, the handler
// checks its question and clicks `button`. Each test arms it before the OK click that opens the
// box, so the handler is in place by then.
void Answer(QMessageBox::StandardButton button)
{
    WhenModal<QMessageBox>([button](QMessageBox* box) {
        EXPECT_EQ(box->text(), "Do you wish to delete bookmarks?");
        box->button(button)->click();
    });
}

// Each test gets its own AppDataScope and ScratchFolder, since members are built before SetUp
// runs. TearDown closes every document and then requires that no dialog or message box is still
// modal.
class FindDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Runs after `scope` is built, so the folders are set up inside this test's AppDataScope.
        UOrvindaleUtils::SetupAppDataFolders();
        // AlertMessages and recordedAlerts accumulate, so clearing them here lets each test
        // compare only the alerts it raised.
        host::clearRecordedAlerts();
    }
    void TearDown() override
    {
        // Removes any presenter left by a test that called installActionEditors, before the
        // documents close.
        host::setActionEditorPresenter(nullptr);
        host::closeAllDocs();
        // Runs the deletions queued with deleteLater, so deferred widgets are gone before the
        // modal depth is checked.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A nonzero depth means a dialog was left open, for example when an armed WhenModal
        // handler never fired.
        EXPECT_EQ(host::modalDepth(), 0);
    }
    // Builds and opens a four-page document as the front document. Its outline shapes as "Annual
    // Report(Inside) Other report", with pages 0, 1, 2 and 3 in that order. Two titles hold
    // "report" in differing letter case.
    host::PDDoc OpenFront()
    {
        testsupport::PdfBuilder builder;
        builder.pages(4).bookmark("Annual Report", 0).bookmark("Inside", 1, 1).bookmark("Other", 2).bookmark("report", 3);
        builder.write(folder.file("doc.pdf"));
        return host::openDocFromFile(host::ASPathName(folder.file("doc.pdf")))->pdDoc();
    }
    // Writes a copy of `doc` under a new name, records that path in `last`, and returns the
    // outline shape read back from the file. Tests that need page numbers read `last` right after
    // this call.
    std::string Shape(const host::PDDoc& doc)
    {
        // Shared by every test in the process, so file names never repeat even within one test.
        static int saves = 0;
        const std::string path = folder.file("saved" + std::to_string(++saves) + ".pdf");
        last = path;
        host::saveDocumentAsNewFile(doc, host::ASPathName(path), host::saveflags::Full, host::SaveMode::WriteCopy);
        return outlinetest::Shape(outlinetest::ReadOutline(path));
    }
    testsupport::AppDataScope scope;
    testsupport::ScratchFolder folder;
    std::string last;
};

TEST_F(FindDialog, FirstUseKeepsEveryPropertyAndEachRowHasItsOwnBox)
{
    OpenFront();
    CFindBookmarksDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), "Find Bookmarks");
    // Delete is the mode a first-use dialog opens in.
    EXPECT_TRUE(Child<QRadioButton>(&dialog, "doDeleteRadioButton")->isChecked());
    const std::vector<std::pair<const char*, const char*>> rows = {{"dontChangeNameCheckBox", "Name unchanged"},
                                                                   {"dontChangeColorCheckBox", "Color unchanged"},
                                                                   {"dontChangeStyleCheckBox", "Style unchanged"},
                                                                   {"dontChangeActionCheckBox", "Action unchanged"}};
    for (const auto& [name, accessible] : rows) {
        QCheckBox* box = Child<QCheckBox>(&dialog, name);
        EXPECT_TRUE(box->isChecked()) << name << ": nothing the user did not set is changed";
        // In Delete mode the Unchanged boxes are checked and disabled. They become usable only
        // after Replace is chosen.
        EXPECT_FALSE(box->isEnabled()) << name;
        EXPECT_EQ(box->text(), "Unchanged") << name;
        EXPECT_EQ(box->accessibleName(), accessible);
    }
    QCheckBox* keepName = Child<QCheckBox>(&dialog, "dontChangeNameCheckBox");
    EXPECT_FALSE(Child<QLineEdit>(&dialog, "nameLineEdit")->isEnabled());
    EXPECT_EQ(Child<QComboBox>(&dialog, "styleComboBox")->currentText(), "Plain");
    EXPECT_EQ(Child<QComboBox>(&dialog, "actionComboBox")->currentText(), "None");
    QPushButton* ok = Child<QPushButton>(&dialog, "okButton");
    // OK stays disabled while the find text is empty. One character is enough to enable it.
    EXPECT_FALSE(ok->isEnabled()) << "nothing to find";
    Child<QLineEdit>(&dialog, "findWhatLineEdit")->setText("r");
    EXPECT_TRUE(ok->isEnabled());
    // click() emits clicked as a user's press would, which setChecked alone would not.
    Child<QRadioButton>(&dialog, "doReplaceRadioButton")->click();
    EXPECT_EQ(ok->text(), "Find/Replace");
    EXPECT_TRUE(keepName->isEnabled());
    // The whole-name box follows the name's Unchanged box: it is disabled while that box is
    // checked and enabled once it is cleared.
    EXPECT_FALSE(Child<QCheckBox>(&dialog, "doReplaceNameCheckBox")->isEnabled());
    keepName->setChecked(false);
    EXPECT_TRUE(Child<QLineEdit>(&dialog, "nameLineEdit")->isEnabled());
    EXPECT_TRUE(Child<QCheckBox>(&dialog, "doReplaceNameCheckBox")->isEnabled());

    // Settings stored by an earlier run load as they were stored.
    host::ASCab stored;
    // kPIReplaceName and kPIReplaceAction stored as false load as those rows' Unchanged boxes
    // cleared. The colour and style keys are absent, so their boxes stay checked.
    stored.putInteger(kPIState, kFindReplace);
    stored.putBoolean(kPIReplaceName, false);
    stored.putBoolean(kPIReplaceAction, false);
    dialog.SetUserData(&stored);
    EXPECT_FALSE(keepName->isChecked());
    EXPECT_TRUE(Child<QCheckBox>(&dialog, "dontChangeColorCheckBox")->isChecked());
    EXPECT_TRUE(Child<QCheckBox>(&dialog, "dontChangeStyleCheckBox")->isChecked());
    EXPECT_FALSE(Child<QCheckBox>(&dialog, "dontChangeActionCheckBox")->isChecked());
}

TEST_F(FindDialog, RenamingWithFirstDefaultsOnTheDblatexManualKeepsEveryDestinationAndSaysHowMany)
{
    std::filesystem::copy_file(testsupport::dblatexManual(), folder.file("manual.pdf"));
    const host::PDDoc doc = host::openDocFromFile(host::ASPathName(folder.file("manual.pdf")))->pdDoc();
    const std::vector<outlinetest::Item> before = outlinetest::ReadOutline(folder.file("manual.pdf"));
    // Precondition on the input file: 339 bookmarks, counted through every level.
    ASSERT_EQ(outlinetest::CountItems(before), 339);

    auto* dialog = new CFindBookmarksDlg;
    Child<QLineEdit>(dialog, "findWhatLineEdit")->setText("Package");
    Child<QRadioButton>(dialog, "doReplaceRadioButton")->click();
    Child<QCheckBox>(dialog, "dontChangeNameCheckBox")->setChecked(false);
    Child<QLineEdit>(dialog, "nameLineEdit")->setText("Bundle");
    // Unlike Delete, a replacement runs at once with no confirmation box.
    Child<QPushButton>(dialog, "okButton")->click();
    // The returned shape is not used; the call only saves the copy that `last` names.
    Shape(doc);
    const std::vector<outlinetest::Item> after = outlinetest::ReadOutline(last);

    // Every bookmark keeps its page; the renamed ones are those that held
    // the word, in any letter case.
    std::vector<std::pair<std::string, int>> flatBefore, flatAfter;
    // A std::function lets the lambda call itself. Both outlines are flattened depth first into
    // title/page pairs, so index i is the same bookmark before and after.
    std::function<void(const std::vector<outlinetest::Item>&, std::vector<std::pair<std::string, int>>&)> flatten =
        [&](const std::vector<outlinetest::Item>& items, std::vector<std::pair<std::string, int>>& out) {
            for (const outlinetest::Item& item : items) {
                out.emplace_back(item.title, item.page);
                flatten(item.kids, out);
            }
        };
    flatten(before, flatBefore);
    flatten(after, flatAfter);
    // An equal count means no bookmark was added or removed by the rename.
    ASSERT_EQ(flatAfter.size(), 339u);
    int renamed = 0;
    for (size_t i = 0; i < flatBefore.size(); ++i) {
        EXPECT_EQ(flatAfter[i].second, flatBefore[i].second) << flatBefore[i].first << " keeps its destination";
        EXPECT_GE(flatAfter[i].second, 0) << flatBefore[i].first;
        // The bool adds 0 or 1. A title that changed counts as renamed.
        renamed += flatAfter[i].first != flatBefore[i].first;
    }
    // Requires at least two renames. The expected alert is built from this same count.
    ASSERT_GT(renamed, 1);
    EXPECT_EQ(testsupport::AlertMessages(),
              std::vector<std::string>{std::to_string(renamed) + " bookmarks have been changed."});
}

TEST_F(FindDialog, DeleteAsksFirstAndSaysWhenNothingMatched)
{
    const host::PDDoc doc = OpenFront();
    auto* dialog = new CFindBookmarksDlg;
    Child<QLineEdit>(dialog, "findWhatLineEdit")->setText("report");
    // Answering No leaves the outline as it was, and the dialog can still be used afterwards.
    Answer(QMessageBox::No);
    Child<QPushButton>(dialog, "okButton")->click();
    EXPECT_EQ(Shape(doc), "Annual Report(Inside) Other report");
    Answer(QMessageBox::Yes);
    Child<QPushButton>(dialog, "okButton")->click();
    // "Annual Report" and "report" match. "Inside" goes with its parent, leaving only "Other".
    EXPECT_EQ(Shape(doc), "Other") << "any letter case, anywhere in the title";

    dialog = new CFindBookmarksDlg;
    Child<QLineEdit>(dialog, "findWhatLineEdit")->setText("budget");
    Answer(QMessageBox::Yes);
    Child<QPushButton>(dialog, "okButton")->click();
    // Alerts from both dialogs accumulate. The count of 2 covers the two matched bookmarks and not
    // the child removed with them. The No answer raised no alert.
    EXPECT_EQ(testsupport::AlertMessages(),
              (std::vector<std::string>{"2 bookmarks have been deleted.",
                                        "No bookmarks matching the provided text could be found. Please try again."}));
    // Only the second dialog is deleted here.
    delete dialog;
}

TEST_F(FindDialog, ReplaceGivesTheTemplateNameAndColour)
{
    const host::PDDoc doc = OpenFront();
    auto* dialog = new CFindBookmarksDlg;
    Child<QLineEdit>(dialog, "findWhatLineEdit")->setText("report");
    Child<QRadioButton>(dialog, "doReplaceRadioButton")->click();
    Child<QCheckBox>(dialog, "dontChangeNameCheckBox")->setChecked(false);
    Child<QLineEdit>(dialog, "nameLineEdit")->setText("Summary");
    Child<QCheckBox>(dialog, "dontChangeColorCheckBox")->setChecked(false);
    // In the colour list, entry 4 gives red, as checked below.
    Child<QComboBox>(dialog, "colorComboBox")->setCurrentIndex(4);
    Child<QPushButton>(dialog, "okButton")->click();
    // Only the matched text is replaced, in any letter case: "Annual Report" becomes "Annual
    // Summary" and "report" becomes "Summary". "Other" is unchanged.
    EXPECT_EQ(Shape(doc), "Annual Summary(Inside) Other Summary");
    const std::vector<outlinetest::Item> items = outlinetest::ReadOutline(last);
    // This local `last` shadows the member. It is the last top-level bookmark, formerly "report".
    CAPIBookmark last(host::bookmarkLastChild(host::outlineRoot(doc)));
    EXPECT_EQ(last.Get_Color(), (BookmarkColor{255, 0, 0}));
    // Top-level index 2 is the former "report", which kept its page 3.
    EXPECT_EQ(items.at(2).page, 3) << "the action stays";
}

// The colour list of a reopened dialog shows the colour its replacement
// applies, and "(none)" applies no colour, not the one of an earlier run.
TEST_F(FindDialog, AReopenedDialogShowsTheColourItAppliesAndNoneAppliesNone)
{
    const host::PDDoc doc = OpenFront();
    // Answers nullopt when no bookmark with that title has a stored colour, and the last matching
    // bookmark's colour otherwise.
    const auto colourOf = [&doc](const std::string& title) {
        std::optional<BookmarkColor> colour;
        host::forEachBookmark(host::outlineRoot(doc), [&](const host::PDBookmark& item, int) {
            host::PDColorValue stored;
            if (host::bookmarkTitle(item) == title && host::bookmarkColor(item, stored))
                colour = CAPIBookmark(item).Get_Color();
            return true;
        });
        return colour;
    };
    // All runs share one app-data scope, so each new dialog opens with the colour list where the
    // previous run left it. The first run picks 4 and applies red. The second opens at 4 and, left
    // alone, applies red. The third picks 0, which applies no colour. The fourth opens at 0 and
    // applies none.
    const BookmarkColor red{255, 0, 0};
    const struct {
        const char* find;
        // Names stay unchanged in every run, so "Annual" still finds "Annual Report" here.
        const char* checked; // a bookmark the run changes
        int shown;  // the colour list's entry when the dialog opens
        int chosen; // -1: left as shown
        std::optional<BookmarkColor> applied;
    } runs[] = {
        {"report", "report", 0, 4, red},
        {"Other", "Other", 4, -1, red},
        {"Inside", "Inside", 4, 0, std::nullopt},
        {"Annual", "Annual Report", 0, -1, std::nullopt},
    };
    for (const auto& run : runs) {
        auto* dialog = new CFindBookmarksDlg;
        QComboBox* colours = Child<QComboBox>(dialog, "colorComboBox");
        EXPECT_EQ(colours->currentIndex(), run.shown) << run.find;
        Child<QLineEdit>(dialog, "findWhatLineEdit")->setText(run.find);
        Child<QRadioButton>(dialog, "doReplaceRadioButton")->click();
        Child<QCheckBox>(dialog, "dontChangeColorCheckBox")->setChecked(false);
        if (run.chosen >= 0)
            colours->setCurrentIndex(run.chosen);
        Child<QPushButton>(dialog, "okButton")->click();
        EXPECT_EQ(colourOf(run.checked), run.applied) << run.find;
    }
}

TEST_F(FindDialog, ReplaceGivesTheActionMadeInTheGoToPageDialog)
{
    const host::PDDoc doc = OpenFront();
    auto* dialog = new CFindBookmarksDlg;
    Child<QLineEdit>(dialog, "findWhatLineEdit")->setText("report");
    Child<QRadioButton>(dialog, "doReplaceRadioButton")->click();
    // Keeps titles, so only the action is replaced.
    Child<QCheckBox>(dialog, "dontChangeNameCheckBox")->setChecked(true);
    Child<QCheckBox>(dialog, "dontChangeActionCheckBox")->setChecked(false);
    auto* actions = Child<QComboBox>(dialog, "actionComboBox");
    // Armed before the action list is activated, since activating entry 1 opens this go-to-page
    // dialog. Spin value 2 is saved as page index 1.
    WhenModal<CGotoPageDlg>([](CGotoPageDlg* page) {
        Child<QSpinBox>(page, "pageNumberSpinBox")->setValue(2);
        Child<QComboBox>(page, "magnificationComboBox")->setCurrentIndex(4);
        Child<QPushButton>(page, "OkButton")->click();
    });
    // setCurrentIndex does not emit activated, which Qt sends only for a user's choice. The test
    // emits it so the dialog reacts as it would to one.
    actions->setCurrentIndex(1);
    emit actions->activated(1);
    Child<QPushButton>(dialog, "okButton")->click();
    EXPECT_EQ(Shape(doc), "Annual Report(Inside) Other report");
    const std::vector<outlinetest::Item> items = outlinetest::ReadOutline(last);
    // Both matches now go to page index 1, taken from spin value 2.
    EXPECT_EQ(items.at(0).page, 1);
    EXPECT_EQ(items.at(2).page, 1);
    EXPECT_EQ(items.at(1).page, 2) << "Other is untouched";
}

// The /A of each top-level bookmark of a saved file, unparsed, by title.
std::map<std::string, std::string> BookmarkActions(const std::string& path)
{
    // Walks the top-level /First→/Next chain. The loop ends when /Next is absent, because a
    // missing key is not a dictionary. Titles that repeat keep the last one's action.
    QPDF pdf;
    pdf.processFile(path.c_str());
    std::map<std::string, std::string> actions;
    for (QPDFObjectHandle item = pdf.getRoot().getKey("/Outlines").getKey("/First"); item.isDictionary();
         item = item.getKey("/Next"))
        actions[item.getKey("/Title").getUTF8Value()] = item.getKey("/A").unparseResolved();
    return actions;
}

// Answers the host's web link editor: the address shown goes to `shown`,
// then `address` and OK, or Cancel when `address` is empty.
void AnswerWebLinkEditor(QString* shown, const QString& address)
{
    // Records the editor's address before overwriting it. An empty `address` selects Cancel, which
    // leaves the field's new text unapplied.
    WhenModal<QDialog>([shown, address](QDialog* editor) {
        *shown = Child<QLineEdit>(editor, "uriLineEdit")->text();
        Child<QLineEdit>(editor, "uriLineEdit")->setText(address);
        Child<QDialogButtonBox>(editor, "buttonBox")
            ->button(address.isEmpty() ? QDialogButtonBox::Cancel : QDialogButtonBox::Ok)
            ->click();
    });
}

TEST_F(FindDialog, ReplaceGivesTheActionMadeInTheHostsEditor)
{
    host::installActionEditors();
    const host::PDDoc doc = OpenFront();
    // With the flag cleared, the check after the first edit shows that opening the editor did not
    // mark the document as changed.
    host::clearDocumentFlags(doc, host::docflags::NeedsSave);
    auto* dialog = new CFindBookmarksDlg;
    Child<QLineEdit>(dialog, "findWhatLineEdit")->setText("report");
    Child<QRadioButton>(dialog, "doReplaceRadioButton")->click();
    Child<QCheckBox>(dialog, "dontChangeNameCheckBox")->setChecked(true);
    Child<QCheckBox>(dialog, "dontChangeActionCheckBox")->setChecked(false);
    auto* actions = Child<QComboBox>(dialog, "actionComboBox");
    // Changes the selection and emits activated, as at the go-to-page test.
    auto choose = [actions](int index) {
        actions->setCurrentIndex(index);
        emit actions->activated(index);
    };
    QString shown;
    AnswerWebLinkEditor(&shown, "https://example.org/annual");
    choose(17);
    EXPECT_TRUE(shown.isEmpty()) << "a new web link starts empty";
    EXPECT_FALSE(host::documentFlags(doc) & host::docflags::NeedsSave) << "editing left the front document clean";
    // The same kind again opens on the template's address; Cancel keeps it.
    AnswerWebLinkEditor(&shown, "");
    choose(17);
    EXPECT_EQ(shown, "https://example.org/annual");
    // Another kind whose editor is cancelled does not replace it either.
    WhenModal<QDialog>([](QDialog* editor) {
        Child<QDialogButtonBox>(editor, "buttonBox")->button(QDialogButtonBox::Cancel)->click();
    });
    choose(13);

    // Applies the template's web link to every match of "report".
    Child<QPushButton>(dialog, "okButton")->click();
    const std::string path = folder.file("replaced.pdf");
    // Saved to a separate file so its raw /A entries can be read with qpdf.
    host::saveDocumentAsNewFile(doc, host::ASPathName(path), host::saveflags::Full, host::SaveMode::WriteCopy);
    const auto saved = BookmarkActions(path);
    for (const char* found : {"Annual Report", "report"})
        EXPECT_NE(saved.at(found).find("/URI (https://example.org/annual)"), std::string::npos)
            << found << ": " << saved.at(found);
    // The match test left "Other" without any /URI action.
    EXPECT_EQ(saved.at("Other").find("/URI"), std::string::npos) << "Other is untouched";
}

TEST_F(FindDialog, AKindTheHostEditsNeedsAFrontDocument)
{
    host::installActionEditors();
    // No document is opened, so there is no front document.
    CFindBookmarksDlg dialog;
    auto* actions = Child<QComboBox>(&dialog, "actionComboBox");
    actions->setCurrentIndex(13);
    emit actions->activated(13);
    // Choosing a kind the host edits, with no front document, raises exactly one alert and opens
    // no editor.
    ASSERT_EQ(host::recordedAlerts().size(), 1u);
    EXPECT_EQ(host::recordedAlerts()[0].request.message, "Please open a source file to work with actions.");
}

TEST_F(FindDialog, ForTheBatchCommandItOnlyFillsTheCabinet)
{
    const host::PDDoc doc = OpenFront();
    host::ASCab params;
    // Armed before RunFindBookmarksForCommand shows the dialog modally. The handler fills it and
    // presses OK.
    WhenModal<CFindBookmarksDlg>([](CFindBookmarksDlg* dialog) {
        Child<QLineEdit>(dialog, "findWhatLineEdit")->setText("Other");
        Child<QRadioButton>(dialog, "doReplaceRadioButton")->click();
        Child<QCheckBox>(dialog, "dontChangeNameCheckBox")->setChecked(false);
        // A non-ASCII name checks that the text survives the cabinet round trip.
        Child<QLineEdit>(dialog, "nameLineEdit")->setText("Ωμέγα");
        Child<QCheckBox>(dialog, "doReplaceNameCheckBox")->setChecked(true);
        Child<QPushButton>(dialog, "okButton")->click();
    });
    std::unique_ptr<host::ASCab> chosen = RunFindBookmarksForCommand(params);
    ASSERT_NE(chosen, nullptr);
    // The command only returns the chosen settings. The outline changes only when
    // FindReplaceAPIBookmark applies them.
    EXPECT_EQ(Shape(doc), "Annual Report(Inside) Other report") << "no document changes";
    EXPECT_EQ(std::string(PIStringFromASText(chosen->getText(kPIText))), "Other");
    EXPECT_EQ(chosen->getInteger(kPIState, -1), kFindReplace);
    EXPECT_TRUE(FindReplaceAPIBookmark(chosen.get(), doc));
    // Whole-name replacement turns "Other" into "Ωμέγα". The other titles don't match.
    EXPECT_EQ(Shape(doc), "Annual Report(Inside) Ωμέγα report");
}

} // namespace
