/*
 * Tests runSequence and executeMenuItemOnFile. Both open each input, run a list of registered
 * commands or a menu item on it, and save the changed document only as the BatchRunOptions say.
 * They return one FileResult per file, holding its outcome, reason, notes and save path. The
 * Test_Info handler writes a custom "Stamp" entry, and stampOf reads it back with the external
 * pdfinfo tool, so the checks see what actually reached disk. Inputs are built fresh in a
 * per-fixture scratch folder. The cases cover damaged inputs, the three save modes and the outputs
 * they refuse, cancellation, failure reasons, notes, PDDocDidSave notifications and menu items run
 * against a file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <string>
#include <vector>

#include "DamagedPdf.h"
#include "PdfFixtures.h"
#include "TestPaths.h"
#include "host/batch.h"
#include "host/batch_sequence.h"
#include "host/menus.h"
#include "host/notifications.h"
#include "host/view_alerts.h"
#include "host/view_documents.h"
#include "host/view_modal.h"

using namespace host;
namespace fs = std::filesystem;

namespace {

// Sets the document's "Stamp" to the "Text" parameter, one page per call;
// fails when the parameter "Fail" is true, saying "Why" when there is one;
// lets memory run out unsaid first when "RunOutUnsaid" is true; once done,
// reports the "Note" parameter as a note when there is one.
AVCommandHandlerRec infoHandler()
{
    AVCommandHandlerRec handler;
    handler.work = [](AVCommand command) {
        // Reads the parameters without creating them, so a step that has none sees null, and every
        // use below checks for that.
        const ASCab* params = commandGetCab(command, CommandParamsCab, false);
        // Memory that runs out in a part of the work that lets it go by.
        if (params && params->getBoolean("RunOutUnsaid"))
            try {
                host::raise(errors::OutOfMemory);
            } catch (const HostError&) {
            }
        if (params && params->getBoolean("Fail")) {
            void* data = nullptr;
            const ASText said = ASText::fromUtf8(params->getString("Why", ""));
            commandReportProc(command, &data)(CommandReportError, errors::PDBadObject, &said, nullptr, nullptr, data);
            return CommandInError;
        }
        ASCab* state = commandGetCab(command, CommandStateCab, true);
        void* data = nullptr;
        ASProgressMonitor monitor = commandProgressMonitor(command, &data);
        // One page per work call, counted in the state cab, and the progress value is the page. On
        // a three-page file the calls return Working, Working, then stamp and return Done. Cancel
        // requests given in steps therefore count pages.
        const int page = state->getInteger("page") + 1;
        state->putInteger("page", page);
        monitor->setCurrValue(page, data);
        if (page < pageCount(commandPDDoc(command)))
            return CommandWorking;
        // The stamp is written only on the last page, so a file cancelled part way through keeps
        // no stamp in memory or on disk.
        setInfoText(commandPDDoc(command), "Stamp", params ? params->getString("Text", "") : "");
        if (const std::string note = params ? params->getString("Note", "") : ""; !note.empty()) {
            const ASText text = ASText::fromUtf8(note);
            // The note is reported with code 0 and no further data, after the stamp is set.
            commandReportProc(command, &data)(CommandReportNote, 0, &text, nullptr, nullptr, data);
        }
        return CommandDone;
    };
    return handler;
}

// What an independent reader finds in the document information.
std::string stampOf(const std::string& path)
{
    std::string output;
    // The single quotes let paths with spaces through to the shell.
    testsupport::runCommand("pdfinfo -custom '" + path + "'", output);
    const size_t at = output.find("Stamp:");
    if (at == std::string::npos)
        return "";
    // The offset 6 is the length of "Stamp:". The leading spaces are skipped and the rest of the
    // line is kept, so "Stamp:    Approved\n" yields "Approved".
    const size_t start = output.find_first_not_of(' ', at + 6);
    return output.substr(start, output.find('\n', start) - start);
}

// Builds a one-step sequence of Test_Info with Text and Fail set. Tests append further steps
// themselves.
BatchSequence oneStep(const std::string& text, bool fail = false)
{
    BatchSequence sequence;
    sequence.steps.push_back({"Test_Info", std::make_unique<ASCab>()});
    sequence.steps.back().params->putString("Text", text);
    sequence.steps.back().params->putBoolean("Fail", fail);
    return sequence;
}

class RunnerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const AVCommandHandlerRec handler = infoHandler();
        ASSERT_TRUE(registerCommandHandler(atomFromString("Test_Info"), &handler));
        clearCancel();
        requestCancelAfterSteps(0);
        clearRecordedAlerts();
    }
    void TearDown() override { clearCancel(); }
    std::string pdf(const std::string& name, int pages = 2)
    {
        // Writing to a name already used replaces that file, so a loop can reuse a name and still
        // start from an unstamped input.
        const std::string path = folder.file(name);
        testsupport::PdfBuilder().pages(pages).write(path);
        return path;
    }
    testsupport::ScratchFolder folder;
};

TEST_F(RunnerTest, EachFileRunsOnItsOwnAndADamagedOneFailsWithoutStoppingTheOthers)
{
    // The damaged file sits between two good ones. The callback must hear all three files in
    // order, and only the middle one fails, with a reason that names it.
    const std::string damaged = folder.file("damaged.pdf");
    testsupport::writeUnrepairablePdf(damaged);
    const std::vector<std::string> files = {pdf("a.pdf"), damaged, pdf("c.pdf", 3)};
    BatchRunOptions options;
    options.save = ChangedDocuments::SaveIntoFolder;
    options.saveTarget = folder.file("out");
    std::vector<std::string> heard;
    const auto results =
        runSequence(oneStep("Approved"), files, options, [&](const FileResult& r) { heard.push_back(r.file); });
    EXPECT_EQ(heard, files);
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0].outcome, FileOutcome::Done);
    EXPECT_EQ(results[1].outcome, FileOutcome::Failed);
    EXPECT_NE(results[1].reason.find("damaged.pdf"), std::string::npos) << results[1].reason;
    EXPECT_EQ(results[2].outcome, FileOutcome::Done);
    EXPECT_EQ(results[0].savedTo, folder.file("out/a.pdf"));
    EXPECT_EQ(stampOf(folder.file("out/a.pdf")), "Approved");
    EXPECT_EQ(stampOf(folder.file("out/c.pdf")), "Approved");
    // Saving into a folder writes copies, so the inputs and their stamps stay as they were.
    EXPECT_EQ(stampOf(files[0]), "") << "the input is left alone";
    EXPECT_TRUE(openDocs().empty()) << "every window is closed again";
    EXPECT_EQ(modalDepth(), 0);
}

TEST_F(RunnerTest, ChangedDocumentsAreWrittenOnlyWhereTheOptionsSay)
{
    const std::string input = pdf("keep.pdf");
    // With default options the document is marked changed but nothing is written, and savedTo
    // stays empty.
    const auto kept = runSequence(oneStep("Kept"), {input}, {});
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(kept[0].changed);
    EXPECT_TRUE(kept[0].savedTo.empty());
    EXPECT_EQ(stampOf(input), "");

    BatchRunOptions inPlace;
    inPlace.save = ChangedDocuments::SaveInPlace;
    // SaveInPlace reports the input itself as savedTo.
    EXPECT_EQ(runSequence(oneStep("InPlace"), {input}, inPlace)[0].savedTo, input);
    EXPECT_EQ(stampOf(input), "InPlace");

    BatchRunOptions as;
    as.save = ChangedDocuments::SaveAs;
    as.saveTarget = folder.file("renamed.pdf");
    EXPECT_EQ(runSequence(oneStep("As"), {input}, as)[0].outcome, FileOutcome::Done);
    EXPECT_EQ(stampOf(folder.file("renamed.pdf")), "As");
    // SaveAs writes only the target, so the input keeps the stamp from the in-place run.
    EXPECT_EQ(stampOf(input), "InPlace");
}

TEST_F(RunnerTest, AnOutputFolderNeverOverwritesAnInputOrAnEarlierOutput)
{
    const std::string input = pdf("same.pdf");
    fs::create_directories(folder.file("other"));
    testsupport::PdfBuilder().pages(1).write(folder.file("other/same.pdf"));
    BatchRunOptions options;
    options.save = ChangedDocuments::SaveIntoFolder;
    // Saving into the input's own folder would replace the input, so the file fails with "not
    // overwriting" and is left unstamped.
    options.saveTarget = folder.path().string();
    const auto intoOwnFolder = runSequence(oneStep("X"), {input}, options);
    EXPECT_EQ(intoOwnFolder[0].outcome, FileOutcome::Failed);
    EXPECT_NE(intoOwnFolder[0].reason.find("not overwriting"), std::string::npos);
    EXPECT_EQ(stampOf(input), "");

    options.saveTarget = folder.file("out");
    // Both inputs are named same.pdf, so the first goes to out/same.pdf and the second is refused
    // with "already written".
    const auto clash = runSequence(oneStep("Y"), {input, folder.file("other/same.pdf")}, options);
    EXPECT_EQ(clash[0].outcome, FileOutcome::Done);
    EXPECT_EQ(clash[1].outcome, FileOutcome::Failed);
    EXPECT_NE(clash[1].reason.find("already written"), std::string::npos);
}

TEST_F(RunnerTest, ACancelledFileCancelsTheRestAndNothingIsSaved)
{
    const std::vector<std::string> files = {pdf("one.pdf", 2), pdf("two.pdf", 5), pdf("three.pdf", 2)};
    BatchRunOptions options;
    options.save = ChangedDocuments::SaveInPlace;
    // Steps are counted across files. one.pdf uses steps 1 and 2 and finishes. two.pdf is stopped
    // at its second page, which is step 4. three.pdf is cancelled without running, and nothing
    // cancelled is saved.
    requestCancelAfterSteps(4);
    const auto results = runSequence(oneStep("Z"), files, options);
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0].outcome, FileOutcome::Done);
    EXPECT_EQ(results[1].outcome, FileOutcome::Cancelled);
    EXPECT_EQ(results[2].outcome, FileOutcome::Cancelled);
    EXPECT_EQ(stampOf(files[0]), "Z");
    EXPECT_EQ(stampOf(files[1]), "");
    EXPECT_EQ(stampOf(files[2]), "");
    EXPECT_EQ(modalDepth(), 0);
}

// A stop that comes while a step does its last piece of work, which the
// step does not hear and ends done: the file is cancelled all the same,
// and nothing is written, whichever way the document was to be saved and
// whether the step is alone or the last of several.
TEST_F(RunnerTest, AStopDuringAStepsLastWorkCancelsTheFileBeforeAnythingIsSaved)
{
    const struct {
        const char* what;
        ChangedDocuments save;
        int steps;
    } cases[] = {
        {"in place", ChangedDocuments::SaveInPlace, 1},
        {"as another file", ChangedDocuments::SaveAs, 1},
        {"into a folder", ChangedDocuments::SaveIntoFolder, 1},
        {"the last of two steps", ChangedDocuments::SaveInPlace, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the stop left by the previous case before setting a new one.
        clearCancel();
        const std::string input = pdf("stopped.pdf", 3);
        BatchSequence sequence = oneStep("first");
        for (int step = 1; step < c.steps; ++step) {
            sequence.steps.push_back({"Test_Info", std::make_unique<ASCab>()});
            sequence.steps.back().params->putString("Text", "later");
        }
        BatchRunOptions options;
        options.save = c.save;
        options.saveTarget = c.save == ChangedDocuments::SaveAs ? folder.file("saved.pdf") : folder.file("out");
        // Three pages a step: the stop comes with the last page of the last step.
        requestCancelAfterSteps(3 * c.steps);
        // A second file follows to show that the stop also cancels the files after it.
        const auto results = runSequence(sequence, {input, pdf("next.pdf")}, options);
        ASSERT_EQ(results.size(), 2u);
        EXPECT_EQ(results[0].outcome, FileOutcome::Cancelled);
        EXPECT_EQ(results[1].outcome, FileOutcome::Cancelled);
        EXPECT_EQ(results[0].savedTo, "");
        EXPECT_EQ(stampOf(input), "");
        // Neither the SaveAs target nor the output folder may even be created.
        EXPECT_FALSE(fs::exists(folder.file("saved.pdf")));
        EXPECT_FALSE(fs::exists(folder.file("out")));
        EXPECT_EQ(modalDepth(), 0);
    }
}

TEST_F(RunnerTest, AFailingStepNamesItselfAndTheDocumentStaysUnsaved)
{
    BatchSequence sequence = oneStep("first");
    sequence.steps.push_back({"Test_Info", std::make_unique<ASCab>()});
    // The failing second step has no "Why". The reason is the step name, a colon and the code's
    // message, and the first step's stamp is not saved in place.
    sequence.steps.back().params->putBoolean("Fail", true);
    const std::string input = pdf("steps.pdf");
    BatchRunOptions options;
    options.save = ChangedDocuments::SaveInPlace;
    const auto results = runSequence(sequence, {input}, options);
    EXPECT_EQ(results[0].outcome, FileOutcome::Failed);
    EXPECT_EQ(results[0].reason, "Test_Info: " + errorMessage(errors::PDBadObject));
    EXPECT_EQ(stampOf(input), "");
}

// A menu item body that catches a run-out, then fails with its own words. It checks the memory
// rule for items as well as for steps.
void noFieldsAfterAnUnsaidRunOut(void*)
{
    try {
        host::raise(errors::OutOfMemory);
    } catch (const HostError&) {
    }
    throw PluginError(8003, "the form has no fields");
}

// Work that let memory run out go by and then failed for another reason
// failed for want of memory, and says so, from a step of a sequence and
// from a menu item alike; what said it already, or ran out of nothing, or
// got its work done, keeps its own words.
TEST_F(RunnerTest, WorkThatFailedAfterMemoryRanOutSaysSoWhateverItSaidInstead)
{
    // ranOut is the host's wording for a std::bad_alloc. itsOwn is a text already in the
    // out-of-memory form, which must be passed on unchanged.
    const std::string ranOut = exceptionMessage(std::bad_alloc());
    const std::string itsOwn = outOfMemoryMessage("the test", "while it stamped", "nothing was stamped", OutOfMemoryAdvice);
    // Each case adds a second step with the given flags and text. The reason carries the step name
    // because the sequence has two steps.
    const struct {
        bool runOutUnsaid;
        bool fail;
        std::string why;
        FileOutcome outcome;
        std::string reason;
    } cases[] = {
        {true, true, "the form has no fields", FileOutcome::Failed, "Test_Info: " + ranOut},
        {true, true, itsOwn, FileOutcome::Failed, "Test_Info: " + itsOwn},
        {false, true, "the form has no fields", FileOutcome::Failed, "Test_Info: the form has no fields"},
        {true, false, "", FileOutcome::Done, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why + (c.runOutUnsaid ? " after a run-out" : ""));
        BatchSequence sequence = oneStep("first");
        sequence.steps.push_back({"Test_Info", std::make_unique<ASCab>()});
        sequence.steps.back().params->putBoolean("RunOutUnsaid", c.runOutUnsaid);
        sequence.steps.back().params->putBoolean("Fail", c.fail);
        sequence.steps.back().params->putString("Why", c.why);
        // The same file name is rebuilt for each case, so every case starts from a fresh,
        // unstamped document.
        const auto results = runSequence(sequence, {pdf("steps.pdf")}, BatchRunOptions{});
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].outcome, c.outcome);
        EXPECT_EQ(results[0].reason, c.reason);
    }

    AVMenuItem* item = menuItemNew("Test::RunnerRanOut", "Test::RunnerRanOut");
    item->setExecuteProc(noFieldsAfterAnUnsaidRunOut, nullptr);
    menubar().menuByName("Extensions")->addItem(item);
    // A menu item's reason has no step prefix, so it is exactly the bad_alloc wording.
    const FileResult fromItem = executeMenuItemOnFile("Test::RunnerRanOut", pdf("item.pdf"), BatchRunOptions{});
    EXPECT_EQ(fromItem.outcome, FileOutcome::Failed);
    EXPECT_EQ(fromItem.reason, ranOut);
    EXPECT_TRUE(openDocs().empty());
}

// A note a command makes while doing its work belongs to the file it was
// made on, once, named by its step when the sequence has several.
TEST_F(RunnerTest, NotesStayWithTheFileTheyWereMadeOn)
{
    BatchSequence sequence = oneStep("noted");
    sequence.steps.back().params->putString("Note", "saw something");
    // Each of the two files gets its own note, exactly once, with no step prefix because the
    // sequence has a single step.
    const auto results = runSequence(sequence, {pdf("a.pdf"), pdf("b.pdf")}, BatchRunOptions());
    ASSERT_EQ(results.size(), 2u);
    for (const FileResult& result : results) {
        EXPECT_EQ(result.outcome, FileOutcome::Done);
        EXPECT_EQ(result.notes, std::vector<std::string>{"saw something"}) << result.file;
    }
    // The added step has empty parameters and so makes no note. The first step's note is now
    // prefixed with its step name.
    sequence.steps.push_back({"Test_Info", std::make_unique<ASCab>()});
    const auto steps = runSequence(sequence, {pdf("c.pdf")}, BatchRunOptions());
    ASSERT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].notes, std::vector<std::string>{"Test_Info: saw something"});
}

// The document's window hears how a save the options asked for ended:
// PDDocDidSave with 0 when the output was written, with an error when it
// was not (its name taken, the file failed before it); nothing when no
// save was asked for.
TEST_F(RunnerTest, TheWindowHearsHowTheSaveEnded)
{
    // Static because the listener captures nothing. It is unregistered at the end so later tests
    // are not heard.
    static std::vector<ErrorCode> heard;
    const notify::PDDocDidSave::Proc listen = [](PDDoc, ErrorCode error, void*) { heard.push_back(error); };
    registerNotification<notify::PDDocDidSave>(listen, atomFromString("RunnerTest"), nullptr);
    fs::create_directories(folder.file("out"));
    // A file already at out/taken.pdf makes the taken.pdf case clash with it.
    testsupport::PdfBuilder().pages(1).write(folder.file("out/taken.pdf"));
    BatchRunOptions intoFolder;
    intoFolder.save = ChangedDocuments::SaveIntoFolder;
    intoFolder.saveTarget = folder.file("out");
    const struct {
        BatchSequence sequence;
        std::string file;
        BatchRunOptions options;
        FileOutcome outcome;
        std::vector<ErrorCode> heard;
    } cases[] = {
        {oneStep("A"), pdf("written.pdf"), intoFolder, FileOutcome::Done, {0}},
        {oneStep("B"), pdf("taken.pdf"), intoFolder, FileOutcome::Failed, {errors::PDDocSave}},
        {oneStep("C", true), pdf("failed.pdf"), intoFolder, FileOutcome::Failed, {errors::PDDocSave}},
        {oneStep("D"), pdf("kept.pdf"), BatchRunOptions(), FileOutcome::Done, {}},
    };
    for (const auto& c : cases) {
        heard.clear();
        // The four cases cover a written output, which hears 0. A taken name, and a step that
        // failed before any save, each hear PDDocSave. With no save asked for, nothing is heard.
        const auto results = runSequence(c.sequence, {c.file}, c.options);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].outcome, c.outcome) << c.file;
        EXPECT_EQ(heard, c.heard) << c.file;
    }
    unregisterNotification<notify::PDDocDidSave>(listen, atomFromString("RunnerTest"), nullptr);
    EXPECT_EQ(stampOf(folder.file("out/taken.pdf")), "") << "the taken name is left as it was";
}

TEST_F(RunnerTest, AnUnknownCommandStopsTheRunBeforeAnyFile)
{
    // The second step names a command that was never registered.
    BatchSequence sequence = oneStep("x");
    sequence.steps.push_back({"Test_Unknown", std::make_unique<ASCab>()});
    bool heard = false;
    try {
        // The error is thrown while the sequence is checked: no file is opened and the callback is
        // never called.
        runSequence(sequence, {pdf("untouched.pdf")}, {}, [&](const FileResult&) { heard = true; });
        FAIL() << "no error";
    } catch (const HostError& error) {
        EXPECT_EQ(error.code(), errors::BatchCommandUnknown);
    }
    EXPECT_FALSE(heard);
    EXPECT_TRUE(openDocs().empty());
}

// Stamps the active document, which works only because the runner makes the input the front
// document.
void stampFront(void*) { setInfoText(activeDoc()->pdDoc(), "Stamp", "from an item"); }
void throwFromItem(void*) { throw PluginError(8002, "item failed"); }
// Used as an enabled test that always says no, to exercise the disabled path.
bool never(void*) { return false; }

TEST_F(RunnerTest, AMenuItemRunsWithTheFileAsTheFrontDocument)
{
    AVMenu* extensions = menubar().menuByName("Extensions");
    const struct {
        const char* name;
        AVExecuteProc execute;
        AVComputeEnabledProc enabled;
    } items[] = {{"Test::RunnerStamp", stampFront, nullptr},
                 {"Test::RunnerThrows", throwFromItem, nullptr},
                 {"Test::RunnerDisabled", stampFront, never}};
    for (const auto& spec : items) {
        AVMenuItem* item = menuItemNew(spec.name, spec.name);
        item->setExecuteProc(spec.execute, nullptr);
        item->setComputeEnabledProc(spec.enabled, nullptr);
        extensions->addItem(item);
    }
    const std::string input = pdf("item.pdf");
    BatchRunOptions options;
    options.save = ChangedDocuments::SaveInPlace;
    const FileResult done = executeMenuItemOnFile("Test::RunnerStamp", input, options);
    EXPECT_EQ(done.outcome, FileOutcome::Done);
    EXPECT_EQ(stampOf(input), "from an item");

    const FileResult thrown = executeMenuItemOnFile("Test::RunnerThrows", input, options);
    EXPECT_EQ(thrown.outcome, FileOutcome::Failed);
    // A PluginError becomes a reason in the form "Plug-in error <code>: <text>".
    EXPECT_EQ(thrown.reason, "Plug-in error 8002: item failed");
    const FileResult disabled = executeMenuItemOnFile("Test::RunnerDisabled", input, options);
    EXPECT_EQ(disabled.outcome, FileOutcome::Failed);
    EXPECT_NE(disabled.reason.find("disabled"), std::string::npos);
    // A missing input ends as a failed result, while an unknown item name throws instead.
    const FileResult missing = executeMenuItemOnFile("Test::RunnerStamp", folder.file("missing.pdf"), options);
    EXPECT_EQ(missing.outcome, FileOutcome::Failed);
    EXPECT_THROW(executeMenuItemOnFile("Test::NoSuchItem", input, options), HostError);
    EXPECT_TRUE(openDocs().empty());
}

// Copies every page of the front document into a new document and opens it in a window titled
// "Copy". That gives the runner a second document to save besides the input.
void copyFrontIntoANewWindow(void*)
{
    const PDDoc front = activeDoc()->pdDoc();
    const PDDoc copy = createDocument();
    insertPages(copy, BeforeFirstPage, front, 0, pageCount(front), 0);
    openDocFromPDDoc(copy, "Copy");
}

// A new document a menu item made hears how its save ended as an input
// does: PDDocDidSave with 0 once written, with an error when the output
// was refused (a --save-as naming a file that is no PDF; the input then
// hears it too, the run having failed); nothing when no save was asked.
TEST_F(RunnerTest, ANewDocumentsWindowHearsHowItsSaveEnded)
{
    AVMenuItem* item = menuItemNew("Test::RunnerCopy", "Test::RunnerCopy");
    item->setExecuteProc(copyFrontIntoANewWindow, nullptr);
    menubar().menuByName("Extensions")->addItem(item);
    static std::vector<ErrorCode> heard;
    const notify::PDDocDidSave::Proc listen = [](PDDoc, ErrorCode error, void*) { heard.push_back(error); };
    registerNotification<notify::PDDocDidSave>(listen, atomFromString("RunnerTest"), nullptr);
    std::ofstream(folder.file("notes.txt")) << "kept";
    BatchRunOptions refused;
    refused.save = ChangedDocuments::SaveAs;
    // The SaveAs target is an existing text file, so the save is refused. The case table expects
    // both the new document and the input to hear PDDocSave.
    refused.saveTarget = folder.file("notes.txt");
    BatchRunOptions intoFolder;
    intoFolder.save = ChangedDocuments::SaveIntoFolder;
    intoFolder.saveTarget = folder.file("out");
    const struct {
        const char* name;
        BatchRunOptions options;
        FileOutcome outcome;
        std::vector<ErrorCode> heard;
    } cases[] = {
        {"refused", refused, FileOutcome::Failed, {errors::PDDocSave, errors::PDDocSave}},
        {"written", intoFolder, FileOutcome::Done, {0}},
        {"kept", BatchRunOptions(), FileOutcome::Done, {}},
    };
    for (const auto& c : cases) {
        heard.clear();
        const FileResult result = executeMenuItemOnFile("Test::RunnerCopy", pdf(std::string(c.name) + ".pdf"), c.options);
        EXPECT_EQ(result.outcome, c.outcome) << c.name << ": " << result.reason;
        EXPECT_EQ(heard, c.heard) << c.name;
    }
    unregisterNotification<notify::PDDocDidSave>(listen, atomFromString("RunnerTest"), nullptr);
    std::ifstream kept(folder.file("notes.txt"));
    // The refused target still holds its text.
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "kept");
    // The new document was saved under its window title in the output folder, with the input's two
    // pages.
    EXPECT_EQ(testsupport::pdfInfoPages(folder.file("out/Copy.pdf")), 2);
    EXPECT_TRUE(openDocs().empty());
}

} // namespace
