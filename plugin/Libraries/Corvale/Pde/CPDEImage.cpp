#include "Libraries/Corvale/Pde/CPDEImage.h"

#include <cstring>

#include "Libraries/Corvale/Acrobat/HostVersion.h"
#include "Libraries/Corvale/Pde/C2DVector.h"
#include "Libraries/Corvale/Pde/CPDEColorSpace.h"

CPDEImage& CPDEImage::CreateImageFromCosObj(host::CosObj* image, host::ASFixedMatrix* matrix)
{
    ORV_REQUIRE_HOST(host::Area::PDE, 4, 0, "gPDFEditWriteVersion >=PDFEditWriteHFT_VERSION_4");
    host::PDEImage made = host::pdeImageCreateFromCosObj(*image, matrix ? *matrix : host::ASFixedMatrix{});
    Release();
    OverwritePDEObject(made);
    return *this;
}

host::CosObj CPDEImage::GetCosObj()
{
    ORV_REQUIRE_HOST(host::Area::PDE, 4, 0, "gPDFEditReadVersion >=PDFEditReadHFT_VERSION_4");
    return host::pdeImageGetCosObj(*this);
}

int16_t CPDEImage::IsCosObj()
{
    ORV_REQUIRE_HOST(host::Area::PDE, 4, 0, "gPDFEditReadVersion >=PDFEditReadHFT_VERSION_4");
    return host::pdeImageIsCosObj(*this) ? 1 : 0;
}

int16_t CPDEImage::DataIsEncoded(unsigned int* encodedLength)
{
    const host::CosObj image = GetCosObj();
    if (image.isNull() || host::cosDictGet(image, "Filter").isNull())
        return 0;
    if (encodedLength)
        *encodedLength = static_cast<unsigned int>(host::cosStreamData(image, host::CosStreamMode::Raw).size());
    return 1;
}

host::PDEImageAttrs CPDEImage::GetAttributes()
{
    ORV_REQUIRE_HOST(host::Area::PDE, 4, 0, "gPDFEditReadVersion >=PDFEditReadHFT_VERSION_4");
    mAttrs = host::pdeImageGetAttrs(*this);
    return mAttrs;
}

long CPDEImage::GetWidth() { return GetAttributes().width; }

long CPDEImage::GetHeight() { return GetAttributes().height; }

long CPDEImage::GetBitsPerComponent() { return GetAttributes().bitsPerComponent; }

host::PDEColorSpace CPDEImage::GetColorSpace()
{
    ORV_REQUIRE_HOST(host::Area::PDE, 4, 0, "gPDFEditReadVersion >=PDFEditReadHFT_VERSION_4");
    return host::pdeImageGetColorSpace(*this);
}

long CPDEImage::GetSamplesPerPixel(unsigned char base)
{
    CPDEColorSpace space(GetColorSpace());
    return base ? space.GetBaseSamplesPerPixel() : space.GetSamplesPerPixel();
}

namespace {

double sideLength(const CAcroMatrix& m, double x, double y)
{
    double ox = 0, oy = 0;
    m.TransformPoint(ox, oy);
    m.TransformPoint(x, y);
    return C2DVector(x - ox, y - oy).GetLength();
}

} // namespace

double CPDEImage::GetPaperWidth() { return sideLength(CAcroMatrix(*GetMatrix()), 1, 0); }

double CPDEImage::GetPaperHeight() { return sideLength(CAcroMatrix(*GetMatrix()), 0, 1); }

void CPDEImage::GetData(unsigned char* buffer)
{
    ORV_REQUIRE_HOST(host::Area::PDE, 4, 0, "gPDFEditReadVersion >=PDFEditReadHFT_VERSION_4");
    const std::string data = host::pdeImageGetData(*this);
    std::memcpy(buffer, data.data(), data.size());
}

unsigned int CPDEImage::GetDataLen()
{
    ORV_REQUIRE_HOST(host::Area::PDE, 4, 0, "gPDFEditReadVersion >=PDFEditReadHFT_VERSION_4");
    return static_cast<unsigned int>(host::pdeImageGetData(*this).size());
}
