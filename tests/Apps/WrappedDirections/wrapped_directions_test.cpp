// Right-to-left paragraphs wrapped by every writer that wraps text (the
// contents page, the link report, a text stamp, a flattened multi-line
// field), run through orvindale-batch and read back with pdftotext: each
// line is set in its paragraph's direction, also a later line that begins
// with a Latin word. And forced line ends (the line and paragraph
// separators, CR LF) break the line in a title and in a text stamp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>

#include "AppDataScope.h"
#include "PdfFixtures.h"
#include "PdfWordBoxes.h"
#include "TestPaths.h"
#include "writer_runs.h"

namespace fs = std::filesystem;

namespace {

using testsupport::WordBox;

// A right-to-left script's words: a short one to fill the first line with,
// the word after "ACME Ltd." and the rest of the paragraph.
struct Script {
    const char* name;
    std::string filler;
    std::string after;
    std::string tail;
};

const Script kScripts[] = {
    {"Hebrew", "\xD7\x90\xD7\x91", "\xD7\x9B\xD7\x95\xD7\x9C\xD7\x9C",
     "15 \xD7\xA4\xD7\xA8\xD7\xA7\xD7\x99\xD7\x9D \xD7\xA2\xD7\x9C \xD7\x94\xD7\xA9\xD7\x95\xD7\x95\xD7\xA7\xD7\x99\xD7\x9D"},
    {"Arabic", "\xD8\xA7\xD8\xA8", "\xD9\x8A\xD8\xAA\xD8\xB6\xD9\x85\xD9\x86",
     "15 \xD9\x81\xD8\xB5\xD9\x84\xD8\xA7 \xD8\xB9\xD9\x86 \xD8\xA7\xD9\x84\xD8\xA3\xD8\xB3\xD9\x88\xD8\xA7\xD9\x82"},
};

// Paragraphs of 1 to this many filler words, then "ACME Ltd." and the
// rest: at every width some paragraph's second line begins with "ACME".
constexpr int kMostFillers = 60;

std::vector<std::string> Paragraphs(const Script& script)
{
    std::vector<std::string> paragraphs;
    std::string fillers;
    for (int k = 1; k <= kMostFillers; ++k) {
        fillers += script.filler + " ";
        paragraphs.push_back(fillers + "ACME Ltd. " + script.after + " " + script.tail);
    }
    return paragraphs;
}

std::string Joined(const std::vector<std::string>& parts, const std::string& between)
{
    std::string joined;
    for (const std::string& part : parts)
        joined += (joined.empty() ? "" : between) + part;
    return joined;
}

// The code points of a UTF-8 word in the reverse order: pdftotext may give
// a right-to-left word either way round.
std::string Reversed(const std::string& word)
{
    std::vector<std::string> characters;
    for (size_t at = 0; at < word.size();) {
        size_t next = at + 1;
        while (next < word.size() && (static_cast<unsigned char>(word[next]) & 0xC0) == 0x80)
            ++next;
        characters.push_back(word.substr(at, next - at));
        at = next;
    }
    std::reverse(characters.begin(), characters.end());
    return Joined(characters, "");
}

// The words of every page of the file, grouped into lines by their
// baselines.
std::vector<std::vector<WordBox>> Lines(const std::string& path)
{
    std::vector<std::vector<WordBox>> lines;
    const int pages = testsupport::pdfInfoPages(path);
    for (int page = 1; page <= pages; ++page) {
        std::map<long, std::vector<WordBox>> byBaseline;
        for (const WordBox& word : testsupport::pdfWordBoxes(path, page).words) {
            long key = std::lround(word.yMax);
            for (const long near : {key - 1, key + 1})
                if (byBaseline.count(near))
                    key = near;
            byBaseline[key].push_back(word);
        }
        for (auto& [baseline, words] : byBaseline) {
            std::sort(words.begin(), words.end(), [](const WordBox& a, const WordBox& b) { return a.xMin < b.xMin; });
            lines.push_back(words);
        }
    }
    return lines;
}

std::string Shown(const std::vector<WordBox>& line)
{
    std::string shown;
    for (const WordBox& word : line)
        shown += "[" + word.text + "]";
    return shown;
}

// The word that holds `text` (a right-to-left line's full stop may stand
// against it).
const WordBox* Find(const std::vector<WordBox>& line, const std::string& text)
{
    for (const WordBox& word : line)
        if (word.text.find(text) != std::string::npos || word.text.find(Reversed(text)) != std::string::npos)
            return &word;
    return nullptr;
}

// Every line that holds "ACME" and the word after it sets them right to
// left, the Latin word right of the other; some such line begins with
// "ACME" (no filler word before it).
void ExpectRightToLeftLines(const std::string& path, const Script& script)
{
    int beginningWithAcme = 0;
    int checked = 0;
    for (const std::vector<WordBox>& line : Lines(path)) {
        const WordBox* acme = Find(line, "ACME");
        const WordBox* after = Find(line, script.after);
        if (!acme || !after)
            continue;
        ++checked;
        EXPECT_GT(acme->xMin, after->xMin) << "set left to right: " << Shown(line);
        if (!Find(line, script.filler))
            ++beginningWithAcme;
    }
    EXPECT_GT(checked, kMostFillers / 2) << "most paragraphs keep \"ACME Ltd.\" and the word after it on one line";
    EXPECT_GE(beginningWithAcme, 1) << "no line begins with ACME";
}

// Each writer: makes its output from the paragraphs in `folder` and
// answers its path.
struct Writer {
    const char* name;
    std::function<std::string(const testsupport::ScratchFolder&, const std::vector<std::string>&)> write;
};

const Writer kWriters[] = {
    {"contents page",
     [](const testsupport::ScratchFolder& folder, const std::vector<std::string>& titles) {
         std::string output;
         return writerruns::ContentsPage(folder, titles, output);
     }},
    {"link report",
     [](const testsupport::ScratchFolder& folder, const std::vector<std::string>& titles) {
         std::string output;
         return writerruns::BadBookmarksReport(folder, titles, output);
     }},
    {"text stamp",
     [](const testsupport::ScratchFolder& folder, const std::vector<std::string>& paragraphs) {
         std::string output;
         return writerruns::TextStamp(folder, paragraphs, true, output);
     }},
    {"flattened field",
     [](const testsupport::ScratchFolder& folder, const std::vector<std::string>& paragraphs) {
         std::string output;
         int status = 0;
         const std::string path = writerruns::FlattenedField(folder, paragraphs, output, status);
         EXPECT_EQ(status, 0) << output;
         return path;
     }},
};

TEST(WrappedDirections, EveryLineOfARightToLeftParagraphIsSetRightToLeft)
{
    const testsupport::AppDataScope appData;
    for (const Writer& writer : kWriters)
        for (const Script& script : kScripts) {
            SCOPED_TRACE(std::string(writer.name) + ", " + script.name);
            testsupport::ScratchFolder folder;
            const std::string path = writer.write(folder, Paragraphs(script));
            ASSERT_TRUE(fs::exists(path)) << path;
            ExpectRightToLeftLines(path, script);
        }
}

// A line or paragraph separator ends its line as CR LF does, in a title on
// the contents page and in the report, and in a text stamp, word wrapped or
// not: each word on a line of its own, in order. A line after a line
// separator keeps its paragraph's direction: right to left after Hebrew,
// though it begins with a Latin word.
TEST(WrappedDirections, LineAndParagraphSeparatorsBreakTheLine)
{
    const testsupport::AppDataScope appData;
    const Script& hebrew = kScripts[0];
    const std::vector<std::string> texts = {"here\xE2\x80\xA8sep\xE2\x80\xA9para", "first\r\nsecond",
                                            "Line one\xE2\x80\xA8Line two",
                                            hebrew.filler + "\xE2\x80\xA8" + "ACME Ltd. " + hebrew.after};
    const Writer unwrappedStamp = {"text stamp, not wrapped",
                                   [](const testsupport::ScratchFolder& folder, const std::vector<std::string>& paragraphs) {
                                       std::string output;
                                       return writerruns::TextStamp(folder, paragraphs, false, output);
                                   }};
    for (const Writer& writer : {kWriters[0], kWriters[1], kWriters[2], unwrappedStamp}) {
        SCOPED_TRACE(writer.name);
        testsupport::ScratchFolder folder;
        const std::string path = writer.write(folder, texts);
        std::map<std::string, double> baselines;
        int acmeLines = 0;
        for (const std::vector<WordBox>& line : Lines(path)) {
            for (const WordBox& word : line)
                for (const char* wanted : {"here", "sep", "para", "first", "second", "one", "two"})
                    if (word.text == wanted)
                        baselines[wanted] = word.yMax;
            const WordBox* acme = Find(line, "ACME");
            const WordBox* after = Find(line, hebrew.after);
            if (!acme || !after)
                continue;
            ++acmeLines;
            EXPECT_GT(acme->xMin, after->xMin) << "set left to right: " << Shown(line);
            EXPECT_EQ(Find(line, hebrew.filler), nullptr) << "not broken at the line separator: " << Shown(line);
        }
        EXPECT_EQ(acmeLines, 1);
        ASSERT_EQ(baselines.size(), 7u) << testsupport::pdfText(path);
        EXPECT_LT(baselines["here"], baselines["sep"]);
        EXPECT_LT(baselines["sep"], baselines["para"]);
        EXPECT_LT(baselines["first"], baselines["second"]);
        EXPECT_LT(baselines["one"], baselines["two"]);
    }
}

} // namespace
