// Answers the older handshake version 0x00010000.
#include "host/loader.h"

namespace {
// Fills in only the extension name, leaving init and unload unset.
bool setup(uint32_t, host::HandshakeRecord* record)
{
    record->extensionName = host::atomFromString("Test::OldHandshake");
    return true;
}
} // namespace

// Ignores the offered version.
extern "C" __attribute__((visibility("default"))) bool AcroPluginMain(uint32_t, uint32_t* version, host::SetupProc* proc, void*)
{
    *version = 0x00010000;
    *proc = &setup;
    // Reports success regardless of the offer.
    return true;
}
