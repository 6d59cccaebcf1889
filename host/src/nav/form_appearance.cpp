// Normal appearances of text and choice widgets, drawn from the value,
// the default appearance string (/DA) and the widget's colours (/MK).
#include <algorithm>
#include <array>
#include <cstdio>
#include <sstream>

#include "host/text.h"
#include "nav/form_tree.h"

namespace host::detail {
namespace {

// The font every viewer has, used when /DA names none or the form's
// resources lack the font it names.
constexpr const char* DefaultAppearance = "/Helv 0 Tf 0 g";
constexpr double Padding = 2;
constexpr double AutoSizeLimit = 12;

struct Appearance {
    std::string fontName = "/Helv";
    double fontSize = 0;
    // The colour operators of /DA ("0 g", "1 0 0 rg"), as written.
    std::string colorOperators = "0 g";
};

Appearance parseAppearance(const std::string& da)
{
    Appearance appearance;
    std::istringstream stream(da);
    std::vector<std::string> tokens;
    for (std::string token; stream >> token;)
        tokens.push_back(token);
    size_t fontOperator = tokens.size();
    for (size_t index = 2; index < tokens.size(); ++index) {
        if (tokens[index] == "Tf")
            fontOperator = index;
    }
    if (fontOperator < tokens.size()) {
        appearance.fontName = tokens[fontOperator - 2];
        appearance.fontSize = std::atof(tokens[fontOperator - 1].c_str());
    }
    std::string colour;
    for (size_t index = 0; index < tokens.size(); ++index) {
        if (fontOperator < tokens.size() && index + 2 >= fontOperator && index <= fontOperator)
            continue;
        if (!colour.empty())
            colour += ' ';
        colour += tokens[index];
    }
    if (!colour.empty())
        appearance.colorOperators = colour;
    if (appearance.fontName.empty() || appearance.fontName[0] != '/')
        appearance.fontName = "/Helv";
    return appearance;
}

// WinAnsi bytes of UTF-8 text, for the standard fonts; characters the
// encoding lacks become '?'.
std::string winAnsi(std::string_view utf8)
{
    static const std::array<std::pair<char32_t, unsigned char>, 9> extras = {{
        {0x20AC, 0x80}, {0x2022, 0x95}, {0x2013, 0x96}, {0x2014, 0x97}, {0x2018, 0x91},
        {0x2019, 0x92}, {0x201C, 0x93}, {0x201D, 0x94}, {0x2026, 0x85},
    }};
    std::string out;
    const std::string clean = utf8Sanitized(utf8);
    for (size_t index = 0; index < clean.size();) {
        const unsigned char lead = clean[index];
        char32_t code = lead;
        size_t length = 1;
        if (lead >= 0xF0) {
            code = lead & 0x07;
            length = 4;
        } else if (lead >= 0xE0) {
            code = lead & 0x0F;
            length = 3;
        } else if (lead >= 0xC0) {
            code = lead & 0x1F;
            length = 2;
        }
        for (size_t more = 1; more < length && index + more < clean.size(); ++more)
            code = (code << 6) | (static_cast<unsigned char>(clean[index + more]) & 0x3F);
        index += length;
        if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
            out += static_cast<char>(code);
            continue;
        }
        char mapped = '?';
        for (const auto& [from, to] : extras) {
            if (from == code)
                mapped = static_cast<char>(to);
        }
        out += mapped;
    }
    return out;
}

std::string number(double value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3f", value);
    std::string text(buffer);
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return text == "-0" ? "0" : text;
}

std::string fillOperator(const PDColorValue& color, bool stroke)
{
    std::string ops;
    for (int index = 0; index < colorComponents(color.space); ++index)
        ops += number(fixedToDouble(color.value[index])) + " ";
    switch (color.space) {
    case PDColorSpace::Gray:
        return ops + (stroke ? "G" : "g");
    case PDColorSpace::CMYK:
        return ops + (stroke ? "K" : "k");
    default:
        return ops + (stroke ? "RG" : "rg");
    }
}

// The font the appearance names, from the form's resources, or Helvetica.
QPDFObjectHandle fontFor(QPDF& qpdf, const std::string& name)
{
    QPDFObjectHandle form = acroForm(qpdf);
    QPDFObjectHandle resources = form.isNull() ? form : form.getKey("/DR");
    if (resources.isDictionary()) {
        QPDFObjectHandle fonts = resources.getKey("/Font");
        if (fonts.isDictionary() && fonts.getKey(name).isDictionary())
            return fonts.getKey(name);
    }
    QPDFObjectHandle font = QPDFObjectHandle::newDictionary();
    font.replaceKey("/Type", nameObject("Font"));
    font.replaceKey("/Subtype", nameObject("Type1"));
    font.replaceKey("/BaseFont", nameObject("Helvetica"));
    font.replaceKey("/Encoding", nameObject("WinAnsiEncoding"));
    return qpdf.makeIndirectObject(font);
}

std::vector<std::string> lines(const std::string& text, bool multiline)
{
    std::vector<std::string> result;
    if (!multiline) {
        std::string line = text;
        std::replace(line.begin(), line.end(), '\n', ' ');
        std::replace(line.begin(), line.end(), '\r', ' ');
        result.push_back(line);
        return result;
    }
    std::string current;
    for (char c : text) {
        if (c == '\n' || c == '\r') {
            result.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    result.push_back(current);
    return result;
}

} // namespace

void drawWidgetAppearance(QPDF& qpdf, QPDFObjectHandle field, QPDFObjectHandle widget)
{
    ASFixedRect rect{};
    if (!readRectArray(widget.getKey("/Rect"), rect))
        return;
    const double width = fixedToDouble(rect.right) - fixedToDouble(rect.left);
    const double height = fixedToDouble(rect.top) - fixedToDouble(rect.bottom);
    QPDFObjectHandle daEntry = widget.getKey("/DA");
    if (!daEntry.isString())
        daEntry = inheritedEntry(field, "/DA");
    if (!daEntry.isString()) {
        QPDFObjectHandle form = acroForm(qpdf);
        daEntry = form.isNull() ? form : form.getKey("/DA");
    }
    Appearance appearance = parseAppearance(daEntry.isString() ? daEntry.getStringValue() : DefaultAppearance);
    QPDFObjectHandle flagsEntry = inheritedEntry(field, "/Ff");
    const uint32_t flags = flagsEntry.isInteger() ? static_cast<uint32_t>(flagsEntry.getIntValue()) : 0;
    const bool multiline = (flags & fieldflags::Multiline) != 0;
    std::string value;
    QPDFObjectHandle valueEntry = inheritedEntry(field, "/V");
    if (valueEntry.isString())
        value = pdfTextToUtf8(valueEntry.getStringValue());
    else if (valueEntry.isArray() && valueEntry.getArrayNItems() > 0 && valueEntry.getArrayItem(0).isString())
        value = pdfTextToUtf8(valueEntry.getArrayItem(0).getStringValue());
    if (flags & fieldflags::Password)
        value = std::string(value.size(), '*');

    double size = appearance.fontSize;
    if (size <= 0)
        size = std::clamp((height - 2 * Padding) * 0.8, 4.0, AutoSizeLimit);

    std::string content;
    QPDFObjectHandle characteristics = widget.getKey("/MK");
    PDColorValue color;
    if (characteristics.isDictionary() && readColorArray(characteristics.getKey("/BG"), color))
        content += fillOperator(color, false) + " 0 0 " + number(width) + " " + number(height) + " re f\n";
    if (characteristics.isDictionary() && readColorArray(characteristics.getKey("/BC"), color))
        content += fillOperator(color, true) + " 1 w 0.5 0.5 " + number(width - 1) + " " + number(height - 1) + " re S\n";
    content += "/Tx BMC\nq\n1 1 " + number(width - 2) + " " + number(height - 2) + " re W n\nBT\n";
    content += appearance.fontName + " " + number(size) + " Tf " + appearance.colorOperators + "\n";
    const std::vector<std::string> textLines = lines(value, multiline);
    const double leading = size * 1.15;
    double y = multiline ? height - Padding - size : (height - size) / 2 + size * 0.22;
    content += number(Padding) + " " + number(y) + " Td\n";
    for (size_t index = 0; index < textLines.size(); ++index) {
        if (index > 0)
            content += "0 " + number(-leading) + " Td\n";
        content += QPDFObjectHandle::newString(winAnsi(textLines[index])).unparse() + " Tj\n";
    }
    content += "ET\nQ\nEMC\n";

    QPDFObjectHandle fonts = QPDFObjectHandle::newDictionary();
    fonts.replaceKey(appearance.fontName, fontFor(qpdf, appearance.fontName));
    QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
    resources.replaceKey("/Font", fonts);
    QPDFObjectHandle bbox = QPDFObjectHandle::newArray();
    for (double value : {0.0, 0.0, width, height})
        bbox.appendItem(QPDFObjectHandle::newReal(value, 3, true));
    QPDFObjectHandle stream = QPDFObjectHandle::newStream(&qpdf, content);
    QPDFObjectHandle streamDict = stream.getDict();
    streamDict.replaceKey("/Type", nameObject("XObject"));
    streamDict.replaceKey("/Subtype", nameObject("Form"));
    streamDict.replaceKey("/BBox", bbox);
    streamDict.replaceKey("/Resources", resources);
    QPDFObjectHandle appearances = QPDFObjectHandle::newDictionary();
    appearances.replaceKey("/N", stream);
    widget.replaceKey("/AP", appearances);
}

} // namespace host::detail
