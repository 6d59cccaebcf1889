// The menu item in this process: its enabled state follows the front
// document's permissions, each run opens its result in a new window with
// the first free "New Imposition" title, leaving the source as it was, and
// a cancelled run shows what it made only to a person.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <climits>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "AppDataScope.h"
#include "DialogDriving.h"
#include "Imposition/Engine/ImpositionKeys.h"
#include "Imposition/Ui/CImpositionMainDlg.h"
#include "Imposition/Ui/UIMPCallbacks.h"
#include "ImpositionTestSupport.h"
#include "PdfFixtures.h"
#include "RecordedAlerts.h"
#include "Services/Widgets/CHostModalDlg.h"
#include "Services/COrvindalePrefs.h"
#include "Services/UOrvindaleUtilsFolders.h"
#include "host/files.h"
#include "host/pd.h"
#include "host/view_alerts.h"
#include "host/view_documents.h"
#include "host/view_progress.h"

using testsupport::Child;

TEST(ImpositionWindowTest, EachRunOpensANewWindowWithAFreeTitle)
{
    testsupport::AppDataScope appData;
    UOrvindaleUtils::SetupAppDataFolders();
    const std::string source = appData.scratch().file("eight.pdf");
    testsupport::PdfBuilder().pages(8).write(source);
    const std::string locked = appData.scratch().file("locked.pdf");
    testsupport::PdfBuilder().pages(2).encryptWithoutModify("", "owner").write(locked);

    EXPECT_FALSE(UIMPCallbacks::ImpositionEnabled(nullptr));
    ASSERT_NE(host::openDocFromFile(host::ASPathName(locked)), nullptr);
    EXPECT_FALSE(UIMPCallbacks::ImpositionEnabled(nullptr));
    host::closeAllDocs();

    host::AVDoc* front = host::openDocFromFile(host::ASPathName(source));
    ASSERT_NE(front, nullptr);
    EXPECT_TRUE(UIMPCallbacks::ImpositionEnabled(nullptr));
    auto values = std::make_unique<host::ASCab>();
    values->putInteger("kImposType", 2);
    values->putBoolean("kAutoSizeMedia", true);
    CHostModalDlg::RunUnattended(std::move(values));
    std::vector<std::string> titles;
    for (int run = 0; run < 2; ++run) {
        host::setActiveDoc(front);
        UIMPCallbacks::ImpositionExec(nullptr);
    }
    CHostModalDlg::StopUnattended();
    for (host::AVDoc* doc : host::openDocs())
        titles.push_back(doc->title());
    EXPECT_EQ(titles, (std::vector<std::string>{"eight.pdf", "New Imposition", "New Imposition 1"}));
    host::AVDoc* result = host::openDocs().back();
    EXPECT_EQ(host::pageCount(result->pdDoc()), 4);
    EXPECT_EQ(host::documentFlags(front->pdDoc()) & host::docflags::NeedsSave, 0u);

    // Save As first offers the source's folder.
    EXPECT_EQ(host::documentSaveFolder(result->pdDoc()),
              std::filesystem::path(source).parent_path().string());

    // Saved as a file, the window is named by it.
    const std::string saved = appData.scratch().file("booklet.pdf");
    host::saveDocument(result->pdDoc(), host::ASPathName(saved), host::saveflags::Full, host::SaveMode::SaveAs);
    EXPECT_EQ(result->title(), "booklet.pdf");
    host::closeAllDocs();
}

TEST(ImpositionWindowTest, ACancelledRunShowsTheSidesMadeInTheWindowAndNothingUnattended)
{
    testsupport::AppDataScope appData;
    UOrvindaleUtils::SetupAppDataFolders();
    const std::string source = appData.scratch().file("ten.pdf");
    testsupport::PdfBuilder().labelPrefix("P").pages(10).write(source);
    const std::string said = "The imposition was cancelled. The new document holds the 2 sheet side(s) made before.";
    for (const bool unattended : {false, true}) {
        SCOPED_TRACE(unattended ? "unattended" : "in the window");
        host::AVDoc* front = host::openDocFromFile(host::ASPathName(source));
        ASSERT_NE(front, nullptr);
        host::clearRecordedAlerts();
        // One page a sheet, on a sheet sized to it, without marks.
        if (unattended) {
            auto values = std::make_unique<host::ASCab>();
            values->putInteger("kImposType", 0);
            values->putInteger("kHorCopies", 1);
            values->putInteger("kVertCopies", 1);
            values->putBoolean("kAutoSizeMedia", true);
            values->putBoolean("kAddCropMarks", false);
            CHostModalDlg::RunUnattended(std::move(values));
        } else {
            testsupport::WhenModal<CImpositionMainDlg>([](CImpositionMainDlg* dialog) {
                Child<QSpinBox>(dialog, "layoutColumnsSpinBox")->setValue(1);
                Child<QSpinBox>(dialog, "layoutRowsSpinBox")->setValue(1);
                Child<QCheckBox>(dialog, "optionsCropMarksCheckBox")->setChecked(false);
                Child<QPushButton>(dialog, "okButton")->click();
            });
        }
        // Once the ten pages are read, as the second sheet is made.
        host::requestCancelAfterSteps(10 + 2);
        UIMPCallbacks::ImpositionExec(nullptr);
        host::requestCancelAfterSteps(0);
        host::clearCancel();
        CHostModalDlg::StopUnattended();
        EXPECT_EQ(testsupport::AlertMessages(), std::vector<std::string>{said});
        if (unattended) {
            // Nothing is left to be written.
            EXPECT_EQ(host::openDocs().size(), 1u);
        } else {
            // The sides made before stay in view, unsaved.
            ASSERT_EQ(host::openDocs().size(), 2u);
            EXPECT_EQ(host::pageCount(host::openDocs().back()->pdDoc()), 2);
        }
        host::closeAllDocs();
    }
}

namespace {

// A number as a refusal names it.
std::string Named(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.12g", value);
    return text;
}

} // namespace

// Every number the imposition keys take has a range, and a value given
// outside it refuses the run naming the key and the value as given: nothing
// is imposed, nothing is remembered, and the next run without settings is
// the last accepted one.
TEST(ImpositionWindowTest, ANumberOutsideItsKeysRangeIsRefusedNamingKeyAndValue)
{
    testsupport::AppDataScope appData;
    UOrvindaleUtils::SetupAppDataFolders();
    const std::string source = appData.scratch().file("four.pdf");
    testsupport::PdfBuilder().pages(4).write(source);
    host::AVDoc* front = host::openDocFromFile(host::ASPathName(source));
    ASSERT_NE(front, nullptr);
    const auto run = [front](std::unique_ptr<host::ASCab> values) {
        host::setActiveDoc(front);
        CHostModalDlg::RunUnattended(std::move(values));
        UIMPCallbacks::ImpositionExec(nullptr);
        const std::string refusal = CHostModalDlg::UnattendedRefusal();
        CHostModalDlg::StopUnattended();
        return refusal;
    };
    // Accepted and remembered: two pages a side.
    auto accepted = std::make_unique<host::ASCab>();
    accepted->putInteger("kImposType", 0);
    accepted->putInteger("kHorCopies", 2);
    accepted->putInteger("kVertCopies", 1);
    accepted->putBoolean("kAutoSizeMedia", true);
    ASSERT_EQ(run(std::move(accepted)), "");
    const std::string remembered = FileBytes(CImpositionMainDlg::LastUsedFile().toStdString());
    ASSERT_FALSE(remembered.empty());

    struct Case {
        std::string key;
        run::KeyKind kind;
        double value;
    };
    // The faults first seen (each ran "done" with a value of its own),
    // then both sides of every range of the key table. Creep goes down to
    // -2 of the unit the dialog shows: -144 pt in inches, the unit here.
    std::vector<Case> cases = {
        {"kPageOrder", run::KeyKind::Integer, 7},      {"kHorCopies", run::KeyKind::Integer, -3},
        {"kVertCopies", run::KeyKind::Integer, 0},     {"kSheetsPerFold", run::KeyKind::Integer, INT_MIN},
        {"kCreep", run::KeyKind::Double, -145},          {"kImposType", run::KeyKind::Integer, 9},
        {"kMarginLeft", run::KeyKind::Double, NAN},
    };
    for (const run::Key& key : ImpositionKeyTable().Keys()) {
        if (key.kind != run::KeyKind::Integer && key.kind != run::KeyKind::Double)
            continue;
        EXPECT_TRUE(key.ranged) << key.name << " takes any number";
        const double step = key.kind == run::KeyKind::Integer ? 1 : 0.01;
        cases.push_back({key.name, key.kind, key.low - step});
        cases.push_back({key.name, key.kind, key.high + step});
    }
    const size_t windows = host::openDocs().size();
    for (const Case& c : cases) {
        const std::string value = Named(c.value);
        SCOPED_TRACE(c.key + " = " + value);
        auto values = std::make_unique<host::ASCab>();
        if (c.kind == run::KeyKind::Integer)
            values->putInteger(c.key, static_cast<int>(c.value));
        else
            values->putDouble(c.key, c.value);
        const std::string refusal = run(std::move(values));
        EXPECT_NE(refusal.find("The setting " + c.key + " is " + value + "; it must be "), std::string::npos)
            << refusal;
        EXPECT_EQ(host::openDocs().size(), windows) << "something was imposed";
        EXPECT_EQ(FileBytes(CImpositionMainDlg::LastUsedFile().toStdString()), remembered);
    }
    // The next run without settings is the one accepted before.
    ASSERT_EQ(run(nullptr), "");
    ASSERT_EQ(host::openDocs().size(), windows + 1);
    EXPECT_EQ(host::pageCount(host::openDocs().back()->pdDoc()), 2);
    host::closeAllDocs();
}

// A layout the run would refuse is refused at OK: the dialog stays open
// with what was typed and says why; once it is mended, OK imposes and the
// dialog opens next time with the accepted values.
TEST(ImpositionWindowTest, ALayoutRefusedAtOkKeepsTheDialogOpenWithWhatWasTyped)
{
    testsupport::AppDataScope appData;
    UOrvindaleUtils::SetupAppDataFolders();
    COrvindalePrefs prefs;
    prefs.IMPSetUnits(3); // points
    prefs.PrefsSync();
    const std::string source = appData.scratch().file("nine.pdf");
    testsupport::PdfBuilder().pages(9).write(source);
    host::AVDoc* front = host::openDocFromFile(host::ASPathName(source));
    ASSERT_NE(front, nullptr);
    host::clearRecordedAlerts();

    std::string said;
    bool stayedOpen = false;
    std::vector<double> marginsAfterRefusal;
    const char* margins[] = {"mediaMarginLDSpinBox", "mediaMarginRDSpinBox", "mediaMarginTDSpinBox",
                             "mediaMarginBDSpinBox"};
    testsupport::WhenModal<CImpositionMainDlg>([&](CImpositionMainDlg* dialog) {
        // One page a side of Letter, fitted, with margins wider than the
        // sheet.
        Child<QSpinBox>(dialog, "layoutColumnsSpinBox")->setValue(1);
        Child<QSpinBox>(dialog, "layoutRowsSpinBox")->setValue(1);
        Child<QComboBox>(dialog, "layoutPrintingComboBox")->setCurrentIndex(0);
        Child<QCheckBox>(dialog, "mediaAutosizeMediaCheckBox")->setChecked(false);
        Child<QRadioButton>(dialog, "mediaFitToMediaSizeRadioBtn")->setChecked(true);
        auto* table = Child<QTableView>(dialog, "mediaTableView");
        table->setCurrentIndex(table->model()->index(0, 0));
        const double typed[] = {500, 400, 12.5, 7.25};
        for (int i = 0; i < 4; ++i)
            Child<QDoubleSpinBox>(dialog, margins[i])->setValue(typed[i]);
        testsupport::WhenModal<QMessageBox>([&, dialog](QMessageBox* box) {
            said = box->text().toStdString();
            box->accept();
            // After the message: still open, as typed; mended, OK goes on.
            QTimer::singleShot(0, [&, dialog] {
                stayedOpen = dialog->isVisible();
                for (const char* name : margins)
                    marginsAfterRefusal.push_back(Child<QDoubleSpinBox>(dialog, name)->value());
                EXPECT_FALSE(std::filesystem::exists(CImpositionMainDlg::LastUsedFile().toStdString()))
                    << "a refused layout was remembered";
                Child<QDoubleSpinBox>(dialog, "mediaMarginLDSpinBox")->setValue(10);
                Child<QDoubleSpinBox>(dialog, "mediaMarginRDSpinBox")->setValue(10);
                Child<QPushButton>(dialog, "okButton")->click();
            });
        });
        Child<QPushButton>(dialog, "okButton")->click();
    });
    host::setActiveDoc(front);
    UIMPCallbacks::ImpositionExec(nullptr);
    EXPECT_EQ(said, "The margins are larger than the sheet.");
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(marginsAfterRefusal, (std::vector<double>{500, 400, 12.5, 7.25}));
    ASSERT_EQ(host::openDocs().size(), 2u) << "the mended layout was not imposed";
    EXPECT_EQ(host::pageCount(host::openDocs().back()->pdDoc()), 9);

    CImpositionMainDlg reopened;
    EXPECT_EQ(Child<QDoubleSpinBox>(reopened, "mediaMarginLDSpinBox")->value(), 10);
    EXPECT_EQ(Child<QDoubleSpinBox>(reopened, "mediaMarginBDSpinBox")->value(), 7.25);
    host::closeAllDocs();
}
