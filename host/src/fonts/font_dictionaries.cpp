// Font dictionaries for the fonts the host can put into a document.
#include <qpdf/QPDF.hh>

#include "cos/doc_state.h"
#include "fonts/fallback_fonts.h"
#include "fonts/own_encoding.h"
#include "host/files.h"
#include "host/fonts.h"

namespace host {

namespace {

// /FirstChar and /LastChar give this range, so /Widths holds 224 entries, for codes 32 through
// 255.
constexpr int FirstWidthCode = 32;
constexpr int LastWidthCode = 255;

QPDFObjectHandle name(const std::string& text) { return QPDFObjectHandle::newName("/" + text); }

// Whole values are written as integers and others as reals with three decimals.
QPDFObjectHandle number(double value)
{
    if (value == static_cast<double>(static_cast<long long>(value)))
        return QPDFObjectHandle::newInteger(static_cast<long long>(value));
    return QPDFObjectHandle::newReal(value, 3, true);
}

// Made indirect before being returned, so the font dictionary refers to it by reference.
QPDFObjectHandle fontDescriptor(QPDF& pdf, const FontMetrics& metrics)
{
    QPDFObjectHandle descriptor = QPDFObjectHandle::newDictionary();
    descriptor.replaceKey("/Type", name("FontDescriptor"));
    descriptor.replaceKey("/FontName", name(metrics.name));
    descriptor.replaceKey("/Flags", QPDFObjectHandle::newInteger(metrics.flags));
    QPDFObjectHandle box = QPDFObjectHandle::newArray();
    for (double edge : metrics.bbox)
        box.appendItem(number(edge));
    descriptor.replaceKey("/FontBBox", box);
    descriptor.replaceKey("/ItalicAngle", number(metrics.italicAngle));
    descriptor.replaceKey("/Ascent", number(metrics.ascent));
    descriptor.replaceKey("/Descent", number(metrics.descent));
    descriptor.replaceKey("/CapHeight", number(metrics.capHeight));
    descriptor.replaceKey("/StemV", number(metrics.stemV));
    return pdf.makeIndirectObject(descriptor);
}

QPDFObjectHandle fontProgram(QPDF& pdf, const SystemFont& font)
{
    // The whole file goes in, not a subset of the glyphs used.
    const std::string data = readWholeFile(ASPathName(font.file));
    QPDFObjectHandle stream = QPDFObjectHandle::newStream(&pdf, data);
    // A TrueType program gives its length as /Length1; CFF outlines go in as the OpenType file,
    // marked by /Subtype.
    if (font.outlines == SystemFont::Outlines::TrueType)
        stream.getDict().replaceKey("/Length1", QPDFObjectHandle::newInteger(static_cast<long long>(data.size())));
    else
        stream.getDict().replaceKey("/Subtype", name("OpenType"));
    return stream;
}

// A new object changes the document like any other edit.
CosObj added(const QPDFObjectHandle& object)
{
    detail::touchOwner(object);
    return CosObj(object);
}

} // namespace

CosObj makeStandardFontDictionary(const CosDoc& doc, std::string_view spelling)
{
    QPDF& pdf = doc.qpdf();
    const std::optional<std::string> baseFont = standardFontName(spelling);
    // An unknown spelling raises FontNotFound before anything is added to the document.
    if (!baseFont)
        raise(errors::FontNotFound, "no standard font is called " + std::string(spelling));
    QPDFObjectHandle font = QPDFObjectHandle::newDictionary();
    font.replaceKey("/Type", name("Font"));
    font.replaceKey("/Subtype", name("Type1"));
    font.replaceKey("/BaseFont", name(*baseFont));
    // Symbol and ZapfDingbats keep their built-in encodings; every other standard font uses
    // WinAnsiEncoding.
    if (*baseFont != "Symbol" && *baseFont != "ZapfDingbats") {
        font.replaceKey("/Encoding", name("WinAnsiEncoding"));
    } else {
        // Readers take these fonts' glyph names to characters of their own
        // choosing (the ohm sign for Omega); the map gives back what was
        // typed.
        std::vector<std::pair<unsigned, std::u32string>> entries;
        const std::array<char32_t, 256>& characters = ownEncodingCharacters(*baseFont);
        // A code whose character is 0 gets no entry in the map.
        for (unsigned code = 0; code < characters.size(); ++code)
            if (characters[code] != 0)
                entries.emplace_back(code, std::u32string(1, characters[code]));
        // Without any entry no ToUnicode stream is added.
        if (!entries.empty())
            font.replaceKey("/ToUnicode",
                            QPDFObjectHandle::newStream(&pdf, detail::toUnicodeCMap(entries, 1)));
    }
    return added(pdf.makeIndirectObject(font));
}

CosObj makeSystemFontDictionary(const CosDoc& doc, const SystemFont& systemFont, bool embed)
{
    QPDF& pdf = doc.qpdf();
    const FontMetrics metrics = systemFontMetrics(systemFont);
    QPDFObjectHandle descriptor = fontDescriptor(pdf, metrics);
    // Without embedding, the dictionary names the font and a reader supplies the outlines itself.
    if (embed)
        descriptor.replaceKey(systemFont.outlines == SystemFont::Outlines::TrueType ? "/FontFile2" : "/FontFile3",
                              fontProgram(pdf, systemFont));

    QPDFObjectHandle widths = QPDFObjectHandle::newArray();
    // The metrics give a width for each code; only codes 32 to 255 are written.
    for (int code = FirstWidthCode; code <= LastWidthCode; ++code)
        widths.appendItem(number(metrics.widths[code]));
    QPDFObjectHandle font = QPDFObjectHandle::newDictionary();
    font.replaceKey("/Type", name("Font"));
    // CFF outlines make a Type 1 font in PDF terms, whatever file carries them.
    font.replaceKey("/Subtype", name(systemFont.outlines == SystemFont::Outlines::TrueType ? "TrueType" : "Type1"));
    font.replaceKey("/BaseFont", name(metrics.name));
    font.replaceKey("/FirstChar", QPDFObjectHandle::newInteger(FirstWidthCode));
    font.replaceKey("/LastChar", QPDFObjectHandle::newInteger(LastWidthCode));
    font.replaceKey("/Widths", widths);
    font.replaceKey("/Encoding", name("WinAnsiEncoding"));
    font.replaceKey("/FontDescriptor", descriptor);
    return added(pdf.makeIndirectObject(font));
}

} // namespace host
