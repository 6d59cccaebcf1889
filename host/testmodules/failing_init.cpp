// Answers the handshake, then throws from its initialisation; its unload
// leaves a mark that the test reads.
#include <cstdlib>

#include "host/loader.h"

namespace {
bool init() { throw host::HostError(host::errors::General, "init refused"); }
bool unload()
{
    setenv("ORVINDALE_TEST_UNLOADED", "failing_init", 1);
    return true;
}
bool setup(uint32_t version, host::HandshakeRecord* record)
{
    if (version != host::HandshakeVersion)
        return false;
    record->extensionName = host::atomFromString("Test::FailingInit");
    record->init = &init;
    record->unload = &unload;
    return true;
}
} // namespace

extern "C" __attribute__((visibility("default"))) bool AcroPluginMain(uint32_t offer, uint32_t* version, host::SetupProc* proc, void*)
{
    *version = offer < host::HandshakeVersion ? offer : host::HandshakeVersion;
    *proc = &setup;
    return true;
}
