// A page element: text, path, image, form or container, with its matrix,
// clip and graphic state, hit tests, device outlines and redraw.
#pragma once

#include "Libraries/Corvale/Pde/CPDEObject.h"
#include "Libraries/Corvale/Pde/StRgnHandle.h"
#include "Libraries/Corvale/Utilities/CAcroMatrix.h"
#include "host/pd.h"

namespace host {
class AVDoc;
class AVPageView;
} // namespace host

// The device corners of the unit square under a matrix, measured from the
// page view's aperture.
struct SSelectionRect {
    host::AVDevPoint topLeft;     // (0, 1)
    host::AVDevPoint topRight;    // (1, 1)
    host::AVDevPoint bottomLeft;  // (0, 0)
    host::AVDevPoint bottomRight; // (1, 0)
};

class CPDEElement : public CPDEObject {
public:
    CPDEElement() = default;
    CPDEElement(host::PDEElement element, unsigned char hold) : CPDEObject(element, hold) {}

    virtual host::PDEElement CopyElement(unsigned int flags);
    // Valid until the next call or the wrapper's end.
    virtual host::ASFixedRect* GetBBox();
    virtual host::PDEClip GetClip();
    virtual void SetClip(host::PDEClip clip);
    virtual void GetGState(host::PDEGraphicState* state);
    virtual void SetGState(host::PDEGraphicState* state);
    virtual host::ASFixedMatrix* GetMatrix();
    virtual void SetMatrix(host::ASFixedMatrix* matrix);
    // The element's matrix, then `matrix`; with `withClip`, each element of
    // its clip too.
    virtual void ConcatMatrix(host::ASFixedMatrix* matrix, unsigned char withClip);
    virtual int16_t IsAtPoint(host::ASFixedPoint& point, const host::PDDoc& doc, unsigned int pageNum,
                              host::AVPageView* view);
    virtual int16_t IsAtRect(host::ASFixedRect& rect);
    virtual void RefreshElement(host::AVDoc* avDoc);
    virtual void RemoveClip();
    // Swallows every error.
    virtual void CopyClipAndExtGStates(host::PDEImage target, unsigned char useCopy, unsigned char copyClip);
    // Null when there is no clip, else a copy the caller releases.
    virtual host::PDEClip GetCopyOfClip();
    virtual host::ASAtom GetName(host::AVDoc* avDoc);
    virtual host::ASAtom GetName(const host::PDDoc& doc);
    // An image's or form's XObject; the null object otherwise.
    virtual host::CosObj GetCosObj();
    // A new outline the caller owns (delete, or an owning StRgnHandle).
    virtual OpaqueRgnHandle* GetElementRgn(host::AVPageView* view);

    static void GetSelectionRect(host::AVPageView* view, const CAcroMatrix& matrix, SSelectionRect& out,
                                 unsigned char relative);
    static void GetSelectionRectRgn(host::AVPageView* view, const CAcroMatrix& matrix, OpaqueRgnHandle*& out,
                                    unsigned char relative);

    operator host::PDEElement() const { return static_cast<host::PDEElement>(GetPDEObject()); }

private:
    host::ASFixedRect mBBox;
    host::ASFixedMatrix mMatrix;
};
