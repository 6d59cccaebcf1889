/*
 * Answers how many colour components a wrapped colour space has, either directly or through its
 * base space.
 */
#include "Libraries/Corvale/Pde/CPDEColorSpace.h"

#include "Libraries/Corvale/Acrobat/HostVersion.h"

long CPDEColorSpace::GetSamplesPerPixel()
{
    ORV_REQUIRE_HOST(host::Area::PDE, 4, 0, "gPDFEditReadVersion >=PDFEditReadHFT_VERSION_4");
    return host::pdeColorSpaceComponents(static_cast<host::PDEColorSpace>(GetPDEObject()));
}

long CPDEColorSpace::GetBaseSamplesPerPixel()
{
    ORV_REQUIRE_HOST(host::Area::PDE, 4, 0, "gPDFEditReadVersion >=PDFEditReadHFT_VERSION_4");
    try {
        // Any host error here falls back to the space's own count.
        return host::pdeColorSpaceBaseComponents(static_cast<host::PDEColorSpace>(GetPDEObject()));
    } catch (const host::HostError&) {
        return GetSamplesPerPixel();
    }
}
