// A contents run hears a stop in every step of its writer, the last ones
// too: while it draws an entry's lines, before the last page's content goes
// on, among the page numbers that wait for the count of pages, before and
// while the new file is saved. Each stop is asked for at a chosen poll of
// the run, counted from where the writer stands, so nothing depends on time;
// the run ends cancelled at that very poll, asks nothing after it, and
// leaves the document as it was, unmarked, or no new file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Libraries/Corvale/Run/Job.h"
#include "PdfFixtures.h"
#include "TestPaths.h"
#include "TOC/Engine/CPDFToc.h"
#include "TOC/Engine/ContentsRun.h"
#include "TOC/Engine/TocKeys.h"
#include "host/cabinet.h"
#include "host/files.h"
#include "host/pd.h"
#include "host/view_progress.h"

namespace {

// The writer's stage, as it names itself to the job.
const std::string kWriting = "Writing the contents pages";

// Where the stop is asked for: at the `poll`-th poll of the writer's stage
// made once it has gone `afterSteps` entries on (the poll that follows an
// entry's step is that entry's own, and counts).
struct StopAt {
    long afterSteps = 0;
    int poll = 1;
    // The stop comes through the host (a signal, the progress window) and
    // this poll answers before it lands: the step after hears it itself.
    bool throughHost = false;
};

class StoppingJob : public run::Job {
public:
    explicit StoppingJob(StopAt at) : mAt(at) {}

    void Begin(long, const std::string& text) override
    {
        mWriting = text == kWriting;
        stepped = 0;
    }
    void Advance(long steps) override { stepped += steps; }
    bool CancelRequested() override
    {
        if (stopped || (mAt.throughHost && host::cancelRequested())) {
            if (stopped)
                ++pollsAfterStop;
            stopped = true;
            return true;
        }
        if (!mWriting || stepped < mAt.afterSteps || ++mCounted != mAt.poll)
            return false;
        steppedAtStop = stepped;
        if (mAt.throughHost) {
            host::requestCancel();
            return false;
        }
        stopped = true;
        return true;
    }

    bool stopped = false;
    long stepped = 0;
    long steppedAtStop = -1;
    int pollsAfterStop = 0;

private:
    StopAt mAt;
    bool mWriting = false;
    int mCounted = 0;
};

// A job that counts the writer's steps, and its polls once it has gone past
// all of them.
class CountingJob : public run::Job {
public:
    void Begin(long, const std::string& text) override
    {
        mWriting = text == kWriting;
        if (mWriting)
            steps = 0;
    }
    void Advance(long n) override
    {
        if (mWriting) {
            steps += n;
            afterLastStep = 0;
        }
    }
    bool CancelRequested() override
    {
        if (mWriting)
            ++afterLastStep;
        return false;
    }
    long steps = 0;
    int afterLastStep = 0;

private:
    bool mWriting = false;
};

class LastEdges : public ::testing::Test {
protected:
    void TearDown() override { host::clearCancel(); }
    testsupport::ScratchFolder folder;
};

} // namespace

TEST_F(LastEdges, ContentsStoppedInItsLastSteps)
{
    // Into the document itself: its bookmarks, the first a title long
    // enough to run over many lines, each pointing at a page behind the
    // contents, whose numbers wait for the count of contents pages.
    std::string longTitle;
    for (int word = 0; word < 400; ++word)
        longTitle += "chapter" + std::to_string(word) + " ";
    testsupport::PdfBuilder builder;
    builder.pages(4).bookmark(longTitle, 0);
    for (int page = 1; page < 4; ++page)
        builder.bookmark("Part " + std::to_string(page), page);
    const std::string book = folder.file("book.pdf");
    builder.write(book);
    host::ASCab intoDocument;
    intoDocument.putInteger(toc::kBuildType, toc::kTypeDocument);
    intoDocument.putInteger(toc::kBuildTextSource, toc::kSourceBookmarks);

    // Into a new file: the titles of two files.
    host::ASCab intoNewFile;
    intoNewFile.putInteger(toc::kBuildType, toc::kTypeMaster);
    intoNewFile.putInteger(toc::kBuildTextSource, toc::kSourceTitle);
    intoNewFile.putInteger(toc::kBuildFilesCount, 2);
    intoNewFile.putBoolean(toc::kBuildCurrentFile, false);
    const std::string contents = folder.file("contents.pdf");
    intoNewFile.putString(toc::kBuildNewFile, contents);
    for (int i = 0; i < 2; ++i) {
        const std::string path = folder.file("part" + std::to_string(i) + ".pdf");
        testsupport::PdfBuilder().pages(1).info("Title", "Part " + std::to_string(i)).write(path);
        intoNewFile.putString("kBuildFilePath" + std::to_string(i), path);
    }

    // Each road's entries, and how many times its writer asks once it has
    // gone past them, when nobody stops it: the last comes before the save.
    struct Counted {
        long entries;
        int polls;
    };
    const auto count = [&](const host::ASCab& settings, bool ownDocument) {
        host::PDDoc doc = ownDocument ? host::openDocument(host::ASPathName(book)) : host::PDDoc();
        CountingJob counting;
        ContentsOptions options;
        options.settings = &settings;
        options.document = doc;
        const ContentsOutcome outcome = toc::RunContents(options, counting);
        EXPECT_TRUE(outcome.result.Done()) << outcome.result.Message();
        if (ownDocument)
            host::closeDocument(doc);
        std::filesystem::remove(contents);
        return Counted{counting.steps, counting.afterLastStep};
    };
    const Counted document = count(intoDocument, true);
    const Counted newFile = count(intoNewFile, false);
    // The title and the four bookmarks; the title and the two files.
    ASSERT_EQ(document.entries, 5);
    ASSERT_EQ(newFile.entries, 3);
    // The last entry's own, the last page's content, a page number each.
    EXPECT_GE(document.polls, 1 + 1 + 4);
    // The last entry's own, the last page's content, the save.
    EXPECT_GE(newFile.polls, 3);

    const struct Case {
        const char* what;
        bool ownDocument;
        StopAt at;
        // The entries drawn when the stop came: the one after them was
        // being drawn (-1: not asked).
        long drawnAtStop;
    } cases[] = {
        // The title's own poll, then the long entry's as it is laid out.
        {"while the long entry is laid out", true, {1, 4, false}, 1},
        {"before the last page's content goes on", true, {document.entries, 2, false}, -1},
        {"among the page numbers", true, {document.entries, 4, false}, -1},
        {"at the last page number", true, {document.entries, document.polls, false}, -1},
        {"before the new file is saved", false, {newFile.entries, newFile.polls, false}, -1},
        {"while the new file is saved", false, {newFile.entries, newFile.polls, true}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host::clearCancel();
        host::PDDoc doc = c.ownDocument ? host::openDocument(host::ASPathName(book)) : host::PDDoc();
        StoppingJob job(c.at);
        ContentsOptions options;
        options.settings = c.ownDocument ? &intoDocument : &intoNewFile;
        options.document = doc;
        const ContentsOutcome outcome = toc::RunContents(options, job);
        EXPECT_EQ(outcome.result.outcome, run::Outcome::Cancelled) << outcome.result.Message();
        EXPECT_EQ(outcome.result.Message(), CPDFToc::kCancelled);
        // Heard where it was asked for: nothing was asked after it, but
        // once by the step that a stop through the host reached.
        EXPECT_TRUE(job.stopped);
        EXPECT_EQ(job.pollsAfterStop, 0);
        if (c.drawnAtStop >= 0)
            EXPECT_EQ(job.steppedAtStop, c.drawnAtStop);
        EXPECT_TRUE(outcome.result.outputs.empty());
        EXPECT_FALSE(std::filesystem::exists(contents));
        if (c.ownDocument) {
            EXPECT_EQ(host::pageCount(doc), 4);
            EXPECT_EQ(host::documentFlags(doc) & host::docflags::NeedsSave, 0u);
            host::closeDocument(doc);
        }
        // Nothing half written is left beside the new file either.
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            EXPECT_EQ(entry.path().filename().string().find(".saving-"), std::string::npos) << entry.path();
    }
}
