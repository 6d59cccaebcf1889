// A colour space of page content.
#pragma once

#include "Libraries/Corvale/Pde/CPDEObject.h"

class CPDEColorSpace : public CPDEObject {
public:
    // Takes a reference for the wrapper's life.
    explicit CPDEColorSpace(host::PDEColorSpace space) { SetPDEObject(space, 1); }

    long GetSamplesPerPixel();
    // The base space's components; a space without a base answers its own.
    long GetBaseSamplesPerPixel();
};
