// The module's one exported entry and the set-up glue that imports the host
// areas before the handshake.
#include <algorithm>
#include <array>

#include "TolvekOrvindaleInit.h"

namespace {

struct RequiredArea {
    const char* name;
    host::Version version;
};

// Every area the plug-in imports; a missing one ends the load.
constexpr std::array<RequiredArea, 8> kRequiredAreas = {{
    {"Core", host::makeVersion(5, 0)},
    {"Cabinets", host::makeVersion(5, 0)},
    {"Cos", host::makeVersion(6, 0)},
    {"PDModel", host::makeVersion(6, 0)},
    {"PDFEdit", host::makeVersion(6, 0)},
    {"Text", host::makeVersion(6, 0)},
    {"AcroView", host::makeVersion(6, 0)},
    {"Batch", host::makeVersion(6, 0)},
}};

bool PISetupSDK(uint32_t handshakeVersion, host::HandshakeRecord* record)
{
    for (const auto& area : kRequiredAreas)
        if (!host::acquireFunctionTable(area.name, area.version))
            return false;
    return PIHandshake(handshakeVersion, record);
}

} // namespace

extern "C" __attribute__((visibility("default"))) bool AcroPluginMain(uint32_t appHandshakeVersion,
                                                                      uint32_t* handshakeVersion,
                                                                      host::SetupProc* setup, void*)
{
    if (!handshakeVersion || !setup)
        return false;
    *handshakeVersion = std::min<uint32_t>(appHandshakeVersion, host::HandshakeVersion);
    *setup = &PISetupSDK;
    return true;
}
