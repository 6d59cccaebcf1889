// The batch command base: every call the host makes reaches the handler
// registered under the command's name, the defaults answer as a command
// without those procedures would, and a forgotten handler is reached no
// more.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Libraries/Corvale/Acrobat/BatchCommandHandler.h"
#include "PdfFixtures.h"
#include "TestPaths.h"
#include "host/batch.h"
#include "host/pd.h"

namespace {

host::ASAtom Atom(const char* name) { return host::atomFromString(name); }

// Records each member the host reaches, as "<command name> <member>".
class Recording : public batchcommand::Handler {
public:
    Recording(std::vector<std::string> names, std::vector<std::string>& calls)
        : mNames(std::move(names)), mCalls(calls)
    {
    }
    std::vector<std::string> Names() const override { return mNames; }
    // Every name but the last is listed; for a single-name handler, that one name is unlisted.
    bool Listed(std::string_view name) const override { return name != mNames.back(); }
    void Created(host::AVCommand command) override { Note(command, "Created"); }
    host::AVCommandStatus SetParams(host::AVCommand command, host::ASCab* params) override
    {
        Note(command, "SetParams");
        // After recording, the call goes on to the base default, so the recorded run still gets
        // the base answer.
        return Handler::SetParams(command, params);
    }
    void GetParams(host::AVCommand command, host::ASCab* params) override
    {
        Note(command, "GetParams");
        Handler::GetParams(command, params);
    }
    bool Props(host::AVCommand command, batchcommand::Properties& properties) override
    {
        Note(command, "Props");
        // The properties case reads this back under the host key "GroupTitle".
        properties.groupTitle = "Probes";
        return true;
    }
    host::AVCommandStatus ShowDialog(host::AVCommand command) override { return Note(command, "ShowDialog"); }
    host::AVCommandStatus Work(host::AVCommand command) override
    {
        Note(command, "Work");
        // Answering CommandDone is what lets the run-on-document case expect CommandDone.
        return host::CommandDone;
    }
    host::AVCommandStatus Cancel(host::AVCommand command) override { return Note(command, "Cancel"); }
    host::AVCommandStatus Reset(host::AVCommand command) override { return Note(command, "Reset"); }
    host::AVCommandStatus PreflightSequence(host::AVCommand command) override
    {
        return Note(command, "PreflightSequence");
    }
    host::AVCommandStatus PreflightFile(host::AVCommand command, const host::PDDoc&) override
    {
        return Note(command, "PreflightFile");
    }
    host::AVCommandStatus PostflightSequence(host::AVCommand command) override
    {
        return Note(command, "PostflightSequence");
    }

private:
    // Prefixes the member with the command's own name, which tells apart the handler's different
    // names. Every member shares this path and answers CommandReady. mCalls refers to a vector the
    // test owns, so that vector must outlive the handler.
    host::AVCommandStatus Note(host::AVCommand command, const char* member)
    {
        mCalls.push_back(std::string(host::atomToString(host::commandName(command))) + " " + member);
        return host::CommandReady;
    }
    std::vector<std::string> mNames;
    std::vector<std::string>& mCalls;
};

// Only what every command must do.
class WorkOnly : public batchcommand::Handler {
public:
    // Overrides only the name and the work; every other member falls to the base defaults checked
    // in DefaultsKeepTheParametersAndAnswerNoProperties.
    std::vector<std::string> Names() const override { return {"BaseWorkOnlyCmd"}; }
    host::AVCommandStatus Work(host::AVCommand) override { return host::CommandDone; }
};

TEST(BatchCommandHandler, RegistersEveryNameAndListsOnlyTheListedOnes)
{
    std::vector<std::string> calls;
    Recording handler({"BaseListedCmd", "BaseUnlistedCmd"}, calls);
    batchcommand::Register(handler);
    EXPECT_TRUE(host::isCommandRegistered(Atom("BaseListedCmd")));
    EXPECT_TRUE(host::isCommandRegistered(Atom("BaseUnlistedCmd")));
    host::AVCommand global = host::findGlobalCommand(Atom("BaseListedCmd"));
    ASSERT_NE(global, nullptr);
    // An unlisted name is still registered, but it gets no global command.
    EXPECT_EQ(host::findGlobalCommand(Atom("BaseUnlistedCmd")), nullptr);
    // Registering again keeps the one global command.
    batchcommand::Register(handler);
    EXPECT_EQ(host::findGlobalCommand(Atom("BaseListedCmd")), global);
    // Forgetting at the end keeps these names from reaching a handler that is about to be
    // destroyed.
    batchcommand::Forget(handler);
}

TEST(BatchCommandHandler, EachCallReachesTheMemberOfTheHandlerOfItsName)
{
    std::vector<std::string> firstCalls;
    std::vector<std::string> secondCalls;
    Recording first({"BaseFirstCmd", "BaseFirstOtherCmd"}, firstCalls);
    Recording second({"BaseSecondCmd"}, secondCalls);
    batchcommand::Register(first);
    batchcommand::Register(second);

    testsupport::ScratchFolder folder;
    testsupport::PdfBuilder().pages(1).write(folder.file("one.pdf"));
    const host::PDDoc doc = host::openDocument(host::ASPathName(folder.file("one.pdf")));

    struct Case {
        const char* what;
        std::function<void(host::AVCommand)> call;
        std::vector<std::string> members;
    };
    // Each case names a host call and the members it must reach, in order. Running on a document
    // has to reach Reset, PreflightFile and Work, one after another.
    const std::vector<Case> cases = {
        {"set parameters", [](host::AVCommand c) { host::commandSetParams(c, host::ASCab()); }, {"SetParams"}},
        {"get parameters",
         [](host::AVCommand c) {
             host::ASCab params;
             host::commandGetParams(c, params);
         },
         {"GetParams"}},
        {"properties",
         [](host::AVCommand c) {
             host::ASCab props;
             host::commandGetProps(c, props);
             EXPECT_EQ(props.getText("GroupTitle")->utf8(), "Probes");
         },
         {"Props"}},
        {"dialog", [](host::AVCommand c) { host::commandShowDialog(c); }, {"ShowDialog"}},
        {"cancel", [](host::AVCommand c) { host::commandCancel(c); }, {"Cancel"}},
        {"sequence start", [](host::AVCommand c) { host::commandPreflightSequence(c); }, {"PreflightSequence"}},
        {"sequence end", [](host::AVCommand c) { host::commandPostflightSequence(c); }, {"PostflightSequence"}},
        {"run on a document",
         [&](host::AVCommand c) { EXPECT_EQ(host::commandRunOnDocument(c, doc, nullptr), host::CommandDone); },
         {"Reset", "PreflightFile", "Work"}},
    };
    // Each of these names is the last in its handler's list, so both are unlisted.
    // BaseFirstOtherCmd shows that a second name reaches the same handler as the first.
    for (const char* name : {"BaseFirstOtherCmd", "BaseSecondCmd"}) {
        std::vector<std::string>& calls = std::string(name) == "BaseSecondCmd" ? secondCalls : firstCalls;
        // The listed BaseFirstCmd already logged its Created when it was registered.
        calls.clear(); // registering made the global commands of the listed names
        host::AVCommand command = host::commandNew(Atom(name));
        // Making a command reaches Created exactly once, before any case runs.
        EXPECT_EQ(calls, std::vector<std::string>{std::string(name) + " Created"});
        for (const Case& c : cases) {
            calls.clear();
            c.call(command);
            std::vector<std::string> expected;
            for (const std::string& member : c.members)
                expected.push_back(std::string(name) + " " + member);
            EXPECT_EQ(calls, expected) << name << ": " << c.what;
        }
        // The command is destroyed before the handlers are forgotten, so nothing is left to reach
        // them.
        host::commandDestroy(command);
    }
    host::closeDocument(doc);
    batchcommand::Forget(first);
    batchcommand::Forget(second);
}

TEST(BatchCommandHandler, DefaultsKeepTheParametersAndAnswerNoProperties)
{
    WorkOnly handler;
    batchcommand::Register(handler);
    host::AVCommand command = host::commandNew(Atom("BaseWorkOnlyCmd"));

    host::ASCab params;
    params.putInteger("Pages", 3);
    // The base SetParams keeps the parameters and answers CommandReady.
    EXPECT_EQ(host::commandSetParams(command, params), host::CommandReady);
    host::commandPutCab(command, host::CommandParamsDescCab, std::make_unique<host::ASCab>());
    params.putInteger("Pages", 4);
    host::commandSetParams(command, params);
    // Setting parameters a second time removes the description cab put in before.
    EXPECT_EQ(host::commandGetCab(command, host::CommandParamsDescCab, false), nullptr)
        << "new parameters drop the description of the old ones";
    host::ASCab back;
    back.putBoolean("Stale", true);
    host::commandGetParams(command, back);
    // GetParams replaces the cab's contents, so "Stale" is gone and only Pages 4 remains.
    EXPECT_EQ(back, params);

    host::ASCab props;
    host::commandGetProps(command, props);
    EXPECT_EQ(props.count(), 0);
    EXPECT_EQ(host::commandShowDialog(command), host::CommandReady);

    // Passing true creates the state cab; the cancel must then remove it and answer
    // CommandCancelled.
    host::commandGetCab(command, host::CommandStateCab, true)->putInteger("Page", 2);
    EXPECT_EQ(host::commandCancel(command), host::CommandCancelled);
    EXPECT_EQ(host::commandGetCab(command, host::CommandStateCab, false), nullptr) << "a cancel ends the run";
    EXPECT_EQ(host::commandPreflightSequence(command), host::CommandReady);
    EXPECT_EQ(host::commandPostflightSequence(command), host::CommandReady);
    host::commandDestroy(command);
    batchcommand::Forget(handler);
}

TEST(BatchCommandHandler, AForgottenHandlerIsReachedNoMore)
{
    std::vector<std::string> calls;
    Recording handler({"BaseForgottenCmd", "BaseForgottenUnlistedCmd"}, calls);
    batchcommand::Register(handler);
    host::AVCommand command = host::commandNew(Atom("BaseForgottenCmd"));
    // Forgotten after the command exists, so the command outlives its handler.
    batchcommand::Forget(handler);
    calls.clear();
    // With no handler, the work answers CommandInError, the properties stay empty, and nothing is
    // recorded.
    EXPECT_EQ(host::commandWork(command), host::CommandInError);
    host::ASCab props;
    host::commandGetProps(command, props);
    EXPECT_EQ(props.count(), 0);
    EXPECT_TRUE(calls.empty());
    host::commandDestroy(command);
}

} // namespace
