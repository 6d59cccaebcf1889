// orvindale-batch: the headless runner. Loads the plug-ins and runs what the
// command line asks.
#include <QApplication>
#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>
#include <cstdlib>
#include <exception>
#include <new>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "actions.h"
#include "console.h"
#include "font_configuration.h"
#include "host/core.h"
#include "host/file_permissions.h"
#include "host/loader.h"
#include "host/stop_signals.h"
#include "host/view_documents.h"
#include "host/window_platform.h"
#include "options.h"

using namespace batchcli;

namespace {

// What a run that may show dialogs says when there is no display to show
// them on.
constexpr const char* kDialogNeedsDisplay = "--dialog needs a display";

// The words for memory that runs out, made before anything runs: where it
// runs out inside a library that lets no exception through, the run ends
// in them, not in the exception's name, with nothing more to allocate.
const std::string& ranOutReason()
{
    static const std::string reason = host::exceptionMessage(std::bad_alloc());
    return reason;
}

const std::string& ranOutWords()
{
    static const std::string words = "orvindale-batch: " + ranOutReason() + "\n";
    return words;
}

// Why a run ended in the terminate handler, by the number its inputs'
// prepared lines have (prepareLastLines).
constexpr size_t kLastLinesMemory = 0;
constexpr size_t kLastLinesUncaught = 1;
constexpr size_t kLastLinesNoPlatform = 2;
constexpr const char* kUncaught = "the run ended on an error nothing could catch";
constexpr const char* kNoPlatform = "the platform plug-in \"offscreen\" could not start";

// The words for an end nothing could catch, made before anything runs.
const std::string& uncaughtWords()
{
    static const std::string words = std::string("orvindale-batch: ") + kUncaught + "\n";
    return words;
}

// The end of a run that something threw out of where nothing may be thrown
// (a destructor, a library's callback): the words, and each input that has
// no result line yet failed in its line, without allocating.

[[noreturn]] void endInWords()
{
    bool memory = false;
    if (const std::exception_ptr thrown = std::current_exception()) {
        try {
            std::rethrow_exception(thrown);
        } catch (const std::exception& error) {
            memory = host::isOutOfMemory(error);
        } catch (...) {
        }
    }
    std::fflush(stdout);
    std::fputs(memory ? ranOutWords().c_str() : uncaughtWords().c_str(), stderr);
    std::fflush(stderr);
    printLastLines(memory ? kLastLinesMemory : kLastLinesUncaught);
    std::_Exit(kExitFailure);
}

} // namespace

int main(int argc, char** argv)
{
    ranOutWords();
    uncaughtWords();
    host::noteFailedAllocations();
    const unsigned runOutsAtStart = host::memoryRunOuts();
    std::set_terminate(endInWords);
    Options options;
    std::string problem;
    if (!parseOptions(argc, argv, options, problem)) {
        std::fprintf(stderr, "orvindale-batch: %s\n%s", problem.c_str(), kUsage.c_str());
        return kExitUsage;
    }
    if (options.action == Action::Help) {
        std::fputs(kUsage.c_str(), stdout);
        return kExitOk;
    }
    if (options.action == Action::Version) {
        std::printf("orvindale-batch %s\n", ORVINDALE_VERSION);
        return kExitOk;
    }
    {
        std::vector<std::string> reasons(3);
        reasons[kLastLinesMemory] = ranOutReason();
        reasons[kLastLinesUncaught] = kUncaught;
        reasons[kLastLinesNoPlatform] = kNoPlatform;
        prepareLastLines(options, reasons);
    }

    // Ctrl+C and stop signals from the first moment: one during start-up
    // cancels the run as soon as it begins, instead of killing the process
    // half-way.
    host::cancelOnStopSignals();
    host::failWritesPastFileSizeLimit();

    // Without a desktop session there is no runtime folder; Qt would make the
    // usual private one itself, with a warning on every run.
    if (!std::getenv("XDG_RUNTIME_DIR")) {
        const std::string runtime = "/tmp/runtime-" + std::to_string(getuid());
        if (mkdir(runtime.c_str(), 0700) == 0 || errno == EEXIST)
            setenv("XDG_RUNTIME_DIR", runtime.c_str(), 0);
    }
    // A run that makes no widgets has a core application: no platform
    // plug-in, style or screen to set up. One that does has the widgets'
    // application: headless (its widgets made but never shown) whatever
    // platform the environment names, unless commands may show their
    // dialogs; then on the first platform named that can start.
    const bool widgets = runMakesWidgets(options);
    if (widgets && !options.dialog)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    host::WindowPlatform platform;
    if (options.dialog) {
        std::string why = host::missingDisplay();
        if (why.empty()) {
            platform = host::startablePlatform();
            why = platform.problem;
        }
        if (!why.empty()) {
            std::fprintf(stderr, "orvindale-batch: %s (%s)\n", kDialogNeedsDisplay, why.c_str());
            return kExitUsage;
        }
        // Qt starts the very platform found to start.
        setenv("QT_QPA_PLATFORM", platform.platform.c_str(), 1);
    }
    int qtArgc = 1;
    // What was not found out beforehand (a platform that is not asked about
    // its display, a library it lacks) is said as well, without an abort.
    // A platform that could not start for want of memory says so, and fails
    // every input in its line, as memory that runs out later would; one
    // that could not start headless fails them too.
    std::optional<host::PlatformFailureExit> platformFailureExit;
    const std::string memoryWords = "orvindale-batch: " + ranOutReason();
    if (options.dialog)
        platformFailureExit.emplace(std::string("orvindale-batch: ") + kDialogNeedsDisplay
                                        + " (its platform plug-in could not start)",
                                    kExitUsage, memoryWords, [](bool memory) {
                                        if (memory)
                                            printLastLines(kLastLinesMemory);
                                    });
    else if (widgets)
        platformFailureExit.emplace(std::string("orvindale-batch: ") + kNoPlatform, kExitFailure, memoryWords,
                                    [](bool memory) { printLastLines(memory ? kLastLinesMemory : kLastLinesNoPlatform); });
    const std::unique_ptr<QCoreApplication> application =
        widgets ? std::make_unique<QApplication>(qtArgc, argv) : std::make_unique<QCoreApplication>(qtArgc, argv);
    platformFailureExit.reset();
    // The application has its own connection to the display now.
    platform.heldConnection.reset();
    // A platform that started without a screen cannot show a dialog.
    if (options.dialog) {
        if (const std::string why = host::missingScreen(); !why.empty()) {
            std::fprintf(stderr, "orvindale-batch: %s (%s)\n", kDialogNeedsDisplay, why.c_str());
            return kExitUsage;
        }
    }
    host::closeDialogsOnStopSignals();
    answerAlertsOnStderr(options.answers);
    showProgressOnTerminal();

    host::PluginLoader loader;
    std::vector<std::string> problems;
    const std::string folder = host::pluginFolder(options.pluginDir, argv[0]);
    // A plug-in folder named (--plugin-dir or ORVINDALE_PLUGIN_DIR) that is
    // not there was asked for wrongly: a usage error, and no file ran.
    const char* named = std::getenv("ORVINDALE_PLUGIN_DIR");
    struct stat folderStatus {};
    if ((!options.pluginDir.empty() || (named && *named))
        && (stat(folder.c_str(), &folderStatus) != 0 || !S_ISDIR(folderStatus.st_mode))) {
        std::fprintf(stderr, "orvindale-batch: %s: no such plug-in folder\n", folder.c_str());
        return kExitUsage;
    }
    const int loaded = loader.loadFolder(folder, problems);
    for (const auto& reason : problems)
        std::fprintf(stderr, "orvindale-batch: plug-in not loaded: %s\n", reason.c_str());
    if (loaded == 0) {
        std::fprintf(stderr, "orvindale-batch: no plug-in loaded from %s\n", folder.c_str());
        // Memory the plug-in could not be mapped in fails every input in
        // its line, as memory that runs out later would.
        if (host::memoryRunOuts() != runOutsAtStart)
            failInputsWithoutLine(options, ranOutReason());
        return kExitFailure;
    }

    // What a run did not handle itself (memory that ran out outside any
    // command among it) ends it in words, never as an exception's name.
    int status = kExitFailure;
    try {
        status = runAction(options);
        host::closeAllDocs();
    } catch (const std::exception& error) {
        const std::string said = host::exceptionMessage(error);
        std::fprintf(stderr, "orvindale-batch: %s\n", said.c_str());
        // The inputs it had not come to yet fail in their lines with it.
        try {
            failInputsWithoutLine(options, said);
        } catch (const std::exception&) {
        }
        status = kExitFailure;
    }
    // Memory that ran out inside Qt may have left its objects half built
    // or half undone; taking them down (the plug-in's unloading, the
    // application object) may then crash after the run's result was said.
    // The result stands, so the program ends here without taking them down.
    if (host::memoryRunOuts() != runOutsAtStart) {
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(status);
    }
    loader.unloadAll();
    releaseFontConfiguration();
    return status;
}
