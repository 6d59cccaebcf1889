/*
 * Builds the fixed-point box of a byte string in a font by summing each byte's width and scaling
 * the per-thousand metrics to the size.
 */
#include "host/fonts.h"

namespace host {

ASFixedRect textRunBox(const FontMetrics& font, std::string_view bytes, double size)
{
    double advance = 0;
    for (char byte : bytes)
        advance += font.widths[static_cast<uint8_t>(byte)];
    const double scale = size / 1000.0;
    return ASFixedRect{0, fixedFromDouble(font.ascent * scale), fixedFromDouble(advance * scale),
                       fixedFromDouble(font.descent * scale)};
}

} // namespace host
