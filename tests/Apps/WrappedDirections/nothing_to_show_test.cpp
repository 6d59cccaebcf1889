// Characters that show nothing of their own (joiners, direction marks and
// isolates, the word joiner, the byte order mark, invisible operators,
// variation selectors: Unicode's default-ignorable characters) and the
// soft hyphen, drawn by the contents page, the Bad Bookmarks report, a text
// stamp (with a Bates number) and a fillable field's appearance, with the
// machine's fonts and with the URW fonts only. A line holding them is as
// wide, shows as much ink and stands as far from its neighbours as the
// line without them, and reads back whole on one line; a soft hyphen shows
// as a hyphen only where a line is broken at it. With the machine's fonts
// the letter before such a character was drawn in the fallback font that
// maps it (wider, and with that font's line height), and a soft hyphen was
// a hyphen everywhere.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "AppDataScope.h"
#include "PageInk.h"
#include "PdfFixtures.h"
#include "PdfWordBoxes.h"
#include "TestPaths.h"
#include "writer_runs.h"

namespace {

const std::string kSoftHyphen = "\xC2\xAD";

// A word holding such characters, and the same word without them. Each
// goes on four lines: "<tag>a <without> end", "<tag> <word> end",
// "<tag>b <without> end", "<tag>c <without> end", so that the line with
// them stands between two lines without them and the last two show how
// far lines without them stand apart.
const struct {
    const char* tag;
    const char* word;
    const char* without;
} kWords[] = {
    {"Zwj", "a\xE2\x80\x8D" "b", "ab"},
    {"Zwnj", "a\xE2\x80\x8C" "b", "ab"},
    {"Wj", "a\xE2\x81\xA0" "b", "ab"},
    {"Zwsp", "a\xE2\x80\x8B" "b", "ab"},
    {"Cgj", "a\xCD\x8F" "b", "ab"},
    {"Bom", "a\xEF\xBB\xBF" "b", "ab"},
    {"Times", "a\xE2\x81\xA2" "b", "ab"},
    {"Lrm", "a\xE2\x80\x8E" "b", "ab"},
    {"Rlm", "a\xE2\x80\x8F" "b", "ab"},
    {"Alm", "a\xD8\x9C" "b", "ab"},
    {"Iso", "a\xE2\x81\xA6" "b\xE2\x81\xA9" "c", "abc"},
    {"Emb", "a\xE2\x80\xAA" "b\xE2\x80\xAC" "c", "abc"},
    {"Khm", "a\xE1\x9E\xB4" "b", "ab"},
    {"Run",
     "a\xE2\x80\x8D\xE2\x80\x8D\xE2\x80\x8D\xE2\x80\x8D\xE2\x80\x8D\xE2\x80\x8D\xE2\x80\x8D\xE2\x80\x8D\xE2\x80\x8D\xE2"
     "\x80\x8D" "b",
     "ab"},
    // Digits before a word joiner, and a Bates number (a text stamp shows
    // its digits) before one.
    {"Dig", "123\xE2\x81\xA0" "4", "1234"},
    {"Bat", "$BatesNo[1]\xE2\x81\xA0", "$BatesNo[1]"},
    // Text and emoji selectors after a letter and after a symbol a
    // fallback font draws (or the box where none does), before a blank.
    {"Vs", "s\xEF\xB8\x8E" "t", "st"},
    {"Sym", "\xE2\x98\xBA\xEF\xB8\x8E", "\xE2\x98\xBA"},
    {"Emo", "\xE2\x98\xBA\xEF\xB8\x8F", "\xE2\x98\xBA"},
    // Greek letters a fallback font draws, a joiner between them.
    {"Gr", "\xCE\xB1\xE2\x80\x8D\xCE\xB2", "\xCE\xB1\xCE\xB2"},
    // A soft hyphen within a line.
    {"Shy", "co\xC2\xAD" "op", "coop"},
};

std::vector<std::string> Lines()
{
    // Clear of what the page holds at its top.
    std::vector<std::string> lines = {"Top", "Top"};
    for (const auto& word : kWords) {
        const std::string tag = word.tag;
        lines.push_back(tag + "a " + word.without + " end");
        lines.push_back(tag + " " + word.word + " end");
        lines.push_back(tag + "b " + word.without + " end");
        lines.push_back(tag + "c " + word.without + " end");
    }
    return lines;
}

// The words of each page of the file.
std::vector<testsupport::PageWords> Pages(const std::string& path)
{
    std::vector<testsupport::PageWords> pages;
    for (int number = 1;; ++number) {
        testsupport::PageWords page = testsupport::pdfWordBoxes(path, number);
        if (page.width <= 0)
            return pages;
        pages.push_back(std::move(page));
    }
}

// A Bates number as the text stamp shows it.
std::string AsShown(std::string line, const std::string& writer)
{
    const std::string bates = "$BatesNo[1]";
    if (writer == "text stamp")
        if (const size_t at = line.find(bates); at != std::string::npos)
            line.replace(at, bates.size(), "000001");
    return line;
}

void ExpectSetAsWithout(const std::string& path, const std::string& writer)
{
    const std::vector<testsupport::PageWords> pages = Pages(path);
    const std::vector<std::string> read = testsupport::pdfTextLines(path);
    for (const auto& word : kWords) {
        SCOPED_TRACE(word.tag);
        const std::string tag = word.tag;
        // The page that holds the line with them (a report runs onto a
        // second page).
        const auto on = std::find_if(pages.begin(), pages.end(), [&](const testsupport::PageWords& page) {
            return testsupport::findWord(page, tag) != nullptr;
        });
        if (on == pages.end()) {
            ADD_FAILURE() << "no line " << tag << " in " << testsupport::pdfText(path);
            continue;
        }
        const testsupport::PageWords& page = *on;
        const int number = static_cast<int>(on - pages.begin()) + 1;
        const std::optional<testsupport::WordBox> with = writerruns::DrawnBetween(page, tag);
        const std::optional<testsupport::WordBox> without = writerruns::DrawnBetween(page, tag + "a");
        const testsupport::WordBox* above = testsupport::findWord(page, tag + "a");
        const testsupport::WordBox* at = testsupport::findWord(page, tag);
        const testsupport::WordBox* below = testsupport::findWord(page, tag + "b");
        const testsupport::WordBox* last = testsupport::findWord(page, tag + "c");
        // The four lines of a word may be parted by the page's end.
        if (!with || !without || !above || !below || !last) {
            EXPECT_TRUE(on == pages.begin() || on + 1 == pages.end()) << "no lines " << tag << " on its page";
            continue;
        }
        // As wide, with as much ink: nothing is drawn for them, and the
        // letters beside them keep their font.
        EXPECT_NEAR(with->xMax - with->xMin, without->xMax - without->xMin, 0.05);
        const int inkWith = testsupport::inkIn(path, number, *with, 4).count();
        const int inkWithout = testsupport::inkIn(path, number, *without, 4).count();
        EXPECT_GT(inkWithout, 0);
        EXPECT_LE(std::abs(inkWith - inkWithout), inkWithout / 8) << inkWith << " and " << inkWithout;
        // As far from the lines around it as two lines without them.
        const double apart = last->yMax - below->yMax;
        EXPECT_GT(apart, 0);
        EXPECT_NEAR(at->yMax - above->yMax, apart, 0.05);
        EXPECT_NEAR(below->yMax - at->yMax, apart, 0.05);
        // Read back whole, on one line, its blanks kept.
        const std::string line =
            writerruns::WithoutEmbeddingMarks(AsShown(tag + " " + word.word + " end", writer));
        EXPECT_TRUE(std::any_of(read.begin(), read.end(),
                                [&](const std::string& text) { return text.find(line) != std::string::npos; }))
            << line << " in " << testsupport::pdfText(path);
    }
}

} // namespace

TEST(NothingToShow, EveryWriterSetsALineAsItWouldWithoutWhatShowsNothing)
{
    const testsupport::AppDataScope appData;
    writerruns::ForEachLineWriterAndFonts(Lines(), ExpectSetAsWithout);
}

// A long word of syllables, each after a soft hyphen, wrapped by each
// writer that wraps: every line but the last ends in a hyphen, no other
// hyphen is drawn, and the word reads back as given.
TEST(NothingToShow, ASoftHyphenShowsOnlyWhereALineIsBrokenAtIt)
{
    const testsupport::AppDataScope appData;
    std::string word;
    for (int n = 0; n < 60; ++n)
        word += "mmmmm" + kSoftHyphen;
    word += "mmmmm";
    const std::string paragraph = "Hyp " + word + " end";
    const struct {
        const char* name;
        std::string (*write)(const testsupport::ScratchFolder&, const std::string&, std::string&, const std::string&);
    } writers[] = {
        {"contents page",
         [](const testsupport::ScratchFolder& folder, const std::string& text, std::string& output,
            const std::string& via) { return writerruns::ContentsPage(folder, {text}, output, via); }},
        {"Bad Bookmarks report",
         [](const testsupport::ScratchFolder& folder, const std::string& text, std::string& output,
            const std::string& via) { return writerruns::BadBookmarksReport(folder, {text}, output, via); }},
        {"wrapped text stamp",
         [](const testsupport::ScratchFolder& folder, const std::string& text, std::string& output,
            const std::string& via) { return writerruns::TextStamp(folder, {text}, true, output, via); }},
        {"fillable field",
         [](const testsupport::ScratchFolder& folder, const std::string& text, std::string& output,
            const std::string& via) {
             int status = -1;
             const std::string path = writerruns::FillableField(folder, {text}, output, status, via);
             EXPECT_EQ(status, 0) << output;
             return path;
         }},
    };
    for (const writerruns::FontSetup& setup : writerruns::FontSetups()) {
        SCOPED_TRACE(setup.name);
        testsupport::ScratchFolder fonts;
        const std::string via = writerruns::Via(setup, fonts);
        for (const auto& writer : writers) {
            SCOPED_TRACE(writer.name);
            testsupport::ScratchFolder folder;
            std::string output;
            const std::string path = writer.write(folder, paragraph, output, via);
            ASSERT_FALSE(path.empty()) << output;
            const std::string text = testsupport::pdfText(path);
            EXPECT_NE(writerruns::Compared(text).find(writerruns::Compared(paragraph)), std::string::npos) << text;
            // The words of m: each line's, left to right down the page.
            std::vector<testsupport::WordBox> syllables;
            for (const testsupport::WordBox& box : testsupport::pdfWordBoxes(path, 1).words)
                if (box.text.rfind("mmmmm", 0) == 0)
                    syllables.push_back(box);
            ASSERT_GE(syllables.size(), 2u) << testsupport::pdfText(path);
            // Each m as wide as the last line's (which ends in one); a
            // line broken at a soft hyphen is wider by a hyphen, the same
            // on every such line, and its ink reaches there.
            auto letters = [](const std::string& text) { return std::count(text.begin(), text.end(), 'm'); };
            const testsupport::WordBox& end = syllables.back();
            EXPECT_EQ(end.text.substr(end.text.size() - 5), "mmmmm");
            const double m = (end.xMax - end.xMin) / static_cast<double>(letters(end.text));
            const testsupport::WordBox& first = syllables.front();
            const double hyphen = first.xMax - first.xMin - m * static_cast<double>(letters(first.text));
            EXPECT_GT(hyphen, m / 4);
            for (size_t k = 0; k + 1 < syllables.size(); ++k) {
                const testsupport::WordBox& line = syllables[k];
                EXPECT_EQ(line.text.find('-'), std::string::npos) << line.text;
                EXPECT_EQ(line.text.substr(line.text.size() - kSoftHyphen.size()), kSoftHyphen) << line.text;
                const double drawn = m * static_cast<double>(letters(line.text));
                EXPECT_NEAR(line.xMax - line.xMin, drawn + hyphen, 0.05) << line.text;
                testsupport::WordBox hyphen = line;
                hyphen.xMin = line.xMin + drawn + m * 0.05;
                EXPECT_GT(testsupport::inkIn(path, 1, hyphen, 4).count(), 0) << line.text;
            }
        }
    }
}

// The contents page of four bookmarks, with the machine's fonts: the line
// of letters with a word joiner, a zero width space and a left-to-right
// mark among them is set as the line of the same letters without them,
// every line stands as far from the next, the page uses no font but
// Helvetica, and the soft hyphen reads back as given.
TEST(NothingToShow, AContentsPageSetsTheLineWithJoinersAsTheLineWithout)
{
    const testsupport::AppDataScope appData;
    testsupport::ScratchFolder folder;
    std::string output;
    const std::string path = writerruns::ContentsPage(
        folder,
        {"Lat ab end", "Lat a\xE2\x81\xA0" "b c\xE2\x80\x8B" "d e\xE2\x80\x8E" "f end", "Lat ab cd ef end",
         "SHY co" + kSoftHyphen + "op end"},
        output);
    const testsupport::PageWords page = testsupport::pdfWordBoxes(path, 1);
    // Each line from its first word to its word "end".
    std::vector<testsupport::WordBox> lines;
    for (size_t k = 0; k < page.words.size(); ++k) {
        if (page.words[k].text != "Lat" && page.words[k].text != "SHY")
            continue;
        testsupport::WordBox line = page.words[k];
        for (size_t e = k + 1; e < page.words.size() && page.words[e].yMin < line.yMax; ++e)
            if (page.words[e].text.rfind("end", 0) == 0) {
                line.xMax = page.words[e].xMax;
                break;
            }
        lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), 4u) << testsupport::pdfText(path);
    EXPECT_NEAR(lines[1].xMax - lines[1].xMin, lines[2].xMax - lines[2].xMin, 0.05);
    const double apart = lines[3].yMax - lines[2].yMax;
    EXPECT_GT(apart, 0);
    EXPECT_NEAR(lines[1].yMax - lines[0].yMax, apart, 0.05);
    EXPECT_NEAR(lines[2].yMax - lines[1].yMax, apart, 0.05);
    EXPECT_EQ(testsupport::pdfCompositeFonts(path).lines, std::vector<std::string>{});
    const std::string text = testsupport::pdfText(path);
    EXPECT_EQ(text.find("co-op"), std::string::npos) << text;
    EXPECT_NE(text.find("co" + kSoftHyphen + "op"), std::string::npos) << text;
    EXPECT_NE(text.find("Lat a\xE2\x81\xA0" "b c\xE2\x80\x8B" "d e\xE2\x80\x8E" "f end"), std::string::npos) << text;
}
