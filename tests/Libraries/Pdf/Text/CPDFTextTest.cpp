// The text writer on real pages: the content text of a block, escaping,
// colours, outline fonts, underlines, frame and fill, the order of the
// streams, wrapping inside the crop box, rotated blocks, resources shared
// by the page tree, and undo of every insertion.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "Libraries/Pdf/Pdf/CPDFAction.h"
#include "Libraries/Pdf/Pdf/CPDFDoc.h"
#include "Libraries/Pdf/Pdf/CPDFMatrix.h"
#include "Libraries/Pdf/Pdf/CPDFText.h"
#include "PageContents.h"
#include "PdfFixtures.h"
#include "PdfWordBoxes.h"
#include "ScriptSamples.h"
#include "TestPaths.h"
#include "UndoableDocument.h"
#include "host/annotations.h"
#include "host/cos.h"
#include "host/pd.h"

namespace {

using testsupport::contentTexts;

// Substring test used to check one piece of an operator string without matching the whole stream.
bool Contains(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

// A text block writer on a document, placed by its own matrix.
class TextWriter : public ::testing::Test {
protected:
    // Each call opens a fresh document built in memory and connects the writer to it through the
    // wrapper and the shared matrix. Only the scale is reset to 12; justification, place and angle
    // keep whatever an earlier case set, so tests that reopen set those again themselves.
    void Open(const testsupport::PdfBuilder& builder)
    {
        doc = host::openDocumentFromMemory(builder.bytes(), "fixture");
        wrapper.SetPDDoc(doc, true);
        text.SetPDFDoc(&wrapper);
        text.SetPDFMatrix(&matrix);
        matrix.SetScale(12, 12);
    }
    // By default every test starts on a two-page fixture.
    void SetUp() override { Open(testsupport::PdfBuilder().pages(2)); }

    // The page's dictionary is fetched anew on each call, so it reflects every insertion made so
    // far.
    host::CosObj PageDict(int page) const { return host::acquirePage(doc, page).dict(); }
    // The content streams the writer added after the page's own.
    std::vector<std::string> Added(int page) const
    {
        // The first stream is the page's own; the rest are the writer's. Dropping it is only right
        // while the writer appends after the page's stream, so the order test below reads
        // contentTexts directly.
        std::vector<std::string> texts = contentTexts(PageDict(page));
        texts.erase(texts.begin());
        return texts;
    }
    // Writes a full copy to the scratch folder and checks it with qpdf before tests read it back.
    // The open document stays in use afterwards.
    std::string Save()
    {
        const std::string path = folder.file("text.pdf");
        host::saveDocument(doc, host::ASPathName(path), host::saveflags::Full, host::SaveMode::WriteCopy);
        EXPECT_TRUE(testsupport::qpdfCheck(path));
        return path;
    }

    testsupport::ScratchFolder folder;
    host::PDDoc doc;
    CPDFDoc wrapper;
    CPDFMatrix matrix;
    CPDFText text;
};

} // namespace

// Standard Helvetica with its second argument false, justified left (0) and bottom (1) at the
// default place, the origin.
TEST_F(TextWriter, HelloAtTheLeftBottom)
{
    ASSERT_TRUE(text.SetFontStandard("Helvetica", false));
    text.SetText("Hello");
    matrix.SetJustify(0, 1);
    ASSERT_TRUE(text.Insert(0));

    // Without underline, line width or fill only the text stream is added.
    const std::vector<std::string> added = Added(0);
    ASSERT_EQ(added.size(), 1u);
    // Helvetica's box reaches 0.218 em below the baseline: the baseline
    // stands that far above the page's bottom edge.
    EXPECT_EQ(added[0], " q 0.00 g 1 i /RelativeColorimetric ri /NxGS0 gs BT /NxF0 1 Tf "
                        "12.000000 0.000000 0.000000 12.000000 0.000000 0.000000 Tm 0 Tw 0 Tc 100 Tz 0 TL 0 Ts "
                        "0.000000 0.218000 Td (Hello) Tj  ET Q ");

    // The first insertion on a page takes the names ending in 0 for both its font and its graphics
    // state.
    const host::CosObj resources = host::cosDictGet(PageDict(0), "Resources");
    const host::CosObj font = host::cosDictGet(host::cosDictGet(resources, "Font"), "NxF0");
    EXPECT_STREQ(host::atomToString(host::cosNameValue(host::cosDictGet(font, "BaseFont"))), "Helvetica");
    EXPECT_STREQ(host::atomToString(host::cosNameValue(host::cosDictGet(font, "Encoding"))), "WinAnsiEncoding");
    const host::CosObj state = host::cosDictGet(host::cosDictGet(resources, "ExtGState"), "NxGS0");
    EXPECT_STREQ(host::atomToString(host::cosNameValue(host::cosDictGet(state, "Type"))), "ExtGState");
    EXPECT_STREQ(host::atomToString(host::cosNameValue(host::cosDictGet(state, "TR2"))), "Default");
    EXPECT_EQ(host::cosRealValue(host::cosDictGet(state, "CA")), 1.0);
    EXPECT_EQ(host::cosRealValue(host::cosDictGet(state, "ca")), 1.0);

    // Word boxes read back measure y from the top of the page. So yMax near the page height means
    // the word's bottom sits at the page's bottom edge: within 0.5 above it and less than 5 points
    // short of it.
    const testsupport::PageWords words = testsupport::pdfWordBoxes(Save(), 1);
    const auto hello = std::find_if(words.words.begin(), words.words.end(),
                                    [](const testsupport::WordBox& word) { return word.text == "Hello"; });
    ASSERT_NE(hello, words.words.end());
    EXPECT_GE(hello->xMin, 0);
    EXPECT_LT(hello->xMin, 2);
    EXPECT_LE(hello->yMax, words.height + 0.5);
    EXPECT_GT(hello->yMax, words.height - 5);
}

TEST_F(TextWriter, TextIsKeptAsTypedAndEscapedOnThePage)
{
    text.SetText("a(b)\\c");
    EXPECT_EQ(std::string(text.GetText()), "a(b)\\c");
    CString doubled("a\\b\\");
    CPDFText::ReplaceSpecialChar(&doubled, '\\');
    EXPECT_EQ(std::string(doubled), "a\\\\b\\\\");

    // What WinAnsi has reaches the page in the chosen font.
    text.SetText("caf\xC3\xA9 (\xE2\x82\xAC 5)\rsecond line");
    // Each of the two multi-byte UTF-8 characters becomes one byte in the stream, and the
    // parentheses gain a backslash. The carriage return starts a second line one text unit down,
    // 12 points at this scale.
    ASSERT_TRUE(text.Insert(0));
    const std::string added = Added(0).at(0);
    EXPECT_TRUE(Contains(added, "(caf\xE9 \\(\x80 5\\)) Tj  0.000000 -1.000000 Td (second line) Tj ")) << added;
    EXPECT_TRUE(Contains(testsupport::pdfText(Save(), 1, 1), "caf\xC3\xA9 (\xE2\x82\xAC 5) second line"));
}

TEST_F(TextWriter, EveryScriptReadsBackAndTheMissingAreNamed)
{
    // The samples are joined by carriage returns, so each one becomes its own line on the second
    // page.
    std::string typed;
    for (const testsupport::ScriptSample& sample : testsupport::scriptSamples())
        typed += (typed.empty() ? "" : "\r") + sample.text;
    text.SetText(typed.c_str());
    ASSERT_TRUE(text.Insert(1));
    EXPECT_TRUE(text.GetMissingCharacters().empty());
    const std::string path = Save();
    // The page's own text is read as the first line, so the block's lines follow in the order they
    // were typed.
    std::vector<std::string> read = testsupport::pdfTextLines(path, 2, 2);
    ASSERT_FALSE(read.empty());
    read.erase(read.begin()); // the page's own text
    std::vector<std::string> expected;
    for (const testsupport::ScriptSample& sample : testsupport::scriptSamples())
        expected.push_back(sample.text);
    EXPECT_EQ(read, expected);

    // A character no installed font has is named, and drawn as a box.
    // (U+0378 is unassigned: no font maps it.)
    text.SetText("x\xCD\xB8y");
    ASSERT_TRUE(text.Insert(0));
    EXPECT_EQ(text.GetMissingCharacters(), std::u32string(1, U'\x0378'));
}

TEST_F(TextWriter, LinesAreCutAtCarriageReturns)
{
    struct Case {
        const char* text;
        const char* operators;
    };
    // A trailing blank before a final carriage return is dropped, and so is the empty line after
    // it. A carriage return in the middle still gives an empty Tj, and the last line keeps its
    // trailing blanks.
    for (const Case& c : {Case{"A\rB", "(A) Tj  0.000000 -1.000000 Td (B) Tj  ET"}, {"A \r", "(A) Tj  ET"},
                          {"A\r\rB  ", "(A) Tj  0.000000 -1.000000 Td () Tj  0.000000 -1.000000 Td (B  ) Tj  ET"}}) {
        text.SetText(c.text);
        ASSERT_TRUE(text.Insert(1));
        // Every pass inserts again on the same page, so the newest stream is the last one.
        EXPECT_TRUE(Contains(Added(1).back(), c.operators)) << Added(1).back();
    }
}

TEST_F(TextWriter, ColoursRenderModesAndIgnoredSettings)
{
    struct Case {
        double red, green, blue;
        const char* color;
    };
    text.SetText("x");
    // Three equal components are written as one grey value with g; any other mix is written as rg.
    for (const Case& c : {Case{0.5, 0.5, 0.5, " q 0.50 g 1 i "}, {1, 0, 0, " q 1.00 0.00 0.00 rg 1 i "}}) {
        text.SetFillFontColor(c.red, c.green, c.blue);
        ASSERT_TRUE(text.Insert(0));
        // rfind with position 0 only matches at the very start of the stream.
        EXPECT_EQ(Added(0).back().rfind(c.color, 0), 0u) << Added(0).back();
    }

    // An outline font strokes its glyphs in the border colour, width and dash.
    text.SetOutlineFont(true);
    // For an outline font the text colour is used for both fill (rg) and stroke (RG). Only the
    // first render mode shows in the stream as 2 Tr; the later 4 is not taken. The 0.5 line width
    // appears as 0.50 w.
    text.SetFontColor(0, 0, 1);
    text.SetRenderMode(2);
    text.SetRenderMode(4);
    text.SetLineWidth(0.5);
    text.SetDash(3);
    ASSERT_TRUE(text.Insert(1));
    const std::string outline = Added(1).back();
    EXPECT_EQ(outline.rfind(" q 0.00 0.00 1.00 rg 0.00 0.00 1.00 RG [3 1 1 1]0 d 1 i /RelativeColorimetric ri "
                            "/NxGS0 gs BT /NxF0 1 Tf 2 Tr 0.50 w 12.000000 ",
                            0),
              0u)
        << outline;
    // Neither frame nor fill for an outline font.
    EXPECT_EQ(Added(1).size(), 1u);

    // Dash 0 gives an empty dash array. Mode 0 is accepted even with the outline font still on.
    text.SetDash(0);
    text.SetRenderMode(0);
    ASSERT_TRUE(text.Insert(1));
    EXPECT_TRUE(Contains(Added(1).back(), "RG []0 d 1 i ")) << Added(1).back();
    EXPECT_TRUE(Contains(Added(1).back(), " 1 Tf 0 Tr 12.000000")) << Added(1).back();
}

TEST_F(TextWriter, AnEmptyTextAddsItsResourcesButNoContent)
{
    // Counted before the insert so that the stream count can be compared afterwards.
    const size_t streams = contentTexts(PageDict(0)).size();
    text.SetText("");
    ASSERT_TRUE(text.Insert(0));
    EXPECT_EQ(contentTexts(PageDict(0)).size(), streams);
    const host::CosObj resources = host::cosDictGet(PageDict(0), "Resources");
    EXPECT_TRUE(host::cosDictKnown(host::cosDictGet(resources, "Font"), "NxF0"));
    EXPECT_TRUE(host::cosDictKnown(host::cosDictGet(resources, "ExtGState"), "NxGS0"));

    // A writer given no matrix has no place for the block, so Insert fails.
    CPDFText unplaced;
    unplaced.SetPDFDoc(&wrapper);
    unplaced.SetText("x");
    EXPECT_FALSE(unplaced.Insert(0));
}

TEST_F(TextWriter, UnderlinesFrameFillAndTheOrderOfTheirStreams)
{
    text.SetText("Framed");
    // Style 7 does not replace style 2: the underline stream still draws two lines.
    text.SetUnderline(2);
    text.SetUnderline(7);
    text.SetFillBorderColor(1, 1, 0);
    // A fill without a line width is not drawn.
    ASSERT_TRUE(text.Insert(0));
    std::vector<std::string> added = Added(0);
    ASSERT_EQ(added.size(), 2u);
    EXPECT_TRUE(Contains(added[0], "BT"));
    // Style 2: two lines two points apart, each one point wide.
    const std::string& underline = added[1];
    // The underline is stroked 1 point wide.
    EXPECT_TRUE(Contains(underline, " 1.000000 w /NxGS0 gs "));
    // The second underline starts at the second q, so each parse reads the move point just after
    // its own gs.
    const size_t second = underline.find(" q ", 1);
    ASSERT_NE(second, std::string::npos) << underline;
    double y1 = 0, y2 = 0, x = 0;
    ASSERT_EQ(std::sscanf(underline.c_str() + underline.find("gs ") + 3, "%lf %lf", &x, &y1), 2);
    ASSERT_EQ(std::sscanf(underline.c_str() + underline.find("gs ", second) + 3, "%lf %lf", &x, &y2), 2);
    EXPECT_NEAR(y1 - y2, 2, 0.001);

    // Style 3 strokes 3 points wide. Together with the fill colour set above, a line width now
    // adds both a fill and a frame. Four streams follow in order: fill, text, underline, frame.
    text.SetUnderline(3);
    text.SetLineWidth(1.5);
    ASSERT_TRUE(text.Insert(1));
    added = Added(1);
    ASSERT_EQ(added.size(), 4u);
    EXPECT_TRUE(Contains(added[0], "1.00 1.00 0.00 rg 1.500000 w") && Contains(added[0], " h f Q ")) << added[0];
    EXPECT_TRUE(Contains(added[1], " BT "));
    EXPECT_TRUE(Contains(added[2], " 3.000000 w ")) << added[2];
    EXPECT_TRUE(Contains(added[3], "0.00 G 1.500000 w") && Contains(added[3], " h S Q ")) << added[3];

    // Put before the page's content, the streams still draw fill, text,
    // underline and frame, then the page.
    const std::vector<std::string> page = contentTexts(PageDict(1));
    // Order 1 puts the four streams ahead of the page's own. They keep their drawing order among
    // themselves, and the page's streams follow them unchanged.
    text.SetOrder(1);
    ASSERT_TRUE(text.Insert(1));
    const std::vector<std::string> before = contentTexts(PageDict(1));
    ASSERT_EQ(before.size(), page.size() + 4);
    EXPECT_TRUE(Contains(before[0], " h f Q "));
    EXPECT_TRUE(Contains(before[1], " BT "));
    EXPECT_TRUE(Contains(before[2], " 3.000000 w "));
    EXPECT_TRUE(Contains(before[3], " h S Q "));
    EXPECT_TRUE(std::equal(page.begin(), page.end(), before.begin() + 4));
}

TEST_F(TextWriter, UnderlinesSitUnderEachLinesBaselineAtEverySpacing)
{
    for (const double spacing : {1.0, 1.5, 2.0}) {
        // SetUp reopens a fresh two-page document, so each spacing starts from untouched pages.
        SetUp();
        text.SetText("Alpha\rBravo\rCharlie");
        text.SetSpacing(spacing);
        text.SetUnderline(1);
        matrix.SetPlace(72, 300);
        ASSERT_TRUE(text.Insert(0));
        const std::vector<std::string> added = Added(0);
        ASSERT_EQ(added.size(), 2u);
        // Each underline is a line from its start point; its height on the page.
        std::vector<double> underlines;
        // Each underline begins with a move right after gs; the second number read is its height
        // on the page.
        for (size_t at = added[1].find("gs "); at != std::string::npos; at = added[1].find("gs ", at + 1)) {
            double x = 0, y = 0;
            ASSERT_EQ(std::sscanf(added[1].c_str() + at + 3, "%lf %lf", &x, &y), 2);
            underlines.push_back(y);
        }
        ASSERT_EQ(underlines.size(), 3u) << added[1];
        // Sorted from highest to lowest, so the first value belongs to the top line, Alpha.
        std::sort(underlines.rbegin(), underlines.rend());
        const testsupport::PageWords words = testsupport::pdfWordBoxes(Save(), 1);
        size_t line = 0;
        for (const char* word : {"Alpha", "Bravo", "Charlie"}) {
            const auto found = std::find_if(words.words.begin(), words.words.end(),
                                            [&](const testsupport::WordBox& box) { return box.text == word; });
            ASSERT_NE(found, words.words.end()) << word;
            // Page heights from the bottom: the word's box and its line.
            const double bottom = words.height - found->yMax;
            const double top = words.height - found->yMin;
            EXPECT_LT(underlines[line], bottom + (top - bottom) / 3) << word << " at spacing " << spacing;
            EXPECT_GT(underlines[line], bottom - 4) << word << " at spacing " << spacing;
            ++line;
        }
    }
}

namespace {

// A line of text as mutool reads it back: its baseline's start and
// direction, in page space (y upwards).
struct ReadLine {
    std::string text;
    // The default direction (1, 0) is a left-to-right horizontal baseline.
    double x = 0, y = 0, dx = 1, dy = 0;
};

std::vector<ReadLine> ReadLines(const std::string& path)
{
    std::string output;
    // Runs mutool's structured-text output for page 1 to standard output.
    EXPECT_EQ(testsupport::runCommand("mutool draw -q -F stext -o - " + testsupport::shellQuoted(path) + " 1", output), 0);
    std::vector<ReadLine> lines;
    std::smatch match;
    double height = 0;
    // The page height is needed to flip the reader's downward y into page space.
    if (std::regex_search(output, match, std::regex("<page [^>]*height=\"([-0-9.]+)\"")))
        height = std::atof(match[1].str().c_str());
    // Each line gives its direction and a lazily matched body up to its own closing tag. The chars
    // pattern expects the attributes x, y and c in that order.
    const std::regex line("<line [^>]*dir=\"([-0-9.e]+) ([-0-9.e]+)\"[^>]*>([\\s\\S]*?)</line>");
    const std::regex chars("<char [^>]*x=\"([-0-9.]+)\" y=\"([-0-9.]+)\"[^>]*c=\"([^\"]*)\"");
    for (auto it = std::sregex_iterator(output.begin(), output.end(), line); it != std::sregex_iterator(); ++it) {
        ReadLine read;
        read.dx = std::atof((*it)[1].str().c_str());
        // dy is negated for the same flip as y, so the direction is in page space.
        read.dy = -std::atof((*it)[2].str().c_str());
        const std::string body = (*it)[3].str();
        bool first = true;
        for (auto c = std::sregex_iterator(body.begin(), body.end(), chars); c != std::sregex_iterator(); ++c) {
            // The first character's position is taken as the start of the line's baseline.
            if (first) {
                read.x = std::atof((*c)[1].str().c_str());
                read.y = height - std::atof((*c)[2].str().c_str());
                first = false;
            }
            read.text += (*c)[3].str();
        }
        // Lines without characters, or made only of blanks, are left out.
        if (!first && read.text.find_first_not_of(' ') != std::string::npos)
            lines.push_back(read);
    }
    return lines;
}

// The straight strokes "x y m x y l S" of a content text.
std::vector<std::array<double, 4>> Strokes(const std::string& content)
{
    std::vector<std::array<double, 4>> strokes;
    // Matches only a move and a single line segment followed by S, with single spaces between
    // them; other path forms are not counted.
    const std::regex stroke("([-0-9.]+) ([-0-9.]+) m ([-0-9.]+) ([-0-9.]+) l S");
    for (auto it = std::sregex_iterator(content.begin(), content.end(), stroke); it != std::sregex_iterator(); ++it)
        strokes.push_back({std::atof((*it)[1].str().c_str()), std::atof((*it)[2].str().c_str()),
                           std::atof((*it)[3].str().c_str()), std::atof((*it)[4].str().c_str())});
    return strokes;
}

} // namespace

// Each line's underline lies along that line's own baseline, a little
// under it, whatever the spacing, justification, rotation, wrapping and
// underline style: measured against the baselines a reader finds.
TEST_F(TextWriter, EachUnderlineLiesJustUnderItsOwnBaseline)
{
    // Each entry is one placement; every entry is tried with each spacing and each underline
    // style.
    struct Layout {
        const char* name;
        int vertical;
        double angle;
        bool wrap;
    };
    const Layout layouts[] = {
        {"bottom", CPDFMatrix::kJustifyBottom, 0, false},
        {"top", CPDFMatrix::kJustifyTop, 0, false},
        {"top, turned", CPDFMatrix::kJustifyTop, 30, false},
        {"bottom, turned", CPDFMatrix::kJustifyBottom, 30, false},
        {"top, turned and wrapped", CPDFMatrix::kJustifyTop, 30, true},
    };
    for (const Layout& layout : layouts)
        for (const double spacing : {1.0, 1.5, 2.0})
            for (const int style : {1, 2}) {
                SCOPED_TRACE(std::string(layout.name) + ", spacing " + std::to_string(spacing) + ", style " +
                             std::to_string(style));
                // A fresh one-page document for each combination, so Added sees only this
                // insertion.
                Open(testsupport::PdfBuilder().pages(1));
                matrix.SetScale(20, 20);
                matrix.SetJustify(CPDFMatrix::kJustifyLeft, layout.vertical);
                matrix.SetPlace(72, 200);
                matrix.SetAngle(layout.angle);
                // The g, j, p, q and y descend below the baseline, so an underline lying under the
                // glyph box instead of the baseline would stand out.
                text.SetText("Alpha gjpqy\rBravo\rCharlie");
                text.SetSpacing(spacing);
                text.SetWordWrap(layout.wrap);
                text.SetUnderline(style);
                ASSERT_TRUE(text.Insert(0));
                const std::vector<std::string> added = Added(0);
                ASSERT_EQ(added.size(), 2u);
                const auto strokes = Strokes(added[1]);
                // The block's lines (the page has text of its own).
                std::vector<ReadLine> lines;
                // The page's own text is skipped by keeping only lines that begin with one of the
                // block's first words.
                for (const ReadLine& line : ReadLines(Save()))
                    for (const char* start : {"Alpha", "Bravo", "Charlie"})
                        if (line.text.rfind(start, 0) == 0)
                            lines.push_back(line);
                ASSERT_EQ(lines.size(), 3u);
                // Style 2 strokes two lines per text line; style 1 strokes one.
                ASSERT_EQ(strokes.size(), 3u * (style == 2 ? 2 : 1)) << added[1];
                std::vector<int> under(lines.size(), 0);
                for (const auto& stroke : strokes) {
                    int owner = -1;
                    for (size_t i = 0; i < lines.size(); ++i) {
                        const ReadLine& line = lines[i];
                        // How far each end lies under the baseline, and
                        // along it from the line's start.
                        const auto below = [&](double x, double y) {
                            // Cross product of the offset with the baseline direction, positive on
                            // the side below the line. For direction (1, 0) and a baseline at y
                            // 200, a point at y 198 gives 2.
                            return (x - line.x) * line.dy - (y - line.y) * line.dx;
                        };
                        const auto along = [&](double x, double y) {
                            // Dot product with the direction, giving the distance along the
                            // baseline from the line's first character.
                            return (x - line.x) * line.dx + (y - line.y) * line.dy;
                        };
                        const double b1 = below(stroke[0], stroke[1]), b2 = below(stroke[2], stroke[3]);
                        // A stroke belongs to a line when both ends lie 0.5 to 4.5 under its
                        // baseline and level within 0.1. It must start less than 2 along the line
                        // and end more than 20 along it. If several lines match, the last one
                        // wins.
                        if (b1 > 0.5 && b1 < 4.5 && b2 > 0.5 && b2 < 4.5 && std::abs(b1 - b2) < 0.1 &&
                            along(stroke[0], stroke[1]) < 2 && along(stroke[2], stroke[3]) > 20)
                            owner = static_cast<int>(i);
                    }
                    EXPECT_GE(owner, 0) << "an underline under no line's baseline: " << stroke[0] << " " << stroke[1]
                                        << " " << stroke[2] << " " << stroke[3];
                    if (owner >= 0)
                        ++under[static_cast<size_t>(owner)];
                }
                for (size_t i = 0; i < lines.size(); ++i)
                    EXPECT_EQ(under[i], style == 2 ? 2 : 1) << lines[i].text;
            }
}

TEST_F(TextWriter, ResourcesSharedByThePageTreeReceiveTheEntries)
{
    // In this fixture the pages take their resources from the page tree rather than holding their
    // own.
    Open(testsupport::PdfBuilder().inheritedResources().pages(2));
    text.SetText("x");
    ASSERT_TRUE(text.Insert(1));
    const host::CosObj page = PageDict(1);
    EXPECT_FALSE(host::cosDictKnown(page, "Resources"));
    const host::CosObj shared = host::cosDictGet(host::cosDictGet(page, "Parent"), "Resources");
    EXPECT_TRUE(host::cosDictKnown(host::cosDictGet(shared, "Font"), "NxF0"));
    EXPECT_TRUE(host::cosDictKnown(host::cosDictGet(shared, "ExtGState"), "NxGS0"));
    // The next page of the tree takes the next names.
    ASSERT_TRUE(text.Insert(0));
    EXPECT_TRUE(host::cosDictKnown(host::cosDictGet(shared, "ExtGState"), "NxGS1"));
    const std::string path = Save();
    for (int number : {1, 2})
        EXPECT_TRUE(Contains(testsupport::pdfText(path, number, number), "x")) << number;
}

TEST_F(TextWriter, AWrappedLineStaysInsideTheCropBox)
{
    Open(testsupport::PdfBuilder().page(297.64, 419.53));
    std::string line;
    // Words are added until the text reaches 400 characters, then it is cut to exactly 400, so the
    // last word may be a fragment.
    for (int word = 0; line.size() < 400; ++word)
        line += (line.empty() ? "" : " ") + std::string("word") + std::to_string(word);
    line.resize(400);
    text.SetText(line.c_str());
    text.SetWordWrap(true);
    matrix.SetJustify(0, 1);
    matrix.SetPlace(10, 10);
    ASSERT_TRUE(text.Insert(0));
    const std::string wrapped = Save();

    const testsupport::PageWords page = testsupport::pdfWordBoxes(wrapped, 1);
    std::string found;
    for (const testsupport::WordBox& word : page.words) {
        if (word.text == "Page1")
            continue;
        // The page's own word Page1 is skipped. Joining the rest by single blanks must give back
        // the whole line, which shows that wrapping only broke at blanks and lost nothing.
        found += (found.empty() ? "" : " ") + word.text;
        EXPECT_GE(word.xMin, 0) << word.text;
        EXPECT_LE(word.xMax, page.width) << word.text;
        EXPECT_GE(word.yMin, 0) << word.text;
        EXPECT_LE(word.yMax, page.height) << word.text;
    }
    EXPECT_EQ(found, line);
    // A line moving down by one unit means the wrap made at least one break.
    EXPECT_GE(static_cast<int>(Added(0).at(0).find(" -1.000000 Td ")), 0) << "no second line";

    // Unwrapped, the line runs off the page.
    Open(testsupport::PdfBuilder().page(297.64, 419.53));
    text.SetText(line.c_str());
    text.SetWordWrap(false);
    ASSERT_TRUE(text.Insert(0));
    // Without word wrap the block stays one line, with no downward move.
    EXPECT_FALSE(Contains(Added(0).at(0), " -1.000000 Td "));
}

TEST_F(TextWriter, ARotatedWrappedBlockStaysInsideTheCropBox)
{
    Open(testsupport::PdfBuilder().page(297.64, 419.53));
    const std::string line = "The quick brown fox jumps over the lazy dog and keeps running far beyond the edge of "
                             "this small page until the words wrap onto further lines";
    text.SetText(line.c_str());
    text.SetWordWrap(true);
    matrix.SetAngle(90);
    matrix.SetJustify(0, 1);
    matrix.SetPlace(20, 20);
    // A line width adds a second stream besides the text.
    text.SetLineWidth(1);
    ASSERT_TRUE(text.Insert(0));
    const std::vector<std::string> added = Added(0);
    ASSERT_EQ(added.size(), 2u);
    // Every line has a text matrix of its own.
    size_t matrices = 0;
    // The rotated wrapped layout writes a text matrix for each line, so two or more show that it
    // wrapped.
    for (size_t at = added[0].find(" Tm 0 Tw"); at != std::string::npos; at = added[0].find(" Tm 0 Tw", at + 1))
        ++matrices;
    EXPECT_GE(matrices, 2u) << added[0];

    const testsupport::PageWords page = testsupport::pdfWordBoxes(Save(), 1);
    std::set<std::string> found;
    for (const testsupport::WordBox& word : page.words) {
        found.insert(word.text);
        EXPECT_GE(word.xMin, 0) << word.text;
        EXPECT_LE(word.xMax, page.width) << word.text;
        EXPECT_GE(word.yMin, 0) << word.text;
        EXPECT_LE(word.yMax, page.height) << word.text;
    }
    // Words from the start, the middle and the end of the text must all be read back.
    for (const char* word : {"quick", "lazy", "further", "lines"})
        EXPECT_TRUE(found.count(word)) << word;
}

TEST_F(TextWriter, AnEmbeddedSystemFontCarriesTheText)
{
    // The font is found by name among those installed on the system. The checks below expect it to
    // appear in the saved file.
    ASSERT_TRUE(text.SetFontNameEmbedded("NimbusSans-Regular", true));
    text.SetText("Embedded words");
    ASSERT_TRUE(text.Insert(0));
    ASSERT_TRUE(text.Insert(1));
    const std::string path = Save();
    // Both pages' own labels and the block read back in page order.
    EXPECT_EQ(testsupport::pdfText(path), "Page1 Embedded words Page2 Embedded words");
    std::string fonts;
    testsupport::runCommand("pdffonts '" + path + "'", fonts);
    EXPECT_NE(fonts.find("NimbusSans-Regular"), std::string::npos) << fonts;
}

TEST(TextWriterUndo, UndoingEveryInsertionRestoresContentsAndResources)
{
    testsupport::UndoableDocument shown(testsupport::PdfBuilder().pages(2).bytes());
    const auto original0 = shown.Snapshot(0);
    const auto original1 = shown.Snapshot(1);

    CPDFMatrix matrix;
    matrix.SetScale(10, 10);
    CPDFText text;
    text.SetPDFDoc(shown.Wrapper());
    text.SetPDFMatrix(&matrix);
    // With undo on, each change the writer makes is recorded so that it can be reversed.
    text.SetUndo(true);
    text.SetText("Undone\rtwice");
    text.SetUnderline(1);
    text.SetLineWidth(1);
    text.SetFillBorderColor(0.9, 0.9, 0.9);
    // Page 1 receives two insertions, and a fourth goes before page 0's content. Undo must unwind
    // repeated and prepended changes alike.
    for (int page : {0, 1, 1})
        ASSERT_TRUE(text.Insert(page));
    text.SetOrder(1);
    ASSERT_TRUE(text.Insert(0));
    ASSERT_NE(shown.Snapshot(0), original0);
    // Per insertion: the font, the graphics state and four streams.
    EXPECT_EQ(shown.Records(), 4 * 6);

    // Both snapshots must match again after undoing every record.
    EXPECT_EQ(shown.UndoAll(), 0);
    EXPECT_EQ(shown.Snapshot(0), original0);
    EXPECT_EQ(shown.Snapshot(1), original1);
}

TEST_F(TextWriter, ALinkCoversThePlacedBlock)
{
    CPDFAction toPage(doc);
    // The action jumps to page index 1; the writer attaches it as a link over the block.
    ASSERT_TRUE(toPage.CreateGoTo(1));
    text.SetPDFAction(&toPage);
    text.SetText("Linked\rtext");
    // Justification 2 in both directions centres the block on its place, the origin by default.
    matrix.SetJustify(2, 2);
    ASSERT_TRUE(text.Insert(0));
    const host::PDPage page = host::acquirePage(doc, 0);
    ASSERT_EQ(host::annotCount(page), 1);
    const host::ASFixedRect rect = host::annotRect(host::annotAt(page, 0));
    // Two lines of 12 points, centred on the page.
    EXPECT_NEAR(host::fixedToDouble(rect.top - rect.bottom), 24, 0.01);
    EXPECT_NEAR(host::fixedToDouble(rect.left + rect.right) / 2, 306, 0.01);
    EXPECT_NEAR(host::fixedToDouble(rect.top + rect.bottom) / 2, 396, 0.01);

    // No text, no link.
    text.SetText("");
    // An empty text still succeeds, but no link is added.
    ASSERT_TRUE(text.Insert(1));
    EXPECT_EQ(host::annotCount(host::acquirePage(doc, 1)), 0);
}
