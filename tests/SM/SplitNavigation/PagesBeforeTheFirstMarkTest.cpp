// Pages before the first page mark go into no output, and the split says
// which, instead of reporting a plain success.
#include <gtest/gtest.h>

#include "NavigationTestSupport.h"
#include "PdfFixtures.h"
#include "SM/Engine/Split/SplitParams.h"
#include "host/view_alerts.h"

using namespace navtest;

namespace {

// The three cases put the only mark on page 0, 1 or 3 (0-based). So firstMarked is also the count
// of unmarked leading pages, and the note names pages 1 to firstMarked in 1-based numbering.
class PagesBeforeTheFirstMark : public SplitFolderTest {};

TEST_F(PagesBeforeTheFirstMark, TheSplitSaysWhichPagesAreInNoFile)
{
    const struct {
        int firstMarked;
        const char* note;
    } cases[] = {
        {0, ""},
        {1, "Page 1 comes before the first page mark and is in no file."},
        {3, "Pages 1 to 3 come before the first page mark and are in no file."},
    };
    for (const auto& c : cases) {
        // Every case writes the same part.pdf, so the last case's file is removed before the next
        // split.
        ClearOutputs();
        testsupport::PdfBuilder().pages(6).write(source);
        EditPdf(source, [&](QPDF& pdf) { AddPageMark(pdf, c.firstMarked, "part.pdf"); });
        auto params = Params(SplitParams::kMethodPageMarks, OutFolder());
        params->putInteger(SplitParams::kOutputFilenameOptions, SplitParams::kNameNothing);
        // Recorded alerts are cleared first, so the empty note of case 0 means this split showed
        // no alert at all.
        host::clearRecordedAlerts();
        ASSERT_EQ(RunSplit(source, *params), CSplitEngine::Outcome::Done) << c.firstMarked;
        EXPECT_EQ(LastAlert(), c.note) << c.firstMarked;
        // The output starts at the marked page: a mark on page 3 leaves 6 - 3 = 3 pages in
        // part.pdf.
        EXPECT_EQ(testsupport::pdfInfoPages(Out("part.pdf")), 6 - c.firstMarked);
    }
}

} // namespace
