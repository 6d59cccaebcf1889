// The same merge settings given two ways, the Merge item's dialog driven
// through its widgets in this process and orvindale-batch --merge, make
// the same document: the files agree object by object (the trailer's /ID
// and the information's dates aside) and in the text pdftotext reads. A
// list of the LaTeX manuals and the sample letters with page choices, and a
// control file that builds two files.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <filesystem>
#include <fstream>

#include "AppDataScope.h"
#include "DialogDriving.h"
#include "PdfContent.h"
#include "PdfFixtures.h"
#include "RecordedAlerts.h"
#include "SM/Ui/CMergeDlg.h"
#include "SM/Ui/CMergeOptionsDlg.h"
#include "SM/Ui/USMCallbacks.h"
#include "TestPaths.h"
#include "host/files.h"
#include "host/pd.h"
#include "host/view_alerts.h"
#include "host/view_documents.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Child;
using testsupport::WhenModal;

// One row of the list: a file of the inputs folder and its pages as
// orvindale-batch takes them after "@" (empty: all pages).
struct Row {
    // Bare file name inside the inputs folder. Both roads resolve it with In.
    std::string name;
    // Either a range text or one of the names in kPageSets. ChoosePages uses a matching name to
    // pick a combo entry, and any other text is typed into the line edit.
    std::string pages;
};

// The predefined page sets of the options dialog's combo, by index.
const char* const kPageSets[] = {"", "even", "odd", "first", "last"};

// Copies the two manuals and the three sample letters into the scratch "in" folder for every test.
// TearDown closes all documents, so the window count taken in ThroughTheDialog starts from a clean
// state.
class MergeOneRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        // In("") is the inputs folder itself.
        fs::create_directories(In(""));
        fs::copy_file(testsupport::latexManual(), In("manual.pdf"));
        fs::copy_file(testsupport::dblatexManual(), In("dblatex.pdf"));
        for (const char* letter : {"letter-1.pdf", "letter-2.pdf", "letter-3.pdf"})
            fs::copy_file(testsupport::sourceDir() + "/samples/" + letter, In(letter));
        host::clearRecordedAlerts();
    }
    void TearDown() override { host::closeAllDocs(); }

    std::string In(const std::string& name) const { return scratch().file("in/" + name); }
    const testsupport::ScratchFolder& scratch() const { return appData.scratch(); }

    // The row's page choice set in the options dialog that Edit opens.
    static void ChoosePages(CMergeDlg& dialog, int row, const std::string& pages)
    {
        // Selecting the row first makes Edit open the options for that row.
        auto* list = Child<QTableView>(&dialog, "fileListTableView");
        list->setCurrentIndex(list->model()->index(row, 0));
        // The handler is set up before Edit is clicked, since that click opens the options dialog.
        WhenModal<CMergeOptionsDlg>([pages](CMergeOptionsDlg* options) {
            // Looks the text up in kPageSets, so "odd" gives index 2 and "2-5,9" gives -1. Index 0
            // is never reached here, because rows with empty pages skip ChoosePages.
            int set = -1;
            for (int index = 0; index < 5; ++index)
                if (pages == kPageSets[index])
                    set = index;
            if (set >= 0) {
                Child<QRadioButton>(options, "mergeRadioBtn")->setChecked(true);
                testsupport::Choose(Child<QComboBox>(options, "mergeCombo"), set);
            } else {
                Child<QRadioButton>(options, "pagesRadioBtn")->setChecked(true);
                Child<QLineEdit>(options, "pagesLineEdit")->setText(QString::fromStdString(pages));
            }
            Child<QPushButton>(options, "okBtn")->click();
        });
        Child<QPushButton>(&dialog, "editBtn")->click();
    }

    // The Merge item: the rows added with Add Files, each row's pages
    // chosen, Merge pressed; the new window's document saved as `name`.
    std::string ThroughTheDialog(const std::vector<Row>& rows, const std::string& name)
    {
        // The merged document is found as the one window more than before the command.
        const size_t windowsBefore = host::openDocs().size();
        WhenModal<CMergeDlg>([this, &rows](CMergeDlg* dialog) {
            QStringList names;
            for (const Row& row : rows)
                names << QString::fromStdString(row.name);
            // Add Files takes the names in the order of `rows`. ChoosePages addresses rows by that
            // same index, so the list is expected in this order.
            testsupport::ChooseFiles(QString::fromStdString(In("")), names);
            Child<QPushButton>(dialog, "addFilesBtn")->click();
            for (size_t index = 0; index < rows.size(); ++index)
                if (!rows[index].pages.empty())
                    ChoosePages(*dialog, static_cast<int>(index), rows[index].pages);
            Child<QPushButton>(dialog, "mergeBtn")->click();
        });
        // Runs the Merge item, whose dialog the handler above fills and merges.
        USMCallbacks::ASM_MergeFilesCommand(nullptr);
        // No new window returns an empty path, and the caller treats that as a failure.
        if (host::openDocs().size() != windowsBefore + 1)
            return {};
        host::AVDoc* made = host::openDocs().back();
        const std::string out = scratch().file(name);
        // Saved in full so the file on disk can be compared object by object with the batch
        // output.
        host::saveDocument(made->pdDoc(), host::pathFromText(out), host::saveflags::Full);
        host::closeDoc(made);
        return out;
    }

    // orvindale-batch --merge into a new file; answers what it printed.
    std::string ThroughTheBatch(const std::vector<Row>& rows, const std::string& name)
    {
        // The output path comes first, then each input. Inputs with a page choice get "@" and the
        // choice appended, for example "manual.pdf@2-5,9".
        std::string arguments = "--merge " + testsupport::shellQuoted(scratch().file(name));
        for (const Row& row : rows)
            arguments += " " + testsupport::shellQuoted(In(row.name) + (row.pages.empty() ? "" : "@" + row.pages));
        std::string output;
        // A non-zero exit fails the test and prints what the batch said.
        EXPECT_EQ(testsupport::runBatch(scratch(), arguments, output), 0) << output;
        return output;
    }

    testsupport::AppDataScope appData;
};

TEST_F(MergeOneRun, DialogAndBatchMakeTheSameDocument)
{
    const auto pagesOf = [this](const char* name) { return testsupport::pdfInfoPages(In(name)); };
    // Expected page counts: "2-5,9" gives 5 pages and the reversed "12-10" gives 3 (12, 11, 10).
    // For the page sets, odd pages of n give (n+1)/2, for example 13 of 25, and first and last
    // give one page each.
    const struct {
        const char* what;
        std::vector<Row> rows;
        int pages;
        // The line that counts the links to pages not merged, left out.
        std::string linksLeftOut;
    } cases[] = {
        {"the manuals in part and the letters whole",
         {{"manual.pdf", "2-5,9"}, {"letter-1.pdf", ""}, {"dblatex.pdf", "12-10"}, {"letter-2.pdf", ""}},
         5 + pagesOf("letter-1.pdf") + 3 + pagesOf("letter-2.pdf"),
         "120 links led to pages that were not merged; they were left out."},
        {"the predefined page sets", {{"dblatex.pdf", "odd"}, {"letter-3.pdf", "last"}, {"manual.pdf", "first"}},
         (pagesOf("dblatex.pdf") + 1) / 2 + 1 + 1,
         "249 links led to pages that were not merged; they were left out."},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        // Cleared so the one expected alert comes from this case's merge alone.
        host::clearRecordedAlerts();
        const std::string dialog = ThroughTheDialog(test.rows, "dialog.pdf");
        ASSERT_FALSE(dialog.empty()) << "no merged window";
        // The dialog road reports success and the count of links left out in a single alert.
        EXPECT_EQ(testsupport::AlertMessages(),
                  std::vector<std::string>{"The files have been successfully merged.\n" + test.linksLeftOut});
        const std::string said = ThroughTheBatch(test.rows, "batch.pdf");
        const std::string batch = scratch().file("batch.pdf");
        // The batch reports the output path followed by ": done", and the same links line as the
        // dialog.
        EXPECT_NE(said.find(batch + ": done\n"), std::string::npos) << said;
        EXPECT_NE(said.find(test.linksLeftOut), std::string::npos) << said;

        // Only the batch file's page count is checked. The dialog file must match it object by
        // object below.
        EXPECT_EQ(testsupport::pdfInfoPages(batch), test.pages);
        const std::string content = testsupport::pdfContent(dialog);
        // firstDifference returns an empty string when the two dumps agree.
        EXPECT_EQ(testsupport::firstDifference(content, testsupport::pdfContent(batch)), "");
        EXPECT_EQ(testsupport::pdfText(batch), testsupport::pdfText(dialog));
        // Removed so the next case writes its outputs afresh.
        fs::remove(dialog);
        fs::remove(batch);
    }
}

TEST_F(MergeOneRun, AControlFileMakesTheSameFilesBothWays)
{
    // The same inputs, each road writing into a folder of its own.
    const auto control = [this](const std::string& folder) {
        // The control file starts each output with "-f" and a path. Each input line may start with
        // a page choice and a tab. Here a.pdf gets pages 3 to 1 of the manual plus all of
        // letter-1, and b.pdf gets the even pages of dblatex.
        fs::create_directories(scratch().file(folder));
        const std::string path = scratch().file(folder + ".txt");
        std::ofstream(path, std::ios::binary) << "-f " << scratch().file(folder + "/a.pdf") << "\n"
                                              << "3-1\t" << In("manual.pdf") << "\n"
                                              << In("letter-1.pdf") << "\n"
                                              << "-f " << scratch().file(folder + "/b.pdf") << "\n"
                                              << "even\t" << In("dblatex.pdf") << "\n";
        return path;
    };
    // The dialog road takes its control file from the chooser and writes into the "dialog" folder.
    const std::string dialogControl = control("dialog");
    WhenModal<CMergeDlg>([&dialogControl](CMergeDlg* dialog) {
        testsupport::ChooseFiles(QString::fromStdString(fs::path(dialogControl).parent_path().string()),
                                 {QString::fromStdString(fs::path(dialogControl).filename().string())});
        Child<QPushButton>(dialog, "controlFileBtn")->click();
        Child<QPushButton>(dialog, "mergeBtn")->click();
    });
    const size_t windowsBefore = host::openDocs().size();
    USMCallbacks::ASM_MergeFilesCommand(nullptr);
    // Outputs named in a control file are written to disk, so no window is added.
    EXPECT_EQ(host::openDocs().size(), windowsBefore) << "a control file's outputs are files, not windows";
    const std::string linksLeftOut = "245 links led to pages that were not merged; they were left out.";
    EXPECT_EQ(testsupport::AlertMessages(),
              std::vector<std::string>{"The files have been successfully merged.\n" + linksLeftOut});

    std::string said;
    // The batch gets its own control file, with the same inputs writing into the "batch" folder.
    EXPECT_EQ(testsupport::runBatch(scratch(), "--merge-control " + testsupport::shellQuoted(control("batch")), said),
              0)
        << said;
    EXPECT_NE(said.find(linksLeftOut), std::string::npos) << said;
    for (const char* name : {"a.pdf", "b.pdf"}) {
        SCOPED_TRACE(name);
        const std::string dialog = scratch().file(std::string("dialog/") + name);
        const std::string batch = scratch().file(std::string("batch/") + name);
        ASSERT_TRUE(fs::exists(dialog));
        ASSERT_TRUE(fs::exists(batch)) << said;
        EXPECT_EQ(testsupport::firstDifference(testsupport::pdfContent(dialog), testsupport::pdfContent(batch)), "");
        EXPECT_EQ(testsupport::pdfText(batch), testsupport::pdfText(dialog));
    }
    // "3-1" takes three pages, so a.pdf holds those plus every page of letter-1.
    EXPECT_EQ(testsupport::pdfInfoPages(scratch().file("batch/a.pdf")), 3 + testsupport::pdfInfoPages(In("letter-1.pdf")));
}

} // namespace
