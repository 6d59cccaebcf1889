// The clip of a page element: the paths and text that bound it.
#pragma once

#include "Libraries/Corvale/Pde/CPDEElement.h"

class CPDEClip : public CPDEElement {
public:
    // Takes a reference for the wrapper's life.
    explicit CPDEClip(host::PDEClip clip);

    virtual long GetNumElems();
    // No reference taken.
    virtual host::PDEElement GetElem(long index);
    virtual void AddElem(host::PDEElement element, long index);
    // A negative count removes from `first` to the end.
    virtual void RemoveElems(long first, long count);

    operator host::PDEClip() const { return static_cast<host::PDEClip>(GetPDEObject()); }
};
