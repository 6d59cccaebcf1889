// The texts of the contents engine: dynamic tokens of custom entries, the
// captions of the text formats and their cabinet keys.
#include <gtest/gtest.h>

#include <QDate>
#include <filesystem>

#include "PdfFixtures.h"
#include "TOC/Engine/CDynamicText.h"
#include "TOC/Engine/CTextFormatEntry.h"
#include "TestPaths.h"
#include "host/cabinet.h"
#include "host/files.h"
#include "host/pd.h"

namespace {

// Runs each case through ReplaceDynamicTexts on a one-page file with Title, Author and
// CreationDate set, so each token is checked against values the test controls.
TEST(TocDynamicText, TokensOfOneFile)
{
    testsupport::ScratchFolder folder;
    const std::string path = folder.file("report.pdf");
    testsupport::PdfBuilder()
        .pages(1)
        .info("Title", "Annual report")
        .info("Author", "$FileName")
        .info("CreationDate", "D:20240305142307+01'00'")
        .write(path);
    CDynamicText dynamic;
    dynamic.mPDDoc = host::openDocument(host::pathFromText(path));
    // The expected size is the byte count reported by the filesystem followed by " Bytes".
    const std::string size = std::to_string(std::filesystem::file_size(path)) + " Bytes";
    struct Case {
        const char* text;
        std::string expected;
    };
    // With no page in context, $PageNo[x] and $TotalPages give nothing and the Bates tokens give
    // six zeros each. A token name that starts a longer word, as in $Yearly, is still replaced and
    // keeps the rest.
    const Case cases[] = {
        {"plain words", "plain words"},
        {"$FileName", "report.pdf"},
        {"$PDInfoTitle ($FileName)", "Annual report (report.pdf)"},
        {"$FilePath", path},
        {"$FileSize", size},
        {"$CreationDate", "5.3 2024 14:23:07"},
        // A value that holds an earlier token stays as it is; one that holds
        // a later token is expanded by it.
        {"$PDInfoAuthor", "$FileName"},
        {"by $PDInfoAuthor!", "by $FileName!"},
        {"$PageNo[x] $TotalPages|$BatesNo[y] $BatesTotalPages", " |000000 000000"},
        {"$PageNo[] stays, $PageNo[ too", "$PageNo[] stays, $PageNo[ too"},
        {"$Yearly", std::to_string(QDate::currentDate().year()) + "ly"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(dynamic.ReplaceDynamicTexts(c.text)), c.expected) << c.text;
    host::closeDocument(dynamic.mPDDoc);
}

TEST(TocTextFormat, CaptionsAndDefaults)
{
    // An empty cabinet gives the defaults; level 0 shows the contents title before font, size and
    // colour.
    host::ASCab empty;
    CTextFormatEntry title;
    title.LoadFromASCab(0, &empty);
    EXPECT_STREQ(title.GetCaption(), "Table of Contents, Helvetica, 10, Black");
    EXPECT_TRUE(title.mEmbed);

    struct Case {
        const char* font;
        int size;
        int red, green, blue;
        int indent;
        UUnitConverter::EUnitType units;
        const char* caption;
    };
    // Indents are held in points and shown in the chosen unit: 108 / 72 is 1.50 inch, 36 / 72 *
    // 2.54 is 1.27 cm, and 12 points shows without a unit name. Colour channels show their high
    // byte, so 18 * 256 is shown as 18; full red alone gets a name, but other colours show as RGB.
    const Case cases[] = {
        {"Times-Roman", 12, 0xFF00, 0, 0, 108, UUnitConverter::kInch, "Times-Roman, 12, Red, Indent:1.50 inch "},
        {"Helvetica", 10, 18 * 256, 52 * 256, 86 * 256, 36, UUnitConverter::kCentimetre,
         "Helvetica, 10,  RGB:18,52,86, , Indent:1.27 cm "},
        {"Helvetica", 10, 0xFF00, 0xFF00, 0xFFFF, 12, UUnitConverter::kPoint,
         "Helvetica, 10,  RGB:255,255,255, , Indent:12.00  "},
    };
    for (const Case& c : cases) {
        CTextFormatEntry level;
        // Loading level 3 first fills every field, and the case then overrides the ones under
        // test.
        level.LoadFromASCab(3, &empty);
        level.mFontName = c.font;
        level.mSize = c.size;
        level.mRed = c.red;
        level.mGreen = c.green;
        level.mBlue = c.blue;
        level.mIndent = c.indent;
        level.mUnits = c.units;
        EXPECT_STREQ(level.GetCaption(), c.caption);
    }
}

TEST(TocTextFormat, SavedAndLoadedAgain)
{
    host::ASCab cabinet;
    CTextFormatEntry level;
    level.LoadFromASCab(4, &cabinet);
    // The default indent of level 4 is 144 points.
    EXPECT_EQ(level.mIndent, 144);
    level.mFontName = "Courier";
    level.mSize = 14;
    level.mIndent = 30;
    level.mUnits = UUnitConverter::kMillimetre;
    level.SaveToASCab(&cabinet);
    // Saving a level writes no kFormatText4 key.
    EXPECT_FALSE(cabinet.isKnown("kFormatText4"));
    CTextFormatEntry again;
    again.LoadFromASCab(4, &cabinet);
    EXPECT_STREQ(again.mFontName, "Courier");
    EXPECT_EQ(again.mSize, 14);
    EXPECT_EQ(again.mIndent, 30);
    EXPECT_EQ(again.mUnits, UUnitConverter::kMillimetre);
    // An indent stored as a double is truncated when loaded, so 100.9 becomes 100.
    cabinet.putDouble("kFormatIndent4", 100.9);
    again.LoadFromASCab(4, &cabinet);
    EXPECT_EQ(again.mIndent, 100);
}

} // namespace
