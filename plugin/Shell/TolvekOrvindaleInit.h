// The plug-in's contact with the host's loader: the handshake, the four
// procedures, and the start-up and unload sequences.
#pragma once

#include <string>

#include "host/core.h"
#include "host/loader.h"
#include "host/notifications.h"

bool PIHandshake(uint32_t handshakeVersion, void* handshakeData);
bool PluginExportHFTs();
bool PluginImportReplaceAndRegister();
bool PluginInit();
bool PluginUnload();

// The document notifications of the shell. A saved document that is shown
// in a window loses its page-element undo records and is logged.
void DocDidSaveProc(host::PDDoc doc, host::ErrorCode error, void* clientData);
void DocDidOpenProc(host::AVDoc* doc, host::ErrorCode error, void* clientData);
// The procedures as registered with the viewer; null before start-up.
extern host::notify::PDDocDidSave::Proc sm_DocDidSaveProc;
extern host::notify::AVDocDidOpen::Proc sm_DocDidOpenProc;

// The "Forms" function table, fetched at start-up; null until then.
extern const host::FunctionTable* gAcroFormHFT;


// Whether this plug-in created the Qt application object (and so deletes it).
bool PluginOwnsApplication();
