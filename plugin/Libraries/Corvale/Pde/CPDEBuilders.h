// Text, path and font elements built by the plug-in (printer's marks,
// labels).
#pragma once

#include "Libraries/Corvale/Pde/CPDEElement.h"

class CPDEText : public CPDEElement {
public:
    // A new empty text element; with `extra` 1 one more reference outlives
    // the wrapper.
    explicit CPDEText(unsigned char extra);

    // Makes a new empty text element and holds it (what was held before is
    // not given back).
    void Create();
    // One run of `text` before run `index`. An all-zero text state reads as
    // the defaults.
    void Add(unsigned int flags, long index, unsigned char* text, long textLength, host::PDEFontElement font,
             host::PDEGraphicState* state, unsigned int stateSize, host::PDETextState* textState,
             unsigned int textStateSize, host::ASFixedMatrix* textMatrix, host::ASFixedMatrix* strokeMatrix);
};

class CPDEPath : public CPDEElement {
public:
    CPDEPath() = default;
    // Makes a new empty path and holds it.
    void Create();
    // One segment (host::pdesegment) with six fixed-point coordinates.
    void AddSegment(unsigned int op, long x1, long y1, long x2, long y2, long x3, long y3);
    // host::pdepaint flags.
    void SetPaintOp(unsigned int op);
};

class CPDEFont : public CPDEObject {
public:
    CPDEFont() = default;
    // A font element from a font dictionary, held (what was held before is
    // not given back).
    void CreateFromCosObj(const host::CosObj* fontDict);
    operator host::PDEFontElement() const { return static_cast<host::PDEFontElement>(GetPDEObject()); }
};
