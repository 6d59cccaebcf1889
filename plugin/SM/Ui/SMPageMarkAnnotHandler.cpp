#include "SM/Ui/SMPageMarkAnnotHandler.h"

#include "Libraries/Corvale/Acrobat/HostVersion.h"
#include "SM/Engine/PageMarks/PageMarkFormat.h"
#include "host/annotations.h"
#include "host/view_annot_handlers.h"
#include "host/view_drawing.h"

namespace {

host::AVAnnotHandlerRec annotHandler;

// The text size of the lines: the system font's, whatever the zoom, as the
// lines themselves scale with the zoom and cut what does not fit.
constexpr int kTextSize = 12;
constexpr host::AVDevCoord kInset = 5;
constexpr host::AVDevCoord kFrameWidth = 2;

host::PDColorValue Gray(double level)
{
    host::PDColorValue color;
    color.space = host::PDColorSpace::RGB;
    for (int i = 0; i < 3; ++i)
        color.value[i] = host::fixedFromDouble(level);
    return color;
}

host::ASFixed GetLayer(host::AVAnnotHandler, const host::CosObj&) { return 0; }

host::ASAtom Annotation_GetType(host::AVAnnotHandler) { return host::atomFromString(pagemark::kSubtype); }

// Where the mark shows: its rectangle in the page view, scaled with the
// zoom like the box that is drawn, so that a redraw of that area covers
// the whole box.
void GetBBox(host::AVAnnotHandler, host::AVPageView* view, const host::CosObj& annot, host::AVDevRect* bbox)
{
    try {
        *bbox = host::annotDeviceRect(view, annot);
    } catch (const host::HostError&) {
        *bbox = {};
    }
}

void Annotation_Draw(host::AVAnnotHandler, const host::CosObj& annot, host::AVPageView* view)
{
    try {
        ORV_REQUIRE_HOST(host::Area::View, 2, 0, "gAcroViewVersion >=0x00020000");
        if (!host::annotIsValid(host::annotFromCosObj(annot)))
            return;
        const host::AVDevRect rect = host::annotDeviceRect(view, annot);
        const host::PDColorValue remembered = host::pageViewGetColor(view);
        const host::PDColorValue white = Gray(1), black = Gray(0);
        host::pageViewSetColor(view, &white);
        host::pageViewDrawRect(view, rect);
        host::pageViewSetColor(view, &black);
        host::pageViewDrawRectOutline(view, rect, kFrameWidth, nullptr, 0);
        host::pageViewSetColor(view, &remembered);
        host::CosObj values[pagemark::kValueCount];
        for (int i = 0; i < pagemark::kValueCount; ++i)
            values[i] = host::cosDictGet(annot, pagemark::kKeys[i]);
        DrawMarkAnnot(view, rect, values[0], values[1], values[2], values[3], values[4]);
    } catch (const host::HostError&) {
        // This mark is not drawn; the others are.
    }
}

} // namespace

void DrawMarkAnnot(host::AVPageView* view, const host::AVDevRect& rect, const host::CosObj& fileName,
                   const host::CosObj& title, const host::CosObj& subject, const host::CosObj& author,
                   const host::CosObj& keywords)
{
    const host::AVDevRect inset{rect.left + kInset, rect.top + kInset, rect.right - kInset, rect.bottom - kInset};
    const host::AVDevCoord lineHeight = (inset.bottom - inset.top) / pagemark::kValueCount;
    const host::CosObj* values[pagemark::kValueCount] = {&fileName, &title, &subject, &author, &keywords};
    for (int i = 0; i < pagemark::kValueCount; ++i) {
        const host::AVDevCoord top = inset.top + i * lineHeight;
        const host::AVDevRect line{inset.left, top, inset.right, top + lineHeight};
        if (lineHeight <= 0 || host::cosType(*values[i]) != host::CosType::String)
            continue;
        host::pageViewDrawText(view, line, host::cosStringValue(*values[i]), kTextSize);
    }
}

void InitForPageMarkers()
{
    annotHandler = {};
    annotHandler.flags = 0;
    annotHandler.draw = &Annotation_Draw;
    annotHandler.getType = &Annotation_GetType;
    annotHandler.getLayer = &GetLayer;
    annotHandler.getViewBBox = &GetBBox;
    ORV_REQUIRE_HOST(host::Area::View, 2, 0, "gAcroViewVersion >=0x00020000");
    host::registerAnnotHandler(&annotHandler);
}

void UnregisterPageMarksAnnotHandler()
{
    // Whatever the host's version: a handler left registered would point
    // into a plug-in that is no longer loaded.
    ORV_REQUIRE_HOST(host::Area::View, 2, 0, "gAcroViewVersion >=0x00020000");
    host::unregisterAnnotHandler(&annotHandler);
}
