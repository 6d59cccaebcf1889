/*
 * Builds new text, path and font elements through the host's PDE functions, each after the host
 * check for the PDE area. Create and CreateFromCosObj store the host's new object with
 * OverwritePDEObject. Add, AddSegment and SetPaintOp edit the object already held, so a Create
 * comes first.
 */
#include "Libraries/Corvale/Pde/CPDEBuilders.h"

#include "Libraries/Corvale/Acrobat/HostVersion.h"

CPDEText::CPDEText(unsigned char extra)
{
    // Create runs first so that Acquire acts on the new element.
    Create();
    if (extra == 1)
        Acquire();
}

void CPDEText::Create()
{
    ORV_REQUIRE_HOST(host::Area::PDE, 4, 0, "gPDFEditWriteVersion >=PDFEditWriteHFT_VERSION_4");
    OverwritePDEObject(host::pdeTextCreate());
}

void CPDEText::Add(unsigned int, long index, unsigned char* text, long textLength, host::PDEFontElement font,
                   host::PDEGraphicState* state, unsigned int, host::PDETextState* textState, unsigned int,
                   host::ASFixedMatrix* textMatrix, host::ASFixedMatrix*)
{
    ORV_REQUIRE_HOST(host::Area::PDE, 4, 0, "gPDFEditWriteVersion >=PDFEditWriteHFT_VERSION_4");
    // The flags, both sizes and the stroke matrix are not passed on; a null text matrix is sent as
    // host::ASFixedMatrix{}.
    host::pdeTextAdd(*this, static_cast<int>(index),
                     std::string_view(reinterpret_cast<const char*>(text), static_cast<size_t>(textLength)), font, state,
                     textState, textMatrix ? *textMatrix : host::ASFixedMatrix{});
}

void CPDEPath::Create()
{
    ORV_REQUIRE_HOST(host::Area::PDE, 4, 0, "gPDFEditWriteVersion >=PDFEditWriteHFT_VERSION_4");
    OverwritePDEObject(host::pdePathCreate());
}

void CPDEPath::AddSegment(unsigned int op, long x1, long y1, long x2, long y2, long x3, long y3)
{
    ORV_REQUIRE_HOST(host::Area::PDE, 4, 0, "gPDFEditWriteVersion >=PDFEditWriteHFT_VERSION_4");
    // Each long is cast to ASFixed as it stands, so callers pass values that are already in fixed
    // point.
    host::pdePathAddSegment(*this, op, static_cast<host::ASFixed>(x1), static_cast<host::ASFixed>(y1),
                            static_cast<host::ASFixed>(x2), static_cast<host::ASFixed>(y2),
                            static_cast<host::ASFixed>(x3), static_cast<host::ASFixed>(y3));
}

void CPDEPath::SetPaintOp(unsigned int op)
{
    ORV_REQUIRE_HOST(host::Area::PDE, 4, 0, "gPDFEditWriteVersion >=PDFEditWriteHFT_VERSION_4");
    host::pdePathSetPaintOp(*this, op);
}

void CPDEFont::CreateFromCosObj(const host::CosObj* fontDict)
{
    ORV_REQUIRE_HOST(host::Area::PDE, 4, 0, "gPDFEditWriteVersion >=PDFEditWriteHFT_VERSION_4");
    OverwritePDEObject(host::pdeFontCreateFromCosObj(*fontDict));
}
