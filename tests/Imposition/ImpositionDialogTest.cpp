// The imposition dialog and the custom media dialog driven through their
// widgets offscreen: the first opening, the type rules, the cabinet each
// control writes and reads, units, locked margins, the media table with the
// user's own sizes, OK's check, and how both dialogs look at their size.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QTabWidget>
#include <QTest>
#include <memory>

#include "AppDataScope.h"
#include "DialogDriving.h"
#include "DialogLayout.h"
#include "Imposition/Engine/ImpositionKeys.h"
#include "Imposition/Engine/ImpositionMedia.h"
#include "Imposition/Engine/ImpositionRun.h"
#include "Imposition/Ui/CCustomMediaDlg.h"
#include "Imposition/Ui/CImpositionMainDlg.h"
#include "PdfFixtures.h"
#include "RecordedAlerts.h"
#include "Services/COrvindalePrefs.h"
#include "Services/UOrvindaleUtilsFolders.h"
#include "host/pd.h"
#include "host/view_alerts.h"

using testsupport::Child;
using testsupport::Choose;

namespace {

// Fixture for the dialog tests. Being a member, appData is built before SetUp runs and destroyed
// after the test ends. The tests take their scratch files and data folder from it.
class ImpositionDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Done before any dialog is built, because the dialog and the custom media file are found
        // through these folders.
        UOrvindaleUtils::SetupAppDataFolders();
        // Unit 0 is inches (its label is "In."). Tests that need another unit call SetUnits before
        // they construct the dialog they check.
        SetUnits(0);
        // Alerts are recorded across calls, so they are cleared here. That way AlertMessages()
        // holds only what the current test raised.
        host::clearRecordedAlerts();
    }
    // Unit codes as the tests use them: 0 "In.", 1 "cm", 2 "mm", 3 "pt.". The sync makes the value
    // visible to a dialog constructed afterwards.
    static void SetUnits(int units)
    {
        COrvindalePrefs prefs;
        prefs.IMPSetUnits(units);
        prefs.PrefsSync();
    }
    // Columns of the media table: 0 name, 1 width, 2 height (both in the preference unit), 3 "*"
    // for a user's own size. A row past the end gives an invalid index, which reads as an empty
    // string.
    static QString CellText(CImpositionMainDlg& dialog, int row, int column)
    {
        auto* model = Child<QTableView>(dialog, "mediaTableView")->model();
        return model->index(row, column).data().toString();
    }
    // setCurrentIndex alone emits no clicked signal, so both are done, as a mouse click would. The
    // row then counts as chosen whichever of the two the dialog reacts to.
    static void ClickRow(CImpositionMainDlg& dialog, int row)
    {
        auto* view = Child<QTableView>(dialog, "mediaTableView");
        const QModelIndex index = view->model()->index(row, 0);
        view->setCurrentIndex(index);
        emit view->clicked(index);
    }
    // Item texts in display order; an empty combo box gives an empty list.
    static QStringList Entries(QComboBox* box)
    {
        QStringList entries;
        for (int i = 0; i < box->count(); ++i)
            entries << box->itemText(i);
        return entries;
    }
    testsupport::AppDataScope appData;
};

} // namespace

TEST_F(ImpositionDialogTest, TheFirstOpeningShowsNUpWithAutosizedMedia)
{
    CImpositionMainDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), "Imposition");
    EXPECT_EQ(Child<QComboBox>(dialog, "layoutTypeComboBox")->currentText(), "N-up");
    auto* style = Child<QComboBox>(dialog, "layoutStyleComboBox");
    EXPECT_EQ(Entries(style), (QStringList{"Cut Stacks", "Sequential"}));
    EXPECT_EQ(style->currentIndex(), 0);
    EXPECT_TRUE(Child<QCheckBox>(dialog, "mediaAutosizeMediaCheckBox")->isChecked());
    // With autosize on, the media table, its buttons, the orientation and "fit to media" are all
    // disabled. Streaming the name makes a failure say which widget was enabled.
    for (const char* name : {"mediaTableView", "mediaOrientationComboBox", "mediaAddBtn", "mediaEditBtn",
                             "mediaRemoveBtn", "mediaFitToMediaSizeRadioBtn"})
        EXPECT_FALSE(Child(dialog, name)->isEnabled()) << name;
    EXPECT_TRUE(Child<QRadioButton>(dialog, "mediaScalingRadioBtn")->isChecked());
    EXPECT_EQ(Child<QTabWidget>(dialog, "tabWidget")->currentIndex(), 0);
    // The "?" context-help button is not shown in the title bar.
    EXPECT_FALSE(dialog.windowFlags() & Qt::WindowContextHelpButtonHint);
}

TEST_F(ImpositionDialogTest, TheTypeSetsThePageOrdersAndTheControlsThatApply)
{
    CImpositionMainDlg dialog;
    // One row per layout type index: the page order entries it offers, then whether the copies
    // boxes, the binding group, the horizontal gutter, creep, page order and printing controls are
    // enabled.
    struct Case {
        int type;
        QStringList orders;
        bool copies, binding, horizontalGutter, creep, style, printing;
    } cases[] = {
        {0, {"Cut Stacks", "Sequential"}, true, false, true, false, true, true},
        {1, {"Cut Stacks", "Sequential"}, true, false, true, false, false, true},
        {2, {"Cut Stacks", "Sequential"}, false, true, false, true, false, false},
        {3, {"Sheetwise", "Work & Turn"}, false, false, true, true, true, false},
    };
    // One dialog is reused across all cases. Each state is therefore reached by switching from the
    // previous type, not by opening at that type.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Choose(Child<QComboBox>(dialog, "layoutTypeComboBox"), c.type);
        EXPECT_EQ(Entries(Child<QComboBox>(dialog, "layoutStyleComboBox")), c.orders);
        EXPECT_EQ(Child(dialog, "layoutColumnsSpinBox")->isEnabled(), c.copies);
        EXPECT_EQ(Child(dialog, "layoutRowsSpinBox")->isEnabled(), c.copies);
        EXPECT_EQ(Child(dialog, "layoutBindingGroupBox")->isEnabled(), c.binding);
        EXPECT_EQ(Child(dialog, "layoutHorizontalDSpinBox")->isEnabled(), c.horizontalGutter);
        EXPECT_EQ(Child(dialog, "layoutCreepDSpinBox")->isEnabled(), c.creep);
        EXPECT_EQ(Child(dialog, "layoutStyleComboBox")->isEnabled(), c.style);
        EXPECT_EQ(Child(dialog, "layoutPrintingComboBox")->isEnabled(), c.printing);
    }
}

TEST_F(ImpositionDialogTest, ThePageOrderIsStoredByTypeAndEntry)
{
    // The stored kPageOrder is not the combo index. Types 0 and 1 store 1 for entry 0 and 0 for
    // entry 1; types 2 and 3 store 2 and 3. For example, type 0 entry 0 ("Cut Stacks") is written
    // as 1.
    struct Case {
        int type, entry, stored;
    } cases[] = {{0, 0, 1}, {0, 1, 0}, {1, 0, 1}, {1, 1, 0}, {2, 0, 2}, {2, 1, 3}, {3, 0, 2}, {3, 1, 3}};
    for (const Case& c : cases) {
        // A fresh dialog per case, so nothing chosen in one case carries into the next.
        CImpositionMainDlg dialog;
        Choose(Child<QComboBox>(dialog, "layoutTypeComboBox"), c.type);
        Child<QComboBox>(dialog, "layoutStyleComboBox")->setCurrentIndex(c.entry);
        host::ASCab cabinet;
        dialog.SaveToCab(&cabinet);
        // The fallback -1 is no stored value, so a missing key fails the check.
        EXPECT_EQ(cabinet.getInteger("kPageOrder", -1), c.stored) << c.type << " " << c.entry;
        // Read back, the same entry is chosen again.
        CImpositionMainDlg reopened;
        // InitFromCab has to map the stored value back to the entry. Type 2's stored 2 must select
        // entry 0 again, not index 2.
        reopened.InitFromCab(&cabinet);
        EXPECT_EQ(Child<QComboBox>(reopened, "layoutStyleComboBox")->currentIndex(), c.entry);
    }
}

TEST_F(ImpositionDialogTest, EverySettingSurvivesTheCabinetAndTheLastUsedFile)
{
    // In points, the boxes' values are the cabinet's values, so the numbers written below can be
    // compared directly.
    SetUnits(3); // points: values go through unchanged
    host::ASCab written;
    {
        CImpositionMainDlg dialog;
        Choose(Child<QComboBox>(dialog, "layoutTypeComboBox"), 3);
        Child<QComboBox>(dialog, "layoutStyleComboBox")->setCurrentIndex(1);
        // The "Vertical" box writes kHorGutter (12 below) and the "Horizontal" box writes
        // kVertGutter (6).
        Child<QDoubleSpinBox>(dialog, "layoutVerticalDSpinBox")->setValue(12);
        Child<QDoubleSpinBox>(dialog, "layoutHorizontalDSpinBox")->setValue(6);
        Child<QDoubleSpinBox>(dialog, "layoutCreepDSpinBox")->setValue(1.5);
        Child<QRadioButton>(dialog, "layoutPerfectBoundRadioBtn")->setChecked(true);
        Child<QSpinBox>(dialog, "layoutSheetsPerFoldSpinBox")->setValue(3);
        // Autosize has to go off first: while it is on, the table and the orientation and fit
        // controls are disabled.
        Child<QCheckBox>(dialog, "mediaAutosizeMediaCheckBox")->setChecked(false);
        // Row 7 is A4, stored as kSheetName "A4" with 595 x 842 pt.
        ClickRow(dialog, 7);
        Child<QComboBox>(dialog, "mediaOrientationComboBox")->setCurrentIndex(2);
        Child<QRadioButton>(dialog, "mediaFitToMediaSizeRadioBtn")->setChecked(true);
        Child<QDoubleSpinBox>(dialog, "mediaMarginLDSpinBox")->setValue(10);
        Child<QDoubleSpinBox>(dialog, "mediaMarginRDSpinBox")->setValue(20);
        Child<QDoubleSpinBox>(dialog, "mediaMarginTDSpinBox")->setValue(30);
        Child<QDoubleSpinBox>(dialog, "mediaMarginBDSpinBox")->setValue(40);
        Child<QComboBox>(dialog, "optionsCropMarksComboBox")->setCurrentIndex(1);
        Child<QComboBox>(dialog, "optionsRegMarksComboBox")->setCurrentIndex(1);
        Child<QCheckBox>(dialog, "optionsIncludeBleedCheckBox")->setChecked(true);
        Child<QDoubleSpinBox>(dialog, "optionsIncludeBleedDSpinBox")->setValue(9);
        Child<QCheckBox>(dialog, "optionsRegMarksCheckBox")->setChecked(true);
        Child<QCheckBox>(dialog, "optionsDescCheckBox")->setChecked(true);
        Child<QCheckBox>(dialog, "optionsScaleLargePagesCheckBox")->setChecked(false);
        Child<QCheckBox>(dialog, "optionsCenterContentCheckBox")->setChecked(false);
        Child<QCheckBox>(dialog, "optionsFlipBacksCheckBox")->setChecked(true);
        // Checked "fronts/backs reversed" is stored as kDoubleSideOrder 2.
        Child<QRadioButton>(dialog, "optionsFrontsBacksRevRadioBtn")->setChecked(true);
        // Written before accept; accept alone writes no last-used file (see
        // OkNeedsAMediaSizeUnlessAutosized).
        dialog.SaveToCab(&written);
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    // What the command keeps once the engine has accepted the settings.
    CImpositionMainDlg::RememberSettings(written);
    // 36 is every key in the cabinet after RememberSettings, so an extra or dropped key shows here
    // even if the checks below pass.
    EXPECT_EQ(written.count(), 36u);
    const struct {
        const char* key;
        double value;
    } numbers[] = {{"kImposType", 3},      {"kPageOrder", 3},      {"kHorGutter", 12},      {"kVertGutter", 6},
                   {"kCreep", 1.5},        {"kSheetsPerFold", 3},  {"kHorSheetSize", 595},  {"kVertSheetSize", 842},
                   {"kOrientation", 2},    {"kMarginLeft", 10},    {"kMarginRight", 20},    {"kMarginTop", 30},
                   {"kMarginBottom", 40},  {"kCropMarksType", 1},  {"kRegMarksType", 1},    {"kBleed", 9},
                   {"kDoubleSideOrder", 2}};
    for (const auto& n : numbers) {
        // Each key is read with the getter for the kind it was stored as, so one table covers
        // integer and double keys.
        const double value = written.kindOf(n.key) == host::CabinetValueKind::Integer ? written.getInteger(n.key)
                                                                                      : written.getDouble(n.key);
        EXPECT_DOUBLE_EQ(value, n.value) << n.key;
    }
    EXPECT_STREQ(written.getString("kSheetName"), "A4");
    // The fallback true makes an absent key fail EXPECT_FALSE, so false has to be stored.
    EXPECT_FALSE(written.getBoolean("kSaddleStiched", true));
    EXPECT_FALSE(written.getBoolean("kScaleIsActive", true));
    EXPECT_TRUE(written.getBoolean("kAddBleed"));

    // The next opening shows what was kept, and writes it out unchanged.
    ASSERT_TRUE(QFile::exists(CImpositionMainDlg::LastUsedFile()));
    // No InitFromCab here. The page order entries and choice below can only come from the
    // last-used file, which the constructor reads.
    CImpositionMainDlg reopened;
    EXPECT_EQ(Entries(Child<QComboBox>(reopened, "layoutStyleComboBox")), (QStringList{"Sheetwise", "Work & Turn"}));
    EXPECT_EQ(Child<QComboBox>(reopened, "layoutStyleComboBox")->currentIndex(), 1);
    host::ASCab again;
    reopened.SaveToCab(&again);
    // Writing the reopened state gives the same cabinet: nothing is lost or altered going through
    // the file and the widgets.
    EXPECT_TRUE(again == written);
    // No alert, such as the one for a missing custom media size, was raised while reading the file
    // back.
    EXPECT_TRUE(testsupport::AlertMessages().empty());
}

TEST_F(ImpositionDialogTest, AnAbsentKeyShowsTheDialogsDefaultOfTheKeyTable)
{
    // Every key the dialog writes back, from a cabinet that has none of
    // them, is the table's dialog default (the media row is left as it
    // was, so its keys are not compared); and those defaults are the
    // dialog's, not the engine's: 2 x 2 at 100 %, crop marks on.
    CImpositionMainDlg dialog;
    // A cabinet with no keys at all, so every control falls back to its default.
    const host::ASCab empty;
    dialog.InitFromCab(&empty);
    host::ASCab written;
    dialog.SaveToCab(&written);
    for (const run::Key& entry : ImpositionKeyTable().Keys()) {
        const std::string key = entry.name;
        // The sheet size keys are skipped because InitFromCab leaves the media row as it was.
        // String keys such as the sheet name have no numeric default to compare.
        if (key == kImpStr_HorSheetSize || key == kImpStr_VertSheetSize || entry.kind == run::KeyKind::String)
            continue;
        SCOPED_TRACE(key);
        // ImpDefault with ImpReader::Dialog gives the value the dialog is expected to fall back to
        // for this key.
        const double shown = ImpDefault(entry.name, ImpReader::Dialog);
        switch (entry.kind) {
        case run::KeyKind::Integer:
            // The -1 fallback makes an absent key fail, unless the default itself were -1.
            EXPECT_EQ(written.getInteger(entry.name, -1), int(shown));
            break;
        case run::KeyKind::Boolean:
            // The fallback is the opposite of the expected value (true when false is expected), so
            // only a stored key can pass.
            EXPECT_EQ(written.getBoolean(entry.name, shown == 0), shown != 0);
            break;
        default:
            EXPECT_DOUBLE_EQ(written.getDouble(entry.name, -1), shown);
        }
    }
    EXPECT_EQ(written.getInteger(kImpStr_HorCopies), 2);
    EXPECT_EQ(written.getInteger(kImpStr_VertCopies), 2);
    EXPECT_DOUBLE_EQ(written.getDouble(kImpStr_HorScaling), 100);
    EXPECT_TRUE(written.getBoolean(kImpStr_AddCropMarks));
    // The engine's default for copies and scaling is 0, while the dialog shows 2 and 100. The two
    // readers of the key table differ.
    EXPECT_EQ(ImpDefault(kImpStr_HorCopies, ImpReader::Engine), 0);
    EXPECT_EQ(ImpDefault(kImpStr_HorScaling, ImpReader::Engine), 0);
}

TEST_F(ImpositionDialogTest, LengthsShowInThePreferenceUnitAndMarginsLockTogether)
{
    SetUnits(0);
    CImpositionMainDlg dialog;
    EXPECT_EQ(Child<QLabel>(dialog, "layoutCreepStaticUnitsLabel")->text(), "In.");
    EXPECT_EQ(Child<QGroupBox>(dialog, "mediaMarginGroupBox")->title(), "Margin (In.)");
    host::ASCab cabinet;
    // 36 pt is 0.5 in (36 / 72), the value the left margin box must show.
    cabinet.putDouble("kMarginLeft", 36);
    // 72 pt is 1.0 in, shown in the box labelled "Vertical".
    cabinet.putDouble("kHorGutter", 72);
    dialog.InitFromCab(&cabinet);
    EXPECT_DOUBLE_EQ(Child<QDoubleSpinBox>(dialog, "mediaMarginLDSpinBox")->value(), 0.5);
    // The field labelled "Vertical :" holds the gutter between columns.
    EXPECT_DOUBLE_EQ(Child<QDoubleSpinBox>(dialog, "layoutVerticalDSpinBox")->value(), 1.0);

    // With the margins locked, setting one margin sets all four. 0.25 in is 18 pt (0.25 x 72),
    // which every margin key stores.
    Child<QCheckBox>(dialog, "mediaLockMarginsCheckBox")->setChecked(true);
    Child<QDoubleSpinBox>(dialog, "mediaMarginTDSpinBox")->setValue(0.25);
    host::ASCab stored;
    dialog.SaveToCab(&stored);
    for (const char* key : {"kMarginLeft", "kMarginRight", "kMarginTop", "kMarginBottom"})
        EXPECT_DOUBLE_EQ(stored.getDouble(key), 18) << key;

    // Only a dialog constructed after the unit change shows millimetres, so a new one is built.
    SetUnits(2);
    CImpositionMainDlg millimetres;
    EXPECT_EQ(Child<QLabel>(millimetres, "optionsBleedInfoUnitsStaticLabel")->text(), "mm");
    // Letter's width, 8.5 in, is 215.90 mm (8.5 x 25.4), shown with two decimals.
    EXPECT_EQ(CellText(millimetres, 0, 1), "215.90");
    auto* model = Child<QTableView>(millimetres, "mediaTableView")->model();
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "Width (mm)");
}

// Creep and bleed stop at -2 and 99.99 in the unit the dialog shows. What
// the boxes take, typed at either end, the run takes in every unit; a value
// past an end the run refuses naming its key, and the dialog, given it in a
// settings cabinet, shows and stores the end instead.
TEST_F(ImpositionDialogTest, TheCreepAndBleedBoxesAndTheRunTakeOneRangeInEveryUnit)
{
    const std::string pdf = appData.scratch().file("four.pdf");
    testsupport::PdfBuilder().pages(4).write(pdf);
    host::PDDoc source = host::openDocument(host::ASPathName(pdf));
    const struct Case {
        int units;
        const char* label;
        double leastCreepPoints;
        double mostBleedPoints;
    } cases[] = {
        {0, "In.", -144, 7199.28},
        {1, "cm", -2 / 2.54 * 72, 99.99 / 2.54 * 72},
        {2, "mm", -2 / 25.4 * 72, 99.99 / 25.4 * 72},
        {3, "pt.", -2, 99.99},
    };
    // Types into the box's own line edit in its locale and with its number of decimals, then
    // commits with interpretText. The value goes through the box's parsing and range as typed
    // input would.
    auto type = [](QDoubleSpinBox* box, double value) {
        auto* edit = box->findChild<QLineEdit*>();
        edit->selectAll();
        QTest::keyClicks(edit, box->locale().toString(value, 'f', box->decimals()));
        box->interpretText();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each unit is set before its dialog is built. The box range is -2 to 99.99 in that unit,
        // so the limits in points differ per case: in inches creep -2 is -144 pt and bleed 99.99
        // is 7199.28 pt.
        SetUnits(c.units);
        CImpositionMainDlg dialog;
        ASSERT_EQ(Child<QLabel>(dialog, "layoutCreepStaticUnitsLabel")->text(), c.label);
        // Type 2 enables creep (see the type table test above).
        Choose(Child<QComboBox>(dialog, "layoutTypeComboBox"), 2);
        Child<QCheckBox>(dialog, "optionsIncludeBleedCheckBox")->setChecked(true);
        auto* creep = Child<QDoubleSpinBox>(dialog, "layoutCreepDSpinBox");
        auto* bleed = Child<QDoubleSpinBox>(dialog, "optionsIncludeBleedDSpinBox");
        type(creep, -2);
        type(bleed, 99.99);
        EXPECT_DOUBLE_EQ(creep->value(), -2);
        EXPECT_DOUBLE_EQ(bleed->value(), 99.99);
        host::ASCab settings;
        dialog.SaveToCab(&settings);
        EXPECT_NEAR(settings.getDouble(kImpStr_Creep), c.leastCreepPoints, 1e-6);
        EXPECT_NEAR(settings.getDouble(kImpStr_Bleed), c.mostBleedPoints, 1e-6);
        // An empty refusal means the run accepts the saved settings at both ends of the range.
        EXPECT_EQ(imposition::RefusalOf({&settings, source}), "");
        EXPECT_EQ(ImpositionKeyTable().OutOfRange(settings), "");

        // A hundredth of a point past either end.
        struct Past {
            const char* key;
            double points;
        } pasts[] = {{kImpStr_Creep, c.leastCreepPoints - 0.01}, {kImpStr_Bleed, c.mostBleedPoints + 0.01}};
        for (const Past& past : pasts) {
            SCOPED_TRACE(past.key);
            host::ASCab beyond;
            beyond.copyFrom(settings);
            beyond.putDouble(past.key, past.points);
            EXPECT_NE(imposition::RefusalOf({&beyond, source}).find(past.key), std::string::npos);
            EXPECT_NE(ImpositionKeyTable().OutOfRange(beyond).find(past.key), std::string::npos);
            // The same dialog is loaded with the value past the end. Saving it again must store
            // the end point, which the run then accepts.
            dialog.InitFromCab(&beyond);
            host::ASCab stored;
            dialog.SaveToCab(&stored);
            EXPECT_NEAR(stored.getDouble(past.key), past.key == kImpStr_Creep ? c.leastCreepPoints : c.mostBleedPoints,
                        1e-6);
            EXPECT_EQ(imposition::RefusalOf({&stored, source}), "");
        }
    }
    host::closeDocument(source);
}

TEST_F(ImpositionDialogTest, TheMediaTableListsPredefinedAndCustomSizes)
{
    // 1728 x 2592 pt is 24 x 36 in (divided by 72). It appears after the 8 predefined sizes, as
    // row 8.
    SaveCustomMedia(CustomMediaFile(UOrvindaleUtils::GetSettingsFolder()), {{"Poster", QSizeF(1728, 2592)}});
    CImpositionMainDlg dialog;
    // Widths and heights in inches with two decimals. For example, A4's 595 x 842 pt gives 8.26 x
    // 11.69.
    const char* rows[][3] = {{"Letter", "8.50", "11.00"},   {"Legal", "8.50", "14.00"},
                             {"Executive", "7.25", "10.50"}, {"Ledger", "17.00", "11.00"},
                             {"Tabloid/11x17", "11.00", "17.00"}, {"Screen", "6.50", "5.18"},
                             {"A3", "11.69", "16.54"},       {"A4", "8.26", "11.69"},
                             {"Poster", "24.00", "36.00"}};
    for (int row = 0; row < 9; ++row) {
        EXPECT_EQ(CellText(dialog, row, 0), rows[row][0]);
        EXPECT_EQ(CellText(dialog, row, 1), rows[row][1]);
        EXPECT_EQ(CellText(dialog, row, 2), rows[row][2]);
        // Only the user's own size is marked "*" in column 3.
        EXPECT_EQ(CellText(dialog, row, 3), row < 8 ? "" : "*");
    }
    // The table only takes clicks once autosize is off.
    Child<QCheckBox>(dialog, "mediaAutosizeMediaCheckBox")->setChecked(false);
    ClickRow(dialog, 7);
    // Predefined sizes cannot be edited; only the custom row enables Edit and Remove.
    EXPECT_FALSE(Child(dialog, "mediaEditBtn")->isEnabled());
    ClickRow(dialog, 8);
    EXPECT_TRUE(Child(dialog, "mediaEditBtn")->isEnabled());
    EXPECT_TRUE(Child(dialog, "mediaRemoveBtn")->isEnabled());

    // A4 chosen in inches is stored as 595 x 842 and found again in any unit.
    ClickRow(dialog, 7);
    host::ASCab cabinet;
    dialog.SaveToCab(&cabinet);
    // The size is stored in points, which is why it can be found again in millimetres below.
    EXPECT_DOUBLE_EQ(cabinet.getDouble("kHorSheetSize"), 595);
    SetUnits(2);
    CImpositionMainDlg millimetres;
    // Reading the cabinet into a millimetre dialog selects the same row 7 and raises no alert.
    millimetres.InitFromCab(&cabinet);
    EXPECT_TRUE(testsupport::AlertMessages().empty());
    EXPECT_EQ(Child<QTableView>(millimetres, "mediaTableView")->currentIndex().row(), 7);

    // A size nobody has any more is said so.
    cabinet.putString("kSheetName", "Gone");
    // "Gone" is in neither the predefined nor the custom list, so loading it raises exactly this
    // alert.
    millimetres.InitFromCab(&cabinet);
    EXPECT_EQ(testsupport::AlertMessages(),
              std::vector<std::string>{"The custom media size used in the imposition settings file does not exist. "
                                       "You must recreate it or select another size from the Media list."});
}

TEST_F(ImpositionDialogTest, AddingEditingAndRemovingTheUsersSizesRewritesTheirFile)
{
    const QString file = CustomMediaFile(UOrvindaleUtils::GetSettingsFolder());
    CImpositionMainDlg dialog;
    Child<QCheckBox>(dialog, "mediaAutosizeMediaCheckBox")->setChecked(false);
    // The handler for the modal custom media dialog is set up before the click that opens it,
    // because the click only returns after the dialog closes.
    testsupport::WhenModal<CCustomMediaDlg>([](CCustomMediaDlg* media) {
        media->NameEdit()->setText("Poster");
        // The preference unit is inches (set in SetUp), so 24 x 36 is saved as 1728 x 2592 pt.
        media->WidthBox()->setValue(24);
        media->HeightBox()->setValue(36);
        Child<QPushButton>(media, "okButton")->click();
    });
    Child<QPushButton>(dialog, "mediaAddBtn")->click();
    ASSERT_EQ(LoadCustomMedia(file).size(), 1u);
    EXPECT_EQ(LoadCustomMedia(file)[0].points, QSizeF(1728, 2592));
    // The new size becomes the current row: row 8, right after the 8 predefined sizes.
    EXPECT_EQ(Child<QTableView>(dialog, "mediaTableView")->currentIndex().row(), 8);

    // On edit the dialog opens with the chosen size's name and its width in inches.
    testsupport::WhenModal<CCustomMediaDlg>([](CCustomMediaDlg* media) {
        EXPECT_EQ(media->NameEdit()->text(), "Poster");
        EXPECT_DOUBLE_EQ(media->WidthBox()->value(), 24);
        media->NameEdit()->setText("Big poster");
        Child<QPushButton>(media, "okButton")->click();
    });
    ClickRow(dialog, 8);
    Child<QPushButton>(dialog, "mediaEditBtn")->click();
    // Renaming replaces the entry in place; the file still holds one size.
    ASSERT_EQ(LoadCustomMedia(file).size(), 1u);
    EXPECT_EQ(LoadCustomMedia(file)[0].name, "Big poster");

    // The removal asks for confirmation. The answer is queued before the click because the alert
    // is shown during it.
    host::queueAlertAnswer(1); // "Yes"
    Child<QPushButton>(dialog, "mediaRemoveBtn")->click();
    EXPECT_TRUE(LoadCustomMedia(file).empty());
    // No row 8 remains, so its cell reads as an empty string.
    EXPECT_EQ(CellText(dialog, 8, 0), "");
}

// Two dialogs open side by side (two windows, or runs): each writes only
// what it changed, so a size the other kept meanwhile stays, and a size one
// removes is the only one gone.
TEST_F(ImpositionDialogTest, DialogsSideBySideKeepEachOthersSizes)
{
    const QString file = CustomMediaFile(UOrvindaleUtils::GetSettingsFolder());
    // A size already in the file before either dialog opens; both show it at row 8.
    SaveCustomMedia(file, {{"Kept", QSizeF(700, 900)}});
    CImpositionMainDlg first;
    CImpositionMainDlg second;
    const auto add = [](CImpositionMainDlg& dialog, const char* name, double inches) {
        Child<QCheckBox>(dialog, "mediaAutosizeMediaCheckBox")->setChecked(false);
        testsupport::WhenModal<CCustomMediaDlg>([&](CCustomMediaDlg* media) {
            media->NameEdit()->setText(name);
            media->WidthBox()->setValue(inches);
            media->HeightBox()->setValue(inches);
            Child<QPushButton>(media, "okButton")->click();
        });
        Child<QPushButton>(dialog, "mediaAddBtn")->click();
    };
    // Sorted, so the order in which the dialogs wrote their entries does not matter.
    const auto names = [&] {
        QStringList listed;
        for (const ImpositionMedia& media : LoadCustomMedia(file))
            listed << media.name;
        listed.sort();
        return listed;
    };
    add(first, "One", 20);
    // The second dialog never saw "One", yet after its write the file still holds it. Each dialog
    // writes only its own change rather than its whole list.
    add(second, "Two", 30);
    EXPECT_EQ(names(), QStringList({"Kept", "One", "Two"}));

    // The second removes its own size; the first's, which it never showed,
    // stays.
    ClickRow(second, 9);
    host::queueAlertAnswer(1); // "Yes"
    Child<QPushButton>(second, "mediaRemoveBtn")->click();
    EXPECT_EQ(names(), QStringList({"Kept", "One"}));
    // Closing either writes nothing it did not change.
    first.reject();
    EXPECT_EQ(names(), QStringList({"Kept", "One"}));
}

TEST_F(ImpositionDialogTest, TheCustomMediaDialogChecksOnlyTheName)
{
    const QStringList names = {"Poster", "Flyer"};
    // Each case: the name typed, the edited row (-1 when adding), whether OK closes the dialog,
    // and whether the duplicate-name alert appears.
    struct Case {
        const char* name;
        QString typed;
        int editRow;
        bool closes;
        bool alert;
    } cases[] = {
        {"empty name", "", -1, false, false},
        {"name of another size", "Flyer", -1, false, true},
        {"renamed to another size", "Flyer", 8, false, true},
        {"edited, own name kept", "Poster", 8, true, false},
        {"differs in case only", "poster", -1, true, false},
        {"spaces only", "   ", -1, true, false},
        {"name of a predefined size", "A4", -1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host::clearRecordedAlerts();
        // Arguments: the unit label shown by the width box, the existing custom names, and the row
        // being edited.
        CCustomMediaDlg dialog("pt.", names, c.editRow);
        EXPECT_EQ(dialog.windowTitle(), "Custom Media");
        EXPECT_EQ(Child<QLabel>(dialog, "widthLabel")->text(), "pt.");
        dialog.NameEdit()->setText(c.typed);
        // accept runs the name check. On refusal the dialog stays open, so result() is not
        // Accepted.
        dialog.accept();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.closes);
        EXPECT_EQ(testsupport::AlertMessages().size(), c.alert ? 1u : 0u);
        if (c.alert)
            EXPECT_EQ(testsupport::AlertMessages()[0],
                      "Custom media name specified already exist, please choose different name.");
    }
}

TEST_F(ImpositionDialogTest, OkNeedsAMediaSizeUnlessAutosized)
{
    CImpositionMainDlg dialog;
    Child<QCheckBox>(dialog, "mediaAutosizeMediaCheckBox")->setChecked(false);
    // With autosize off and no row chosen, OK is refused and nothing is written to the last-used
    // file.
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(QFile::exists(CImpositionMainDlg::LastUsedFile()));
    // Choosing any row, here Letter, is enough for OK to be accepted.
    ClickRow(dialog, 0);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // OK alone keeps nothing: the settings are remembered once the engine
    // has accepted them.
    EXPECT_FALSE(QFile::exists(CImpositionMainDlg::LastUsedFile()));
}

TEST_F(ImpositionDialogTest, BothDialogsShowWholeAtTheirSize)
{
    CImpositionMainDlg dialog;
    auto* tabs = Child<QTabWidget>(dialog, "tabWidget");
    dialog.show();
    // Every tab page is checked, since each page lays out its own controls.
    for (int page = 0; page < tabs->count(); ++page) {
        tabs->setCurrentIndex(page);
        // Processing events lets the newly shown page lay itself out before it is measured.
        QApplication::processEvents();
        // An empty list means no layout problem was found at any of the sizes tried.
        EXPECT_EQ(testsupport::layoutProblemsAtEverySize(&dialog, QString("imposition-%1").arg(page + 1)),
                  std::vector<std::string>{})
            << page;
    }
    // No custom names and row -1, the dialog as it opens for adding a size.
    CCustomMediaDlg media("In.", {}, -1);
    media.show();
    QApplication::processEvents();
    EXPECT_EQ(testsupport::layoutProblemsAtEverySize(&media, "imposition-custom-media"), std::vector<std::string>{});
}

TEST_F(ImpositionDialogTest, SettingsFilesSaveAndLoadEveryKey)
{
    const QString folder = appData.dataHome();
    host::ASCab saved;
    {
        CImpositionMainDlg dialog;
        Choose(Child<QComboBox>(dialog, "layoutTypeComboBox"), 1);
        Child<QSpinBox>(dialog, "layoutColumnsSpinBox")->setValue(5);
        // Queues the file the next file dialog returns, so the Save button writes step.fws in the
        // data folder.
        testsupport::ChooseFiles(folder, {"step.fws"});
        Child<QPushButton>(dialog, "saveSettingsBtn")->click();
        // The dialog's state right after saving, the reference that loading must reproduce.
        dialog.SaveToCab(&saved);
    }
    ASSERT_TRUE(QFile::exists(folder + "/step.fws"));
    // A file with the right extension but no settings in it.
    QFile garbage(folder + "/garbage.fws");
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    garbage.write("not a settings file");
    garbage.close();

    CImpositionMainDlg dialog;
    // A new dialog so that the loaded values cannot be left over from the save.
    testsupport::ChooseFiles(folder, {"step.fws"});
    Child<QPushButton>(dialog, "loadSettingsBtn")->click();
    host::ASCab loaded;
    dialog.SaveToCab(&loaded);
    EXPECT_TRUE(loaded == saved);
    // Type 1 comes back from the file, not from the dialog's default of N-up (index 0).
    EXPECT_EQ(Child<QComboBox>(dialog, "layoutTypeComboBox")->currentIndex(), 1);

    // A file that is no settings file is said so and changes nothing.
    testsupport::ChooseFiles(folder, {"garbage.fws"});
    // The failing load raises one alert starting with the given text (rfind at position 0 checks
    // the prefix).
    Child<QPushButton>(dialog, "loadSettingsBtn")->click();
    ASSERT_EQ(testsupport::AlertMessages().size(), 1u);
    EXPECT_EQ(testsupport::AlertMessages()[0].rfind("The settings file could not be read", 0), 0u);
    host::ASCab after;
    dialog.SaveToCab(&after);
    // A failed load leaves every setting as the earlier good load set it.
    EXPECT_TRUE(after == saved);
}
