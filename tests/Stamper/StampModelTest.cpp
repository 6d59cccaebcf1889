// The stamp parameter cabinet and the options read from it: a new stamp's
// cabinet, the defaults every absent key reads as, the stamp text's
// encoding and line ends, and the standard font table.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <limits>

#include "Stamper/Engine/StampOptions.h"
#include "Stamper/Engine/StampParams.h"

using namespace StampParams;

// For each of the three kinds the new cabinet holds only the stamp type key, so every other option
// comes from FromCabinet's defaults; a key added by NewStampCabinet would fail the keys check and
// change what these expectations fix.
TEST(StampModel, NewCabinetHoldsOnlyItsKindAndEveryOtherKeyReadsItsDefault)
{
    for (StampKind kind : {kTextStamp, kImageStamp, kPdfStamp}) {
        const auto cab = NewStampCabinet(kind);
        EXPECT_EQ(cab->keys(), std::vector<std::string>{kStampType});
        const StampOptions o = StampOptions::FromCabinet(*cab);
        EXPECT_EQ(o.kind, kind);
        EXPECT_EQ(o.size, 12);
        EXPECT_EQ(o.color, kNoColor);
        EXPECT_EQ(o.colorFont, kNoColor);
        EXPECT_EQ(o.fillColor, kNoColor);
        EXPECT_EQ(o.pagesMode, kPagesPreset);
        EXPECT_EQ(o.stampOn, kAllPages);
        EXPECT_EQ(o.fromPage, 1);
        EXPECT_EQ(o.everyPage, 1);
        EXPECT_EQ(o.scale, 100);
        EXPECT_EQ(o.sourcePage, 1);
        // An absent overlay reads as behind the page, though the dialogs show in front; see the
        // next test.
        EXPECT_FALSE(o.overlay);
        // An absent opacity stamps opaque, as the dialogs show it.
        EXPECT_EQ(o.opacity, 100.0);
        EXPECT_TRUE(o.name.empty());
        EXPECT_TRUE(o.actionDocument.empty());
    }
}

// A cabinet without kOverlay is read by the engine as 0, behind the page, while a dialog shows 1,
// in front; opacity shows as 100 in the dialogs.
TEST(StampModel, DialogsShowInFrontWhereTheEngineReadsBehind)
{
    EXPECT_EQ(AbsentDefault(kOverlay), 0.0);
    EXPECT_EQ(ShownDefault(kOverlay), 1.0);
    EXPECT_EQ(ShownDefault(kOpacity), 100.0);
    // An unknown key name gives null, not some default entry.
    EXPECT_EQ(Find("kNoSuchKey"), nullptr);
    // Every key is written by at least one dialog and appears once.
    for (const Entry& entry : Entries()) {
        EXPECT_NE(entry.writers, 0u) << entry.key;
        EXPECT_EQ(Find(entry.key), &entry) << entry.key;
    }
}

TEST(StampModel, OffsetsBecomePointsByUnit)
{
    struct Case {
        int32_t unit;
        double value;
        double points;
    } cases[] = {{kInches, 1.0, 72.0}, {kCentimetres, 2.54, 72.0}, {kMillimetres, 25.4, 72.0},
                 {kPoints, 36.0, 36.0}, {7, 36.0, 36.0}};
    for (const Case& c : cases) {
        host::ASCab cab;
        cab.putInteger(kUnit, c.unit);
        cab.putDouble(kHorizontal, c.value);
        // The vertical check compares two reads of the same cabinet, so it proves only that an
        // integer under a real key reads without failing and reads alike each time, not its value
        // in points.
        cab.putInteger(kVertical, static_cast<int32_t>(c.value)); // an integer where a real is expected
        const StampOptions o = StampOptions::FromCabinet(cab);
        EXPECT_NEAR(o.HorizontalPoints(), c.points, 1e-9) << c.unit;
        EXPECT_NEAR(o.VerticalPoints(), StampOptions::FromCabinet(cab).VerticalPoints(), 1e-9);
    }
}

// ReadStampText gives the stored text back as written, CR LF included; only the options' text
// turns CR LF into LF, and a lone CR is kept in both.
TEST(StampModel, StampTextKeepsEveryCharacterAndTurnsCrLfIntoLf)
{
    struct Case {
        std::string written; // UTF-8
        std::string read;
        std::string options;
    } cases[] = {
        {"Page\r\nTwo", "Page\r\nTwo", "Page\nTwo"},
        {"lone\rCR", "lone\rCR", "lone\rCR"},
        {"caf\xC3\xA9 \xC2\xA9", "caf\xC3\xA9 \xC2\xA9", "caf\xC3\xA9 \xC2\xA9"},
        // Outside Latin-1: the en dash, euro sign, curly quotes, other scripts.
        {"Draft \xE2\x80\x93 \xE2\x80\x9Cpage\xE2\x80\x9D \xE2\x82\xAC 5", "Draft \xE2\x80\x93 \xE2\x80\x9Cpage\xE2\x80\x9D \xE2\x82\xAC 5",
         "Draft \xE2\x80\x93 \xE2\x80\x9Cpage\xE2\x80\x9D \xE2\x82\xAC 5"},
        {"\xD0\x9F\xD1\x80\xD0\xB8 \xE4\xB8\xAD\xE6\x96\x87 \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", "\xD0\x9F\xD1\x80\xD0\xB8 \xE4\xB8\xAD\xE6\x96\x87 \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D",
         "\xD0\x9F\xD1\x80\xD0\xB8 \xE4\xB8\xAD\xE6\x96\x87 \xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D"},
    };
    for (const Case& c : cases) {
        host::ASCab cab;
        WriteStampText(cab, c.written);
        EXPECT_EQ(ReadStampText(cab), c.read);
        EXPECT_EQ(StampOptions::FromCabinet(cab).text, c.options);
    }
    // Stored as UTF-8; a profile written earlier in Latin-1 still reads.
    host::ASCab cab;
    WriteStampText(cab, "caf\xC3\xA9");
    EXPECT_STREQ(cab.getString(kText), "caf\xC3\xA9");
    // A Latin-1 string is not valid UTF-8, so it is read as Latin-1 and its é comes back as its
    // two UTF-8 bytes.
    cab.putString(kText, "caf\xE9");
    EXPECT_EQ(ReadStampText(cab), "caf\xC3\xA9");
    // A UTF-8 text with one stray byte stays UTF-8: only that byte is lost,
    // and the Greek reads as written.
    cab.putString(kText, "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xAC\xCE\xB4\xCE\xB1 \xA9 2024");
    EXPECT_EQ(ReadStampText(cab), "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xAC\xCE\xB4\xCE\xB1 \xEF\xBF\xBD 2024");
    // A cabinet without a text gives an empty one.
    EXPECT_EQ(StampOptions::FromCabinet(host::ASCab()).text, "");
}

TEST(StampModel, LineSpacingAndStandardFonts)
{
    struct Case {
        int32_t stored;
        double spacing;
    } cases[] = {{0, 1.0}, {1, 1.5}, {2, 2.0}, {5, 1.0}, {-1, 1.0}};
    for (const Case& c : cases) {
        host::ASCab cab;
        cab.putInteger(kLineSpacing, c.stored);
        EXPECT_EQ(StampOptions::FromCabinet(cab).Spacing(), c.spacing) << c.stored;
    }
    // The table runs from index 0 to 13, so 14 and -1 answer null rather than reading past either
    // end.
    EXPECT_STREQ(StandardFontName(0), "Courier");
    EXPECT_STREQ(StandardFontName(8), "Times-Roman");
    EXPECT_STREQ(StandardFontName(13), "ZapfDingbats");
    EXPECT_EQ(StandardFontName(14), nullptr);
    EXPECT_EQ(StandardFontName(-1), nullptr);
    // StampKey joins "kStamp" and the number; 2 is accepted as a stamp kind and 3 is not.
    EXPECT_EQ(StampKey(12), "kStamp12");
    EXPECT_TRUE(IsStampKind(2));
    EXPECT_FALSE(IsStampKind(3));
}

// Each case puts one value into a fresh text stamp's cabinet; the problem must start with the key,
// as these messages name it, and the value, and an empty expected problem means the value is
// accepted.
TEST(StampModel, ValuesOutOfRangeOrOfAnotherKindAreRefusedWithTheKeyAndTheValue)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        std::function<void(host::ASCab&)> put;
        const char* problem; // empty: accepted
    } cases[] = {
        {"font size 0", [](host::ASCab& c) { c.putInteger(kSize, 0); }, "kSizeE is 0: the font size is 1 to 1000 points"},
        {"font size INT_MAX", [](host::ASCab& c) { c.putInteger(kSize, INT32_MAX); }, "kSizeE is 2147483647:"},
        {"font size 100000", [](host::ASCab& c) { c.putInteger(kSize, 100000); }, "kSizeE is 100000:"},
        {"font size 1000", [](host::ASCab& c) { c.putInteger(kSize, 1000); }, ""},
        {"weight inf", [inf](host::ASCab& c) { c.putDouble(kWeight, inf); }, "kWeightC is inf: the border weight"},
        {"weight negative", [](host::ASCab& c) { c.putDouble(kWeight, -1); }, "kWeightC is -1:"},
        {"weight 6", [](host::ASCab& c) { c.putDouble(kWeight, 6); }, ""},
        {"horizontal nan", [nan](host::ASCab& c) { c.putDouble(kHorizontal, nan); }, "kHorizontalS is nan:"},
        {"vertical 1e308", [](host::ASCab& c) { c.putDouble(kVertical, 1e308); }, "kVerticalS is 1e+308:"},
        // 200 inches is the largest page; 201 is off every page.
        {"vertical 200 in", [](host::ASCab& c) { c.putDouble(kVertical, 200); }, ""},
        {"vertical 201 in", [](host::ASCab& c) { c.putDouble(kVertical, -201); }, "kVerticalS is -201: an offset"},
        {"opacity 1e308", [](host::ASCab& c) { c.putDouble(kOpacity, 1e308); }, "kOpacityS is 1e+308: the opacity"},
        {"opacity 101", [](host::ASCab& c) { c.putInteger(kOpacity, 101); }, "kOpacityS is 101:"},
        {"rotation INT_MIN", [](host::ASCab& c) { c.putInteger(kRotation, INT32_MIN); }, "kRotationS is -2147483648:"},
        {"rotation -90", [](host::ASCab& c) { c.putInteger(kRotation, -90); }, ""},
        {"stamp on 99", [](host::ASCab& c) { c.putInteger(kStampOn, 99); }, "kStampOnC is 99: the pages to stamp"},
        // The preset is not read with another page mode.
        {"stamp on 99 unused", [](host::ASCab& c) { c.putInteger(kStampOn, 99); c.putInteger(kPages, kPagesByText); }, ""},
        {"every 0", [](host::ASCab& c) { c.putInteger(kPages, kPagesEvery); c.putInteger(kEveryPage, 0); }, "kEveryPageE is 0:"},
        {"scale 0", [](host::ASCab& c) { c.putInteger(kScale, 0); }, "kSizeS is 0: the scale"},
        {"colour", [](host::ASCab& c) { c.putInteger(kColorFont, 0x1000000); }, "kColorFontC is 16777216:"},
        {"underline", [](host::ASCab& c) { c.putInteger(kUnderline, 7); }, "kUnderlineC is 7:"},
        {"text too long", [](host::ASCab& c) { c.putString(kText, std::string(DynamicText::kMostTextBytes + 1, 'x')); },
         "kTextE is 4194305 bytes long"},
        {"text as host text", [](host::ASCab& c) { c.putText(kText, host::ASText::fromUtf8("Draft")); },
         "kTextE holds a host text, not a string"},
        {"size as real", [](host::ASCab& c) { c.putDouble(kSize, 12.0); }, "kSizeE holds a real number, not an integer"},
        {"overlay as integer", [](host::ASCab& c) { c.putInteger(kOverlay, 1); }, "kOverlay holds an integer, not a boolean"},
        // Real keys take integers; string keys take host texts.
        {"offset as integer", [](host::ASCab& c) { c.putInteger(kHorizontal, 2); }, ""},
        {"name as host text", [](host::ASCab& c) { c.putText(kStampName, host::ASText::fromUtf8("N")); }, ""},
    };
    for (const Case& c : cases) {
        auto cab = NewStampCabinet(kTextStamp);
        c.put(*cab);
        std::string problem;
        // FromCabinet writes what it refuses into `problem` and leaves it empty when every value
        // is accepted.
        StampOptions::FromCabinet(*cab, &problem);
        // An empty expected problem means the cabinet must be accepted; otherwise rfind at
        // position 0 tests that the message starts with the expected text.
        if (*c.problem == 0)
            EXPECT_EQ(problem, "") << c.name;
        else
            EXPECT_EQ(problem.rfind(c.problem, 0), 0u) << c.name << ": " << problem;
        // The kinds alone, as the profile loader checks them.
        const bool kindFault = std::string(c.problem).find(" holds ") != std::string::npos;
        EXPECT_EQ(StampOptions::CheckKinds(*cab).empty(), !kindFault) << c.name;
    }
}
