// A plug-in for the tests of the viewer model and the batch runner: a menu
// item that asks with an alert, a toolbar, and a batch command "Test_Stamp"
// that works one page per call, reporting progress, and stamps the
// document's information when it gets through (waiting "DelayMs" per
// page, so that a test can interrupt it).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <thread>

#include "host/batch.h"
#include "host/loader.h"
#include "host/menus.h"
#include "host/view_alerts.h"
#include "host/view_documents.h"
#include "host/view_modal.h"
#include "host/view_toolbars.h"

using namespace host;

namespace {

const char* const kCommand = "Test_Stamp";
int gLastAnswer = 0;
AVCommandHandlerRec* gHandler = nullptr;

// ---- Menu items -------------------------------------------------------------

bool haveFrontDoc(void*) { return activeDoc() != nullptr; }
bool answeredSecond(void*) { return gLastAnswer == 2; }

void ask(void*)
{
    gLastAnswer = alert({activeDoc(), "Probe", "Which links?", AlertIconNone, false, {"All", "Cancel", "Dead"}});
    setInfoText(activeDoc()->pdDoc(), "Answer", std::to_string(gLastAnswer));
}

void fail(void*) { throw PluginError(8000, "the probe failed on purpose"); }

void runStamp(void*)
{
    AVCommand command = commandNew(atomFromString(kCommand));
    ASCab params;
    params.putString("Text", "from the menu");
    commandSetParams(command, params);
    commandExecute(command);
    commandDestroy(command);
}

void addItem(AVMenu* menu, const char* title, const char* name, AVExecuteProc execute, AVComputeEnabledProc enabled,
             AVComputeMarkedProc marked)
{
    AVMenuItem* item = menuItemNew(title, name);
    item->setExecuteProc(execute, nullptr);
    item->setComputeEnabledProc(enabled, nullptr);
    item->setComputeMarkedProc(marked, nullptr);
    menu->addItem(item, 9999);
}

void addButton(AVToolBar* bar, const char* name, const char* label, AVExecuteProc execute)
{
    AVToolButton* button = toolButtonNew(atomFromString(name), nullptr, true, false);
    button->setExecuteProc(execute, nullptr);
    button->setHelpText(label);
    button->setLabel(ASText::fromUtf8(label), 700);
    bar->addButton(button, true, nullptr);
}

// ---- The batch command --------------------------------------------------------

void created(AVCommand command)
{
    ASCab defaults;
    defaults.putString("Text", "stamped");
    commandSetParams(command, defaults);
}

AVCommandStatus setParams(AVCommand command, ASCab* params)
{
    commandPutCab(command, CommandParamsCab, params->duplicate());
    return CommandReady;
}

void getProps(AVCommand, ASCab* props)
{
    const bool all = props->count() == 0;
    if (all || props->isKnown("Title"))
        props->putText("Title", ASText::fromUtf8("Stamp"));
    if (all || props->isKnown("CanBatch"))
        props->putBoolean("CanBatch", true);
}

AVCommandStatus showDialog(AVCommand)
{
    return alertConfirmWithTitle("Stamp", "Stamp the documents?") ? CommandReady : CommandCancelled;
}

void endRun(AVCommand command)
{
    void* data = nullptr;
    ASProgressMonitor monitor = commandProgressMonitor(command, &data);
    const ASCab* state = commandGetCab(command, CommandStateCab, false);
    if (state && state->getBoolean("modal")) {
        monitor->endOperation(data);
        endModal();
    }
    commandPutCab(command, CommandStateCab, nullptr);
}

// Throws as an allocation that fails does; out of line, so that it leaves
// the destructor below where nothing may leave one.
[[gnu::noinline]] void runOut()
{
    throw std::bad_alloc();
}

// Memory that runs out as the object is destroyed (a page released): the
// program ends in std::terminate.
struct RunsOutWhenDestroyed {
    ~RunsOutWhenDestroyed() { runOut(); }
};

// The files the command has begun work on in this run.
int gFilesBegun = 0;

AVCommandStatus work(AVCommand command)
{
    const ASCab* params = commandGetCab(command, CommandParamsCab, false);
    const PDDoc doc = commandPDDoc(command);
    if (params && params->getBoolean("Throw"))
        throw PluginError(-108, "out of memory on purpose");
    // "RunOutInADestructor" N: on the Nth file of the run, memory runs out
    // inside a destructor.
    if (params && commandStatus(command) == CommandReady && ++gFilesBegun == params->getInteger("RunOutInADestructor")) {
        const RunsOutWhenDestroyed holder;
    }
    if (params && params->getBoolean("Fail")) {
        void* data = nullptr;
        AVCommandReportProc report = commandReportProc(command, &data);
        report(CommandReportError, errors::PDBadObject, nullptr, nullptr, nullptr, data);
        return CommandInError;
    }
    void* data = nullptr;
    ASProgressMonitor monitor = commandProgressMonitor(command, &data);
    ASCab* state = commandGetCab(command, CommandStateCab, true);
    const int pages = pageCount(doc);
    int page = state->getInteger("page");
    if (page == 0) {
        beginModal(windowNew(WindowLayerModal, WindowFlagModal, nullptr, atomFromString("Test::ViewerProbe")));
        state->putBoolean("modal", true);
        monitor->beginOperation(data);
        monitor->setDuration(pages, data);
        // Tells a waiting test that the work has begun.
        if (params && params->isKnown("StartedMarker"))
            std::fclose(std::fopen(params->getString("StartedMarker", ""), "w"));
    }
    if (params && params->getInteger("DelayMs") > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(params->getInteger("DelayMs")));
    monitor->setCurrValue(++page, data);
    state->putInteger("page", page);
    if (page < pages)
        return CommandWorking;
    setInfoText(doc, "Stamp", params ? params->getString("Text", "") : "");
    endRun(command);
    return CommandDone;
}

AVCommandStatus cancel(AVCommand command)
{
    endRun(command);
    return CommandCancelled;
}

AVCommandStatus reset(AVCommand command)
{
    endRun(command);
    return CommandReady;
}

// ---- Plug-in life -----------------------------------------------------------

bool init()
{
    // Loaded again in the same process, the probe finds what it made.
    if (!menubar().menuItemByName("Test::AskItem")) {
        AVMenu* extensions = menubar().menuByName("Extensions");
        addItem(extensions, "Ask", "Test::AskItem", ask, haveFrontDoc, answeredSecond);
        addItem(extensions, "Fail", "Test::FailItem", fail, nullptr, nullptr);
        addItem(extensions, "Stamp", "Test::StampItem", runStamp, haveFrontDoc, nullptr);
    }
    if (!toolBarByName("Test::ProbeToolbar")) {
        AVToolBar* bar = toolBarNew("Test::ProbeToolbar", "Probe Toolbar");
        addButton(bar, "Test:Ask", "Ask", ask);
        addButton(bar, "Test:Stamp", "Stamp \"now\"", runStamp);
    }
    gLastAnswer = 0;

    // The record comes from the host's allocator and goes back at unload,
    // while the command stays registered.
    gHandler = static_cast<AVCommandHandlerRec*>(hostCalloc(1, sizeof(AVCommandHandlerRec)));
    gHandler->size = sizeof(AVCommandHandlerRec);
    gHandler->commandCreated = created;
    gHandler->setParams = setParams;
    gHandler->getProps = getProps;
    gHandler->showDialog = showDialog;
    gHandler->work = work;
    gHandler->cancel = cancel;
    gHandler->reset = reset;
    return registerCommandHandler(atomFromString(kCommand), gHandler);
}

bool unload()
{
    std::memset(gHandler, 0xAB, sizeof(AVCommandHandlerRec));
    hostFree(gHandler);
    gHandler = nullptr;
    return true;
}

bool setup(uint32_t version, HandshakeRecord* record)
{
    if (version != HandshakeVersion)
        return false;
    record->extensionName = atomFromString("Test::ViewerProbe");
    record->init = &init;
    record->unload = &unload;
    return true;
}

} // namespace

extern "C" __attribute__((visibility("default"))) bool AcroPluginMain(uint32_t offer, uint32_t* version, SetupProc* proc, void*)
{
    *version = offer < HandshakeVersion ? offer : HandshakeVersion;
    *proc = &setup;
    return true;
}
