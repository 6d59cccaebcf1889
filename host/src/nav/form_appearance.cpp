// Normal appearances of text and choice widgets, drawn from the value,
// the default appearance string (/DA) and the widget's colours (/MK).
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <cstdio>
#include <sstream>

#include <qpdf/QUtil.hh>

#include "host/fonts.h"
#include "host/text.h"
#include "host/text_breaks.h"
#include "host/text_drawing.h"
#include "fonts/embedded_glyph_boxes.h"
#include "fonts/fallback_fonts.h"
#include "nav/form_tree.h"

namespace host::detail {
namespace {

// The font every viewer has, used when /DA names none or the form's
// resources lack the font it names.
constexpr const char* DefaultAppearance = "/Helv 0 Tf 0 g";
constexpr double Padding = 2;
// The appearance draws within a clip this far inside the widget's edges.
constexpr double ClipInset = 1;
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

// The font the appearance draws with and its metrics, with the boxes of
// the glyphs its embedded program draws: the one /DA names, from the
// form's resources; Helvetica where the form has no such font or one the
// value cannot be written in byte by byte (a composite font, a font
// without widths), so that what is drawn is what was measured.
struct FieldFont {
    QPDFObjectHandle dictionary;
    FontMetrics metrics;
};

FieldFont fieldFontFor(QPDF& qpdf, const std::string& name)
{
    QPDFObjectHandle form = acroForm(qpdf);
    QPDFObjectHandle resources = form.isNull() ? form : form.getKey("/DR");
    QPDFObjectHandle fonts = resources.isDictionary() ? resources.getKey("/Font") : QPDFObjectHandle::newNull();
    if (fonts.isDictionary() && fonts.getKey(name).isDictionary()) {
        QPDFObjectHandle font = fonts.getKey(name);
        try {
            FieldFont named{font, fontMetricsOf(CosObj(font))};
            takeEmbeddedGlyphBoxes(font, named.metrics);
            return named;
        } catch (const HostError&) {
        }
    }
    return {makeStandardFontDictionary(CosDoc(stateOf(&qpdf)), "Helvetica").handle(), standardFontMetrics("Helvetica")};
}

// A size the appearance computed, cut to hundredths so that the number
// written never exceeds it.
double roundedDown(double size) { return std::floor(size * 100) / 100; }

// A single line: line breaks drawn as blanks (CR and LF each, a line or
// paragraph separator too).
std::string oneLine(std::string text)
{
    std::replace(text.begin(), text.end(), '\n', ' ');
    std::replace(text.begin(), text.end(), '\r', ' ');
    for (const std::string_view separator : {"\xE2\x80\xA8", "\xE2\x80\xA9"})
        for (size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, at + 1))
            text.replace(at, separator.size(), " ");
    return text;
}

// One shaped line or character, placed by its origin in the appearance.
struct PlacedText {
    ShapedText shaped;
    double x = 0;
    double y = 0;
};

struct Layout {
    double size = 0;
    std::vector<PlacedText> placed;
    // Whether the whole value is shown.
    bool whole = true;
};

// What the layouts of a widget share.
struct Box {
    double width = 0;
    double height = 0;
    // /DA's size; 0 for auto.
    double fontSize = 0;
    // 0 left, 1 centred, 2 right.
    long long alignment = 0;

    // The auto size's limit: the height's, at most AutoSizeLimit.
    double heightSize() const { return std::clamp((height - 2 * Padding) * 0.8, MinimumAutoSize, AutoSizeLimit); }
    // Where a line of `lineWidth` starts.
    double start(double lineWidth) const
    {
        return alignment == 1 ? (width - lineWidth) / 2 : alignment == 2 ? width - Padding - lineWidth : Padding;
    }
    // The baseline of a single line, about centred.
    double middleBaseline(double size) const { return (height - size) / 2 + size * 0.22; }
};

// The least distance between the baselines of a field's lines, in ems;
// lines that fonts taller than the field's draw are set farther apart.
constexpr double Leading = 1.15;
// How far below its baseline a line's glyphs may reach, in ems, at least.
constexpr double Descent = 0.25;
constexpr double Tolerance = 1e-6;

// Where the outlines of a line's glyphs set how far it reaches, this much
// more is kept clear besides, in ems: a reader draws their edges to whole
// pixels, and two lines' edges meeting would share one.
constexpr double InkClearance = 0.025;

// How far a line reaches above and below its baseline (both positive), in
// ems: as far as the fonts that draw it reach, or, where their glyphs reach
// farther (marks stacked above a capital, set below a letter), as far as
// those and a little more.
double heightAbove(const ShapedText& line)
{
    return line.inkTop > line.inkBottom ? std::max(line.ascent, line.inkTop + InkClearance) : line.ascent;
}
double depthBelow(const ShapedText& line)
{
    return line.inkTop > line.inkBottom ? std::max(-line.descent, InkClearance - line.inkBottom) : -line.descent;
}

// How far the glyphs of a single line (or of a comb field's cells) reach
// above and below its baseline, in ems, and a little more besides; nothing
// for a line that draws nothing.
struct Reach {
    double above = 0;
    double below = 0;
    void take(const ShapedText& line)
    {
        if (line.glyphTop <= line.glyphBottom)
            return;
        above = std::max(above, line.glyphTop + InkClearance);
        below = std::max(below, InkClearance - line.glyphBottom);
    }
};

// The size and the baseline of one line of glyphs that reach `reach`,
// drawn at `size` in the box: about centred where they stay inside the
// appearance's clip there, as a value within its fonts' ascent and descent
// does; otherwise centred by how far they reach, an automatic size made the
// largest, up to `size`, at which they fit (stacked marks, tall scripts).
struct Row {
    double size = 0;
    double baseline = 0;
    // Whether the glyphs stay inside the clip.
    bool fits = true;
};

Row rowIn(const Box& box, double size, const Reach& reach)
{
    const double low = ClipInset;
    const double high = box.height - ClipInset;
    const double middle = box.middleBaseline(size);
    const double extent = reach.above + reach.below;
    if (extent <= 0 || (middle + reach.above * size <= high + Tolerance && middle - reach.below * size >= low - Tolerance))
        return {size, middle, true};
    if (box.fontSize <= 0)
        size = std::max(MinimumAutoSize, std::min(size, roundedDown((high - low) / extent)));
    const bool fits = extent * size <= high - low + Tolerance;
    return {size, low + reach.below * size + (high - low - extent * size) / 2, fits};
}

Layout singleLine(const TextDrawer& drawer, const Box& box, const std::string& value)
{
    Layout layout;
    const ShapedText shaped = drawer.shape(oneLine(value), TextDirection::Auto, TextEnd::NeverBroken);
    const double room = box.width - 2 * Padding;
    double size = box.fontSize;
    if (size <= 0) {
        size = box.heightSize();
        if (shaped.width > 0)
            size = std::clamp(roundedDown(room / shaped.width), MinimumAutoSize, size);
    }
    Reach reach;
    reach.take(shaped);
    const Row row = rowIn(box, size, reach);
    layout.size = row.size;
    layout.whole = row.fits && shaped.width * layout.size <= room + Tolerance;
    layout.placed.push_back({shaped, box.start(shaped.width * layout.size), row.baseline});
    return layout;
}

// Whether the text shows nothing: blanks and line ends only.
bool blank(std::string_view text)
{
    for (const std::string_view line : forcedLines(text))
        if (line.find_first_not_of(" \t") != std::string_view::npos)
            return false;
    return true;
}

// The value's paragraphs (what its line ends end: CR, LF, CR LF and the
// line and paragraph separators), each with the places where its lines may
// end, looked for once whatever the number of sizes tried; a paragraph's
// are looked for when a wrap first reaches it. Each is set in the direction
// of the paragraph it belongs to (a line separator ends a line within one).
class Paragraphs {
public:
    explicit Paragraphs(std::string_view value)
        : m_value(value), m_texts(forcedLines(value)), m_breakers(m_texts.size()), m_directions(value)
    {
    }
    std::string_view value() const { return m_value; }
    size_t count() const { return m_texts.size(); }
    const LineBreaker& breaker(size_t index)
    {
        if (!m_breakers[index])
            m_breakers[index].emplace(m_texts[index]);
        return *m_breakers[index];
    }
    TextDirection direction(size_t index) const { return m_directions.of(m_texts[index]); }

private:
    std::string_view m_value;
    std::vector<std::string_view> m_texts;
    std::vector<std::optional<LineBreaker>> m_breakers;
    ParagraphDirections m_directions;
};

struct WrappedLines {
    std::vector<std::string_view> lines;
    // The direction each line is set in.
    std::vector<TextDirection> directions;
    // Each line's baseline, from the bottom of the box.
    std::vector<double> baselines;
    // All of the value is in the lines, none wider than the room.
    bool whole = true;
};

// The value's lines wrapped at the box's width at `size`, as many as the
// box holds (one at least); only those are measured, so a long value costs
// what the box shows. The first baseline lies an em below the top, the
// others Leading apart, both farther where a line's fonts or glyphs reach
// higher above it or lower below the line before, so that lines never
// overlap.
WrappedLines wrapped(const TextDrawer& drawer, const Box& box, Paragraphs& paragraphs, double size)
{
    const double room = (box.width - 2 * Padding) / size;
    const std::string_view value = paragraphs.value();
    WrappedLines wrapped;
    double baseline = box.height - Padding;
    // How far the line before reaches below its baseline, in ems.
    double depth = 0;
    for (size_t index = 0; index < paragraphs.count(); ++index) {
        const LineBreaker& breaker = paragraphs.breaker(index);
        const std::string_view paragraph = breaker.text();
        // Measured as drawn, so that the lines drawn are those shaped here.
        const TextDirection direction = paragraphs.direction(index);
        for (size_t start = 0;;) {
            const std::optional<LineEnd> end = breaker.lineEnd(start, LineRoom::upTo(room), [&](size_t at) {
                return drawer.shape(paragraph.substr(start, at - start), direction).width;
            });
            std::string_view line = paragraph.substr(start, end ? end->drawnEnd - start : std::string_view::npos);
            while (!line.empty() && (line.back() == ' ' || line.back() == '\t'))
                line.remove_suffix(1);
            const ShapedText shaped = drawer.shape(line, direction);
            const double above = wrapped.lines.empty() ? std::max(1.0, heightAbove(shaped))
                                                       : std::max(Leading, depth + heightAbove(shaped));
            baseline -= above * size;
            depth = depthBelow(shaped);
            if (baseline - std::max(Descent, depth) * size < Padding - Tolerance * size) {
                // Below the box: the lines before are what it shows.
                if (!wrapped.lines.empty()) {
                    const size_t rest = static_cast<size_t>(line.data() - value.data());
                    wrapped.whole = wrapped.whole && blank(value.substr(rest));
                    return wrapped;
                }
                // Not even one fits: the first is shown, cut off.
                wrapped.whole = blank(value);
            }
            // A whole character wider than the room stands alone, cut off.
            if (shaped.width > room + Tolerance)
                wrapped.whole = false;
            wrapped.lines.push_back(line);
            wrapped.directions.push_back(direction);
            wrapped.baselines.push_back(baseline);
            if (!end || end->next >= paragraph.size())
                break;
            start = end->next;
        }
    }
    return wrapped;
}

// Lines broken where the value breaks them and wrapped at the width; an
// auto size is the largest, up to the height's, at which all of them fit.
Layout multipleLines(const TextDrawer& drawer, const Box& box, const std::string& value)
{
    Layout layout;
    Paragraphs paragraphs(value);
    layout.size = box.fontSize;
    if (layout.size <= 0) {
        double fitting = box.heightSize();
        if (!wrapped(drawer, box, paragraphs, fitting).whole) {
            fitting = MinimumAutoSize;
            if (wrapped(drawer, box, paragraphs, fitting).whole) {
                // Fewer lines hold more as the size goes down: the largest
                // size that fits lies between one that fits and one that
                // does not.
                double tooLarge = box.heightSize();
                while (tooLarge - fitting > 0.05) {
                    const double middle = (fitting + tooLarge) / 2;
                    (wrapped(drawer, box, paragraphs, middle).whole ? fitting : tooLarge) = middle;
                }
            }
        }
        layout.size = roundedDown(fitting);
    }
    const WrappedLines lines = wrapped(drawer, box, paragraphs, layout.size);
    layout.whole = lines.whole;
    for (size_t index = 0; index < lines.lines.size(); ++index) {
        ShapedText shaped = drawer.shape(lines.lines[index], lines.directions[index]);
        const double x = box.start(shaped.width * layout.size);
        layout.placed.push_back({std::move(shaped), x, lines.baselines[index]});
    }
    return layout;
}

// One character that shows something (a grapheme cluster, with what shows
// nothing beside it: shownCharacterEnds) a cell, centred in it, from the
// left in the order the line is drawn (a right-to-left value's first
// character in the rightmost cell it fills); characters past the cells are
// not shown.
Layout combCells(const TextDrawer& drawer, const Box& box, const std::string& value, size_t cells)
{
    Layout layout;
    const std::string line = oneLine(value);
    const std::vector<size_t> ends = shownCharacterEnds(line);
    const size_t characters = ends.size();
    const double cellWidth = box.width / static_cast<double>(cells);
    const size_t kept = std::min(characters, cells);
    const std::string_view shownText = std::string_view(line).substr(0, kept == 0 ? 0 : ends[kept - 1]);
    std::vector<ShapedText> shown;
    double widest = 0;
    for (const VisualCharacter& character : visualCharacters(shownText, paragraphDirection(line))) {
        shown.push_back(drawer.shape(shownText.substr(character.begin, character.end - character.begin),
                                     character.rightToLeft ? TextDirection::RightToLeft : TextDirection::LeftToRight,
                                     TextEnd::NeverBroken));
        widest = std::max(widest, shown.back().width);
    }
    double size = box.fontSize;
    if (size <= 0) {
        size = box.heightSize();
        if (widest > 0)
            size = std::clamp(roundedDown(cellWidth / widest), MinimumAutoSize, size);
    }
    Reach reach;
    for (const ShapedText& character : shown)
        reach.take(character);
    const Row row = rowIn(box, size, reach);
    layout.size = row.size;
    layout.whole = row.fits && characters <= cells && widest * layout.size <= cellWidth + Tolerance;
    for (size_t index = 0; index < shown.size(); ++index) {
        const double x = cellWidth * static_cast<double>(index) + (cellWidth - shown[index].width * layout.size) / 2;
        layout.placed.push_back({std::move(shown[index]), x, row.baseline});
    }
    return layout;
}

} // namespace

bool drawWidgetAppearance(QPDF& qpdf, QPDFObjectHandle field, QPDFObjectHandle widget)
{
    ASFixedRect rect{};
    if (!readRectArray(widget.getKey("/Rect"), rect))
        return true;
    Box box;
    box.width = fixedToDouble(rect.right) - fixedToDouble(rect.left);
    box.height = fixedToDouble(rect.top) - fixedToDouble(rect.bottom);
    QPDFObjectHandle daEntry = widget.getKey("/DA");
    if (!daEntry.isString())
        daEntry = inheritedEntry(field, "/DA");
    if (!daEntry.isString()) {
        QPDFObjectHandle form = acroForm(qpdf);
        daEntry = form.isNull() ? form : form.getKey("/DA");
    }
    Appearance appearance = parseAppearance(daEntry.isString() ? daEntry.getStringValue() : DefaultAppearance);
    box.fontSize = appearance.fontSize;
    QPDFObjectHandle flagsEntry = inheritedEntry(field, "/Ff");
    const uint32_t flags = flagsEntry.isInteger() ? static_cast<uint32_t>(flagsEntry.getIntValue()) : 0;
    const bool text = atomOfName(inheritedEntry(field, "/FT")) == atomFromString("Tx");
    const bool multiline = text && (flags & fieldflags::Multiline) != 0;
    const size_t cells = text && (flags & (fieldflags::Comb | fieldflags::Multiline | fieldflags::Password)) ==
                                     fieldflags::Comb
                             ? maxLengthOf(field)
                             : 0;
    std::string value;
    QPDFObjectHandle valueEntry = inheritedEntry(field, "/V");
    if (valueEntry.isString())
        value = pdfTextToUtf8(valueEntry.getStringValue());
    else if (valueEntry.isArray() && valueEntry.getArrayNItems() > 0 && valueEntry.getArrayItem(0).isString())
        value = pdfTextToUtf8(valueEntry.getArrayItem(0).getStringValue());
    if (flags & fieldflags::Password)
        value = std::string(value.size(), '*');

    const FieldFont font = fieldFontFor(qpdf, appearance.fontName);
    const FontMetrics& metrics = font.metrics;
    // The field's font draws what it encodes; system fonts the rest, entered
    // in the appearance's own resources beside it.
    const TextDrawer drawer(CosDoc(stateOf(&qpdf)), metrics, (metrics.flags & fontflags::Serif) != 0);
    QPDFObjectHandle fonts = QPDFObjectHandle::newDictionary();
    fonts.replaceKey(appearance.fontName, font.dictionary);
    QPDFObjectHandle quadding = inheritedEntry(field, "/Q");
    if (!quadding.isInteger()) {
        QPDFObjectHandle form = acroForm(qpdf);
        quadding = form.isNull() ? form : form.getKey("/Q");
    }
    box.alignment = quadding.isInteger() ? quadding.getIntValue() : 0;
    const Layout layout = cells > 0 ? combCells(drawer, box, value, cells)
                          : multiline ? multipleLines(drawer, box, value)
                                      : singleLine(drawer, box, value);

    std::string content;
    QPDFObjectHandle characteristics = widget.getKey("/MK");
    PDColorValue color;
    if (characteristics.isDictionary() && readColorArray(characteristics.getKey("/BG"), color))
        content += fillOperator(color, false) + " 0 0 " + number(box.width) + " " + number(box.height) + " re f\n";
    if (characteristics.isDictionary() && readColorArray(characteristics.getKey("/BC"), color))
        content += fillOperator(color, true) + " 1 w 0.5 0.5 " + number(box.width - 1) + " " + number(box.height - 1) +
                   " re S\n";
    content += "/Tx BMC\nq\n" + number(ClipInset) + " " + number(ClipInset) + " " + number(box.width - 2 * ClipInset) +
               " " + number(box.height - 2 * ClipInset) + " re W n\nBT\n";
    content += appearance.fontName + " " + number(layout.size) + " Tf " + appearance.colorOperators + "\n";
    double x = 0;
    double y = 0;
    const CosObj fontResources(fonts);
    for (const PlacedText& placed : layout.placed) {
        // Each is placed from the previous one's origin.
        content += number(placed.x - x) + " " + number(placed.y - y) + " Td\n";
        content += drawer.showOperators(placed.shaped, appearance.fontName, layout.size, fontResources) + "\n";
        x = placed.x;
        y = placed.y;
    }
    content += "ET\nQ\nEMC\n";

    QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
    resources.replaceKey("/Font", fonts);
    QPDFObjectHandle bbox = QPDFObjectHandle::newArray();
    for (double value : {0.0, 0.0, box.width, box.height})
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
    return layout.whole;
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
