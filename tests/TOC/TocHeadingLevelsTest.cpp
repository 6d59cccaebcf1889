// The heading levels dialog and the level criteria dialog through their
// widgets: which rows are live, what OK and Cancel leave in the settings,
// what the criteria dialog shows and stores, and a contents of the LaTeX
// manual designed by picking one section heading and one subsection
// heading on its pages, read back from the written file and compared with
// the batch command run on the same saved settings.
#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "AppDataScope.h"
#include "PdfFixtures.h"
#include "PdfWordBoxes.h"
#include "Services/RectangleSelectionTool.h"
#include "TOC/Ui/CBuildTOCDlg.h"
#include "TOC/Ui/CSelLevelAtribDlg.h"
#include "TOC/Ui/CSetHeadingLevelsDlg.h"
#include "TOC/Commands/OVTocCommandHandler.h"
#include "TOC/Engine/TocKeys.h"
#include "TOC/Ui/UTocCallbacks.h"
#include "TestPaths.h"
#include "TextPdf.h"
#include "TocReadBack.h"
#include "Services/UOrvindaleUtilsFolders.h"
#include "host/batch.h"
#include "host/files.h"
#include "host/pd.h"
#include "host/view_documents.h"
#include "host/view_page_view.h"
#include "host/view_tools.h"
#include "host/words.h"
#include "DialogDriving.h"

using namespace toctest;

namespace {

using testsupport::Child;
using testsupport::Choose;
using testsupport::WhenModal;

std::string Manual() { return testsupport::sourceDir() + "/tests/SM/SplitNavigation/data/manual.pdf"; }

CSelLevelAtribDlg* OpenCriteria() { return dynamic_cast<CSelLevelAtribDlg*>(lSelLevelAtribDlg); }

// A level with only a font size, so that levels of different sizes differ.
void DefineLevel(host::ASCab& cabinet, int index, double size)
{
    CLevelEntry level;
    level.mType = index;
    level.mFontSize = host::fixedFromDouble(size);
    level.SaveToASCab(index, &cabinet);
}

// Every key of the cabinet with its value as text, to compare cabinets.
std::vector<std::string> Dump(const host::ASCab& cabinet)
{
    std::vector<std::string> lines;
    for (const std::string& key : cabinet.keys())
        lines.push_back(key + "=" + std::to_string(cabinet.getDouble(key, -12345)) + "/" +
                        std::to_string(cabinet.getInteger(key, -12345)) + "/" +
                        (cabinet.getText(key) ? cabinet.getText(key)->utf8() : std::string()));
    return lines;
}

class TocHeadingLevels : public ::testing::Test {
protected:
    void SetUp() override { UOrvindaleUtils::SetupAppDataFolders(); }
    void TearDown() override
    {
        lSelLevelAtribDlg = nullptr;
        host::closeAllDocs();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    testsupport::AppDataScope appData;
    testsupport::ScratchFolder scratch;
};

// Which rows are live for a number of consecutive levels in use.
TEST_F(TocHeadingLevels, RowsFollowTheLevelsInUse)
{
    struct Case {
        int defined;
        bool textOnly;
    };
    for (const Case& c : {Case{0, false}, Case{2, true}, Case{5, false}}) {
        SCOPED_TRACE(c.defined);
        host::ASCab cabinet;
        cabinet.putBoolean("mbuilderTextOnly", c.textOnly);
        for (int i = 0; i < c.defined; ++i)
            DefineLevel(cabinet, i, 10 + 2 * i);
        CSetHeadingLevelsDlg dialog(nullptr, &cabinet);
        EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
        EXPECT_EQ(Child<QCheckBox>(dialog, "textOnlyCheckBox")->isChecked(), c.textOnly);
        for (int k = 1; k <= 5; ++k) {
            SCOPED_TRACE(k);
            const std::string n = std::to_string(k);
            EXPECT_EQ(Child<QPushButton>(dialog, ("level" + n + "Button").c_str())->isEnabled(), k == 1 || c.defined >= k - 1);
            EXPECT_EQ(Child<QLabel>(dialog, ("level" + n + "Label").c_str())->isEnabled(), k == 1 || c.defined >= k);
            EXPECT_EQ(Child<QPushButton>(dialog, ("clear" + n + "Button").c_str())->isEnabled(), c.defined >= k);
            const QString caption = Child<QLabel>(dialog, ("level" + n + "Label").c_str())->text();
            EXPECT_EQ(caption, k <= c.defined ? QString("Helvetica  Size:%1.00 ").arg(10 + 2 * (k - 1)) : QString());
        }
    }
}

// OK writes the levels as the dialog counts them: a level repeating the
// criteria above it, and a cleared first level, both leave the run.
// Cancel writes nothing at all.
TEST_F(TocHeadingLevels, OkStoresTheCountedLevelsAndCancelNothing)
{
    host::ASCab cabinet;
    DefineLevel(cabinet, 0, 10);
    DefineLevel(cabinet, 1, 10);
    DefineLevel(cabinet, 2, 14);
    const std::vector<std::string> before = Dump(cabinet);
    {
        auto* dialog = new CSetHeadingLevelsDlg(nullptr, &cabinet);
        QPointer<CSetHeadingLevelsDlg> watch = dialog;
        // Level 2 repeats level 1: counted out at once, greyed.
        EXPECT_FALSE(Child<QLabel>(*dialog, "level2Label")->isEnabled());
        EXPECT_EQ(dialog->mBuilder.mLevels[1].mType, -1);
        Child<QPushButton>(*dialog, "clear1Button")->click();
        Child<QCheckBox>(*dialog, "textOnlyCheckBox")->setChecked(true);
        Child<QPushButton>(*dialog, "cancelButton")->click();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(watch.isNull());
        EXPECT_EQ(Dump(cabinet), before);
    }
    auto* dialog = new CSetHeadingLevelsDlg(nullptr, &cabinet);
    Child<QPushButton>(*dialog, "clear1Button")->click();
    EXPECT_FALSE(Child<QPushButton>(*dialog, "level3Button")->isEnabled());
    Child<QCheckBox>(*dialog, "textOnlyCheckBox")->setChecked(true);
    Child<QPushButton>(*dialog, "okButton")->click();
    EXPECT_EQ(cabinet.getInteger("mtype0", 99), -1);
    EXPECT_EQ(cabinet.getInteger("mtype1", 99), -1);
    EXPECT_EQ(cabinet.getInteger("mtype2", 99), 2);
    EXPECT_TRUE(cabinet.getBoolean("mbuilderTextOnly", false));
}

// The criteria dialog opens over its level with the heading levels dialog
// hidden, and the pick tool active; Cancel takes back what the dialog
// wrote into the record and leaves a level that was not in use unused; OK
// keeps the edits and refreshes the captions.
TEST_F(TocHeadingLevels, CriteriaCancelTakesBackAndOkKeeps)
{
    InitializeRectangleSelectionTool();
    const host::AVTool hand = host::toolByName(host::atomFromString(host::HandToolName));
    host::setActiveTool(hand, true);
    host::ASCab cabinet;
    DefineLevel(cabinet, 0, 12);
    auto* levels = new CSetHeadingLevelsDlg(nullptr, &cabinet);
    levels->show();

    Child<QPushButton>(*levels, "level2Button")->click();
    CSelLevelAtribDlg* criteria = OpenCriteria();
    ASSERT_NE(criteria, nullptr);
    EXPECT_TRUE(criteria->isVisible());
    EXPECT_FALSE(levels->isVisible());
    EXPECT_EQ(Child<QGroupBox>(*criteria, "groupBox")->title(), "Level 2");
    EXPECT_EQ(host::activeTool(), RectangleSelectionTool());
    Choose(Child<QComboBox>(*criteria, "unitComboBox"), 2);
    Child<QPushButton>(*criteria, "cancelButton")->click();
    EXPECT_EQ(lSelLevelAtribDlg, nullptr);
    EXPECT_EQ(host::activeTool(), hand);
    EXPECT_TRUE(levels->isVisible());
    EXPECT_EQ(levels->mBuilder.mLevels[1].mType, -1);
    EXPECT_EQ(levels->mBuilder.mLevels[1].mUnits, UUnitConverter::kInch);

    Child<QPushButton>(*levels, "level2Button")->click();
    criteria = OpenCriteria();
    ASSERT_NE(criteria, nullptr);
    Child<QComboBox>(*criteria, "fontNameComboBox")->setEditText("Times-Bold");
    Child<QDoubleSpinBox>(*criteria, "fontSizeSpinBox")->setValue(14);
    Child<QPushButton>(*criteria, "okButton")->click();
    EXPECT_EQ(host::activeTool(), hand);
    EXPECT_EQ(Child<QLabel>(*levels, "level2Label")->text(), "Times-Bold  Size:14.00 ");
    EXPECT_TRUE(Child<QPushButton>(*levels, "level3Button")->isEnabled());
    Child<QPushButton>(*levels, "okButton")->click();
    EXPECT_EQ(cabinet.getInteger("mtype1", 99), 1);
    EXPECT_DOUBLE_EQ(cabinet.getDouble("mfontSize1", 0), 917504.0);
}

// What the criteria dialog shows for a record, and what OK makes of it.
TEST_F(TocHeadingLevels, CriteriaShowAndStoreTheRecord)
{
    struct ColourCase {
        int8_t space;
        std::array<double, 4> components;
        const char* shown;
        QColor custom;
    };
    const ColourCase colours[] = {
        {2, {0, 0, 0, 1}, "Black", {}},
        {2, {1, 0, 0, 0}, "Cyan", {}},
        {0, {1, 0, 0, 0}, "White", {}},
        {1, {0.5, 0.5, 0.5, 0}, "Custom...", QColor(127, 127, 127)},
    };
    for (const ColourCase& c : colours) {
        SCOPED_TRACE(c.shown);
        CLevelEntry level;
        level.mType = 0;
        level.mFontColorSpace = c.space;
        for (int i = 0; i < 4; ++i)
            level.mFontColorValue[i] = host::fixedFromDouble(c.components[i]);
        CSelLevelAtribDlg dialog(nullptr, {}, &level);
        auto* list = Child<QComboBox>(dialog, "fontColorComboBox");
        EXPECT_EQ(list->currentText(), c.shown);
        if (!c.custom.isValid())
            continue;
        EXPECT_EQ(list->itemData(CSelLevelAtribDlg::kCustomColor, Qt::UserRole).value<QColor>(), c.custom);
        // A cancelled colour chooser keeps the custom colour.
        WhenModal<QColorDialog>([](QColorDialog* chooser) { chooser->reject(); });
        Choose(list, CSelLevelAtribDlg::kCustomColor);
        EXPECT_EQ(list->itemData(CSelLevelAtribDlg::kCustomColor, Qt::UserRole).value<QColor>(), c.custom);
    }

    // "(none)" stores black as RGB; the fourth component stays.
    CLevelEntry level;
    level.mType = 3;
    level.mFontColorSpace = 2;
    level.mFontColorValue = {host::FixedOne, 0, 0, host::FixedHalf};
    level.mIsRectLeft = true;
    level.mRectLeft = 100;
    level.mRectLeftTol = 4;
    level.mUnits = UUnitConverter::kPoint;
    auto* dialog = new CSelLevelAtribDlg(nullptr, {}, &level);
    dialog->show();
    EXPECT_EQ(Child<QGroupBox>(*dialog, "groupBox")->title(), "Level 4");
    // A unit outside the list shows as inches.
    EXPECT_EQ(Child<QComboBox>(*dialog, "unitComboBox")->currentText(), "inch");
    EXPECT_DOUBLE_EQ(Child<QDoubleSpinBox>(*dialog, "indentationDoubleSpinBox")->value(), 1.39);
    EXPECT_TRUE(Child<QDoubleSpinBox>(*dialog, "indentationDoubleSpinBox")->isEnabled());
    EXPECT_FALSE(Child<QLineEdit>(*dialog, "textMaskLineEdit")->isEnabled());
    Child<QCheckBox>(*dialog, "textMaskCheckBox")->setChecked(true);
    EXPECT_TRUE(Child<QLineEdit>(*dialog, "textMaskLineEdit")->isEnabled());
    Child<QLineEdit>(*dialog, "textMaskLineEdit")->setText("Kapitel ü");
    Choose(Child<QComboBox>(*dialog, "fontColorComboBox"), 0);
    Child<QPushButton>(*dialog, "okButton")->click();
    EXPECT_EQ(level.mFontColorSpace, 1);
    EXPECT_EQ(level.mFontColorValue, (std::array<host::ASFixed, 4>{0, 0, 0, host::FixedHalf}));
    // Left alone, the indentation keeps its exact length.
    EXPECT_DOUBLE_EQ(level.mRectLeft, 100);
    EXPECT_DOUBLE_EQ(level.mRectLeftTol, 4);
    EXPECT_EQ(level.mUnits, UUnitConverter::kInch);
    EXPECT_TRUE(level.mIsMask);
    EXPECT_EQ(QString::fromUtf8(static_cast<const char*>(level.mMask)), "Kapitel ü");

    // Inches to millimetres re-expresses the boxes; an edited box is read
    // in the unit shown.
    auto* second = new CSelLevelAtribDlg(nullptr, {}, &level);
    second->show();
    Child<QDoubleSpinBox>(*second, "indentationDoubleSpinBox")->setValue(1);
    Choose(Child<QComboBox>(*second, "unitComboBox"), 2);
    EXPECT_NEAR(Child<QDoubleSpinBox>(*second, "indentationDoubleSpinBox")->value(), 25.4, 1e-9);
    EXPECT_EQ(level.mUnits, UUnitConverter::kMillimetre);
    // The keyword file: its full path, and the next choice starts in its
    // folder.
    std::filesystem::create_directories(scratch.file("lists"));
    const std::string keywords = scratch.file("lists/headings.txt");
    std::ofstream(keywords) << "Introduction,1\n";
    Child<QCheckBox>(*second, "keywordListCheckBox")->setChecked(true);
    WhenModal<QFileDialog>([keywords](QFileDialog* chooser) {
        chooser->selectFile(QString::fromStdString(keywords));
        QMetaObject::invokeMethod(chooser, "accept");
    });
    Child<QPushButton>(*second, "openButton")->click();
    EXPECT_EQ(Child<QLineEdit>(*second, "pathLineEdit")->text().toStdString(), keywords);
    QString startedIn;
    WhenModal<QFileDialog>([&startedIn](QFileDialog* chooser) {
        startedIn = chooser->directory().absolutePath();
        chooser->reject();
    });
    Child<QPushButton>(*second, "openButton")->click();
    EXPECT_EQ(startedIn.toStdString(), scratch.file("lists"));
    EXPECT_EQ(Child<QLineEdit>(*second, "pathLineEdit")->text().toStdString(), keywords);
    Child<QPushButton>(*second, "okButton")->click();
    EXPECT_DOUBLE_EQ(level.mRectLeft, 72);
    EXPECT_TRUE(level.mIsKeywordList);
    EXPECT_EQ(std::string(static_cast<const char*>(level.mKeywordList)), keywords);
    EXPECT_EQ(QString::fromUtf8(static_cast<const char*>(level.mMask)), "Kapitel ü");
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Drags over the word on the 0-based page of the document's view, as the
// user does with the pick tool.
void Pick(host::AVDoc* doc, int page, const std::string& text)
{
    host::AVPageView* view = doc->pageView();
    view->goToPage(page);
    const host::PageWords words = host::wordFinderFor(doc->pdDoc())->pageWords(page);
    for (size_t i = 0; i < words.size(); ++i) {
        if (words[i].text() != text)
            continue;
        const host::AVDevRect box = view->pageRectToDevice(host::quadBoundingBox(words[i].quad()));
        const host::AVDevPoint from{box.left + 1, box.top + 1}, to{box.right - 1, box.bottom - 1};
        ASSERT_TRUE(host::dispatchDrag(view, {from, {(from.x + to.x) / 2, (from.y + to.y) / 2}, to}));
        return;
    }
    FAIL() << "no word " << text << " on page " << page;
}

struct ContentsEntry {
    std::string text;
    int page; // 0-based, in the manual
    int level;
};

// The entries of the contents pages 1 to `count`, each with the left edge
// of its first word, the title left out.
std::vector<std::pair<EntryLine, double>> EntriesWithLeft(const std::string& path, int count)
{
    std::vector<std::pair<EntryLine, double>> entries;
    for (int page = 1; page <= count; ++page) {
        const testsupport::PageWords boxes = testsupport::pdfWordBoxes(path, page);
        for (const TextLine& line : ReadLines(path, page)) {
            const EntryLine entry = SplitEntry(line);
            if (entry.text == "Table of Contents")
                continue;
            double left = 1e9;
            for (const testsupport::WordBox& word : boxes.words)
                if (std::abs(word.yMin - line.yMin) < 0.5)
                    left = std::min(left, word.xMin);
            entries.emplace_back(entry, left);
        }
    }
    return entries;
}

// The contents page lists the manual's headings in order, each level at
// its own indent, with the page it is on and a link landing there.
void ExpectContentsOfManual(const std::string& out, int inserted)
{
    const std::vector<ContentsEntry> expected = {
        {"Contents", 0, 1},          {"1 Getting started", 1, 1}, {"1.1 Unpacking", 2, 2},
        {"1.2 Safety", 3, 2},        {"2 The feeder", 5, 1},      {"2.1 Loading paper", 6, 2},
        {"2.2 Guides", 7, 2},        {"3 Printing", 9, 1},        {"3.1 Settings", 10, 2},
        {"3.2 The first run", 11, 2}, {"4 Delivery", 13, 1},      {"4.1 The guard", 13, 2},
        {"4.2 Counting", 14, 2},     {"5 Care", 16, 1},           {"5.1 Cleaning", 17, 2},
    };
    const auto entries = EntriesWithLeft(out, inserted);
    ASSERT_EQ(entries.size(), expected.size());
    const double firstLevelLeft = entries[0].second;
    std::vector<LinkAnnot> links;
    for (int page = 0; page < inserted; ++page) {
        std::vector<LinkAnnot> onPage = ReadLinks(out, page);
        std::stable_sort(onPage.begin(), onPage.end(), [](const LinkAnnot& a, const LinkAnnot& b) { return a.top > b.top; });
        links.insert(links.end(), onPage.begin(), onPage.end());
    }
    ASSERT_EQ(links.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].text);
        EXPECT_EQ(entries[i].first.text, expected[i].text);
        EXPECT_EQ(entries[i].first.number, std::to_string(expected[i].page + 1 + inserted));
        // The second level's format is indented by an inch.
        EXPECT_NEAR(entries[i].second - firstLevelLeft, expected[i].level == 1 ? 0.0 : 72.0, 1.0);
        EXPECT_EQ(links[i].kind, "GoTo");
        EXPECT_EQ(links[i].page, expected[i].page + inserted);
    }
}

// Two levels defined by picking a section heading and a subsection heading
// on the manual's pages, built from the window; then the settings saved
// from the same dialog run through the batch command give the same page.
TEST_F(TocHeadingLevels, PickedHeadingsBuildTheContentsOfTheManual)
{
    InitializeRectangleSelectionTool();
    std::filesystem::copy_file(Manual(), scratch.file("manual.pdf"));
    host::AVDoc* doc = host::openDocFromFile(host::pathFromText(scratch.file("manual.pdf")));
    ASSERT_NE(doc, nullptr);

    UTocCallbacks::TocExec(nullptr);
    CBuildTOCDlg* build = CBuildTOCDlg::smDialog;
    ASSERT_NE(build, nullptr);
    Child<QCheckBox>(*build, "previewCheckBox")->setChecked(false);
    EXPECT_FALSE(Child<QPushButton>(*build, "defineButton")->isEnabled());
    Choose(Child<QComboBox>(*build, "textSourceComboBox"), toc::kSourceHeadings);
    ASSERT_TRUE(Child<QPushButton>(*build, "defineButton")->isEnabled());
    Child<QComboBox>(*build, "marginUnitsComboBox")->setCurrentIndex(1);
    for (const char* margin : {"marginTopDoubleSpinBox", "marginLeftDoubleSpinBox", "marginBottomDoubleSpinBox",
                               "marginRightDoubleSpinBox"})
        Child<QDoubleSpinBox>(*build, margin)->setValue(2);

    Child<QPushButton>(*build, "defineButton")->click();
    auto* levels = build->findChild<CSetHeadingLevelsDlg*>();
    ASSERT_NE(levels, nullptr);
    EXPECT_TRUE(levels->isVisible());
    EXPECT_FALSE(build->isVisible());
    struct PickCase {
        const char* button;
        int page;
        const char* word;
        double size;
    };
    for (const PickCase& pick : {PickCase{"level1Button", 1, "Getting", 14.35}, PickCase{"level2Button", 2, "Unpacking", 11.96}}) {
        SCOPED_TRACE(pick.word);
        Child<QPushButton>(*levels, pick.button)->click();
        CSelLevelAtribDlg* criteria = OpenCriteria();
        ASSERT_NE(criteria, nullptr);
        Pick(doc, pick.page, pick.word);
        EXPECT_TRUE(Child<QComboBox>(*criteria, "fontNameComboBox")->currentText().endsWith("+CMBX12"));
        EXPECT_NEAR(Child<QDoubleSpinBox>(*criteria, "fontSizeSpinBox")->value(), pick.size, 0.01);
        EXPECT_EQ(Child<QComboBox>(*criteria, "fontColorComboBox")->currentText(), "Black");
        // The colour counts too: the picked word's own colour, whatever
        // its colour space.
        Child<QCheckBox>(*criteria, "fontColorCheckBox")->setChecked(true);
        Child<QPushButton>(*criteria, "okButton")->click();
    }
    EXPECT_TRUE(Child<QLabel>(*levels, "level1Label")->text().contains("Color"))
        << Child<QLabel>(*levels, "level1Label")->text().toStdString();
    EXPECT_TRUE(Child<QLabel>(*levels, "level2Label")->text().contains("Size:11.96"))
        << Child<QLabel>(*levels, "level2Label")->text().toStdString();
    Child<QPushButton>(*levels, "okButton")->click();
    EXPECT_TRUE(build->isVisible());

    build->Save();
    ASSERT_TRUE(build->SaveSettingsTo(QString::fromStdString(scratch.file("headings.ina"))));
    QTimer::singleShot(0, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            ADD_FAILURE() << box->text().toStdString(), box->accept();
    });
    Child<QPushButton>(*build, "acceptButton")->click();
    QApplication::processEvents();

    const std::string fromWindow = scratch.file("window.pdf");
    host::saveDocument(doc->pdDoc(), host::pathFromText(fromWindow), host::saveflags::Full, host::SaveMode::WriteCopy);
    const int inserted = testsupport::pdfInfoPages(fromWindow) - testsupport::pdfInfoPages(Manual());
    ASSERT_GE(inserted, 1);
    ExpectContentsOfManual(fromWindow, inserted);

    std::string output;
    ASSERT_EQ(testsupport::runBatch(scratch, "--command TocCmd --params headings.ina --save-as batch.pdf manual.pdf", output), 0)
        << output;
    const std::string fromBatch = scratch.file("batch.pdf");
    ASSERT_EQ(testsupport::pdfInfoPages(fromBatch), testsupport::pdfInfoPages(fromWindow));
    for (int page = 1; page <= inserted; ++page)
        EXPECT_EQ(testsupport::pdfText(fromBatch, page, page), testsupport::pdfText(fromWindow, page, page));
    ExpectContentsOfManual(fromBatch, inserted);
}

// Closing the heading levels dialog some other way while a criteria dialog
// is open leaves the pick tool nothing to call into.
TEST_F(TocHeadingLevels, ACriteriaDialogDestroyedWithItsParentLeavesNoPickBehind)
{
    InitializeRectangleSelectionTool();
    std::filesystem::copy_file(Manual(), scratch.file("manual.pdf"));
    host::AVDoc* doc = host::openDocFromFile(host::pathFromText(scratch.file("manual.pdf")));
    ASSERT_NE(doc, nullptr);
    const host::AVTool hand = host::toolByName(host::atomFromString(host::HandToolName));
    host::setActiveTool(hand, true);
    host::ASCab cabinet;
    auto* levels = new CSetHeadingLevelsDlg(nullptr, &cabinet);
    levels->show();
    Child<QPushButton>(*levels, "level1Button")->click();
    ASSERT_NE(OpenCriteria(), nullptr);
    delete levels;
    EXPECT_EQ(lSelLevelAtribDlg, nullptr);
    EXPECT_EQ(host::activeTool(), hand);
    host::setActiveTool(RectangleSelectionTool(), true);
    Pick(doc, 1, "Getting");
    EXPECT_TRUE(cabinet.keys().empty());
}

// From the batch command's dialog, which is modal, the heading levels and
// criteria dialogs run modally over it; there is no page to pick from, the
// criteria are typed, and "Save" puts them into the command's parameters.
TEST_F(TocHeadingLevels, FromTheCommandDialogLevelsAreTypedIntoTheParameters)
{
    PIInitializeTOCCommandHandler();
    host::AVCommand command = host::commandNew(host::atomFromString(kTocCommandName));
    ASSERT_NE(command, nullptr);
    bool levelsShownUnderCriteria = false;
    WhenModal<CBuildTOCDlg>([&levelsShownUnderCriteria](CBuildTOCDlg* build) {
        Choose(Child<QComboBox>(*build, "textSourceComboBox"), toc::kSourceHeadings);
        WhenModal<CSetHeadingLevelsDlg>([&levelsShownUnderCriteria](CSetHeadingLevelsDlg* levels) {
            WhenModal<CSelLevelAtribDlg>([levels, &levelsShownUnderCriteria](CSelLevelAtribDlg* criteria) {
                levelsShownUnderCriteria = levels->isVisible();
                Child<QComboBox>(*criteria, "fontNameComboBox")->setEditText("Times-Bold");
                Child<QDoubleSpinBox>(*criteria, "fontSizeSpinBox")->setValue(14);
                Child<QPushButton>(*criteria, "okButton")->click();
            });
            Child<QPushButton>(*levels, "level1Button")->click();
            EXPECT_EQ(Child<QLabel>(*levels, "level1Label")->text(), "Times-Bold  Size:14.00 ");
            Child<QPushButton>(*levels, "okButton")->click();
        });
        Child<QPushButton>(*build, "defineButton")->click();
        Child<QPushButton>(*build, "acceptButton")->click();
    });
    EXPECT_EQ(host::commandShowDialog(command), host::CommandReady);
    EXPECT_TRUE(levelsShownUnderCriteria);
    host::ASCab params;
    host::commandGetParams(command, params);
    EXPECT_EQ(params.getInteger(toc::kBuildTextSource, -1), toc::kSourceHeadings);
    EXPECT_EQ(params.getInteger("mtype0", -1), 0);
    ASSERT_NE(params.getText("mfontName0"), nullptr);
    EXPECT_EQ(params.getText("mfontName0")->utf8(), "Times-Bold");
    EXPECT_DOUBLE_EQ(params.getDouble("mfontSize0", 0), 14 * 65536.0);
    host::commandDestroy(command);
}

// A pick takes the word's font, size and colour and the picked rectangle's
// left edge in the unit shown; the check boxes stay as they were. Cancel
// takes the pick back out of the record; OK keeps it, the left edge in
// points as picked.
TEST_F(TocHeadingLevels, APickFillsTheCriteriaAndOnlyOkKeepsIt)
{
    InitializeRectangleSelectionTool();
    testsupport::TextPdfPage page = testsupport::pageWithLine("Body text");
    page.fonts["F2"] = "Times-Bold";
    page.content += "1 0 0 rg " + testsupport::showText("F2", 14, 72, 600, "Results");
    testsupport::writeBytes(scratch.file("red.pdf"), testsupport::buildTextPdf({page}));
    host::AVDoc* doc = host::openDocFromFile(host::pathFromText(scratch.file("red.pdf")));
    ASSERT_NE(doc, nullptr);

    CLevelEntry level;
    level.mType = 0;
    for (bool confirm : {false, true}) {
        SCOPED_TRACE(confirm ? "OK" : "Cancel");
        auto* criteria = new CSelLevelAtribDlg(nullptr, {}, &level);
        lSelLevelAtribDlg = criteria;
        criteria->show();
        Choose(Child<QComboBox>(*criteria, "unitComboBox"), 1);
        host::AVPageView* view = doc->pageView();
        const host::PageWords words = host::wordFinderFor(doc->pdDoc())->pageWords(0);
        ASSERT_EQ(words[2].text(), "Results");
        const host::AVDevRect box = view->pageRectToDevice(host::quadBoundingBox(words[2].quad()));
        ASSERT_TRUE(host::dispatchDrag(view, {{box.left, box.top + 1}, {box.left + 3, box.bottom - 1}}));
        const double left = host::fixedToDouble(selectedBox.left);
        EXPECT_NEAR(left, 72, 1.0);
        EXPECT_EQ(Child<QComboBox>(*criteria, "fontNameComboBox")->currentText(), "Times-Bold");
        EXPECT_DOUBLE_EQ(Child<QDoubleSpinBox>(*criteria, "fontSizeSpinBox")->value(), 14);
        EXPECT_EQ(Child<QComboBox>(*criteria, "fontColorComboBox")->currentText(), "Red");
        EXPECT_NEAR(Child<QDoubleSpinBox>(*criteria, "indentationDoubleSpinBox")->value(), left / 72 * 2.54, 0.006);
        EXPECT_FALSE(Child<QCheckBox>(*criteria, "fontColorCheckBox")->isChecked());
        EXPECT_FALSE(Child<QCheckBox>(*criteria, "intendationCheckBox")->isChecked());
        Child<QPushButton>(*criteria, confirm ? "okButton" : "cancelButton")->click();
        EXPECT_EQ(lSelLevelAtribDlg, nullptr);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!confirm) {
            EXPECT_EQ(level.mUnits, UUnitConverter::kInch);
            EXPECT_EQ(level.mRectLeft, 0);
            EXPECT_EQ(level.mFontColorSpace, 0);
            EXPECT_EQ(level.mFontColorValue, (std::array<host::ASFixed, 4>{}));
            EXPECT_STREQ(static_cast<const char*>(level.mFontName), "Helvetica");
            continue;
        }
        EXPECT_EQ(level.mUnits, UUnitConverter::kCentimetre);
        EXPECT_DOUBLE_EQ(level.mRectLeft, left);
        EXPECT_FALSE(level.mIsRectLeft);
        EXPECT_STREQ(static_cast<const char*>(level.mFontName), "Times-Bold");
        EXPECT_EQ(level.mFontSize, host::fixedFromDouble(14));
        EXPECT_EQ(level.mFontColorSpace, 1);
        EXPECT_EQ(level.mFontColorValue[0], host::FixedOne);
        EXPECT_EQ(level.mFontColorValue[1], 0);
        EXPECT_EQ(level.mFontColorValue[2], 0);
    }
}

} // namespace
