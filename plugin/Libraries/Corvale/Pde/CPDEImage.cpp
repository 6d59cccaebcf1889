/*
 * Wraps an image element. It creates one from raw samples or from an image XObject, and reads or
 * replaces its attributes, decoded samples and filters through the host's PDE calls. Both create
 * methods give back the held reference and keep the new image's creation reference in its place.
 * Each accessor asks the host afresh; GetAttributes also stores its result in mAttrs, and the
 * width, height and bit-depth getters each go through it. Printed sizes come from the element's
 * matrix through CAcroMatrix and C2DVector.
 */
#include "Libraries/Corvale/Pde/CPDEImage.h"

#include <cstring>

#include "Libraries/Corvale/Acrobat/HostVersion.h"
#include "Libraries/Corvale/Pde/C2DVector.h"
#include "Libraries/Corvale/Pde/CPDEColorSpace.h"

namespace {

// Reads in 64 KiB chunks until readBytes answers 0, so the whole rest of the stream is held in
// memory at once.
std::string readAll(host::ASStream& stream)
{
    std::string bytes;
    char buffer[65536];
    while (const size_t count = stream.readBytes(buffer, sizeof buffer))
        bytes.append(buffer, count);
    return bytes;
}

} // namespace

CPDEImage& CPDEImage::CreateImage(const host::CosDoc& doc, host::PDEImageAttrs* attrs, host::ASFixedMatrix* matrix,
                                  unsigned int, host::PDEColorSpace space, host::PDEFilterArray* filters,
                                  host::ASStream* stream, unsigned char* data, unsigned int length)
{
    ORV_REQUIRE_HOST(host::Area::PDE, 4, 0, "gPDFEditWriteVersion >=PDFEditWriteHFT_VERSION_4");
    // `data` takes precedence over `stream`; with neither, the image is created with no samples.
    const std::string samples = data ? std::string(reinterpret_cast<const char*>(data), length)
                                     : (stream ? readAll(*stream) : std::string());
    host::PDEImage made =
        host::pdeImageCreate(doc, *attrs, matrix ? *matrix : host::ASFixedMatrix{}, space, samples, filters);
    // The image is created first and the old reference dropped after, so a host error on create
    // leaves the old image held.
    Release();
    OverwritePDEObject(made);
    return *this;
}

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
    // The data counts as encoded only when the image XObject has a Filter entry. With no XObject
    // or no Filter the answer is 0, and *encodedLength is left untouched.
    if (image.isNull() || host::cosDictGet(image, "Filter").isNull())
        return 0;
    if (encodedLength)
        *encodedLength = static_cast<unsigned int>(host::cosStreamData(image, host::CosStreamMode::Raw).size());
    return 1;
}

host::PDEImageAttrs CPDEImage::GetAttributes()
{
    ORV_REQUIRE_HOST(host::Area::PDE, 4, 0, "gPDFEditReadVersion >=PDFEditReadHFT_VERSION_4");
    // Kept in mAttrs as well as returned; width, height and bit depth each call the host again
    // rather than reading this copy.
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

// Maps the origin and (x, y) and measures between them, so translation drops out. For matrix [200
// 0 0 100 50 60], (0,0) goes to (50,60) and (1,0) to (250,60), giving width 200. (0,1) goes to
// (50,160), giving height 100. A rotated matrix keeps the same lengths.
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
    // `buffer` must hold at least GetDataLen() bytes; no size is checked here.
    std::memcpy(buffer, data.data(), data.size());
}

unsigned int CPDEImage::GetDataLen()
{
    ORV_REQUIRE_HOST(host::Area::PDE, 4, 0, "gPDFEditReadVersion >=PDFEditReadHFT_VERSION_4");
    // Fetches the full decoded data only to measure it, so it matches what GetData copies while
    // the image is unchanged.
    return static_cast<unsigned int>(host::pdeImageGetData(*this).size());
}

void CPDEImage::SetData(unsigned int, unsigned char* data, unsigned int length)
{
    ORV_REQUIRE_HOST(host::Area::PDE, 4, 0, "gPDFEditWriteVersion >=PDFEditWriteHFT_VERSION_4");
    host::pdeImageSetData(*this, std::string_view(reinterpret_cast<const char*>(data), length));
}

std::unique_ptr<host::ASStream> CPDEImage::GetDataStm(unsigned int)
{
    ORV_REQUIRE_HOST(host::Area::PDE, 4, 0, "gPDFEditReadVersion >=PDFEditReadHFT_VERSION_4");
    // The stream serves the decoded data as fetched at this call.
    return host::memoryReadStream(host::pdeImageGetData(*this));
}

void CPDEImage::SetDataStm(unsigned int, host::PDEFilterArray*, host::ASStream* stream)
{
    ORV_REQUIRE_HOST(host::Area::PDE, 4, 0, "gPDFEditWriteVersion >=PDFEditWriteHFT_VERSION_4");
    // A null stream sets empty data.
    host::pdeImageSetData(*this, stream ? readAll(*stream) : std::string());
}

long CPDEImage::GetFilterArray(host::PDEFilterArray* filters)
{
    ORV_REQUIRE_HOST(host::Area::PDE, 4, 0, "gPDFEditReadVersion >=PDFEditReadHFT_VERSION_4");
    const host::PDEFilterArray found = host::pdeImageGetFilters(*this);
    if (filters)
        *filters = found;
    // The count is answered whether or not `filters` was given, so a null pointer just asks how
    // many filters there are.
    return static_cast<long>(found.filters.size());
}
