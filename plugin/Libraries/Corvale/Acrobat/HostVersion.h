// Every call into the host is preceded by a check of the version of the
// host area it belongs to. A host too old for a call stops with an assertion
// naming the required version, the call, the source file and the line.
#pragma once

#include "host/core.h"

namespace orvindale {

void AVAssertFailed(const char* requirement, const char* call, const char* file, int line);

inline bool HostOffers(host::Area area, host::Version required) { return host::areaVersion(area) >= required; }

} // namespace orvindale

#define ORV_REQUIRE_HOST(area, major, minor, call)                                                  \
    do {                                                                                            \
        if (!::orvindale::HostOffers(area, ::host::makeVersion(major, minor)))                     \
            ::orvindale::AVAssertFailed(#area " " #major "." #minor, call, __FILE__, __LINE__);    \
    } while (0)
