// Split by page groups through the engine: outputs, names, existing files,
// linearisation, the working copy, progress, cancel, refused folders and
// a source shortened while it is read.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "AppDataScope.h"
#include "PdfFixtures.h"
#include "Libraries/Corvale/Run/Job.h"
#include "SM/Engine/Split/SplitParams.h"
#include "SM/Engine/Split/SplitRun.h"
#include "SplitTestSupport.h"
#include "host/actions.h"
#include "host/outlines.h"
#include "host/view_alerts.h"
#include "host/view_progress.h"

using namespace SplitParams;
using splittest::Labels;
using splittest::SplitFixture;

namespace {

// Reads the whole file in binary mode so that two reads compare byte for byte; used to show that
// an existing output is left untouched.
std::string ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The std::filesystem::is_empty overload without an error_code throws if the folder does not
// exist, so a missing temp folder fails the test instead of passing it.
bool FolderIsEmpty(const QString& folder) { return std::filesystem::is_empty(folder.toStdString()); }

// Records every progress text, and requests a cancel when one is shown for
// the `occurrence`-th time.
class ProgressWatcher : public host::ProgressPresenter {
public:
    // Registers itself as the host's progress presenter at once, so every progress change during
    // the run reaches changed(). An empty cancelAt means no cancel is ever requested.
    explicit ProgressWatcher(std::string cancelAt = {}, int occurrence = 1)
        : m_cancelAt(std::move(cancelAt)), m_occurrence(occurrence)
    {
        host::setProgressPresenter(this);
    }
    // Unregisters and clears any requested cancel, so a cancel does not carry over into a later
    // run in the same process.
    ~ProgressWatcher() override
    {
        host::setProgressPresenter(nullptr);
        host::clearCancel();
    }
    // A text equal to the last recorded one is skipped, so `occurrence` counts changes into that
    // text, not repeated updates. Example: with cancelAt "A" and occurrence 2, the updates A, A,
    // B, A record A, B, A, and the cancel is requested on the fourth update.
    void changed(const host::ProgressState& state) override
    {
        if (!texts.empty() && texts.back() == state.text)
            return;
        texts.push_back(state.text);
        // The countdown runs only when the text matches, because && short-circuits. After it
        // reaches zero it goes negative, so the cancel is requested only once.
        if (!m_cancelAt.empty() && state.text == m_cancelAt && --m_occurrence == 0)
            host::requestCancel();
    }
    // The distinct successive texts, in order. The tests read them after the run.
    std::vector<std::string> texts;

private:
    std::string m_cancelAt;
    int m_occurrence;
};

// Ten pages in groups of three make ceil(10/3) = 4 outputs. The last output holds only the
// remaining page 10. Names start at 1 because Params sets the first file number to 1.
TEST(SplitByPageGroups, TenPagesInThreesGiveFourNumberedFiles)
{
    SplitFixture split(10);
    EXPECT_EQ(split.Run(*split.Params(3)), CSplitEngine::Outcome::Done);
    ASSERT_EQ(split.Outputs(), (std::vector<std::string>{"report_1.pdf", "report_2.pdf", "report_3.pdf", "report_4.pdf"}));
    EXPECT_EQ(split.Text("report_1.pdf"), Labels({1, 2, 3}));
    EXPECT_EQ(split.Text("report_2.pdf"), Labels({4, 5, 6}));
    EXPECT_EQ(split.Text("report_3.pdf"), Labels({7, 8, 9}));
    EXPECT_EQ(split.Text("report_4.pdf"), Labels({10}));
    // Counts the pages of the last output as well as its text, so a stray blank page would show.
    EXPECT_EQ(testsupport::pdfInfoPages(split.Out("report_4.pdf")), 1);
    for (const std::string& name : split.Outputs())
        EXPECT_TRUE(testsupport::qpdfCheck(split.Out(name))) << name;
}

// A group larger than the document gives one output holding every page. A group of 1 gives one
// output per page.
TEST(SplitByPageGroups, GroupSizesAtTheEdges)
{
    SplitFixture split(4);
    EXPECT_EQ(split.Run(*split.Params(9)), CSplitEngine::Outcome::Done);
    EXPECT_EQ(split.Outputs(), std::vector<std::string>{"report_1.pdf"});
    EXPECT_EQ(split.Text("report_1.pdf"), Labels({1, 2, 3, 4}));

    SplitFixture single(3);
    EXPECT_EQ(single.Run(*single.Params(1)), CSplitEngine::Outcome::Done);
    EXPECT_EQ(single.Outputs(), (std::vector<std::string>{"report_1.pdf", "report_2.pdf", "report_3.pdf"}));
    EXPECT_EQ(single.Text("report_3.pdf"), Labels({3}));

    // Batch parameters can carry a group size no dialog offers.
    SplitFixture none(3);
    // Alerts are recorded across runs. Clearing them makes back() this run's message.
    host::clearRecordedAlerts();
    EXPECT_EQ(none.Run(*none.Params(0)), CSplitEngine::Outcome::Failed);
    EXPECT_TRUE(none.Outputs().empty());
    ASSERT_FALSE(host::recordedAlerts().empty());
    EXPECT_EQ(host::recordedAlerts().back().request.message, "The number of pages per file must be 1 or more.");
}

// report_1.pdf already exists, with two "Old" pages. The first group then goes to report_1(2).pdf,
// while report_2.pdf is free and keeps its plain name.
TEST(SplitByPageGroups, ExistingFilesAreKeptAndNewOnesTakeTheNextFreeName)
{
    SplitFixture split(10);
    testsupport::PdfBuilder().labelPrefix("Old").pages(2).write(split.Out("report_1.pdf"));
    // A snapshot taken before the run, to prove the old file is not rewritten.
    const std::string before = ReadBytes(split.Out("report_1.pdf"));
    EXPECT_EQ(split.Run(*split.Params(3)), CSplitEngine::Outcome::Done);
    EXPECT_EQ(ReadBytes(split.Out("report_1.pdf")), before);
    EXPECT_EQ(split.Text("report_1(2).pdf"), Labels({1, 2, 3}));
    EXPECT_EQ(split.Text("report_2.pdf"), Labels({4, 5, 6}));

    // "nothing" names every output alike: report.pdf, report(2).pdf, ...
    SplitFixture alike(6);
    auto params = alike.Params(2);
    // With kNameNothing every output gets the same base, so the second and third outputs get (2)
    // and (3) to avoid the first.
    params->putInteger(kOutputFilenameOptions, kNameNothing);
    EXPECT_EQ(alike.Run(*params), CSplitEngine::Outcome::Done);
    // Outputs() sorts by name, and '(' sorts before '.', so report.pdf (pages 1–2) comes last in
    // the list. The third output written, report(3).pdf, holds pages 5 and 6.
    EXPECT_EQ(alike.Outputs(), (std::vector<std::string>{"report(2).pdf", "report(3).pdf", "report.pdf"}));
    EXPECT_EQ(alike.Text("report(3).pdf"), Labels({5, 6}));
}

TEST(SplitByPageGroups, FastWebViewOutputsAreLinearisedAndTitlesComeFromTheirNames)
{
    SplitFixture split(5);
    auto params = split.Params(2);
    params->putBoolean(kFastWebView, true);
    params->putBoolean(kUpdateTitle, true);
    EXPECT_EQ(split.Run(*params), CSplitEngine::Outcome::Done);
    std::string report;
    // Each output is checked, and qpdf's report is added to the failure message.
    for (const std::string& name : split.Outputs())
        EXPECT_TRUE(testsupport::qpdfCheckLinearization(split.Out(name), &report)) << name << report;
    // With kUpdateTitle set, the title is the output's file name without its extension.
    host::PDDoc output = host::openDocument(host::ASPathName(split.Out("report_2.pdf")));
    EXPECT_EQ(host::infoText(output, "Title"), "report_2");
    host::closeDocument(output);

    // Params sets kFastWebView to false, so this output must not be linearised.
    SplitFixture plain(2);
    EXPECT_EQ(plain.Run(*plain.Params(1)), CSplitEngine::Outcome::Done);
    EXPECT_FALSE(testsupport::qpdfCheckLinearization(plain.Out("report_1.pdf")));
}

TEST(SplitByPageGroups, TheWorkingCopyIsRemovedAndTheSourceLeftAlone)
{
    SplitFixture split(6);
    const testsupport::AppDataScope temp;
    // kUpdateTitle is not set here, so the source's title is expected to be carried into the
    // outputs.
    host::setInfoText(split.source, "Title", "Numbered");
    // The open action follows its page into the output that holds it.
    const host::CosObj catalog = host::documentCatalog(split.source);
    const host::CosDoc cos = host::cosDocOf(split.source);
    const host::CosObj destination = host::cosNewArray(cos, false);
    host::cosArrayPut(destination, 0, host::acquirePage(split.source, 4).dict());
    host::cosArrayPut(destination, 1, host::cosNewName(cos, false, host::atomFromString("Fit")));
    host::cosDictPut(catalog, "OpenAction", destination);
    // The change count is taken after the edits above, so any change the split makes to the open
    // source shows as a difference.
    const uint64_t changes = host::documentChangeCount(split.source);

    EXPECT_EQ(split.Run(*split.Params(3)), CSplitEngine::Outcome::Done);
    // After the run the temp folder is expected to be empty, the source unchanged and still open.
    EXPECT_TRUE(FolderIsEmpty(temp.tempFolder()));
    EXPECT_EQ(host::documentChangeCount(split.source), changes);
    EXPECT_TRUE(host::isDocumentOpen(split.source));

    host::PDDoc first = host::openDocument(host::ASPathName(split.Out("report_1.pdf")));
    host::PDDoc second = host::openDocument(host::ASPathName(split.Out("report_2.pdf")));
    EXPECT_EQ(host::infoText(second, "Title"), "Numbered");
    // The first output does not hold the target page, so it gets no OpenAction.
    EXPECT_FALSE(host::cosDictKnown(host::documentCatalog(first), "OpenAction"));
    const host::CosObj openAction = host::cosDictGet(host::documentCatalog(second), "OpenAction");
    // In the second output, the open action is expected to point at its first page.
    EXPECT_EQ(host::pageNumberOfDict(second, host::cosArrayGet(openAction, 0)), 1);
    host::closeDocument(first);
    host::closeDocument(second);
}

TEST(SplitByPageGroups, ACancelAfterTheFirstOutputLeavesOneCompleteFileAndNoCopy)
{
    SplitFixture split(9);
    const testsupport::AppDataScope temp;
    auto params = split.Params(3);
    params->putBoolean(kShowProgressReport, true);
    bool result = true;
    {
        // The cancel is requested the first time "1 of 3 : Done with file" is shown, that is after
        // the first output is complete. `result` receives Split's false.
        ProgressWatcher watcher("1 of 3 : Done with file");
        EXPECT_EQ(split.Run(*params, &result), CSplitEngine::Outcome::Cancelled);
        // The first file's save step must have been shown before the cancel.
        EXPECT_NE(std::find(watcher.texts.begin(), watcher.texts.end(), "1 of 3 : Saving file"), watcher.texts.end())
            << ::testing::PrintToString(watcher.texts);
    }
    // The watcher's scope has ended by here, so its destructor has unregistered it and cleared the
    // cancel before these checks and the second fixture.
    EXPECT_FALSE(result);
    EXPECT_EQ(split.Outputs(), std::vector<std::string>{"report_1.pdf"});
    EXPECT_TRUE(testsupport::qpdfCheck(split.Out("report_1.pdf")));
    EXPECT_EQ(split.Text("report_1.pdf"), Labels({1, 2, 3}));
    EXPECT_TRUE(FolderIsEmpty(temp.tempFolder()));
    // After a cancel the progress display is expected to be stopped.
    EXPECT_FALSE(host::progressState().running);

    // A cancel while an output is being filled: that output is not written.
    SplitFixture midway(9);
    // This replaces the first cabinet; the first run is already finished.
    params = midway.Params(3);
    params->putBoolean(kShowProgressReport, true);
    {
        // Cancelling while the second output is being filled leaves only the first file.
        ProgressWatcher watcher("2 of 3 : Adding pages to file");
        EXPECT_EQ(midway.Run(*params), CSplitEngine::Outcome::Cancelled);
    }
    EXPECT_EQ(midway.Outputs(), std::vector<std::string>{"report_1.pdf"});
}

TEST(SplitByPageGroups, OutputFoldersAreChecked)
{
    struct FolderCase {
        std::string folder;
        std::string message;
    };
    const FolderCase cases[] = {
        {"", "No destination folder was chosen for the split files."},
        {"/", "The split files cannot be written to the root folder. Choose another destination folder."},
        {"/nonexistent-orvindale-folder", "The destination folder does not exist: /nonexistent-orvindale-folder/"},
    };
    // Each refused folder fails the run with its own alert.
    for (const FolderCase& c : cases) {
        SplitFixture split(2);
        auto params = split.Params(1);
        params->putString(kTargetFolderName, c.folder);
        host::clearRecordedAlerts();
        EXPECT_EQ(split.Run(*params), CSplitEngine::Outcome::Failed) << c.folder;
        ASSERT_FALSE(host::recordedAlerts().empty());
        EXPECT_EQ(host::recordedAlerts().back().request.message, c.message);
        // A root folder that was not refused would have received report_1.pdf there.
        EXPECT_FALSE(std::filesystem::exists("/report_1.pdf"));
    }

    // Beside the source, with the source's file name as base.
    SplitFixture beside(2);
    auto params = beside.Params(1);
    // kSaveAsSource writes beside source.pdf in the scratch folder. kUseFileNameAsBase takes
    // "source" as the base, so with groups of 1 the second output is source_2.pdf, holding page 2.
    params->putBoolean(kSaveAsSource, true);
    params->putBoolean(kUseFileNameAsBase, true);
    EXPECT_EQ(beside.Run(*params), CSplitEngine::Outcome::Done);
    EXPECT_EQ(testsupport::pdfText(beside.folder.file("source_2.pdf")), Labels({2}));
}

TEST(SplitByPageGroups, PageByPageCopyAndNavigationOffGiveTheSamePages)
{
    SplitFixture split(5);
    auto params = split.Params(3);
    params->putBoolean(kPageByPageCopy, true);
    // Both switches change only how pages are copied and linked. The page text must be the same as
    // in a plain split, and the temp folder must be left empty.
    params->putBoolean(kUpdateNavigationalElements, false);
    const testsupport::AppDataScope temp;
    EXPECT_EQ(split.Run(*params), CSplitEngine::Outcome::Done);
    EXPECT_EQ(split.Text("report_1.pdf"), Labels({1, 2, 3}));
    EXPECT_EQ(split.Text("report_2.pdf"), Labels({4, 5}));
    EXPECT_TRUE(FolderIsEmpty(temp.tempFolder()));
}

} // namespace

namespace {

TEST(SplitByPageGroups, BookmarksToNamedDestinationsAimAtTheirPageInTheOutputs)
{
    testsupport::ScratchFolder folder;
    // Six pages, with a named destination "chapter" that the bookmark below reaches by name.
    testsupport::PdfBuilder().pages(6).namedDestination("chapter", 4).write(folder.file("named.pdf"));
    SplitFixture split(1);
    // The fixture's one-page source is closed before being replaced. The destructor then closes
    // the replacement, which is still open.
    host::closeDocument(split.source);
    split.source = host::openDocument(host::ASPathName(folder.file("named.pdf")));
    const host::CosDoc cos = host::cosDocOf(split.source);
    const host::CosObj goTo = host::cosNewDict(cos, false);
    host::cosDictPut(goTo, "S", host::cosNewName(cos, false, host::atomFromString("GoTo")));
    host::cosDictPut(goTo, "D", host::cosNewString(cos, false, "chapter"));
    const host::PDBookmark chapter = host::addNewChild(host::outlineRoot(split.source), "Chapter");
    host::setBookmarkAction(chapter, host::PDAction(goTo));
    // Snapshot taken after the bookmark is added, so that only changes made by the split count.
    const uint64_t changes = host::documentChangeCount(split.source);

    EXPECT_EQ(split.Run(*split.Params(3)), CSplitEngine::Outcome::Done);
    // Named destinations must be resolved in the outputs without rewriting the user's open
    // document.
    EXPECT_EQ(host::documentChangeCount(split.source), changes) << "the user's document is not converted";
    host::PDDoc second = host::openDocument(host::ASPathName(split.Out("report_2.pdf")));
    const host::PDBookmark copied = host::bookmarkFirstChild(host::outlineRoot(second));
    ASSERT_TRUE(host::bookmarkIsValid(copied));
    EXPECT_EQ(host::bookmarkTitle(copied), "Chapter");
    // The copied GoTo action still names "chapter". Resolved in the second output, it must land on
    // that output's first page.
    const host::PDViewDestination target = host::resolveActionDestination(host::bookmarkAction(copied), second);
    ASSERT_TRUE(host::destinationIsValid(target));
    EXPECT_EQ(host::destinationAttributes(target, second).page, 1);
    host::closeDocument(second);
}

} // namespace

// A source read from its file as needed (above the memory read limit) that
// is shortened before the split has read it: the split fails, naming the
// file, the first page whose content is gone and how many such pages there
// are, counted up to a bound rather than page by page through what is left
// of the file; nothing is written.
TEST(SplitByPageGroups, ASourceShortenedWhileReadFailsNamingTheFirstPageGoneAndACount)
{
    // A limit of 0 makes the source be read from its file as needed. The old limit is put back
    // after the block.
    const uint64_t readLimit = host::memoryReadLimit();
    host::setMemoryReadLimit(0);
    {
        // 1000 pages, truncated to half after opening, so pages whose content lay in the lost half
        // cannot be read.
        SplitFixture fixture(1000);
        const std::string path = fixture.folder.file("source.pdf");
        const auto size = std::filesystem::file_size(path);
        std::filesystem::resize_file(path, size / 2);
        // Groups of 400 would make three outputs; none may be written.
        auto params = fixture.Params(400);
        run::Job job;
        // This runs through split::RunSplit with a run::Job rather than the fixture's Run, so the
        // failure comes back as a result message and not as an alert.
        const run::Result result = split::RunSplit({params.get(), fixture.source}, job);
        EXPECT_EQ(result.outcome, run::Outcome::Failed);
        const std::string message = result.Message();
        // Only the message's start is pinned: the path, both sizes, and the bound of "at least 100
        // pages". The first page's number and the text after it are not checked.
        EXPECT_NE(message.find(path + " changed while it was being read (shortened from " + std::to_string(size)
                               + " to " + std::to_string(size / 2) + " bytes): the content of at least 100 pages "
                               "cannot be read, the first page "),
                  std::string::npos)
            << message;
        EXPECT_TRUE(fixture.Outputs().empty());
    }
    host::setMemoryReadLimit(readLimit);
}
