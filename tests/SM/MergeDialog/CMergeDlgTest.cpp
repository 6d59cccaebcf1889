// The merge dialog: adding files and folders, the buttons' enabling, moving
// and removing rows, editing a row's options, control-file mode, the merge
// button, and the Merge menu item.
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QRadioButton>
#include <QTableView>
#include <filesystem>
#include <fstream>

#include "Services/CReportsSystem.h"
#include "MergeDialogTestSupport.h"
#include "SM/Ui/CMergeDlg.h"
#include "SM/Engine/Merge/CMergeFile.h"
#include "SM/Ui/CMergeOptionsDlg.h"
#include "SM/Ui/USMCallbacks.h"
#include "Services/UOrvindaleUtilsLastVisited.h"
#include "host/pd.h"
#include "host/view_documents.h"
#include "host/view_modal.h"

namespace {

using dialogtest::AlertMessages;
using dialogtest::AnswerMessageBox;
using dialogtest::Child;
using testsupport::ChooseFiles;
using dialogtest::WhenModal;

// Fixture whose helpers read the dialog's state back as short strings and vectors, so each test
// can compare a whole state in one expectation; every file is written into the fixture's scratch
// folder through folder.file.
class CMergeDlgTest : public dialogtest::DialogTest {
protected:
    // Which of Merge, Edit, Remove are enabled.
    static std::string Buttons(CMergeDlg& dialog)
    {
        // One character per button in the fixed order Merge, Edit, Remove. For example, "011"
        // means Merge is off while Edit and Remove are on, which is what a single row gives.
        std::string flags;
        for (const char* name : {"mergeBtn", "editBtn", "removeBtn"})
            flags += Child(&dialog, name)->isEnabled() ? '1' : '0';
        return flags;
    }
    // "file name [options]" of each row.
    static std::vector<std::string> Rows(CMergeDlg& dialog)
    {
        // Only the file name of column 0 is kept, joined to the options text of column 1. A row
        // then reads like "b.pdf [ALL/3]" whatever the scratch folder's path is.
        std::vector<std::string> rows;
        QStandardItemModel* model = dialog.ListModel();
        for (int row = 0; row < model->rowCount(); ++row)
            rows.push_back(std::filesystem::path(model->item(row, 0)->text().toStdString()).filename().string() + " "
                           + model->item(row, 1)->text().toStdString());
        return rows;
    }
    void Pdf(const std::string& name, int pages, const std::string& prefix = "P")
    {
        // The label prefix names the pages, so the merged text of an output can be read back in
        // order, as in "X1 X2 X3".
        testsupport::PdfBuilder().labelPrefix(prefix).pages(pages).write(folder.file(name));
    }
    // Adds the files through Add Files; two or more open no options dialog.
    void AddFiles(CMergeDlg& dialog, const QStringList& names)
    {
        // The chooser's answer is queued before the click, because the click is what shows the
        // chooser.
        ChooseFiles(folderPath(), names);
        Child<QPushButton>(&dialog, "addFilesBtn")->click();
    }
    QTableView* List(CMergeDlg& dialog) { return Child<QTableView>(&dialog, "fileListTableView"); }
};

// One chosen file opens its options dialog before it is added; two or more are added with ALL
// options and no dialog.
TEST_F(CMergeDlgTest, ButtonsFollowTheRowsAndOneFileOpensItsOptions)
{
    Pdf("a.pdf", 10);
    Pdf("b.pdf", 3);
    Pdf("c.pdf", 12);
    CMergeDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), "Merge Files");
    EXPECT_EQ(Buttons(dialog), "000");

    bool optionsShown = false;
    ChooseFiles(folderPath(), {"a.pdf"});
    // The handler is registered first and runs once the click shows the options dialog modally.
    // Combo index 2 is the choice the row then shows as ODD.
    WhenModal<CMergeOptionsDlg>([&](CMergeOptionsDlg* options) {
        optionsShown = true;
        Child<QComboBox>(options, "mergeCombo")->setCurrentIndex(2);
        Child<QPushButton>(options, "okBtn")->click();
    });
    Child<QPushButton>(&dialog, "addFilesBtn")->click();
    EXPECT_TRUE(optionsShown);
    // The bracket holds the chosen mode, then the file's page count: here ODD for a 10-page file.
    EXPECT_EQ(Rows(dialog), std::vector<std::string>{"a.pdf [ODD/10]"});
    // With one row, Merge stays off while Edit and Remove come on; with three rows, all three are
    // on.
    EXPECT_EQ(Buttons(dialog), "011");

    AddFiles(dialog, {"b.pdf", "c.pdf"});
    EXPECT_EQ(Rows(dialog), (std::vector<std::string>{"a.pdf [ODD/10]", "b.pdf [ALL/3]", "c.pdf [ALL/12]"}));
    EXPECT_EQ(Buttons(dialog), "111");
    // The Add Files chooser remembers the folder its files were picked from, under this key.
    EXPECT_EQ(UOrvindaleUtils::GetLastVisitedLocation("SM::MergeDlg::AddFiles"), folderPath());
    const QStandardItemModel* model = dialog.ListModel();
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "File Path");
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "Options");

    // A single file whose options are cancelled is not added, and nothing is said.
    Pdf("d.pdf", 2);
    ChooseFiles(folderPath(), {"d.pdf"});
    WhenModal<CMergeOptionsDlg>([](CMergeOptionsDlg* options) { options->reject(); });
    Child<QPushButton>(&dialog, "addFilesBtn")->click();
    EXPECT_EQ(model->rowCount(), 3);
    EXPECT_TRUE(AlertMessages().empty());

    // An empty choice stands for a chooser the user cancelled.
    ChooseFiles(folderPath(), {});
    Child<QPushButton>(&dialog, "addFilesBtn")->click();
    EXPECT_EQ(model->rowCount(), 3) << "a cancelled chooser adds nothing";
}

TEST_F(CMergeDlgTest, AddFolderTakesItsPdfFilesAndReportsTheRefusedOnes)
{
    // The folder holds cases the dialog must skip: a subfolder's file, a hidden file, a text file,
    // an encrypted file, and a link back to the folder itself.
    std::filesystem::create_directories(folder.file("in/sub"));
    Pdf("in/a.PDF", 2);
    Pdf("in/b.pdf", 4);
    Pdf("in/sub/d.pdf", 1);
    Pdf("in/.hidden.pdf", 1);
    std::ofstream(folder.file("in/c.txt")) << "text";
    testsupport::PdfBuilder().pages(2).encryptWithoutModify("", "owner").write(folder.file("in/locked.pdf"));
    // The link points at its own parent folder. The expected rows show that nothing is added
    // through it, neither once nor over and over.
    std::filesystem::create_directory_symlink(folder.file("in"), folder.file("in/loop"));

    CMergeDlg dialog;
    QString warning, details;
    // The folder chooser is answered by selecting "in" itself. Accepting it through invokeMethod
    // closes the chooser as the user's OK would.
    WhenModal<QFileDialog>([&](QFileDialog* chooser) {
        chooser->setDirectory(path("in"));
        chooser->selectFile(path("in"));
        QMetaObject::invokeMethod(chooser, "accept");
    });
    // View Files opens a second box from inside the first. Its answer is therefore queued within
    // the first handler, before that box's button is pressed.
    AnswerMessageBox("View Files...", [&](QMessageBox* box) {
        warning = box->windowTitle() + "|" + box->text();
        AnswerMessageBox("OK", [&](QMessageBox* list) { details = list->windowTitle() + "|" + list->text(); });
    });
    Child<QPushButton>(&dialog, "addFolderBtn")->click();

    // Only the top-level .pdf files are added, matched without regard to the case of the
    // extension; the encrypted one is refused.
    EXPECT_EQ(Rows(dialog), (std::vector<std::string>{"a.PDF [ALL/2]", "b.pdf [ALL/4]"}));
    EXPECT_EQ(warning.toStdString(), "Add Files to Merge|One or more of the selected files is encrypted. Only files "
                                     "that are not encrypted can be merged.");
    // Each refused encrypted file is listed by its full path, followed by "\n\r".
    EXPECT_EQ(details.toStdString(), "Files failed to Add|" + folder.file("in/locked.pdf") + "\n\r");
    EXPECT_EQ(Buttons(dialog), "111");
    // The remembered location is the chosen folder's parent, not "in".
    EXPECT_EQ(UOrvindaleUtils::GetLastVisitedLocation("SM::MergeDlg::AddFolder"), folderPath())
        << "the next chooser opens in the chosen folder's parent";
}

// A file refused because it cannot be read (here: a damaged one, nothing
// after its header) is not called encrypted: the warning says it cannot be
// read, and View Files names it with what is wrong with it; encrypted files
// of the same batch keep their own sentence and line.
TEST_F(CMergeDlgTest, AFileThatCannotBeReadIsNamedWithWhyNotCalledEncrypted)
{
    Pdf("b.pdf", 2);
    std::ofstream(folder.file("damaged.pdf")) << "%PDF-1.7\n";
    // A name with a line break is listed as one name.
    std::ofstream(folder.file("c\rr\nx.pdf")) << "%PDF-1.7\n";
    testsupport::PdfBuilder().pages(2).encryptWithoutModify("", "owner").write(folder.file("locked.pdf"));
    const std::string why = ": The document is damaged and could not be repaired.";
    const std::string damaged = folder.file("damaged.pdf") + why;
    const std::string unreadable =
        "One or more of the selected files cannot be read. Only files that can be read can be merged.";
    // Each case lists the files chosen, the warning's text and the lines the View Files list must
    // hold. The last case shows the encrypted sentence coming before the unreadable one.
    const struct {
        QStringList names;
        std::string warning;
        std::vector<std::string> details;
    } cases[] = {
        {{"damaged.pdf", "b.pdf"}, unreadable, {damaged}},
        {{"c\rr\nx.pdf", "b.pdf"}, unreadable, {folder.file("c\\rr\\nx.pdf") + why}},
        {{"locked.pdf", "damaged.pdf", "b.pdf"},
         "One or more of the selected files is encrypted. Only files that are not encrypted can be merged. "
             + unreadable,
         {folder.file("locked.pdf") + "\n\r", damaged}},
    };
    for (const auto& c : cases) {
        // A new dialog for each case keeps the rows of one case out of the next.
        CMergeDlg dialog;
        QString warning, details;
        AnswerMessageBox("View Files...", [&](QMessageBox* box) {
            warning = box->text();
            AnswerMessageBox("OK", [&](QMessageBox* list) { details = list->text(); });
        });
        AddFiles(dialog, c.names);
        EXPECT_EQ(Rows(dialog), std::vector<std::string>{"b.pdf [ALL/2]"});
        EXPECT_EQ(warning.toStdString(), c.warning);
        // Each expected line only has to appear somewhere in the list, so the order of the lines
        // is not checked.
        for (const std::string& line : c.details)
            EXPECT_NE(details.toStdString().find(line), std::string::npos) << details.toStdString();
        // An unreadable file must not be listed in the bare "path\n\r" form used for encrypted
        // files.
        EXPECT_FALSE(details.contains("damaged.pdf\n\r")) << "named with why";
    }
}

TEST_F(CMergeDlgTest, MoveAndRemoveActOnTheirRows)
{
    QStringList names;
    for (int index = 0; index < 6; ++index) {
        // File f<n> has n+1 pages, so each row's page count tells the files apart even after they
        // are moved.
        Pdf("f" + std::to_string(index) + ".pdf", index + 1);
        names << QString("f%1.pdf").arg(index);
    }
    CMergeDlg dialog;
    AddFiles(dialog, names);
    ASSERT_EQ(dialog.ListModel()->rowCount(), 6);
    QTableView* view = List(dialog);
    // The entry pointer is kept to show that moving a row moves its CMergeFile, not just its text.
    CMergeFile* second = dialog.EntryOfRow(1);

    // Nothing has been made current yet, so Move Up does nothing.
    Child<QPushButton>(&dialog, "moveUpBtn")->click();
    EXPECT_EQ(Rows(dialog)[0], "f0.pdf [ALL/1]") << "no current row: nothing moves";
    view->setCurrentIndex(dialog.ListModel()->index(1, 0));
    Child<QPushButton>(&dialog, "moveUpBtn")->click();
    EXPECT_EQ(dialog.EntryOfRow(0), second) << "the entry moves with its row";
    EXPECT_EQ(Rows(dialog)[0], "f1.pdf [ALL/2]");
    EXPECT_EQ(view->currentIndex().row(), 0);
    // After a move, only the moved row is selected.
    EXPECT_EQ(dialog.GetEntriesSelection().size(), 1);
    Child<QPushButton>(&dialog, "moveUpBtn")->click();
    EXPECT_EQ(Rows(dialog)[0], "f1.pdf [ALL/2]") << "row 0 stays";
    view->setCurrentIndex(dialog.ListModel()->index(5, 0));
    Child<QPushButton>(&dialog, "moveDownBtn")->click();
    EXPECT_EQ(Rows(dialog)[5], "f5.pdf [ALL/6]") << "the last row stays";

    // Rows 4 and 2 selected: they go, and the old row 3 becomes current.
    view->clearSelection();
    QItemSelectionModel* selection = view->selectionModel();
    // Rows are selected as 4, then 2. GetEntriesSelection returns them in ascending order (2, 4)
    // all the same.
    selection->select(dialog.ListModel()->index(4, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selection->select(dialog.ListModel()->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const QList<QModelIndex> chosen = dialog.GetEntriesSelection();
    ASSERT_EQ(chosen.size(), 2);
    EXPECT_EQ(chosen[0].row(), 2);
    EXPECT_EQ(chosen[1].row(), 4);
    Child<QPushButton>(&dialog, "removeBtn")->click();
    // f2 and f4 are gone. The old row 3, f3, is now row 2 and becomes current.
    EXPECT_EQ(Rows(dialog), (std::vector<std::string>{"f1.pdf [ALL/2]", "f0.pdf [ALL/1]", "f3.pdf [ALL/4]",
                                                        "f5.pdf [ALL/6]"}));
    EXPECT_EQ(view->currentIndex().row(), 2);

    view->clearSelection();
    Child<QPushButton>(&dialog, "removeBtn")->click();
    EXPECT_EQ(dialog.ListModel()->rowCount(), 4) << "nothing selected, nothing removed";

    view->selectAll();
    Child<QPushButton>(&dialog, "removeBtn")->click();
    EXPECT_EQ(dialog.ListModel()->rowCount(), 0);
    // Once every row is removed, no index is current and all three buttons go off.
    EXPECT_FALSE(view->currentIndex().isValid());
    EXPECT_EQ(Buttons(dialog), "000");
}

TEST_F(CMergeDlgTest, RowsMoveOnlyBetweenRowsWhenDragged)
{
    Pdf("a.pdf", 1);
    Pdf("b.pdf", 2);
    Pdf("c.pdf", 3);
    CMergeDlg dialog;
    AddFiles(dialog, {"a.pdf", "b.pdf", "c.pdf"});
    CMergeDlg::Model* model = dialog.ListModel();
    // Cells can be dragged but not edited or dropped onto; only the root, the space between rows,
    // accepts a drop. A drop therefore can never overwrite a row.
    EXPECT_EQ(model->flags(model->index(0, 1)), Qt::ItemIsSelectable | Qt::ItemIsDragEnabled | Qt::ItemIsEnabled);
    EXPECT_EQ(model->flags(QModelIndex()), Qt::ItemIsDropEnabled);
    // What the view does for an internal move of row 0 to between rows 2
    // and 3 (the end).
    std::unique_ptr<QMimeData> data(model->mimeData({model->index(0, 0), model->index(0, 1)}));
    CMergeFile* first = dialog.EntryOfRow(0);
    ASSERT_TRUE(model->dropMimeData(data.get(), Qt::MoveAction, 3, 0, QModelIndex()));
    model->removeRow(0);
    EXPECT_EQ(Rows(dialog), (std::vector<std::string>{"b.pdf [ALL/2]", "c.pdf [ALL/3]", "a.pdf [ALL/1]"}));
    // The moved row still carries the entry it had before the drag.
    EXPECT_EQ(dialog.EntryOfRow(2), first);
}

TEST_F(CMergeDlgTest, EditRewritesTheOptionsOfTheCurrentRow)
{
    Pdf("a.pdf", 10);
    Pdf("b.pdf", 3);
    CMergeDlg dialog;
    AddFiles(dialog, {"a.pdf", "b.pdf"});
    // With no current row, Edit opens nothing.
    Child<QPushButton>(&dialog, "editBtn")->click(); // no current row: nothing
    List(dialog)->setCurrentIndex(dialog.ListModel()->index(0, 0));
    WhenModal<CMergeOptionsDlg>([](CMergeOptionsDlg* options) {
        Child<QRadioButton>(options, "pagesRadioBtn")->setChecked(true);
        // A reversed range is kept just as typed, and the row shows it as "[5-3/10]".
        Child<QLineEdit>(options, "pagesLineEdit")->setText("5-3");
        Child<QPushButton>(options, "okBtn")->click();
    });
    Child<QPushButton>(&dialog, "editBtn")->click();
    EXPECT_EQ(Rows(dialog)[0], "a.pdf [5-3/10]");
    WhenModal<CMergeOptionsDlg>([](CMergeOptionsDlg* options) {
        // The radio button is changed before Cancel, so the test shows that a change left
        // unconfirmed is thrown away.
        Child<QRadioButton>(options, "pageRangeRadioBtn")->setChecked(true);
        Child<QPushButton>(options, "cancelBtn")->click();
    });
    Child<QPushButton>(&dialog, "editBtn")->click();
    EXPECT_EQ(Rows(dialog)[0], "a.pdf [5-3/10]") << "Cancel changes nothing";
}

TEST_F(CMergeDlgTest, MergeMakesTheDocumentToOpenAndClosesTheDialog)
{
    testsupport::PdfBuilder().labelPrefix("A").pages(10).info("Title", "Alpha").write(folder.file("a.pdf"));
    testsupport::PdfBuilder().labelPrefix("B").pages(5).write(folder.file("b.pdf"));
    CMergeDlg dialog;
    AddFiles(dialog, {"a.pdf", "b.pdf"});
    CMergeFile* a = dialog.EntryOfRow(0);
    // a.pdf gives its pages 1 to 3 and b.pdf all 5 of its pages, so 3 + 5 = 8 pages in all. The
    // title is taken from a.pdf, which has one; b.pdf has none.
    a->SetMergeMode(CMergeFile::kPageText);
    a->SetPages("1-3");
    Child<QPushButton>(&dialog, "mergeBtn")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const host::PDDoc merged = dialog.GetDocToOpen();
    ASSERT_FALSE(merged.isNull());
    EXPECT_EQ(host::pageCount(merged), 8);
    EXPECT_EQ(host::infoText(merged, "Title"), "Alpha");
    EXPECT_EQ(AlertMessages(), std::vector<std::string>{"The files have been successfully merged."});
    host::closeDocument(merged);

    // A page choice that does not fit keeps the dialog and its list.
    CMergeDlg again;
    AddFiles(again, {"a.pdf", "b.pdf"});
    again.EntryOfRow(1)->SetMergeMode(CMergeFile::kPageText);
    // b.pdf has only 5 pages, so page 9 cannot be taken from it.
    again.EntryOfRow(1)->SetPages("9");
    // The dialog is shown first so that isVisible can tell that the merge did not close it.
    again.show();
    Child<QPushButton>(&again, "mergeBtn")->click();
    EXPECT_TRUE(again.isVisible());
    EXPECT_TRUE(again.GetDocToOpen().isNull());
    EXPECT_EQ(again.ListModel()->rowCount(), 2);
}

TEST_F(CMergeDlgTest, AControlFileTakesTheListsPlaceUntilRemoved)
{
    Pdf("x.pdf", 5, "X");
    Pdf("y.pdf", 2, "Y");
    // The control file names the output after "-f". It then takes pages 1 to 3 of x.pdf (the range
    // and the path are separated by a tab) and the whole of y.pdf.
    std::ofstream(folder.file("control.txt")) << "-f " << folder.file("out.pdf") << "\n1-3\t" << folder.file("x.pdf")
                                              << "\n" << folder.file("y.pdf") << "\n";
    CMergeDlg dialog;
    Pdf("a.pdf", 1);
    AddFiles(dialog, {"a.pdf", "x.pdf"});
    ChooseFiles(folderPath(), {"control.txt"});
    Child<QPushButton>(&dialog, "controlFileBtn")->click();

    EXPECT_TRUE(dialog.IsControlFileMode());
    const QStandardItemModel* model = dialog.ListModel();
    // The control file replaces the list with one column and one row that sums it up: 2 inputs, 1
    // output.
    ASSERT_EQ(model->columnCount(), 1);
    ASSERT_EQ(model->rowCount(), 1);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "Control File");
    EXPECT_EQ(model->item(0, 0)->text().toStdString(),
              "You have selected to merge using a control file.\n\r2 PDFs will be merged to create 1 individual PDFs.");
    EXPECT_FALSE(List(dialog)->isEnabled());
    // In control-file mode, Merge is on even with a single row, and the list itself is disabled.
    EXPECT_EQ(Buttons(dialog), "111");

    Child<QPushButton>(&dialog, "removeBtn")->click();
    EXPECT_FALSE(dialog.IsControlFileMode());
    EXPECT_EQ(model->columnCount(), 2);
    // Removing the control file leaves an empty list, not the rows a.pdf and x.pdf that were there
    // before it.
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_TRUE(List(dialog)->isEnabled());
    EXPECT_EQ(Buttons(dialog), "000");

    ChooseFiles(folderPath(), {"control.txt"});
    Child<QPushButton>(&dialog, "controlFileBtn")->click();
    Child<QPushButton>(&dialog, "mergeBtn")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(dialog.GetDocToOpen().isNull()) << "control-file outputs are files, not opened";
    // Pages 1 to 3 of x.pdf and then both pages of y.pdf, in the order the control file gives
    // them; the output is also linearized.
    EXPECT_EQ(testsupport::pdfText(folder.file("out.pdf")), "X1 X2 X3 Y1 Y2");
    EXPECT_TRUE(testsupport::qpdfCheckLinearization(folder.file("out.pdf")));
}

TEST_F(CMergeDlgTest, TheMenuItemOpensTheMergedDocumentAndLogsTheDialog)
{
    COrvindalePrefs prefs;
    prefs.LogSetStatus(true);
    // Logging is switched on and each report line is captured, so the dialog's start and end can
    // be counted.
    smOrvindalePreferences = &prefs;
    QStringList lines;
    UOrvindaleUtils::gReportsSystem.SetLineListener([&](const QString& line) { lines << line; });
    Pdf("a.pdf", 2, "A");
    Pdf("b.pdf", 1, "B");

    EXPECT_TRUE(USMCallbacks::ASM_MergeFilesIsEnabled(nullptr));
    int depthInside = -1;
    WhenModal<CMergeDlg>([&](CMergeDlg* dialog) {
        // The dialog runs one modal level deep, and the level drops back to 0 once the command
        // returns.
        depthInside = host::modalDepth();
        dialog->reject();
    });
    const size_t windowsBefore = host::openDocs().size();
    USMCallbacks::ASM_MergeFilesCommand(nullptr);
    EXPECT_EQ(depthInside, 1);
    EXPECT_EQ(host::modalDepth(), 0);
    EXPECT_EQ(host::openDocs().size(), windowsBefore) << "a cancelled dialog opens nothing";

    WhenModal<CMergeDlg>([&](CMergeDlg* dialog) {
        AddFiles(*dialog, {"a.pdf", "b.pdf"});
        Child<QPushButton>(dialog, "mergeBtn")->click();
    });
    USMCallbacks::ASM_MergeFilesCommand(nullptr);
    ASSERT_EQ(host::openDocs().size(), windowsBefore + 1);
    host::AVDoc* opened = host::openDocs().back();
    EXPECT_EQ(host::pageCount(opened->pdDoc()), 3);
    // The merged result opens as a new, unsaved document with 2 + 1 = 3 pages.
    EXPECT_EQ(opened->title(), "Untitled");
    host::closeDoc(opened);

    // The listener and the global preferences are reset before the ASSERT below. A failure there
    // would otherwise leave the global pointing at the local prefs after this test ends.
    UOrvindaleUtils::gReportsSystem.SetLineListener(nullptr);
    smOrvindalePreferences = nullptr;
    ASSERT_EQ(lines.size(), 4) << lines.join("\n").toStdString();
    const char* texts[] = {"Started", "Finished with Reject", "Started", "Finished with Accept"};
    for (int index = 0; index < 4; ++index) {
        // Every line carries the CAMerge field, and ends with the dialog's start or with how it
        // finished.
        EXPECT_TRUE(lines[index].contains("\";\"CAMerge\";")) << lines[index].toStdString();
        EXPECT_TRUE(lines[index].endsWith(QString(";\"%1\"").arg(texts[index]))) << lines[index].toStdString();
    }
}

} // namespace
