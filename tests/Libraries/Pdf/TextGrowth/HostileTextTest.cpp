// Texts made to be slow: the text writer's work (shaping, fallback fonts,
// wrapping, the written subsets) grows in step with the text, however it is
// made. The work is counted, not timed (a time depends on what else the
// machine is doing): each case is written at a quarter of its length and
// whole, and the memory the writer asks for must grow about four times, as
// the text does. Code that copies what it has built at every step (the
// rest of a line at each break, the operators so far at each glyph) asks
// for sixteen times as much. A search through all the characters met at
// every character asks for nothing more: the whole text of each case is
// large enough that such a search runs for minutes, far past the bound on
// its processor time.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

#include "PdfFixtures.h"
#include "HostileTexts.h"
#include "MemoryAskedFor.h"
#include "TextBlockWriting.h"
#include "host/pd.h"
#include "host/text.h"

namespace {

// Writes `text` as a 10-point text block on a fresh page and saves the
// document; answers the work it did.
testsupport::WorkDone WriteOneStamp(const std::string& text, bool wordWrap)
{
    host::PDDoc doc = host::openDocumentFromMemory(testsupport::PdfBuilder().pages(1).bytes(), "fixture");
    return testsupport::WorkOf([&] {
        EXPECT_TRUE(testsupport::WriteTextBlock(doc, text, wordWrap));
        EXPECT_GT(host::saveDocumentToMemory(doc).size(), 0u);
    });
}

} // namespace

TEST(HostileText, TheWriterWorksInStepWithTheText)
{
    for (const testsupport::HostileTextCase& c : testsupport::kHostileTexts) {
        SCOPED_TRACE(c.name);
        WriteOneStamp(c.make(c.largest / 64), c.wordWrap); // fonts found and opened
        const auto quarter = WriteOneStamp(c.make(c.largest / 4), c.wordWrap);
        const auto whole = WriteOneStamp(c.make(c.largest), c.wordWrap);
        std::printf("%s: %zu asked for %llu bytes, %zu %llu bytes (%.2f s)\n", c.name, c.largest / 4,
                    static_cast<unsigned long long>(quarter.bytesAskedFor), c.largest,
                    static_cast<unsigned long long>(whole.bytesAskedFor), whole.processorSeconds);
        EXPECT_LT(whole.bytesAskedFor, 5 * quarter.bytesAskedFor)
            << c.largest / 4 << " characters asked for " << quarter.bytesAskedFor << " bytes, " << c.largest << " "
            << whole.bytesAskedFor;
        // Only a run that never ends: under a second at rest, up to about 17 s
        // beside a cache- and memory-heavy load. Growth is judged by the
        // count above, never by this.
        EXPECT_LT(whole.processorSeconds, 240.0) << c.largest << " characters";
    }
}
