// System fonts: enumeration and lookup through fontconfig, metrics through
// FreeType, and embedding checked with pdffonts, pdftotext and qpdf.
#include <gtest/gtest.h>

#include <qpdf/QPDF.hh>
#include <sstream>

#include "TestPaths.h"
#include "TextPdf.h"
#include "host/fonts.h"
#include "host/words.h"

using namespace host;

namespace {

// Collects every font enumerateSystemFonts reports. The callback returns true so that the
// enumeration goes on to the end.
std::vector<SystemFont> allSystemFonts()
{
    std::vector<SystemFont> fonts;
    enumerateSystemFonts([&](const SystemFont& font) {
        fonts.push_back(font);
        return true;
    });
    return fonts;
}

// The packages scripts/install-deps installs for the faces these tests
// need: TrueType faces come with fonts-dejavu-core, OpenType (CFF) faces with
// fonts-urw-base35.
const char* packageFor(SystemFont::Outlines outlines)
{
    return outlines == SystemFont::Outlines::CFF ? "fonts-urw-base35" : "fonts-dejavu-core";
}

// Builds the failure text shown when no face of the needed outline kind is installed, naming the
// package that provides one.
std::string missingFont(SystemFont::Outlines outlines)
{
    return std::string("no ") + (outlines == SystemFont::Outlines::CFF ? "OpenType (CFF)" : "TrueType") +
           " system font found: install " + packageFor(outlines) + " (scripts/install-deps does)";
}

// Gives the first match in enumeration order, which the first test checks is sorted by PostScript
// name, so the same face is picked each run on one machine.
std::optional<SystemFont> firstWithOutlines(SystemFont::Outlines outlines)
{
    for (const SystemFont& font : allSystemFonts())
        if (font.outlines == outlines)
            return font;
    return std::nullopt;
}

// One row of pdffonts: name, type and the emb column.
struct FontRow {
    std::string name, type, embedded;
};

// Parses pdffonts output into rows. The first two lines are the header, and blank lines or lines
// of fewer than eight words are skipped. The name is the first word, the type is every word
// between it and the last six columns, and the embedded flag is fifth from the end.
std::vector<FontRow> pdffontsRows(const std::string& path)
{
    std::string output;
    // EXPECT rather than ASSERT, so a failed pdffonts run is reported and the rows parsed from its
    // output are still returned.
    EXPECT_EQ(testsupport::runCommand("pdffonts '" + path + "'", output), 0) << output;
    std::vector<FontRow> rows;
    std::istringstream lines(output);
    std::string line;
    int lineNumber = 0;
    while (std::getline(lines, line)) {
        if (++lineNumber <= 2 || line.empty())
            continue;
        std::istringstream fields(line);
        std::vector<std::string> words;
        for (std::string word; fields >> word;)
            words.push_back(word);
        if (words.size() < 8)
            continue;
        // The type may have blanks; the last six columns have none.
        const size_t last = words.size();
        std::string type;
        // Example: "ABCDEF+X Type 1C (OT) Custom yes yes yes 5 0" has 10 words, so words 1 to 3
        // make the type "Type 1C (OT)" and word 5 is the emb column.
        for (size_t i = 1; i + 6 < last; ++i)
            type += (type.empty() ? "" : " ") + words[i];
        rows.push_back({words[0], type, words[last - 5]});
    }
    return rows;
}

} // namespace

TEST(SystemFonts, EnumeratesEmbeddableFontsSortedByName)
{
    const std::vector<SystemFont> fonts = allSystemFonts();
    ASSERT_FALSE(fonts.empty());
    bool sawTrueType = false, sawOpenType = false;
    for (size_t i = 0; i < fonts.size(); ++i) {
        const SystemFont& font = fonts[i];
        // Each font's name attribute equals its PostScript name. Its type attribute is "OpenType"
        // for CFF outlines and "TrueType" otherwise.
        EXPECT_EQ(atomToString(font.attributes.name), font.postScriptName);
        const std::string type = atomToString(font.attributes.type);
        EXPECT_EQ(type, font.outlines == SystemFont::Outlines::CFF ? "OpenType" : "TrueType");
        // No Type 1 (.pfb) or collection (.ttc) file may be enumerated.
        EXPECT_EQ(font.file.find(".pfb"), std::string::npos) << font.file;
        EXPECT_EQ(font.file.find(".ttc"), std::string::npos) << font.file;
        sawTrueType |= type == "TrueType";
        sawOpenType |= type == "OpenType";
        // Neighbours must be in non-decreasing PostScript-name order; equal names are allowed.
        if (i > 0)
            EXPECT_LE(fonts[i - 1].postScriptName, font.postScriptName);
    }
    EXPECT_TRUE(sawTrueType) << missingFont(SystemFont::Outlines::TrueType);
    EXPECT_TRUE(sawOpenType) << missingFont(SystemFont::Outlines::CFF); // the URW faces come as OpenType files too

    int visited = 0;
    // The callback returns true on the first call and false on the second, so enumeration must
    // stop after exactly two fonts. This needs at least two installed.
    enumerateSystemFonts([&](const SystemFont&) { return ++visited < 2; });
    EXPECT_EQ(visited, 2);
}

TEST(SystemFonts, FindsFontsByPostScriptOrFullName)
{
    const std::optional<SystemFont> nimbus = findSystemFont("NimbusSans-Regular");
    ASSERT_TRUE(nimbus.has_value()) << missingFont(SystemFont::Outlines::CFF);
    EXPECT_EQ(nimbus->postScriptName, "NimbusSans-Regular");
    EXPECT_EQ(nimbus->outlines, SystemFont::Outlines::CFF);

    // The full name that fontconfig reports for the face finds the same font as its PostScript
    // name.
    const std::optional<SystemFont> byFullName = findSystemFont(nimbus->fullName);
    ASSERT_TRUE(byFullName.has_value());
    EXPECT_EQ(byFullName->postScriptName, "NimbusSans-Regular");

    EXPECT_FALSE(findSystemFont("NoSuchFont-Anywhere").has_value());
    EXPECT_FALSE(findSystemFont("").has_value());
}

TEST(SystemFonts, FreeTypeWidthsAgreeWithTheFacesOwnMetricsFile)
{
    // The OpenType file and the AFM file of the same URW face.
    const std::optional<SystemFont> nimbus = findSystemFont("NimbusSans-Regular");
    ASSERT_TRUE(nimbus.has_value());
    const FontMetrics metrics = systemFontMetrics(*nimbus);
    const FontMetrics& helvetica = standardFontMetrics("Helvetica");
    int compared = 0;
    // Only codes 32 to 255 that Helvetica's metrics give a nonzero width are compared. More than
    // 200 must be checked and all of them must agree.
    for (int code = 32; code < 256; ++code) {
        if (helvetica.widths[code] == 0)
            continue;
        EXPECT_EQ(metrics.widths[code], helvetica.widths[code]) << code;
        ++compared;
    }
    EXPECT_GT(compared, 200);
    EXPECT_GT(metrics.ascent, 0);
    EXPECT_LT(metrics.descent, 0);
    EXPECT_LT(textRunBox(metrics, "VODOrurivi", 10).bottom, 0);
    // The metrics read from the face mark it nonsymbolic.
    EXPECT_EQ(metrics.flags & fontflags::Nonsymbolic, fontflags::Nonsymbolic);
}

TEST(SystemFonts, EmbeddedFontsAreListedAsEmbeddedAndShowTheirText)
{
    for (SystemFont::Outlines outlines : {SystemFont::Outlines::TrueType, SystemFont::Outlines::CFF}) {
        const std::optional<SystemFont> font = firstWithOutlines(outlines);
        ASSERT_TRUE(font.has_value()) << missingFont(outlines);
        const FontMetrics metrics = systemFontMetrics(*font);
        testsupport::ScratchFolder folder;
        const std::string path = folder.file("embedded.pdf");
        // Writes a one-page PDF whose line is set in the system font, embedded because the last
        // argument is true.
        const std::string bytes = testsupport::buildTextPdfWithFont(testsupport::pageWithLine("Embedded text"), [&](const CosDoc& doc) { return makeSystemFontDictionary(doc, *font, true); });
        testsupport::writeBytes(path, bytes);

        const std::vector<FontRow> rows = pdffontsRows(path);
        ASSERT_EQ(rows.size(), 1u) << font->file;
        EXPECT_EQ(rows[0].name, metrics.name);
        // These are pdffonts' names for embedded CFF-in-OpenType and TrueType programs.
        EXPECT_EQ(rows[0].type, outlines == SystemFont::Outlines::CFF ? "Type 1C (OT)" : "TrueType");
        EXPECT_EQ(rows[0].embedded, "yes") << font->file;

        std::string output;
        EXPECT_EQ(testsupport::runCommand("qpdf --check '" + path + "'", output), 0) << output;
        EXPECT_EQ(testsupport::runCommand("pdftotext '" + path + "' -", output), 0);
        EXPECT_NE(output.find("Embedded text"), std::string::npos) << output;

        // The word finder names the font as the document does, and lays the
        // words out with the widths written for it.
        const PageWords words = WordFinder(bytes).pageWords(0);
        ASSERT_EQ(words.size(), 2u);
        EXPECT_EQ(words[0].charStyle(0).fontName, metrics.name);
        const ASFixedRect box = quadBoundingBox(words[0].quad());
        EXPECT_NEAR(fixedToDouble(box.right - box.left), fixedToDouble(textRunBox(metrics, "Embedded", 12).right), 0.01);
    }
}

TEST(SystemFonts, AFontLeftOutIsListedAsNotEmbedded)
{
    const std::optional<SystemFont> font = firstWithOutlines(SystemFont::Outlines::TrueType);
    ASSERT_TRUE(font.has_value()) << missingFont(SystemFont::Outlines::TrueType);
    testsupport::ScratchFolder folder;
    const std::string path = folder.file("referenced.pdf");
    // The same font with false: the dictionary only names the face, and pdffonts reports its emb
    // column as "no".
    testsupport::writeBytes(path, testsupport::buildTextPdfWithFont(testsupport::pageWithLine("Referenced"), [&](const CosDoc& doc) { return makeSystemFontDictionary(doc, *font, false); }));
    const std::vector<FontRow> rows = pdffontsRows(path);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].embedded, "no");
}
