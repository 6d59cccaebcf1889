// Font objects of the page-content layer: a font the host keeps in a
// document of its own, ready to be copied into the pages of any document,
// with the metrics that measure text set in it.
//
// A PDEFont is a counted handle: copies share one font, and the last one
// to go releases it (its own document closes with it). Fonts are simple
// fonts with one byte per character; the standard fonts and system fonts
// use WinAnsiEncoding, Symbol and ZapfDingbats their own encodings.
#pragma once

#include <memory>
#include <string_view>

#include "host/cos.h"
#include "host/fixed.h"
#include "host/fonts.h"

namespace host {

class PDEFont {
public:
    struct Data;

    // No font.
    PDEFont() = default;
    explicit PDEFont(std::shared_ptr<const Data> data) : m_data(std::move(data)) {}
    bool isNull() const { return !m_data; }
    bool operator==(const PDEFont& other) const { return m_data == other.m_data; }

    // The font dictionary in the font's own document; the null object for
    // no font. Copy it (with what it refers to) into a document to use it
    // there.
    CosObj cosObj() const;
    // What the dictionary says about widths, ascent and descent. Raises
    // BadParameter for no font.
    const FontMetrics& metrics() const;

private:
    std::shared_ptr<const Data> m_data;
};

// A standard Type 1 font, never embedded, under any spelling that
// standardFontName knows, with WinAnsiEncoding or with the font's own
// encoding. Raises FontNotFound for other names.
PDEFont createStandardFont(std::string_view spelling, bool winAnsi);
// A system font, its whole file embedded or not embedded. Raises
// FontNotFound when its file cannot be read.
PDEFont createSystemFont(const SystemFont& font, bool embed);

// The box of `bytes` set in `font` at `size` points (see textRunBox).
ASFixedRect textRunBox(const PDEFont& font, std::string_view bytes, double size);

} // namespace host
