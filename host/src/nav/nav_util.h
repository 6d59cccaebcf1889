// Helpers of the navigation and interaction objects: color arrays and the
// action of a link or bookmark.
#pragma once

#include <qpdf/QPDF.hh>

#include "cos/cos_helpers.h"
#include "host/color.h"

namespace host::detail {

// [g], [r g b] or [c m y k].
QPDFObjectHandle colorArray(const PDColorValue& color);
// False for anything but an array of 1, 3 or 4 numbers.
bool readColorArray(QPDFObjectHandle array, PDColorValue& color);

// The action of a link or bookmark: /A when it is a dictionary; else, with
// /Dest, a direct GoTo built from it (not put into the item); else null.
QPDFObjectHandle actionOrDest(QPDFObjectHandle item);
// Writes /A and removes /Dest; a bare named destination is written as
// /Dest instead; a null action removes both. Anything else raises
// BadParameter.
void putAction(QPDFObjectHandle item, QPDFObjectHandle action);

// The array createDestination makes, not yet told its document.
QPDFObjectHandle destinationArray(const PDDoc& doc, const PDPage& page, ASAtom fit, const ASFixedRect& rect,
                                  ASFixed zoom, int pageNumber);

} // namespace host::detail
