// The data-merge dialog, the field mapping dialog and the highlight options
// dialog, driven through their widgets offscreen; the menu item's enable
// rule; and a screenshot of each dialog checked for cut or overlapping
// text.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <climits>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <stdexcept>
#include <sys/resource.h>

#include "AppDataScope.h"
#include "DialogDriving.h"
#include "DialogLayout.h"
#include "Dataleaf/Engine/CFieldDoubleList.h"
#include "Dataleaf/Engine/CFieldsArray.h"
#include "Dataleaf/Engine/DataleafParams.h"
#include "Dataleaf/Ui/CHighlightOptionsDlg.h"
#include "Dataleaf/Ui/CMapFieldsDlg.h"
#include "Dataleaf/Ui/COptionsDlg.h"
#include "Dataleaf/Ui/UDCallbacks.h"
#include "PdfFixtures.h"
#include "RecordedAlerts.h"
#include "Platform/TFileSpecifier.h"
#include "Services/SettingsCabinets.h"
#include "Services/UOrvindaleUtilsFolders.h"
#include "Services/Widgets/CHostModalDlg.h"
#include "TestPaths.h"
#include "host/files.h"
#include "host/view_alerts.h"
#include "host/view_documents.h"
#include "host/view_progress.h"

using testsupport::Child;
using namespace dataleaf;
namespace fs = std::filesystem;

namespace {

// Both samples are read from the source tree; the records path is also what the dialogs are
// expected to remember after an accepted run.
const std::string kForm = testsupport::sourceDir() + "/samples/membership-form.pdf";
const std::string kRecords = testsupport::sourceDir() + "/samples/members.csv";

// gtest builds a new fixture for each test, so every test gets its own mAppData and mOut and
// starts with the sample form as the only open document.
class DataMergeDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Members are constructed before SetUp runs, so mAppData and mOut already exist when the
        // app-data folders are set up here.
        UOrvindaleUtils::SetupAppDataFolders();
        // Closing first leaves the sample form as the only open document, which the menu-item test
        // relies on when it expects the item enabled and then disabled after closing all.
        host::closeAllDocs();
        mDoc = host::openDocFromFile(host::ASPathName(kForm));
        // Alerts raised while opening are dropped so tests that count alerts see only those of
        // their own run.
        host::clearRecordedAlerts();
    }
    // Leaves no document open for the next test's SetUp.
    void TearDown() override { host::closeAllDocs(); }

    testsupport::AppDataScope mAppData;
    testsupport::ScratchFolder mOut;
    host::AVDoc* mDoc = nullptr;
};

// A dialog set up to merge every record of the sample into mOut.
void FillForSamples(COptionsDlg& dialog, const std::string& out)
{
    Child<QLineEdit>(dialog, "sourcePathLineEdit")->setText(QString::fromStdString(kRecords));
    // Double quote is the qualifier used with the sample records file.
    testsupport::Choose(Child<QComboBox>(dialog, "qualifierComboBox"), kDoubleQuote);
    Child<QLineEdit>(dialog, "savePathLineEdit")->setText(QString::fromStdString(out));
    // An empty custom name makes the start check refuse the run (see ChecksSayTheFirstProblem), so
    // one is given; the OK test's files come out as Member_1.pdf to Member_3.pdf from it.
    Child<QLineEdit>(dialog, "customNameLineEdit")->setText("Member");
}

TEST_F(DataMergeDialogs, OpensNarrowWithTheDefaultsOfAFreshStart)
{
    COptionsDlg dialog;
    // 440 is the collapsed width; each click on the advanced button switches between 440 and 863
    // and flips the arrows in its label.
    EXPECT_EQ(dialog.width(), 440);
    auto* advanced = Child<QPushButton>(dialog, "advancedButton");
    EXPECT_EQ(advanced->text(), "Advanced Options >>");
    EXPECT_TRUE(Child<QCheckBox>(dialog, "automapCheckBox")->isChecked());
    EXPECT_TRUE(Child<QCheckBox>(dialog, "flattenOutputCheckBox")->isChecked());
    // Flatten output is on by default, and flattening forces read-only off and disabled, so both
    // expectations on read-only follow from that default.
    EXPECT_FALSE(Child<QCheckBox>(dialog, "readOnlyCheckBox")->isChecked()) << "flattening unchecks it";
    EXPECT_FALSE(Child<QCheckBox>(dialog, "readOnlyCheckBox")->isEnabled());
    EXPECT_EQ(Child<QLineEdit>(dialog, "customNameLineEdit")->text(), "");
    advanced->click();
    EXPECT_EQ(dialog.width(), 863);
    EXPECT_EQ(advanced->text(), "Advanced Options <<");
    advanced->click();
    EXPECT_EQ(dialog.width(), 440);
}

TEST_F(DataMergeDialogs, ControlsEnableTheirCompanions)
{
    COptionsDlg dialog;
    // Each row names a control, a control it governs and whether checking turns that companion on
    // (true) or off (false); automap and flatten work the other way round.
    struct Case {
        const char* control;
        const char* companion;
        bool enablesWhenChecked;
    } cases[] = {
        {"rangePrintRadioButton", "printRangeLineEdit", true},
        {"rangePageRadioButton", "pageRangeLineEdit", true},
        {"rangePageRadioButton", "printComboBox", true},
        {"highlightCheckBox", "fieldOptionsButton", true},
        {"automapCheckBox", "mapFieldsButton", false},
        {"formatDatesCheckBox", "datesInComboBox", true},
        {"formatDatesCheckBox", "datesOutComboBox", true},
        {"flattenOutputCheckBox", "readOnlyCheckBox", false},
    };
    for (const Case& c : cases) {
        auto* control = Child<QAbstractButton>(dialog, c.control);
        for (bool checked : {true, false}) {
            // A checked radio button cannot be unchecked by itself in its group, so its sibling is
            // checked instead; the sibling's name replaces "range" with "all", so
            // rangePrintRadioButton gives allPrintRadioButton.
            if (auto* radio = qobject_cast<QRadioButton*>(control); radio && !checked)
                Child<QRadioButton>(dialog, QString(c.control).replace("range", "all").toLatin1().constData())
                    ->setChecked(true);
            else
                control->setChecked(checked);
            // The companion must be enabled exactly when checked equals enablesWhenChecked: for
            // automapCheckBox checked, true differs from false, so mapFieldsButton must be
            // disabled.
            EXPECT_EQ(Child(dialog, c.companion)->isEnabled(), checked == c.enablesWhenChecked)
                << c.control << " " << checked << " -> " << c.companion;
        }
    }
    // The filename choice enables one of the two name sources and disables the other.
    testsupport::Choose(Child<QComboBox>(dialog, "filenameComboBox"), kNameFromColumn);
    EXPECT_FALSE(Child(dialog, "customNameLineEdit")->isEnabled());
    EXPECT_TRUE(Child(dialog, "formFieldComboBox")->isEnabled());
    testsupport::Choose(Child<QComboBox>(dialog, "filenameComboBox"), kCustomName);
    EXPECT_TRUE(Child(dialog, "customNameLineEdit")->isEnabled());
    EXPECT_FALSE(Child(dialog, "formFieldComboBox")->isEnabled());
}

TEST_F(DataMergeDialogs, ChecksSayTheFirstProblem)
{
    // Each case starts from a valid filled dialog and spoils it; says is a fragment of the first
    // message expected, found by substring.
    struct Case {
        std::function<void(COptionsDlg&)> spoil;
        std::string says;
    } cases[] = {
        {[](COptionsDlg& d) {
             // Two problems at once, range and missing output folder; the range message is
             // expected, so the range is checked before the output folder.
             Child<QRadioButton>(d, "rangePrintRadioButton")->setChecked(true);
             Child<QLineEdit>(d, "printRangeLineEdit")->setText("95-120");
             Child<QLineEdit>(d, "savePathLineEdit")->clear();
         },
         "The page range 95-120 must be well defined."},
        {[](COptionsDlg& d) { Child<QLineEdit>(d, "customNameLineEdit")->clear(); },
         "The Custom Filename option is selected"},
        {[](COptionsDlg& d) { Child<QLineEdit>(d, "savePathLineEdit")->clear(); },
         "An output folder must be provided"},
        {[](COptionsDlg& d) {
             // A single page number in the page range is refused with the same wording as a bad
             // span.
             Child<QRadioButton>(d, "rangePageRadioButton")->setChecked(true);
             Child<QLineEdit>(d, "pageRangeLineEdit")->setText("2");
         },
         "The page range 2 must be well defined."},
        {[](COptionsDlg& d) { Child<QLineEdit>(d, "savePathLineEdit")->setText("/no/such/folder"); },
         "The output folder /no/such/folder does not exist."},
    };
    // A fresh dialog per case, so no spoil carries over into the next.
    for (const Case& c : cases) {
        COptionsDlg dialog;
        FillForSamples(dialog, mOut.path().string());
        c.spoil(dialog);
        QString shown;
        // Registered before onStart so it is waiting when the modal box opens; it records the text
        // and accepts the box so onStart can return.
        testsupport::WhenModal<QMessageBox>([&](QMessageBox* box) {
            shown = box->text();
            box->accept();
        });
        dialog.onStart();
        EXPECT_TRUE(shown.toStdString().find(c.says) != std::string::npos) << shown.toStdString();
        // A refused start must not accept the dialog, and nothing may be written to the output
        // folder.
        EXPECT_FALSE(dialog.result() == QDialog::Accepted);
        EXPECT_TRUE(fs::is_empty(mOut.path()));
    }
}

TEST_F(DataMergeDialogs, ABrokenDataFileIsReportedWithItsLineAndNothingIsWritten)
{
    // The bad data file sits in mOut itself, so output goes to a subfolder whose emptiness can be
    // checked without counting the data file.
    const std::string csv = mOut.file("bad.csv");
    std::ofstream(csv) << "Name,City\nAnn,Graz\nBob\n";
    const fs::path out = mOut.path() / "out";
    fs::create_directory(out);
    COptionsDlg dialog;
    FillForSamples(dialog, out.string());
    // Replaces the sample path that FillForSamples set.
    Child<QLineEdit>(dialog, "sourcePathLineEdit")->setText(QString::fromStdString(csv));
    QString shown;
    testsupport::WhenModal<QMessageBox>([&](QMessageBox* box) {
        shown = box->text();
        box->accept();
    });
    dialog.onStart();
    EXPECT_EQ(shown, "Line 3: 1 values where the first line names 2 columns.");
    EXPECT_TRUE(fs::is_empty(out));
}

TEST_F(DataMergeDialogs, OkMergesKeepsTheSettingsAndTheNextDialogOpensWithThem)
{
    {
        // Scoped so this dialog is gone before the later ones open; they can see its values only
        // through what the accepted run kept.
        COptionsDlg dialog;
        FillForSamples(dialog, mOut.path().string());
        Child<QCheckBox>(dialog, "saveSeparatePdfCheckBox")->setChecked(true);
        // Print range 1-3 limits the run to the first three records, and separate files give one
        // document per record.
        Child<QRadioButton>(dialog, "rangePrintRadioButton")->setChecked(true);
        Child<QLineEdit>(dialog, "printRangeLineEdit")->setText("1-3");
        Child<QPushButton>(dialog, "startButton")->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    // Exactly one alert is expected, the summary of the run.
    const auto alerts = testsupport::AlertMessages();
    ASSERT_EQ(alerts.size(), 1u) << "the run says what it did";
    EXPECT_EQ(alerts[0], "The mail merge wrote 3 documents, one for each of 3 records, into " +
                             mOut.path().string() + ".\nEach record filled the form's 7 fields.");
    {
        // A run refused keeps its values to itself.
        COptionsDlg refused;
        // This dialog opens with the kept settings, so only the range and the separate-file box
        // are changed; neither may reach the settings the last dialog reads.
        Child<QLineEdit>(refused, "printRangeLineEdit")->setText("2-200");
        Child<QCheckBox>(refused, "saveSeparatePdfCheckBox")->setChecked(false);
        QString shown;
        testsupport::WhenModal<QMessageBox>([&](QMessageBox* box) {
            shown = box->text();
            box->accept();
        });
        Child<QPushButton>(refused, "startButton")->click();
        EXPECT_EQ(shown, "Record range: The page range 2-200 must be well defined.");
        EXPECT_NE(refused.result(), QDialog::Accepted);
    }
    // Only the three files of the accepted run may be in mOut; their names are the custom name
    // plus an index from 1.
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(mOut.path()))
        files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"Member_1.pdf", "Member_2.pdf", "Member_3.pdf"}));

    // Opened after one accepted and one refused run, it must show what the accepted run kept.
    COptionsDlg again;
    EXPECT_EQ(Child<QLineEdit>(again, "sourcePathLineEdit")->text().toStdString(), kRecords);
    EXPECT_EQ(Child<QLineEdit>(again, "printRangeLineEdit")->text(), "1-3");
    EXPECT_TRUE(Child<QCheckBox>(again, "saveSeparatePdfCheckBox")->isChecked());
    // Seven entries, one per column of the remembered data file.
    EXPECT_EQ(Child<QComboBox>(again, "formFieldComboBox")->count(), 7) << "the data file's columns";
    // The whole file is counted, not just the 1-3 range that was merged.
    EXPECT_EQ(again.RecordCount(), 100);
}

// Every number the data-merge keys take has a range, and a value given
// outside it refuses the run naming the key and the value as given, before
// anything is merged or kept: the next run without settings is unchanged.
TEST_F(DataMergeDialogs, ANumberOutsideItsKeysRangeIsRefusedNamingKeyAndValue)
{
    // A one-record file, so each accepted run writes a single document.
    std::ofstream(mOut.file("data.csv")) << "Name,City\nAnn,Graz\n";
    // run drives one unattended execution with the given values and returns its refusal text,
    // empty when accepted; the text is read before StopUnattended ends the unattended mode.
    const auto run = [](std::unique_ptr<host::ASCab> values) {
        CHostModalDlg::RunUnattended(std::move(values));
        UDCallbacks::DataleafExec(nullptr);
        const std::string refusal = CHostModalDlg::UnattendedRefusal();
        CHostModalDlg::StopUnattended();
        return refusal;
    };
    fs::create_directory(mOut.path() / "out");
    auto accepted = std::make_unique<host::ASCab>();
    accepted->putString(kSourcePath, mOut.file("data.csv"));
    accepted->putString(kOutputPath, (mOut.path() / "out").string());
    accepted->putString(kCustomFilename, "First");
    // The accepted run is the baseline: it keeps its values, and the kept file's bytes are
    // compared against them after each refused case.
    ASSERT_EQ(run(std::move(accepted)), "");
    TFileSpecifier kept("");
    // Looks up the file the data-merge settings are kept in.
    GetRegFileName(kept, "DataleafOptions");
    const std::string keptPath = static_cast<const char*>(kept);
    // Reads a whole file byte for byte; a file that cannot be opened gives an empty string, which
    // the assert below rules out for the kept file.
    const auto bytes = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string remembered = bytes(keptPath);
    ASSERT_FALSE(remembered.empty());

    struct Case {
        std::string key;
        int value;
    };
    // Hand-picked cases first, then up to two per ranged integer key from the table: one just
    // below its low bound and one just above its high bound.
    std::vector<Case> cases = {{kDelimiter, 7}, {kDatesOutCombo, 10}, {"key3", -2}, {kHighlightColorIndex, 12}};
    // A double key fails the test since every data-merge number must be whole; keys of any other
    // non-integer kind are skipped.
    for (const run::Key& key : SettingsKeys().Keys()) {
        if (key.kind == run::KeyKind::Double)
            ADD_FAILURE() << key.name << ": data-merge numbers are whole";
        if (key.kind != run::KeyKind::Integer)
            continue;
        // Every integer key must carry a range for a refusal to be possible.
        EXPECT_TRUE(key.ranged) << key.name << " takes any number";
        std::string name = key.name;
        // A name ending in '#' is tried with the '#' replaced by 0, so Field# would be tried as
        // Field0.
        if (name.back() == '#')
            name = name.substr(0, name.size() - 1) + "0";
        // Bounds at the int limits are skipped, since one beyond them is no int; for low 0 and
        // high 9 the cases would be -1 and 10.
        if (key.low > INT_MIN)
            cases.push_back({name, static_cast<int>(key.low) - 1});
        if (key.high < INT_MAX)
            cases.push_back({name, static_cast<int>(key.high) + 1});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key + " = " + std::to_string(c.value));
        auto values = std::make_unique<host::ASCab>();
        values->putInteger(c.key, c.value);
        values->putString(kCustomFilename, "Refused");
        const std::string refusal = run(std::move(values));
        // The refusal must name the key and the value exactly as given, so for the first case the
        // kDelimiter key and 7.
        EXPECT_NE(refusal.find("The setting " + c.key + " is " + std::to_string(c.value) + "; it must be between "),
                  std::string::npos)
            << refusal;
        // A refused run must leave the kept settings file unchanged byte for byte.
        EXPECT_EQ(bytes(keptPath), remembered);
    }
    // Nothing was merged but the accepted run; the next run without
    // settings is that run again.
    ASSERT_EQ(run(nullptr), "");
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(mOut.path() / "out"))
        files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    // First.pdf is the accepted run's file; the rerun with the kept settings writes First_2.pdf
    // beside it.
    EXPECT_EQ(files, (std::vector<std::string>{"First.pdf", "First_2.pdf"}));
}

// The values of an unattended merge of the sample records into one
// fillable document "All.pdf" in `out`.
std::unique_ptr<host::ASCab> OneFillableDocument(const fs::path& out)
{
    auto values = std::make_unique<host::ASCab>();
    values->putString(kSourcePath, kRecords);
    values->putInteger(kQualifier, kDoubleQuote);
    values->putString(kOutputPath, out.string());
    // Separate files off and flattening off give one merged document whose fields stay fillable.
    values->putBoolean(kSaveSeparate, false);
    values->putBoolean(kFlattenOutput, false);
    values->putString(kCustomFilename, "All");
    return values;
}

// A stop asked once the merged document is in place (a signal in the last
// moments of an unattended run) comes too late to take it back: the run is
// left done, as its note says; a stop with the last record, before the
// document is placed, takes it back and the run ends cancelled.
TEST_F(DataMergeDialogs, AStopAfterTheDocumentIsInPlaceLeavesTheRunDone)
{
    // Output goes to a subfolder so files() lists only what the merge wrote.
    const fs::path out = mOut.path() / "out";
    fs::create_directory(out);
    const auto run = [&] {
        CHostModalDlg::RunUnattended(OneFillableDocument(out));
        UDCallbacks::DataleafExec(nullptr);
        const std::string refusal = CHostModalDlg::UnattendedRefusal();
        CHostModalDlg::StopUnattended();
        return refusal;
    };
    const auto files = [&] {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(out))
            names.push_back(entry.path().filename().string());
        return names;
    };
    // The stop comes with the note of what was written.
    std::string note;
    // The cancel is requested while the done note is shown, which is after the document is placed;
    // every alert, this one included, still gets its scripted answer.
    host::setAlertPresenter([&](const host::AlertRequest& request) {
        if (request.message.rfind("The mail merge wrote", 0) == 0) {
            note = request.message;
            host::requestCancel();
        }
        return host::scriptedAlertAnswer(request);
    });
    EXPECT_EQ(run(), "");
    // Removed so later alerts are presented as usual.
    host::setAlertPresenter(nullptr);
    // The note is matched by its start only.
    EXPECT_EQ(note.rfind("The mail merge wrote 1 document of 100 records: ", 0), 0u) << note;
    // The cancel requested during the note must not still be raised after the run.
    EXPECT_FALSE(host::cancelRequested()) << "the run is left done";
    EXPECT_EQ(files(), std::vector<std::string>{"All.pdf"});
    EXPECT_EQ(testsupport::pdfInfoPages((out / "All.pdf").string()), 100);

    // The monitor's last value is the last record's.
    const int steps = host::progressState().steps;
    ASSERT_GE(steps, 100);
    host::clearRecordedAlerts();
    // Cancelling after that many steps makes the stop arrive with the last record, before the
    // document is placed.
    host::requestCancelAfterSteps(steps);
    EXPECT_EQ(run(), "") << "a cancel is no refusal";
    // Set back to 0 after the run; the cancel flag the run left is then read and cleared so it
    // does not reach later runs.
    host::requestCancelAfterSteps(0);
    EXPECT_TRUE(host::cancelRequested()) << "the run ends cancelled";
    host::clearCancel();
    // Only the first run's All.pdf is present; the cancelled run added nothing.
    EXPECT_EQ(files(), std::vector<std::string>{"All.pdf"}) << "no second document";
    const auto alerts = testsupport::AlertMessages();
    EXPECT_NE(std::find(alerts.begin(), alerts.end(), "The mail merge was cancelled; no file was written."),
              alerts.end());
}

// What the run meets fails the item, not its values (the settings are
// kept, and the failure says what happened): memory running out at the 30th
// record, or a disk that takes no more of the document as it is written (a
// limit on the size of files stands in for a full disk: the write fails
// as it does there, with the reason the system gives).
TEST_F(DataMergeDialogs, MemoryRunningOutOrAFullDiskFailsTheItemNotItsValues)
{
    // Throwing std::bad_alloc from the progress callback once value reaches 30 during the run
    // gives the out-of-memory failure at the 30th record.
    struct RunningOut : host::ProgressPresenter {
        void changed(const host::ProgressState& state) override
        {
            if (state.running && state.value == 30)
                throw std::bad_alloc();
        }
    } runningOut;
    // opensWith must start the failure text; says must occur somewhere in it.
    const struct {
        const char* name;
        bool memory;
        const char* opensWith;
        const char* says;
    } cases[] = {
        {"memory", true,
         "The system gave the mail merge no more memory after 30 of 100 records; no document was written.", ""},
        {"full disk", false, "The document cannot be saved as \"All.pdf\" in \"",
         ": File too large. The document is larger than one file may be"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        // Each case writes into its own folder so the emptiness check covers that case alone.
        const fs::path out = mOut.path() / each.name;
        fs::create_directory(out);
        struct rlimit old {};
        // The old limit is saved so it can be restored in both cases, though only the disk case
        // changes it.
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
        // Exceeding RLIMIT_FSIZE sends SIGXFSZ, which ends the process by default; with it
        // ignored, the write instead fails with EFBIG, which the system reports as "File too
        // large".
        void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
        if (each.memory) {
            host::setProgressPresenter(&runningOut);
        } else {
            struct rlimit small = old;
            // A 4096-byte soft limit is too small for the 100-record document, so its write fails
            // part way.
            small.rlim_cur = 4096;
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        }
        CHostModalDlg::RunUnattended(OneFillableDocument(out));
        std::string failure;
        // The failure leaves DataleafExec as a std::runtime_error, not as a refusal.
        try {
            UDCallbacks::DataleafExec(nullptr);
        } catch (const std::runtime_error& error) {
            failure = error.what();
        }
        // Limit, handler and presenter are restored before any expectation, so a failed check
        // cannot leave the process limited.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);
        host::setProgressPresenter(nullptr);
        const std::string refusal = CHostModalDlg::UnattendedRefusal();
        CHostModalDlg::StopUnattended();
        // An empty refusal means the values were accepted; the failure text must not call itself a
        // refusal either.
        EXPECT_EQ(refusal, "");
        EXPECT_EQ(failure.rfind(each.opensWith, 0), 0u) << failure;
        EXPECT_NE(failure.find(each.says), std::string::npos) << failure;
        EXPECT_EQ(failure.find("refused"), std::string::npos) << failure;
        // Nothing, not even a partial document, may stay in the folder.
        EXPECT_TRUE(fs::is_empty(out));
    }
}

// One home for the defaults: an absent key shows and reads as the key
// table says, and the "Defaults" button differs from it only where its
// table beside the key table says so.
TEST_F(DataMergeDialogs, TheDialogShowsTheKeyTablesDefaultsAndTheButtonOnlyItsOwn)
{
    // An empty cabinet: reading it through the key table gives each key's table default.
    host::ASCab none;
    COptionsDlg dialog;
    host::ASCab shown;
    // save writes the controls into the dialog's cabinet, which is copied so later changes to the
    // dialog leave shown alone.
    dialog.save();
    shown.copyFrom(dialog.Cabinet());
    const run::KeyTable& keys = SettingsKeys();
    // The keys whose controls show them as they are stored.
    const char* shownKeys[] = {kDelimiter,     kQualifier,     kSaveSeparate,  kFilenameCombo, kPrintRangeRadio,
                               kPageRangeRadio, kPrintCombo,   kAutoMap,       kHighlight,     kFlattenOutput,
                               kRemoveNums,    kFormatDates,   kDatesInCombo,  kDatesOutCombo, kCustomFilename,
                               kSourcePath,    kPrintRecords};
    // Each listed key must read back from the dialog as its table default, compared according to
    // the key's kind.
    for (const char* key : shownKeys) {
        SCOPED_TRACE(key);
        const run::Key& entry = *keys.Find(key);
        if (entry.kind == run::KeyKind::String)
            EXPECT_EQ(keys.String(shown, key), keys.String(none, key));
        else if (entry.kind == run::KeyKind::Boolean)
            EXPECT_EQ(keys.Boolean(shown, key), keys.Boolean(none, key));
        else
            EXPECT_EQ(keys.Integer(shown, key), keys.Integer(none, key));
    }
    // Flattening unchecks and disables "read-only" whatever it holds.
    EXPECT_FALSE(keys.Boolean(shown, kReadOnly));

    // The button: its own values where listed, the key table's elsewhere;
    // what it does not reset stays as it was.
    testsupport::Choose(Child<QComboBox>(dialog, "datesInComboBox"), 4);
    // The check boxes are moved off their defaults and the dates-in choice is set to 4, so the
    // button's resets and what it leaves are both visible.
    Child<QCheckBox>(dialog, "flattenOutputCheckBox")->setChecked(false);
    Child<QCheckBox>(dialog, "readOnlyCheckBox")->setChecked(true);
    Child<QCheckBox>(dialog, "removeNumsCheckBox")->setChecked(true);
    Child<QPushButton>(dialog, "defaultsButton")->click();
    dialog.save();
    const host::ASCab& reset = dialog.Cabinet();
    std::vector<std::string> differing;
    // For each key the button resets, the stored value must be the button's value; keys where that
    // value differs from the table default are collected.
    for (const char* key : kDefaultsButtonResets) {
        SCOPED_TRACE(key);
        const run::Key& value = DefaultsButtonValue(key);
        if (value.kind == run::KeyKind::String) {
            EXPECT_EQ(keys.String(reset, key), value.text);
            if (std::string(value.text) != keys.Find(key)->text)
                differing.push_back(key);
        } else {
            // Booleans and integers are both compared as doubles against value.number, so a stored
            // true reads as 1.
            const double stored = value.kind == run::KeyKind::Boolean ? keys.Boolean(reset, key) : keys.Integer(reset, key);
            EXPECT_EQ(stored, value.number);
            if (value.number != keys.Find(key)->number)
                differing.push_back(key);
        }
    }
    // The button differs from the key table in exactly these five keys, in the order
    // kDefaultsButtonResets lists them.
    EXPECT_EQ(differing, (std::vector<std::string>{kCustomFilename, kPrintRecords, kReadOnly, kRemoveNums, kFormatDates}));
    EXPECT_EQ(keys.Integer(reset, kDatesInCombo), 4) << "the button leaves the date formats";
}

TEST_F(DataMergeDialogs, TheMappingDialogWritesOnOkOnly)
{
    COptionsDlg dialog;
    FillForSamples(dialog, mOut.path().string());
    // An empty result means the records loaded.
    ASSERT_TRUE(dialog.loadFieldData(QString::fromStdString(kRecords)).isEmpty());
    // Field 2 of the form is City and is mapped to column 2 by name.
    dialog.autoMapFields();
    CFieldsArray& fields = dialog.Fields();
    ASSERT_EQ(fields.FetchItemAt(2)->column, 2) << "City by name";
    {
        // The mapping dialog writes to fields only on accept; this first instance is rejected
        // after its changes.
        CMapFieldsDlg map(&dialog, &fields, dialog.Records());
        QComboBox* city = map.ColumnChoice(2);
        EXPECT_EQ(city->currentText(), "City");
        // Eight entries: the seven columns in order, then N/A last; an index is the column number,
        // and the last entry stores -1, as the check after accept shows.
        EXPECT_EQ(map.ColumnChoice(0)->count(), 8) << "seven columns and N/A";
        city->setCurrentIndex(city->count() - 1);
        map.DateChoice(2)->setChecked(true);
        map.reject();
    }
    EXPECT_EQ(fields.FetchItemAt(2)->column, 2) << "Cancel keeps the mapping";
    EXPECT_FALSE(fields.FetchItemAt(2)->isDate);
    {
        CMapFieldsDlg map(&dialog, &fields, dialog.Records());
        map.ColumnChoice(2)->setCurrentIndex(map.ColumnChoice(2)->count() - 1);
        // Index 3 maps field 0 to column 3.
        map.ColumnChoice(0)->setCurrentIndex(3);
        map.DateChoice(2)->setChecked(true);
        map.accept();
    }
    EXPECT_EQ(fields.FetchItemAt(2)->column, -1);
    EXPECT_EQ(fields.FetchItemAt(0)->column, 3);
    EXPECT_TRUE(fields.FetchItemAt(2)->isDate);
}

TEST_F(DataMergeDialogs, TheHighlightDialogStoresItsFourKeysOnOk)
{
    struct Case {
        int pick;
        int storedColour;
    } cases[] = {{9, 0xFF0000}, {5, 0x007FFF}, {0, 0}};
    // Indices 9 and 5 store fixed colours, and index 0 stores 0.
    for (const Case& c : cases) {
        host::ASCab cab;
        // The dialog reads and writes the given cabinet; an empty cabinet shows the defaults,
        // blank fields with the text box disabled.
        CHighlightOptionsDlg dialog(nullptr, &cab);
        EXPECT_TRUE(Child<QRadioButton>(dialog, "blankFieldsRadioButton")->isChecked());
        EXPECT_FALSE(Child(dialog, "fieldTextLineEdit")->isEnabled());
        // Choosing the specific-field option enables the text box so the text can be typed.
        Child<QRadioButton>(dialog, "specificFieldRadioButton")->setChecked(true);
        Child<QLineEdit>(dialog, "fieldTextLineEdit")->setText(QString::fromUtf8("Zoë"));
        testsupport::Choose(Child<QComboBox>(dialog, "colorComboBox"), c.pick);
        dialog.accept();
        // The defaults given to the getters differ from the expected values, so each check fails
        // if its key was not written.
        EXPECT_FALSE(cab.getBoolean(kNBlankFields, true));
        // The text is stored as the UTF-8 bytes of what was typed.
        EXPECT_STREQ(cab.getString(kFieldText, ""), "Zo\xC3\xAB");
        EXPECT_EQ(cab.getInteger(kHighlightColorIndex, -2), c.pick);
        EXPECT_EQ(cab.getInteger(kHighlightColor, -2), c.storedColour);
    }
    host::ASCab cab;
    // A colour given by hand at index 11; the dialog must open on that index.
    cab.putInteger(kHighlightColorIndex, 11);
    cab.putInteger(kHighlightColor, 0x0000FF);
    {
        CHighlightOptionsDlg dialog(nullptr, &cab);
        EXPECT_EQ(Child<QComboBox>(dialog, "colorComboBox")->currentIndex(), 11);
        testsupport::Choose(Child<QComboBox>(dialog, "colorComboBox"), 9);
        dialog.reject();
    }
    EXPECT_EQ(cab.getInteger(kHighlightColorIndex, -2), 11) << "Cancel keeps the cabinet";
    CHighlightOptionsDlg dialog(nullptr, &cab);
    // Accepting with index 11 unchanged keeps the stored colour rather than replacing it.
    dialog.accept();
    EXPECT_EQ(cab.getInteger(kHighlightColor, -2), 0x0000FF) << "the custom colour kept";
}

TEST_F(DataMergeDialogs, TheItemNeedsADocumentThatMayBeChangedAndAForm)
{
    // With the sample form open from SetUp, the item is enabled.
    EXPECT_TRUE(UDCallbacks::DataleafEnabled(nullptr));
    host::closeAllDocs();
    EXPECT_FALSE(UDCallbacks::DataleafEnabled(nullptr));
    const std::string locked = mOut.file("locked.pdf");
    // Encrypted without the modify permission, so the document opens but may not be changed.
    testsupport::PdfBuilder().pages(1).textField("Name", 0).encryptWithoutModify("", "owner").write(locked);
    host::openDocFromFile(host::ASPathName(locked));
    EXPECT_FALSE(UDCallbacks::DataleafEnabled(nullptr)) << "changing the document is not allowed";
    host::closeAllDocs();

    const std::string plain = mOut.file("plain.pdf");
    // A page without fields: running the item gives exactly one alert, and nothing else is shown.
    testsupport::PdfBuilder().pages(1).write(plain);
    host::openDocFromFile(host::ASPathName(plain));
    host::clearRecordedAlerts();
    UDCallbacks::DataleafExec(nullptr);
    const auto alerts = testsupport::AlertMessages();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0], "The current PDF does not contain any recognized form fields. Please open a PDF which "
                         "contains form fields and try again.");
}

TEST_F(DataMergeDialogs, ScreenshotsShowNothingCutOrOverlapping)
{
    COptionsDlg dialog;
    FillForSamples(dialog, mOut.path().string());
    dialog.show();
    // Each layout is checked at every size the helper tries, under the given screenshot name; both
    // the collapsed and the advanced width are covered.
    EXPECT_EQ(testsupport::layoutProblemsAtEverySize(&dialog, "mail-merge"), std::vector<std::string>{});
    Child<QPushButton>(dialog, "advancedButton")->click();
    EXPECT_EQ(testsupport::layoutProblemsAtEverySize(&dialog, "mail-merge-advanced"), std::vector<std::string>{});

    ASSERT_TRUE(dialog.loadFieldData(QString::fromStdString(kRecords)).isEmpty());
    // The map dialog is checked at its shown size only, and its screenshot is saved separately.
    CMapFieldsDlg map(&dialog, &dialog.Fields(), dialog.Records());
    map.show();
    EXPECT_EQ(testsupport::layoutProblems(&map), std::vector<std::string>{});
    EXPECT_TRUE(testsupport::saveScreenshot(&map, "map-fields"));

    host::ASCab cab;
    CHighlightOptionsDlg highlight(nullptr, &cab);
    highlight.show();
    EXPECT_EQ(testsupport::layoutProblemsAtEverySize(&highlight, "field-highlighting"), std::vector<std::string>{});
}

} // namespace
