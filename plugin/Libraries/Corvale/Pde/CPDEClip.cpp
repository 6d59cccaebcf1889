/*
 * Forwards counting, fetching, adding and removing a clip's elements to the host, narrowing each
 * long index and count to int.
 */
#include "Libraries/Corvale/Pde/CPDEClip.h"

#include "Libraries/Corvale/Acrobat/HostVersion.h"

CPDEClip::CPDEClip(host::PDEClip clip) : CPDEElement() { SetPDEObject(clip, 1); }

long CPDEClip::GetNumElems()
{
    ORV_REQUIRE_HOST(host::Area::PDE, 4, 0, "gPDFEditReadVersion >=PDFEditReadHFT_VERSION_4");
    return host::pdeClipGetNumElems(*this);
}

host::PDEElement CPDEClip::GetElem(long index)
{
    ORV_REQUIRE_HOST(host::Area::PDE, 4, 0, "gPDFEditReadVersion >=PDFEditReadHFT_VERSION_4");
    return host::pdeClipGetElem(*this, static_cast<int>(index));
}

void CPDEClip::AddElem(host::PDEElement element, long index)
{
    ORV_REQUIRE_HOST(host::Area::PDE, 4, 0, "gPDFEditWriteVersion >=PDFEditWriteHFT_VERSION_4");
    host::pdeClipAddElem(*this, static_cast<int>(index), element);
}

void CPDEClip::RemoveElems(long first, long count)
{
    ORV_REQUIRE_HOST(host::Area::PDE, 4, 0, "gPDFEditWriteVersion >=PDFEditWriteHFT_VERSION_4");
    // For example, with 5 elements RemoveElems(2, -1) computes count 5 - 2 = 3 and removes
    // elements 2 to 4.
    if (count < 0)
        count = GetNumElems() - first;
    host::pdeClipRemoveElems(*this, static_cast<int>(first), static_cast<int>(count));
}
