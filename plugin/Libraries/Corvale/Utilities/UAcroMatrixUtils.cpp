/*
 * Maps points through a CAcroMatrix into the host's fixed-point user space and then into a page
 * view's device space, and grows device rectangles. TransformPointToDevice builds on
 * TransformPointToUser, so both convert coordinates the same way.
 */
#include "Libraries/Corvale/Utilities/UAcroMatrixUtils.h"

#include "Libraries/Corvale/Acrobat/HostVersion.h"
#include "host/view_page_view.h"

void UAcroMatrixUtils::TransformPointToUser(const CAcroMatrix& m, double x, double y, host::ASFixedPoint& out)
{
    m.TransformPoint(x, y);
    out.h = host::fixedFromDouble(x);
    out.v = host::fixedFromDouble(y);
}

void UAcroMatrixUtils::TransformPointToDevice(host::AVPageView* view, const CAcroMatrix& m, double x, double y,
                                              host::AVDevPoint& out, unsigned char relative)
{
    ORV_REQUIRE_HOST(host::Area::View, 6, 0, "gAcroViewVersion >=0x00060000");
    host::ASFixedPoint user;
    TransformPointToUser(m, x, y, user);
    out = view->pagePointToDevice(user);
    // Subtracting the aperture's left and top puts (0, 0) at the aperture's corner. For example,
    // device (120, 80) with the aperture at (20, 30) becomes (100, 50).
    if (relative) {
        const host::AVDevRect aperture = view->aperture();
        out.x -= aperture.left;
        out.y -= aperture.top;
    }
}

void UAcroBoxUtils::InflateAVRect(host::AVDevRect& r, long n)
{
    const auto amount = static_cast<int16_t>(n);
    r.left -= amount;
    r.top -= amount;
    r.right += amount;
    r.bottom += amount;
}
