// Helpers of the navigation and interaction objects: color arrays and the
// action of a link or bookmark.
#pragma once

#include <qpdf/QPDF.hh>

#include "cos/cos_helpers.h"
#include "host/color.h"

namespace host::detail {

// [g], [r g b] or [c m y k].
QPDFObjectHandle colorArray(const PDColorValue& color);
// [r g b] of any colour, as outline items hold their colour.
QPDFObjectHandle rgbColorArray(const PDColorValue& color);
// False for anything but an array of 1, 3 or 4 numbers.
bool readColorArray(QPDFObjectHandle array, PDColorValue& color);

// The action of a link or bookmark: /A when it is a dictionary; else, with
// /Dest, a direct GoTo built from it (not put into the item); else null.
QPDFObjectHandle actionOrDest(QPDFObjectHandle item);
// Writes /A and removes /Dest; a bare named destination is written as
// /Dest instead; a null action removes both. Anything else raises
// BadParameter.
void putAction(QPDFObjectHandle item, QPDFObjectHandle action);

// The name object of `text`, made once and then shared by every dictionary
// and array given it: a name never changes, and this one belongs to no
// document (it must never be given one, see owned()). For the names that
// links and their actions write by the thousand (/Annot, /Link, /GoTo,
// /XYZ): one object each instead of one per link.
QPDFObjectHandle sharedName(std::string_view text);

// The array createDestination makes, not yet told its document.
QPDFObjectHandle destinationArray(const PDDoc& doc, const PDPage& page, ASAtom fit, const ASFixedRect& rect,
                                  ASFixed zoom, int pageNumber);

} // namespace host::detail
