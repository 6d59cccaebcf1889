// The host versions the action, annotation, bookmark and name-tree wrappers
// need. Each operation checks before its first host call; a host too old
// stops with the system's version assertion.
#pragma once

#include "Libraries/Corvale/Acrobat/HostVersion.h"

namespace orvindale {

// The document-model, Cos and core tables at version 2: every wrapper
// operation.
inline void RequireNavigationHost()
{
    ORV_REQUIRE_HOST(host::Area::PDModel, 2, 0, "gPDModelVersion >=PDModelHFT_VERSION_2");
    ORV_REQUIRE_HOST(host::Area::Cos, 2, 0, "gCosVersion >=CosHFT_VERSION_2");
    ORV_REQUIRE_HOST(host::Area::Core, 2, 0, "gCoreVersion >=CoreHFT_VERSION_2");
}

// Resolving a destination against a document.
inline void RequireDestinationResolving()
{
    ORV_REQUIRE_HOST(host::Area::PDModel, 2, 2, "gPDModelVersion >=PDModelHFT_VERSION_2_2");
}

// The document of a Cos document.
inline void RequireDocumentOfCosDocument()
{
    ORV_REQUIRE_HOST(host::Area::PDModel, 4, 0, "gPDModelVersion >=PDModelHFT_VERSION_4");
}

} // namespace orvindale
