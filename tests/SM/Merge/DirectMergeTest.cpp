// The list merge written straight into its file: orvindale-batch --merge
// into a new file writes what the general way's merged and saved document
// holds (pages, resources, links, bookmarks, named destinations,
// information), read back independently; what it cannot write goes the
// general way and a stopped run leaves nothing.
#include <filesystem>
#include <memory>

#include "MergeTestSupport.h"
#include "PdfContent.h"
#include "SM/Commands/MergeBatchEntry.h"
#include "SM/Engine/Merge/CListMerge.h"
#include "SM/Engine/Merge/CMergeFile.h"
#include "SM/Engine/Merge/DirectListMerge.h"
#include "host/pd.h"
#include "host/view_progress.h"

namespace {

using mergetest::MergeTest;
using mergetest::ScriptedProgress;
namespace fs = std::filesystem;

// The text of every page, each ended by a form feed.
std::string PagesText(const std::string& path)
{
    // -q silences warnings and "-" sends the text to standard output; the command must exit with
    // status 0.
    std::string text;
    EXPECT_EQ(testsupport::runCommand("pdftotext -q " + testsupport::shellQuoted(path) + " -", text), 0);
    return text;
}

// An input of a merge: a file and its page choice as the command line
// gives it, and as the merge list holds it.
struct Input {
    // The file given both to the list entry and to the runner.
    std::string path;
    // The page word: for kPageText it becomes the entry's page text, and for any mode, when it is
    // not empty, the runner gets it as path@word.
    std::string word;
    int mode = CMergeFile::kAllPages;
};

// Fixture that builds a.pdf and b.pdf for every test and keeps the entries made by the last List
// call.
class DirectMergeTest : public MergeTest {
protected:
    void SetUp() override
    {
        MergeTest::SetUp();
        // a.pdf has ten pages, with nested bookmarks, named destinations, links by name, by
        // destination and by action, and an Author.
        testsupport::PdfBuilder()
            .labelPrefix("A")
            .pages(10)
            .bookmark("One", 0)
            .bookmark("Two", 1)
            .bookmark("Two.1", 2, 1)
            .bookmark("Five", 4, 0, true)
            .bookmark("Nine", 8)
            .namedDestination("start", 0)
            .namedDestination("end", 9, true)
            .linkToNamed(1, "start")
            .linkToDest(2, 9)
            .linkToAction(4, 1)
            .info("Author", "Ann")
            .write(file("a.pdf"));
        // In b.pdf, pages take their media box, rotation and resources from the page tree, one
        // page has its own size, rotation and crop box, and the named destination "start" is the
        // same name a.pdf uses.
        testsupport::PdfBuilder()
            .labelPrefix("B")
            .rootMediaBox(400, 600)
            .rootRotation(270)
            .inheritedResources()
            .treeFanout(2)
            .inheritingPage()
            .inheritingPage()
            .page(300, 400, 90)
            .box("CropBox", 10, 10, 290, 390)
            .inheritingPage()
            .namedDestination("start", 1)
            .linkToNamed(3, "start")
            .bookmark("B two", 1)
            .info("Title", "Bee")
            .write(file("b.pdf"));
    }

    std::vector<CMergeFile*> List(const std::vector<Input>& inputs)
    {
        // Each call clears the entries, so pointers from an earlier call must not be used after a
        // new one.
        mEntries.clear();
        std::vector<CMergeFile*> list;
        for (const Input& input : inputs) {
            auto entry = std::make_unique<CMergeFile>();
            // As the runner makes them: each input is opened by the merge.
            entry->InitializeUnopened(host::ASPathName(input.path));
            entry->SetMergeMode(input.mode);
            // Only page text is copied; words such as "even" or "last" reach the runner only,
            // while the entry's mode already picks those pages.
            if (input.mode == CMergeFile::kPageText)
                entry->SetPages(input.word.c_str());
            list.push_back(entry.get());
            mEntries.push_back(std::move(entry));
        }
        return list;
    }

    // The general way: the list merged into a document, saved in full.
    std::string MergeTheGeneralWay(const std::vector<Input>& inputs, const std::string& name)
    {
        ScriptedProgress progress;
        const ListMergeOutcome outcome = CListMerge::Merge(List(inputs), progress);
        // The reference must merge without missing pages, or the comparisons made against it would
        // be meaningless.
        EXPECT_FALSE(outcome.document.isNull());
        EXPECT_TRUE(outcome.inputsWithMissingPages.empty());
        host::saveDocument(outcome.document, host::ASPathName(file(name)), host::saveflags::Full);
        host::closeDocument(outcome.document);
        return file(name);
    }

    // orvindale-batch --merge into a new file; answers its output.
    std::string MergeWithTheRunner(const std::vector<Input>& inputs, const std::string& name)
    {
        // The output file comes first, then each input; the return value is what the runner
        // printed, not a path.
        std::string command = testsupport::binDir() + "/orvindale-batch --merge " + testsupport::shellQuoted(file(name));
        for (const Input& input : inputs)
            command += " " + testsupport::shellQuoted(input.path + (input.word.empty() ? "" : "@" + input.word));
        std::string output;
        EXPECT_EQ(testsupport::runCommand(command, output), 0) << output;
        return output;
    }


    std::vector<std::unique_ptr<CMergeFile>> mEntries;
};

TEST_F(DirectMergeTest, ANewFileHoldsWhatTheGeneralWayWrites)
{
    testsupport::PdfBuilder().labelPrefix("F").pages(2).textField("name", 1, "x").write(file("form.pdf"));
    const std::string manual = testsupport::latexManual();
    const std::string dblatex = testsupport::dblatexManual();
    const std::string letter = testsupport::sourceDir() + "/samples/letter-";
    // Each case names its inputs and whether DirectListMerge must write them itself; the form case
    // must be answered NotDirect, while the runner still produces the reference document the
    // general way.
    const struct {
        const char* what;
        std::vector<Input> inputs;
        // Whether the merge is written straight into its file.
        bool direct = true;
    } cases[] = {
        {"the manuals, whole, in part and again", {{dblatex}, {manual}, {dblatex, "2-5", CMergeFile::kPageText},
                                                    {manual, "even", CMergeFile::kEvenPages}}},
        {"letters", {{letter + "1.pdf"}, {letter + "2.pdf"}, {letter + "3.pdf"}, {letter + "2.pdf"}}},
        {"page choices",
         {{file("a.pdf"), "2-3", CMergeFile::kPageText}, {file("a.pdf"), "odd", CMergeFile::kOddPages},
          {file("a.pdf"), "5-3,9", CMergeFile::kPageText}, {file("a.pdf"), "last", CMergeFile::kLastPage}}},
        {"inherited boxes and rotation, names taken", {{file("b.pdf")}, {file("a.pdf")}, {file("b.pdf"), "odd",
                                                        CMergeFile::kOddPages}}},
        {"a form, the general way", {{file("a.pdf"), "1", CMergeFile::kPageText}, {file("form.pdf")}}, false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        // The general way's saved file is the reference every other output is compared against.
        const std::string general = MergeTheGeneralWay(test.inputs, "general.pdf");
        const std::string direct = file("direct.pdf");
        ScriptedProgress progress;
        // DirectListMerge either writes direct.pdf itself or answers NotDirect without writing
        // anything, as the form case expects.
        EXPECT_EQ(DirectListMerge::Merge(List(test.inputs), direct, progress),
                  test.direct ? DirectListMerge::Outcome::Written : DirectListMerge::Outcome::NotDirect);
        // The runner's merge into a new file.
        const std::string said = MergeWithTheRunner(test.inputs, "runner.pdf");
        const std::string runner = file("runner.pdf");
        // The runner must report its output as done and post the success message.
        EXPECT_NE(said.find(runner + ": done\n"), std::string::npos) << said;
        EXPECT_NE(said.find("alert: Orvindale: The files have been successfully merged."), std::string::npos) << said;
        std::string report;
        EXPECT_TRUE(testsupport::qpdfCheck(runner, &report)) << report;
        const std::string content = testsupport::pdfContent(general);
        // For every case, forms included, the runner's output must match the reference content.
        EXPECT_EQ(testsupport::pdfContent(runner), content);
        EXPECT_EQ(PagesText(runner), PagesText(general));
        for (const char* key : {"Title", "Author", "Pages", "Page rot", "Page size"})
            EXPECT_EQ(mergetest::PdfInfoEntry(runner, key), mergetest::PdfInfoEntry(general, key)) << key;
        if (test.direct) {
            EXPECT_TRUE(testsupport::qpdfCheck(direct, &report)) << report;
            EXPECT_EQ(testsupport::pdfContent(direct), content);
        } else {
            // A refused direct merge leaves no file at its path.
            EXPECT_FALSE(fs::exists(direct));
        }
        // All three outputs are removed so the next case writes new files; DirectListMerge refuses
        // a path that already exists, as the next test shows.
        for (const std::string& path : {general, direct, runner})
            fs::remove(path);
    }
}

TEST_F(DirectMergeTest, WhatItCannotWriteLeavesNothingBehind)
{
    testsupport::PdfBuilder().pages(2).textField("name", 1).write(file("form.pdf"));
    testsupport::PdfBuilder().pages(2).thread("story", {0, 1}).write(file("beads.pdf"));
    testsupport::PdfBuilder().pages(2).encryptWithoutModify("", "owner").write(file("locked.pdf"));
    mergetest::WriteWithUnreadablePage(file("damaged.pdf"), "D", 3, 1);
    std::ofstream(file("broken.pdf")) << "%PDF-1.4\nnothing else";
    const struct {
        const char* what;
        std::vector<Input> inputs;
    } cases[] = {
        {"form fields", {{file("a.pdf")}, {file("form.pdf")}}},
        {"article beads", {{file("beads.pdf")}, {file("a.pdf")}}},
        {"an input that may not be merged", {{file("a.pdf")}, {file("locked.pdf")}}},
        {"an unreadable page", {{file("a.pdf")}, {file("damaged.pdf")}}},
        {"a malformed input", {{file("a.pdf")}, {file("broken.pdf")}}},
        {"a page choice that does not fit", {{file("a.pdf")}, {file("b.pdf"), "7", CMergeFile::kPageText}}},
        {"no page", {{file("a.pdf"), "20-30", CMergeFile::kPageText}}},
    };
    // Taken after the inputs are written, so any new entry, a temporary included, shows up as a
    // difference.
    const std::vector<std::string> before = folder.entryNames();
    // Each case must be answered NotDirect and leave the folder exactly as it was.
    for (const auto& test : cases) {
        ScriptedProgress progress;
        EXPECT_EQ(DirectListMerge::Merge(List(test.inputs), file("out.pdf"), progress),
                  DirectListMerge::Outcome::NotDirect)
            << test.what;
        EXPECT_EQ(folder.entryNames(), before) << test.what;
    }
    // Never over an entry that is there.
    std::ofstream(file("taken.pdf")) << "kept";
    ScriptedProgress progress;
    EXPECT_EQ(DirectListMerge::Merge(List({{file("a.pdf")}}), file("taken.pdf"), progress),
              DirectListMerge::Outcome::NotDirect);
    std::ifstream kept(file("taken.pdf"));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "kept");

    // The runner says what is wrong as before and writes nothing.
    std::string said;
    // Given a malformed input, the runner exits with status 1, names the file it cannot merge and
    // creates no output.
    EXPECT_EQ(testsupport::runCommand(testsupport::binDir() + "/orvindale-batch --merge " +
                                          testsupport::shellQuoted(file("out.pdf")) + " " +
                                          testsupport::shellQuoted(file("a.pdf")) + " " +
                                          testsupport::shellQuoted(file("broken.pdf")),
                                      said),
              1);
    EXPECT_NE(said.find(file("out.pdf") + ": failed: these files cannot be merged: " + file("broken.pdf")),
              std::string::npos)
        << said;
    EXPECT_FALSE(fs::exists(file("out.pdf")));
}

TEST_F(DirectMergeTest, CancelLeavesNothing)
{
    // Cancel asked after the first input, in the engine and in the runner.
    ScriptedProgress progress(1);
    const std::vector<std::string> before = folder.entryNames();
    // The engine answers Cancelled after the first input, and no entry is left behind, whether
    // output or temporary.
    EXPECT_EQ(DirectListMerge::Merge(List({{file("a.pdf")}, {file("b.pdf")}}), file("out.pdf"), progress),
              DirectListMerge::Outcome::Cancelled);
    EXPECT_EQ(folder.entryNames(), before);

    // The runner's merge, cancelled once the first input is in.
    host::requestCancelAfterSteps(2);
    const host::FileResult result =
        MergeBatchEntry::MergeFiles({{file("a.pdf"), ""}, {file("b.pdf"), ""}}, file("out.pdf"));
    host::requestCancelAfterSteps(0);
    host::clearCancel();
    // The run is cancelled, reports no change, and leaves the folder as it was.
    EXPECT_EQ(result.outcome, host::FileOutcome::Cancelled);
    EXPECT_FALSE(result.changed);
    EXPECT_EQ(folder.entryNames(), before);
}

} // namespace
