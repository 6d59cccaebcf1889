// orvindale-batch: the headless runner. Loads the plug-in, and runs what the
// command line asks.
#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/core.h"
#include "host/loader.h"
#include "host/menus.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

const char* kUsage =
    "usage: orvindale-batch [--plugin-dir DIR] COMMAND\n"
    "commands:\n"
    "  --version       print the version and exit\n"
    "  --list-menus    print the menu tree after loading the plug-ins\n"
    "  --help          print this text\n";

struct Options {
    std::string pluginDir;
    bool listMenus = false;
    bool version = false;
    bool help = false;
};

bool parse(int argc, char** argv, Options& options, std::string& problem)
{
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--plugin-dir") {
            if (i + 1 >= argc) {
                problem = "--plugin-dir needs a folder";
                return false;
            }
            options.pluginDir = argv[++i];
        } else if (argument.rfind("--plugin-dir=", 0) == 0) {
            options.pluginDir = argument.substr(13);
        } else if (argument == "--list-menus") {
            options.listMenus = true;
        } else if (argument == "--version") {
            options.version = true;
        } else if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else {
            problem = "unknown argument: " + argument;
            return false;
        }
    }
    if (!options.listMenus && !options.version && !options.help) {
        problem = "nothing to do";
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    Options options;
    std::string problem;
    if (!parse(argc, argv, options, problem)) {
        std::fprintf(stderr, "orvindale-batch: %s\n%s", problem.c_str(), kUsage);
        return kExitUsage;
    }
    if (options.help) {
        std::fputs(kUsage, stdout);
        return kExitOk;
    }
    if (options.version) {
        std::printf("orvindale-batch %s\n", ORVINDALE_VERSION);
        return kExitOk;
    }

    // Headless: the plug-in's widgets are made but never shown on a screen.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    int qtArgc = 1;
    QApplication application(qtArgc, argv);

    host::PluginLoader loader;
    std::vector<std::string> problems;
    const std::string folder = host::pluginFolder(options.pluginDir, argv[0]);
    const int loaded = loader.loadFolder(folder, problems);
    for (const auto& reason : problems)
        std::fprintf(stderr, "orvindale-batch: plug-in not loaded: %s\n", reason.c_str());
    if (loaded == 0) {
        std::fprintf(stderr, "orvindale-batch: no plug-in loaded from %s\n", folder.c_str());
        return kExitFailure;
    }

    int result = kExitOk;
    if (options.listMenus)
        std::fputs(host::menubar().describe().c_str(), stdout);
    loader.unloadAll();
    return result;
}
