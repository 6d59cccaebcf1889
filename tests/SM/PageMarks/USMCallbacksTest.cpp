// The split-and-merge menu procedures: which items are enabled for which
// front document, the mark-permission test, the log lines, and the Split
// item's run of the split command.
#include <gtest/gtest.h>

#include <QString>
#include <vector>

#include "LogCapture.h"
#include "PdfFixtures.h"
#include "SM/Engine/PageMarks/PageMarkFormat.h"
#include "SM/Ui/USMCallbacks.h"
#include "TestPaths.h"
#include "host/batch.h"
#include "host/view_alerts.h"
#include "host/view_documents.h"

namespace {

using Enable = bool (*)(void*);

// A menu label with its enable procedure.
struct Item {
    const char* name;
    Enable enabled;
};

// EnabledItems reports labels in this order, so the expected lists in the tests must follow it.
const std::vector<Item> kItems = {
    {"Split", &USMCallbacks::ASM_SplitFileIsEnabled},
    {"Merge", &USMCallbacks::ASM_MergeFilesIsEnabled},
    {"Add/Edit Page Mark", &USMCallbacks::ASM_MarkPageIsEnabled},
    {"Import Page Marks", &USMCallbacks::ASM_ImportMarkPageIsEnabled},
    {"Export Page Mark", &USMCallbacks::ASM_ExportMarkPageIsEnabled},
    {"Remove Page Marks", &USMCallbacks::ASM_RemoveMarksIsEnabled},
    {"View Page Marks", &USMCallbacks::ASM_ReportOnMarksIsEnabled},
};

// Calls each enable procedure with null client data and keeps the labels of those that return
// true.
std::vector<std::string> EnabledItems()
{
    std::vector<std::string> names;
    for (const Item& item : kItems)
        if (item.enabled(nullptr))
            names.push_back(item.name);
    return names;
}

// Alerts are cleared before each test and log lines captured for it, so every check sees only what
// that test caused.
class SplitMergeMenu : public ::testing::Test {
protected:
    void SetUp() override
    {
        host::clearRecordedAlerts();
    }
    void TearDown() override { host::closeAllDocs(); }
    host::AVDoc* OpenFront(const std::string& name)
    {
        host::AVDoc* doc = host::openDocFromFile(host::ASPathName(folder.file(name)));
        EXPECT_NE(doc, nullptr) << name;
        return doc;
    }
    // A document that allows changing notes but not copying content.
    void WriteNotesOnlyPdf(const std::string& name)
    {
        testsupport::PdfBuilder().pages(2).write(folder.file("plain.pdf"));
        std::string out;
        ASSERT_EQ(testsupport::runCommand("qpdf '" + folder.file("plain.pdf") + "' --encrypt '' owner 256 --extract=n -- '" +
                                              folder.file(name) + "'",
                                          out),
                  0)
            << out;
    }
    bool Logged(const char* category, const char* text) const { return log.Logged(category, text); }
    testsupport::ScratchFolder folder;
    LogCapture log;
};

} // namespace

// Each document opened becomes the front one. With no document only Merge is enabled; both the
// normal and the copy-only file enable all seven items, while the notes-only file, which denies
// copying, leaves only Merge, Export and View.
TEST_F(SplitMergeMenu, ItemsFollowTheFrontDocumentAndItsPermissions)
{
    EXPECT_EQ(EnabledItems(), std::vector<std::string>{"Merge"}) << "no document";

    testsupport::PdfBuilder().pages(2).write(folder.file("normal.pdf"));
    testsupport::PdfBuilder().pages(2).encryptWithoutModify("", "owner").write(folder.file("copy-only.pdf"));
    WriteNotesOnlyPdf("notes-only.pdf");

    const std::vector<std::string> all = {"Split", "Merge", "Add/Edit Page Mark", "Import Page Marks",
                                          "Export Page Mark", "Remove Page Marks", "View Page Marks"};
    OpenFront("normal.pdf");
    EXPECT_EQ(EnabledItems(), all);
    // Copying allowed, changing notes not: enabled, but refused when chosen.
    OpenFront("copy-only.pdf");
    EXPECT_EQ(EnabledItems(), all);
    host::AVDoc* notesOnly = OpenFront("notes-only.pdf");
    // Confirms that qpdf made the permissions wanted: Copy off and EditNotes on.
    ASSERT_EQ(host::documentPermissions(notesOnly->pdDoc()) & (host::permissions::Copy | host::permissions::EditNotes),
              host::permissions::EditNotes);
    EXPECT_EQ(EnabledItems(), (std::vector<std::string>{"Merge", "Export Page Mark", "View Page Marks"}));
}

// The file allows copying but not changing notes: each of the three commands shows one alert with
// the no-permission message, import and remove still log their start, no success is logged and the
// document's change count does not move.
TEST_F(SplitMergeMenu, MarkingADocumentThatForbidsNotesShowsTheNoteAndStillLogsTheStart)
{
    testsupport::PdfBuilder().pages(2).encryptWithoutModify("", "owner").write(folder.file("copy-only.pdf"));
    host::AVDoc* front = OpenFront("copy-only.pdf");
    const uint64_t before = host::documentChangeCount(front->pdDoc());

    USMCallbacks::ASM_MarkPageCommand(nullptr);
    USMCallbacks::ASM_ImportMarkPageCommand(nullptr);
    USMCallbacks::ASM_RemoveMarksCommand(nullptr);

    const auto& alerts = host::recordedAlerts();
    ASSERT_EQ(alerts.size(), 3u);
    for (const host::AlertRecord& alert : alerts)
        EXPECT_EQ(alert.request.message, pagemark::kNoPermissionMessage);
    EXPECT_TRUE(Logged("CAImportMark", "Started"));
    EXPECT_TRUE(Logged("CARemoveMark", "Started"));
    EXPECT_FALSE(Logged("CAImportMark", "Operation succesful"));
    EXPECT_EQ(host::documentChangeCount(front->pdDoc()), before);
}

// No document is open: none of the four commands shows an alert, yet export and remove log their
// start.
TEST_F(SplitMergeMenu, WithoutAFrontDocumentTheCommandsDoNothingButTheStartIsLogged)
{
    USMCallbacks::ASM_ExportMarkPageCommand(nullptr);
    USMCallbacks::ASM_RemoveMarksCommand(nullptr);
    USMCallbacks::ASM_ReportOnMarksCommand(nullptr);
    USMCallbacks::ASM_MarkPageCommand(nullptr);
    EXPECT_TRUE(host::recordedAlerts().empty());
    EXPECT_TRUE(Logged("CAExportMark", "Started"));
    EXPECT_TRUE(Logged("CARemoveMark", "Started"));
}

namespace {

// A stand-in for the split command: what the Split item does with it.
std::vector<std::string> sgSplitCalls;

// setParams records the SplitOperation value it gets (-1 when absent) and stores a copy on the
// command; getParams hands back that copy, or SplitOperation 3 when none is stored yet, which is
// how the expected "params 3" arises.
host::AVCommandHandlerRec ProbeSplitHandler()
{
    host::AVCommandHandlerRec handler;
    handler.commandCreated = [](host::AVCommand) { sgSplitCalls.push_back("created"); };
    handler.commandDestroyed = [](host::AVCommand) { sgSplitCalls.push_back("destroyed"); };
    handler.setParams = [](host::AVCommand command, host::ASCab* params) {
        sgSplitCalls.push_back("params " + std::to_string(params->getInteger("SplitOperation", -1)));
        host::commandPutCab(command, host::CommandParamsCab, params->duplicate());
        return host::CommandReady;
    };
    handler.getParams = [](host::AVCommand command, host::ASCab* params) {
        if (const host::ASCab* stored = host::commandGetCab(command, host::CommandParamsCab, false))
            params->copyFrom(*stored);
        else
            params->putInteger("SplitOperation", 3);
    };
    handler.showDialog = [](host::AVCommand) {
        sgSplitCalls.push_back("dialog");
        return host::CommandReady;
    };
    // Records the page count of the command's document, 3 for the file opened in the test below.
    handler.work = [](host::AVCommand command) {
        sgSplitCalls.push_back("work on " + std::to_string(host::pageCount(host::commandPDDoc(command))) + " pages");
        return host::CommandDone;
    };
    return handler;
}

} // namespace

TEST_F(SplitMergeMenu, SplitRunsTheSplitCommandOnItsOwnParametersAndDestroysIt)
{
    const host::AVCommandHandlerRec handler = ProbeSplitHandler();
    ASSERT_TRUE(host::registerCommandHandler(host::atomFromString("QMPX_Split"), &handler));
    testsupport::PdfBuilder().pages(3).write(folder.file("doc.pdf"));
    OpenFront("doc.pdf");
    // Cleared after registering and opening, so only the Split item's calls are compared.
    sgSplitCalls.clear();
    USMCallbacks::ASM_SplitFileCommand(nullptr);
    // The expected order: the command is created, given SplitOperation 3, shows its dialog, works
    // on the three-page front document and is destroyed.
    EXPECT_EQ(sgSplitCalls,
              (std::vector<std::string>{"created", "params 3", "dialog", "work on 3 pages", "destroyed"}));
}
