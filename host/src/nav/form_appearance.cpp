// Normal appearances of text and choice widgets, drawn from the value,
// the default appearance string (/DA) and the widget's colours (/MK).
#include <algorithm>
#include <array>
#include <cstdio>
#include <sstream>

#include <qpdf/QUtil.hh>

#include "host/fonts.h"
#include "host/text.h"
#include "host/text_drawing.h"
#include "fonts/fallback_fonts.h"
#include "nav/form_tree.h"

namespace host::detail {
namespace {

// The font every viewer has, used when /DA names none or the form's
// resources lack the font it names.
constexpr const char* DefaultAppearance = "/Helv 0 Tf 0 g";
constexpr double Padding = 2;
constexpr double AutoSizeLimit = 12;
constexpr double MinimumAutoSize = 4;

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

std::string number(double value) { return contentNumber(value); }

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
    return makeStandardFontDictionary(CosDoc(stateOf(&qpdf)), "Helvetica").handle();
}

// The widths of the font, Helvetica's when the dictionary gives none.
FontMetrics metricsFor(QPDFObjectHandle font)
{
    try {
        return fontMetricsOf(CosObj(font));
    } catch (const HostError&) {
        return standardFontMetrics("Helvetica");
    }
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

    QPDFObjectHandle font = fontFor(qpdf, appearance.fontName);
    const FontMetrics metrics = metricsFor(font);
    // The field's font draws what it encodes; system fonts the rest, entered
    // in the appearance's own resources beside it.
    const TextDrawer drawer(CosDoc(stateOf(&qpdf)), metrics, (metrics.flags & fontflags::Serif) != 0);
    QPDFObjectHandle fonts = QPDFObjectHandle::newDictionary();
    fonts.replaceKey(appearance.fontName, font);
    std::vector<ShapedText> textLines;
    for (const std::string& line : lines(value, multiline))
        textLines.push_back(drawer.shape(line));
    double size = appearance.fontSize;
    if (size <= 0) {
        // Auto size: fits the height, and a single line the width too.
        size = std::clamp((height - 2 * Padding) * 0.8, MinimumAutoSize, AutoSizeLimit);
        const double unitWidth = textLines.front().width;
        if (!multiline && unitWidth > 0)
            size = std::clamp((width - 2 * Padding) / unitWidth, MinimumAutoSize, size);
    }
    QPDFObjectHandle quadding = inheritedEntry(field, "/Q");
    if (!quadding.isInteger()) {
        QPDFObjectHandle form = acroForm(qpdf);
        quadding = form.isNull() ? form : form.getKey("/Q");
    }
    const long long alignment = quadding.isInteger() ? quadding.getIntValue() : 0;

    std::string content;
    QPDFObjectHandle characteristics = widget.getKey("/MK");
    PDColorValue color;
    if (characteristics.isDictionary() && readColorArray(characteristics.getKey("/BG"), color))
        content += fillOperator(color, false) + " 0 0 " + number(width) + " " + number(height) + " re f\n";
    if (characteristics.isDictionary() && readColorArray(characteristics.getKey("/BC"), color))
        content += fillOperator(color, true) + " 1 w 0.5 0.5 " + number(width - 1) + " " + number(height - 1) + " re S\n";
    content += "/Tx BMC\nq\n1 1 " + number(width - 2) + " " + number(height - 2) + " re W n\nBT\n";
    content += appearance.fontName + " " + number(size) + " Tf " + appearance.colorOperators + "\n";
    const double leading = size * 1.15;
    double y = multiline ? height - Padding - size : (height - size) / 2 + size * 0.22;
    double x = 0;
    const CosObj fontResources(fonts);
    for (size_t index = 0; index < textLines.size(); ++index) {
        // Each line is placed from the previous one's start.
        const double lineWidth = textLines[index].width * size;
        const double start = alignment == 1   ? (width - lineWidth) / 2
                             : alignment == 2 ? width - Padding - lineWidth
                                              : Padding;
        content += number(start - x) + " " + number(index == 0 ? y : -leading) + " Td\n";
        content += drawer.showOperators(textLines[index], appearance.fontName, size, fontResources) + "\n";
        x = start;
    }
    content += "ET\nQ\nEMC\n";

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

void drawButtonStates(QPDF& qpdf, QPDFObjectHandle widget, const std::string& state, bool radio)
{
    ASFixedRect rect{};
    if (!readRectArray(widget.getKey("/Rect"), rect))
        return;
    const double width = fixedToDouble(rect.right) - fixedToDouble(rect.left);
    const double height = fixedToDouble(rect.top) - fixedToDouble(rect.bottom);
    std::string frame;
    QPDFObjectHandle characteristics = widget.getKey("/MK");
    PDColorValue color;
    if (characteristics.isDictionary() && readColorArray(characteristics.getKey("/BG"), color))
        frame += fillOperator(color, false) + " 0 0 " + number(width) + " " + number(height) + " re f\n";
    if (characteristics.isDictionary() && readColorArray(characteristics.getKey("/BC"), color))
        frame += fillOperator(color, true) + " 1 w 0.5 0.5 " + number(width - 1) + " " + number(height - 1) + " re S\n";
    // The caption character of /MK /CA: a check mark, or a dot for a radio.
    std::string mark = radio ? "l" : "4";
    if (characteristics.isDictionary() && characteristics.getKey("/CA").isString() &&
        !characteristics.getKey("/CA").getStringValue().empty())
        mark = characteristics.getKey("/CA").getStringValue().substr(0, 1);
    const double size = std::max(1.0, std::min(width, height) * 0.75);
    // ZapfDingbats marks are about 0.8 em wide and 0.7 em high.
    const std::string on = frame + "q 0 g BT /ZaDb " + number(size) + " Tf " + number((width - size * 0.8) / 2) + " " +
                           number((height - size * 0.7) / 2) + " Td " + QPDFObjectHandle::newString(mark).unparse() +
                           " Tj ET Q\n";
    auto form = [&](const std::string& content, bool withFont) {
        QPDFObjectHandle bbox = QPDFObjectHandle::newArray();
        for (double value : {0.0, 0.0, width, height})
            bbox.appendItem(QPDFObjectHandle::newReal(value, 3, true));
        QPDFObjectHandle stream = QPDFObjectHandle::newStream(&qpdf, content);
        QPDFObjectHandle dict = stream.getDict();
        dict.replaceKey("/Type", nameObject("XObject"));
        dict.replaceKey("/Subtype", nameObject("Form"));
        dict.replaceKey("/BBox", bbox);
        if (withFont) {
            QPDFObjectHandle fonts = QPDFObjectHandle::newDictionary();
            fonts.replaceKey("/ZaDb", makeStandardFontDictionary(CosDoc(stateOf(&qpdf)), "ZapfDingbats").handle());
            QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
            resources.replaceKey("/Font", fonts);
            dict.replaceKey("/Resources", resources);
        }
        return stream;
    };
    QPDFObjectHandle states = QPDFObjectHandle::newDictionary();
    states.replaceKey(state, form(on, true));
    states.replaceKey("/Off", form(frame, false));
    QPDFObjectHandle appearances = QPDFObjectHandle::newDictionary();
    appearances.replaceKey("/N", states);
    widget.replaceKey("/AP", appearances);
}

} // namespace host::detail
