// The imposition settings as read from a settings cabinet: every key to its
// field, the defaults of absent keys, the keys that override others, and
// the preference unit with its abbreviation.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>

#include <QFile>
#include <QFileInfo>

#include "IniFiles.h"
#include "Imposition/Engine/ImpositionMedia.h"
#include "Imposition/Engine/UImposition.h"
#include "TestPaths.h"
#include "Libraries/Corvale/Utilities/LengthUnits.h"

namespace {

struct LoadCase {
    const char* name;
    std::function<void(host::ASCab&)> fill;
    std::function<void(const UImpositionData&)> check;
};

} // namespace

// A default-constructed record, before any load, already holds these values. The empty-cabinet
// case below expects zeros after LoadFromCab instead, so a load does not keep these defaults for
// absent keys.
TEST(ImpositionSettingsTest, AFreshRecordHoldsTheRunDefaults)
{
    UImpositionData data;
    EXPECT_EQ(data.mImposType, kImpNUp);
    EXPECT_EQ(data.mHorCopies, 3);
    EXPECT_EQ(data.mVertCopies, 3);
    EXPECT_NEAR(data.mHorSheetSize, 1683.78, 0.01);
    EXPECT_NEAR(data.mVertSheetSize, 1683.78, 0.01);
    EXPECT_TRUE(data.mDoubleSided);
    EXPECT_DOUBLE_EQ(data.mHorScaling, 1.0);
    EXPECT_NEAR(data.mBleed, 8.504, 0.001);
    EXPECT_NEAR(data.mCreep, 5.669, 0.001);
    EXPECT_EQ(data.mSheetsPerFold, 4);
    EXPECT_FALSE(data.mAddCropMarks);
    // The marks list exists from construction on; the mark-options case dereferences it through
    // Options() after a load without checking it again.
    ASSERT_NE(data.mPrintMarks, nullptr);
}

TEST(ImpositionSettingsTest, KeysAndTheirOverridesGiveTheFields)
{
    // Each case starts from an empty cabinet, so a field a case does not check may take any value
    // its keys give it.
    const std::vector<LoadCase> cases = {
        {"empty cabinet", [](host::ASCab&) {},
         [](const UImpositionData& d) {
             // Absent keys give zero, false or kOrientNone, not the constructor's 3 copies or 1.0
             // scaling, so a key that is left out of a settings file really does switch the
             // feature off.
             EXPECT_EQ(d.mImposType, 0);
             EXPECT_EQ(d.mHorCopies, 0);
             EXPECT_EQ(d.mVertCopies, 0);
             EXPECT_EQ(d.mHorSheetSize, 0);
             EXPECT_EQ(d.mOrientation, kOrientNone);
             EXPECT_FALSE(d.mDoubleSided);
             EXPECT_EQ(d.mHorScaling, 0.0);
             EXPECT_EQ(d.mVertScaling, 0.0);
             EXPECT_EQ(d.mBleed, 0);
             EXPECT_EQ(d.mSheetsPerFold, 0);
             EXPECT_FALSE(d.mAddCropMarks || d.mAddRegMarks || d.mDrawInnerMarks || d.mAddDescription);
         }},
        {"portrait swaps a landscape sheet",
         [](host::ASCab& c) {
             // With orientation 1, a given 842 by 595 sheet comes back as 595 by 842, with width
             // and height exchanged.
             c.putDouble("kHorSheetSize", 842);
             c.putDouble("kVertSheetSize", 595);
             c.putInteger("kOrientation", 1);
         },
         [](const UImpositionData& d) {
             EXPECT_EQ(d.mHorSheetSize, 595);
             EXPECT_EQ(d.mVertSheetSize, 842);
         }},
        {"auto rotate keeps the sheet",
         [](host::ASCab& c) {
             c.putDouble("kHorSheetSize", 842);
             c.putDouble("kVertSheetSize", 595);
             // Orientation 0 keeps the sheet as it is given: 842 stays horizontal.
             c.putInteger("kOrientation", 0);
         },
         [](const UImpositionData& d) { EXPECT_EQ(d.mHorSheetSize, 842); }},
        {"landscape with a zero width swaps nothing",
         [](host::ASCab& c) {
             // With no kHorSheetSize, the width reads as 0; orientation 2 still leaves it at 0 and
             // leaves 595 vertical, so no exchange takes place.
             c.putDouble("kVertSheetSize", 595);
             c.putInteger("kOrientation", 2);
         },
         [](const UImpositionData& d) {
             EXPECT_EQ(d.mHorSheetSize, 0);
             EXPECT_EQ(d.mVertSheetSize, 595);
         }},
        {"autosize clears the sheet",
         [](host::ASCab& c) {
             c.putDouble("kHorSheetSize", 612);
             c.putDouble("kVertSheetSize", 792);
             // kAutoSizeMedia zeroes both sheet sizes even when both are given, so it overrides
             // the explicit 612 by 792.
             c.putBoolean("kAutoSizeMedia", true);
         },
         [](const UImpositionData& d) {
             EXPECT_EQ(d.mHorSheetSize, 0);
             EXPECT_EQ(d.mVertSheetSize, 0);
         }},
        {"scalings are percentages",
         [](host::ASCab& c) {
             // Scalings are read as percentages and stored as factors: 150 gives 1.5 and 80 gives
             // 0.8, provided kScaleIsActive is true.
             c.putDouble("kHorScaling", 150);
             c.putDouble("kVertScaling", 80);
             c.putBoolean("kScaleIsActive", true);
         },
         [](const UImpositionData& d) {
             EXPECT_DOUBLE_EQ(d.mHorScaling, 1.5);
             EXPECT_DOUBLE_EQ(d.mVertScaling, 0.8);
         }},
        {"fit to media clears the scalings",
         [](host::ASCab& c) {
             c.putDouble("kHorScaling", 150);
             c.putDouble("kVertScaling", 80);
             // A false kScaleIsActive sets both scalings to 0 whatever percentages are present.
             c.putBoolean("kScaleIsActive", false);
         },
         [](const UImpositionData& d) {
             EXPECT_EQ(d.mHorScaling, 0.0);
             EXPECT_EQ(d.mVertScaling, 0.0);
         }},
        {"autosize keeps the scalings that fit would clear",
         [](host::ASCab& c) {
             c.putDouble("kHorScaling", 100);
             c.putDouble("kVertScaling", 100);
             c.putBoolean("kScaleIsActive", false);
             // Autosize wins over the cleared scale switch: 100 and 100 become 1.0 and 1.0 instead
             // of 0.
             c.putBoolean("kAutoSizeMedia", true);
         },
         [](const UImpositionData& d) {
             EXPECT_DOUBLE_EQ(d.mHorScaling, 1.0);
             EXPECT_DOUBLE_EQ(d.mVertScaling, 1.0);
         }},
        {"bleed needs its switch",
         [](host::ASCab& c) { c.putDouble("kBleed", 9.0); },
         [](const UImpositionData& d) { EXPECT_EQ(d.mBleed, 0); }},
        {"bleed with its switch",
         [](host::ASCab& c) {
             // kBleed counts only together with a true kAddBleed; without it the bleed reads as 0,
             // as the case above shows.
             c.putDouble("kBleed", 9.0);
             c.putBoolean("kAddBleed", true);
         },
         [](const UImpositionData& d) { EXPECT_EQ(d.mBleed, 9.0); }},
        {"saddle stitching when absent",
         [](host::ASCab& c) { c.putInteger("kSheetsPerFold", 3); },
         [](const UImpositionData& d) { EXPECT_EQ(d.mSheetsPerFold, 0); }},
        {"perfect bound keeps sheets per fold",
         [](host::ASCab& c) {
             // An absent kSaddleStiched counts as saddle stitching and zeroes sheets per fold;
             // only an explicit false keeps the 3.
             c.putInteger("kSheetsPerFold", 3);
             c.putBoolean("kSaddleStiched", false);
         },
         [](const UImpositionData& d) { EXPECT_EQ(d.mSheetsPerFold, 3); }},
        {"gutters, margins, creep and switches",
         [](host::ASCab& c) {
             // These keys pass straight through to their fields, a negative creep of -1.5
             // included.
             c.putInteger("kImposType", 2);
             c.putDouble("kHorGutter", 12);
             c.putDouble("kVertGutter", 6);
             c.putDouble("kMarginLeft", 1);
             c.putDouble("kMarginTop", 2);
             c.putDouble("kMarginRight", 3);
             c.putDouble("kMarginBottom", 4);
             c.putDouble("kCreep", -1.5);
             c.putInteger("kPageOrder", 3);
             c.putInteger("kDoubleSideOrder", 2);
             c.putBoolean("kFlipBacks", true);
             c.putBoolean("kScaleLargePages", true);
             c.putBoolean("kCenterContent", true);
             c.putBoolean("kAddMissingPages", true);
         },
         [](const UImpositionData& d) {
             EXPECT_EQ(d.mImposType, 2);
             EXPECT_EQ(d.mHorGutter, 12);
             EXPECT_EQ(d.mVertGutter, 6);
             EXPECT_EQ(d.mMarginLeft, 1);
             EXPECT_EQ(d.mMarginTop, 2);
             EXPECT_EQ(d.mMarginRight, 3);
             EXPECT_EQ(d.mMarginBottom, 4);
             EXPECT_EQ(d.mCreep, -1.5);
             EXPECT_EQ(d.mPageOrder, 3);
             EXPECT_EQ(d.mDoubleSideOrder, 2);
             EXPECT_TRUE(d.mFlipBacks && d.mScaleLargePages && d.mCenterContent && d.mAddMissingPages);
         }},
        {"mark options reach the marks list",
         [](host::ASCab& c) {
             // The mark switches and types reach the options of the marks list, which the marks
             // are drawn from, and not only the record's own flags.
             c.putBoolean("kAddCropMarks", true);
             c.putBoolean("kAddRegMarks", true);
             c.putBoolean("kDrawInnerMarks", true);
             c.putBoolean("kAddDescription", true);
             c.putInteger("kCropMarksType", 1);
             c.putInteger("kRegMarksType", 1);
         },
         [](const UImpositionData& d) {
             const PrintMarkOptions& o = d.mPrintMarks->Options();
             EXPECT_TRUE(o.addCropMarks && o.addRegMarks && o.drawInnerMarks && o.addDescription);
             EXPECT_EQ(o.cropMarksType, 1);
             EXPECT_EQ(o.regMarksType, 1);
         }},
    };
    // Each case gets a fresh cabinet and a fresh record, so no key of one case can leak into the
    // next.
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        host::ASCab cabinet;
        c.fill(cabinet);
        UImpositionData data;
        // LoadFromCab returns 0 for every case here, the empty cabinet included.
        EXPECT_EQ(data.LoadFromCab(cabinet), 0);
        c.check(data);
    }
}

TEST(ImpositionSettingsTest, ThePreferenceNamesTheUnitAndItsAbbreviation)
{
    // Maps a units preference to its unit, then to that unit's abbreviation in the plain and the
    // bracketed form.
    struct Case {
        int preference;
        uint32_t units;
        const char* plain;
        const char* bracketed;
    } cases[] = {
        {0, UUnitConverter::kInch, "In.", "(In.)"},
        {1, UUnitConverter::kCentimetre, "cm", "(cm)"},
        {2, UUnitConverter::kMillimetre, "mm", "(mm)"},
        {3, UUnitConverter::kPoint, "pt.", "(pt.)"},
        {7, UUnitConverter::kInch, "In.", "(In.)"},
    };
    // Preference 7 lies outside 0 to 3 and still gives inches, so an unknown preference falls back
    // to inches.
    for (const Case& c : cases) {
        const uint32_t units = UUnitsUtils::UnitsForPreference(c.preference);
        EXPECT_EQ(units, c.units) << c.preference;
        EXPECT_EQ(UUnitsUtils::AbbreviationOf(units, false), c.plain);
        // The bracketed form is the plain abbreviation wrapped in parentheses, for instance
        // "(cm)".
        EXPECT_EQ(UUnitsUtils::AbbreviationOf(units, true), c.bracketed);
    }
}

// Each case sets one value outside its allowed range. The message must name the key, show the
// value as read and give the bounds. Integer and floating-point keys use different wording.
TEST(ImpositionSettingsTest, AValueOutOfItsRangeIsRefusedWithItsKey)
{
    // Values a settings file or --set can carry that no spin box offers:
    // each is refused where it is read, and the run says which.
    struct Case {
        const char* name;
        std::function<void(host::ASCab&)> fill;
        const char* error;
    } cases[] = {
        {"sheets per fold at the 32-bit limit",
         [](host::ASCab& c) {
             // Sheets per fold is read only when saddle stitching is off (see the case above), so
             // the switch is needed for INT_MIN to reach the check at all.
             c.putBoolean("kSaddleStiched", false);
             c.putInteger("kSheetsPerFold", INT_MIN);
         },
         "The setting kSheetsPerFold is -2147483648; it must be between 0 and 100."},
        {"a layout that does not exist", [](host::ASCab& c) { c.putInteger("kImposType", 7); },
         "The setting kImposType is 7; it must be between 0 and 3."},
        {"columns past the limit", [](host::ASCab& c) { c.putInteger("kHorCopies", INT_MAX); },
         "The setting kHorCopies is 2147483647; it must be between 1 and 1000."},
        {"a page order that does not exist", [](host::ASCab& c) { c.putInteger("kPageOrder", -1); },
         "The setting kPageOrder is -1; it must be between 0 and 3."},
        {"a gutter that is not a number", [](host::ASCab& c) { c.putDouble("kHorGutter", std::nan("")); },
         "The setting kHorGutter is nan; it must be a number between 0 and 14400."},
        {"an infinite margin", [](host::ASCab& c) { c.putDouble("kMarginTop", HUGE_VAL); },
         "The setting kMarginTop is inf; it must be a number between -14400 and 14400."},
        {"a negative scaling", [](host::ASCab& c) { c.putDouble("kVertScaling", -50); },
         "The setting kVertScaling is -50; it must be a number between 0 and 1000000."},
        {"a double-sided order that does not exist", [](host::ASCab& c) { c.putInteger("kDoubleSideOrder", 3); },
         "The setting kDoubleSideOrder is 3; it must be between 0 and 2."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host::ASCab cabinet;
        // Columns and rows of 2 lie inside the 1 to 1000 that the kHorCopies message allows, while
        // an absent key reads as 0. This way the case's own key stays the only out-of-range value.
        cabinet.putInteger("kHorCopies", 2);
        cabinet.putInteger("kVertCopies", 2);
        c.fill(cabinet);
        UImposition engine;
        // The error is kept on the engine after the load; Prepare on a 612 by 792 sheet with 8
        // pages then fails and copies the same text into mError.
        engine.LoadFromCab(cabinet);
        EXPECT_EQ(engine.SettingsError(), c.error);
        const SheetRect letter{0, 792, 612, 0};
        EXPECT_FALSE(engine.Prepare(letter, letter, letter, letter, 8));
        EXPECT_EQ(engine.mError, c.error);
    }
    // Values in range read again leave no error behind.
    host::ASCab good;
    good.putInteger("kHorCopies", 2);
    good.putInteger("kVertCopies", 2);
    UImposition engine;
    host::ASCab bad;
    bad.putInteger("kImposType", 9);
    engine.LoadFromCab(bad);
    engine.LoadFromCab(good);
    EXPECT_EQ(engine.SettingsError(), "");
}

// The custom sizes file as the program writes it is read back; a value that
// Qt would read through its binary stream as another type (a list claiming
// billions of entries, as a damaged file can) makes the file unread and
// left as it is, instead of an allocation of gigabytes.
TEST(ImpositionCustomMediaTest, OnlySizesAreReadFromTheFile)
{
    testsupport::ScratchFolder folder;
    const QString written = QString::fromStdString(folder.file("written.osetf"));
    // Writes two sizes, one of them with a comma in its name, and reads them back; on a wrong
    // count the written file is printed to show what was saved.
    SaveCustomMedia(written, {{"Poster", QSizeF(1728, 2592)}, {"My A3, wide", QSizeF(1190.88, 841.68)}});
    const std::vector<ImpositionMedia> read = LoadCustomMedia(written);
    QFile writtenFile(written);
    ASSERT_TRUE(writtenFile.open(QIODevice::ReadOnly));
    ASSERT_EQ(read.size(), 2u) << writtenFile.readAll().toStdString();

    // Each case holds bytes that the program never writes as a size; reading them must give no
    // sizes at all.
    const QByteArray damaged = "[General]\nPoster=@Variant(\\0\\0\\0\\t1a@\\x9b\\0\\0\\0\\0\\0\\0@\\xa4@\\0\\0\\0\\0\\0)\n";
    struct Case {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"a list of billions", damaged},
        {"a size cut short", "[General]\nA=@Variant(\\0\\0\\0\\x16@\\x9b)\n"},
        {"a date", "[General]\nA=@DateTime(\\0\\0\\0\\x10\\0)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = QString::fromStdString(folder.file("damaged.osetf"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.bytes);
        file.close();
        EXPECT_TRUE(LoadCustomMedia(path).empty());
        // A save after the failed read must not overwrite the unreadable file: the bytes are
        // compared whole with what was written.
        SaveCustomMedia(path, {{"Poster", QSizeF(1728, 2592)}});
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), c.bytes) << "the file is left as it was";
        file.close();
    }
}

// An entry of the file that is no size (written by hand, or by another
// program) is not offered as a size, and stays as it is when the sizes are
// written again.
TEST(ImpositionCustomMediaTest, AnEntryThatIsNoSizeIsNeitherOfferedNorRewritten)
{
    testsupport::ScratchFolder folder;
    const QString path = QString::fromStdString(folder.file("media.osetf"));
    SaveCustomMedia(path, {{"Poster", QSizeF(1728, 2592)}});
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::Append));
        // Appends by hand an entry whose value is a plain string, not a size.
        file.write("victim=media\n");
    }
    const std::vector<ImpositionMedia> read = LoadCustomMedia(path);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].name, "Poster");

    // Removing sizes by name removes no entry that is no size.
    SaveCustomMedia(path, {{"Banner", QSizeF(2000, 500)}}, {"Poster", "victim"});
    // The third argument of the save above names the sizes to remove: Poster goes, while victim is
    // named too but stays with its string value, and Banner is added as a size.
    const QVariantMap written = testsupport::iniValues(path);
    EXPECT_EQ(written.value("victim"), QVariant(QStringLiteral("media")));
    EXPECT_EQ(written.value("Banner").toSizeF(), QSizeF(2000, 500));
    EXPECT_FALSE(written.contains("Poster"));
}

// A size changed within one tick of the file system's clock after the file
// was read (its size the same, its time set back to the read's) is read.
TEST(ImpositionCustomMediaTest, ASizeChangedWithinOneTickOfTheReadIsRead)
{
    const testsupport::ScratchFolder folder;
    const QString path = QString::fromStdString(folder.file("ImpositionCustomMedia.osetf"));
    ASSERT_TRUE(SaveCustomMedia(path, {{"Poster", QSizeF(1728, 2592)}}));
    ASSERT_EQ(LoadCustomMedia(path).size(), 1u);
    // Keeps the modification time and the length of the file after the first read.
    const timespec read = testsupport::modifiedAt(path);
    const qint64 size = QFileInfo(path).size();
    // Banner has the same dimensions as Poster and a name of the same length, so the file keeps
    // its length. Setting the time back then makes the file match the earlier read in both size
    // and time.
    ASSERT_TRUE(SaveCustomMedia(path, {{"Banner", QSizeF(1728, 2592)}}, {"Poster"}));
    testsupport::setModifiedAt(path, read);
    ASSERT_EQ(QFileInfo(path).size(), size);

    // Even with size and time unchanged, the new content must be read: Banner, not the Poster from
    // the first read.
    const std::vector<ImpositionMedia> media = LoadCustomMedia(path);
    ASSERT_EQ(media.size(), 1u);
    EXPECT_EQ(media[0].name, "Banner");
}
