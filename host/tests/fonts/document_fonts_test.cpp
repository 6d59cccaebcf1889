// The fonts a document uses: each font once, page by page, named
// as the word finder names them.
#include <gtest/gtest.h>

#include "TestPaths.h"
#include "TextPdf.h"
#include "host/fonts.h"
#include "host/words.h"

using namespace host;
using testsupport::showText;

namespace {

std::vector<std::string> names(const std::vector<DocumentFont>& fonts)
{
    std::vector<std::string> result;
    for (const DocumentFont& font : fonts)
        result.push_back(font.name);
    return result;
}

// Helvetica appears on the first and the second page, so the three pages use four font resources
// but only three distinct fonts.
std::string threePages()
{
    testsupport::TextPdfPage first, second, third;
    first.fonts = {{"F1", "Helvetica"}};
    first.content = showText("F1", 12, 72, 700, "one");
    second.fonts = {{"F1", "Times-Roman"}, {"F2", "Helvetica"}};
    second.content = showText("F1", 12, 72, 700, "two") + showText("F2", 12, 72, 600, "two");
    third.fonts = {{"F1", "Courier"}};
    third.content = showText("F1", 12, 72, 700, "three");
    return testsupport::buildTextPdf({first, second, third});
}

} // namespace

TEST(DocumentFonts, ListsEachFontOncePageByPage)
{
    const std::string bytes = threePages();
    // Page numbers start at 0 and the range includes both ends, so 0..2 covers all three pages,
    // and each font is listed where it is first seen.
    EXPECT_EQ(names(documentFonts(bytes, 0, 2)), (std::vector<std::string>{"Helvetica", "Times-Roman", "Courier"}));
    // Within a page, in the order of its font resources.
    EXPECT_EQ(names(documentFonts(bytes, 1, 1)), (std::vector<std::string>{"Times-Roman", "Helvetica"}));
    EXPECT_EQ(names(documentFonts(bytes, 2, 2)), (std::vector<std::string>{"Courier"}));
    const DocumentFont helvetica = documentFonts(bytes, 0, 0).at(0);
    // A standard font with no font file is reported as Type 1 and not embedded; it still has an
    // object number, as an indirect font dictionary.
    EXPECT_EQ(helvetica.type, "Type 1");
    EXPECT_FALSE(helvetica.embedded);
    EXPECT_GT(helvetica.objectNumber, 0);
}

TEST(DocumentFonts, RefusesPagesOutsideTheDocument)
{
    const std::string bytes = threePages();
    // A negative first page, a last page past the third, and a first page after the last each
    // raise PDPageRange.
    for (auto [first, last] : {std::pair{-1, 1}, std::pair{0, 3}, std::pair{2, 1}}) {
        try {
            documentFonts(bytes, first, last);
            // This line is reached only when no error was thrown.
            ADD_FAILURE() << first << ".." << last;
        } catch (const HostError& error) {
            EXPECT_EQ(error.code(), errors::PDPageRange);
        }
    }
}

TEST(DocumentFonts, NamesASubsetFontAsTheWordFinderDoes)
{
    const std::optional<SystemFont> font = findSystemFont("NimbusSans-Regular");
    ASSERT_TRUE(font.has_value());
    const std::string bytes = testsupport::buildTextPdfWithFont(testsupport::pageWithLine("Subset"), [&](const CosDoc& doc) {
        const CosObj dictionary = makeSystemFontDictionary(doc, *font, true);
        // Six letters and a plus sign before the base name mark a subset font; both BaseFont and
        // the descriptor's FontName carry the prefixed name.
        const CosObj subsetName = cosNewName(doc, false, atomFromString("ABCDEF+NimbusSans-Regular"));
        cosDictPut(dictionary, "BaseFont", subsetName);
        cosDictPut(cosDictGet(dictionary, "FontDescriptor"), "FontName", subsetName);
        return dictionary;
    });
    const std::vector<DocumentFont> fonts = documentFonts(bytes, 0, 0);
    ASSERT_EQ(fonts.size(), 1u);
    EXPECT_EQ(fonts[0].name, "ABCDEF+NimbusSans-Regular");
    EXPECT_TRUE(fonts[0].subset);
    EXPECT_TRUE(fonts[0].embedded);
    EXPECT_EQ(fonts[0].flags, fontflags::Nonsymbolic);
    // The word finder's font for the first character of the first word must have the same name as
    // the font list.
    EXPECT_EQ(WordFinder(bytes).pageWords(0).at(0).charStyle(0).fontName, fonts[0].name);

    // pdffonts reads the same document the same way.
    testsupport::ScratchFolder folder;
    testsupport::writeBytes(folder.file("subset.pdf"), bytes);
    std::string output;
    ASSERT_EQ(testsupport::runCommand("pdffonts '" + folder.file("subset.pdf") + "'", output), 0);
    // pdffonts' last three columns read embedded yes, subset yes and no ToUnicode map.
    EXPECT_NE(output.find("ABCDEF+NimbusSans-Regular            Type 1C (OT)      WinAnsi          yes yes no"),
              std::string::npos) << output;
}
