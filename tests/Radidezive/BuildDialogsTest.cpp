// The Build Bookmarks dialog and its level dialog driven through their
// widgets: the enable rules, a build from the menu on the front document,
// the batch command's modal use, and a word picked on the page.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <optional>
#include <optional>

#include "AppDataScope.h"
#include "BookmarkTestSupport.h"
#include "BuilderFixtures.h"
#include "Radidezive/Ui/BuildBookmarksDialogs.h"
#include "Radidezive/Engine/BuildLevels.h"
#include "Radidezive/Engine/BuildRun.h"
#include "Radidezive/Ui/CBookmarkAttributesDlg.h"
#include "Radidezive/Ui/CBuildBookmarksDlg.h"
#include "Radidezive/Ui/UBCallbacks.h"
#include "Services/RectangleSelectionTool.h"
#include "Services/SettingsCabinets.h"
#include "TextPdf.h"
#include "Services/UOrvindaleUtilsFolders.h"
#include "host/view_alerts.h"
#include "host/view_documents.h"
#include "host/view_modal.h"
#include "host/view_tools.h"
#include "host/words.h"
#include "Libraries/Corvale/Utilities/LengthUnits.h"
#include "DialogDriving.h"
#include "RecordedAlerts.h"
#include "TestPaths.h"

using namespace buildtest;

namespace {

using testsupport::Child;
using testsupport::WhenModal;

// Hidden dialogs are passed over, so a closed dialog still waiting for deletion is not returned;
// null when none shows.
template <typename T>
T* Visible()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<T*>(widget); dialog && widget->isVisible())
            return dialog;
    return nullptr;
}

// PDF operator setting the fill colour to RGB red. The level dialog reads it back as "Red".
const std::string kRed = "1 0 0 rg";

class BuildDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        UOrvindaleUtils::SetupAppDataFolders();
        // The tool is registered once per process; later fixtures find it by name.
        if (!host::toolByName(host::atomFromString("VEDA_RectangleSelection")))
            InitializeRectangleSelectionTool();
    }
    void TearDown() override
    {
        // Flushing deferred deletes first lets closed dialogs really go. Then no modal may remain
        // and the global level-dialog pointer must be null.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        host::closeAllDocs();
        EXPECT_EQ(host::modalDepth(), 0);
        EXPECT_EQ(lBookmarkAttributesDlg, nullptr);
    }
    host::AVDoc* OpenFront()
    {
        // Page 1 holds Alpha (18, red) and Beta (14, black); page 2 holds Gamma (18, red). A
        // size-only build of 18 then 14 therefore gives "Alpha(Beta) Gamma".
        testsupport::writeBytes(folder.file("doc.pdf"),
                                HeadingsPdf({{{"Alpha", 18, "F2", kRed, 72, 720}, {"Beta", 14, "F2", "0 g", 72, 680}},
                                             {{"Gamma", 18, "F2", kRed, 72, 720}}}));
        return host::openDocFromFile(host::ASPathName(folder.file("doc.pdf")));
    }
    std::string SavedFront()
    {
        const std::string path = folder.file("front.pdf");
        // The outline is checked from a file copy of the active document, read back with qpdf.
        host::saveDocumentAsNewFile(host::activeDoc()->pdDoc(), host::ASPathName(path), host::saveflags::Full,
                                    host::SaveMode::WriteCopy);
        return path;
    }
    // The dblatex manual in front with its Build Bookmarks dialog open (null
    // when it is not); `installing` receives the word "Installing" of page
    // 21, a chapter title.
    CBuildBookmarksDlg* OpenManualBuild(std::optional<host::Word>& installing)
    {
        std::filesystem::copy_file(testsupport::dblatexManual(), folder.file("manual.pdf"));
        if (!host::openDocFromFile(host::ASPathName(folder.file("manual.pdf"))))
            return nullptr;
        UBCallbacks::BuildBookmarksCommand(nullptr);
        // The page index counts from 0, so 20 is page 21.
        const host::PageWords words = host::wordFinderFor(host::activeDoc()->pdDoc())->pageWords(20);
        for (const host::Word& word : words)
            if (word.text() == "Installing") {
                installing = word;
                break;
            }
        return Visible<CBuildBookmarksDlg>();
    }
    std::string FrontShape() { return outlinetest::Shape(outlinetest::ReadOutline(SavedFront())); }
    testsupport::AppDataScope scope;
    testsupport::ScratchFolder folder;
};

// Only Level 1 starts enabled; Build and Export stay off until a level is set.
TEST_F(BuildDialogs, LevelsOpenOneAfterAnotherAndRepeatsCountAsUnset)
{
    CBuildBookmarksDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), "Build Bookmarks");
    EXPECT_TRUE(dialog.levelButton(1)->isEnabled());
    for (int level = 2; level <= 5; ++level)
        EXPECT_FALSE(dialog.levelButton(level)->isEnabled()) << level;
    EXPECT_FALSE(dialog.buildButton()->isEnabled());
    EXPECT_FALSE(dialog.exportButton()->isEnabled());

    PutSizeLevel(*dialog.mCab, 1, 18);
    // The same settings on Level 2 as on Level 1 count as unset. Its label is disabled and Level 3
    // stays closed until Level 2 differs.
    PutSizeLevel(*dialog.mCab, 2, 18); // the same caption as Level 1
    dialog.SetUserData();
    EXPECT_EQ(dialog.levelLabel(1)->text(), "Size:18.00 ");
    EXPECT_TRUE(dialog.buildButton()->isEnabled());
    EXPECT_TRUE(dialog.levelButton(2)->isEnabled());
    EXPECT_FALSE(dialog.levelLabel(2)->isEnabled());
    EXPECT_FALSE(dialog.levelButton(3)->isEnabled());

    PutSizeLevel(*dialog.mCab, 2, 14);
    dialog.SetUserData();
    EXPECT_TRUE(dialog.levelLabel(2)->isEnabled());
    EXPECT_TRUE(dialog.levelButton(3)->isEnabled());
    dialog.clearButton(2)->click();
    // Clearing marks the level unset with mtype -1. Its Level button stays enabled for a new
    // choice.
    EXPECT_EQ(dialog.mCab->getInteger("mtype2", 0), -1);
    EXPECT_FALSE(dialog.clearButton(2)->isEnabled());
    EXPECT_TRUE(dialog.levelButton(2)->isEnabled());

    auto* magnification = Child<QComboBox>(&dialog, "magnificationComboBox");
    // Index 1 of the magnification list enables the zoom spin box, but only after doUpdate applies
    // the change.
    magnification->setCurrentIndex(1);
    dialog.doUpdate();
    EXPECT_TRUE(Child<QSpinBox>(&dialog, "magnificationSpinBox")->isEnabled());
}

// The level dialog says OK or Cancel and the build dialog shows the
// outcome, without the level dialog knowing the build dialog.
TEST_F(BuildDialogs, ALevelConfirmedInItsDialogShowsInItsCaption)
{
    CBuildBookmarksDlg dialog;
    // Both passes expect 16: the confirmed first pass sets it, and the cancelled 20 of the second
    // pass must not replace it.
    for (bool confirm : {true, false}) {
        SCOPED_TRACE(confirm);
        dialog.levelButton(1)->click();
        auto* level = dialog.findChild<CBookmarkAttributesDlg*>();
        ASSERT_NE(level, nullptr);
        Child<QCheckBox>(level, "fontNameCheckBox")->setChecked(false);
        Child<QCheckBox>(level, "FontSizeCheckBox")->setChecked(true);
        Child<QDoubleSpinBox>(level, "fontSizeDoubleSpinBox")->setValue(confirm ? 16 : 20);
        Child<QPushButton>(level, confirm ? "okButton" : "cancelButton")->click();
        // The closed level dialog is deleted here, so the next pass finds a new one.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(dialog.levelLabel(1)->text(), "Size:16.00 ");
        EXPECT_TRUE(dialog.buildButton()->isEnabled());
    }
}

TEST_F(BuildDialogs, BuildFromTheMenuMakesTheFrontDocumentsBookmarksAndRemembers)
{
    OpenFront();
    UBCallbacks::BuildBookmarksCommand(nullptr);
    auto* dialog = Visible<CBuildBookmarksDlg>();
    ASSERT_NE(dialog, nullptr);
    PutSizeLevel(*dialog->mCab, 1, 18);
    PutSizeLevel(*dialog->mCab, 2, 14);
    dialog->SetUserData();
    // Insertion index 1 is kept, and a new dialog later reads it and the levels back from the
    // stored settings.
    Child<QComboBox>(dialog, "insertionComboBox")->setCurrentIndex(1);
    dialog->buildButton()->click();
    EXPECT_EQ(FrontShape(), "Alpha(Beta) Gamma");
    EXPECT_EQ(dialog->closeButton()->text(), "Close");
    EXPECT_TRUE(dialog->buildButton()->isEnabled()) << "ready for the next build";
    dialog->closeButton()->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    CBuildBookmarksDlg again;
    EXPECT_EQ(again.levelLabel(2)->text(), "Size:14.00 ");
    EXPECT_EQ(Child<QComboBox>(&again, "insertionComboBox")->currentIndex(), 1);
}

TEST_F(BuildDialogs, BatchUseOnlyFillsTheParameters)
{
    host::ASCab params;
    PutSizeLevel(params, 1, 18);
    // WhenModal runs the callback once the build dialog is modal. There, Build only closes it with
    // the chosen settings.
    WhenModal<CBuildBookmarksDlg>([](CBuildBookmarksDlg* dialog) {
        Child<QComboBox>(dialog, "insertionComboBox")->setCurrentIndex(2);
        dialog->buildButton()->click();
    });
    // The result is the dialog's cabinet, with Level 1 of params and insertion 2; it is null when
    // the dialog is closed instead.
    const std::unique_ptr<host::ASCab> chosen = RunBuildBookmarksForCommand(params);
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->getInteger(kBuilderInsertionKey, -1), 2);
    EXPECT_EQ(chosen->getInteger("mtype1", -1), 0);
    host::ASCab saved;
    LoadAsCabFromReg(&saved, "CBuildBookmarks");
    EXPECT_FALSE(saved.isKnown(kBuilderInsertionKey)) << "batch use saves nothing";

    WhenModal<CBuildBookmarksDlg>([](CBuildBookmarksDlg* dialog) { dialog->closeButton()->click(); });
    EXPECT_EQ(RunBuildBookmarksForCommand(params), nullptr);
}

TEST_F(BuildDialogs, PickedWordFillsTheLevelAndOnlyOkWritesIt)
{
    OpenFront();
    UBCallbacks::BuildBookmarksCommand(nullptr);
    auto* build = Visible<CBuildBookmarksDlg>();
    ASSERT_NE(build, nullptr);
    const host::AVTool before = host::activeTool();
    const host::PageWords words = host::wordFinderFor(host::activeDoc()->pdDoc())->pageWords(0);
    const host::Word& alpha = words[0];
    ASSERT_EQ(alpha.text(), "Alpha");

    // Cancel runs first so its check sees the cabinet before any OK has written Level 1.
    for (const char* close : {"cancelButton", "okButton"}) {
        build->levelButton(1)->click();
        auto* level = dynamic_cast<CBookmarkAttributesDlg*>(lBookmarkAttributesDlg);
        ASSERT_NE(level, nullptr);
        // While a level dialog is open, the build dialog hides and the rectangle selection tool is
        // active. Closing either way brings both back.
        EXPECT_FALSE(build->isVisible());
        EXPECT_EQ(host::toolType(host::activeTool()), host::atomFromString("VEDA_RectangleSelection"));
        // Picking the word fills font, size and colour from the word itself, not from the saved
        // level.
        level->OnSelectWord(*host::wordFinderFor(host::activeDoc()->pdDoc()), alpha);
        EXPECT_EQ(Child<QComboBox>(level, "fontNameComboBox")->currentText(), "Helvetica-Bold");
        EXPECT_DOUBLE_EQ(Child<QDoubleSpinBox>(level, "fontSizeDoubleSpinBox")->value(), 18.0);
        EXPECT_EQ(Child<QComboBox>(level, "fontColorComboBox")->currentText(), "Red");
        Child<QPushButton>(level, close)->click();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(lBookmarkAttributesDlg, nullptr);
        EXPECT_EQ(host::activeTool(), before);
        EXPECT_TRUE(build->isVisible());
        if (std::string(close) == "cancelButton")
            EXPECT_FALSE(build->mCab->isKnown("mfontColorSpace1")) << "cancel keeps the level as it was";
    }
    EXPECT_EQ(build->mCab->getInteger("mtype1", -1), 0);
    EXPECT_EQ(build->mCab->getInteger("mfontColorSpace1", -1), 1);
    // Colour space 1 with a first component of 1.0 matches the "1 0 0 rg" of kRed.
    EXPECT_DOUBLE_EQ(build->mCab->getDouble("mfontColorValue01", 0), 1.0);
    EXPECT_EQ(build->levelLabel(1)->text().toStdString().rfind("Helvetica-Bold Size:18.00 ", 0), 0u)
        << build->levelLabel(1)->text().toStdString();
    EXPECT_TRUE(build->buildButton()->isEnabled());
    build->closeButton()->click();
}

TEST_F(BuildDialogs, OnTheDblatexManualAPickedSizeFindsItsHeadingsAndAMissKeepsEveryBookmark)
{
    std::optional<host::Word> installing;
    auto* build = OpenManualBuild(installing);
    ASSERT_NE(build, nullptr);
    ASSERT_TRUE(installing);
    const host::PDDoc doc = host::activeDoc()->pdDoc();

    // Level 1 from the word "Installing" (page 21) at tolerance 0; the
    // first time with a size no heading has.
    auto pickLevel = [&](std::optional<double> size) {
        build->levelButton(1)->click();
        auto* level = dynamic_cast<CBookmarkAttributesDlg*>(lBookmarkAttributesDlg);
        ASSERT_NE(level, nullptr);
        level->OnSelectWord(*host::wordFinderFor(doc), *installing);
        if (size)
            Child<QDoubleSpinBox>(level, "fontSizeDoubleSpinBox")->setValue(*size);
        Child<QDoubleSpinBox>(level, "fontToleranceDoubleSpinBox")->setValue(0);
        Child<QPushButton>(level, "okButton")->click();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    ASSERT_EQ(Child<QComboBox>(build, "insertionComboBox")->currentIndex(), 0) << "Overwrite";

    // No heading is 50 pt, so the build alerts kNoHeadingFound. The manual keeps all 339 of its
    // bookmarks despite Overwrite.
    pickLevel(50.0);
    host::clearRecordedAlerts();
    build->buildButton()->click();
    EXPECT_EQ(testsupport::AlertMessages(), std::vector<std::string>{kNoHeadingFound});
    EXPECT_EQ(outlinetest::CountItems(outlinetest::ReadOutline(SavedFront())), 339);

    pickLevel(std::nullopt);
    // Without an edit, the size is the picked word's own, 22.31.
    EXPECT_DOUBLE_EQ(build->mCab->getDouble("mfontSize1", 0), 22.31);
    host::clearRecordedAlerts();
    build->buildButton()->click();
    EXPECT_TRUE(testsupport::AlertMessages().empty());
    const std::vector<outlinetest::Item> rebuilt = outlinetest::ReadOutline(SavedFront());
    const auto heading = std::find_if(rebuilt.begin(), rebuilt.end(), [](const outlinetest::Item& item) {
        return item.title == "Installing the Package";
    });
    ASSERT_NE(heading, rebuilt.end()) << outlinetest::Shape(rebuilt);
    // Page indexes count from 0: the heading is on page 21, where the word was picked.
    EXPECT_EQ(heading->page, 20);
    build->closeButton()->click();
}

// The settings the dialog builds with, given to the runner's BuilderCmd as
// its parameters, make the same outline on the same manual.
TEST_F(BuildDialogs, TheDialogAndTheRunnerBuildTheSameOutline)
{
    std::optional<host::Word> installing;
    auto* build = OpenManualBuild(installing);
    ASSERT_NE(build, nullptr);
    ASSERT_TRUE(installing);
    const host::PDDoc doc = host::activeDoc()->pdDoc();
    build->levelButton(1)->click();
    auto* level = dynamic_cast<CBookmarkAttributesDlg*>(lBookmarkAttributesDlg);
    ASSERT_NE(level, nullptr);
    level->OnSelectWord(*host::wordFinderFor(doc), *installing);
    Child<QDoubleSpinBox>(level, "fontToleranceDoubleSpinBox")->setValue(0);
    Child<QPushButton>(level, "okButton")->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    host::clearRecordedAlerts();
    build->buildButton()->click();
    EXPECT_TRUE(testsupport::AlertMessages().empty());
    // The cabinet file is the runner's --params, so both builds use the same levels.
    host::cabinetWriteFile(*build->mCab, host::ASPathName(folder.file("settings.cab")));
    const std::vector<outlinetest::Item> fromDialog = outlinetest::ReadOutline(SavedFront());
    build->closeButton()->click();

    std::string output;
    ASSERT_EQ(testsupport::runBatch(folder, "--command BuilderCmd --params settings.cab --output-dir out manual.pdf",
                                    output),
              0)
        << output;
    // The runner writes its result under out/ with the input's name.
    const std::vector<outlinetest::Item> fromRunner = outlinetest::ReadOutline(folder.file("out/manual.pdf"));
    ASSERT_GT(outlinetest::CountItems(fromDialog), 0);
    EXPECT_EQ(outlinetest::Shape(fromRunner), outlinetest::Shape(fromDialog));
    EXPECT_EQ(outlinetest::Depths(fromRunner), outlinetest::Depths(fromDialog));
    std::vector<int> dialogPages, runnerPages;
    for (const outlinetest::Item& item : fromDialog)
        dialogPages.push_back(item.page);
    for (const outlinetest::Item& item : fromRunner)
        runnerPages.push_back(item.page);
    EXPECT_EQ(runnerPages, dialogPages);
}

TEST_F(BuildDialogs, LevelKeepsLargeSizesAndLengthsAcrossUnitChanges)
{
    // units is global and is restored at the end, so later tests see the unit they expect.
    const TUnits before = units;
    host::ASCab cab;
    cab.putBoolean("misFontRectLeft1", true);
    cab.putDouble("mrectLeft1", 72);
    // With inches, the stored 72 pt shows as 1.0.
    units = kInch;
    auto* level = new CBookmarkAttributesDlg(nullptr, {});
    level->mCab = &cab;
    // The suffix picks the level-1 keys, e.g. "mrectLeft1" and "mfontSize1".
    level->mLevelSuffix = CString("1");
    level->show();
    auto* position = Child<QDoubleSpinBox>(level, "intendationDoubleSpinBox");
    EXPECT_DOUBLE_EQ(position->value(), 1.0);
    auto* unit = Child<QComboBox>(level, "intendationUnitComboBox");
    // The unit list is cycled and ends back at index 0. The expectation shows it as millimetres:
    // 72 pt is 25.4 mm, and the value stays within 1e-4 of 25.3967.
    for (int index : {0, 1, 3, 2, 0}) {
        unit->setCurrentIndex(index);
        level->onSelchangePosunit();
    }
    EXPECT_NEAR(position->value(), 25.3967, 1e-4) << "millimetres";
    Child<QDoubleSpinBox>(level, "fontSizeDoubleSpinBox")->setValue(120);
    Child<QPushButton>(level, "okButton")->click();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Stored lengths stay in points whatever the unit shown, so the cycle must give back 72 within
    // 2e-4.
    EXPECT_NEAR(cab.getDouble("mrectLeft1", 0), 72.0, 2e-4) << "switching units never moves the length";
    EXPECT_DOUBLE_EQ(cab.getDouble("mfontSize1", 0), 120.0) << "a 120 pt heading stays 120 pt";
    units = before;
}

TEST_F(BuildDialogs, SettingsFilesCarryEveryLevelAndABadFileKeepsThem)
{
    CBuildBookmarksDlg dialog;
    PutSizeLevel(*dialog.mCab, 1, 18);
    PutSizeLevel(*dialog.mCab, 2, 14);
    dialog.SetUserData();
    Child<QComboBox>(&dialog, "insertionComboBox")->setCurrentIndex(2);
    // Export is given a name without extension and writes "lv.ini".
    ASSERT_TRUE(dialog.ExportSettings(QString::fromStdString(folder.file("lv"))));
    ASSERT_TRUE(std::filesystem::exists(folder.file("lv.ini")));

    CBuildBookmarksDlg other;
    ASSERT_TRUE(other.ImportSettings(QString::fromStdString(folder.file("lv.ini"))));
    EXPECT_EQ(other.levelLabel(2)->text(), "Size:14.00 ");
    EXPECT_EQ(Child<QComboBox>(&other, "insertionComboBox")->currentIndex(), 2);

    testsupport::writeBytes(folder.file("bad.inb"), "not a settings file");
    host::clearRecordedAlerts();
    // An unreadable file alerts once and fails, and the dialog's levels and cabinet stay as they
    // were.
    EXPECT_FALSE(other.ImportSettings(QString::fromStdString(folder.file("bad.inb"))));
    EXPECT_EQ(host::recordedAlerts().size(), 1u);
    EXPECT_EQ(other.levelLabel(2)->text(), "Size:14.00 ") << "the settings stay";
    EXPECT_EQ(other.mCab->getInteger("mtype2", -1), 0);
}

} // namespace
