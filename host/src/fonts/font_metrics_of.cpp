// The metrics of a font dictionary already in a document.
#include <qpdf/QPDFObjectHandle.hh>

#include <algorithm>

#include "host/fonts.h"

namespace host {

namespace {

// Gives the number a PDF integer or real holds, as a double. Any other object, including the null
// a missing key yields, gives the fallback.
double numberOr(QPDFObjectHandle value, double fallback) { return value.isNumber() ? value.getNumericValue() : fallback; }

double numberOr(QPDFObjectHandle dict, const char* key, double fallback) { return numberOr(dict.getKey(key), fallback); }

// "ABCDEF+Name" names the same face as "Name".
std::string withoutSubsetTag(const std::string& name)
{
    // A subset tag is exactly six capitals followed by "+", so the name must be longer than seven
    // characters. "ABCDEF+Helvetica" gives "Helvetica", while "abcdef+X" or "ABC+X" come back
    // unchanged.
    if (name.size() > 7 && name[6] == '+'
        && std::all_of(name.begin(), name.begin() + 6, [](char c) { return c >= 'A' && c <= 'Z'; }))
        return name.substr(7);
    return name;
}

void applyDescriptor(QPDFObjectHandle descriptor, FontMetrics& metrics)
{
    // Each entry overrides what metrics already holds only when the descriptor has it as a number.
    // A standard font's AFM values therefore stay as defaults for the keys a descriptor leaves
    // out.
    metrics.ascent = numberOr(descriptor, "/Ascent", metrics.ascent);
    metrics.descent = numberOr(descriptor, "/Descent", metrics.descent);
    metrics.capHeight = numberOr(descriptor, "/CapHeight", metrics.capHeight);
    metrics.italicAngle = numberOr(descriptor, "/ItalicAngle", metrics.italicAngle);
    metrics.stemV = numberOr(descriptor, "/StemV", metrics.stemV);
    QPDFObjectHandle flags = descriptor.getKey("/Flags");
    if (flags.isInteger())
        metrics.flags = static_cast<int32_t>(flags.getIntValue());
    QPDFObjectHandle box = descriptor.getKey("/FontBBox");
    // A box of any other length is ignored, and a non-numeric corner becomes 0.
    if (box.isArray() && box.getArrayNItems() == 4)
        for (int i = 0; i < 4; ++i)
            metrics.bbox[i] = numberOr(box.getArrayItem(i), 0);
}

} // namespace

FontMetrics fontMetricsOf(const CosObj& fontDictionary)
{
    QPDFObjectHandle font = fontDictionary.handle();
    if (!font.isDictionary())
        raise(errors::CosTypeMismatch, "a font is a dictionary");
    QPDFObjectHandle subtype = font.getKey("/Subtype");
    // Type 0 and CID fonts use multi-byte codes and descendant fonts, which the 256-entry simple
    // metrics cannot describe, so they are refused here.
    if (subtype.isName() && (subtype.getName() == "/Type0" || subtype.getName() == "/CIDFontType0"
                             || subtype.getName() == "/CIDFontType2"))
        raise(errors::FontNotFound, "composite fonts have no simple metrics");
    QPDFObjectHandle baseFont = font.getKey("/BaseFont");
    // getName keeps the leading slash, which is dropped here. Without a /BaseFont name the name is
    // empty and matches no standard font.
    const std::string name = baseFont.isName() ? baseFont.getName().substr(1) : std::string();

    FontMetrics metrics;
    // The subset tag is stripped only to look the face up; metrics.name keeps the name as the
    // document spells it.
    const std::optional<std::string> standard = standardFontName(withoutSubsetTag(name));
    if (standard)
        metrics = standardFontMetrics(*standard);
    metrics.name = name;

    QPDFObjectHandle widths = font.getKey("/Widths");
    QPDFObjectHandle firstChar = font.getKey("/FirstChar");
    // A font is usable with standard metrics, with its own /Widths and /FirstChar, or with both.
    // With neither there is nothing to measure.
    if (!standard && !(widths.isArray() && firstChar.isInteger()))
        raise(errors::FontNotFound, "no metrics for the font " + name);
    QPDFObjectHandle descriptor = font.getKey("/FontDescriptor");
    if (descriptor.isDictionary())
        applyDescriptor(descriptor, metrics);
    if (widths.isArray() && firstChar.isInteger()) {
        // A Type 3 font's widths are in its own glyph space.
        double scale = 1;
        QPDFObjectHandle matrix = font.getKey("/FontMatrix");
        if (matrix.isArray() && matrix.getArrayNItems() == 6)
            scale = numberOr(matrix.getArrayItem(0), 0.001) * 1000;
        const double missing = descriptor.isDictionary() ? numberOr(descriptor, "/MissingWidth", 0) : 0;
        // For a non-standard font, codes outside the /Widths range take /MissingWidth, or 0
        // without it. A standard font keeps its AFM widths there.
        if (!standard)
            metrics.widths.fill(missing);
        const long long first = firstChar.getIntValue();
        for (int i = 0; i < widths.getArrayNItems(); ++i) {
            const long long code = first + i;
            // Codes below 0 or past 255 are dropped: with /FirstChar 250 and ten widths, only
            // codes 250 to 255 are set.
            if (code >= 0 && code < 256)
                metrics.widths[static_cast<size_t>(code)] = numberOr(widths.getArrayItem(i), missing) * scale;
        }
    }
    return metrics;
}

} // namespace host
