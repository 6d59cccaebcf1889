// The plug-in's contact with the host's loader: the handshake, the four
// procedures, and the start-up and unload sequences.
#pragma once

#include <string>

#include "host/core.h"
#include "host/loader.h"

bool PIHandshake(uint32_t handshakeVersion, void* handshakeData);
host::ASAtom GetExtensionName();
bool PluginExportHFTs();
bool PluginImportReplaceAndRegister();
bool PluginInit();
bool PluginUnload();

// The "Forms" function table, fetched at start-up; null until then.
extern const host::FunctionTable* gAcroFormHFT;

// Asks the viewer to open a file as a document in a window.
void OpenFileInHost(const std::string& utf8Path);

// Whether this plug-in created the Qt application object (and so deletes it).
bool PluginOwnsApplication();
