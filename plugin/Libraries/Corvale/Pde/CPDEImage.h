// An image placed on a page: its attributes, data and printed size.
#pragma once

#include <string>

#include "Libraries/Corvale/Pde/CPDEElement.h"

class CPDEImage : public CPDEElement {
public:
    // Take a reference for the wrapper's life.
    explicit CPDEImage(host::PDEImage image) : CPDEElement(image, 1) {}
    explicit CPDEImage(host::PDEObject image) : CPDEElement(static_cast<host::PDEElement>(image), 1) {}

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
    virtual unsigned int GetDataLen();

private:
    host::PDEImageAttrs mAttrs;
};
