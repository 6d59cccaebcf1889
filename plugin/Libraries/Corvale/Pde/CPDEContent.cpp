/*
 * Wraps a PDE content that is taken from a page, built from Cos contents and resources, or given
 * directly, and forwards element listing and editing to the host. A content taken from a page
 * remembers that page in mPage. The destructor hands the content back to it with
 * pdePageReleaseContent, and SetPDEContent writes edits into the same page. StPDEPageContents
 * keeps one page's content on the heap for a scope.
 */
#include "Libraries/Corvale/Pde/CPDEContent.h"

#include <new>
#include <string>

#include "Libraries/Corvale/Acrobat/HostVersion.h"
#include "Libraries/Corvale/Acrobat/StAcroAcquirePage.h"
#include "Libraries/Corvale/Headers/CorvaleErrors.h"
#include "host/core.h"

CPDEContent::CPDEContent(const host::PDPage& page) { CreateFromPage(page); }

CPDEContent::CPDEContent(const host::PDDoc& doc, long pageNum)
{
    StAcroAcquirePage page(doc, pageNum);
    CreateFromPage(page);
}

CPDEContent::CPDEContent(host::PDEContent content) { SetPDEObject(content, 1); }

CPDEContent::~CPDEContent()
{
    // mPage is set only by CreateFromPage, so only page content is handed back here.
    if (!mPage.isNull() && GetPDEObject())
        host::releaseInDestructor([this] {
            ORV_REQUIRE_HOST(host::Area::PDE, 4, 0, "gPagePDEContentVersion >=PagePDEContentHFT_VERSION_4");
            host::pdePageReleaseContent(mPage, *this);
        });
}

void CPDEContent::CreateFromCosObj(host::CosObj& contents, host::CosObj& resources)
{
    ORV_REQUIRE_HOST(host::Area::PDE, 4, 0, "gPDFEditReadVersion >=PDFEditReadHFT_VERSION_4");
    host::PDEContent made = host::pdeContentCreateFromCosObj(contents, resources);
    // The new content is made before the old one is released, so a failed creation leaves the old
    // one held.
    Release();
    OverwritePDEObject(made);
}

void CPDEContent::CreateFromPage(const host::PDPage& page)
{
    ORV_REQUIRE_HOST(host::Area::PDE, 4, 0, "gPagePDEContentVersion >=PagePDEContentHFT_VERSION_4");
    mPage = page;
    SetDontReleaseOnDestruct(1);
    host::PDEContent made = host::pdePageAcquireContent(page);
    Release();
    OverwritePDEObject(made);
}

long CPDEContent::GetNumElems()
{
    ORV_REQUIRE_HOST(host::Area::PDE, 4, 0, "gPDFEditReadVersion >=PDFEditReadHFT_VERSION_4");
    return host::pdeContentGetNumElems(*this);
}

void CPDEContent::AddElem(host::PDEElement element, long index)
{
    ORV_REQUIRE_HOST(host::Area::PDE, 4, 0, "gPDFEditWriteVersion >=PDFEditWriteHFT_VERSION_4");
    try {
        host::pdeContentAddElem(*this, static_cast<int>(index), element);
    } catch (const host::HostError&) {
    }
}

void CPDEContent::RemoveElem(long index)
{
    ORV_REQUIRE_HOST(host::Area::PDE, 4, 0, "gPDFEditWriteVersion >=PDFEditWriteHFT_VERSION_4");
    host::pdeContentRemoveElem(*this, static_cast<int>(index));
}

void CPDEContent::RemoveElem(host::PDEElement element)
{
    unsigned long count = static_cast<unsigned long>(GetNumElems());
    for (unsigned long i = 0; i < count; ++i) {
        if (GetElem(static_cast<long>(i)) == element) {
            RemoveElem(static_cast<long>(i));
            // Removal shifts later elements down, so i and count step back to look at the same
            // index again. At 0 the unsigned i wraps, and the loop's increment brings it back to
            // 0. Example: A, B, A loses both A's and keeps B.
            --i;
            --count;
        }
    }
}

host::PDEElement CPDEContent::GetElem(long index)
{
    ORV_REQUIRE_HOST(host::Area::PDE, 4, 0, "gPDFEditReadVersion >=PDFEditReadHFT_VERSION_4");
    return host::pdeContentGetElem(*this, static_cast<int>(index));
}

long CPDEContent::GetElemIndex(host::PDEElement element)
{
    const long count = GetNumElems();
    for (long i = 0; i < count; ++i)
        if (GetElem(i) == element)
            return i;
    return -1;
}

long CPDEContent::GetResources(long type, host::PDEObject* out)
{
    ORV_REQUIRE_HOST(host::Area::PDE, 4, 0, "gPDFEditReadVersion >=PDFEditReadHFT_VERSION_4");
    const std::vector<host::PDEObject> found = host::pdeContentGetResources(*this, static_cast<int32_t>(type));
    // With out null only the count is answered; otherwise out must have room for every object
    // found.
    if (out)
        std::copy(found.begin(), found.end(), out);
    return static_cast<long>(found.size());
}

host::PDEContentAttrs* CPDEContent::GetAttrs()
{
    ORV_REQUIRE_HOST(host::Area::PDE, 4, 0, "gPDFEditReadVersion >=PDFEditReadHFT_VERSION_4");
    // Copied into mAttrs, so the pointer stays valid until the next GetAttrs on this wrapper.
    mAttrs = host::pdeContentGetAttrs(*this);
    return &mAttrs;
}

void CPDEContent::ConvertToCosObj(const host::CosDoc& doc, host::PDEFilterArray* filters, host::PDEContentAttrs& attrs,
                                  host::CosObj* contentsOut, host::CosObj* resourcesOut, unsigned int flags)
{
    ORV_REQUIRE_HOST(host::Area::PDE, 4, 0, "gPDFEditReadVersion >=PDFEditReadHFT_VERSION_4");
    bool compress = false;
    if (filters)
        for (host::ASAtom filter : filters->filters)
            compress = compress || std::string(host::atomToString(filter)) == "FlateDecode";
    const host::PDEConvertedContent converted =
        host::pdeContentConvertToCosObj(*this, doc, compress, (flags & kConvertToForm) ? &attrs : nullptr);
    if (contentsOut)
        *contentsOut = converted.contents;
    if (resourcesOut)
        *resourcesOut = converted.resources;
}

int16_t CPDEContent::SetPDEContent()
{
    ORV_REQUIRE_HOST(host::Area::PDE, 4, 0, "gPagePDEContentVersion >=PagePDEContentHFT_VERSION_4");
    host::pdePageSetContent(mPage, *this);
    // Answers 1 whenever pdePageSetContent returns.
    return 1;
}

StPDEPageContents::StPDEPageContents(const host::PDDoc& doc, unsigned int pageNum)
    : mContent(new (std::nothrow) CPDEContent(doc, static_cast<long>(pageNum)))
{
    // nothrow new answers null rather than throwing when memory runs out, and that becomes
    // kMemoryFullError; an exception from the CPDEContent constructor still passes through.
    if (!mContent)
        throw host::PluginError(kMemoryFullError);
}

StPDEPageContents::~StPDEPageContents() { delete mContent; }
