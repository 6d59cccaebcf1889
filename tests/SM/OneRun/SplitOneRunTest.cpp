// The same split settings given two ways, the Split item's dialog driven
// through its widgets in this process and orvindale-batch with the command
// "QMPX_Split" and --set values, make the same files from the LaTeX
// manual: the same names, and files that agree object by object (the
// trailer's /ID and the information's dates aside) and in the text
// pdftotext reads. Split by bookmark levels with navigation fixed, and into
// groups of pages with the bookmarks left out.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>

#include "AppDataScope.h"
#include "DialogDriving.h"
#include "PdfContent.h"
#include "PdfFixtures.h"
#include "SM/Commands/SplitBatchCommand.h"
#include "SM/Engine/Split/SplitParams.h"
#include "SM/Ui/CSplitDlg.h"
#include "SM/Ui/USMCallbacks.h"
#include "TestPaths.h"
#include "Services/UOrvindaleUtilsFolders.h"
#include "host/cabinet.h"
#include "host/files.h"
#include "host/view_alerts.h"
#include "host/view_documents.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Child;

// Sorted so the two folders compare equal regardless of directory iteration order.
std::vector<std::string> NamesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// The cabinet as --set values of orvindale-batch, the destination folder
// given as `folder`.
std::string SetValues(const host::ASCab& params, const std::string& folder)
{
    // Each cabinet key becomes one --set argument of the form key:kind=value, for example
    // key:int=7.
    std::string values;
    for (const std::string& key : params.keys()) {
        std::string value;
        switch (params.kindOf(key)) {
        case host::CabinetValueKind::Integer:
            value = key + ":int=" + std::to_string(params.getInteger(key));
            break;
        case host::CabinetValueKind::Boolean:
            value = key + ":bool=" + (params.getBoolean(key) ? "true" : "false");
            break;
        case host::CabinetValueKind::String:
            // The destination folder is swapped for the batch folder, so the batch does not
            // overwrite the dialog's files.
            value = key + ":string=" + (key == SplitParams::kTargetFolderName ? folder : params.getString(key, ""));
            break;
        // Any other kind fails the test. The continue skips this key, since it applies to the
        // enclosing for loop and not the switch.
        default:
            ADD_FAILURE() << key << " is of a kind --set does not give";
            continue;
        }
        values += " --set " + testsupport::shellQuoted(value);
    }
    return values;
}

class SplitOneRun : public ::testing::Test {
protected:
    // Runs once for the whole suite, before any of its tests.
    static void SetUpTestSuite() { PIInitializeSplitCommandHandler(); }
    void SetUp() override
    {
        UOrvindaleUtils::SetupAppDataFolders();
        fs::copy_file(testsupport::latexManual(), File("manual.pdf"));
        host::clearRecordedAlerts();
    }
    void TearDown() override { host::closeAllDocs(); }

    std::string File(const std::string& name) const { return scratch().file(name); }
    const testsupport::ScratchFolder& scratch() const { return appData.scratch(); }

    // The Split item on the manual in the window, its dialog set by `fill`
    // with the destination `folder`; answers the settings the dialog gave.
    std::unique_ptr<host::ASCab> ThroughTheDialog(const std::function<void(CSplitDlg&)>& fill,
                                                  const std::string& folder)
    {
        // The folder must exist before the dialog is given it as destination.
        fs::create_directories(folder);
        EXPECT_NE(host::openDocFromFile(host::pathFromText(File("manual.pdf"))), nullptr);
        std::unique_ptr<host::ASCab> given;
        // The zero-delay timer fires once the command's modal dialog is running its event loop. If
        // the active modal widget is not a CSplitDlg, nothing is filled, `given` stays null, and
        // the caller's check fails.
        QTimer::singleShot(0, [&] {
            if (auto* dialog = qobject_cast<CSplitDlg*>(QApplication::activeModalWidget())) {
                fill(*dialog);
                // Set after `fill`, so every case writes into its own folder whatever `fill`
                // chose.
                Child<QRadioButton>(dialog, "inRadioBtn")->setChecked(true);
                Child<QLineEdit>(dialog, "destFolderLineEdit")->setText(QString::fromStdString(folder));
                // The settings are read while the dialog is still open, before Split is pressed.
                // They are the ones handed to the batch.
                given = dialog->GetParams();
                QTest::mouseClick(Child<QPushButton>(dialog, "splitBtn"), Qt::LeftButton);
            }
        });
        USMCallbacks::ASM_SplitFileCommand(nullptr);
        // Lets pending events run before the documents are closed.
        QApplication::processEvents();
        host::closeAllDocs();
        return given;
    }

    testsupport::AppDataScope appData;
};

TEST_F(SplitOneRun, DialogAndBatchMakeTheSameFiles)
{
    // The first case splits at bookmark level 1 only and updates navigation. The second splits
    // into files of 7 pages, removes all bookmarks and leaves navigation alone.
    const struct {
        const char* what;
        std::function<void(CSplitDlg&)> fill;
    } cases[] = {
        {"bookmark levels, navigation fixed",
         [](CSplitDlg& dialog) {
             Child<QRadioButton>(dialog, "byBookmarksRadioBtn")->setChecked(true);
             Child<QSpinBox>(dialog, "byBookmarksFromSpinBox")->setValue(1);
             Child<QSpinBox>(dialog, "byBookmarksToSpinBox")->setValue(1);
             Child<QCheckBox>(dialog, "updateNavElementsCheckBox")->setChecked(true);
         }},
        {"groups of pages, no bookmarks",
         [](CSplitDlg& dialog) {
             Child<QRadioButton>(dialog, "intoFilesOFRadioBtn")->setChecked(true);
             Child<QSpinBox>(dialog, "intoFilesOfSpinBox")->setValue(7);
             testsupport::Choose(Child<QComboBox>(dialog, "bookmarksStateCombo"), SplitParams::kBookmarksRemoveAll);
             Child<QCheckBox>(dialog, "updateNavElementsCheckBox")->setChecked(false);
         }},
    };
    // Incremented in the dialog folder's name, so dialog1 pairs with batch1 and dialog2 with
    // batch2.
    int number = 0;
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        const std::string dialogFolder = File("dialog" + std::to_string(++number));
        const std::string batchFolder = File("batch" + std::to_string(number));
        const std::unique_ptr<host::ASCab> given = ThroughTheDialog(test.fill, dialogFolder);
        ASSERT_NE(given, nullptr) << "the dialog did not show";
        // Exactly one alert is expected. rfind at position 0 checks only that it starts with the
        // given text.
        ASSERT_EQ(host::recordedAlerts().size(), 1u);
        EXPECT_EQ(host::recordedAlerts()[0].request.message.rfind("The document was split into ", 0), 0u)
            << host::recordedAlerts()[0].request.message;
        host::clearRecordedAlerts();

        fs::create_directories(batchFolder);
        std::string said;
        // The dialog's settings replayed through --set, with the manual as the only input.
        EXPECT_EQ(testsupport::runBatch(scratch(), "--command QMPX_Split" + SetValues(*given, batchFolder) +
                                                       " manual.pdf",
                                        said),
                  0)
            << said;
        EXPECT_NE(said.find("manual.pdf: done"), std::string::npos) << said;

        const std::vector<std::string> names = NamesIn(dialogFolder);
        // More than two files guards against a split that wrote almost nothing, because two empty
        // folders would also compare equal.
        EXPECT_GT(names.size(), 2u);
        EXPECT_EQ(NamesIn(batchFolder), names);
        for (const std::string& name : names) {
            SCOPED_TRACE(name);
            const std::string dialog = dialogFolder + "/" + name;
            const std::string batch = batchFolder + "/" + name;
            // A missing batch file has already failed the name comparison above. It is skipped so
            // that reading it does not fail a second time.
            if (!fs::exists(batch))
                continue;
            EXPECT_EQ(testsupport::firstDifference(testsupport::pdfContent(dialog), testsupport::pdfContent(batch)),
                      "");
            EXPECT_EQ(testsupport::pdfText(batch), testsupport::pdfText(dialog));
        }
    }
}

} // namespace
