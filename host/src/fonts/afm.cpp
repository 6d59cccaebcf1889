/*
 * Parses AFM font metrics text line by line. parseAfm splits the text at newlines, trims each line
 * and reads header keys by their first word until StartCharMetrics, then hands every line to
 * parseCharMetrics until one beginning with EndCharMetrics. parseCharMetrics cuts a line at
 * semicolons and fills one AfmGlyph, stored under its N name. Every value goes through number,
 * which gives nothing for text that is not wholly a finite number, so malformed fields fall back
 * to defaults rather than failing the parse.
 */
#include "fonts/afm.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace host {

namespace {

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

std::vector<std::string_view> words(std::string_view text)
{
    std::vector<std::string_view> result;
    size_t i = 0;
    while (i < text.size()) {
        // Runs of spaces, tabs and carriage returns separate words, and empty words never come
        // out, so "  A  B " gives two.
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r'))
            ++i;
        const size_t start = i;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t' && text[i] != '\r')
            ++i;
        if (i > start)
            result.push_back(text.substr(start, i - start));
    }
    return result;
}

std::optional<double> number(std::string_view text)
{
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole field must be the number: "12abc" leaves end short and gives nothing, as do inf
    // and nan; from_chars also takes no leading plus sign.
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// "C 65 ; WX 722 ; N A ; B 14 0 654 729 ;"
void parseCharMetrics(std::string_view line, AfmFont& font)
{
    AfmGlyph glyph;
    std::string name;
    size_t start = 0;
    // The comparison is <= so that the piece after the last semicolon is read too: for "N A ;"
    // (five characters) it reads "N A ", then the empty piece at 5, and stops at 6.
    while (start <= line.size()) {
        size_t end = line.find(';', start);
        if (end == std::string_view::npos)
            end = line.size();
        const std::vector<std::string_view> fields = words(line.substr(start, end - start));
        if (!fields.empty()) {
            const std::string_view key = fields[0];
            if ((key == "C" || key == "CH") && fields.size() >= 2) {
                // A code outside 0..255 (or not a whole number) encodes no glyph.
                const double code = number(fields[1]).value_or(-1);
                // CH is recognised but its code is not kept, so such a glyph stays unencoded; a C
                // of 65 gives 65, while 65.5 or 300 give -1.
                if (key == "C")
                    glyph.code = code >= 0 && code <= 255 && code == std::floor(code) ? static_cast<int>(code) : -1;
            } else if ((key == "WX" || key == "W0X") && fields.size() >= 2) {
                glyph.width = number(fields[1]).value_or(0);
            } else if (key == "N" && fields.size() >= 2) {
                name = std::string(fields[1]);
            } else if (key == "B" && fields.size() >= 5) {
                for (int i = 0; i < 4; ++i)
                    glyph.box[i] = number(fields[i + 1]).value_or(0);
            }
        }
        start = end + 1;
    }
    // A glyph without N is dropped; a repeated name keeps the metrics of its last line.
    if (!name.empty())
        font.glyphs[name] = glyph;
}

} // namespace

std::optional<AfmFont> parseAfm(std::string_view text)
{
    AfmFont font;
    bool inCharMetrics = false;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = trimmed(text.substr(start, end - start));
        start = end + 1;
        if (inCharMetrics) {
            // Any line starting with this word ends the block (rfind at 0 is a prefix test). The
            // count after StartCharMetrics is not used, and a block never closed takes the rest of
            // the file.
            if (line.rfind("EndCharMetrics", 0) == 0)
                inCharMetrics = false;
            else
                parseCharMetrics(line, font);
            continue;
        }
        const std::vector<std::string_view> fields = words(line);
        if (fields.empty())
            continue;
        const std::string_view key = fields[0];
        // Empty when the value is absent or malformed, which leaves the optional metrics unset;
        // only ItalicAngle falls back to 0.
        const std::optional<double> value = fields.size() >= 2 ? number(fields[1]) : std::nullopt;
        if (key == "StartCharMetrics")
            inCharMetrics = true;
        else if (key == "FontName" && fields.size() >= 2)
            font.fontName = std::string(fields[1]);
        else if (key == "Ascender")
            font.ascender = value;
        else if (key == "Descender")
            font.descender = value;
        else if (key == "CapHeight")
            font.capHeight = value;
        else if (key == "StdVW")
            font.stdVW = value;
        else if (key == "ItalicAngle")
            font.italicAngle = value.value_or(0);
        else if (key == "IsFixedPitch")
            font.fixedPitch = fields.size() >= 2 && fields[1] == "true";
        else if (key == "FontBBox" && fields.size() >= 5)
            for (int i = 0; i < 4; ++i)
                font.fontBBox[i] = number(fields[i + 1]).value_or(0);
    }
    // Header values alone are not enough: a file whose metrics name no glyph answers nothing.
    if (font.glyphs.empty())
        return std::nullopt;
    return font;
}

} // namespace host
