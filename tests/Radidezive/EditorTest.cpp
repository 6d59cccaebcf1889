// The "Add Bookmarks" tree editor through its widgets: adding and editing
// entries through the bookmark dialog, removing, moving entries, the tree
// kept through export and reload, applying it to the front document, and
// the editor as the options of "EditBookmarkCmd".
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTimer>
#include <QTreeView>
#include <filesystem>
#include <fstream>
#include <functional>

#include "AppDataScope.h"
#include "BookmarkTestSupport.h"
#include "Libraries/Corvale/Acrobat/CabinetFiles.h"
#include "Radidezive/Engine/BookmarkKeys.h"
#include "Radidezive/Engine/BookmarkTree.h"
#include "Radidezive/Ui/CAddBookmarksDlg.h"
#include "Radidezive/Ui/CBookmarkDlg.h"
#include "Radidezive/Engine/CBookmarkFromToc.h"
#include "Radidezive/Ui/CGotoPageDlg.h"
#include "Radidezive/Ui/CImportBookmarkDlg.h"
#include "Services/UOrvindaleUtilsFolders.h"
#include "host/actions.h"
#include "host/action_editors.h"
#include "host/action_handlers.h"
#include "host/cos.h"
#include "host/view_alerts.h"
#include "host/view_documents.h"
#include "host/view_modal.h"
#include "DialogDriving.h"

using namespace bmktest;
namespace fs = std::filesystem;

namespace {

using testsupport::Child;
using testsupport::Choose;
using testsupport::WhenModal;

// The sample PDF under the source tree; tests open or copy it, and its own outline is read as the
// expected tree.
std::string Manual() { return testsupport::sourceDir() + "/tests/SM/SplitNavigation/data/manual.pdf"; }

// Answers the "Go To Page" dialog with a page number.
std::function<void()> GoToPage(int page)
{
    // The returned function arms WhenModal only when it is called, that is inside the bookmark
    // dialog's callback, just before the action's editor opens.
    return [page] {
        WhenModal<CGotoPageDlg>([page](CGotoPageDlg* dialog) {
            // The spin box takes a page number counted from 1; GoToPage(3) is later stored as the
            // zero-based page index 2.
            Child<QSpinBox>(dialog, "pageNumberSpinBox")->setValue(page);
            Child<QPushButton>(dialog, "OkButton")->click();
        });
    };
}

// Fills the bookmark dialog: the name, bold, the action of the list's
// entry through its editor (`answer` answers that editor), then OK or
// Cancel.
void AnswerBookmark(const QString& title, int action, std::function<void()> answer, bool ok = true)
{
    // The lambda captures by value because it runs later, once the dialog is shown, after
    // AnswerBookmark has returned.
    WhenModal<CBookmarkDlg>([=](CBookmarkDlg* dialog) {
        Child<QLineEdit>(dialog, "nameLineEdit")->setText(title);
        // Style index 1 makes the entry bold, which the later font().bold() check relies on.
        Child<QComboBox>(dialog, "styleComboBox")->setCurrentIndex(1);
        // answer runs before Choose so that its WhenModal is already armed when choosing the
        // action opens that action's editor.
        answer();
        Choose(Child<QComboBox>(dialog, "actionComboBox"), action);
        Child<QPushButton>(dialog, ok ? "okButton" : "cancelButton")->click();
    });
}

// The entries as "A(B,C) D": siblings at the top separated by spaces,
// children by commas.
std::string ModelShape(QStandardItem* parent, const char* separator = " ")
{
    // Recursion gives nested levels comma separators: a root holding Intro with children Web and
    // Script gives "Intro(Web,Script)".
    std::string shape;
    for (int row = 0; row < parent->rowCount(); ++row) {
        QStandardItem* item = parent->child(row);
        if (row)
            shape += separator;
        shape += item->text().toStdString();
        // Only items with children get parentheses; an empty-titled filler with one child shows as
        // "()" around it, as in "One((Too deep))".
        if (item->hasChildren())
            shape += "(" + ModelShape(item, ",") + ")";
    }
    return shape;
}

class TreeEditor : public ::testing::Test {
protected:
    void SetUp() override
    {
        host::clearRecordedAlerts();
        host::clearQueuedAlertAnswers();
        // Installs the host's action editors so choosing an action in the bookmark dialog opens
        // one; TearDown clears the presenter again.
        host::installActionEditors();
    }
    void TearDown() override
    {
        host::setActionEditorPresenter(nullptr);
        host::closeAllDocs();
        host::clearQueuedAlertAnswers();
        EXPECT_EQ(host::modalDepth(), 0);
    }
    // Replaces the view's selection with exactly the given items; clearing first keeps an earlier
    // selection from adding to them.
    void Select(CAddBookmarksDlg& dialog, std::initializer_list<QStandardItem*> items)
    {
        auto* view = Child<QTreeView>(&dialog, "bmkTreeView");
        view->selectionModel()->clearSelection();
        for (QStandardItem* item : items)
            view->selectionModel()->select(item->index(), QItemSelectionModel::Select);
    }
    testsupport::AppDataScope appData;
    testsupport::ScratchFolder folder;
};

TEST_F(TreeEditor, AddEditAndRemoveKeepTheViewAndTheScratchOutlineAlike)
{
    // The host's editors work in a document shown in a window: the front
    // one, which has more pages than the scratch document.
    testsupport::PdfBuilder().pages(5).write(folder.file("front.pdf"));
    ASSERT_NE(host::openDocFromFile(host::ASPathName(folder.file("front.pdf"))), nullptr);
    // The editor is built without a parent or a preset tree, so it starts empty.
    CAddBookmarksDlg dialog(nullptr, {}, false, nullptr);
    QStandardItemModel* model = dialog.Model();
    auto* edit = Child<QPushButton>(&dialog, "editButton");
    auto* remove = Child<QPushButton>(&dialog, "removeButton");
    // OK and Export stay off while the tree has no entries.
    EXPECT_FALSE(Child<QPushButton>(&dialog, "okButton")->isEnabled());
    EXPECT_FALSE(Child<QPushButton>(&dialog, "exportButton")->isEnabled());

    // Each AnswerBookmark arms its handler before the Add click that opens the bookmark dialog.
    AnswerBookmark("Intro", CBookmarkDlg::kActionGoToView, GoToPage(3));
    Child<QPushButton>(&dialog, "addButton")->click();
    AnswerBookmark("Web", CBookmarkDlg::kActionWebLink, [] {
        AnswerHostEditor([](QDialog* web) { Child<QLineEdit>(web, "uriLineEdit")->setText("https://example.org/"); });
    });
    Child<QPushButton>(&dialog, "addButton")->click();
    // Cancel leaves nothing behind.
    AnswerBookmark("Dropped", CBookmarkDlg::kActionGoToView, GoToPage(1), false);
    Child<QPushButton>(&dialog, "addButton")->click();
    ASSERT_EQ(ModelShape(model->invisibleRootItem()), "Intro Web");
    EXPECT_TRUE(Child<QPushButton>(&dialog, "okButton")->isEnabled());

    // A child made by moving an entry (as a drag does), then an entry added
    // with that child selected becomes its sibling.
    QList<QStandardItem*> moved = model->takeRow(1);
    model->item(0)->appendRow(moved);
    // With Intro's child selected, Add puts the new entry after it under the same parent, giving
    // "Intro(Web,Script)".
    Select(dialog, {model->item(0)->child(0)});
    EXPECT_TRUE(edit->isEnabled());
    AnswerBookmark("Script", CBookmarkDlg::kActionJavaScript, [] {
        AnswerHostEditor([](QDialog* script) {
            Child<QPlainTextEdit>(script, "scriptTextEdit")->setPlainText("app.alert('never run');");
        });
    });
    Child<QPushButton>(&dialog, "addButton")->click();
    EXPECT_EQ(ModelShape(model->invisibleRootItem()), "Intro(Web,Script)");

    // Two selected: Edit off, Remove on; Edit renames through the dialog.
    Select(dialog, {model->item(0)->child(0), model->item(0)->child(1)});
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_TRUE(remove->isEnabled());
    Select(dialog, {model->item(0)});
    // Armed before edit->click, which opens the bookmark dialog on the selected entry's working
    // copy.
    WhenModal<CBookmarkDlg>([](CBookmarkDlg* bookmark) {
        EXPECT_EQ(Child<QLineEdit>(bookmark, "nameLineEdit")->text(), "Intro");
        EXPECT_EQ(bookmark->windowTitle(), "Edit bookmark");
        // The working copy carries the destination: the Go To Page dialog
        // opens on page 3.
        WhenModal<CGotoPageDlg>([](CGotoPageDlg* page) {
            EXPECT_EQ(Child<QSpinBox>(page, "pageNumberSpinBox")->value(), 3);
            Child<QPushButton>(page, "cancelButton")->click();
        });
        Child<QPushButton>(bookmark, "editActionButton")->click();
        Child<QLineEdit>(bookmark, "nameLineEdit")->setText("Opening");
        Child<QPushButton>(bookmark, "okButton")->click();
    });
    edit->click();
    EXPECT_EQ(ModelShape(model->invisibleRootItem()), "Opening(Web,Script)");
    EXPECT_TRUE(model->item(0)->font().bold());

    host::ASCab cabinet;
    // kPITreeCount counts every entry at every depth: Opening, Web and Script make 3.
    dialog.GetUserData(&cabinet);
    EXPECT_EQ(cabinet.getInteger(kPITreeCount, 0), 3);
    const std::string saved = folder.file("tree.pdf");
    // The scratch document holds the outline that mirrors the view; it is saved here so qpdf can
    // read it back.
    ASSERT_TRUE(outlinetest::SaveAndCheck(dialog.ScratchDoc(), saved));
    const std::vector<outlinetest::Item> outline = outlinetest::ReadOutline(saved);
    EXPECT_EQ(outlinetest::Shape(outline), "Opening(Web,Script)");
    QPDF pdf;
    pdf.processFile(saved.c_str());
    QPDFObjectHandle first = pdf.getRoot().getKey("/Outlines").getKey("/First");
    QPDFObjectHandle dest = first.getKey("/A").getKey("/D");
    // Page 3 chosen in the dialog is stored as the integer 2, a zero-based page index, as the
    // first item of the destination array.
    EXPECT_TRUE(dest.getArrayItem(0).isInteger() && dest.getArrayItem(0).getIntValue() == 2) << "a page number";
    // The top entry's /First and /Last are its two children, Web and Script, in the order of the
    // view.
    EXPECT_EQ(first.getKey("/First").getKey("/A").getKey("/URI").getStringValue(), "https://example.org/");
    EXPECT_EQ(first.getKey("/Last").getKey("/A").getKey("/JS").getUTF8Value(), "app.alert('never run');");

    // Removing a parent with one of its children asks once and removes both.
    Select(dialog, {model->item(0), model->item(0)->child(1)});
    host::queueAlertAnswer(1);
    remove->click();
    ASSERT_EQ(host::recordedAlerts().size(), 1u);
    EXPECT_EQ(host::recordedAlerts()[0].request.message, "Do you wish to delete selected bookmarks?");
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_FALSE(host::bookmarkHasChildren(host::outlineRoot(dialog.ScratchDoc())));
    // reject closes the editor without applying its tree.
    dialog.reject();
}

TEST_F(TreeEditor, TheTreeSurvivesExportReloadAndApplyUnchanged)
{
    fs::copy_file(Manual(), folder.file("source.pdf"));
    const std::vector<outlinetest::Item> manual = outlinetest::ReadOutline(Manual());
    host::ASCab stored;
    {
        CAddBookmarksDlg editor(nullptr, {}, false, nullptr);
        QString error;
        // Importing a PDF file reads its outline into the model; on failure error holds the
        // reason, printed by the assertion.
        ASSERT_TRUE(editor.ImportFrom(kImportFile, QString::fromStdString(folder.file("source.pdf")), {}, &error))
            << error.toStdString();
        // Move the last chapter to the front.
        QStandardItemModel* model = editor.Model();
        // The last top-level row goes to the front: chapters [A, B, C] become [C, A, B].
        model->insertRow(0, model->takeRow(model->rowCount() - 1));
        Child<QCheckBox>(&editor, "collapseBmkCheckBox")->setChecked(true);
        Child<QComboBox>(&editor, "insertionComboBox")->setCurrentIndex(kTreeBefore);
        // The tree and both options go into stored; the editor is destroyed at the end of the
        // block, so the reload below depends on the saved file alone.
        editor.GetUserData(&stored);
        editor.reject();
    }
    TFileSpecifier file(folder.file("tree.ina").c_str());
    ASSERT_TRUE(SaveAsCabToFile(&stored, file));

    CAddBookmarksDlg reloaded(nullptr, {}, false, nullptr);
    // Loading the saved file restores the tree together with the collapse box and the insertion
    // choice.
    ASSERT_TRUE(reloaded.LoadTreeFromIni(QString::fromStdString(folder.file("tree.ina"))));
    EXPECT_TRUE(Child<QCheckBox>(&reloaded, "collapseBmkCheckBox")->isChecked());
    EXPECT_EQ(Child<QComboBox>(&reloaded, "insertionComboBox")->currentIndex(), kTreeBefore);
    host::ASCab again;
    reloaded.GetUserData(&again);
    EXPECT_EQ(again.getInteger(kPITreeCount, 0), stored.getInteger(kPITreeCount, -1));

    // Applied Before the manual's own outline: the moved tree, then the
    // original, every bookmark on its page.
    fs::copy_file(Manual(), folder.file("target.pdf"));
    OpenPdf target(folder.file("target.pdf"));
    // With insertion set to Before, the stored tree goes ahead of the target's own outline.
    ASSERT_TRUE(CreateAPIBookmarkTree(&again, target.doc()));
    const std::vector<outlinetest::Item> applied = target.SavedOutline();
    // For a manual outline [A, B, C] the expected result is [C, A, B, A, B, C]: the moved tree,
    // then the original.
    std::vector<outlinetest::Item> expected{manual.back()};
    expected.insert(expected.end(), manual.begin(), manual.end() - 1);
    expected.insert(expected.end(), manual.begin(), manual.end());
    ASSERT_EQ(outlinetest::Shape(applied), outlinetest::Shape(expected));
    // A std::function lets the lambda call itself for the children; it walks want's items, relying
    // on the Shape assertion above for matching sizes.
    std::function<void(const std::vector<outlinetest::Item>&, const std::vector<outlinetest::Item>&)> samePages =
        [&](const auto& got, const auto& want) {
            for (size_t i = 0; i < want.size(); ++i) {
                EXPECT_EQ(got[i].page, want[i].page) << want[i].title;
                samePages(got[i].kids, want[i].kids);
            }
        };
    samePages(applied, expected);
    reloaded.reject();
}

TEST_F(TreeEditor, OkAppliesToTheFrontDocumentAndTheCommandKeepsTheTree)
{
    // Three pages with one bookmark, "Old", on page index 0.
    testsupport::PdfBuilder().pages(3).bookmark("Old", 0).write(folder.file("front.pdf"));
    ASSERT_NE(host::openDocFromFile(host::ASPathName(folder.file("front.pdf"))), nullptr);
    CAddBookmarksDlg dialog(nullptr, {}, false, nullptr);
    AnswerBookmark("New", CBookmarkDlg::kActionGoToView, GoToPage(2));
    Child<QPushButton>(&dialog, "addButton")->click();
    // Overwrite replaces the existing outline, so only "New" remains after OK.
    Child<QComboBox>(&dialog, "insertionComboBox")->setCurrentIndex(kTreeOverwrite);
    Child<QPushButton>(&dialog, "okButton")->click();
    const std::string saved = folder.file("applied.pdf");
    ASSERT_TRUE(outlinetest::SaveAndCheck(host::activeDoc()->pdDoc(), saved));
    const std::vector<outlinetest::Item> outline = outlinetest::ReadOutline(saved);
    ASSERT_EQ(outlinetest::Shape(outline), "New");
    // GoToPage(2) is stored as page index 1.
    EXPECT_EQ(outline[0].page, 1);

    // The command's options: the editor on its parameters; OK keeps the tree.
    host::ASCab params;
    // The editor opens on the command's parameters, so it starts with Before chosen.
    params.putInteger(kPITreeInsertion, kTreeBefore);
    WhenModal<CAddBookmarksDlg>([](CAddBookmarksDlg* editor) {
        EXPECT_EQ(Child<QComboBox>(editor, "insertionComboBox")->currentIndex(), kTreeBefore);
        AnswerBookmark("Batch", CBookmarkDlg::kActionGoToView, GoToPage(1));
        Child<QPushButton>(editor, "addButton")->click();
        Child<QPushButton>(editor, "okButton")->click();
    });
    // The editor runs modally on params; the cabinet it returns holds the tree count, the tree's
    // PDF and the insertion choice.
    const std::unique_ptr<host::ASCab> kept = RunAddBookmarksForCommand(params);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->getInteger(kPITreeCount, 0), 1);
    EXPECT_TRUE(kept->isKnown(kPITreePDF));
    EXPECT_EQ(kept->getInteger(kPITreeInsertion, -1), kTreeBefore);
    ASSERT_EQ(outlinetest::Shape(outlinetest::ReadOutline(saved)), "New") << "the front document is not touched";
}

// The tree goes to the document through a temporary file: with TMPDIR
// naming a folder that does not exist, OK still applies the imported list
// (the temporary file goes to /tmp), and nothing is said.
TEST_F(TreeEditor, OkAppliesAnImportedListWhenTmpdirNamesAMissingFolder)
{
    testsupport::PdfBuilder().pages(3).bookmark("Old", 0).write(folder.file("front.pdf"));
    // Each line gives the level first and the title second: level 0 One, level 1 Two, level 0
    // Three gives "One(Two) Three".
    std::ofstream(folder.file("list.csv")) << "0,One,0,1\n1,Two,0,2\n0,Three,0,3\n";
    ASSERT_NE(host::openDocFromFile(host::ASPathName(folder.file("front.pdf"))), nullptr);
    // The third argument 1 overwrites any TMPDIR already set.
    setenv("TMPDIR", folder.file("missing").c_str(), 1); // the fixture's scope puts it back
    CAddBookmarksDlg dialog(nullptr, {}, false, nullptr);
    QString error;
    ASSERT_TRUE(dialog.ImportFrom(kImportFile, QString::fromStdString(folder.file("list.csv")), {}, &error))
        << error.toStdString();
    Child<QComboBox>(&dialog, "insertionComboBox")->setCurrentIndex(kTreeOverwrite);
    Child<QPushButton>(&dialog, "okButton")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // gtest evaluates the streamed message only on failure, so front() is reached only when the
    // list is not empty.
    EXPECT_TRUE(host::recordedAlerts().empty()) << host::recordedAlerts().front().request.message;
    const std::string saved = folder.file("applied.pdf");
    ASSERT_TRUE(outlinetest::SaveAndCheck(host::activeDoc()->pdDoc(), saved));
    EXPECT_EQ(outlinetest::Shape(outlinetest::ReadOutline(saved)), "One(Two) Three");
    // OK did not create the missing folder named by TMPDIR.
    EXPECT_FALSE(fs::exists(folder.file("missing")));
}

TEST_F(TreeEditor, ImportsAFolderAListAndTheFrontDocumentsContentsPage)
{
    // The folder holds a subfolder a with x.pdf, plus z.pdf and a text file; the import gives
    // "a(x.pdf) z.pdf", so the subfolder becomes a parent and the text file is left out.
    fs::create_directories(folder.path() / "tree" / "a");
    testsupport::PdfBuilder().pages(1).write(folder.file("tree/a/x.pdf"));
    testsupport::PdfBuilder().pages(1).write(folder.file("tree/z.pdf"));
    std::ofstream(folder.file("tree/notes.txt")) << "x";
    // The second line jumps from level 0 to level 2, which fills the gap with an empty-titled
    // bookmark and leaves one import note.
    std::ofstream(folder.file("list.csv")) << "0,One,3,1\n2,Too deep,3,1\n";
    CAddBookmarksDlg editor(nullptr, {}, false, nullptr);
    ASSERT_TRUE(editor.ImportFrom(kImportFolder, QString::fromStdString(folder.file("tree")), {}));
    EXPECT_EQ(ModelShape(editor.Model()->invisibleRootItem()), "a(x.pdf) z.pdf");
    // The level jump is filled with an empty-titled bookmark and named.
    QString error;
    EXPECT_TRUE(editor.ImportFrom(kImportFile, QString::fromStdString(folder.file("list.csv")), {}, &error))
        << error.toStdString();
    ASSERT_EQ(editor.ImportNotes().size(), 1);
    EXPECT_TRUE(editor.ImportNotes().front().startsWith("Line 2: level 2 follows level 0"))
        << editor.ImportNotes().front().toStdString();
    // The list's entries are appended after the folder's entries; the import does not replace the
    // tree.
    EXPECT_EQ(ModelShape(editor.Model()->invisibleRootItem()), "a(x.pdf) z.pdf One((Too deep))");

    // The contents-page import reads the front document, so the manual is opened first.
    ASSERT_NE(host::openDocFromFile(host::ASPathName(Manual())), nullptr);
    TocImportOptions toc;
    toc.userRange = "1";
    toc.separator = ".";
    toc.removeNumbers = true;
    ASSERT_TRUE(editor.ImportFrom(kImportContentsPage, {}, toc));
    // Three entries already present plus five chapters from the contents page; item 3, the first
    // imported one, keeps its two sections as children.
    EXPECT_EQ(editor.Model()->rowCount(), 3 + 5);
    EXPECT_EQ(editor.Model()->item(3)->text(), "1 Getting started");
    EXPECT_EQ(editor.Model()->item(3)->rowCount(), 2);
    editor.reject();
}

} // namespace

namespace {

// A contents-page range the range reader refuses imports nothing, by either
// road: the chooser says why and stays open with what was typed; the
// unattended run is refused with the same message and the document given
// is left as it was.
TEST_F(TreeEditor, AContentsPageRangeTheReaderRefusesImportsNothingAndSaysWhy)
{
    const char* const ranges[] = {"1-5-7", "abc", "200", "4-13,200"};
    fs::copy_file(Manual(), folder.file("manual.pdf"));
    // The outline's shape before the unattended runs, compared after each refused run.
    const std::string before = outlinetest::Shape(outlinetest::ReadOutline(folder.file("manual.pdf")));
    ASSERT_NE(host::openDocFromFile(host::ASPathName(Manual())), nullptr);
    for (const char* range : ranges) {
        SCOPED_TRACE(range);
        const std::string message = std::string("The page range ") + range + " must be well defined.";

        // In the window.
        struct Seen {
            std::string said;
            bool open = false;
            QString kept;
        } seen;
        WhenModal<CImportBookmarkDlg>([&](CImportBookmarkDlg* chooser) {
            Child<QRadioButton>(chooser, "tocRadioButton")->setChecked(true);
            Child<QLineEdit>(chooser, "rangeLineEdit")->setText(range);
            // Armed before OK, because the refused range is answered with a message box shown
            // modally.
            WhenModal<QMessageBox>([&](QMessageBox* box) {
                seen.said = box->windowTitle().toStdString() + ": " + box->text().toStdString();
                box->accept();
            });
            Child<QPushButton>(chooser, "okButton")->click();
            // Read after the message box is closed: the chooser is still shown and still holds the
            // typed range.
            seen.open = chooser->isVisible();
            seen.kept = Child<QLineEdit>(chooser, "rangeLineEdit")->text();
            // Rejecting closes the chooser, so RunImportBookmarkDialog returns false.
            chooser->reject();
        });
        host::ASCab cabinet;
        TocImportOptions toc;
        EXPECT_FALSE(RunImportBookmarkDialog(nullptr, cabinet, toc));
        EXPECT_EQ(seen.said, "Error: " + message);
        EXPECT_TRUE(seen.open);
        EXPECT_EQ(seen.kept, range);

        // Unattended.
        const std::string saved = folder.file("saved.pdf");
        std::string output;
        // The batch tool runs with the test's app-data folder and must exit with status 1; every
        // path and the range pass through shellQuoted.
        EXPECT_EQ(testsupport::runCommand(
                      "XDG_DATA_HOME=" + testsupport::shellQuoted(appData.dataHome().toStdString()) + " "
                          + testsupport::binDir() + "/orvindale-batch --plugin-dir "
                          + testsupport::shellQuoted(testsupport::pluginDir())
                          + " --exec Tolvek::BMAddBookmarksMenuItemIName --set mtreeInsertion:int=0"
                            " --set mtreeIniState:int=3 --set userRange:string="
                          + testsupport::shellQuoted(range) + " --save-as " + testsupport::shellQuoted(saved) + " "
                          + testsupport::shellQuoted(folder.file("manual.pdf")),
                      output),
                  1)
            << output;
        // The refusal's own message is printed, and not the message for an empty list.
        EXPECT_NE(output.find(message), std::string::npos) << output;
        EXPECT_EQ(output.find("There are no bookmarks to add"), std::string::npos) << output;
        // No output file is written, and the input file's outline is unchanged.
        EXPECT_FALSE(fs::exists(saved));
        EXPECT_EQ(outlinetest::Shape(outlinetest::ReadOutline(folder.file("manual.pdf"))), before);
    }
}

} // namespace
