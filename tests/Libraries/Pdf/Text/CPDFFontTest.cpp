// The font writer: standard and system fonts, their entries in a page's
// Font resources, the copy of a font dictionary, measuring, and one copy of
// an embedded font per document.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <qpdf/QPDF.hh>

#include "Libraries/Pdf/Pdf/CPDFDoc.h"
#include "Libraries/Pdf/Pdf/CPDFFont.h"
#include "PdfFixtures.h"
#include "TestPaths.h"
#include "UndoableDocument.h"
#include "host/cos.h"
#include "host/fonts.h"
#include "host/pd.h"

namespace {

// Tests CPDFFont, which chooses a standard or system font and enters it in a target page's Font
// resources under the first unused NxF<n> name. All entries in one document name a single copy of
// the font dictionary. The fixture attaches the font to a CPDFDoc wrapper around a three-page
// builder document. A font never given a document fails at InsertFont, SetFontStandard and
// SetFontNameEmbedded. GetFontResourceName reports the name the last InsertFont used, and the
// helpers look the font up under it. The tests also cover how FontCosObjEnumProc copies a font
// dictionary entry by entry, how text is measured against host metrics, how an embedded system
// font goes into the file once, and undo records, which are made only after SetUndo(true).
host::CosObj Parsed(const std::string& text) { return host::CosObj(QPDFObjectHandle::parse(text)); }

std::string NameOf(const host::CosObj& name) { return host::atomToString(host::cosNameValue(name)); }

class FontWriter : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc = host::openDocumentFromMemory(testsupport::PdfBuilder().pages(3).bytes(), "fixture");
        cos = host::cosDocOf(doc);
        wrapper.SetPDDoc(doc, true);
        font.SetPDFDoc(&wrapper);
    }

    host::CosObj Fonts(int page) const
    {
        return host::cosDictGet(host::cosDictGet(host::acquirePage(doc, page).dict(), "Resources"), "Font");
    }
    // The page's copy of the font the last InsertFont entered.
    host::CosObj Inserted(int page) { return host::cosDictGet(Fonts(page), font.GetFontResourceName()); }

    host::PDDoc doc;
    host::CosDoc cos;
    CPDFDoc wrapper;
    CPDFFont font;
};

} // namespace

TEST_F(FontWriter, EntersTheFontUnderTheFirstFreeName)
{
    // The name is empty until InsertFont has run.
    EXPECT_STREQ(font.GetFontResourceName(), "");
    host::cosDictPut(Fonts(0), "NxF0", host::cosNewInteger(cos, false, 0));
    // Taking NxF0 and NxF2 with integers leaves NxF1 as the first free name, then NxF3.
    host::cosDictPut(Fonts(0), "NxF2", host::cosNewInteger(cos, false, 2));
    ASSERT_TRUE(font.InsertFont(0));
    EXPECT_STREQ(font.GetFontResourceName(), "NxF1");
    ASSERT_TRUE(font.InsertFont(0));
    EXPECT_STREQ(font.GetFontResourceName(), "NxF3");
    // Both entries name the one copy of the font in this document.
    EXPECT_EQ(host::cosDictGet(Fonts(0), "NxF1"), host::cosDictGet(Fonts(0), "NxF3"));
    // No font was set, so the inserted copy is Times-Roman.
    EXPECT_STREQ(NameOf(host::cosDictGet(Inserted(0), "BaseFont")).c_str(), "Times-Roman");

    // A page without Font resources gets a dictionary for them.
    const host::CosObj resources = host::cosDictGet(host::acquirePage(doc, 1).dict(), "Resources");
    host::cosDictRemove(resources, "Font");
    ASSERT_TRUE(font.InsertFont(1));
    // Names are counted per page, so page 1 starts again at NxF0.
    EXPECT_STREQ(font.GetFontResourceName(), "NxF0");
    // The Font dictionary that was removed comes back, with the font in it.
    EXPECT_EQ(host::cosType(Fonts(1)), host::CosType::Dictionary);

    // The fixture has pages 0 to 2, so page 9 fails.
    EXPECT_FALSE(font.InsertFont(9));
    CPDFFont detached;
    EXPECT_FALSE(detached.InsertFont(0));
    EXPECT_FALSE(detached.SetFontStandard("Helvetica", false));
    EXPECT_FALSE(detached.SetFontNameEmbedded("NimbusSans-Regular", true));
}

TEST_F(FontWriter, StandardFontsAndTheirEncodings)
{
    struct Case {
        const char* name;
        const char* baseFont;
        bool winAnsi;
    };
    // Lower-case "symbol" maps to Symbol but is entered with an Encoding, unlike "Symbol";
    // "TimesNewRoman,Italic" maps to Times-Italic.
    for (const Case& c : {Case{"Helvetica-Bold", "Helvetica-Bold", true}, {"Symbol", "Symbol", false},
                          {"ZapfDingbats", "ZapfDingbats", false}, {"symbol", "Symbol", true},
                          {"TimesNewRoman,Italic", "Times-Italic", true}}) {
        ASSERT_TRUE(font.SetFontStandard(c.name, true)) << c.name;
        EXPECT_TRUE(font.GetIsStandard());
        EXPECT_FALSE(font.GetEmbedded());
        ASSERT_TRUE(font.InsertFont(2));
        const host::CosObj copy = Inserted(2);
        EXPECT_EQ(NameOf(host::cosDictGet(copy, "BaseFont")), c.baseFont);
        // The copy carries an Encoding exactly when the case expects the WinAnsi one.
        EXPECT_EQ(host::cosDictKnown(copy, "Encoding"), c.winAnsi) << c.name;
        // Standard fonts go in without a FontDescriptor.
        EXPECT_FALSE(host::cosDictKnown(copy, "FontDescriptor"));
    }
    // A name that is no font keeps the font there was.
    EXPECT_FALSE(font.SetFontStandard("NoSuchFace", false));
    ASSERT_TRUE(font.InsertFont(2));
    // The failed SetFontStandard left the last font, Times-Italic, in place.
    EXPECT_EQ(NameOf(host::cosDictGet(Inserted(2), "BaseFont")), "Times-Italic");
}

TEST_F(FontWriter, MeasuresWithTheFontsMetrics)
{
    ASSERT_TRUE(font.SetFontStandard("Helvetica", false));
    // The box starts at nonzero values, so every edge the checks read must have been written.
    host::ASFixedRect box{1, 1, 1, 1};
    ASSERT_TRUE(font.GetPDETextBBox("Hello", &box, 12));
    EXPECT_EQ(box, host::textRunBox(host::standardFontMetrics("Helvetica"), "Hello", 12));
    EXPECT_EQ(box.left, 0);
    // The box's bottom is below the baseline, so it reaches below zero.
    EXPECT_LT(box.bottom, 0);
    EXPECT_FALSE(font.GetPDETextBBox(nullptr, &box, 12));
    // Empty text measures, with zero width.
    ASSERT_TRUE(font.GetPDETextBBox("", &box, 12));
    EXPECT_EQ(box.right, 0);
}

TEST_F(FontWriter, TheCopyKeepsEveryTypeOfValue)
{
    const host::CosDoc target = host::cosDocOf(doc);
    // The source dictionary holds a real, an integer, a name, a string with a zero byte, an empty
    // array, a mixed and nested array, a boolean, and FontDescriptor keys in two letter cases.
    const host::CosObj source = Parsed("<< /ItalicAngle -12.5 /Flags 32 /Name /Face /Text (a\\000b) /Empty [] "
                                       "/Mixed [1 2.5 /N (s) << /K 1 >> [3]] /Bold true /FontDescriptor << /X 1 >> "
                                       "/fontdescriptor << /Y 2 >> >>");
    for (bool standard : {true, false}) {
        CPDFFont copying;
        copying.SetPDFDoc(&wrapper);
        if (!standard)
            ASSERT_TRUE(copying.SetFontNameEmbedded("NoSuchFaceAnywhere", false)); // not standard any more
        const host::CosObj copy = host::cosNewDict(target, true);
        // The context names the target Cos document, the dictionary to fill as a dictionary
        // destination, and the font whose standard status decides what is left out.
        CPDFFont::FontCopyContext context{target, copy, CPDFFont::kDestDictionary, 0, &copying};
        host::cosEnumerate(source, [&](const host::CosObj& key, const host::CosObj& value) {
            return CPDFFont::FontCosObjEnumProc(key, value, &context);
        });
        // The real is copied as a Fixed value and keeps -12.5.
        EXPECT_EQ(host::cosType(host::cosDictGet(copy, "ItalicAngle")), host::CosType::Fixed);
        EXPECT_EQ(host::cosRealValue(host::cosDictGet(copy, "ItalicAngle")), -12.5);
        EXPECT_EQ(host::cosIntegerValue(host::cosDictGet(copy, "Flags")), 32);
        // The copied string keeps all three bytes, zero included.
        EXPECT_EQ(host::cosStringValue(host::cosDictGet(copy, "Text")), std::string("a\0b", 3));
        EXPECT_EQ(host::cosArrayLength(host::cosDictGet(copy, "Empty")), 0);
        EXPECT_TRUE(host::cosBooleanValue(host::cosDictGet(copy, "Bold")));
        const host::CosObj mixed = host::cosDictGet(copy, "Mixed");
        // All six elements of the mixed array come across, including the nested dictionary and
        // array.
        ASSERT_EQ(host::cosArrayLength(mixed), 6);
        EXPECT_EQ(host::cosRealValue(host::cosArrayGet(mixed, 1)), 2.5);
        EXPECT_EQ(host::cosIntegerValue(host::cosDictGet(host::cosArrayGet(mixed, 4), "K")), 1);
        EXPECT_EQ(host::cosIntegerValue(host::cosArrayGet(host::cosArrayGet(mixed, 5), 0)), 3);
        // A standard font's descriptor stays out, whatever the letter case.
        EXPECT_EQ(host::cosDictKnown(copy, "FontDescriptor"), !standard);
        EXPECT_EQ(host::cosDictKnown(copy, "fontdescriptor"), !standard);
    }
}

TEST(FontWriterEmbedding, AnEmbeddedFontGoesIntoTheDocumentOnce)
{
    const std::optional<host::SystemFont> system = host::findSystemFont("NimbusSans-Regular");
    ASSERT_TRUE(system.has_value());
    // The font file's size sets the bound for the growth check below.
    const auto fileSize = std::filesystem::file_size(system->file);

    constexpr int kPages = 40;
    testsupport::ScratchFolder folder;
    const std::string plain = folder.file("plain.pdf");
    testsupport::PdfBuilder().pages(kPages).write(plain);
    const host::PDDoc doc = host::openDocument(host::ASPathName(plain));
    CPDFDoc wrapper(doc);
    CPDFFont font;
    font.SetPDFDoc(&wrapper);
    ASSERT_TRUE(font.SetFontNameEmbedded("NimbusSans-Regular", true));
    EXPECT_FALSE(font.GetIsStandard());
    EXPECT_TRUE(font.GetEmbedded());
    // Forty insertions, one per page; a copy of the font file for each would put the file in forty
    // times.
    for (int page = 0; page < kPages; ++page)
        ASSERT_TRUE(font.InsertFont(page));
    const host::CosObj copy =
        host::cosDictGet(host::cosDictGet(host::cosDictGet(host::acquirePage(doc, 0).dict(), "Resources"), "Font"),
                         "NxF0");
    // A system font's copy keeps its descriptor, with the font file.
    const host::CosObj descriptor = host::cosDictGet(copy, "FontDescriptor");
    const bool trueType = system->outlines == host::SystemFont::Outlines::TrueType;
    // A TrueType outline is embedded as FontFile2; other outlines go in as FontFile3.
    EXPECT_EQ(host::cosType(host::cosDictGet(descriptor, trueType ? "FontFile2" : "FontFile3")), host::CosType::Stream);

    const std::string stamped = folder.file("stamped.pdf");
    host::saveDocument(doc, host::ASPathName(stamped), host::saveflags::Full, host::SaveMode::WriteCopy);
    host::closeDocument(doc);
    EXPECT_TRUE(testsupport::qpdfCheck(stamped));
    const auto growth = std::filesystem::file_size(stamped) - std::filesystem::file_size(plain);
    // Growth under twice the font file's size shows the forty pages share one embedded file.
    EXPECT_LT(growth, 2 * fileSize) << "the font file went in more than once";
    std::string fonts;
    testsupport::runCommand("pdffonts '" + stamped + "'", fonts);
    EXPECT_NE(fonts.find("NimbusSans-Regular"), std::string::npos) << fonts;
    // "yes" in the pdffonts listing is taken as the sign that the font is embedded.
    EXPECT_NE(fonts.find("yes"), std::string::npos) << fonts;
}

TEST(FontWriterUndo, UndoingAnInsertionTakesTheNameOut)
{
    testsupport::UndoableDocument shown(testsupport::PdfBuilder().pages(2).bytes());
    CPDFFont font;
    font.SetPDFDoc(shown.Wrapper());
    ASSERT_TRUE(font.InsertFont(0));
    // Undo is still off, so the first insertion leaves no record.
    EXPECT_EQ(shown.Records(), 0);
    font.SetUndo(true);
    ASSERT_TRUE(font.InsertFont(1));
    ASSERT_TRUE(font.InsertFont(1));
    // Two insertions with undo on leave two records.
    EXPECT_EQ(shown.Records(), 2);
    EXPECT_EQ(shown.UndoAll(), 0);
    const host::CosObj fonts = host::cosDictGet(host::cosDictGet(shown.PageDict(1), "Resources"), "Font");
    EXPECT_FALSE(host::cosDictKnown(fonts, "NxF0"));
    EXPECT_FALSE(host::cosDictKnown(fonts, "NxF1"));
    // Undo removes only the two added names; the page's own F1 stays.
    EXPECT_TRUE(host::cosDictKnown(fonts, "F1"));
    // The unrecorded entry and the copy it names stay.
    const host::CosObj kept = host::cosDictGet(host::cosDictGet(host::cosDictGet(shown.PageDict(0), "Resources"), "Font"),
                                               "NxF0");
    EXPECT_EQ(host::cosType(kept), host::CosType::Dictionary);
}
