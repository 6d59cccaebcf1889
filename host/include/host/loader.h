// Loading plug-in modules: the entry point, the handshake and the life of a
// loaded plug-in.
//
// A module exports `AcroPluginMain`. The loader calls it with the interface
// version it offers; the module answers the version it speaks (the offer
// capped at its own) and a set-up procedure. The loader calls set-up with
// the agreed version and a handshake record; set-up checks the host areas it
// needs and fills the record: the extension name and four procedures.
// The loader then calls, in order, export, import-and-register and
// initialisation; at shutdown, unload.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/core.h"

namespace host {

constexpr uint32_t HandshakeVersion = 0x00020000;

using PluginProc = bool (*)();

struct HandshakeRecord {
    uint32_t handshakeVersion = 0;
    uint16_t reserved = 0;
    ASAtom extensionName = NullAtom;
    PluginProc exportHFTs = nullptr;
    PluginProc importReplaceAndRegister = nullptr;
    PluginProc init = nullptr;
    PluginProc unload = nullptr;
};

using SetupProc = bool (*)(uint32_t handshakeVersion, HandshakeRecord* record);
using PluginMainProc = bool (*)(uint32_t appHandshakeVersion, uint32_t* handshakeVersion, SetupProc* setup, void* hostData);

constexpr const char* PluginEntryName = "AcroPluginMain";
constexpr const char* PluginSuffix = ".so";

struct LoadedPlugin {
    std::string path;
    std::string extensionName;
    HandshakeRecord record;
    void* module = nullptr;
    bool initialised = false;
};

// The plug-ins of this process.
class PluginLoader {
public:
    PluginLoader() = default;
    ~PluginLoader();
    PluginLoader(const PluginLoader&) = delete;
    PluginLoader& operator=(const PluginLoader&) = delete;

    // Loads one module and runs it up to initialisation. Answers false, with
    // the reason in `why`, when the module is not loaded.
    bool load(const std::string& path, std::string& why);
    // Loads every module of a folder in file-name order; reasons of failures
    // are collected in `problems`. Answers the count loaded.
    int loadFolder(const std::string& folder, std::vector<std::string>& problems);
    // Runs every loaded plug-in's unload, last loaded first, then closes the
    // modules.
    void unloadAll();
    const std::vector<std::unique_ptr<LoadedPlugin>>& plugins() const { return m_plugins; }

private:
    std::vector<std::unique_ptr<LoadedPlugin>> m_plugins;
};

// The folder of plug-ins for a program: `--plugin-dir` when given, else the
// ORVINDALE_PLUGIN_DIR variable, else ../plugins beside the program's folder
// (the build's layout), else ../lib/orvindale/plugins (an installed one).
std::string pluginFolder(const std::string& commandLineChoice, const std::string& programPath);

} // namespace host
