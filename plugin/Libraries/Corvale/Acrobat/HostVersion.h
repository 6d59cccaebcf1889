// Every call into the host is preceded by a check of the version of the
// host area it belongs to. A host too old for a call stops with an assertion
// naming the required version, the source file and the line.
#pragma once

#include "Libraries/Corvale/Acrobat/AssertionReport.h"
#include "host/core.h"

namespace orvindale {

inline bool HostOffers(host::Area area, host::Version required) { return host::areaVersion(area) >= required; }

} // namespace orvindale

// `requirement` is the text the report names, e.g. "gPDModelVersion >=PDModelHFT_VERSION_2".
#define ORV_REQUIRE_HOST(area, major, minor, requirement)                                          \
    ORV_ASSERT_TEXT(::orvindale::HostOffers(area, ::host::makeVersion(major, minor)), requirement)
