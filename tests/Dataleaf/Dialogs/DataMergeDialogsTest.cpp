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
#include <filesystem>
#include <fstream>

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
#include "Services/UOrvindaleUtilsFolders.h"
#include "TestPaths.h"
#include "host/files.h"
#include "host/view_alerts.h"
#include "host/view_documents.h"

using testsupport::Child;
using namespace dataleaf;
namespace fs = std::filesystem;

namespace {

const std::string kForm = testsupport::sourceDir() + "/samples/membership-form.pdf";
const std::string kRecords = testsupport::sourceDir() + "/samples/members.csv";

class DataMergeDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        UOrvindaleUtils::SetupAppDataFolders();
        host::closeAllDocs();
        mDoc = host::openDocFromFile(host::ASPathName(kForm));
        host::clearRecordedAlerts();
    }
    void TearDown() override { host::closeAllDocs(); }

    testsupport::AppDataScope mAppData;
    testsupport::ScratchFolder mOut;
    host::AVDoc* mDoc = nullptr;
};

// A dialog set up to merge every record of the sample into mOut.
void FillForSamples(COptionsDlg& dialog, const std::string& out)
{
    Child<QLineEdit>(dialog, "sourcePathLineEdit")->setText(QString::fromStdString(kRecords));
    testsupport::Choose(Child<QComboBox>(dialog, "qualifierComboBox"), kDoubleQuote);
    Child<QLineEdit>(dialog, "savePathLineEdit")->setText(QString::fromStdString(out));
    Child<QLineEdit>(dialog, "customNameLineEdit")->setText("Member");
}

TEST_F(DataMergeDialogs, OpensNarrowWithTheDefaultsOfAFreshStart)
{
    COptionsDlg dialog;
    EXPECT_EQ(dialog.width(), 440);
    auto* advanced = Child<QPushButton>(dialog, "advancedButton");
    EXPECT_EQ(advanced->text(), "Advanced Options >>");
    EXPECT_TRUE(Child<QCheckBox>(dialog, "automapCheckBox")->isChecked());
    EXPECT_TRUE(Child<QCheckBox>(dialog, "flattenOutputCheckBox")->isChecked());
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
            if (auto* radio = qobject_cast<QRadioButton*>(control); radio && !checked)
                Child<QRadioButton>(dialog, QString(c.control).replace("range", "all").toLatin1().constData())
                    ->setChecked(true);
            else
                control->setChecked(checked);
            EXPECT_EQ(Child(dialog, c.companion)->isEnabled(), checked == c.enablesWhenChecked)
                << c.control << " " << checked << " -> " << c.companion;
        }
    }
    testsupport::Choose(Child<QComboBox>(dialog, "filenameComboBox"), kNameFromColumn);
    EXPECT_FALSE(Child(dialog, "customNameLineEdit")->isEnabled());
    EXPECT_TRUE(Child(dialog, "formFieldComboBox")->isEnabled());
    testsupport::Choose(Child<QComboBox>(dialog, "filenameComboBox"), kCustomName);
    EXPECT_TRUE(Child(dialog, "customNameLineEdit")->isEnabled());
    EXPECT_FALSE(Child(dialog, "formFieldComboBox")->isEnabled());
}

TEST_F(DataMergeDialogs, ChecksSayTheFirstProblem)
{
    struct Case {
        std::function<void(COptionsDlg&)> spoil;
        std::string says;
    } cases[] = {
        {[](COptionsDlg& d) {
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
             Child<QRadioButton>(d, "rangePageRadioButton")->setChecked(true);
             Child<QLineEdit>(d, "pageRangeLineEdit")->setText("2");
         },
         "The page range 2 must be well defined."},
        {[](COptionsDlg& d) { Child<QLineEdit>(d, "savePathLineEdit")->setText("/no/such/folder"); },
         "The output folder /no/such/folder does not exist."},
    };
    for (const Case& c : cases) {
        COptionsDlg dialog;
        FillForSamples(dialog, mOut.path().string());
        c.spoil(dialog);
        QString shown;
        testsupport::WhenModal<QMessageBox>([&](QMessageBox* box) {
            shown = box->text();
            box->accept();
        });
        dialog.onStart();
        EXPECT_TRUE(shown.toStdString().find(c.says) != std::string::npos) << shown.toStdString();
        EXPECT_FALSE(dialog.result() == QDialog::Accepted);
        EXPECT_TRUE(fs::is_empty(mOut.path()));
    }
}

TEST_F(DataMergeDialogs, ABrokenDataFileIsReportedWithItsLineAndNothingIsWritten)
{
    const std::string csv = mOut.file("bad.csv");
    std::ofstream(csv) << "Name,City\nAnn,Graz\nBob\n";
    const fs::path out = mOut.path() / "out";
    fs::create_directory(out);
    COptionsDlg dialog;
    FillForSamples(dialog, out.string());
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
        COptionsDlg dialog;
        FillForSamples(dialog, mOut.path().string());
        Child<QCheckBox>(dialog, "saveSeparatePdfCheckBox")->setChecked(true);
        Child<QRadioButton>(dialog, "rangePrintRadioButton")->setChecked(true);
        Child<QLineEdit>(dialog, "printRangeLineEdit")->setText("1-3");
        Child<QPushButton>(dialog, "startButton")->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    const auto alerts = testsupport::AlertMessages();
    ASSERT_EQ(alerts.size(), 1u) << "the run says what it did";
    EXPECT_EQ(alerts[0], "The mail merge wrote 3 documents, one for each of 3 records, into " +
                             mOut.path().string() + ".");
    {
        // A run refused keeps its values to itself.
        COptionsDlg refused;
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
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(mOut.path()))
        files.push_back(entry.path().filename().string());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"Member_1.pdf", "Member_2.pdf", "Member_3.pdf"}));

    COptionsDlg again;
    EXPECT_EQ(Child<QLineEdit>(again, "sourcePathLineEdit")->text().toStdString(), kRecords);
    EXPECT_EQ(Child<QLineEdit>(again, "printRangeLineEdit")->text(), "1-3");
    EXPECT_TRUE(Child<QCheckBox>(again, "saveSeparatePdfCheckBox")->isChecked());
    EXPECT_EQ(Child<QComboBox>(again, "formFieldComboBox")->count(), 7) << "the data file's columns";
    EXPECT_EQ(again.RecordCount(), 100);
}

TEST_F(DataMergeDialogs, TheMappingDialogWritesOnOkOnly)
{
    COptionsDlg dialog;
    FillForSamples(dialog, mOut.path().string());
    ASSERT_TRUE(dialog.loadFieldData(QString::fromStdString(kRecords)).isEmpty());
    dialog.autoMapFields();
    CFieldsArray& fields = dialog.Fields();
    ASSERT_EQ(fields.FetchItemAt(2)->column, 2) << "City by name";
    {
        CMapFieldsDlg map(&dialog, &fields, dialog.Records());
        QComboBox* city = map.ColumnChoice(2);
        EXPECT_EQ(city->currentText(), "City");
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
    for (const Case& c : cases) {
        host::ASCab cab;
        CHighlightOptionsDlg dialog(nullptr, &cab);
        EXPECT_TRUE(Child<QRadioButton>(dialog, "blankFieldsRadioButton")->isChecked());
        EXPECT_FALSE(Child(dialog, "fieldTextLineEdit")->isEnabled());
        Child<QRadioButton>(dialog, "specificFieldRadioButton")->setChecked(true);
        Child<QLineEdit>(dialog, "fieldTextLineEdit")->setText(QString::fromUtf8("Zoë"));
        testsupport::Choose(Child<QComboBox>(dialog, "colorComboBox"), c.pick);
        dialog.accept();
        EXPECT_FALSE(cab.getBoolean(kNBlankFields, true));
        EXPECT_STREQ(cab.getString(kFieldText, ""), "Zo\xC3\xAB");
        EXPECT_EQ(cab.getInteger(kHighlightColorIndex, -2), c.pick);
        EXPECT_EQ(cab.getInteger(kHighlightColor, -2), c.storedColour);
    }
    host::ASCab cab;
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
    dialog.accept();
    EXPECT_EQ(cab.getInteger(kHighlightColor, -2), 0x0000FF) << "the custom colour kept";
}

TEST_F(DataMergeDialogs, TheItemNeedsADocumentThatMayBeChangedAndAForm)
{
    EXPECT_TRUE(UDCallbacks::DataleafEnabled(nullptr));
    host::closeAllDocs();
    EXPECT_FALSE(UDCallbacks::DataleafEnabled(nullptr));
    const std::string locked = mOut.file("locked.pdf");
    testsupport::PdfBuilder().pages(1).textField("Name", 0).encryptWithoutModify("", "owner").write(locked);
    host::openDocFromFile(host::ASPathName(locked));
    EXPECT_FALSE(UDCallbacks::DataleafEnabled(nullptr)) << "changing the document is not allowed";
    host::closeAllDocs();

    const std::string plain = mOut.file("plain.pdf");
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
    EXPECT_EQ(testsupport::layoutProblemsAtEverySize(&dialog, "mail-merge"), std::vector<std::string>{});
    Child<QPushButton>(dialog, "advancedButton")->click();
    EXPECT_EQ(testsupport::layoutProblemsAtEverySize(&dialog, "mail-merge-advanced"), std::vector<std::string>{});

    ASSERT_TRUE(dialog.loadFieldData(QString::fromStdString(kRecords)).isEmpty());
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
