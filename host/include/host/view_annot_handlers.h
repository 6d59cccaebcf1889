// Annotation handlers: a plug-in draws the annotations of a subtype the
// host does not know. Handlers are registered by address, one per subtype
// (a later registration for the same subtype replaces the earlier one); the
// record is the plug-in's and must stay valid while registered.
//
// When a page view draws, every annotation on its visible pages whose
// subtype has a handler with a draw procedure is drawn by it, lower layers
// first, in the page's order within a layer. An annotation is handed over
// as its Cos dictionary.
#pragma once

#include <cstdint>

#include "host/core.h"
#include "host/cos.h"
#include "host/fixed.h"
#include "host/view_types.h"

namespace host {

struct AVAnnotHandlerRec;
using AVAnnotHandler = AVAnnotHandlerRec*;

struct AVAnnotHandlerRec {
    uint32_t size = sizeof(AVAnnotHandlerRec);
    uint32_t flags = 0;
    void (*draw)(AVAnnotHandler handler, const CosObj& annot, AVPageView* view) = nullptr;
    ASAtom (*getType)(AVAnnotHandler handler) = nullptr;
    ASFixed (*getLayer)(AVAnnotHandler handler, const CosObj& annot) = nullptr;
    void (*getViewBBox)(AVAnnotHandler handler, AVPageView* view, const CosObj& annot, AVDevRect* bbox) = nullptr;
};

// Refused (false) without getType or with the null atom as type.
bool registerAnnotHandler(AVAnnotHandler handler);
// Removes the handler if it is the one registered for its subtype.
void unregisterAnnotHandler(AVAnnotHandler handler);
AVAnnotHandler annotHandlerByType(ASAtom subtype);

// Where an annotation shows in a page view: its handler's view box when it
// has one, else annotDeviceRect.
AVDevRect annotViewBBox(AVPageView* view, const CosObj& annot);
// The annotation's /Rect mapped to device space through the page its /P
// names (the view's drawing page when /P names none); empty without a
// usable /Rect.
AVDevRect annotDeviceRect(AVPageView* view, const CosObj& annot);

} // namespace host
