// Control files: counting their lines, the outputs they make, and what the
// user hears when a run stops or an output cannot be written.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "MergeTestSupport.h"
#include "SM/Engine/Merge/CControlFileMerge.h"
#include "host/view_progress.h"

namespace {

using testsupport::AlertMessages;
using mergetest::MergeTest;
using mergetest::ScriptedProgress;

// Tests for CControlFileMerge, which counts a control file's input and output lines and then
// merges each output's inputs while reporting progress, cancels and alerts. SetUp writes three
// labelled PDFs (x with five pages titled "Ex", y with two, z with five titled "Zed"), so the text
// of a merged file reads back as labels such as "X1 X2 X3". Control writes the control text to a
// file, and Run passes that file's CountLines input count to Merge. Results turns the outcome's
// outputs into short strings. Recorded alerts and the folder's files persist across cases, so
// loops clear alerts and remove outputs before each run.
class CControlFileMergeTest : public MergeTest {
protected:
    void SetUp() override
    {
        // Base setup runs first, before the fixture PDFs are written through file().
        MergeTest::SetUp();
        testsupport::PdfBuilder().labelPrefix("X").pages(5).info("Title", "Ex").write(file("x.pdf"));
        testsupport::PdfBuilder().labelPrefix("Y").pages(2).write(file("y.pdf"));
        testsupport::PdfBuilder().labelPrefix("Z").pages(5).info("Title", "Zed").write(file("z.pdf"));
    }
    std::string Control(const std::string& text, const std::string& name = "control.txt")
    {
        // Binary mode keeps "\r\n" and lone "\r" line ends exactly as the cases give them. The
        // temporary stream is closed at the end of the statement, so the text is on disk before
        // the path is returned.
        std::ofstream(file(name), std::ios::binary) << text;
        return file(name);
    }
    ControlFileOutcome Run(const std::string& control, ScriptedProgress* progress = nullptr)
    {
        // Used only when the caller passes no progress; it lives just for this one Merge call.
        ScriptedProgress quiet;
        // Merge gets the input count from CountLines, and that count becomes the progress maximum
        // (3 in the example test). A disagreement between the two would show up in the progress
        // checks.
        return CControlFileMerge::Merge(control, CControlFileMerge::CountLines(control).inputs,
                                        progress ? *progress : quiet);
    }
    // "path: outcome: reason" of each output, outcome as the batch prints it.
    static std::vector<std::string> Results(const ControlFileOutcome& outcome)
    {
        std::vector<std::string> lines;
        for (const auto& result : outcome.outputs) {
            // Any outcome other than Done or Cancelled prints as "failed".
            const char* word = result.outcome == host::FileOutcome::Done ? "done"
                               : result.outcome == host::FileOutcome::Cancelled ? "cancelled"
                                                                                : "failed";
            // Only the file name is kept, giving "a.pdf: done". A reason is appended after ": "
            // only when it is non-empty.
            lines.push_back(std::filesystem::path(result.file).filename().string() + ": " + word
                            + (result.reason.empty() ? "" : ": " + result.reason));
        }
        return lines;
    }
};

TEST_F(CControlFileMergeTest, CountsInputAndOutputLines)
{
    // Each case gives control text and the input and output line counts expected from it.
    const struct {
        const char* text;
        int inputs, outputs;
    } cases[] = {
        {"-f /out/a.pdf\n1-3\t/in/x.pdf\n/in/y.pdf\n-f /out/b.pdf\nodd\t/in/z.pdf\n", 3, 2},
        {"/in/x.pdf\n/in/y.pdf", 2, 1},
        {"", 0, 1},
        {"/in/x.pdf\n\n/in/y.pdf\n", 2, 1},     // a blank line after a line is skipped
        {"/in/x.pdf\n\n\n/in/y.pdf\r\n", 3, 1}, // the second of two counts as an input
        {"-fx\r-f\r", 0, 2},
    };
    for (const auto& c : cases) {
        const ControlFileCounts counts = CControlFileMerge::CountLines(Control(c.text));
        EXPECT_EQ(counts.inputs, c.inputs) << c.text;
        EXPECT_EQ(counts.outputs, c.outputs) << c.text;
    }
    // A control file that cannot be opened counts zero of both, unlike the empty text above, which
    // counts one output.
    const ControlFileCounts none = CControlFileMerge::CountLines(file("no-such-control.txt"));
    EXPECT_EQ(none.inputs, 0);
    EXPECT_EQ(none.outputs, 0);
}

TEST_F(CControlFileMergeTest, TheExampleMakesTwoLinearizedOutputs)
{
    // Output a takes pages 1-3 of x and then all of y; output b takes the odd pages of z.
    const std::string control = Control("-f " + file("a.pdf") + "\n1-3\t" + file("x.pdf") + "\n" + file("y.pdf")
                                        + "\n-f " + file("b.pdf") + "\nodd\t" + file("z.pdf") + "\n");
    ScriptedProgress progress;
    const ControlFileOutcome outcome = Run(control, &progress);

    EXPECT_EQ(Results(outcome), (std::vector<std::string>{"a.pdf: done", "b.pdf: done"}));
    EXPECT_EQ(testsupport::pdfText(file("a.pdf")), "X1 X2 X3 Y1 Y2");
    EXPECT_EQ(testsupport::pdfText(file("b.pdf")), "Z1 Z3 Z5");
    EXPECT_EQ(mergetest::PdfInfoEntry(file("a.pdf"), "Title"), "Ex");
    // The Title of each output comes from that output's first input, not from the first input of
    // the run.
    EXPECT_EQ(mergetest::PdfInfoEntry(file("b.pdf"), "Title"), "Zed") << "each output has its own first input's";
    for (const char* name : {"a.pdf", "b.pdf"}) {
        std::string report;
        EXPECT_TRUE(testsupport::qpdfCheckLinearization(file(name), &report)) << name << report;
        EXPECT_TRUE(testsupport::qpdfCheck(file(name), &report)) << name << report;
    }
    EXPECT_EQ(AlertMessages(), std::vector<std::string>{"The files have been successfully merged."});
    EXPECT_EQ(outcome.inputLinesRead, 3);
    EXPECT_EQ(progress.mMaximum, 3);
    // The maximum equals the three input lines. The values pin the exact sequence of reports,
    // including the repeated 1.
    EXPECT_EQ(progress.mValues, (std::vector<int>{1, 1, 2, 3}));
}

TEST_F(CControlFileMergeTest, AnOutputMissingAnUnreadablePageIsWrittenButIncomplete)
{
    // damaged.pdf has one page that cannot be read. The texts below show only D1 and D2 survive.
    mergetest::WriteWithUnreadablePage(file("damaged.pdf"), "D", 3, 2);
    const std::string control = Control("-f " + file("a.pdf") + "\n" + file("damaged.pdf") + "\n" + file("y.pdf")
                                        + "\n-f " + file("b.pdf") + "\n1-2\t" + file("damaged.pdf") + "\n");
    const ControlFileOutcome outcome = Run(control);

    const std::string reason = "Pages of '" + file("damaged.pdf") + "' could not be inserted.";
    // Output a keeps going past the bad page and is written, but marked failed and incomplete.
    // Output b asks only for pages 1-2, which read, so it is done.
    EXPECT_EQ(Results(outcome), (std::vector<std::string>{"a.pdf: failed: written, but incomplete: " + reason,
                                                          "b.pdf: done"}));
    EXPECT_EQ(testsupport::pdfText(file("a.pdf")), "D1 D2 Y1 Y2");
    EXPECT_EQ(testsupport::pdfText(file("b.pdf")), "D1 D2") << "the pages that read are merged as usual";
    EXPECT_EQ(AlertMessages(), (std::vector<std::string>{"The merge did not complete. What became of each file:\n"
                                                         + file("a.pdf") + ": written, but incomplete: " + reason
                                                         + "\n" + file("b.pdf") + ": written"}));
}

TEST_F(CControlFileMergeTest, AMissingInputStopsTheRunAndSaysWhatWasWritten)
{
    // The missing w.pdf comes after x, y and a reversed 5-3 range of z. The y after it and all of
    // output b should never be reached.
    const std::string control = Control("-f " + file("a.pdf") + "\n" + file("x.pdf") + "\n" + file("y.pdf") + "\n5-3\t"
                                        + file("z.pdf") + "\n" + file("w.pdf") + "\n" + file("y.pdf") + "\n-f "
                                        + file("b.pdf") + "\n" + file("x.pdf") + "\n");
    const ControlFileOutcome outcome = Run(control);

    const std::string missing = "The file '" + file("w.pdf") + "' doesn't exist.";
    const std::string notMade = "not made: the run stopped at " + file("a.pdf");
    EXPECT_EQ(Results(outcome), (std::vector<std::string>{"a.pdf: failed: written, but incomplete: " + missing,
                                                          "b.pdf: failed: " + notMade}));
    // The 5-3 range yields Z5 Z4 Z3 in that order. Nothing after the missing file is added.
    EXPECT_EQ(testsupport::pdfText(file("a.pdf")), "X1 X2 X3 X4 X5 Y1 Y2 Z5 Z4 Z3");
    // The run stops before b, so b.pdf is never created.
    EXPECT_FALSE(std::filesystem::exists(file("b.pdf")));
    // The missing-file alert comes first, then one summary naming each output.
    EXPECT_EQ(AlertMessages(),
              (std::vector<std::string>{missing, "The merge did not complete. What became of each file:\n" + file("a.pdf")
                                                     + ": written, but incomplete: " + missing + "\n" + file("b.pdf")
                                                     + ": " + notMade}));
}

TEST_F(CControlFileMergeTest, HowARunEnds)
{
    // The third output is named "third" because c is the loop variable below.
    const std::string a = file("a.pdf"), b = file("b.pdf"), third = file("c.pdf"), x = file("x.pdf"), y = file("y.pdf");
    const struct {
        const char* what;
        std::string text;
        std::vector<std::string> results;
        std::string lastAlert;
    } cases[] = {
        {"two line ends after the last line", "-f " + a + "\n" + x + "\n\n",
         {"a.pdf: done"},
         "The files have been successfully merged."},
        {"no output line", x + "\n" + y + "\n",
         {"control.txt: failed: Pages listed without a target file: not written"},
         "There was an error in merging the files.\n\nPages listed without a target file: not written"},
        {"an output line right after another", "-f " + a + "\n-f " + b + "\n" + y + "\n",
         {"a.pdf: failed: not written: no pages", "b.pdf: done"},
         "The merge did not complete. What became of each file:\n" + a + ": not written: no pages\n" + b + ": written"},
        {"a last output line without a file", "-f " + a + "\n" + x + "\n-f\n",
         {"a.pdf: done"},
         "The files have been successfully merged."},
        {"an output among its own inputs", "-f " + y + "\n" + x + "\n" + y + "\n",
         {"y.pdf: failed: not written: it is one of the files being merged"},
         "There was an error in merging the files.\n\n" + y + ": not written: it is one of the files being merged"},
        {"an input line whose path field is empty", "-f " + a + "\n" + x + "\n1-3\t\n",
         {"a.pdf: failed: written, but incomplete: The file '" + file("1-3") + "' doesn't exist."},
         "The merge did not complete. What became of each file:\n" + a + ": written, but incomplete: The file '"
             + file("1-3") + "' doesn't exist."},
        {"a page choice the input does not have", "-f " + a + "\n9\t" + y + "\n",
         {"a.pdf: failed: not written: The page range 9 must be well defined."},
         "There was an error in merging the files.\n\n" + a + ": not written: The page range 9 must be well defined."},
        {"a page word of the list merge: control files take ranges, odd and even only",
         "-f " + a + "\nlast\t" + y + "\n",
         {"a.pdf: failed: not written: The page range last must be well defined."},
         "There was an error in merging the files.\n\n" + a + ": not written: The page range last must be well defined."},
        {"the second output's page choice refused: the third is not made", "-f " + a + "\n" + x + "\n-f " + b
             + "\n9\t" + y + "\n-f " + third + "\n" + x + "\n",
         {"a.pdf: done", "b.pdf: failed: not written: The page range 9 must be well defined.",
          "c.pdf: failed: not made: the run stopped at " + b},
         "The merge did not complete. What became of each file:\n" + a + ": written\n" + b
             + ": not written: The page range 9 must be well defined.\n" + third + ": not made: the run stopped at " + b},
        {"a path too long to be read whole", "-f " + a + "\n" + x + "\n" + std::string(1100, 'q') + "\n",
         {"a.pdf: failed: written, but incomplete: " + std::string(
             "Control file is malformed. Please view Tolvek PDF Orvindale user guide for more information on control files.")},
         ""},
    };
    // Alerts are cleared and outputs removed in each case, so the last alert and the "done"
    // results belong to this case alone.
    for (const auto& c : cases) {
        host::clearRecordedAlerts();
        std::filesystem::remove(a);
        std::filesystem::remove(b);
        std::filesystem::remove(third);
        // Each case writes over the same control.txt. That is why the no-output case names
        // control.txt as its failed file.
        const ControlFileOutcome outcome = Run(Control(c.text));
        EXPECT_EQ(Results(outcome), c.results) << c.what;
        // Every case must record at least one alert. An empty lastAlert, as in the long-path case,
        // leaves the alert text unchecked.
        ASSERT_FALSE(host::recordedAlerts().empty()) << c.what;
        if (!c.lastAlert.empty())
            EXPECT_EQ(host::recordedAlerts().back().request.message, c.lastAlert) << c.what;
    }
    // Case five names y as its own output and is refused, so y still has its two pages.
    EXPECT_EQ(testsupport::pdfInfoPages(y), 2) << "an input is never written over";
}

TEST_F(CControlFileMergeTest, AnOutputThatCannotBeSavedIsSaidAndTheRunGoesOn)
{
    // notes.txt has PDF content under a .txt name. As an input of the second run below, it brings
    // the "cannot convert" alert.
    testsupport::PdfBuilder().pages(1).write(file("notes.txt"));
    const std::string nowhere = file("no-such-folder/a.pdf");
    // The unsavable output comes first, so the run still writes b afterwards.
    const ControlFileOutcome middle =
        Run(Control("-f " + nowhere + "\n" + file("x.pdf") + "\n-f " + file("b.pdf") + "\n" + file("y.pdf") + "\n"));
    ASSERT_EQ(middle.outputs.size(), 2u);
    EXPECT_EQ(middle.outputs[0].outcome, host::FileOutcome::Failed);
    // A failed save leaves savedTo empty.
    EXPECT_TRUE(middle.outputs[0].savedTo.empty());
    EXPECT_EQ(middle.outputs[1].outcome, host::FileOutcome::Done);
    // lastSaveFailed stays false because the failure was not on the last output.
    EXPECT_FALSE(middle.lastSaveFailed);
    EXPECT_EQ(AlertMessages().front(), "The target file cannot be saved.");
    EXPECT_EQ(testsupport::pdfText(file("b.pdf")), "Y1 Y2");

    host::clearRecordedAlerts();
    // b.pdf must go first, or the second run would find it already there.
    std::filesystem::remove(file("b.pdf")); // a control file never writes over a file
    const ControlFileOutcome last = Run(Control("-f " + file("b.pdf") + "\n" + file("x.pdf") + "\n-f " + nowhere + "\n"
                                                + file("y.pdf") + "\n" + file("notes.txt") + "\n"));
    // Here the last output is the one that cannot be saved, so lastSaveFailed is set.
    EXPECT_TRUE(last.lastSaveFailed) << "the dialog stays open";
    EXPECT_EQ(AlertMessages(),
              (std::vector<std::string>{"It is not possible to convert the document to the PDF",
                                        "The target file cannot be saved.",
                                        "The merge did not complete. What became of each file:\n" + file("b.pdf")
                                            + ": written\n" + nowhere + ": " + last.outputs[1].reason}));
    // Only the "not written: " prefix of that reason is fixed; the alert above reuses the whole
    // reason.
    EXPECT_EQ(last.outputs[1].reason.rfind("not written: ", 0), 0u) << last.outputs[1].reason;
}

TEST_F(CControlFileMergeTest, RelativePathsAreFoundFromTheControlFilesFolder)
{
    std::filesystem::create_directory(file("in"));
    testsupport::PdfBuilder().labelPrefix("R").pages(6).write(file("in/r.pdf"));
    // CRLF line ends and a relative output and input are resolved from the control file's folder.
    // The list "5-3,1" gives R5 R4 R3 R1.
    const ControlFileOutcome outcome = Run(Control("-f out.pdf\r\n5-3,1\tin/r.pdf\r\n"));
    EXPECT_EQ(Results(outcome), std::vector<std::string>{"out.pdf: done"});
    EXPECT_EQ(testsupport::pdfText(file("out.pdf")), "R5 R4 R3 R1");
}

TEST_F(CControlFileMergeTest, ACancelWritesNothingHalfMadeAndSaysWhatWasWritten)
{
    const std::string control =
        Control("-f " + file("a.pdf") + "\n" + file("x.pdf") + "\n" + file("y.pdf") + "\n-f " + file("b.pdf") + "\n"
                + file("z.pdf") + "\n-f " + file("c.pdf") + "\n" + file("y.pdf") + "\n");
    const std::string afterA = "cancelled: not made: the run stopped at " + file("a.pdf");
    const std::string afterB = "cancelled: not made: the run stopped at " + file("b.pdf");
    // The run asks for a stop before and after each input and before each
    // output is written: x 1 and 2, y 3 and 4, a 5, z 6 and 7, b 8, y 9
    // and 10, c 11.
    const struct {
        int cancelAt;
        std::vector<std::string> results;
    } cases[] = {
        {1, {"a.pdf: cancelled: not written", "b.pdf: " + afterA, "c.pdf: " + afterA}},
        {2, {"a.pdf: cancelled: not written", "b.pdf: " + afterA, "c.pdf: " + afterA}},
        {5, {"a.pdf: cancelled: not written", "b.pdf: " + afterA, "c.pdf: " + afterA}},
        {6, {"a.pdf: done", "b.pdf: cancelled: not written", "c.pdf: " + afterB}},
        {8, {"a.pdf: done", "b.pdf: cancelled: not written", "c.pdf: " + afterB}},
        {9, {"a.pdf: done", "b.pdf: done", "c.pdf: cancelled: not written"}},
        {11, {"a.pdf: done", "b.pdf: done", "c.pdf: cancelled: not written"}},
    };
    const std::vector<std::pair<const char*, const char*>> texts = {
        {"a.pdf", "X1 X2 X3 X4 X5 Y1 Y2"}, {"b.pdf", "Z1 Z2 Z3 Z4 Z5"}, {"c.pdf", "Y1 Y2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cancelAt);
        for (const auto& text : texts)
            std::filesystem::remove(file(text.first));
        host::clearRecordedAlerts();
        // The scripted progress asks for a stop at checkpoint cancelAt.
        ScriptedProgress progress(c.cancelAt);
        const ControlFileOutcome outcome = Run(control, &progress);
        EXPECT_TRUE(outcome.cancelled);
        EXPECT_FALSE(outcome.lastSaveFailed);
        ASSERT_EQ(Results(outcome), c.results);
        std::string alert = "The merge was cancelled. What became of each file:";
        for (size_t index = 0; index < texts.size(); ++index) {
            const std::string path = file(texts[index].first);
            // An output counts as written only if its result contains ": done". Otherwise the
            // summary repeats that output's own reason.
            const bool done = c.results[index].find(": done") != std::string::npos;
            alert += "\n" + path + ": " + (done ? "written" : outcome.outputs[index].reason);
            // An output is there, whole, or not at all.
            EXPECT_EQ(std::filesystem::exists(path), done) << path;
            if (done)
                EXPECT_EQ(testsupport::pdfText(path), texts[index].second);
        }
        EXPECT_EQ(AlertMessages(), std::vector<std::string>{alert});
    }
    // No temporary is left beside them.
    size_t entries = 0;
    // Each bool adds 0 or 1, so any non-PDF file other than control.txt, such as a leftover
    // temporary, makes the count nonzero.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        entries += entry.path().extension() != ".pdf" && entry.path().filename() != "control.txt";
    EXPECT_EQ(entries, 0u);
}

TEST_F(CControlFileMergeTest, AStopHeardAsAnOutputIsWrittenLeavesItUnwritten)
{
    // Heard by the save only: the host's stop comes while the file is
    // written, after the run last asked for one.
    const std::string control = Control("-f " + file("a.pdf") + "\n" + file("x.pdf") + "\n-f " + file("b.pdf") + "\n"
                                        + file("y.pdf") + "\n");
    // The host's stop is raised before the run and cleared right after, so later tests do not
    // inherit it.
    host::requestCancel();
    const ControlFileOutcome outcome = Run(control);
    host::clearCancel();
    EXPECT_TRUE(outcome.cancelled);
    // The stop ends the first output's save, so a is not written and b is never made.
    EXPECT_EQ(Results(outcome), (std::vector<std::string>{"a.pdf: cancelled: not written",
                                                          "b.pdf: cancelled: not made: the run stopped at "
                                                              + file("a.pdf")}));
    std::vector<std::string> entries;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        entries.push_back(entry.path().filename().string());
    std::sort(entries.begin(), entries.end());
    // Only the control file and the fixture inputs remain: no a.pdf, b.pdf or temporary.
    EXPECT_EQ(entries, (std::vector<std::string>{"control.txt", "x.pdf", "y.pdf", "z.pdf"}));
}

TEST_F(CControlFileMergeTest, NothingCountedNothingDone)
{
    // Empty text counts zero inputs, so the run never starts and no alert is raised, even though
    // one output is counted.
    const ControlFileOutcome outcome = Run(Control(""));
    EXPECT_FALSE(outcome.ran);
    EXPECT_TRUE(host::recordedAlerts().empty());
}

} // namespace
