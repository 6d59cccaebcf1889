// A font that lists a character but has no outline for it (a colour emoji
// font keeps bitmaps only) cannot draw it in a PDF: it is never taken as a
// fallback, and the character is named as one no installed font has. Each
// case runs this program again with fontconfig pointed at the system's
// fonts and such a font, made for the test and preferred to every other.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "PdfFixtures.h"
#include "TestPaths.h"
#include "bitmap_only_font.h"
#include "drawn_page.h"
#include "host/pd.h"
#include "host/text_drawing.h"

using namespace host;

namespace {

// Cyrillic Zhe, which DejaVu Sans also has, and a character of Unicode 15
// (U+1FAE8) that only the test font has.
const std::string kLine = "\xD0\x96\xF0\x9F\xAB\xA8" "A";
constexpr const char* kOutputVariable = "ORVINDALE_FALLBACK_TEST_OUTPUT";

std::string fontconfigFile(const testsupport::ScratchFolder& folder)
{
    const std::string fonts = folder.file("fonts");
    const std::string config = folder.file("fonts.conf");
    std::ofstream(config) << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                             "<fontconfig>\n  <include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>\n"
                             "  <dir>" << fonts << "</dir>\n  <cachedir>" << folder.file("cache") << "</cachedir>\n"
                             "  <alias binding=\"strong\"><family>sans-serif</family><prefer><family>OrvBitmapTest</family></prefer></alias>\n"
                             "</fontconfig>\n";
    return config;
}

} // namespace

TEST(FallbackOutlines, AFontWithoutOutlinesForACharacterIsNeverEmbedded)
{
    const struct {
        const char* name;
        bool emptyOutlines;
    } cases[] = {{"colour bitmaps only", false}, {"empty outlines beside colour bitmaps", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ScratchFolder folder;
        std::filesystem::create_directories(folder.file("fonts"));
        std::ofstream(folder.file("fonts/OrvBitmapTest.ttf"), std::ios::binary)
            << fonttest::bitmapOnlyFont({U'\u0416', U'\U0001FAE8'}, c.emptyOutlines);
        const std::string environment = "FONTCONFIG_FILE=" + testsupport::shellQuoted(fontconfigFile(folder)) + " ";

        // fontconfig offers the font first, and it alone has U+1FAE8.
        std::string listed;
        ASSERT_EQ(testsupport::runCommand(environment + "fc-match -f '%{family}' sans-serif", listed), 0);
        ASSERT_EQ(listed, "OrvBitmapTest");
        ASSERT_EQ(testsupport::runCommand(environment + "fc-list -f '%{family}\\n' :charset=1fae8", listed), 0);
        ASSERT_EQ(listed, "OrvBitmapTest\n");

        const std::string pdf = folder.file("drawn.pdf");
        char self[4096] = {};
        ASSERT_GT(readlink("/proc/self/exe", self, sizeof self - 1), 0);
        std::string output;
        const int status = testsupport::runCommand(
            environment + kOutputVariable + "=" + testsupport::shellQuoted(pdf) + " " + testsupport::shellQuoted(self) +
                " --gtest_also_run_disabled_tests --gtest_filter=FallbackOutlines.DISABLED_DrawWithTheFontsFontconfigOffers",
            output);
        ASSERT_EQ(status, 0) << output;
        EXPECT_NE(output.find("missing: U+1FAE8 '\xF0\x9F\xAB\xA8'\n"), std::string::npos) << output;
        EXPECT_NE(output.find("without font: U+1FAE8 '\xF0\x9F\xAB\xA8'\n"), std::string::npos) << output;

        // Zhe comes from a font with outlines; no font of the file is the
        // test font, and each embedded one draws.
        const testsupport::CompositeFonts fonts = testsupport::pdfCompositeFonts(pdf);
        ASSERT_FALSE(fonts.lines.empty());
        for (const std::string& line : fonts.lines)
            EXPECT_EQ(line.find("OrvBitmapTest"), std::string::npos) << line;
        EXPECT_TRUE(fonts.lacking.empty());
        EXPECT_EQ(testsupport::pdfTextLines(pdf), std::vector<std::string>{kLine});
    }
}

// Run by the test above in a process of its own, with fontconfig set up.
TEST(FallbackOutlines, DISABLED_DrawWithTheFontsFontconfigOffers)
{
    const char* output = std::getenv(kOutputVariable);
    ASSERT_NE(output, nullptr);
    fonttest::DrawnPage page;
    const ShapedText shaped = page.drawer.shape(kLine);
    page.draw({kLine});
    testsupport::writeBytes(output, saveDocumentToMemory(page.doc));
    std::printf("missing: %s\nwithout font: %s\n", describeCharacters(shaped.missing).c_str(),
                describeCharacters(charactersWithoutFont(kLine)).c_str());
}
