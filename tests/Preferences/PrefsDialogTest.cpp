// The preferences dialog over the settings store, driven through its
// widgets: what it shows for stored values, which key each control writes
// on OK (read back from the file), and that Cancel writes nothing.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <functional>
#include <map>

#include "IniFiles.h"
#include "OtherProcess.h"
#include "AppDataScope.h"
#include "Services/COrvindalePrefs.h"
#include "DialogDriving.h"
#include "Preferences/Ui/COrvindalePrefsDlg.h"
#include "Services/UOrvindaleUtilsFolders.h"
#include "host/view_modal.h"

using namespace OrvindalePrefKeys;
using testsupport::Child;

// Values in failure messages.
void PrintTo(const QVariant& value, std::ostream* out) { *out << value.toString().toStdString(); }

namespace {

using Values = std::map<std::string, QVariant>;

// What OK writes into an empty store when nothing is changed.
Values Untouched()
{
    // Thirteen boolean keys start false; with the four non-boolean keys below that makes the
    // seventeen keys the dialog writes.
    Values values;
    for (const char* key : {LogStatus, LnkMakeReportLandscape, LnkUseCsvOutput, LnkReportOnWeblinks,
                            LnkCheckNamedDestinations, LnkCheckBadLinks, LnkCheckWebLinks, LnkUseBaseURLOnConvert,
                            BmkValidChilds, BmkDeadChildsOnly, SIgnorePageRotations, SEnableLogging, SWriteToNewFile})
        values[key] = false;
    // The convert radio button is the one checked by default, so its key is true while the other
    // two bookmark keys are false.
    values[BmkConvertChilds] = true;
    values[SBatesFixedLength] = 6;
    values[SUseRomanNumerals] = 0;
    values[IMPUnits] = 0;
    return values;
}

class PrefsDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        UOrvindaleUtils::SetupAppDataFolders();
        smOrvindalePreferences = new COrvindalePrefs;
    }
    void TearDown() override
    {
        delete smOrvindalePreferences;
        smOrvindalePreferences = nullptr;
    }

    // The 17 keys as the file on disk holds them; absent keys are left out.
    Values OnDisk() const
    {
        // Each key present in the file is turned into the type its untouched value has, bool or
        // int, so the result compares equal to Values built in the tests; a key absent from the
        // file is left out, so a file never written yields an empty map.
        const QVariantMap file = testsupport::iniValues(smOrvindalePreferences->FilePath());
        Values values;
        for (const auto& [key, untouched] : Untouched())
            if (file.contains(QString::fromLatin1(key.c_str())))
                values[key] = untouched.typeId() == QMetaType::Bool ? QVariant(file.value(key.c_str()).toBool())
                                                                    : QVariant(file.value(key.c_str()).toInt());
        return values;
    }

    // A fresh store file, the stored values put in, the dialog made on it.
    void StartWith(const Values& stored)
    {
        // The old store is deleted before its file is removed and rewritten, and the new store is
        // made last so it starts from the freshly written file.
        delete smOrvindalePreferences;
        QFile::remove(UOrvindaleUtils::GetSettingsFolder() + COrvindalePrefs::kFileName);
        QVariantMap values;
        for (const auto& [key, value] : stored)
            values.insert(QString::fromStdString(key), value);
        testsupport::setIniValues(UOrvindaleUtils::GetSettingsFolder() + COrvindalePrefs::kFileName, values);
        smOrvindalePreferences = new COrvindalePrefs;
    }

    testsupport::AppDataScope scope;
};

TEST_F(PrefsDialog, AnEmptyStoreShowsTheDefaultsAndOkWritesAllSeventeenKeys)
{
    COrvindalePrefsDlg dialog;
    // Every checkable button is unchecked except the convert-to-parent radio button; the object
    // name in the message tells which one differed.
    for (QAbstractButton* box : dialog.findChildren<QAbstractButton*>())
        if (box->isCheckable())
            EXPECT_EQ(box->isChecked(), box == Child<QAbstractButton>(dialog, "radideziveConvertToParentRadioButton"))
                << box->objectName().toStdString();
    EXPECT_EQ(Child<QSpinBox>(dialog, "stamperBatesFixedLengthSpinBox")->value(), 6);
    EXPECT_EQ(Child<QComboBox>(dialog, "stamperUseRomanNumeralsCombo")->currentText(), "No");
    EXPECT_EQ(Child<QComboBox>(dialog, "impositionUnitsComboBox")->currentText(), "Inches");
    // Opening the dialog writes nothing: the file holds none of the keys until OK is pressed.
    EXPECT_TRUE(OnDisk().empty());

    Child<QPushButton>(dialog, "okButton")->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(OnDisk(), Untouched());
}

TEST_F(PrefsDialog, EachControlWritesItsOwnKeyAndNoOther)
{
    struct Case {
        const char* control;
        std::function<void(QWidget*)> change;
        Values written; // besides the untouched values
    };
    // tick clicks a check box or radio button, toggling the one or selecting the other.
    const auto tick = [](QWidget* w) { static_cast<QAbstractButton*>(w)->click(); };
    const Case cases[] = {
        {"stamperWriteStampToNewFileCheck", tick, {{SWriteToNewFile, true}}},
        {"stamperEnableLoggingCheck", tick, {{SEnableLogging, true}}},
        {"stamperIgnorePageRotationCheck", tick, {{SIgnorePageRotations, true}}},
        {"stamperBatesFixedLengthSpinBox", [](QWidget* w) { static_cast<QSpinBox*>(w)->setValue(12); },
         {{SBatesFixedLength, 12}}},
        {"stamperUseRomanNumeralsCombo", [](QWidget* w) { testsupport::Choose(static_cast<QComboBox*>(w), 2); },
         {{SUseRomanNumerals, 2}}},
        {"radideziveDeleteChildBmkRadioButton", tick, {{BmkDeadChildsOnly, true}, {BmkConvertChilds, false}}},
        {"radideziveDeleteValidRadioButton", tick, {{BmkValidChilds, true}, {BmkConvertChilds, false}}},
        {"vezaviCheckWebLinksCheck", tick, {{LnkCheckWebLinks, true}}},
        {"vezaviUseBaseURLCheck", tick, {{LnkUseBaseURLOnConvert, true}}},
        {"vezaviCheckBadLinksCheck", tick, {{LnkCheckBadLinks, true}}},
        {"vezaviCheckNDExtFileCheck", tick, {{LnkCheckNamedDestinations, true}}},
        {"vezaviReportOnWebLinksCheck", tick, {{LnkReportOnWeblinks, true}}},
        {"vezaviUseCSVCheck", tick, {{LnkUseCsvOutput, true}}},
        {"vezaviMakeLandscapeReportCheck", tick, {{LnkMakeReportLandscape, true}}},
        {"impositionUnitsComboBox", [](QWidget* w) { testsupport::Choose(static_cast<QComboBox*>(w), 3); },
         {{IMPUnits, 3}}},
    };
    // Each case begins from an empty, freshly written store, so no earlier case's write reaches
    // the next.
    for (const Case& c : cases) {
        StartWith({});
        {
            // The inner block ends the first dialog before the file is read and before the second
            // dialog is made on the same store.
            COrvindalePrefsDlg dialog;
            c.change(Child(dialog, c.control));
            Child<QPushButton>(dialog, "okButton")->click();
        }
        // Expected is the untouched values with the case's keys laid over them; the delete-valid
        // radio, for example, gives BmkValidChilds true and BmkConvertChilds false with the other
        // fifteen as Untouched.
        Values expected = Untouched();
        for (const auto& [key, value] : c.written)
            expected[key] = value;
        EXPECT_EQ(OnDisk(), expected) << c.control;

        // Opened again, the dialog shows what it wrote, and OK keeps it.
        COrvindalePrefsDlg again;
        // A second dialog reads the stored values back and its OK writes them unchanged, which
        // shows the control displays what it wrote.
        Child<QPushButton>(again, "okButton")->click();
        EXPECT_EQ(OnDisk(), expected) << c.control << " read back";
    }
}

TEST_F(PrefsDialog, StoredValuesOutsideTheControlsAreShownAsTheControlsCanAndWrittenSo)
{
    // Both delete keys are true though the radio buttons allow one choice, 55 is above what the
    // spin box takes, 7 is no row of the list, and LogStatus has no control at all.
    StartWith({{BmkDeadChildsOnly, true}, {BmkValidChilds, true}, {SBatesFixedLength, 55}, {SUseRomanNumerals, 7},
               {LogStatus, true}});
    COrvindalePrefsDlg dialog;
    // With both delete keys set the valid-children button wins, and OK then writes the
    // dead-children key false.
    EXPECT_TRUE(Child<QAbstractButton>(dialog, "radideziveDeleteValidRadioButton")->isChecked());
    EXPECT_FALSE(Child<QAbstractButton>(dialog, "radideziveDeleteChildBmkRadioButton")->isChecked());
    // The spin box clamps 55 to 40, and 40 is what OK writes back.
    EXPECT_EQ(Child<QSpinBox>(dialog, "stamperBatesFixedLengthSpinBox")->value(), 40);
    // No row of the list matches 7, so the combo has no current row, and OK stores that -1.
    EXPECT_EQ(Child<QComboBox>(dialog, "stamperUseRomanNumeralsCombo")->currentIndex(), -1);
    Child<QPushButton>(dialog, "okButton")->click();

    const Values disk = OnDisk();
    EXPECT_EQ(disk.at(BmkDeadChildsOnly), false);
    EXPECT_EQ(disk.at(BmkValidChilds), true);
    EXPECT_EQ(disk.at(BmkConvertChilds), false);
    EXPECT_EQ(disk.at(SBatesFixedLength), 40);
    EXPECT_EQ(disk.at(SUseRomanNumerals), -1);
    EXPECT_EQ(disk.at(LogStatus), false) << "the dialog has no page for the application log";
}

// Two workbench windows, each with its own settings store on the same
// file, change settings while both their dialogs are open: each OK writes
// what its own dialog changed and leaves what the other wrote.
TEST_F(PrefsDialog, TwoWindowsChangingSettingsAtOnceKeepEachOthersChanges)
{
    using Change = std::function<void(COrvindalePrefsDlg&)>;
    // tick and choose turn a control name, and for choose a row, into a Change that acts on
    // whichever dialog it is given, so one case can drive either window.
    const auto tick = [](const char* box) {
        return [box](COrvindalePrefsDlg& d) { Child<QAbstractButton>(d, box)->click(); };
    };
    const auto choose = [](const char* list, int index) {
        return [list, index](COrvindalePrefsDlg& d) { testsupport::Choose(Child<QComboBox>(d, list), index); };
    };
    struct Case {
        const char* what;
        Values stored;
        Change first, second; // OK is pressed in this order
        Values expected;      // besides what was stored, or the untouched values
    };
    const Case cases[] = {
        {"a file not made yet", {}, tick("vezaviCheckWebLinksCheck"), choose("impositionUnitsComboBox", 3),
         {{LnkCheckWebLinks, true}, {IMPUnits, 3}}},
        {"every key stored", Untouched(), tick("stamperEnableLoggingCheck"),
         [](COrvindalePrefsDlg& d) { Child<QSpinBox>(d, "stamperBatesFixedLengthSpinBox")->setValue(12); },
         {{SEnableLogging, true}, {SBatesFixedLength, 12}}},
        {"a bookmark choice and a list", Untouched(), tick("radideziveDeleteValidRadioButton"),
         choose("stamperUseRomanNumeralsCombo", 1),
         {{BmkValidChilds, true}, {BmkConvertChilds, false}, {SUseRomanNumerals, 1}}},
        {"two bookmark choices: the later one whole", {{BmkConvertChilds, true}},
         tick("radideziveDeleteValidRadioButton"), tick("radideziveDeleteChildBmkRadioButton"),
         {{BmkDeadChildsOnly, true}, {BmkValidChilds, false}, {BmkConvertChilds, false}}},
    };
    for (const Case& c : cases) {
        StartWith(c.stored);
        // The fixture's own store is kept aside and put back once both OKs are done, so TearDown
        // deletes the store SetUp or StartWith made.
        COrvindalePrefs* const idle = smOrvindalePreferences;
        COrvindalePrefs firstStore, secondStore;
        // Each window's store has read the file before the dialogs open.
        firstStore.SGetBatesFixedLength();
        secondStore.SGetBatesFixedLength();
        // Each dialog is built while the global pointer names its own store, and the pointer is
        // switched again before each OK so that OK writes through the store its dialog was made
        // on.
        smOrvindalePreferences = &firstStore;
        COrvindalePrefsDlg firstDialog;
        smOrvindalePreferences = &secondStore;
        COrvindalePrefsDlg secondDialog;

        // The first OK is pressed before the second dialog is changed, so the second store's OK
        // meets a file changed since it read it.
        c.first(firstDialog);
        smOrvindalePreferences = &firstStore;
        Child<QPushButton>(firstDialog, "okButton")->click();
        c.second(secondDialog);
        smOrvindalePreferences = &secondStore;
        Child<QPushButton>(secondDialog, "okButton")->click();
        smOrvindalePreferences = idle;

        // Expected is the untouched values, then the stored ones, then the case's keys; the last
        // case starts from BmkConvertChilds true and ends with the later choice's three keys:
        // dead-children true, valid false, convert false.
        Values expected = Untouched();
        for (const auto& [key, value] : c.stored)
            expected[key] = value;
        for (const auto& [key, value] : c.expected)
            expected[key] = value;
        EXPECT_EQ(OnDisk(), expected) << c.what;
    }
}

// A dialog shows the file as it stands when it opens, with what another
// window wrote since this window's store first read it.
TEST_F(PrefsDialog, ADialogShowsWhatAnotherWindowWroteSinceTheStoreRead)
{
    StartWith({{LnkCheckWebLinks, false}});
    // This getter makes the store read the file holding false before the file is rewritten behind
    // its back.
    EXPECT_FALSE(smOrvindalePreferences->LnkGetCheckWebLinks());
    {
        // The block closes the QFile as it ends, so the new text is on disk before the dialog
        // opens.
        QFile file(smOrvindalePreferences->FilePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("[General]\nLnk%3AGetCheckWebLinks=true\nImp%3A%3AUnits=2\n");
    }
    COrvindalePrefsDlg dialog;
    EXPECT_TRUE(Child<QAbstractButton>(dialog, "vezaviCheckWebLinksCheck")->isChecked());
    // The dialog shows both the changed check box and units row 2, values the store had not read
    // before.
    EXPECT_EQ(Child<QComboBox>(dialog, "impositionUnitsComboBox")->currentIndex(), 2);
}

// Another window's store changes the file within one tick of the file
// system's clock after this window's store read it (its size the same, its
// time set back to the read's): this window's dialog shows the change, and
// its OK keeps it.
TEST_F(PrefsDialog, AChangeAnotherWindowMadeWithinOneTickIsShownAndKept)
{
    StartWith(Untouched());
    const QString path = smOrvindalePreferences->FilePath();
    ASSERT_EQ(smOrvindalePreferences->IMPGetUnits(), 0);
    // The file's time and size are taken right after this store read it.
    const timespec read = testsupport::modifiedAt(path);
    const qint64 size = QFileInfo(path).size();
    // The other store lives in a separate process and syncs its three changes to the same file.
    ASSERT_TRUE(testsupport::inAnotherProcess([] {
        COrvindalePrefs other;
        other.IMPSetUnits(3);
        other.BmkSetValidChilds(true);
        other.BmkSetConvertChilds(false);
        other.PrefsSync();
        return true;
    }));
    // With the time set back to the read's and the size checked unchanged, neither tells this
    // store the file changed; the dialog must still show units 3 and the valid-children choice.
    testsupport::setModifiedAt(path, read);
    ASSERT_EQ(QFileInfo(path).size(), size);

    COrvindalePrefsDlg dialog;
    EXPECT_EQ(Child<QComboBox>(dialog, "impositionUnitsComboBox")->currentIndex(), 3);
    EXPECT_TRUE(Child<QAbstractButton>(dialog, "radideziveDeleteValidRadioButton")->isChecked());
    Child<QAbstractButton>(dialog, "stamperEnableLoggingCheck")->click();
    Child<QPushButton>(dialog, "okButton")->click();

    // OK keeps the other process's three keys and adds this dialog's logging key: units 3, valid
    // true, convert false, logging true, the rest untouched.
    Values expected = Untouched();
    expected[IMPUnits] = 3;
    expected[BmkValidChilds] = true;
    expected[BmkConvertChilds] = false;
    expected[SEnableLogging] = true;
    EXPECT_EQ(OnDisk(), expected);
}

TEST_F(PrefsDialog, CancelAndEscapeWriteNothingAndLeaveTheHostModalStateOnce)
{
    // The length 9 is synced to the file, so before holds it.
    smOrvindalePreferences->SSetBatesFixedLength(9);
    smOrvindalePreferences->PrefsSync();
    const Values before = OnDisk();
    // One pass rejects with the Cancel button, the other with Escape.
    for (const bool escape : {false, true}) {
        COrvindalePrefsDlg dialog;
        int depthInside = -1;
        // The callback runs once the dialog is shown modally: it records the host modal depth,
        // changes every checkable button and the length, then rejects.
        testsupport::WhenModal<COrvindalePrefsDlg>([&](COrvindalePrefsDlg* shown) {
            depthInside = host::modalDepth();
            // Clicking every checkable button flips each check box and radio choice, so any write
            // on reject would show in the file.
            for (QAbstractButton* box : shown->findChildren<QAbstractButton*>())
                if (box->isCheckable())
                    box->click();
            Child<QSpinBox>(shown, "stamperBatesFixedLengthSpinBox")->setValue(20);
            if (escape)
                QTest::keyClick(shown, Qt::Key_Escape);
            else
                Child<QPushButton>(shown, "cancelButton")->click();
        });
        // ExecModal returns only after the callback rejects; the modal depth is 1 inside and back
        // to 0 after, on each pass.
        EXPECT_EQ(dialog.ExecModal(), QDialog::Rejected);
        EXPECT_EQ(depthInside, 1);
        EXPECT_EQ(host::modalDepth(), 0);
    }
    // After a sync the file still equals before and the store still reports 9 and the original
    // unchecked values, so neither Cancel nor Escape reached the store.
    smOrvindalePreferences->PrefsSync();
    EXPECT_EQ(OnDisk(), before);
    EXPECT_EQ(smOrvindalePreferences->SGetBatesFixedLength(), 9);
    EXPECT_FALSE(smOrvindalePreferences->LnkGetCheckWebLinks());
    EXPECT_FALSE(smOrvindalePreferences->BmkGetDeadChildsOnly());
}

TEST_F(PrefsDialog, TheListChoosesThePageOfTheSameRow)
{
    COrvindalePrefsDlg dialog;
    QListWidget* list = Child<QListWidget>(dialog, "listWidget");
    QTabWidget* pages = Child<QTabWidget>(dialog, "settingsTabWidget");
    // Before any row is chosen the list has no current row, yet the stamps page shows.
    EXPECT_EQ(list->currentRow(), -1);
    EXPECT_EQ(pages->currentWidget()->objectName(), "stampsTab");
    // Each row pairs its list text with the object name of the page it must show; the bookmarks
    // page's name starts with a capital.
    const char* expected[][2] = {
        {"Stamps", "stampsTab"}, {"Bookmarks", "BookmarksTab"}, {"Links", "linksTab"}, {"Imposition", "impositionTab"}};
    ASSERT_EQ(list->count(), 4);
    ASSERT_EQ(pages->count(), 4);
    // Rows are visited as 2, 3, 0, 1, so each choice moves to a page that is not simply the next
    // one and a mapping that only advanced would fail.
    for (int row : {2, 3, 0, 1}) {
        EXPECT_EQ(list->item(row)->text(), expected[row][0]);
        EXPECT_FALSE(list->item(row)->icon().isNull()) << expected[row][0];
        list->setCurrentRow(row);
        EXPECT_EQ(pages->currentWidget()->objectName(), expected[row][1]);
    }
    EXPECT_EQ(dialog.windowTitle(), "Tolvek PDF Orvindale Preferences");
    EXPECT_FALSE(dialog.windowIcon().isNull());
}

} // namespace
