// An image placed on a page: its attributes, data and printed size.
#pragma once

#include <memory>
#include <string>

#include "Libraries/Corvale/Pde/CPDEElement.h"
#include "host/files.h"

class CPDEImage : public CPDEElement {
public:
    // Take a reference for the wrapper's life.
    explicit CPDEImage(host::PDEImage image) : CPDEElement(image, 1) {}
    explicit CPDEImage(host::PDEObject image) : CPDEElement(static_cast<host::PDEElement>(image), 1) {}

    // A new image XObject in `doc` of `length` bytes of samples from
    // `data`, or of what `stream` holds when `data` is null, placed by
    // `matrix`; in place of what was held before.
    virtual CPDEImage& CreateImage(const host::CosDoc& doc, host::PDEImageAttrs* attrs, host::ASFixedMatrix* matrix,
                                   unsigned int flags, host::PDEColorSpace space, host::PDEFilterArray* filters,
                                   host::ASStream* stream, unsigned char* data, unsigned int length);
    // An image element of the image XObject placed by `matrix`, in place of
    // what was held before.
    virtual CPDEImage& CreateImageFromCosObj(host::CosObj* image, host::ASFixedMatrix* matrix);
    host::CosObj GetCosObj() override;
    virtual int16_t IsCosObj();
    virtual int16_t DataIsEncoded(unsigned int* encodedLength);
    virtual host::PDEImageAttrs GetAttributes();
    virtual long GetWidth();
    virtual long GetHeight();
    virtual long GetBitsPerComponent();
    // No reference taken.
    virtual host::PDEColorSpace GetColorSpace();
    virtual long GetSamplesPerPixel(unsigned char base);
    // The lengths of the image's unit square's sides through its matrix.
    virtual double GetPaperWidth();
    virtual double GetPaperHeight();
    // The decoded data into `buffer` (GetDataLen bytes).
    virtual void GetData(unsigned char* buffer);
    virtual void SetData(unsigned int flags, unsigned char* data, unsigned int length);
    virtual unsigned int GetDataLen();
    // The decoded data as a stream the caller owns.
    virtual std::unique_ptr<host::ASStream> GetDataStm(unsigned int flags);
    // New samples read from `stream` to its end.
    virtual void SetDataStm(unsigned int flags, host::PDEFilterArray* filters, host::ASStream* stream);
    // Answers the number of filters, filling `filters` when given.
    virtual long GetFilterArray(host::PDEFilterArray* filters);

private:
    host::PDEImageAttrs mAttrs;
};
