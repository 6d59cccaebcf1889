// Texts made to be slow: the text writer's work (shaping, fallback fonts,
// wrapping, the written subsets) grows in step with the text, however it is
// made. Each case is timed on a text and on one four times as long, in
// processor time; a cost that grows with the square of the text would be
// sixteen times as much.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

#include "Libraries/Pdf/Pdf/CPDFDoc.h"
#include "Libraries/Pdf/Pdf/CPDFMatrix.h"
#include "Libraries/Pdf/Pdf/CPDFText.h"
#include <QString>

#include "PdfFixtures.h"
#include "TextCost.h"
#include "host/pd.h"
#include "host/text.h"

namespace {

std::string Utf8(const std::u32string& text)
{
    return QString::fromUcs4(text.data(), static_cast<qsizetype>(text.size())).toStdString();
}

std::string CombiningMarks(size_t n)
{
    std::string text = "a";
    for (size_t i = 0; i < n; ++i)
        text += "\xCC\x81"; // U+0301
    return text + "b";
}

std::string FontlessCharacters(size_t n) { return Utf8(testsupport::FontlessCharacters(n)); }

// Latin, Greek, Hebrew, Arabic, Devanagari and Chinese words in turn.
std::string LongMixedLine(size_t n)
{
    const char32_t* const words[] = {U"Lorem", U"\u039A\u03B1\u03BB\u03B7\u03BC\u03AD\u03C1\u03B1",
                                     U"\u05E9\u05B8\u05C1\u05DC\u05D5\u05B9\u05DD",
                                     U"\u0645\u0631\u062D\u0628\u0627",
                                     U"\u0928\u092E\u0938\u094D\u0924\u0947", U"\u4E2D\u6587\u76EE\u5F55"};
    std::u32string text;
    size_t count = 0;
    for (size_t w = 0; count < n; ++w) {
        for (const char32_t* c = words[w % std::size(words)]; *c && count < n; ++c, ++count)
            text += *c;
        if (count < n) {
            text += U' ';
            ++count;
        }
    }
    return Utf8(text);
}

std::string Words(size_t n)
{
    std::string text;
    for (size_t i = 0; i < n; ++i)
        text += "word ";
    return text;
}

// Writes `text` as a 10-point text block on a fresh page and saves the
// document; answers the processor time it took in its own code.
double TimeOneStamp(const std::string& text, bool wordWrap)
{
    host::PDDoc doc = host::openDocumentFromMemory(testsupport::PdfBuilder().pages(1).bytes(), "fixture");
    const double start = testsupport::UserProcessorSeconds();
    {
        CPDFDoc wrapper;
        wrapper.SetPDDoc(doc, false);
        CPDFMatrix matrix;
        CPDFText writer;
        writer.SetPDFDoc(&wrapper);
        writer.SetPDFMatrix(&matrix);
        matrix.SetScale(10, 10);
        matrix.SetJustify(0, 1);
        matrix.SetPlace(36, 24);
        EXPECT_TRUE(writer.SetFontStandard("Helvetica", false));
        writer.SetWordWrap(wordWrap);
        writer.SetText(text.c_str());
        EXPECT_TRUE(writer.Insert(0));
    }
    const std::string saved = host::saveDocumentToMemory(doc);
    EXPECT_GT(saved.size(), 0u);
    return testsupport::UserProcessorSeconds() - start;
}

// The fastest of a few runs of each text, the two taken in turn: another
// process busy on the machine only ever adds to a run's processor time
// (caches, frequency, pages), and taken in turn both texts meet the same
// machine.
std::pair<double, double> FastestOfEach(const std::string& quarter, const std::string& whole, bool wordWrap)
{
    std::pair<double, double> fastest{TimeOneStamp(quarter, wordWrap), TimeOneStamp(whole, wordWrap)};
    for (int run = 1; run < 3; ++run) {
        fastest.first = std::min(fastest.first, TimeOneStamp(quarter, wordWrap));
        fastest.second = std::min(fastest.second, TimeOneStamp(whole, wordWrap));
    }
    return fastest;
}

} // namespace

TEST(HostileText, TheWriterTakesTimeInStepWithTheText)
{
    const struct {
        const char* name;
        std::function<std::string(size_t)> make;
        size_t largest;
        bool wordWrap;
    } cases[] = {
        {"combining marks on one letter", CombiningMarks, 200000, false},
        {"characters no font has", FontlessCharacters, 400000, false},
        {"one line of several scripts", LongMixedLine, 200000, false},
        {"wrapped words", Words, 300000, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TimeOneStamp(c.make(c.largest / 64), c.wordWrap); // fonts found and opened
        // A quarter that already takes this long has not grown in step.
        ASSERT_LT(TimeOneStamp(c.make(c.largest / 4), c.wordWrap), 30.0);
        const auto [quarter, whole] = FastestOfEach(c.make(c.largest / 4), c.make(c.largest), c.wordWrap);
        std::printf("%s: %zu in %.2f s, %zu in %.2f s\n", c.name, c.largest / 4, quarter, c.largest, whole);
        EXPECT_LT(whole, 8 * quarter + 0.5) << c.largest / 4 << " in " << quarter << " s, " << c.largest << " in "
                                            << whole << " s";
    }
}
