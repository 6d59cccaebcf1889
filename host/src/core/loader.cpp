/*
 * Loads plug-in modules with dlopen and brings each one up in a fixed order: entry point,
 * handshake version check, setup filling the HandshakeRecord, duplicate-name check, export, import
 * and register, and then init. Each call into a plug-in runs inside guardBoundary, so a failure
 * becomes a message. Plug-ins that start are kept in m_plugins. unloadAll calls their unload procs
 * in reverse load order, keeps the modules mapped, and then clears the registrations. load reports
 * failure through its why string and a false return, not by throwing.
 */
#include "host/loader.h"
#include "host/load_failures.h"
#include "host/plugin_registrations.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <sys/resource.h>
#include <new>

namespace fs = std::filesystem;

namespace host {

// Judges by wording, with three phrases including the system's own strerror(ENOMEM) text. Mapping
// failures count as memory only when RLIMIT_AS has a finite limit.
bool loadingRanOutOfMemory(std::string_view loaderMessage)
{
    for (const std::string_view words : {std::string_view("out of memory"), std::string_view("Cannot allocate memory"),
                                         std::string_view(std::strerror(ENOMEM))})
        if (loaderMessage.find(words) != std::string_view::npos)
            return true;
    // A mapping refused says so without a cause; a folder that forbids
    // running programs from it is refused the same way, but only an
    // address space with a limit runs out of room for one.
    struct rlimit limit {};
    const bool limited = getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY;
    return limited && (loaderMessage.find("failed to map segment") != std::string_view::npos
                       || loaderMessage.find("cannot map zero-fill pages") != std::string_view::npos);
}

PluginLoader::~PluginLoader() { unloadAll(); }

bool PluginLoader::load(const std::string& path, std::string& why)
{
    // RTLD_NOW resolves every symbol at load time, so an unresolved symbol fails here and not
    // later. RTLD_LOCAL keeps the module's symbols away from modules loaded afterwards.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        // dlerror is read at once, because a later dl call would replace its message.
        const char* reason = dlerror();
        // A module the system had no memory to map is said as memory.
        std::string said = reason ? reason : "unknown reason";
        if (reason && loadingRanOutOfMemory(reason))
            said = exceptionMessage(std::bad_alloc());
        why = path + ": cannot open module: " + said;
        return false;
    }
    // Closes the module, prefixes the path to the reason, and always returns false.
    auto closeAndFail = [&](const std::string& reason) {
        dlclose(module);
        why = path + ": " + reason;
        return false;
    };
    auto main = reinterpret_cast<PluginMainProc>(dlsym(module, PluginEntryName));
    if (!main)
        return closeAndFail(std::string("no entry point ") + PluginEntryName);

    uint32_t agreed = 0;
    SetupProc setup = nullptr;
    bool answered = false;
    guardBoundary([&] { answered = main(HandshakeVersion, &agreed, &setup, nullptr); },
                  [&](const std::string& message) { why = message; });
    if (!answered || !setup)
        return closeAndFail("the entry point refused to start");
    // Both sides must agree on exactly the same version. A newer or an older version is refused
    // alike.
    if (agreed != HandshakeVersion) {
        char text[96];
        std::snprintf(text, sizeof text, "handshake version 0x%08X is not 0x%08X", agreed, HandshakeVersion);
        return closeAndFail(text);
    }

    auto plugin = std::make_unique<LoadedPlugin>();
    plugin->path = path;
    plugin->module = module;
    // The agreed version is stored in the record before setup receives it.
    plugin->record.handshakeVersion = agreed;
    bool handshakeDone = false;
    guardBoundary([&] { handshakeDone = setup(agreed, &plugin->record); }, [&](const std::string&) {});
    const HandshakeRecord& record = plugin->record;
    if (!handshakeDone)
        return closeAndFail("the handshake failed");
    // A name, init and unload are required. The export and import procs may be null, because step
    // treats a null proc as success.
    if (record.extensionName == NullAtom || !record.init || !record.unload)
        return closeAndFail("the handshake record is incomplete");
    plugin->extensionName = atomToString(record.extensionName);
    // A duplicate name is refused before any of the new plug-in's procs run.
    for (const auto& loaded : m_plugins)
        if (loaded->extensionName == plugin->extensionName)
            return closeAndFail("a plug-in named " + plugin->extensionName + " is already loaded");

    auto step = [&](PluginProc proc, const char* name) {
        bool ok = false;
        std::string message;
        // A null proc counts as success. A message from guardBoundary is added to why after
        // "failed".
        guardBoundary([&] { ok = !proc || proc(); }, [&](const std::string& text) { message = text; });
        if (!ok)
            why = path + ": " + name + " failed" + (message.empty() ? "" : ": " + message);
        return ok;
    };
    // Failing here closes the module without calling unload, since init has not run and the
    // plug-in is not yet in m_plugins.
    if (!step(record.exportHFTs, "export") || !step(record.importReplaceAndRegister, "import and register")) {
        dlclose(module);
        return false;
    }
    // unique_ptr keeps the LoadedPlugin at a stable address, so the reference taken after
    // push_back stays valid while init runs.
    m_plugins.push_back(std::move(plugin));
    LoadedPlugin& loaded = *m_plugins.back();
    if (!step(record.init, "initialisation")) {
        // A plug-in whose start-up failed half-way still gets its unload so
        // that what it registered is taken back.
        step(record.unload, "unload");
        dlclose(module);
        m_plugins.pop_back();
        return false;
    }
    // Only plug-ins marked initialised have their unload called by unloadAll.
    loaded.initialised = true;
    return true;
}

int PluginLoader::loadFolder(const std::string& folder, std::vector<std::string>& problems)
{
    std::error_code error;
    // A missing folder counts as zero loaded and adds one problem line.
    if (!fs::is_directory(folder, error)) {
        problems.push_back(folder + ": no such plug-in folder");
        return 0;
    }
    std::vector<std::string> modules;
    for (const auto& entry : fs::directory_iterator(folder, error))
        if (entry.is_regular_file() && entry.path().extension() == PluginSuffix)
            modules.push_back(entry.path().string());
    // Sorting by path makes the load order, and so which duplicate name wins, the same on every
    // run.
    std::sort(modules.begin(), modules.end());
    int count = 0;
    for (const auto& module : modules) {
        std::string why;
        if (load(module, why))
            ++count;
        else
            problems.push_back(why);
    }
    return count;
}

void PluginLoader::unloadAll()
{
    while (!m_plugins.empty()) {
        LoadedPlugin& plugin = *m_plugins.back();
        if (plugin.initialised && plugin.record.unload)
            guardBoundary([&] { plugin.record.unload(); },
                          [&](const std::string& message) { std::fprintf(stderr, "%s: unload: %s\n", plugin.path.c_str(), message.c_str()); });
        // Modules stay mapped: Qt and other libraries may keep pointers into
        // them (meta-objects, atexit handlers) until the process ends.
        m_plugins.pop_back();
    }
    // Runs only after every unload proc, so each plug-in can still reach registrations while it
    // takes its own back. The exported tables are cleared as part of this call.
    forgetPluginRegistrations();
}

std::string pluginFolder(const std::string& commandLineChoice, const std::string& programPath)
{
    // Order: the command-line choice, then the environment variable, then a path found beside the
    // program.
    if (!commandLineChoice.empty())
        return commandLineChoice;
    if (const char* fromEnvironment = std::getenv("ORVINDALE_PLUGIN_DIR"); fromEnvironment && *fromEnvironment)
        return fromEnvironment;
    std::error_code error;
    fs::path program = fs::canonical(programPath, error);
    if (error)
        program = fs::canonical("/proc/self/exe", error);
    // The build puts the plug-ins in plugins/ beside bin/; an installed
    // program finds them under its prefix's lib/orvindale/.
    const fs::path prefix = program.parent_path().parent_path();
    const fs::path built = prefix / "plugins";
    const fs::path installed = prefix / "lib" / "orvindale" / "plugins";
    if (!fs::is_directory(built, error) && fs::is_directory(installed, error))
        return installed.string();
    // The build path is returned even when neither folder exists, so loadFolder reports it as
    // missing.
    return built.string();
}

} // namespace host
