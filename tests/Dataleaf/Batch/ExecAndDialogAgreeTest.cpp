// The same Mail Merge settings given to orvindale-batch --exec and typed
// into the dialog (offscreen, through its widgets) give the same documents:
// content and text equal, the file identifier and dates aside.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "AppDataScope.h"
#include "Dataleaf/Ui/COptionsDlg.h"
#include "DialogDriving.h"
#include "PdfFixtures.h"
#include "RecordedAlerts.h"
#include "Services/UOrvindaleUtilsFolders.h"
#include "TestPaths.h"
#include "host/files.h"
#include "host/view_alerts.h"
#include "host/view_documents.h"

using testsupport::Child;
namespace fs = std::filesystem;

namespace {

// The exec run and the dialog merge the same form with the same data, so any difference in their
// documents comes from how the settings reach the merge.
const std::string kForm = testsupport::sourceDir() + "/samples/membership-form.pdf";
const std::string kRecords = testsupport::sourceDir() + "/samples/members.csv";

// The document as qpdf writes it uncompressed, without what differs from
// one run to the next: the file identifier and the dates. (qpdf's static
// identifier fixes only the second half of /ID; the first is the file's own,
// which is new for each run.)
std::string Comparable(const std::string& pdf)
{
    std::string output;
    // With "-" as its output file, qpdf writes the document to standard output, which lands in
    // `output`; QDF mode without object streams leaves every object as plain text the expressions
    // below can match. EXPECT_EQ is used, not ASSERT_EQ, because ASSERT_* works only in functions
    // that return void.
    EXPECT_EQ(testsupport::runCommand("qpdf --qdf --object-streams=disable --static-id " + testsupport::shellQuoted(pdf) +
                                          " -",
                                      output),
              0);
    // The key is kept and only its string is emptied, so "/ModDate (x)" becomes "/ModDate ()";
    // `[^)]*` stops at the first closing parenthesis.
    static const std::regex kDates("/(CreationDate|ModDate) *\\([^)]*\\)");
    // Matches the whole /ID array, both strings inside it, up to its first closing bracket.
    static const std::regex kIdentifier("/ID *\\[[^\\]]*\\]");
    return std::regex_replace(std::regex_replace(output, kDates, "/$1 ()"), kIdentifier, "/ID []");
}

// Sorted, because directory_iterator gives no fixed order and the test compares these lists for
// equality.
std::vector<std::string> Names(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(MailMergeRuns, ExecAndTheDialogWriteTheSameDocuments)
{
    const testsupport::AppDataScope appData;
    // The dialog runs in this test's process, so the app data folders are set up inside the scope
    // before it is built.
    UOrvindaleUtils::SetupAppDataFolders();
    testsupport::ScratchFolder folder;
    const fs::path byExec = folder.path() / "exec";
    const fs::path byDialog = folder.path() / "dialog";
    fs::create_directory(byExec);
    fs::create_directory(byDialog);

    std::string output;
    // The relative output path "exec" is expected to land in byExec. Range "2-4" selects records
    // 2, 3 and 4, hence three documents, M_2 to M_4.
    const int status = testsupport::runBatch(
        folder,
        "--exec Tolvek::DataleafMenuItemIName --set mDSourcePath:string=" + testsupport::shellQuoted(kRecords) +
            " --set mDQualifier:int=1 --set mDOutputPath:string=exec --set mDSaveSeparate:bool=true"
            " --set mDCustomFilename:string=M --set mDPrintRangeRadio:bool=true --set mDPrintRangeText:string=2-4"
            " --set mDFlattenOutput:bool=false --set mDReadOnly:bool=false " +
            testsupport::shellQuoted(kForm),
        output);
    ASSERT_EQ(status, 0) << output;
    EXPECT_NE(output.find("The mail merge wrote 3 documents, one for each of 3 records, into "), std::string::npos)
        << output;

    // The dialog merges the document that is open, so only the form is left open. Earlier alerts
    // are cleared so that alerts.back() is this merge's.
    host::closeAllDocs();
    host::openDocFromFile(host::ASPathName(kForm));
    host::clearRecordedAlerts();
    {
        COptionsDlg dialog;
        Child<QLineEdit>(dialog, "sourcePathLineEdit")->setText(QString::fromStdString(kRecords));
        // Index 1 matches mDQualifier:int=1 in the exec run.
        testsupport::Choose(Child<QComboBox>(dialog, "qualifierComboBox"), 1);
        // An absolute folder of its own keeps the dialog's files apart from the exec run's, which
        // share their names.
        Child<QLineEdit>(dialog, "savePathLineEdit")->setText(QString::fromStdString(byDialog.string()));
        Child<QCheckBox>(dialog, "saveSeparatePdfCheckBox")->setChecked(true);
        Child<QLineEdit>(dialog, "customNameLineEdit")->setText("M");
        Child<QRadioButton>(dialog, "rangePrintRadioButton")->setChecked(true);
        Child<QLineEdit>(dialog, "printRangeLineEdit")->setText("2-4");
        Child<QCheckBox>(dialog, "flattenOutputCheckBox")->setChecked(false);
        Child<QCheckBox>(dialog, "readOnlyCheckBox")->setChecked(false);
        // The merge finishes inside click(), since the result and the alert are read straight
        // after it.
        Child<QPushButton>(dialog, "startButton")->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    const auto alerts = testsupport::AlertMessages();
    ASSERT_FALSE(alerts.empty());
    // The dialog reports in an alert what the exec run prints, and it adds the count of fields
    // filled.
    EXPECT_EQ(alerts.back(), "The mail merge wrote 3 documents, one for each of 3 records, into " + byDialog.string() +
                                 ".\nEach record filled the form's 7 fields.");
    host::closeAllDocs();

    const std::vector<std::string> expected = {"M_2.pdf", "M_3.pdf", "M_4.pdf"};
    ASSERT_EQ(Names(byExec), expected);
    ASSERT_EQ(Names(byDialog), expected);
    for (const std::string& name : expected) {
        const std::string a = (byExec / name).string();
        const std::string b = (byDialog / name).string();
        // The text is compared on its own so that a mismatch shows readable words. The QDF forms
        // are compared with EXPECT_TRUE so a failure does not print whole documents.
        EXPECT_EQ(testsupport::pdfText(a), testsupport::pdfText(b)) << name;
        EXPECT_TRUE(Comparable(a) == Comparable(b)) << name << " differs beyond its identifier and dates";
    }
}

} // namespace
