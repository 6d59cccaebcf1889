/*
 * Tests the host's batch command layer using a handler whose callbacks each append a line to
 * gCalls, so a test can check which callbacks ran and in what order. SetUp registers Test_Record
 * with that handler and builds a two-page document. It then clears the log so that registration
 * does not show in it; TearDown closes the document. The work callback keeps its call count in the
 * command's CommandState cab and drives the progress monitor. It ends on the gWorkCallsToDone-th
 * call, which lets tests set how long a run lasts and where a cancel lands.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/batch.h"
#include "host/plugin_registrations.h"
#include "host/view_alerts.h"
#include "host/view_modal.h"
#include "host/view_progress.h"

using namespace host;

namespace {

// Every recording callback appends to this log, and tests compare it whole. Tests clear it again
// after commandNew when the "created" entry would get in the way.
std::vector<std::string> gCalls;
// Number of work calls before work reports CommandDone. With 3, the calls return CommandWorking,
// CommandWorking, CommandDone.
int gWorkCallsToDone = 3;

// Each call returns a fresh record, so a test can change one callback on its own copy and register
// that copy under another name. The callbacks capture nothing, so they reach shared state only
// through the globals above.
AVCommandHandlerRec recordingHandler()
{
    AVCommandHandlerRec handler;
    handler.initialize = [](ASAtom name) {
        gCalls.push_back(std::string("initialize ") + atomToString(name));
        return true;
    };
    handler.registerCommands = [](ASAtom name) {
        gCalls.push_back(std::string("register ") + atomToString(name));
        // Adds a global command only when none exists under the name. The commandNew here fires
        // commandCreated, which is why registration logs "created" after "register".
        if (!findGlobalCommand(name))
            registerGlobalCommand(commandNew(name));
    };
    handler.commandCreated = [](AVCommand) { gCalls.push_back("created"); };
    handler.commandDestroyed = [](AVCommand) { gCalls.push_back("destroyed"); };
    handler.reset = [](AVCommand) {
        gCalls.push_back("reset");
        return CommandReady;
    };
    handler.preflightFile = [](AVCommand, PDDoc) {
        gCalls.push_back("preflight file");
        return CommandReady;
    };
    handler.postflightFile = [](AVCommand, PDDoc) {
        gCalls.push_back("postflight file");
        return CommandReady;
    };
    handler.work = [](AVCommand command) {
        ASCab* state = commandGetCab(command, CommandStateCab, true);
        const int calls = state->getInteger("calls") + 1;
        state->putInteger("calls", calls);
        gCalls.push_back("work " + std::to_string(calls));
        void* data = nullptr;
        ASProgressMonitor monitor = commandProgressMonitor(command, &data);
        // The client data handed out with the monitor must be the command itself.
        EXPECT_EQ(data, command);
        // Only the first call begins the progress operation and sets its length. Each call then
        // advances the value, and that is what requestCancelAfterSteps counts.
        if (calls == 1) {
            monitor->beginOperation(data);
            monitor->setDuration(gWorkCallsToDone, data);
        }
        monitor->setCurrValue(calls, data);
        return calls < gWorkCallsToDone ? CommandWorking : CommandDone;
    };
    handler.cancel = [](AVCommand) {
        gCalls.push_back("cancel");
        return CommandCancelled;
    };
    return handler;
}

class BatchCommandsTest : public ::testing::Test {
protected:
    // Resets every global and host-side switch, so no cancel request, alert or log entry carries
    // over from an earlier test.
    void SetUp() override
    {
        gCalls.clear();
        gWorkCallsToDone = 3;
        clearRecordedAlerts();
        clearCancel();
        requestCancelAfterSteps(0);
        const AVCommandHandlerRec handler = recordingHandler();
        // The handler is a local that dies after SetUp, so registration must keep its own copy of
        // the record.
        ASSERT_TRUE(registerCommandHandler(atomFromString("Test_Record"), &handler));
        doc = createDocument();
        for (int i = 0; i < 2; ++i)
            createPage(doc, AfterLastPage, {0, fixedFromInt(792), fixedFromInt(612), 0});
        // Drops the initialize, register and created entries logged by registration.
        gCalls.clear();
    }
    void TearDown() override
    {
        closeDocument(doc);
        clearCancel();
    }
    PDDoc doc;
};

TEST_F(BatchCommandsTest, AnUnknownNameRaisesTheBatchCommandError)
{
    try {
        commandNew(atomFromString("Test_NoSuchCommand"));
        FAIL() << "no error";
    } catch (const HostError& error) {
        // The error code is checked both by name and by its fixed numeric value, and the message
        // must name the unknown command.
        EXPECT_EQ(error.code(), errors::BatchCommandUnknown);
        EXPECT_EQ(error.code(), 0x40000001);
        EXPECT_NE(std::string(error.what()).find("Test_NoSuchCommand"), std::string::npos);
    }
}

TEST_F(BatchCommandsTest, RegistrationInitialisesThenRegistersTheGlobalCommands)
{
    AVCommandHandlerRec handler = recordingHandler();
    ASSERT_TRUE(registerCommandHandler(atomFromString("Test_Second"), &handler));
    // Registration calls initialize first, then registerCommands, whose commandNew logs "created".
    EXPECT_EQ(gCalls, (std::vector<std::string>{"initialize Test_Second", "register Test_Second", "created"}));
    AVCommand global = findGlobalCommand(atomFromString("Test_Second"));
    ASSERT_NE(global, nullptr);
    // Destroying a global command does not unregister it: the same pointer is still found
    // afterwards.
    commandDestroy(global);
    EXPECT_EQ(findGlobalCommand(atomFromString("Test_Second")), global) << "the host keeps its global commands";

    const std::vector<std::string> names = registeredCommandNames();
    EXPECT_EQ(names, (std::vector<std::string>{"Test_Record", "Test_Second"}));

    // When initialize returns false, the registration is refused and the name stays unknown.
    handler.initialize = [](ASAtom) { return false; };
    EXPECT_FALSE(registerCommandHandler(atomFromString("Test_Refused"), &handler));
    EXPECT_FALSE(isCommandRegistered(atomFromString("Test_Refused")));
}

TEST_F(BatchCommandsTest, WithoutParameterProceduresTheHostKeepsACopyOfTheParameters)
{
    AVCommand command = commandNew(atomFromString("Test_Record"));
    ASCab params;
    params.putInteger("Pages", 3);
    params.putText("Title", ASText::fromUtf8("Ümlaut"));
    commandPutCab(command, CommandParamsDescCab, std::make_unique<ASCab>());
    // Setting parameters drops any parameter description already stored. The parameters are
    // copied, so the later change of Pages to 99 is not seen.
    EXPECT_EQ(commandSetParams(command, params), CommandReady);
    params.putInteger("Pages", 99);
    EXPECT_EQ(commandGetCab(command, CommandParamsDescCab, false), nullptr) << "new parameters drop the description";

    ASCab answered;
    answered.putBoolean("stale", true);
    // The answer replaces the whole content of the target cab, which is why the old "stale" key
    // disappears.
    commandGetParams(command, answered);
    EXPECT_FALSE(answered.isKnown("stale"));
    EXPECT_EQ(answered.getInteger("Pages"), 3);
    EXPECT_EQ(answered.getText("Title")->utf8(), "Ümlaut");

    EXPECT_EQ(commandGetCab(command, "Other", false), nullptr);
    // With create set, the first call makes the cab and later calls return the same pointer.
    // Putting a null cab removes it.
    ASCab* made = commandGetCab(command, "Other", true);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(commandGetCab(command, "Other", true), made);
    commandPutCab(command, "Other", nullptr);
    EXPECT_EQ(commandGetCab(command, "Other", false), nullptr);
    commandDestroy(command);
    EXPECT_EQ(gCalls.back(), "destroyed");
}

TEST_F(BatchCommandsTest, ARunResetsThenWorksUntilDoneAndStartsAfreshOnTheNextDocument)
{
    AVCommand command = commandNew(atomFromString("Test_Record"));
    gCalls.clear();
    // One run calls reset, preflight, work until it reports done, then postflight. The host clears
    // the command's document and ends the progress operation that work left open.
    EXPECT_EQ(commandRunOnDocument(command, doc, nullptr), CommandDone);
    EXPECT_EQ(commandStatus(command), CommandDone);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"reset", "preflight file", "work 1", "work 2", "work 3", "postflight file"}));
    EXPECT_TRUE(commandPDDoc(command).isNull()) << "the document belongs to the run only";
    EXPECT_EQ(modalDepth(), 0) << "the progress operation left running is ended";

    gCalls.clear();
    EXPECT_EQ(commandRunOnDocument(command, doc, nullptr), CommandDone);
    // The log entries of the second run begin again with "work 1", because reset dropped the call
    // count.
    EXPECT_EQ(gCalls[2], "work 1") << "CommandState went with the reset";
    commandDestroy(command);
}

TEST_F(BatchCommandsTest, ACancelRequestedAfterThreeProgressStepsCancelsTheCommand)
{
    // Ten work calls would be needed, so the cancel after three progress steps comes first. Cancel
    // is still followed by postflight, and the monitor ends up stopped with three steps counted.
    gWorkCallsToDone = 10;
    AVCommand command = commandNew(atomFromString("Test_Record"));
    gCalls.clear();
    requestCancelAfterSteps(3);
    EXPECT_EQ(commandRunOnDocument(command, doc, nullptr), CommandCancelled);
    EXPECT_EQ(commandStatus(command), CommandCancelled);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"reset", "preflight file", "work 1", "work 2", "work 3", "cancel",
                                                "postflight file"}));
    EXPECT_EQ(progressState().steps, 3);
    EXPECT_FALSE(progressState().running);
    EXPECT_EQ(modalDepth(), 0);
    commandDestroy(command);
}

TEST_F(BatchCommandsTest, FailuresEndInErrorWithTheirReason)
{
    AVCommandHandlerRec handler = recordingHandler();
    // A thrown PluginError ends the run in CommandInError and records an alert with the error
    // icon.
    handler.work = [](AVCommand) -> AVCommandStatus { throw PluginError(-108, "no memory left"); };
    ASSERT_TRUE(registerCommandHandler(atomFromString("Test_Throws"), &handler));
    AVCommand throwing = commandNew(atomFromString("Test_Throws"));
    EXPECT_EQ(commandRunOnDocument(throwing, doc, nullptr), CommandInError);
    // Memory run out is said in a sentence, not as the error's own words.
    EXPECT_NE(commandLastError(throwing).find("no more memory"), std::string::npos) << commandLastError(throwing);
    ASSERT_FALSE(recordedAlerts().empty());
    EXPECT_EQ(recordedAlerts().back().request.icon, AlertIconError);

    handler.work = [](AVCommand command) {
        void* data = nullptr;
        // Reporting an error code with no text makes the last error that code's standard message.
        commandReportProc(command, &data)(CommandReportError, errors::PDDocDamaged, nullptr, nullptr, nullptr, data);
        return CommandInError;
    };
    ASSERT_TRUE(registerCommandHandler(atomFromString("Test_Reports"), &handler));
    AVCommand reporting = commandNew(atomFromString("Test_Reports"));
    EXPECT_EQ(commandRunOnDocument(reporting, doc, nullptr), CommandInError);
    EXPECT_EQ(commandLastError(reporting), errorMessage(errors::PDDocDamaged));

    // A status outside the known values is taken as an error, not as done.
    handler.work = [](AVCommand) { return static_cast<AVCommandStatus>(42); };
    ASSERT_TRUE(registerCommandHandler(atomFromString("Test_Nonsense"), &handler));
    AVCommand nonsense = commandNew(atomFromString("Test_Nonsense"));
    EXPECT_EQ(commandRunOnDocument(nonsense, doc, nullptr), CommandInError) << "an unknown status is no success";

    // commandExecute needs a front document; with none open it fails with the message checked
    // below.
    EXPECT_EQ(commandExecute(nonsense), CommandInError) << "no front document";
    EXPECT_EQ(commandLastError(nonsense), "no document is open");
    for (AVCommand command : {throwing, reporting, nonsense})
        commandDestroy(command);
}

TEST_F(BatchCommandsTest, TheHostCopiesTheRecordAndCallsNothingOnceThePluginsHaveUnloaded)
{
    // The record lives in host-allocated memory. After registration it is overwritten with filler
    // bytes and freed, so the run can only succeed if the host copied it.
    auto* record = static_cast<AVCommandHandlerRec*>(hostCalloc(1, sizeof(AVCommandHandlerRec)));
    *record = recordingHandler();
    ASSERT_TRUE(registerCommandHandler(atomFromString("Test_Freed"), record));
    std::memset(record, 0xAB, sizeof *record);
    hostFree(record);
    AVCommand command = commandNew(atomFromString("Test_Freed"));
    EXPECT_EQ(commandRunOnDocument(command, doc, nullptr), CommandDone);

    // After plug-in registrations are forgotten, the name stays registered. A run then fails with
    // the message below, and creating or destroying commands calls no callback, which the empty
    // log confirms.
    forgetPluginRegistrations();
    gCalls.clear();
    EXPECT_TRUE(isCommandRegistered(atomFromString("Test_Freed"))) << "the command stays known";
    EXPECT_EQ(commandRunOnDocument(command, doc, nullptr), CommandInError);
    EXPECT_EQ(commandLastError(command), "the plug-in of this command has unloaded");
    AVCommand late = commandNew(atomFromString("Test_Freed"));
    commandDestroy(late);
    commandDestroy(command);
    EXPECT_TRUE(gCalls.empty());
}

} // namespace
