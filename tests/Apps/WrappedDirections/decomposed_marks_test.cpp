// Names written decomposed (a letter, then its combining marks) drawn by
// the contents page, the Bad Bookmarks report, a text stamp and a flattened
// merge on a machine whose only fonts are the URW fonts and OpenSymbol,
// which has the marks but no Latin letter: every mark is drawn and reads
// back as given. A letter with a mark the chosen font has composed is drawn
// so; a mark without such a letter comes from OpenSymbol, set on its
// letter and advancing nothing; a mark no font has is the missing-glyph box
// and is named (the flattened merge stops there). The marks were left out
// of the content without a word.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "AppDataScope.h"
#include "PageInk.h"
#include "PdfFixtures.h"
#include "PdfWordBoxes.h"
#include "TestPaths.h"
#include "writer_runs.h"

namespace {

// Composed in Helvetica (ü, ë, Å, ö, é, ñ, and ç, whose cedilla no font has).
const std::string kComposed = "Mu\xCC\x88ller Zoe\xCC\x88 A\xCC\x8Angstro\xCC\x88m Jose\xCC\x81 Nan\xCC\x83" "du "
                              "c\xCC\xA7" "a";
// n with a diaeresis: no such letter, the mark from OpenSymbol.
const std::string kPlaced = "Spin\xCC\x88" "al Tap";
const std::string kPlain = "Spinal Tap";
// s with a dot below, which no font has.
const std::string kBoxed = "Cas\xCC\xA3tro";

// fontconfig pointed at the URW fonts and LibreOffice's OpenSymbol alone.
std::string OnlyUrwAndOpenSymbol(const testsupport::ScratchFolder& folder)
{
    const std::string config = folder.file("fonts.conf");
    std::ofstream(config) << "<?xml version=\"1.0\"?>\n<fontconfig><dir>/usr/share/fonts/opentype/urw-base35</dir>"
                             "<dir>/usr/share/fonts/truetype/libreoffice</dir><cachedir>"
                          << folder.file("fontcache") << "</cachedir></fontconfig>\n";
    return "FONTCONFIG_FILE=" + testsupport::shellQuoted(config) + " ";
}

std::string Listed(const std::string& environment, const std::string& pattern)
{
    std::string listed;
    EXPECT_EQ(testsupport::runCommand(environment + "fc-list -f '%{family}\\n' " + pattern, listed), 0) << listed;
    return listed;
}

const testsupport::WordBox* Word(const testsupport::PageWords& page, const std::string& text)
{
    const auto found = std::find_if(page.words.begin(), page.words.end(),
                                    [&](const testsupport::WordBox& word) { return word.text == text; });
    return found == page.words.end() ? nullptr : &*found;
}

// The placed mark reads back with its word, which is as wide as the word
// without it and inks more.
void ExpectPlacedMark(const std::string& path)
{
    const testsupport::PageWords page = testsupport::pdfWordBoxes(path, 1);
    const testsupport::WordBox* marked = Word(page, "Spin\xCC\x88" "al");
    const testsupport::WordBox* plain = Word(page, "Spinal");
    ASSERT_TRUE(marked && plain) << testsupport::pdfText(path);
    EXPECT_NEAR(marked->xMax - marked->xMin, plain->xMax - plain->xMin, 0.01);
    EXPECT_GT(testsupport::darkPixelsIn(path, 1, *marked), testsupport::darkPixelsIn(path, 1, *plain));
}

TEST(DecomposedMarks, EveryMarkIsDrawnReadBackOrNamedWhereItsFontLacksTheLetter)
{
    const testsupport::AppDataScope appData;
    testsupport::ScratchFolder fonts;
    const std::string via = OnlyUrwAndOpenSymbol(fonts);
    // The marks' only font has no Latin letter; the dot below has none.
    ASSERT_EQ(Listed(via, ":charset=308"), "OpenSymbol\n");
    ASSERT_EQ(Listed(via, ":charset=301"), "OpenSymbol\n");
    ASSERT_EQ(Listed(via, ":charset=6e").find("OpenSymbol"), std::string::npos);
    ASSERT_EQ(Listed(via, ":charset=323"), "");

    const std::vector<std::string> texts = {kComposed, kPlaced, kPlain, kBoxed};
    const struct {
        const char* name;
        std::string (*write)(const testsupport::ScratchFolder&, const std::vector<std::string>&, std::string&,
                             const std::string&);
    } writers[] = {
        {"contents page", writerruns::ContentsPage},
        {"Bad Bookmarks report", writerruns::BadBookmarksReport},
        {"text stamp",
         [](const testsupport::ScratchFolder& folder, const std::vector<std::string>& lines, std::string& output,
            const std::string& runVia) { return writerruns::TextStamp(folder, lines, false, output, runVia); }},
    };
    for (const auto& writer : writers) {
        SCOPED_TRACE(writer.name);
        testsupport::ScratchFolder folder;
        std::string output;
        const std::string path = writer.write(folder, texts, output, via);
        const std::string text = testsupport::pdfText(path);
        for (const std::string& line : texts)
            EXPECT_NE(text.find(line), std::string::npos) << line << " in " << text;
        ExpectPlacedMark(path);
        EXPECT_NE(output.find("U+0323"), std::string::npos) << output;
        EXPECT_EQ(output.find("U+0308"), std::string::npos) << output;
        EXPECT_EQ(output.find("U+0327"), std::string::npos) << output;
    }

    // The flattened merge draws the first three and stops at the fourth.
    {
        testsupport::ScratchFolder folder;
        std::string output;
        int status = -1;
        const std::string path =
            writerruns::FlattenedField(folder, {kComposed, kPlaced, kPlain}, output, status, via);
        ASSERT_EQ(status, 0) << output;
        const std::vector<std::string> lines = testsupport::pdfTextLines(path);
        for (const std::string& line : {kComposed, kPlaced, kPlain})
            EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
        ExpectPlacedMark(path);
    }
    {
        testsupport::ScratchFolder folder;
        std::string output;
        int status = 0;
        const std::string path = writerruns::FlattenedField(folder, {kPlaced, kBoxed}, output, status, via);
        EXPECT_NE(status, 0) << output;
        EXPECT_EQ(path, "");
        EXPECT_NE(output.find("U+0323"), std::string::npos) << output;
    }
}

} // namespace
