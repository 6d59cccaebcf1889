// The word finder against an independent reader: pdftotext -bbox must see
// the same words at the same places.
#include <gtest/gtest.h>

#include <regex>

#include "TestPaths.h"
#include "TextPdf.h"
#include "host/words.h"

using namespace host;

namespace {

// One word as pdftotext reports it; only the horizontal extent is kept for comparison.
struct BoxedWord {
    std::string text;
    double xMin, xMax;
};

// Runs pdftotext -bbox with output to stdout ("-") and takes xMin, xMax and the text from each
// word element; the y values are matched but not kept.
std::vector<BoxedWord> pdftotextWords(const std::string& pdfPath)
{
    std::string output;
    EXPECT_EQ(testsupport::runCommand("pdftotext -bbox '" + pdfPath + "' -", output), 0) << output;
    std::vector<BoxedWord> words;
    // The attributes must appear in this order, and the numbers have no sign or exponent.
    const std::regex word(R"re(<word xMin="([0-9.]+)" yMin="[0-9.]+" xMax="([0-9.]+)" yMax="[0-9.]+">([^<]*)</word>)re");
    for (auto it = std::sregex_iterator(output.begin(), output.end(), word); it != std::sregex_iterator(); ++it)
        words.push_back({(*it)[3].str(), std::stod((*it)[1].str()), std::stod((*it)[2].str())});
    return words;
}

} // namespace

TEST(WordFinderAgainstPdftotext, FindsTheSameWordsAtTheSamePlaces)
{
    const char* vocabulary[] = {"alpha", "Bravo", "charlie", "12", "delta-echo", "Fox,", "golf.", "hotel", "(india)", "3.5"};
    testsupport::TextPdfPage page;
    page.fonts = {{"F1", "Helvetica"}, {"F2", "Times-Roman"}, {"F3", "Courier-Bold"}};
    for (int line = 0; line < 30; ++line) {
        std::string text;
        for (int i = 0; i < 6; ++i)
            text += std::string(i ? " " : "") + vocabulary[(line * 7 + i * 3) % 10];
        const std::string font = "F" + std::to_string(1 + line % 3);
        // Font cycles F1 to F3, size 9 to 12, left edge 50 to 62 in steps of 3, and the baseline
        // drops 24 per line from 760.
        page.content += testsupport::showText(font, 9 + line % 4, 50 + (line % 5) * 3, 760 - line * 24, text);
    }
    const std::string bytes = testsupport::buildTextPdf({page});
    testsupport::ScratchFolder folder;
    const std::string path = folder.file("words.pdf");
    testsupport::writeBytes(path, bytes);

    const std::vector<BoxedWord> expected = pdftotextWords(path);
    const PageWords words = WordFinder(bytes).pageWords(0);
    ASSERT_EQ(words.size(), expected.size());
    // 30 lines of 6 words give 180; punctuation stays inside words, and the words are compared in
    // order with x within 0.01.
    ASSERT_EQ(words.size(), 180u);
    for (size_t i = 0; i < words.size(); ++i) {
        EXPECT_EQ(words[i].text(), expected[i].text) << i;
        const ASFixedRect box = quadBoundingBox(words[i].quad());
        EXPECT_NEAR(fixedToDouble(box.left), expected[i].xMin, 0.01) << i;
        EXPECT_NEAR(fixedToDouble(box.right), expected[i].xMax, 0.01) << i;
    }
}
