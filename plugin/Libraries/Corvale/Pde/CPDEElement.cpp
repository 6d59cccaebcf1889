/*
 * Wraps one page element: the host is asked for its box, clip, graphic state and matrix, and the
 * plug-in adds hit testing, redrawing and on-screen outlines. GetBBox and GetMatrix copy the
 * host's answer into a member and return its address. Form elements are handled through CPDEForm,
 * either by their first image or, when the form is not a single image, by their box. Outlines are
 * OpaqueRgnHandle objects: unit-square corners mapped by a matrix to device points, closed by
 * repeating the first corner.
 */
#include "Libraries/Corvale/Pde/CPDEElement.h"

#include <memory>

#include "Libraries/Corvale/Acrobat/HostVersion.h"
#include "Libraries/Corvale/Cos/CCosDict.h"
#include "Libraries/Corvale/Cos/CCosStream.h"
#include "Libraries/Corvale/Cos/UCosKeys.h"
#include "Libraries/Corvale/Headers/CorvaleErrors.h"
#include "Libraries/Corvale/Pde/CPDEClip.h"
#include "Libraries/Corvale/Pde/CPDEContent.h"
#include "Libraries/Corvale/Pde/CPDEForm.h"
#include "Libraries/Corvale/Pde/CPDEImage.h"
#include "Libraries/Corvale/Pde/UAcroFormUtils.h"
#include "Libraries/Corvale/Utilities/UAcroMatrixUtils.h"
#include "host/view_documents.h"
#include "host/view_page_view.h"

#define ORV_REQUIRE_PDE_READ() ORV_REQUIRE_HOST(host::Area::PDE, 4, 0, "gPDFEditReadVersion >=PDFEditReadHFT_VERSION_4")
#define ORV_REQUIRE_PDE_WRITE() ORV_REQUIRE_HOST(host::Area::PDE, 4, 0, "gPDFEditWriteVersion >=PDFEditWriteHFT_VERSION_4")
#define ORV_REQUIRE_VIEW() ORV_REQUIRE_HOST(host::Area::View, 6, 0, "gAcroViewVersion >=0x00060000")

host::PDEElement CPDEElement::CopyElement(unsigned int)
{
    ORV_REQUIRE_PDE_WRITE();
    return host::pdeElementCopy(*this);
}

host::ASFixedRect* CPDEElement::GetBBox()
{
    ORV_REQUIRE_PDE_READ();
    // Kept in mBBox, so the pointer answered stays valid until the next GetBBox on this wrapper.
    mBBox = host::pdeElementGetBBox(*this);
    return &mBBox;
}

host::PDEClip CPDEElement::GetClip()
{
    ORV_REQUIRE_PDE_READ();
    return host::pdeElementGetClip(*this);
}

void CPDEElement::SetClip(host::PDEClip clip)
{
    ORV_REQUIRE_PDE_WRITE();
    host::pdeElementSetClip(*this, clip);
}

void CPDEElement::GetGState(host::PDEGraphicState* state)
{
    ORV_REQUIRE_PDE_READ();
    *state = host::pdeElementGetGState(*this);
}

void CPDEElement::SetGState(host::PDEGraphicState* state)
{
    ORV_REQUIRE_PDE_WRITE();
    host::pdeElementSetGState(*this, *state);
}

host::ASFixedMatrix* CPDEElement::GetMatrix()
{
    ORV_REQUIRE_PDE_READ();
    mMatrix = host::pdeElementGetMatrix(*this);
    return &mMatrix;
}

void CPDEElement::SetMatrix(host::ASFixedMatrix* matrix)
{
    ORV_REQUIRE_PDE_WRITE();
    host::pdeElementSetMatrix(*this, *matrix);
}

void CPDEElement::ConcatMatrix(host::ASFixedMatrix* matrix, unsigned char withClip)
{
    // The current matrix, concatenated with the given one, replaces it through SetMatrix.
    CAcroMatrix combined(*GetMatrix());
    combined.Concat(CAcroMatrix(*matrix));
    host::ASFixedMatrix result;
    combined.SetFixedMatrix(result);
    SetMatrix(&result);
    if (!withClip)
        return;
    host::PDEClip clip = GetClip();
    if (!clip)
        return;
    // Each clip element gets the same matrix, with withClip 0 so that the clips of clip elements
    // are not moved as well; the count is re-read on each turn.
    CPDEClip wrapped(clip);
    for (long i = 0; i < wrapped.GetNumElems(); ++i)
        CPDEElement(wrapped.GetElem(i), 1).ConcatMatrix(matrix, 0);
}

int16_t CPDEElement::IsAtPoint(host::ASFixedPoint& point, const host::PDDoc& doc, unsigned int pageNum,
                               host::AVPageView* view)
{
    ORV_REQUIRE_PDE_READ();
    // A non-form element is tested by the host. A form is tested through its first image, and a
    // form with no image is never at the point.
    if (GetType() != host::pdetype::Form)
        return host::pdeElementIsAtPoint(*this, point) ? 1 : 0;
    CPDEForm form(static_cast<host::PDEElement>(*this), 0);
    host::PDEElement image = form.GetFirstImage();
    if (!image)
        return 0;
    if (!view)
        return host::pdeElementIsAtPoint(image, point) ? 1 : 0;
    StPDEPageContents content(doc, pageNum);
    CAcroMatrix placed;
    UAcroFormUtils::GetFirstImageInFormOnPage(content, *this, placed);
    OpaqueRgnHandle* outline = nullptr;
    GetSelectionRectRgn(view, placed, outline, 1);
    StRgnHandle held(outline, 1);
    ORV_REQUIRE_VIEW();
    // The outline was built relative to the view, so the device point is shifted by the aperture's
    // top-left to match. For example, aperture left 100, top 50 turns device (130, 80) into (30,
    // 30).
    host::AVDevPoint device = view->pagePointToDevice(point);
    const host::AVDevRect aperture = view->aperture();
    device.x -= aperture.left;
    device.y -= aperture.top;
    return PtInRgn(device, held) ? 1 : 0;
}

int16_t CPDEElement::IsAtRect(host::ASFixedRect& rect)
{
    ORV_REQUIRE_PDE_READ();
    return host::pdeElementIsAtRect(*this, rect) ? 1 : 0;
}

void CPDEElement::RefreshElement(host::AVDoc* avDoc)
{
    ORV_REQUIRE_VIEW();
    host::AVPageView* view = avDoc->pageView();
    if (!view)
        return;
    host::AVDevRect rect = view->pageRectToDevice(*GetBBox());
    // The box, widened with InflateAVRect by 1, is invalidated and then drawn at once by drawNow.
    UAcroBoxUtils::InflateAVRect(rect, 1);
    view->invalidateRect(&rect);
    view->drawNow();
}

void CPDEElement::RemoveClip()
{
    ORV_REQUIRE_PDE_WRITE();
    // A new empty clip is set, then this function's own reference to it is released.
    host::PDEClip empty = host::pdeClipCreate();
    SetClip(empty);
    host::pdeRelease(empty);
}

void CPDEElement::CopyClipAndExtGStates(host::PDEImage target, unsigned char useCopy, unsigned char copyClip)
{
    // Every exception is swallowed, so a failure after the clip is set leaves the target with that
    // clip and its old graphic state.
    try {
        if (copyClip) {
            host::PDEClip clip = useCopy ? GetCopyOfClip() : GetClip();
            if (clip) {
                host::pdeElementSetClip(target, clip);
                // Only a copy made by GetCopyOfClip is released here.
                if (useCopy)
                    host::pdeRelease(clip);
            }
        }
        host::PDEGraphicState state;
        GetGState(&state);
        host::pdeElementSetGState(target, state);
    } catch (...) {
    }
}

host::PDEClip CPDEElement::GetCopyOfClip()
{
    host::PDEClip clip = GetClip();
    return clip ? host::pdeClipCopy(clip) : nullptr;
}

host::ASAtom CPDEElement::GetName(host::AVDoc* avDoc) { return GetName(avDoc->pdDoc()); }

host::ASAtom CPDEElement::GetName(const host::PDDoc& doc)
{
    // Only image and form elements yield a Cos object; every other element gets NullAtom.
    const host::CosObj xobject = GetCosObj();
    if (xobject.isNull())
        return host::NullAtom;
    try {
        CCosStream stream(host::cosDocOf(doc), xobject);
        // Any exception while reading the stream's Name attribute also answers NullAtom.
        return stream.GetAttributesDict()->GetKeyName(UCosKeys::Name, false);
    } catch (...) {
        return host::NullAtom;
    }
}

host::CosObj CPDEElement::GetCosObj()
{
    const int32_t type = GetType();
    if (type == host::pdetype::Image)
        return CPDEImage(GetPDEObject()).GetCosObj();
    if (type == host::pdetype::Form)
        return CPDEForm(GetPDEObject(), 1).GetCosObj();
    return host::CosObj();
}

OpaqueRgnHandle* CPDEElement::GetElementRgn(host::AVPageView* view)
{
    CAcroMatrix m;
    if (GetType() == host::pdetype::Form) {
        CPDEForm form(GetPDEObject(), 1);
        // A form that is not a single image is outlined by its box, with the matrix mapping the
        // unit square onto it. For example, box left 10, bottom 20, right 110, top 70 gives scale
        // 100 by 50 and offset (10, 20).
        if (form.IsNonSingleImageForm()) {
            const host::ASFixedRect box = *GetBBox();
            const double left = host::fixedToDouble(box.left), top = host::fixedToDouble(box.top);
            const double right = host::fixedToDouble(box.right), bottom = host::fixedToDouble(box.bottom);
            m.SetMatrix(right - left, 0, 0, top - bottom, left, bottom);
        } else if (host::PDEElement image = form.GetFirstImage()) {
            m = CAcroMatrix(host::pdeElementGetMatrix(image));
        }
    } else {
        m = CAcroMatrix(*GetMatrix());
    }
    auto* outline = new (std::nothrow) OpaqueRgnHandle;
    if (!outline)
        throw host::PluginError(kMemoryFullError);
    // Held by the unique_ptr while the corners are transformed, so an exception frees it; release
    // then hands it to the caller.
    std::unique_ptr<OpaqueRgnHandle> held(outline);
    // Top-left, top-right, bottom-right, bottom-left and top-left again, so the outline closes.
    for (auto [x, y] : {std::pair{0.0, 1.0}, {1.0, 1.0}, {1.0, 0.0}, {0.0, 0.0}, {0.0, 1.0}}) {
        host::AVDevPoint point;
        UAcroMatrixUtils::TransformPointToDevice(view, m, x, y, point, 1);
        outline->points.push_back(point);
    }
    return held.release();
}

void CPDEElement::GetSelectionRect(host::AVPageView* view, const CAcroMatrix& matrix, SSelectionRect& out,
                                   unsigned char relative)
{
    UAcroMatrixUtils::TransformPointToDevice(view, matrix, 0, 1, out.topLeft, relative);
    UAcroMatrixUtils::TransformPointToDevice(view, matrix, 1, 1, out.topRight, relative);
    UAcroMatrixUtils::TransformPointToDevice(view, matrix, 1, 0, out.bottomRight, relative);
    UAcroMatrixUtils::TransformPointToDevice(view, matrix, 0, 0, out.bottomLeft, relative);
}

void CPDEElement::GetSelectionRectRgn(host::AVPageView* view, const CAcroMatrix& matrix, OpaqueRgnHandle*& out,
                                      unsigned char relative)
{
    SSelectionRect corners;
    GetSelectionRect(view, matrix, corners, relative);
    out = new (std::nothrow) OpaqueRgnHandle;
    if (!out)
        throw host::PluginError(kMemoryFullError);
    // The corners in the same closed order as GetElementRgn; the caller owns out.
    out->points = {corners.topLeft, corners.topRight, corners.bottomRight, corners.bottomLeft, corners.topLeft};
}
