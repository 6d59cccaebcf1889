// Small helpers the stamp classes, the stamp dialogs and the profile
// manager share: packed colours, the file name of a path, and the
// destination of a go-to link action.
#pragma once

#include <QString>
#include <cstdint>

#include "host/cos.h"
#include "host/fixed.h"
#include "host/pd.h"

namespace USUtils {

// Bits 0-7, 8-15 and 16-23 of a colour packed 0x00BBGGRR.
inline int GetRed(int color) { return color & 0xFF; }
inline int GetGreen(int color) { return (color >> 8) & 0xFF; }
inline int GetBlue(int color) { return (color >> 16) & 0xFF; }

// The part of the path after its last '/'; empty without a '/'.
QString GetNameFromPath(const QString& path);

// Replaces the "D" entry of a go-to action with an explicit destination
// [page /Fit ...]: the 0-based page, the fit type of index 0 to 8 ("XYZ"
// without zoom, "XYZ" with zoom, FitH, FitV, Fit, FitB, FitR, FitBH, FitBV)
// and its coordinates from the rectangle (all null when the rectangle is
// all zero); the zoom is a percentage. Host errors are swallowed; a fit
// index outside 0 to 8 changes nothing.
void GoToPageOK(const host::PDDoc& doc, const host::CosObj& action, long page, long fitIndex, double zoom,
                const host::ASFixedRect& rect);
// The same, then "F" becomes `fileSpec` (a go-to-remote action).
void GoToPageOK(const host::PDDoc& doc, const host::CosObj& action, long page, long fitIndex, double zoom,
                const host::ASFixedRect& rect, const host::CosObj& fileSpec);

} // namespace USUtils
