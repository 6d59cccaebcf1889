// Names the split and page marks make from titles go through the one
// output-name cleaner: equal to the mail merge's names from the same text,
// and never holding a control or bidirectional control character.
#include <gtest/gtest.h>

#include <QList>
#include <QString>
#include <string>

#include "SM/Engine/PageMarks/PageMarkFileName.h"
#include "SM/Engine/Split/CSplitEngineBookmarks.h"
#include "Services/OutputNames.h"

namespace {

using outputname::CleanOutputName;
using outputname::Rules;

// The split's name from a bookmark title, without its ".PDF".
std::string SplitName(const std::string& title)
{
    const std::string name = CSplitEngineBookmarks::FileNameFromTitle(title);
    return name.substr(0, name.size() - 4);
}

// Characters that make a name show other than it is, or break a listing.
bool HoldsControlOrBidi(const std::string& utf8)
{
    for (const char32_t c : QString::fromStdString(utf8).toUcs4())
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 || c == 0x061C || c == 0x200E ||
            c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069))
            return true;
    return false;
}

TEST(SplitTitleNames, SplitPageMarkAndMergeNamesFromTheSameTitlesAreEqualAndSafe)
{
    struct Case {
        const char* title;
        const char* name;
    } cases[] = {
        // U+202E turns "gnp.exe" into what reads as "exe.png".
        {"Invoice\u202Egnp_exe", "Invoice_gnp_exe"},
        {"a\u202Ab\u202Bc\u202Cd\u202De", "a_b_c_d_e"},
        {"x\u2066y\u2067z\u2068w\u2069", "x_y_z_w_"},
        {"\u200Fmark\u200E\u061C", "_mark__"},
        {"DEL\x7F" "end", "DEL_end"},
        {"tab\tnew\nline\rcr", "tab_new_line_cr"},
        {"c1\xC2\x85nel\xC2\x9B" "csi", "c1_nel_csi"},
        {"line\u2028para\u2029", "line_para_"},
        {"\xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC", "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC"},
        {"\xE4\xB8\xAD\xE6\x96\x87", "\xE4\xB8\xAD\xE6\x96\x87"},
        // Persian with a zero-width non-joiner, an emoji with its selector,
        // a family joined by zero-width joiners.
        {"\xD9\x85\xDB\x8C\xE2\x80\x8C\xD8\xAE\xD9\x88\xD8\xA7\xD9\x87\xD9\x85", "\xD9\x85\xDB\x8C\xE2\x80\x8C\xD8\xAE\xD9\x88\xD8\xA7\xD9\x87\xD9\x85"},
        {"Love\xE2\x9D\xA4\xEF\xB8\x8F", "Love\xE2\x9D\xA4\xEF\xB8\x8F"},
        {"\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7", "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7"},
        {"a/b\\c:d*e?f\"g<h>i|j", "a_b_c_d_e_f_g_h_i_j"},
        {"bad\xFF" "byte", "bad_byte"},
    };
    for (const Case& c : cases) {
        // The mail merge's names: the cleaner with its rules.
        const std::string merge = CleanOutputName(c.title, Rules::PortableAscii);
        EXPECT_EQ(merge, c.name) << c.title;
        EXPECT_EQ(SplitName(c.title), merge) << c.title;
        EXPECT_FALSE(HoldsControlOrBidi(merge)) << c.title;
        // A page mark's name goes through the same cleaner.
        std::string mark = c.title;
        if (std::string(c.title).find_first_of("/\\") == std::string::npos) {
            ASSERT_TRUE(pagemark::CleanFileName(mark)) << c.title;
            EXPECT_EQ(mark, merge) << c.title;
        }
    }
}

// A title is cut after 27 code points, but never inside a character: what
// does not fit whole is left out.
TEST(SplitTitleNames, TitlesAreCutBetweenWholeCharacters)
{
    const struct {
        const char* what;
        size_t lead; // letters before the character
        std::string character;
    } cases[] = {
        {"e with a combining acute", 26, "e\xCC\x81"},
        // 👩🏾‍💻: a woman technologist of one skin tone, four code points.
        {"an emoji sequence", 25, "\xF0\x9F\x91\xA9\xF0\x9F\x8F\xBE\xE2\x80\x8D\xF0\x9F\x92\xBB"},
        // क्ष: ka, virama, ssa.
        {"a Devanagari conjunct", 25, "\xE0\xA4\x95\xE0\xA5\x8D\xE0\xA4\xB7"},
        // ក្ស: ka, coeng, sa.
        {"a Khmer consonant with its subscript", 25, "\xE1\x9E\x80\xE1\x9F\x92\xE1\x9E\x9F"},
        // 🇹🇭: a flag of two regional indicators.
        {"a flag", 26, "\xF0\x9F\x87\xB9\xF0\x9F\x87\xAD"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string lead(c.lead, 'a');
        // The character does not fit in the 27 code points: left out.
        EXPECT_EQ(SplitName(lead + c.character + "tail"), lead);
        // With as many letters before it as leave it room, it fits whole.
        const qsizetype codePoints = QString::fromStdString(c.character).toUcs4().size();
        const std::string room(27 - static_cast<size_t>(codePoints), 'a');
        EXPECT_EQ(SplitName(room + c.character + "tail"), room + c.character);
    }
}

} // namespace
