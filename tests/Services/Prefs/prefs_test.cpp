// The settings store over "OrvindaleSettings.osetf".
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <memory>

#include "IniFiles.h"
#include "OtherProcess.h"
#include "AppDataScope.h"
#include "Libraries/Corvale/Run/RunSpan.h"
#include "Services/COrvindalePrefs.h"
#include "Services/UOrvindaleUtilsFolders.h"

namespace {

struct BoolKey {
    const char* key;
    bool (COrvindalePrefs::*get)() const;
    void (COrvindalePrefs::*set)(bool);
};

struct IntKey {
    const char* key;
    int (COrvindalePrefs::*get)() const;
    void (COrvindalePrefs::*set)(int);
    int missing;
};

using namespace OrvindalePrefKeys;

const BoolKey kBoolKeys[] = {
    {LogStatus, &COrvindalePrefs::LogGetStatus, &COrvindalePrefs::LogSetStatus},
    {LnkMakeReportLandscape, &COrvindalePrefs::LnkGetMakeReportLandscape, &COrvindalePrefs::LnkSetMakeReportLandscape},
    {LnkUseCsvOutput, &COrvindalePrefs::LnkGetUseCsvOutput, &COrvindalePrefs::LnkSetUseCsvOutput},
    {LnkReportOnWeblinks, &COrvindalePrefs::LnkGetReportOnWeblinks, &COrvindalePrefs::LnkSetReportOnWeblinks},
    {LnkCheckNamedDestinations, &COrvindalePrefs::LnkGetCheckNamedDestinations,
     &COrvindalePrefs::LnkSetCheckNamedDestinations},
    {LnkCheckBadLinks, &COrvindalePrefs::LnkGetCheckBadLinks, &COrvindalePrefs::LnkSetCheckBadLinks},
    {LnkCheckWebLinks, &COrvindalePrefs::LnkGetCheckWebLinks, &COrvindalePrefs::LnkSetCheckWebLinks},
    {LnkUseBaseURLOnConvert, &COrvindalePrefs::LnkGetUseBaseURLOnConvert, &COrvindalePrefs::LnkSetUseBaseURLOnConvert},
    {BmkConvertChilds, &COrvindalePrefs::BmkGetConvertChilds, &COrvindalePrefs::BmkSetConvertChilds},
    {BmkValidChilds, &COrvindalePrefs::BmkGetValidChilds, &COrvindalePrefs::BmkSetValidChilds},
    {BmkDeadChildsOnly, &COrvindalePrefs::BmkGetDeadChildsOnly, &COrvindalePrefs::BmkSetDeadChildsOnly},
    {SIgnorePageRotations, &COrvindalePrefs::SGetIgnorePageRotations, &COrvindalePrefs::SSetIgnorePageRotations},
    {SEnableLogging, &COrvindalePrefs::SGetEnableLogging, &COrvindalePrefs::SSetEnableLogging},
    {SWriteToNewFile, &COrvindalePrefs::SGetWriteToNewFile, &COrvindalePrefs::SSetWriteToNewFile},
};

const IntKey kIntKeys[] = {
    {IMPUnits, &COrvindalePrefs::IMPGetUnits, &COrvindalePrefs::IMPSetUnits, 0},
    {SUseRomanNumerals, &COrvindalePrefs::SGetUseRomanNumerals, &COrvindalePrefs::SSetUseRomanNumerals, 0},
    {SBatesFixedLength, &COrvindalePrefs::SGetBatesFixedLength, &COrvindalePrefs::SSetBatesFixedLength, 6},
};

class SettingsStore : public ::testing::Test {
protected:
    void SetUp() override { UOrvindaleUtils::SetupAppDataFolders(); }
    QString settingsFile() const { return UOrvindaleUtils::GetSettingsFolder() + "/OrvindaleSettings.osetf"; }
    testsupport::AppDataScope scope;
};

} // namespace

TEST_F(SettingsStore, WithoutAFileEveryKeyReadsItsDefault)
{
    COrvindalePrefs prefs;
    EXPECT_EQ(prefs.FilePath(), settingsFile());
    for (const auto& each : kBoolKeys)
        EXPECT_FALSE((prefs.*each.get)()) << each.key;
    for (const auto& each : kIntKeys)
        EXPECT_EQ((prefs.*each.get)(), each.missing) << each.key;
}

TEST_F(SettingsStore, EveryKeyRoundTripsThroughTheFileUnderItsOwnName)
{
    {
        COrvindalePrefs prefs;
        int value = 1;
        for (const auto& each : kBoolKeys)
            (prefs.*each.set)(true);
        for (const auto& each : kIntKeys)
            (prefs.*each.set)(++value);
        // Not yet written, but already read back by the same store.
        EXPECT_TRUE(prefs.LnkGetCheckWebLinks());
        EXPECT_EQ(prefs.SGetBatesFixedLength(), 4);
    } // the destructor writes the file

    ASSERT_TRUE(QFile::exists(settingsFile()));
    const QVariantMap file = testsupport::iniValues(settingsFile());
    for (const auto& each : kBoolKeys)
        EXPECT_TRUE(file.value(each.key).toBool()) << each.key;
    EXPECT_EQ(file.value(IMPUnits).toInt(), 2);
    EXPECT_EQ(file.value(SUseRomanNumerals).toInt(), 3);
    EXPECT_EQ(file.value(SBatesFixedLength).toInt(), 4);

    // Each setter writes only its own key.
    COrvindalePrefs prefs;
    for (const auto& each : kBoolKeys) {
        (prefs.*each.set)(false);
        for (const auto& other : kBoolKeys)
            EXPECT_EQ((prefs.*other.get)(), &other > &each) << each.key << " touched " << other.key;
    }
}

TEST_F(SettingsStore, ASyncedValueReachesANewStoreOnTheSameFile)
{
    COrvindalePrefs first;
    first.SSetBatesFixedLength(8);
    first.PrefsSync();
    COrvindalePrefs second;
    EXPECT_EQ(second.SGetBatesFixedLength(), 8);
}

TEST_F(SettingsStore, TheBatesDefaultAppliesOnlyToAMissingKey)
{
    testsupport::setIniValues(settingsFile(), {{SBatesFixedLength, "abc"}});
    COrvindalePrefs prefs;
    EXPECT_EQ(prefs.SGetBatesFixedLength(), 0);
}

// The file is read when a setting is first asked for, not when the store is
// made (the plug-in makes it at start-up); a store never asked leaves an
// existing file as it is, and one whose file is missing still leaves one.
TEST_F(SettingsStore, TheFileIsReadWhenFirstAskedAndLeftAloneWhenNeverAsked)
{
    const auto writeFile = [this](const QByteArray& text) {
        QFile file(settingsFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
    };
    const auto readFile = [this] {
        QFile file(settingsFile());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    writeFile("[General]\nS%3ABatesFixedLength=3\n");
    {
        COrvindalePrefs prefs;
        writeFile("[General]\nS%3ABatesFixedLength=5\n");
        EXPECT_EQ(prefs.SGetBatesFixedLength(), 5);
    }
    const QByteArray untouched = "; kept as written\n[General]\nS%3ABatesFixedLength=7\n";
    writeFile(untouched);
    { COrvindalePrefs prefs; }
    EXPECT_EQ(readFile(), untouched);

    ASSERT_TRUE(QFile::remove(settingsFile()));
    { COrvindalePrefs prefs; }
    const QVariantMap written = testsupport::iniValues(settingsFile());
    EXPECT_EQ(written.value(SBatesFixedLength).toInt(), 6);
    EXPECT_FALSE(written.value(LogStatus, true).toBool());
}

// Two stores on one file (two windows, a batch run beside them), each
// having read it, change different keys: at a sync and at unload each
// writes only its own, and a default is put only where the file has none.
TEST_F(SettingsStore, TwoStoresChangingDifferentKeysKeepBoth)
{
    testsupport::setIniValues(settingsFile(), {{SBatesFixedLength, 9}});
    auto first = std::make_unique<COrvindalePrefs>();
    COrvindalePrefs second;
    EXPECT_EQ(first->SGetBatesFixedLength(), 9);
    EXPECT_EQ(second.SGetBatesFixedLength(), 9);

    first->LnkSetCheckWebLinks(true);
    second.IMPSetUnits(3);
    second.SSetBatesFixedLength(11);
    second.PrefsSync();
    first->PutWhenMissing(SBatesFixedLength, 6);
    first->PutWhenMissing(SUseRomanNumerals, 2);
    first.reset(); // unload writes its changes

    const QVariantMap file = testsupport::iniValues(settingsFile());
    EXPECT_TRUE(file.value(LnkCheckWebLinks).toBool());
    EXPECT_EQ(file.value(IMPUnits).toInt(), 3);
    EXPECT_EQ(file.value(SBatesFixedLength).toInt(), 11) << "a default overwrote the other store's value";
    EXPECT_EQ(file.value(SUseRomanNumerals).toInt(), 2);
    EXPECT_FALSE(file.contains(LogStatus)) << "a key neither store changed was written";
}

// Another run changes the file within one tick of the file system's clock
// after this store read it: its size stays, and its time is set back to the
// read's. A new store, this one read again, and this one's next write all
// have the change.
TEST_F(SettingsStore, AChangeWithinOneTickOfTheReadIsReadAndKept)
{
    testsupport::setIniValues(settingsFile(), {{IMPUnits, 0}, {SBatesFixedLength, 9}});
    COrvindalePrefs first;
    ASSERT_EQ(first.IMPGetUnits(), 0);
    const timespec read = testsupport::modifiedAt(settingsFile());
    const qint64 size = QFileInfo(settingsFile()).size();
    ASSERT_TRUE(testsupport::inAnotherProcess([] {
        COrvindalePrefs second;
        second.IMPSetUnits(3);
        second.PrefsSync();
        return second.IMPGetUnits() == 3;
    }));
    testsupport::setModifiedAt(settingsFile(), read);
    ASSERT_EQ(QFileInfo(settingsFile()).size(), size);
    ASSERT_EQ(testsupport::iniValues(settingsFile()).value(IMPUnits).toInt(), 3);

    EXPECT_EQ(COrvindalePrefs().IMPGetUnits(), 3) << "a new store";
    first.ReadAgain();
    EXPECT_EQ(first.IMPGetUnits(), 3) << "the store read again";
    first.SSetBatesFixedLength(8);
    first.PrefsSync();
    EXPECT_EQ(first.IMPGetUnits(), 3) << "the store after its write";
    const QVariantMap file = testsupport::iniValues(settingsFile());
    EXPECT_EQ(file.value(IMPUnits).toInt(), 3) << "a stale copy was written over the change";
    EXPECT_EQ(file.value(SBatesFixedLength).toInt(), 8);
}

// A run is answered the file as it stood at its first question, whatever
// another program writes meanwhile, and its own changes as it makes them;
// the next run reads the file again.
TEST_F(SettingsStore, ARunKeepsTheFileAsItsFirstQuestionFoundItAndSeesItsOwnChanges)
{
    testsupport::setIniValues(settingsFile(), {{IMPUnits, 1}, {SBatesFixedLength, 9}});
    COrvindalePrefs store;
    {
        run::Span run;
        ASSERT_EQ(store.IMPGetUnits(), 1);
        testsupport::setIniValues(settingsFile(), {{IMPUnits, 2}, {SBatesFixedLength, 7}});
        EXPECT_EQ(store.IMPGetUnits(), 1) << "another program's change reached a run under way";
        EXPECT_EQ(store.SGetBatesFixedLength(), 9);
        store.SSetBatesFixedLength(5);
        EXPECT_EQ(store.SGetBatesFixedLength(), 5) << "the run's own change";
    }
    run::Span next;
    EXPECT_EQ(store.IMPGetUnits(), 2) << "the next run";
    EXPECT_EQ(store.SGetBatesFixedLength(), 5) << "a change not yet written reads first";
}
